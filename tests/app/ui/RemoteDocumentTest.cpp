// A document on an FTP server end to end: the real document and main frame, the internet library
// installed, and a real FTP peer on loopback. Open downloads into the account's local folder, Save
// uploads, a file changed on the server meanwhile is not overwritten unasked, a failed upload keeps
// the edits, and "Revert To Local State" leaves the server behind.
#include "app/ui/LifecycleWindowFixture.h"
#include "base/ui/FileDialogs.h"
#include "documents/core/DocumentCommands.h"
#include "documents/core/DocumentPath.h"
#include "documents/core/RemoteDocuments.h"
#include "documents/ui/DocumentTemplates.h"
#include "documents/ui/HtmEditDoc.h"
#include "documents/ui/HtmEditView.h"
#include "documents/ui/RecentFileHistory.h"
#include "inet/core/FtpServer.h"
#include "inet/ui/InetSupport.h"
#include "inet/ui/UrlDocuments.h"
#include "support/FtpPeer.h"
#include "support/TestFolders.h"
#include "workspace/ui/WorkspaceWindowHost.h"

#include <wx/menu.h>
#include <wx/stc/stc.h>

#include <gtest/gtest.h>

namespace
{

namespace fs = std::filesystem;
namespace docs = nw::documents;
using namespace nw;
using testsupport::ReadAll;

std::string EditorText(CHtmEditDoc* doc)
{
    auto* editor = doc->GetEditor();
    return std::string(editor->GetCharacterPointer(), static_cast<std::size_t>(editor->GetLength()));
}

class RemoteDocumentTest : public testsupport::LifecycleWindowFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_peer.Running());
        m_peer.PutFile("www/page.html", "<p>remote</p>");
        Build(NewManager());
        {
            inet::CFTPServerColl accounts;
            accounts.AddServer(u"Peer Site", u"127.0.0.1", u"", u"", u"/www");
            accounts.At(0)->m_nPort = static_cast<std::uint16_t>(m_peer.Port());
            accounts.At(0)->m_bPassive = 1;
            accounts.At(0)->m_strLocalFolder = m_mirror.Path().u16string();
            inet::MemoryCredentialStore none(false);
            ASSERT_TRUE(accounts.Save(m_settings, none, nullptr));
        }
        inet::ResetServerCollection();
        m_inet = inet::ui::InstallInetSupport(*m_shell, &m_ask);
    }
    void TearDown() override
    {
        LifecycleWindowFixture::TearDown();
        m_inet.reset();
        inet::ResetServerCollection();
    }
    virtual docs::ui::CDocumentManager* NewManager()
    {
        auto* manager = new docs::ui::CDocumentManager;
        new wxDocTemplate(
            manager, "All", "*", "", "", "Doc", "View", CLASSINFO(CHtmEditDoc), CLASSINFO(CHtmEditView));
        return manager;
    }
    wxDocument* OpenRoutine(const fs::path& file) override
    {
        return m_manager->CreateDocument(wxString(file.native()), wxDOC_SILENT);
    }
    CHtmEditDoc* OpenRemote()
    {
        return dynamic_cast<CHtmEditDoc*>(
            m_manager->CreateDocument("ftp://<Peer Site>/www/page.html", wxDOC_SILENT));
    }
    static void Edit(CHtmEditDoc* doc, const char* text)
    {
        doc->GetEditor()->SetText(text);
        doc->Modify(true);
    }
    fs::path ServerFile() const { return m_peer.Root() / "www" / "page.html"; }
    fs::path LocalCopy() const { return m_mirror.Path() / "www" / "page.html"; }

    testsupport::FtpPeer m_peer;
    testsupport::TempFolder m_mirror;
    std::unique_ptr<inet::ui::InetSupport> m_inet;
};

TEST_F(RemoteDocumentTest, OpenEditSaveUploadsAndTheServerHasTheEdits)
{
    // Through the library's entry point, as the File Open dialog calls it.
    ASSERT_TRUE(inet::ui::OpenURLDocument(u"ftp://<Peer Site>/www/page.html", false));
    auto* doc = dynamic_cast<CHtmEditDoc*>(m_manager->GetDocumentsVector().back());
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->IsRemote());
    EXPECT_EQ(doc->Address(), u"ftp://<Peer Site>/www/page.html");
    EXPECT_EQ(fs::path(doc->GetFilename().ToStdString()), LocalCopy());
    EXPECT_EQ(EditorText(doc), "<p>remote</p>");

    Edit(doc, "<p>edited here</p>");
    ASSERT_TRUE(doc->Save());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(ReadAll(ServerFile()), "<p>edited here</p>");
    EXPECT_EQ(ReadAll(LocalCopy()), "<p>edited here</p>");
    EXPECT_TRUE(m_asked.empty()) << "nothing changed on the server: no question";

    // Reload fetches the server's copy again.
    m_peer.PutFile("www/page.html", "<p>newer on the server</p>");
    ASSERT_TRUE(m_support->Reload(*doc, false));
    EXPECT_EQ(EditorText(doc), "<p>newer on the server</p>");
    EXPECT_TRUE(doc->IsRemote());
}

TEST_F(RemoteDocumentTest, ASaveWhileTheServerCopyChangedAsksFirst)
{
    auto* doc = OpenRemote();
    ASSERT_NE(doc, nullptr);
    m_peer.PutFile("www/page.html", "<p>their version, longer</p>");
    Edit(doc, "<p>mine</p>");

    m_answers = { wxCANCEL };
    EXPECT_FALSE(doc->Save());
    ASSERT_EQ(m_asked.size(), 1u);
    EXPECT_TRUE(m_asked[0].Contains("has changed on the server")) << m_asked[0];
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(ReadAll(LocalCopy()), "<p>remote</p>") << "Cancel writes nothing";

    m_answers = { wxNO }; // Save Local Copy
    EXPECT_TRUE(doc->Save());
    EXPECT_EQ(ReadAll(LocalCopy()), "<p>mine</p>");
    EXPECT_EQ(ReadAll(ServerFile()), "<p>their version, longer</p>");
    EXPECT_TRUE(doc->IsModified()) << "the server does not have the edits yet";
    EXPECT_TRUE(doc->IsRemote());

    m_answers = { wxYES }; // Overwrite
    EXPECT_TRUE(doc->Save());
    EXPECT_EQ(ReadAll(ServerFile()), "<p>mine</p>");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(m_asked.size(), 3u);
}

TEST_F(RemoteDocumentTest, AFailedUploadKeepsTheEditsAndTheDocumentModified)
{
    auto* doc = OpenRemote();
    ASSERT_NE(doc, nullptr);
    // A folder where the file was: the server refuses the upload.
    fs::remove(ServerFile());
    fs::create_directory(ServerFile());
    fs::permissions(ServerFile(), fs::perms::all);
    m_answer = wxYES; // overwrite what changed on the server
    Edit(doc, "<p>precious</p>");
    EXPECT_FALSE(doc->Save());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(ReadAll(LocalCopy()), "<p>precious</p>");
    EXPECT_EQ(EditorText(doc), "<p>precious</p>");
    EXPECT_GE(m_asked.size(), 2u) << "the user is told why";
    EXPECT_TRUE(doc->IsRemote()) << "the document stays the server's";
}

TEST_F(RemoteDocumentTest, RevertToLocalStateLeavesTheServerBehind)
{
    auto* doc = OpenRemote();
    ASSERT_NE(doc, nullptr);
    wxCommandEvent revert(wxEVT_MENU, docs::cmd::SaveAsToFtp.value);
    doc->ProcessEvent(revert);
    EXPECT_FALSE(doc->IsRemote());
    EXPECT_EQ(fs::path(doc->GetFilename().ToStdString()), LocalCopy());
    Edit(doc, "<p>local only</p>");
    ASSERT_TRUE(doc->Save());
    EXPECT_EQ(ReadAll(LocalCopy()), "<p>local only</p>");
    EXPECT_EQ(ReadAll(ServerFile()), "<p>remote</p>");
}

// Save As To FTP Server opens the Save As dialog on its FTP side with the document's name; the
// document goes to the chosen address and becomes the server's, and the file on the server has it.
TEST_F(RemoteDocumentTest, SaveAsToFtpServerSavesToTheAddressChosenOnTheFtpSide)
{
    const auto local = m_mirror.Path() / "draft.html";
    testsupport::Put(local, "<p>draft</p>");
    auto* doc = dynamic_cast<CHtmEditDoc*>(m_manager->CreateDocument(wxString(local.native()), wxDOC_SILENT));
    ASSERT_NE(doc, nullptr);
    Edit(doc, "<p>draft, edited</p>");
    std::vector<nw::ui::SaveFileRequest> requests;
    std::optional<nw::ui::SaveFileChoice> answer;
    nw::ui::SetFileChoosers({}, [&](const nw::ui::SaveFileRequest& request) {
        requests.push_back(request);
        return answer;
    });
    wxCommandEvent saveToFtp(wxEVT_MENU, docs::cmd::SaveAsToFtp.value);
    doc->ProcessEvent(saveToFtp); // cancelled in the dialog
    EXPECT_FALSE(doc->IsRemote());
    EXPECT_TRUE(doc->IsModified());

    answer = nw::ui::SaveFileChoice { "ftp://<Peer Site>/www/draft%20one.html", 3 };
    doc->ProcessEvent(saveToFtp);
    nw::ui::SetFileChoosers({}, {});
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].side, nw::ui::SaveFileRequest::Side::Ftp);
    EXPECT_EQ(requests[0].name, "draft.html");
    EXPECT_TRUE(doc->IsRemote());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->Address(), u"ftp://<Peer Site>/www/draft%20one.html");
    EXPECT_EQ(ReadAll(m_peer.Root() / "www" / "draft one.html"), "<p>draft, edited</p>");
    EXPECT_EQ(ReadAll(local), "<p>draft</p>") << "the local file is left as it was";
    EXPECT_TRUE(m_asked.empty());

    // Plain Save As still opens on the side the dialog used last.
    nw::ui::SetFileChoosers({}, [&](const nw::ui::SaveFileRequest& request) {
        requests.push_back(request);
        return std::optional<nw::ui::SaveFileChoice> {};
    });
    EXPECT_FALSE(doc->SaveAs());
    nw::ui::SetFileChoosers({}, {});
    EXPECT_EQ(requests.back().side, nw::ui::SaveFileRequest::Side::LastUsed);
}

// SaveURLDocument with its prompt flag asks before it replaces the file on the server (No keeps the
// edits and the server's file); a read-only local copy is refused with a message, nothing written.
TEST_F(RemoteDocumentTest, SaveURLDocumentAsksBeforeReplacingAndRefusesAReadOnlyCopy)
{
    auto* doc = OpenRemote();
    ASSERT_NE(doc, nullptr);
    const std::u16string address = u"ftp://<Peer Site>/www/page.html";
    Edit(doc, "<p>mine</p>");
    m_answers = { wxNO };
    EXPECT_FALSE(inet::ui::SaveURLDocument(doc, address, u"", false, true));
    ASSERT_EQ(m_asked.size(), 1u);
    EXPECT_TRUE(m_asked[0].Contains("page.html")) << m_asked[0];
    EXPECT_EQ(ReadAll(ServerFile()), "<p>remote</p>");
    EXPECT_TRUE(doc->IsModified());

    m_answers = { wxYES };
    EXPECT_TRUE(inet::ui::SaveURLDocument(doc, address, u"", false, true));
    EXPECT_EQ(ReadAll(ServerFile()), "<p>mine</p>");
    EXPECT_EQ(m_asked.size(), 2u);
    EXPECT_FALSE(doc->IsModified());
    // Without the flag the save just uploads, as a plain Save does.
    Edit(doc, "<p>again</p>");
    EXPECT_TRUE(inet::ui::SaveURLDocument(doc, address, u"", false, false));
    EXPECT_EQ(ReadAll(ServerFile()), "<p>again</p>");
    EXPECT_EQ(m_asked.size(), 2u);

    Edit(doc, "<p>not for a read-only copy</p>");
    fs::permissions(LocalCopy(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_FALSE(inet::ui::SaveURLDocument(doc, address, u"", false, false));
    ASSERT_EQ(m_asked.size(), 3u);
    EXPECT_TRUE(m_asked[2].Contains("read-only")) << m_asked[2];
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(EditorText(doc), "<p>not for a read-only copy</p>");
    EXPECT_EQ(ReadAll(LocalCopy()), "<p>again</p>");
    EXPECT_EQ(ReadAll(ServerFile()), "<p>again</p>");
    fs::permissions(LocalCopy(), fs::perms::owner_read | fs::perms::owner_write);
}

// A workspace keeps a remote document as "address?local copy": kept as its local copy alone, it came
// back as a local file whose saves never reached the server.
TEST_F(RemoteDocumentTest, AWorkspaceKeepsARemoteDocumentByItsAddress)
{
    auto* doc = OpenRemote();
    ASSERT_NE(doc, nullptr);
    workspace::ui::WxWorkspaceHost host(*m_manager, *m_shell);
    const auto documents = host.AllEditDocuments();
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(documents[0].pathName, docs::JoinDocumentPath(u"ftp://<Peer Site>/www/page.html", LocalCopy()));
    EXPECT_EQ(host.TopViewDocumentPath(), documents[0].pathName);
}

// The program's document manager: recent files and the search for an open document.
class RemoteRecentFilesTest : public RemoteDocumentTest
{
protected:
    docs::ui::CDocumentManager* NewManager() override
    {
        auto* manager = new docs::ui::CLexDocManager(4, {});
        new wxDocTemplate(
            manager, "All", "*", "", "", "Doc", "View", CLASSINFO(CHtmEditDoc), CLASSINFO(CHtmEditView));
        return manager;
    }
    docs::ui::CLexDocManager& Lex() const { return *dynamic_cast<docs::ui::CLexDocManager*>(m_manager); }
    wxDocument* OpenRoutine(const fs::path& file) override
    {
        return Lex().OpenWithTemplate(wxString(file.native()));
    }
};

// Opening an address that is open already finds that document, whatever case its account is written
// in; the recent-file menu shows a remote document by its address and reopens it from the server.
TEST_F(RemoteRecentFilesTest, RecentMenuShowsAndReopensTheAddressAndAnOpenAddressIsFoundOnce)
{
    auto* doc = dynamic_cast<CHtmEditDoc*>(Lex().OpenWithTemplate("ftp://<Peer Site>/www/page.html"));
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->IsRemote());
    EXPECT_EQ(Lex().FindOpenDocument("ftp://<Peer Site>/www/page.html"), doc);
    EXPECT_EQ(Lex().FindOpenDocument("FTP://<peer site>/www/page.html"), doc);
    EXPECT_EQ(Lex().FindOpenDocument("ftp://<Peer Site>/www/Page.html"), nullptr) << "paths are exact";
    EXPECT_EQ(Lex().FindOpenDocument(wxString(LocalCopy().native())), doc);

    auto& history = *Lex().GetFileHistory();
    history.AddFileToHistory(wxString::FromUTF8("ftp://<Peer Site>/www/page.html?" + LocalCopy().string()));
    history.AddFileToHistory("ftp://<Peer Site>/www/page.html");
    ASSERT_EQ(history.GetCount(), 1u) << "one entry per address, whatever its local copy";
    EXPECT_EQ(history.GetHistoryFile(0), "ftp://<Peer Site>/www/page.html");
    wxMenu file;
    file.Append(wxID_EXIT, "E&xit");
    wxMenuItem* separator = nullptr;
    docs::ui::LayOutRecentFiles(file, history, separator);
    ASSERT_NE(file.FindItem(wxID_FILE1), nullptr);
    EXPECT_EQ(file.FindItem(wxID_FILE1)->GetItemLabel(), "&1 ftp://<Peer Site>/www/page.html");

    // Reopened from the menu after it was closed: downloaded again, and the entry stays.
    doc->Modify(false);
    ASSERT_TRUE(m_manager->CloseDocument(doc, true));
    m_peer.PutFile("www/page.html", "<p>from the menu</p>");
    wxCommandEvent recent(wxEVT_MENU, wxID_FILE1);
    m_manager->ProcessEvent(recent);
    ASSERT_EQ(m_manager->GetDocumentsVector().size(), 1u);
    auto* reopened = dynamic_cast<CHtmEditDoc*>(m_manager->GetDocumentsVector().front());
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->IsRemote());
    EXPECT_EQ(reopened->Address(), u"ftp://<Peer Site>/www/page.html");
    EXPECT_EQ(EditorText(reopened), "<p>from the menu</p>");
    EXPECT_EQ(history.GetCount(), 1u);
    EXPECT_TRUE(m_asked.empty());
}

} // namespace
