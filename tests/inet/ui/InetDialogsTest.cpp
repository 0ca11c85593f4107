// The FTP Accounts editor and the transfer dialog as real windows (under Xvfb), with a scripted ask
// port and a real FTP server.
#include "inet/ui/FtpConfigDialog.h"
#include "inet/ui/FtpSession.h"
#include "inet/ui/MissingAccountDialog.h"
#include "inet/ui/TransferDialog.h"
#include "inet/ui/ZelInetApi.h"

#include "base/ui/WxString.h"
#include "support/FtpPeer.h"
#include "support/ScriptedAsk.h"
#include "support/TestFolders.h"
#include "support/WxTestEnvironment.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <gtest/gtest.h>

namespace nw::inet::ui
{
namespace
{
using testsupport::ScriptedAsk;

class AccountsEditor : public testing::Test
{
protected:
    void SetUp() override
    {
        ResetServerCollection();
        SetAccountStorage({ &m_settings, &m_keyring, &m_ask });
    }
    void TearDown() override
    {
        ResetServerCollection();
        SetAccountStorage({});
    }
    // Looks the control up among the window's descendants and casts it, so the result is nullptr
    // when the id is absent or the control is not a text field; callers dereference it directly.
    wxTextCtrl* Text(wxWindow& w, int id) { return dynamic_cast<wxTextCtrl*>(w.FindWindow(id)); }

    // These three stores are handed to SetAccountStorage by address in SetUp, so the fixture must
    // clear the registration in TearDown before the members are destroyed.
    MemorySettingsStore m_settings;
    MemoryCredentialStore m_keyring;
    ScriptedAsk m_ask;
};

TEST_F(AccountsEditor, FirstRunHasNoAccountsAndEveryFieldDisabled)
{
    // The empty third argument preselects no account, so with an empty collection nothing is
    // loaded into the fields and only account creation is available.
    CFTPServerConfigureDlg dialog(nullptr, m_ask, u"");
    EXPECT_TRUE(dialog.Panel().ListedNames().empty());
    EXPECT_FALSE(Text(dialog, id::Server)->IsEnabled());
    EXPECT_FALSE(dialog.FindWindow(id::Passive)->IsEnabled());
    EXPECT_TRUE(dialog.FindWindow(id::NewAccount)->IsEnabled());
}

TEST_F(AccountsEditor, NewAccountWithNameChecksThenApplySavesIt)
{
    // An existing account gives the duplicate-name check something to collide with; "MYSITE" below
    // differs from it only in letter case and is still refused.
    ZELInetGetServerCollection().AddServer(u"MySite", u"ftp.example.com", u"", u"", u"");
    CFTPServerConfigureDlg dialog(nullptr, m_ask, u"");
    // A refused character, then another account's name in other letter case, then a good name.
    m_ask.names = { u"a*b", u"MYSITE", u"Second" };
    // NewAccount keeps asking until a name is accepted, and each refused name produces one message
    // through the ask port, so three scripted names yield two texts and one new account.
    dialog.Panel().NewAccount();
    const auto texts = m_ask.Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], u"The server name must not contain the following symbols:\n\n< > ? * / \\ | \" '");
    EXPECT_EQ(texts[1], u"oops!");
    EXPECT_EQ(dialog.Panel().ListedNames(), (std::vector<std::u16string> { u"MySite", u"Second" }));
    ASSERT_TRUE(Text(dialog, id::Server)->IsEnabled());
    Text(dialog, id::Server)->ChangeValue("127.0.0.1");
    Text(dialog, id::Password)->ChangeValue(wxString::FromUTF8("pä ss"));
    // 70000 exceeds the 16-bit port range (at most 65535), so Apply must fail and the global
    // collection must stay at its single account.
    Text(dialog, id::Port)->ChangeValue("70000");
    EXPECT_FALSE(dialog.Panel().Apply()); // the port is refused, nothing applied
    EXPECT_EQ(ZELInetGetServerCollection().GetSize(), 1u);
    Text(dialog, id::Port)->ChangeValue("2121");
    ASSERT_TRUE(dialog.Panel().Apply());
    const auto& global = ZELInetGetServerCollection();
    ASSERT_EQ(global.GetSize(), 2u);
    EXPECT_EQ(global.At(1)->m_strServer, u"127.0.0.1");
    EXPECT_EQ(global.At(1)->m_nPort, 2121);
    // The password goes to the keyring under the account name and host rather than into the
    // collection; the non-ASCII letter and the space must survive the UTF-8 round trip.
    EXPECT_EQ(m_keyring.Find(u"Second", u"127.0.0.1"), u"pä ss");
    EXPECT_FALSE(Read(m_settings, kAccountsKey).empty());
}

TEST_F(AccountsEditor, RenameToEmptyKeepsTheNameAndCancelChangesNothing)
{
    ZELInetGetServerCollection().AddServer(u"One", u"h1", u"", u"", u"");
    ZELInetGetServerCollection().AddServer(u"Two", u"h2", u"", u"", u"");
    // Preselecting "Two" loads that account's fields, which is why the server field shows its
    // host.
    CFTPServerConfigureDlg dialog(nullptr, m_ask, u"Two");
    EXPECT_EQ(Text(dialog, id::Server)->GetValue(), "h2");
    // An empty answer to the rename prompt leaves the name unchanged rather than clearing it.
    m_ask.names = { u"" };
    dialog.Panel().RenameAccount();
    EXPECT_EQ(dialog.Panel().ListedNames(), (std::vector<std::u16string> { u"One", u"Two" }));
    // Deleting only edits the panel's working list; the global collection keeps both accounts
    // until Apply.
    dialog.Panel().DeleteAccount();
    EXPECT_EQ(dialog.Panel().ListedNames(), (std::vector<std::u16string> { u"One" }));
    EXPECT_EQ(ZELInetGetServerCollection().GetSize(), 2u); // not applied
}

TEST_F(AccountsEditor, HelpExplainsTheLastFocusedField)
{
    ZELInetGetServerCollection().AddServer(u"One", u"h1", u"", u"", u"");
    CFTPServerConfigureDlg dialog(nullptr, m_ask, u"");
    // The dialog must be shown for focus events to arrive; the loop below then polls for up to 20
    // rounds of 20 ms while the X server delivers them.
    dialog.Show();
    Text(dialog, id::Port)->SetFocus();
    for (int i = 0; i < 20 && dialog.Panel().LastFocusedId() != id::Port; ++i) {
        wxYield();
        wxMilliSleep(20);
    }
    EXPECT_EQ(dialog.Panel().LastFocusedId(), id::Port);
    // Sending the button event directly exercises the help handler without a real click; it
    // explains whichever field last had focus.
    wxCommandEvent help(wxEVT_BUTTON, wxID_HELP);
    dialog.FindWindow(wxID_HELP)->GetEventHandler()->ProcessEvent(help);
    ASSERT_EQ(m_ask.Texts().size(), 1u);
    EXPECT_EQ(m_ask.Texts()[0], u"Port number to connect to the server at.");
}

TEST_F(AccountsEditor, PageModeRefusesColons)
{
    wxFrame frame(nullptr, wxID_ANY, "host");
    // The panel is allocated with new and parented to the frame, which destroys it; Page mode
    // refuses ':' and ';' on top of the dialog's symbols.
    auto& page = *new CFTPServerConfigurePanel(&frame, m_ask, u"", EditorMode::Page);
    // After the refused name, nullopt answers the second prompt as a cancel, which ends the loop
    // without adding an account.
    m_ask.names = { u"a:b", std::nullopt };
    page.NewAccount();
    ASSERT_EQ(m_ask.Texts().size(), 1u);
    EXPECT_EQ(m_ask.Texts()[0],
        u"The server name must not contain the following symbols:\n\n< > ? * / \\ | \" ' : ;");
    EXPECT_TRUE(page.ListedNames().empty());
}

class TransferWindow : public testing::Test
{
protected:
    // A single FTP peer serves every test in the suite; it is started once here and deleted in
    // TearDownTestSuite.
    static void SetUpTestSuite() { s_peer = new testsupport::FtpPeer(); }
    static void TearDownTestSuite()
    {
        delete s_peer;
        s_peer = nullptr;
    }
    // Builds a passive-mode endpoint for the shared peer, narrowing its port to the 16-bit field.
    FtpEndpoint Endpoint() const
    {
        FtpEndpoint e;
        e.host = "127.0.0.1";
        e.port = static_cast<std::uint16_t>(s_peer->Port());
        e.user = testsupport::FtpPeer::kUser;
        e.password = testsupport::FtpPeer::kPassword;
        e.passive = true;
        return e;
    }
    static testsupport::FtpPeer* s_peer;
    testsupport::TempFolder m_local;
    ScriptedAsk m_ask;
};
testsupport::FtpPeer* TransferWindow::s_peer = nullptr;

TEST_F(TransferWindow, DownloadEndsWithOk)
{
    ASSERT_TRUE(s_peer->Running());
    // PutFile places the content in the peer's root, so the remote path below is "/page.html".
    s_peer->PutFile("page.html", "<p>remote</p>");
    FtpConnection connection(Endpoint());
    TransferRequest request;
    request.remotePath = u"/page.html";
    request.localPath = m_local.Path() / "page.html";
    CFTPTransferDlg dialog(nullptr, m_ask, connection, request, u"127.0.0.1", false);
    // ShowModal runs the whole transfer and returns wxID_OK only once the file has arrived.
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(testsupport::ReadAll(m_local.Path() / "page.html"), "<p>remote</p>");
    // A clean download must not put any question or message through the ask port.
    EXPECT_TRUE(m_ask.asked.empty());
}

TEST_F(TransferWindow, FailureIsToldThroughTheAskPortAndEndsWithCancel)
{
    ASSERT_TRUE(s_peer->Running());
    FtpConnection connection(Endpoint());
    TransferRequest request;
    request.remotePath = u"/missing.html";
    request.localPath = m_local.Path() / "missing.html";
    CFTPTransferDlg dialog(nullptr, m_ask, connection, request, u"127.0.0.1", false);
    // A missing remote file yields exactly one error through the ask port and ends the dialog with
    // wxID_CANCEL.
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    ASSERT_EQ(m_ask.Texts().size(), 1u);
    // rfind with a start position of 0 only matches at the beginning, so this checks that the
    // message starts with the given text.
    EXPECT_EQ(
        m_ask.Texts()[0].rfind(u"An error occurred while attempting to open the specified remote file", 0),
        0u);
}

TEST_F(TransferWindow, CancelStopsTheWorkerAndKeepsTheLocalCopy)
{
    // A separate slowed peer with a 4 MiB file keeps the transfer running long enough for the
    // timer below to fire while it is still in progress.
    testsupport::FtpPeer slow({ "--slow", "100000" });
    ASSERT_TRUE(slow.Running());
    slow.PutFile("big.bin", std::string(4 * 1024 * 1024, 'x'));
    // A pre-existing local file lets the test check that a cancelled download leaves it untouched.
    testsupport::Put(m_local.Path() / "big.bin", "LOCAL");
    auto e = Endpoint();
    e.port = static_cast<std::uint16_t>(slow.Port());
    FtpConnection connection(e);
    TransferRequest request;
    request.remotePath = u"/big.bin";
    request.localPath = m_local.Path() / "big.bin";
    CFTPTransferDlg dialog(nullptr, m_ask, connection, request, u"127.0.0.1", false);
    wxTimer cancel;
    // The timer fires inside ShowModal's event loop 500 ms after the start and asks the dialog to
    // stop its worker.
    cancel.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { dialog.RequestCancel(); });
    cancel.StartOnce(500);
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    // The partial download must not replace the existing local copy.
    EXPECT_EQ(testsupport::ReadAll(m_local.Path() / "big.bin"), "LOCAL");
    EXPECT_TRUE(m_ask.asked.empty()); // a cancel is not an error
}

TEST_F(TransferWindow, UploadAsksBeforeReplacingAndNoEndsWithoutAMessage)
{
    ASSERT_TRUE(s_peer->Running());
    s_peer->PutFile("there.html", "REMOTE");
    testsupport::Put(m_local.Path() / "there.html", "NEW");
    FtpConnection connection(Endpoint());
    TransferRequest request;
    request.download = false;
    request.remotePath = u"/there.html";
    request.localPath = m_local.Path() / "there.html";
    request.promptOverwrite = true;
    // Queued answers are consumed in order by the question prompts; No declines the overwrite.
    m_ask.queued = { AskAnswer::No };
    {
        // The inner scope destroys the first dialog before the second one is built on the same
        // connection.
        CFTPTransferDlg dialog(nullptr, m_ask, connection, request, u"127.0.0.1", false);
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    }
    ASSERT_EQ(m_ask.Texts().size(), 1u); // the question only, no error box
    EXPECT_EQ(m_ask.Texts()[0], u"The file '/there.html' already exists.\nDo you want to replace it?");
    // Declining leaves the remote file as it was.
    EXPECT_EQ(testsupport::ReadAll(s_peer->Root() / "there.html"), "REMOTE");
    m_ask.queued = { AskAnswer::Yes };
    // The same request with Yes queued must replace the remote content with the local file.
    CFTPTransferDlg again(nullptr, m_ask, connection, request, u"127.0.0.1", false);
    EXPECT_EQ(again.ShowModal(), wxID_OK);
    EXPECT_EQ(testsupport::ReadAll(s_peer->Root() / "there.html"), "NEW");
}

TEST_F(AccountsEditor, OptionsPageAppliesAndResets)
{
    std::vector<OptionsPageFactory> pages;
    std::vector<int> captions;
    // GetPropPageRTC fills in page factories and their caption ids; the test expects exactly one
    // page with caption 8300.
    ASSERT_TRUE(GetPropPageRTC(&pages, &captions));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(captions, std::vector<int> { 8300 });
    ZELInetGetServerCollection().AddServer(u"One", u"h1", u"", u"", u"");
    wxFrame frame(nullptr, wxID_ANY, "options");
    // The factory returns the page window together with reset and apply callbacks used by the
    // options sheet.
    auto page = pages[0](&frame);
    auto* panel = dynamic_cast<CFTPServerConfigurePanel*>(page.window);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->FindWindow(wxID_OK), nullptr); // the sheet has its own buttons
    panel->DeleteAccount();
    // reset reverts the panel to the global collection, bringing back the account deleted just
    // before.
    page.reset(); // the sheet was cancelled
    EXPECT_EQ(panel->ListedNames(), std::vector<std::u16string> { u"One" });
    panel->DeleteAccount();
    // apply commits the second deletion, which empties the global collection.
    EXPECT_TRUE(page.apply());
    EXPECT_TRUE(ZELInetGetServerCollection().IsEmpty());
}

TEST_F(TransferWindow, DownloadKeepsAnExistingLocalFileWhenTheUserSaysNo)
{
    ASSERT_TRUE(s_peer->Running());
    s_peer->PutFile("kept.html", "REMOTE");
    testsupport::Put(m_local.Path() / "kept.html", "LOCAL EDITS");
    MemorySettingsStore settings;
    MemoryCredentialStore none(false);
    // This test installs its own storage because the TransferWindow fixture does not; it is
    // cleared at the end before these locals go out of scope.
    SetAccountStorage({ &settings, &none, &m_ask });
    CFTPServer account(u"peer", u"127.0.0.1", u"", u"", u"");
    account.m_nPort = static_cast<std::uint16_t>(s_peer->Port());
    account.m_bPassive = 1;
    account.m_nPromptLocalExists = 2; // the caller decides: it asks
    std::u16string local = (m_local.Path() / "kept.html").u16string();
    m_ask.queued = { AskAnswer::No };
    // With the user declining, DownloadFile still returns true, and no transfer is made.
    EXPECT_TRUE(DownloadFile(account, nullptr, m_ask, u"/kept.html", local, true, false, false));
    ASSERT_EQ(m_ask.Texts().size(), 1u);
    EXPECT_EQ(m_ask.Texts()[0], u"The file '" + local + u"' already exists.\nDo you want to replace it?");
    EXPECT_EQ(testsupport::ReadAll(m_local.Path() / "kept.html"), "LOCAL EDITS");
    // The peer's log not naming the file shows that no request for it reached the server.
    EXPECT_EQ(s_peer->Log().find("kept.html"), std::string::npos); // nothing was fetched
    SetAccountStorage({});
}

TEST_F(TransferWindow, ConnectFailureIsReportedWithTheOperationAndNothingChanges)
{
    MemorySettingsStore settings;
    MemoryCredentialStore none(false);
    SetAccountStorage({ &settings, &none, &m_ask });
    CFTPServer account(u"closed", u"127.0.0.1", u"", u"", u"");
    account.m_nPort = 1; // nothing listens there
    std::u16string local = (m_local.Path() / "x.html").u16string();
    // With nothing listening, DownloadFile returns false.
    EXPECT_FALSE(DownloadFile(account, nullptr, m_ask, u"/x.html", local, false, true, false));
    ASSERT_EQ(m_ask.Texts().size(), 1u); // shown even when silent
    // The error message starts with the operation name followed by a CRLF.
    EXPECT_EQ(m_ask.Texts()[0].rfind(u"CFTPServer::DownloadFile:\r\n", 0), 0u);
    EXPECT_FALSE(account.GetLastErrorDescription().empty());
    // A failed connect must not create the local file.
    EXPECT_FALSE(std::filesystem::exists(local));
    SetAccountStorage({});
}

TEST(LocalCopies, UnderTheAccountsFolderWithTheRemoteDirAsRoot)
{
    testsupport::TempFolder folder;
    const auto mirror = (folder.Path() / "mirror").u16string();
    CFTPServer account(u"a", u"h", u"", u"", u"/www");
    account.m_strLocalFolder = mirror;
    EXPECT_EQ(LocalCopyPath(account, u"/www/sub/a.html"), mirror + u"/www/sub/a.html");
    account.m_bRemoteDirAsRoot = 1;
    EXPECT_EQ(LocalCopyPath(account, u"/www/sub/a.html"), mirror + u"/sub/a.html");
    // The prefix is only removed on a whole path component, so "/wwwroot" keeps its name.
    EXPECT_EQ(LocalCopyPath(account, u"/wwwroot/a.html"), mirror + u"/wwwroot/a.html"); // not "/root/a.html"
    // Never above the local folder: the path is refused, and the download with it.
    EXPECT_EQ(LocalCopyPath(account, u"/../../etc/x"), u"");
    testsupport::ScriptedAsk ask;
    std::u16string local;
    // DownloadFile applies the same refusal and reports the offending remote path in its one
    // message; this test installs no account storage.
    EXPECT_FALSE(DownloadFile(account, nullptr, ask, u"/www/../../etc/x", local, false, true, false));
    ASSERT_EQ(ask.Texts().size(), 1u);
    EXPECT_NE(ask.Texts()[0].find(u"/www/../../etc/x"), std::u16string::npos);
}

} // namespace
} // namespace nw::inet::ui

namespace nw::inet::ui
{
namespace
{

TEST_F(AccountsEditor, MissingAccountDialogListsTheAccountsAndContinuesOnlyWithAChoice)
{
    auto& accounts = ZELInetGetServerCollection();
    accounts.AddServer(u"Alpha", u"a.example", u"", u"", u"");
    accounts.AddServer(u"mysite", u"m.example", u"", u"", u"");
    accounts.AddServer(u"Beta", u"b.example", u"", u"", u"");
    // Each case pairs the missing account name with the list index expected to be selected.
    struct Case {
        std::u16string missing;
        int selected; // wxNOT_FOUND: nothing
    };
    // The missing name is selected only when an account carries it exactly.
    for (const auto& c : { Case { u"mysite", 1 }, Case { u"MySite", wxNOT_FOUND } }) {
        CMissingAccountDlg dialog(nullptr, c.missing, u"ftp://<" + c.missing + u">/index.html");
        auto* list = dynamic_cast<wxChoice*>(dialog.FindWindow(CMissingAccountDlg::kListId));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetCount(), 3u);
        EXPECT_EQ(list->GetString(0), "Alpha") << "in the collection's order";
        EXPECT_EQ(list->GetSelection(), c.selected);
        auto* message = dynamic_cast<wxStaticText*>(dialog.FindWindow(CMissingAccountDlg::kMessageId));
        ASSERT_NE(message, nullptr);
        // The message quotes the URL passed as the third constructor argument.
        EXPECT_TRUE(message->GetLabel().Contains("\"ftp://<" + nw::ui::ToWx(c.missing) + ">/index.html\""));
        // Continue is enabled only while some account is selected.
        EXPECT_EQ(dialog.FindWindow(wxID_OK)->IsEnabled(), c.selected != wxNOT_FOUND);
    }
    CMissingAccountDlg dialog(nullptr, u"Gone", u"ftp://<Gone>/a.html");
    auto* list = dynamic_cast<wxChoice*>(dialog.FindWindow(CMissingAccountDlg::kListId));
    EXPECT_FALSE(dialog.FindWindow(wxID_OK)->IsEnabled());
    // SetSelection sends no event, so the choice event is sent by hand to run the dialog's
    // handler; index 2 is "Beta".
    list->SetSelection(2);
    wxCommandEvent chosen(wxEVT_CHOICE, CMissingAccountDlg::kListId);
    chosen.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_TRUE(dialog.FindWindow(wxID_OK)->IsEnabled());
    // Continue pressed while the dialog runs modally ends it with the chosen account.
    dialog.CallAfter([&dialog] {
        wxCommandEvent press(wxEVT_BUTTON, wxID_OK);
        dialog.GetEventHandler()->ProcessEvent(press);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    // Chosen holds a value only once the dialog has ended with a selection; here it must name the
    // selected account.
    ASSERT_TRUE(dialog.Chosen());
    EXPECT_EQ(*dialog.Chosen(), u"Beta");
}

} // namespace
} // namespace nw::inet::ui
