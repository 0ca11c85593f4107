// The library installed in a program: its storage comes from the shell, and FTP documents open and
// save through the remote-documents port.
#include "inet/ui/InetSupport.h"
#include "base/ui/FileDialogs.h"
#include "documents/core/RemoteDocuments.h"
#include "inet/core/FtpServer.h"
#include "inet/ui/UrlDocuments.h"

#include "support/FtpPeer.h"
#include "support/ScriptedAsk.h"
#include "support/TestFolders.h"

#include <wx/frame.h>

#include <chrono>

#include <gtest/gtest.h>

namespace nw::inet::ui
{
namespace
{

// Only what the library uses of the shell: its main window, settings and ask port.
class LibraryShell final : public nw::ui::IShell
{
public:
    // Keeps the window pointer without owning it, and MainWindow hands it back. The frame must
    // outlive the shell, which holds here because each frame is declared before its shell and so
    // is destroyed after it.
    explicit LibraryShell(wxWindow* window)
        : m_window(window)
    {
    }
    // Every document, batch, pane, layout and output member answers with null, empty, false or
    // nothing. A call the library makes on them therefore has no effect and opens nothing.
    wxDocument* OpenDocument(const std::filesystem::path&) override { return nullptr; }
    bool SaveAll() override { return true; }
    wxDocument* ActiveDocument() const override { return nullptr; }
    wxDocManager* Documents() const override { return nullptr; }
    void BeginBatch() override { }
    void EndBatch() override { }
    bool IsBatchLoading() const override { return false; }
    void ShowStatusMessage(const wxString&) override { }
    void SetStatusText(const wxString&) override { }
    void ShowIdleStatus() override { }
    bool ShowPane(nw::ui::Pane, bool) override { return false; }
    bool IsPaneShown(nw::ui::Pane) const override { return false; }
    bool ProvidePane(nw::ui::Pane, nw::ui::PaneFactory) override { return false; }
    wxWindow* MainWindow() const override { return m_window; }
    std::vector<wxDocument*> DocumentsInTabOrder() const override { return {}; }
    std::u16string SaveLayout() override { return {}; }
    void LoadLayout(std::u16string_view) override { }
    void SetMainTitle(const wxString&, bool) override { }
    void BeginOutput(const OutputTool&) override { }
    void AppendOutput(std::u16string_view) override { }
    void ClearOutput() override { }
    // Forwards to the ask port of the global shell rather than a scripted one. The fixture below
    // passes its own ask to InstallInetSupport to catch questions.
    IAsk& Ask() override { return nw::ui::Shell().Ask(); }
    ISettingsStore& Settings() override { return settings; }
    bool IsFirstRun() const override { return false; }

    // Public so a test can save accounts into it before installing. Settings returns this same
    // in-memory store, so the library reads exactly what accounts.Save wrote.
    MemorySettingsStore settings;

private:
    wxWindow* m_window;
};

// Covers the whole path in one run: install, open, edit, save, a missing account, and uninstall.
TEST(InetSupport, FtpDocumentsOpenAndSaveThroughTheRemotePort)
{
    // The assert ends the test at once if the peer did not start, because every later step needs
    // it.
    testsupport::FtpPeer peer;
    ASSERT_TRUE(peer.Running());
    // The server copy is 13 bytes, which the open must reproduce byte for byte.
    peer.PutFile("www/page.html", "<p>remote</p>");
    testsupport::TempFolder mirror;
    wxFrame frame(nullptr, wxID_ANY, "main");
    LibraryShell shell(&frame);
    {
        // The account as the editor stores it: anonymous, passive, local copies under `mirror`.
        CFTPServerColl accounts;
        // This is the only account, so At(0) below refers to it.
        accounts.AddServer(u"Peer Site", u"127.0.0.1", u"", u"", u"/www");
        accounts.At(0)->m_nPort = static_cast<std::uint16_t>(peer.Port());
        accounts.At(0)->m_bPassive = 1;
        accounts.At(0)->m_strLocalFolder = mirror.Path().u16string();
        // Credentials go into a store that dies with this block. Only the settings carry the
        // accounts on to the library.
        MemoryCredentialStore none(false);
        // The collection is a block local, so it is gone before the library reads the settings
        // back.
        ASSERT_TRUE(accounts.Save(shell.settings, none, nullptr));
    }
    // Done before installing and again at the end, so no account collection carries over between
    // tests.
    ResetServerCollection();
    // The port reports unavailable until InstallInetSupport runs. The returned handle keeps it
    // available until the handle is reset.
    EXPECT_FALSE(documents::RemoteDocuments().Available());
    auto support = InstallInetSupport(shell);
    ASSERT_TRUE(documents::RemoteDocuments().Available());

    // The account name goes in angle brackets, followed by the path on the server.
    const auto opened = documents::RemoteDocuments().Open(u"ftp://<Peer Site>/www/page.html");
    // The message is narrowed one character at a time for the failure output, which is enough for
    // ASCII text.
    ASSERT_EQ(opened.status, documents::RemoteStatus::Done)
        << std::string(opened.message.begin(), opened.message.end());
    // The local copy is the account's local folder joined with the remote path, so
    // "/www/page.html" lands at mirror/www/page.html.
    EXPECT_EQ(opened.localCopy, mirror.Path() / "www" / "page.html");
    EXPECT_EQ(testsupport::ReadAll(opened.localCopy), "<p>remote</p>");

    testsupport::Put(opened.localCopy, "<p>edited</p>");
    // Saving uploads the local copy back to the address the open returned.
    const auto saved = documents::RemoteDocuments().Save(opened.address, opened.localCopy);
    EXPECT_EQ(saved.status, documents::RemoteStatus::Done);
    EXPECT_EQ(testsupport::ReadAll(peer.Root() / "www" / "page.html"), "<p>edited</p>");

    // A missing account opens the Missing FTP Account dialog; Cancel there ends the open quietly.
    std::u16string missing;
    // The chooser receives the missing name, and the test ignores its second argument. Returning
    // an empty optional stands for Cancel.
    SetMissingAccountChooser([&](std::u16string_view name, std::u16string_view) {
        missing = name;
        return std::optional<std::u16string> {};
    });
    const auto unknown = documents::RemoteDocuments().Open(u"ftp://<Nobody>/x.html");
    // Cleared straight away so that no later open reaches the lambda, which captures the local
    // `missing`.
    SetMissingAccountChooser({});
    EXPECT_EQ(unknown.status, documents::RemoteStatus::Cancelled);
    EXPECT_EQ(missing, u"Nobody");

    // Releasing the handle uninstalls the library, and the port becomes unavailable again.
    support.reset();
    EXPECT_FALSE(documents::RemoteDocuments().Available());
    ResetServerCollection();
}

// The library installed over a real FTP peer with one account, "Peer Site", whose local copies go
// under `mirror`; its questions are answered by `ask`.
class RemoteDocumentsOnPeer : public testing::Test
{
protected:
    // Adds two accounts to the peer. "Peer Site" matches the first test, and "Scratch" gets no
    // local folder.
    void SetUp() override
    {
        ASSERT_TRUE(peer.Running());
        peer.PutFile("www/page.html", "<p>remote</p>");
        {
            CFTPServerColl accounts;
            accounts.AddServer(u"Peer Site", u"127.0.0.1", u"", u"", u"/www");
            accounts.At(0)->m_nPort = static_cast<std::uint16_t>(peer.Port());
            accounts.At(0)->m_bPassive = 1;
            accounts.At(0)->m_strLocalFolder = mirror.Path().u16string();
            // Added second, so it is At(1). Its local folder is left unset, which the LocalCopyOf
            // test relies on.
            accounts.AddServer(u"Scratch", u"127.0.0.1", u"", u"", u"");
            accounts.At(1)->m_nPort = static_cast<std::uint16_t>(peer.Port());
            accounts.At(1)->m_bPassive = 1;
            MemoryCredentialStore none(false);
            ASSERT_TRUE(accounts.Save(shell.settings, none, nullptr));
        }
        ResetServerCollection();
        // Passing &ask routes every question the library asks to the scripted ask, where tests can
        // inspect it.
        support = InstallInetSupport(shell, &ask);
    }
    void TearDown() override
    {
        // Order matters here: the chooser is dropped first, then the library is uninstalled, then
        // the collection is reset.
        SetMissingAccountChooser({});
        support.reset();
        ResetServerCollection();
    }
    static documents::IRemoteDocuments& Port() { return documents::RemoteDocuments(); }
    // Narrows each UTF-16 unit to one char, which only reads well for ASCII messages.
    static std::string Text(const std::u16string& s) { return std::string(s.begin(), s.end()); }
    // The page as stored in the peer's file tree, which lets tests change or remove it behind the
    // library's back.
    std::filesystem::path ServerFile() const { return peer.Root() / "www" / "page.html"; }

    testsupport::FtpPeer peer;
    testsupport::TempFolder mirror;
    // Declared before shell because the shell keeps a pointer to this frame.
    wxFrame frame { nullptr, wxID_ANY, "main" };
    LibraryShell shell { &frame };
    testsupport::ScriptedAsk ask;
    std::unique_ptr<InetSupport> support;
};

TEST_F(RemoteDocumentsOnPeer, SaveAsksBeforeOverwritingAFileThatChangedOnTheServer)
{
    const auto opened = Port().Open(u"ftp://<Peer Site>/www/page.html");
    ASSERT_TRUE(opened.Ok()) << Text(opened.message);
    // Straight after an open, the server copy matches what was downloaded, so the check answers
    // Upload without asking.
    EXPECT_EQ(Port().CheckServerCopy(opened.address), documents::ServerCopyChoice::Upload);
    EXPECT_TRUE(ask.asked.empty()) << "an unchanged server copy is overwritten without a question";

    // Someone else saves the page on the server.
    peer.PutFile("www/page.html", "<p>their version</p>");
    testsupport::Put(opened.localCopy, "<p>my version</p>");
    // The answers are consumed one per question, in this order: Cancel, then No, then Yes for the
    // three checks below.
    ask.queued = { AskAnswer::Cancel, AskAnswer::No, AskAnswer::Yes };
    EXPECT_EQ(Port().CheckServerCopy(opened.address), documents::ServerCopyChoice::Cancel);
    ASSERT_EQ(ask.asked.size(), 1u);
    EXPECT_EQ(ask.asked[0].buttons, AskButtons::YesNoCancel);
    EXPECT_EQ(ask.asked[0].yesLabel, u"Overwrite");
    EXPECT_EQ(ask.asked[0].noLabel, u"Save Local Copy");
    EXPECT_EQ(ask.asked[0].defaultAnswer, AskAnswer::Cancel);
    // The old size is 13 bytes for "<p>remote</p>". The new size is 20 bytes for "<p>their
    // version</p>": 3 for "<p>", 13 for the words, and 4 for "</p>".
    EXPECT_NE(ask.asked[0].text.find(u"size 13 -> 20 bytes"), std::u16string::npos)
        << Text(ask.asked[0].text);
    // A No answer maps to LocalOnly, and the following Yes answer maps to Upload.
    EXPECT_EQ(Port().CheckServerCopy(opened.address), documents::ServerCopyChoice::LocalOnly);
    EXPECT_EQ(testsupport::ReadAll(ServerFile()), "<p>their version</p>") << "asking changes nothing";
    EXPECT_EQ(Port().CheckServerCopy(opened.address), documents::ServerCopyChoice::Upload);

    // After a successful upload, the uploaded copy becomes the baseline, so the next check finds
    // no change.
    ASSERT_TRUE(Port().Save(opened.address, opened.localCopy).Ok());
    EXPECT_EQ(testsupport::ReadAll(ServerFile()), "<p>my version</p>");
    ask.asked.clear();
    EXPECT_EQ(Port().CheckServerCopy(opened.address), documents::ServerCopyChoice::Upload);
    EXPECT_TRUE(ask.asked.empty()) << "our own upload is the copy the next save compares with";
}

TEST_F(RemoteDocumentsOnPeer, AChangeOfTimeAloneOrADeletionAlsoAsks)
{
    const auto opened = Port().Open(u"ftp://<Peer Site>/www/page.html");
    ASSERT_TRUE(opened.Ok()) << Text(opened.message);
    // The same bytes written again later: only MDTM tells.
    std::filesystem::last_write_time(
        ServerFile(), std::filesystem::last_write_time(ServerFile()) - std::chrono::hours(2));
    // The size and bytes are the same and only the time went back two hours. With no answer
    // scripted, the check ends in Cancel.
    EXPECT_EQ(Port().CheckServerCopy(opened.address), documents::ServerCopyChoice::Cancel);
    ASSERT_EQ(ask.asked.size(), 1u);
    EXPECT_NE(ask.asked[0].text.find(u"last changed"), std::u16string::npos) << Text(ask.asked[0].text);

    // A file missing on the server also counts as a change and raises a second question.
    std::filesystem::remove(ServerFile());
    EXPECT_EQ(Port().CheckServerCopy(opened.address), documents::ServerCopyChoice::Cancel);
    ASSERT_EQ(ask.asked.size(), 2u);
    EXPECT_NE(ask.asked[1].text.find(u"deleted on the server"), std::u16string::npos);
}

TEST_F(RemoteDocumentsOnPeer, AFailedUploadKeepsTheEditsInTheLocalCopy)
{
    const auto opened = Port().Open(u"ftp://<Peer Site>/www/page.html");
    ASSERT_TRUE(opened.Ok()) << Text(opened.message);
    testsupport::Put(opened.localCopy, "<p>edited</p>");
    // A folder where the server's file was: the server refuses the upload.
    std::filesystem::remove(ServerFile());
    // A directory now sits at the file's path, so an upload there cannot succeed.
    std::filesystem::create_directory(ServerFile());
    std::filesystem::permissions(ServerFile(), std::filesystem::perms::all);
    // The replaced file counts as changed on the server, so the check asks a question, and Yes
    // turns it into Upload.
    ask.answer = AskAnswer::Yes; // overwrite what changed on the server
    EXPECT_EQ(Port().CheckServerCopy(opened.address), documents::ServerCopyChoice::Upload);
    const auto saved = Port().Save(opened.address, opened.localCopy);
    EXPECT_FALSE(saved.Ok());
    EXPECT_FALSE(saved.message.empty()) << "the reason travels with the result";
    // The failed upload leaves the edited local copy untouched.
    EXPECT_EQ(testsupport::ReadAll(opened.localCopy), "<p>edited</p>");
}

TEST_F(RemoteDocumentsOnPeer, AMissingAccountIsReplacedByTheOneTheUserPicks)
{
    std::vector<std::u16string> missing;
    // Captured by reference, so changing `pick` later changes what the chooser returns. "peer
    // site" still finds the account without regard to case.
    std::optional<std::u16string> pick = u"peer site";
    SetMissingAccountChooser([&](std::u16string_view name, std::u16string_view) {
        missing.emplace_back(name);
        return pick;
    });
    struct Case {
        std::u16string_view address;
        const char16_t* account; // null: none
        std::u16string_view path;
    };
    // The first case finds its account directly. The second and third reach the chooser. The
    // fourth has no angle brackets, so it is reported through the ask and the chooser is never
    // called.
    const Case cases[] = {
        { u"ftp://<PEER SITE>/www/a%20b.html", u"Peer Site", u"/www/a b.html" }, // any case, decoded once
        { u"ftp://< Gone >/www/page.html", u"Peer Site", u"/www/page.html" }, // picked in its place
        { u"ftp://<>/x.html", u"Peer Site", u"/x.html" }, // an empty name is missing too
        { u"ftp://Peer Site/x.html", nullptr, u"/x.html" }, // no angle brackets: told, not asked
    };
    for (const auto& c : cases) {
        std::u16string path;
        // Starting at 7 proves that the call writes `created` instead of leaving it alone.
        int created = 7;
        const auto account = GetURLServerObject(c.address, path, created);
        // A zero here means the returned account is owned by the collection, not by the caller.
        EXPECT_EQ(created, 0) << "the account is only lent";
        EXPECT_EQ(path, c.path);
        if (c.account) {
            ASSERT_TRUE(account) << Text(std::u16string(c.address));
            EXPECT_EQ(account->m_strName, c.account);
        } else {
            EXPECT_FALSE(account);
        }
    }
    // Only the two chooser calls are recorded. " Gone " keeps its blanks, and the empty name is
    // passed as empty.
    EXPECT_EQ(missing, (std::vector<std::u16string> { u" Gone ", u"" }));
    ASSERT_EQ(ask.asked.size(), 1u);
    // The bracketless address takes "Peer Site" as the name and reports it through the ask.
    EXPECT_EQ(ask.asked[0].text, u"The FTP account \"Peer Site\" does not exist.");

    pick.reset(); // Cancel in the dialog
    std::u16string path;
    int created = 0;
    // With `pick` empty, the chooser answers Cancel and no account comes back.
    EXPECT_FALSE(GetURLServerObject(u"ftp://<Gone>/www/page.html", path, created));
    // Opening through the port names the account that served it.
    pick = u"Peer Site";
    const auto opened = Port().Open(u"ftp://<Gone>/www/page.html");
    ASSERT_TRUE(opened.Ok()) << Text(opened.message);
    // The result's address names the chosen account instead of the missing one.
    EXPECT_EQ(opened.address, u"ftp://<Peer Site>/www/page.html");
}

// Uploading a file to a place of the user's choice opens the Save As dialog on its FTP side with the
// file's name; a local file chosen there is no upload target and says so, and the dialog asked
// already before a file on the server is replaced.
TEST_F(RemoteDocumentsOnPeer, SaveAsUploadsToTheAddressChosenOnTheFtpSide)
{
    const auto local = mirror.Path() / "draft.html";
    testsupport::Put(local, "<p>draft</p>");
    std::vector<nw::ui::SaveFileRequest> requests;
    std::vector<wxString> answers;
    // The first chooser is left empty. The save chooser records each request and hands out
    // `answers` in order, returning nothing once the list runs out.
    nw::ui::SetFileChoosers({}, [&](const nw::ui::SaveFileRequest& request) {
        requests.push_back(request);
        if (answers.empty()) return std::optional<nw::ui::SaveFileChoice> {};
        const auto answer = answers.front();
        answers.erase(answers.begin());
        return std::optional<nw::ui::SaveFileChoice> { { answer, 0 } };
    });
    // The first answer is refused as a local path, so the dialog opens again. The second answer is
    // an FTP address and is used, which makes two requests.
    answers = { "/tmp/elsewhere/draft.html", "ftp://<Peer Site>/www/draft.html" };
    const auto saved = Port().SaveAs(local);
    ASSERT_TRUE(saved.Ok()) << Text(saved.message);
    EXPECT_EQ(saved.address, u"ftp://<Peer Site>/www/draft.html");
    EXPECT_EQ(testsupport::ReadAll(peer.Root() / "www" / "draft.html"), "<p>draft</p>");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].side, nw::ui::SaveFileRequest::Side::Ftp);
    EXPECT_EQ(requests[0].name, "draft.html");
    ASSERT_EQ(ask.asked.size(), 1u) << "a local file is refused with a reason";
    EXPECT_EQ(ask.asked[0].text,
        u"\"/tmp/elsewhere/draft.html\" is not an FTP address of the form ftp://<account>/folder/file.");

    answers = {}; // the dialog cancelled
    // With no answers left, the chooser returns nothing, SaveAs reports Cancelled, and no further
    // message is added.
    EXPECT_EQ(Port().SaveAs(local).status, documents::RemoteStatus::Cancelled);
    // Cleared so that no later code reaches a lambda capturing this test's locals.
    nw::ui::SetFileChoosers({}, {});
    EXPECT_EQ(ask.asked.size(), 1u);
}

TEST_F(RemoteDocumentsOnPeer, WorkspaceFilesResolveAndDownloadWithoutMessageBoxes)
{
    // No download happens here, only the place a local copy would go.
    auto place = Port().LocalCopyOf(u"ftp://<Peer Site>/www/page.html");
    ASSERT_TRUE(place);
    EXPECT_EQ(place->localCopy, mirror.Path() / "www" / "page.html");
    EXPECT_TRUE(place->accountHasLocalFolder);
    EXPECT_FALSE(place->inTempFolder);
    // An unknown account gives no place, and the chooser is not consulted because TearDown cleared
    // it in the previous test.
    EXPECT_FALSE(Port().LocalCopyOf(u"ftp://<Nobody>/www/page.html"));

    // An account without a local folder puts its copies in the temporary folder instead.
    const auto scratch = Port().LocalCopyOf(u"ftp://<Scratch>/www/page.html");
    ASSERT_TRUE(scratch);
    EXPECT_FALSE(scratch->accountHasLocalFolder);
    EXPECT_TRUE(scratch->inTempFolder);

    Port().BeginBatch();
    // Fetch returns nullopt on success, or the failure text otherwise.
    EXPECT_EQ(Port().Fetch(u"ftp://<Peer Site>/www/page.html", place->localCopy), std::nullopt);
    EXPECT_EQ(testsupport::ReadAll(place->localCopy), "<p>remote</p>");
    // A file absent on the server gives non-empty failure text and leaves nothing at the target
    // path.
    const auto missing = Port().Fetch(u"ftp://<Peer Site>/www/gone.html", mirror.Path() / "gone.html");
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->empty());
    Port().EndBatch();
    EXPECT_TRUE(ask.asked.empty()) << "failures go back as text for the output pane";
    EXPECT_FALSE(std::filesystem::exists(mirror.Path() / "gone.html"));
    // What the batch downloaded is what a later save compares with.
    peer.PutFile("www/page.html", "<p>changed meanwhile</p>");
    EXPECT_EQ(
        Port().CheckServerCopy(u"ftp://<Peer Site>/www/page.html"), documents::ServerCopyChoice::Cancel);
}

} // namespace
} // namespace nw::inet::ui
