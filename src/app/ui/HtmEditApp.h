// The application object: start-up, the single-instance hand-over, the document-open routine, exit.
#pragma once

#include "app/core/CommandLine.h"

#include <wx/app.h>
#include <wx/docview.h>

#include <filesystem>
#include <memory>
#include <thread>

class CMainFrame;
class CHtmEditDoc;
class CLogoScreenWnd;

namespace nw::ui
{
class WxSettingsStore;
}
namespace nw::app::ui
{
class AppShell;
class InstanceLock;
class InstanceServer;
}
namespace nw::documents::ui
{
class CLexDocManager;
class LifecycleSupport;
}
namespace nw::workspace::ui
{
class WorkspaceSupport;
}
namespace nw::search::ui
{
class FindInFilesCommand;
}
namespace nw::html::ui
{
class BrowserPreview;
}
namespace nw::inet::ui
{
class InetSupport;
}

class CHtmEditApp : public wxApp
{
public:
    CHtmEditApp();
    ~CHtmEditApp() override;

    bool OnInit() override;
    // While the logo shows, a click or a key anywhere closes it and is used up.
    int FilterEvent(wxEvent& event) override;
    int OnExit() override;
    // Asserts print instead of opening a modal box that would hang an unattended run.
    void OnAssertFailure(
        const wxChar* file, int line, const wxChar* func, const wxChar* cond, const wxChar* msg) override;

    // The document-open routine every opening goes through.
    wxDocument* OpenDocumentFile(const std::filesystem::path& path);
    // Shows a start-up progress text on the logo, or in the status bar once the logo is gone.
    void ShowProgressText(const wxString& text);

private:
    int m_bFirstRun = 1;
    int m_bAutoTerm = 0; // end the preview browser when the main window is activated
    int m_bAutoTags = 1; // autocompletion and autotext
    nw::app::CHtmEditCommandLineInfo m_cmdInfo;

    bool HandOverToRunningInstance();
    void RegisterDocumentTemplates();
    void InstallDocumentEnvironment();
    void LoadRecentFiles();
    void SaveRecentFiles();
    void OnLogoDestroyed(wxWindowDestroyEvent& event);
    // The closing rules: the workspace learns of it, an edited language template is read again.
    void OnDocumentClosing(CHtmEditDoc& doc);

    std::unique_ptr<nw::ui::WxSettingsStore> m_settings;
    std::unique_ptr<nw::app::ui::InstanceLock> m_lock;
    std::unique_ptr<nw::app::ui::InstanceServer> m_server;
    std::unique_ptr<nw::app::ui::AppShell> m_shell;
    std::unique_ptr<nw::documents::ui::LifecycleSupport> m_lifecycle;
    std::unique_ptr<nw::workspace::ui::WorkspaceSupport> m_workspace;
    std::unique_ptr<nw::search::ui::FindInFilesCommand> m_findInFiles;
    std::unique_ptr<nw::inet::ui::InetSupport> m_inet;
    std::unique_ptr<nw::html::ui::BrowserPreview> m_browserPreview;
    // Clears what killed saves left in the recent files' folders, off the window's thread.
    std::thread m_staleSweep;
    nw::documents::ui::CLexDocManager* m_docManager = nullptr;
    CMainFrame* m_mainFrame = nullptr;
    CLogoScreenWnd* m_logo = nullptr;
};

wxDECLARE_APP(CHtmEditApp);

// Start-up that ends early on purpose (a hand-over to the running editor) sets the process's exit
// code here: wx itself reports every early end as a failure.
extern int g_earlyExitCode;
