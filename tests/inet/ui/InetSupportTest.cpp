// The library installed in a program: its storage comes from the shell, and FTP documents open and
// save through the remote-documents port.
#include "inet/ui/InetSupport.h"
#include "documents/core/RemoteDocuments.h"
#include "inet/core/FtpServer.h"

#include "support/FtpPeer.h"
#include "support/TestFolders.h"

#include <wx/frame.h>

#include <gtest/gtest.h>

namespace nw::inet::ui
{
namespace
{

// Only what the library uses of the shell: its main window, settings and ask port.
class LibraryShell final : public nw::ui::IShell
{
public:
    explicit LibraryShell(wxWindow* window)
        : m_window(window)
    {
    }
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
    IAsk& Ask() override { return nw::ui::Shell().Ask(); }
    ISettingsStore& Settings() override { return settings; }
    bool IsFirstRun() const override { return false; }

    MemorySettingsStore settings;

private:
    wxWindow* m_window;
};

TEST(InetSupport, FtpDocumentsOpenAndSaveThroughTheRemotePort)
{
    testsupport::FtpPeer peer;
    ASSERT_TRUE(peer.Running());
    peer.PutFile("www/page.html", "<p>remote</p>");
    testsupport::TempFolder mirror;
    wxFrame frame(nullptr, wxID_ANY, "main");
    LibraryShell shell(&frame);
    {
        // The account as the editor stores it: anonymous, passive, local copies under `mirror`.
        CFTPServerColl accounts;
        accounts.AddServer(u"Peer Site", u"127.0.0.1", u"", u"", u"/www");
        accounts.At(0)->m_nPort = static_cast<std::uint16_t>(peer.Port());
        accounts.At(0)->m_bPassive = 1;
        accounts.At(0)->m_strLocalFolder = mirror.Path().u16string();
        MemoryCredentialStore none(false);
        ASSERT_TRUE(accounts.Save(shell.settings, none, nullptr));
    }
    ResetServerCollection();
    EXPECT_FALSE(documents::RemoteDocuments().Available());
    auto support = InstallInetSupport(shell);
    ASSERT_TRUE(documents::RemoteDocuments().Available());

    const auto opened = documents::RemoteDocuments().Open(u"ftp://<Peer Site>/www/page.html");
    ASSERT_EQ(opened.status, documents::RemoteStatus::Done)
        << std::string(opened.message.begin(), opened.message.end());
    EXPECT_EQ(opened.localCopy, mirror.Path() / "www" / "page.html");
    EXPECT_EQ(testsupport::ReadAll(opened.localCopy), "<p>remote</p>");

    testsupport::Put(opened.localCopy, "<p>edited</p>");
    const auto saved = documents::RemoteDocuments().Save(opened.address, opened.localCopy);
    EXPECT_EQ(saved.status, documents::RemoteStatus::Done);
    EXPECT_EQ(testsupport::ReadAll(peer.Root() / "www" / "page.html"), "<p>edited</p>");

    const auto unknown = documents::RemoteDocuments().Open(u"ftp://<Nobody>/x.html");
    EXPECT_EQ(unknown.status, documents::RemoteStatus::Failed);
    EXPECT_EQ(unknown.message, u"There is no FTP account named \"Nobody\".");

    support.reset();
    EXPECT_FALSE(documents::RemoteDocuments().Available());
    ResetServerCollection();
}

} // namespace
} // namespace nw::inet::ui
