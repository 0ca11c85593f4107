// The real document over Scintilla: files open and save back byte for byte, with panes, marks and backups.
#include "documents/ui/HtmEditDoc.h"
#include "documents/core/DocumentCommands.h"
#include "documents/core/DocumentErrors.h"
#include "documents/core/DocumentSettings.h"
#include "documents/core/RemoteDocuments.h"
#include "documents/ui/DocumentEnvironment.h"

#include "base/core/FileCodec.h"
#include "base/core/Utf16.h"
#include "base/ui/AppServices.h"
#include "base/ui/FileDialogs.h"
#include "documents/core/DocumentCommands.h"
#include "documents/ui/HtmEditView.h"
#include "support/ScriptedAsk.h"
#include "support/WxTestEnvironment.h"

#include <wx/frame.h>
#include <wx/stc/stc.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace
{

namespace fs = std::filesystem;
using namespace nw;

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const fs::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary) << bytes;
}

class HtmEditDocTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string templ = (fs::temp_directory_path() / "nw-doc-XXXXXX").string();
        m_root = ::mkdtemp(templ.data());
        ui::SetAppSettings(&m_settings);
        m_manager = new nw::documents::ui::CDocumentManager;
        m_manager->Environment().frameFactory = [](wxDocument* doc, wxView*) -> wxWindow* {
            return new wxFrame(nullptr, wxID_ANY, doc->GetUserReadableName());
        };
        m_manager->Environment().ask = &m_ask;
        new wxDocTemplate(
            m_manager, "All", "*", "", "", "Doc", "View", CLASSINFO(CHtmEditDoc), CLASSINFO(CHtmEditView));
    }
    void TearDown() override
    {
        // Closing asks about modified documents: nothing here is worth keeping.
        for (auto* doc : m_manager->GetDocumentsVector())
            doc->Modify(false);
        m_manager->CloseDocuments(true);
        delete m_manager;
        ui::SetAppSettings(nullptr);
        fs::remove_all(m_root);
    }
    CHtmEditDoc* Open(const fs::path& p)
    {
        return dynamic_cast<CHtmEditDoc*>(m_manager->CreateDocument(wxString(p.native()), wxDOC_SILENT));
    }
    void Type(CHtmEditDoc* doc, const char* text)
    {
        doc->GetEditor()->DocumentEnd();
        doc->GetEditor()->AddText(text);
    }

    MemorySettingsStore m_settings;
    nw::documents::ui::CDocumentManager* m_manager = nullptr;
    nw::testsupport::ScriptedAsk m_ask;
    fs::path m_root;
};

TEST_F(HtmEditDocTest, EveryEncodingAndLineEndSavesBackByteForByte)
{
    const std::u16string text = u"<p>Gr\u00fc\u00dfe \u20ac</p>\r\nline two\r\n\r\nend \u00e9";
    const std::u16string wide = text + u" \U0001F600";
    const struct {
        EncodingKind kind;
        bool bom;
        std::u16string_view pane;
    } kinds[] = { { EncodingKind::Ansi, false, u"\tANSI" }, { EncodingKind::Unicode, true, u"\tUnicode" },
        { EncodingKind::Utf8, true, u"\tUTF-8+" }, { EncodingKind::Utf8, false, u"\tUTF-8-" } };
    for (const auto& k : kinds) {
        for (const auto eol : { LineEndMode::CrLf, LineEndMode::Cr, LineEndMode::Lf }) {
            EncodeOptions options;
            options.state = { k.kind, k.bom, eol };
            const auto encoded = EncodeFromUtf16(k.kind == EncodingKind::Ansi ? text : wide, options);
            ASSERT_TRUE(encoded.Ok());
            const fs::path file = m_root
                / (std::string("f") + std::to_string(int(k.kind)) + std::to_string(k.bom)
                    + std::to_string(int(eol)) + ".txt");
            WriteAll(file, encoded.bytes);
            auto* doc = Open(file);
            ASSERT_NE(doc, nullptr) << file;
            // An ANSI file knows the page it was read in (here the system's, 1252).
            EXPECT_EQ(doc->GetEncoding(),
                (EncodingState { k.kind, k.kind == EncodingKind::Ansi ? false : k.bom, eol,
                    k.kind == EncodingKind::Ansi ? std::optional(CodePage::Windows1252) : std::nullopt }))
                << file;
            EXPECT_EQ(doc->EncodingPaneText(), k.pane);
            doc->Modify(true);
            ASSERT_TRUE(doc->Save());
            EXPECT_EQ(ReadAll(file), encoded.bytes) << file;
            m_manager->CloseDocument(doc, true);
        }
    }
}

TEST_F(HtmEditDocTest, EncodingCommandsMarkAndChangeTheNextSave)
{
    // A document in UTF-8 without BOM shows "\tUTF-8-" and has 30623 marked; choosing "UTF-8" turns it into
    // (3, 1).
    const fs::path file = m_root / "nobom.html";
    WriteAll(file, "<p>caf\xC3\xA9</p>\n");
    auto* doc = Open(file);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->EncodingPaneText(), u"\tUTF-8-");
    auto marked = [&](nw::CmdId id) {
        wxUpdateUIEvent update(id.value);
        doc->ProcessEvent(update);
        return update.GetChecked();
    };
    EXPECT_TRUE(marked(documents::cmd::EncodingUtf8NoBom));
    EXPECT_FALSE(marked(documents::cmd::EncodingUtf8));
    wxCommandEvent choose(wxEVT_MENU, documents::cmd::EncodingUtf8.value);
    doc->ProcessEvent(choose);
    EXPECT_EQ(doc->EncodingPaneText(), u"\tUTF-8+");
    EXPECT_TRUE(marked(documents::cmd::EncodingUtf8));
    // The reserved ids beyond the four encodings change nothing.
    wxCommandEvent reserved(wxEVT_MENU, 30630);
    doc->ProcessEvent(reserved);
    EXPECT_EQ(doc->GetEncoding().kind, EncodingKind::Utf8);
    doc->Modify(true);
    ASSERT_TRUE(doc->Save());
    EXPECT_EQ(ReadAll(file), "\xEF\xBB\xBF<p>caf\xC3\xA9</p>\n");
}

// Choosing another encoding for an unedited document is a change: Save writes it. A plain ASCII page
// opens as UTF-8, so typed accents save as UTF-8; characters the chosen page cannot hold offer UTF-8.
TEST_F(HtmEditDocTest, EncodingChoicesReachTheFileAndUnholdableCharactersOfferUtf8)
{
    const fs::path file = m_root / "page.html";
    WriteAll(file, "<meta charset=\"utf-8\">\n<p>plain</p>\n");
    auto* doc = Open(file);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->EncodingPaneText(), u"\tUTF-8-");
    wxCommandEvent choose(wxEVT_MENU, documents::cmd::EncodingUtf8.value);
    doc->ProcessEvent(choose);
    EXPECT_FALSE(doc->IsModified());
    ASSERT_TRUE(doc->Save());
    EXPECT_EQ(ReadAll(file), "\xEF\xBB\xBF<meta charset=\"utf-8\">\n<p>plain</p>\n")
        << "written without an edit";

    // ANSI (Windows-1252) cannot hold Cyrillic: Yes saves as UTF-8 instead, naming the place first.
    wxCommandEvent ansi(wxEVT_MENU, documents::cmd::EncodingAnsi.value);
    doc->ProcessEvent(ansi);
    doc->GetEditor()->DocumentEnd();
    doc->GetEditor()->AddText(wxString::FromUTF8("\xD0\x96"));
    m_ask.queued = { AskAnswer::Yes };
    ASSERT_TRUE(doc->Save());
    ASSERT_EQ(m_ask.asked.size(), 1u);
    EXPECT_EQ(m_ask.asked[0].id, documents::str::UnrepresentableChoice);
    EXPECT_NE(m_ask.asked[0].text.find(u"line 3, column 1"), std::u16string::npos);
    EXPECT_EQ(doc->GetEncoding().kind, EncodingKind::Utf8);
    EXPECT_EQ(ReadAll(file), "<meta charset=\"utf-8\">\n<p>plain</p>\n\xD0\x96");
    // Cancel writes nothing and keeps the document modified.
    doc->ProcessEvent(ansi);
    doc->GetEditor()->AddText(wxString::FromUTF8("\xD0\x96"));
    m_ask.queued = { AskAnswer::Cancel };
    EXPECT_FALSE(doc->Save());
    EXPECT_EQ(ReadAll(file), "<meta charset=\"utf-8\">\n<p>plain</p>\n\xD0\x96");
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(HtmEditDocTest, ReopenWithEncodingReadsTheBytesAgainAndAsksBeforeDroppingEdits)
{
    // "Привет" in KOI8-R, too short for the detector: it opens in the system's page first.
    const fs::path file = m_root / "koi.txt";
    const std::string bytes = "\xF0\xD2\xC9\xD7\xC5\xD4\n";
    WriteAll(file, bytes);
    auto* doc = Open(file);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->EncodingPaneText(), u"\tANSI");
    const auto reopenKoi8 = documents::cmd::ReopenFirstPage.value + 6;
    wxCommandEvent reopen(wxEVT_MENU, reopenKoi8);
    doc->ProcessEvent(reopen);
    EXPECT_EQ(
        doc->GetEditor()->GetText().utf8_string(), "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\n");
    EXPECT_EQ(doc->EncodingPaneText(), u"\tANSI 20866");
    wxUpdateUIEvent update(reopenKoi8);
    doc->ProcessEvent(update);
    EXPECT_TRUE(update.GetChecked());
    EXPECT_TRUE(m_ask.asked.empty()) << "nothing to lose, nothing asked";

    // An edit is at stake: No keeps it, Yes reads the file again.
    doc->GetEditor()->AddText("edit");
    wxCommandEvent utf8(wxEVT_MENU, documents::cmd::ReopenUtf8.value);
    m_ask.queued = { AskAnswer::No };
    doc->ProcessEvent(utf8);
    ASSERT_EQ(m_ask.asked.size(), 1u);
    EXPECT_EQ(m_ask.asked[0].id, documents::str::ReopenDiscards);
    EXPECT_NE(doc->GetEditor()->GetText().Find("edit"), wxNOT_FOUND);
    m_ask.queued = { AskAnswer::Yes };
    doc->ProcessEvent(utf8);
    EXPECT_EQ(doc->GetEditor()->GetText().Find("edit"), wxNOT_FOUND);
    EXPECT_EQ(doc->GetEncoding().kind, EncodingKind::Utf8);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(ReadAll(file), bytes) << "reopening never writes";
}

TEST_F(HtmEditDocTest, BackupsHoldThePreviousContent)
{
    struct Case {
        int mode;
        const char* afterFirst; // the .bak after the first save, empty when none
        const char* afterSecond;
    };
    const Case cases[] = { { 0, "", "" }, { 1, "v0\n", "v0\n" }, { 2, "v0\n", "v0\nA" } };
    for (const auto& c : cases) {
        m_settings.Set(u"Settings", u"BackupMode", std::int32_t { c.mode });
        const fs::path file = m_root / (std::string("b") + std::to_string(c.mode) + ".txt");
        const fs::path bak = file.string() + ".bak";
        WriteAll(file, "v0\n");
        auto* doc = Open(file);
        ASSERT_NE(doc, nullptr);
        Type(doc, "A");
        ASSERT_TRUE(doc->Save());
        EXPECT_EQ(fs::exists(bak) ? ReadAll(bak) : "", c.afterFirst) << c.mode;
        Type(doc, "B");
        ASSERT_TRUE(doc->Save());
        EXPECT_EQ(fs::exists(bak) ? ReadAll(bak) : "", c.afterSecond) << c.mode;
        EXPECT_EQ(ReadAll(file), "v0\nAB");
        m_manager->CloseDocument(doc, true);
    }
}

// Files of many pieces whose text is longer than the file (ANSI) or shorter (UTF-16), with the ratio
// changing half-way: the editor's room is foreseen and revised on the way, and the text comes in whole.
TEST_F(HtmEditDocTest, ConvertedFilesOfManyPiecesLoadWhole)
{
    const std::u16string ascii = u"plain ascii line of text\r\n";
    const std::u16string accented = u"Gr\u00fc\u00dfe \u00e9\u00e8\u00ea \u00e0\u00e2\u00e4\r\n";
    std::u16string text;
    while (text.size() < (3u << 20))
        text.append(ascii);
    while (text.size() < (6u << 20))
        text.append(accented);
    const std::string utf8 = Utf16ToUtf8(text);
    for (const auto kind : { EncodingKind::Ansi, EncodingKind::Unicode }) {
        EncodeOptions options;
        options.state = { kind, kind == EncodingKind::Unicode, LineEndMode::CrLf };
        const auto encoded = EncodeFromUtf16(text, options);
        ASSERT_TRUE(encoded.Ok());
        const fs::path file = m_root / (std::string("many") + std::to_string(int(kind)) + ".txt");
        WriteAll(file, encoded.bytes);
        auto* doc = Open(file);
        ASSERT_NE(doc, nullptr);
        const auto* editor = doc->GetEditor();
        ASSERT_EQ(static_cast<std::size_t>(editor->GetLength()), utf8.size());
        EXPECT_TRUE(std::string_view(editor->GetCharacterPointer(), utf8.size()) == utf8);
        m_manager->CloseDocument(doc, true);
    }
}

// The toolkit renews the views' titles through the file-name hook whenever the modified state changes: the
// colouring, which may re-colour the whole text, is set up again only for a new name.
TEST_F(HtmEditDocTest, ColouringIsSetUpAgainForANewNameOnly)
{
    int setups = 0;
    m_manager->Environment().editorSetup = [&setups](wxStyledTextCtrl&, wxDocument*) { ++setups; };
    WriteAll(m_root / "a.txt", "text\n");
    auto* doc = Open(m_root / "a.txt");
    ASSERT_NE(doc, nullptr);
    const int afterOpen = setups;
    EXPECT_EQ(afterOpen, 2) << "once for the new editor, once for the loaded file; taking its name adds none";
    Type(doc, "x");
    ASSERT_TRUE(doc->IsModified());
    doc->GetEditor()->Undo();
    ASSERT_FALSE(doc->IsModified());
    Type(doc, "y");
    EXPECT_EQ(setups, afterOpen);
    doc->SetFilename(wxString((m_root / "b.css").native()), true);
    EXPECT_EQ(setups, afterOpen + 1);
}

// With ShowFullPath on, the tab reads the full path as soon as the file is open or saved under its name,
// not only after the first edit renews the title.
TEST_F(HtmEditDocTest, FullPathTitleShowsAsSoonAsTheFileIsOpenOrSaved)
{
    Write(m_settings, nw::documents::keys::ShowFullPath, 1);
    const auto frameTitle = [](CHtmEditDoc* doc) { return doc->GetFirstView()->GetFrame()->GetLabel(); };
    const fs::path opened = m_root / "opened.txt";
    WriteAll(opened, "text\n");
    auto* doc = Open(opened);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(frameTitle(doc), wxString(opened.native()));

    auto* created = dynamic_cast<CHtmEditDoc*>(m_manager->CreateDocument(wxString(), wxDOC_NEW));
    ASSERT_NE(created, nullptr);
    const fs::path saved = m_root / "saved.txt";
    ASSERT_TRUE(created->OnSaveDocument(wxString(saved.native())));
    EXPECT_EQ(frameTitle(created), wxString(saved.native()));
}

// The line-number margin holds the widest number the text has: a seven-digit line number is not cut to
// its last six digits, and a line that brings another digit widens the margin.
TEST_F(HtmEditDocTest, LineNumberMarginFollowsTheLineCount)
{
    const auto widthFor = [](wxStyledTextCtrl* editor, const char* sample) {
        return editor->TextWidth(wxSTC_STYLE_LINENUMBER, sample);
    };
    WriteAll(m_root / "long.txt", std::string(1'083'836, '\n'));
    auto* doc = Open(m_root / "long.txt");
    ASSERT_NE(doc, nullptr);
    auto* editor = doc->GetEditor();
    ASSERT_EQ(editor->GetLineCount(), 1'083'837);
    EXPECT_GE(editor->GetMarginWidth(0), widthFor(editor, "_9999999"));

    WriteAll(m_root / "short.txt", std::string(99'998, '\n'));
    auto* shorter = Open(m_root / "short.txt");
    ASSERT_NE(shorter, nullptr);
    auto* small = shorter->GetEditor();
    const int fiveDigits = small->GetMarginWidth(0);
    EXPECT_GE(fiveDigits, widthFor(small, "_99999"));
    EXPECT_LT(fiveDigits, widthFor(small, "_999999"));
    Type(shorter, "\n");
    ASSERT_EQ(small->GetLineCount(), 100'000);
    EXPECT_GE(small->GetMarginWidth(0), widthFor(small, "_999999"));
    small->Undo();
    EXPECT_EQ(small->GetMarginWidth(0), fiveDigits);
}

// A server stand-in behind the remote-documents port: "downloads" by writing a local copy.
class FakeRemote final : public nw::documents::IRemoteDocuments
{
public:
    explicit FakeRemote(fs::path folder)
        : m_folder(std::move(folder))
    {
    }
    std::vector<std::u16string> opened;
    std::vector<std::pair<std::u16string, std::string>> saved; // address, the local copy's text then
    bool failUploads = false;
    bool Available() const override { return true; }
    nw::documents::RemoteResult Open(std::u16string_view address) override
    {
        opened.emplace_back(address);
        const auto copy = m_folder / "copy.html";
        WriteAll(copy, "<p>from the server</p>\n");
        return { nw::documents::RemoteStatus::Done, {}, std::u16string(address), copy };
    }
    nw::documents::RemoteResult Save(std::u16string_view address, const fs::path& copy) override
    {
        saved.emplace_back(std::u16string(address), ReadAll(copy));
        if (failUploads) return { nw::documents::RemoteStatus::Failed, u"The upload failed.", {}, {} };
        return { nw::documents::RemoteStatus::Done, {}, std::u16string(address), copy };
    }
    nw::documents::RemoteResult SaveAs(const fs::path&) override { return {}; }
    nw::documents::RemoteResult Reload(std::u16string_view, const fs::path&) override { return {}; }
    nw::documents::RemoteResult Upload(const fs::path&) override { return {}; }
    std::optional<nw::documents::RemoteCopyPlace> LocalCopyOf(std::u16string_view) override
    {
        return nw::documents::RemoteCopyPlace { m_folder / "saved copy.html", true, false };
    }

private:
    fs::path m_folder;
};

bool SaveAsToFtpEnabled(CHtmEditDoc& doc)
{
    wxUpdateUIEvent update(nw::documents::cmd::SaveAsToFtp.value);
    doc.ProcessEvent(update);
    return update.GetEnabled();
}

// The recent-file pool hears of every document opened, by its path (a refused file is not one).
TEST_F(HtmEditDocTest, OpenedDocumentsAreToldToTheRecentFiles)
{
    std::vector<wxString> told;
    nw::ui::SetOpenedDocumentNote([&told](const wxString& target) { told.push_back(target); });
    WriteAll(m_root / "told.html", "<p>x</p>\n");
    ASSERT_NE(Open(m_root / "told.html"), nullptr);
    EXPECT_EQ(Open("/dev/null"), nullptr);
    nw::ui::SetOpenedDocumentNote({});
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], wxString::FromUTF8((m_root / "told.html").string()));
}

// A FIFO opened for reading waits for a writer, so opening one hung the window: a pipe, a folder or a
// device is refused at once, with the message saying why, and leaves no document behind.
TEST_F(HtmEditDocTest, OpeningAPipeHangsNoMoreAndSaysWhy)
{
    ASSERT_EQ(::mkfifo((m_root / "pipe.html").c_str(), 0600), 0);
    fs::create_directory(m_root / "folder.html");
    const fs::path cases[] = { m_root / "pipe.html", m_root / "folder.html", "/dev/null" };
    for (const auto& path : cases) {
        m_ask.asked.clear();
        EXPECT_EQ(Open(path), nullptr) << path;
        ASSERT_EQ(m_ask.asked.size(), 1u) << path;
        EXPECT_EQ(m_ask.asked[0].text,
            nw::documents::MessageFor(nw::documents::DocumentError::NotAFile, path, false));
        EXPECT_NE(m_ask.asked[0].text.find(u"not a regular file"), std::u16string::npos);
    }
    EXPECT_TRUE(m_manager->GetDocumentsVector().empty());
}

// Without the internet library an address does not open and says why, once, in the one message every
// remote command gives; saving to a server is offered only once a library is registered, and an opened
// address is a remote document over the local copy the library made.
TEST_F(HtmEditDocTest, AddressesGoThroughTheRemoteDocumentsPort)
{
    ASSERT_FALSE(nw::documents::RemoteDocuments().Available());
    EXPECT_EQ(m_manager->CreateDocument("ftp://example.org/site/a.html", wxDOC_SILENT), nullptr);
    ASSERT_EQ(m_ask.asked.size(), 1u);
    EXPECT_EQ(m_ask.asked[0].text, nw::documents::RemoteNotAvailableText());
    WriteAll(m_root / "local.html", "<p>here</p>\n");
    auto* local = Open(m_root / "local.html");
    ASSERT_NE(local, nullptr);
    EXPECT_FALSE(SaveAsToFtpEnabled(*local)) << "no server to save to";

    FakeRemote remote(m_root);
    nw::documents::SetRemoteDocuments(&remote);
    EXPECT_TRUE(SaveAsToFtpEnabled(*local));
    auto* doc = dynamic_cast<CHtmEditDoc*>(
        m_manager->CreateDocument("ftp://example.org/site/b.html", wxDOC_SILENT));
    // A stored document path carries its local copy after "?": the port gets the address alone.
    auto* stored = m_manager->CreateDocument(
        wxString::FromUTF8("ftp://example.org/site/c.html?" + (m_root / "copy.html").string()), wxDOC_SILENT);
    nw::documents::SetRemoteDocuments(nullptr);
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(remote.opened,
        (std::vector<std::u16string> { u"ftp://example.org/site/b.html", u"ftp://example.org/site/c.html" }));
    EXPECT_TRUE(doc->IsRemote());
    EXPECT_EQ(doc->Address(), u"ftp://example.org/site/b.html");
    EXPECT_EQ(std::string(doc->GetEditor()->GetText().utf8_string()), "<p>from the server</p>\n");
    EXPECT_EQ(m_ask.asked.size(), 1u) << "nothing more was asked";

    // Saving writes the local copy and uploads it; a failed upload keeps the edit, the copy and says so.
    nw::documents::SetRemoteDocuments(&remote);
    doc->GetEditor()->DocumentEnd();
    doc->GetEditor()->AddText("edited");
    remote.failUploads = true;
    EXPECT_FALSE(doc->Save());
    EXPECT_TRUE(doc->IsModified());
    ASSERT_EQ(m_ask.asked.size(), 2u);
    EXPECT_EQ(m_ask.asked[1].text, u"The upload failed.");
    EXPECT_EQ(ReadAll(m_root / "copy.html"), "<p>from the server</p>\nedited");
    remote.failUploads = false;
    EXPECT_TRUE(doc->Save());
    EXPECT_FALSE(doc->IsModified());
    nw::documents::SetRemoteDocuments(nullptr);
    ASSERT_EQ(remote.saved.size(), 2u);
    EXPECT_EQ(remote.saved[1],
        (std::pair<std::u16string, std::string> {
            u"ftp://example.org/site/b.html", "<p>from the server</p>\nedited" }));
    EXPECT_TRUE(doc->IsRemote()) << "the document stays the server's";
}

// Save As to an "ftp://" address chosen in the file dialog: the text goes to the address's local copy
// in the chosen encoding and is uploaded; a failed upload leaves the document with its old name,
// modified, and says why.
TEST_F(HtmEditDocTest, SaveAsToAnFtpAddressWritesTheLocalCopyAndUploadsIt)
{
    WriteAll(m_root / "page.html", "<p>here</p>\n");
    auto* doc = dynamic_cast<CHtmEditDoc*>(Open(m_root / "page.html"));
    ASSERT_NE(doc, nullptr);
    FakeRemote remote(m_root);
    nw::documents::SetRemoteDocuments(&remote);
    std::vector<nw::ui::SaveFileRequest> requests;
    nw::ui::SetFileChoosers({}, [&requests](const nw::ui::SaveFileRequest& request) {
        requests.push_back(request);
        return std::optional<nw::ui::SaveFileChoice> { { "ftp://<Site>/www/new.html", 2 } };
    });
    doc->GetEditor()->AddText("x");
    remote.failUploads = true;
    EXPECT_FALSE(doc->SaveAs());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FALSE(doc->IsRemote());
    EXPECT_EQ(doc->GetFilename(), wxString((m_root / "page.html").native()));
    ASSERT_EQ(m_ask.asked.size(), 1u);
    EXPECT_EQ(m_ask.asked[0].text, u"The upload failed.");

    remote.failUploads = false;
    EXPECT_TRUE(doc->SaveAs());
    nw::ui::SetFileChoosers({}, {});
    nw::documents::SetRemoteDocuments(nullptr);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].name, "page.html");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(doc->IsRemote());
    EXPECT_EQ(doc->Address(), u"ftp://<Site>/www/new.html");
    ASSERT_EQ(remote.saved.size(), 2u);
    // Ordinal 2 is UTF-8 with its byte-order mark.
    EXPECT_EQ(remote.saved[1].first, u"ftp://<Site>/www/new.html");
    EXPECT_EQ(remote.saved[1].second, "\xEF\xBB\xBFx<p>here</p>\n");
    EXPECT_EQ(ReadAll(m_root / "page.html"), "<p>here</p>\n") << "the local file is left alone";
}

// An untitled document without a page title proposed an empty name, which the dialog turned into
// ".html": it proposes the name it shows instead.
TEST_F(HtmEditDocTest, SaveAsOfAnUntitledDocumentProposesItsShownName)
{
    auto* doc = dynamic_cast<CHtmEditDoc*>(m_manager->CreateDocument(wxString(), wxDOC_NEW));
    ASSERT_NE(doc, nullptr);
    doc->GetEditor()->AddText("<p>no title</p>");
    std::vector<nw::ui::SaveFileRequest> requests;
    nw::ui::SetFileChoosers({}, [&requests](const nw::ui::SaveFileRequest& request) {
        requests.push_back(request);
        return std::optional<nw::ui::SaveFileChoice> {};
    });
    EXPECT_FALSE(doc->SaveAs());
    nw::ui::SetFileChoosers({}, {});
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].name, doc->GetUserReadableName());
    EXPECT_FALSE(requests[0].name.empty());
}

} // namespace
