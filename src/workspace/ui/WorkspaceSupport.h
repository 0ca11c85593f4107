// Workspaces in the program: the controller with its window host and questions, the menu commands,
// and the moments the application reports (start, exit, documents opened and closed).
#pragma once

#include "workspace/core/WorkspaceController.h"
#include "workspace/ui/WorkspaceWindowHost.h"

#include <wx/aui/auibar.h>
#include <wx/weakref.h>

#include <filesystem>
#include <memory>

class wxAuiToolBar;
class wxMenu;
class wxMenuEvent;
class wxCommandEvent;
class wxUpdateUIEvent;

namespace nw::workspace::ui
{

class WorkspaceSupport
{
public:
    // Binds the workspace commands on the shell's main window. `ask` null means the shell's questions and
    // the program's dialogs.
    WorkspaceSupport(ISettingsStore& settings, wxDocManager& manager, nw::ui::IShell& shell,
        std::unique_ptr<nw::workspace::IWorkspaceAsk> ask = nullptr);
    ~WorkspaceSupport();
    WorkspaceSupport(const WorkspaceSupport&) = delete;
    WorkspaceSupport& operator=(const WorkspaceSupport&) = delete;

    [[nodiscard]] nw::workspace::WorkspaceController& Controller() noexcept { return *m_controller; }
    [[nodiscard]] WxWorkspaceHost& Host() noexcept { return m_host; }

    // Takes the File menu's two recent-workspace submenus to fill now and whenever a menu opens; the menus
    // must outlive this object (the menu bar owns them).
    void AdoptRecentMenus(wxMenu* recent, wxMenu* pick);
    // Fills the two pop-ups from the recent list (also done whenever a menu opens).
    void RebuildRecentMenus();
    // The menu a recent-workspace pop-up tool shows, built now (first item 30600 or 30610); an empty
    // list shows one disabled "(none)" item.
    [[nodiscard]] std::unique_ptr<wxMenu> BuildRecentWorkspaceMenu(CmdId first) const;
    // Makes the two pop-up tools of `toolbar` ("Recent Workspaces", "Pick Files From Recent Workspace")
    // open their menus.
    void AttachTools(wxAuiToolBar& toolbar);

    // ---- the application's moments
    // At start when the settings ask for the reload (while the batch flag is set).
    void ReloadAtStart();
    // At exit: ask to save a changed named workspace, remember the session, write the recent lists.
    void StoreAtExit();
    // Save All, after the documents were saved.
    void StoreSessionWorkspace() { m_controller->StoreSessionWorkspace(); }
    // The document-open routine's case for a workspace file.
    void OpenWorkspaceFile(const std::filesystem::path& path);
    void OnDocumentOpened();
    // Before the document goes (its file name is still set).
    void OnDocumentClosed(wxDocument* doc, bool titled);
    void OnUntitledDocumentSavedLocally() { m_controller->OnUntitledDocumentSavedLocally(); }

private:
    void OnCommand(wxCommandEvent& event);
    void OnRecent(wxCommandEvent& event);
    void OnUpdateClose(wxUpdateUIEvent& event);
    void OnMenuOpen(wxMenuEvent& event);
    void FillRecentMenu(wxMenu& menu, CmdId first) const;
    void OnTool(wxCommandEvent& event);

    WxWorkspaceHost m_host;
    std::unique_ptr<nw::workspace::IWorkspaceAsk> m_ask;
    std::unique_ptr<nw::workspace::WorkspaceController> m_controller;
    wxWeakRef<wxWindow> m_frame;
    wxMenu* m_recentMenu = nullptr;
    wxMenu* m_pickMenu = nullptr;
    wxWeakRef<wxAuiToolBar> m_toolbar;
};

// The program's workspace support over its application object and main frame.
[[nodiscard]] std::unique_ptr<WorkspaceSupport> InstallWorkspaceSupport(
    nw::ui::IShell& shell, bool noProjectReload);

} // namespace nw::workspace::ui
