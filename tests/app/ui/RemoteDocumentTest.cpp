// A document on an FTP server end to end: the real document and main frame, the internet library
// installed, and a real FTP peer on loopback. Open downloads into the account's local folder, Save
// uploads, a file changed on the server meanwhile is not overwritten unasked, a failed upload keeps
// the edits, and "Revert To Local State" leaves the server behind.
#include "app/ui/LifecycleWindowFixture.h"
#include "documents/core/DocumentCommands.h"
#include "documents/core/RemoteDocuments.h"
#include "documents/ui/HtmEditDoc.h"
#include "documents/ui/HtmEditView.h"
#include "inet/core/FtpServer.h"
#include "inet/ui/InetSupport.h"
#include "inet/ui/UrlDocuments.h"
#include "support/FtpPeer.h"
#include "support/TestFolders.h"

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
        auto* manager = new docs::ui::CDocumentManager;
        new wxDocTemplate(
            manager, "All", "*", "", "", "Doc", "View", CLASSINFO(CHtmEditDoc), CLASSINFO(CHtmEditView));
        Build(manager);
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

} // namespace
