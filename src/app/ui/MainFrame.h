// The main window: tabbed documents, docking panes, menus built from the command tables, the status bar.
#pragma once

#include "app/core/FrameRules.h"
#include "app/ui/MainBars.h"
#include "app/ui/OutputPane.h"
#include "app/ui/PreviewBrowser.h"
#include "app/ui/PreviewPaneUpdater.h"
#include "base/ui/OptionChange.h"

#include <wx/aui/aui.h>
#include <wx/aui/tabmdi.h>
#include <wx/docmdi.h>
#include <wx/docview.h>
#include <wx/timer.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class wxAuiNotebook;
class wxAuiToolBar;
class wxMenu;
class wxTaskBarIcon;
class wxStaticBitmap;

using CMainFrameBase = wxDocParentFrameAny<wxAuiMDIParentFrame>;

namespace nw::workspace::ui
{
class CWorkspaceBar;
}
namespace nw::documents::ui
{
class RecentFileHistory;
}
namespace nw::ui
{
class EnableRuleBinder;
}
namespace nw::app::ui
{
class DocumentStatusPanes;
class HelpBook;
class UserToolRunner;
} // namespace nw::app::ui
namespace nw::search::ui
{
class FindInFilesController;
} // namespace nw::search::ui

class CMainFrame : public CMainFrameBase,
                   public nw::app::ui::IOutputNavigationHost,
                   public nw::app::ui::ICommandBars
{
public:
    // Pane ids, also the ids of their bars.
    static constexpr int kBrowserPreviewPaneId = 31000;
    static constexpr int kDocumentSelectorId = 31001;
    static constexpr int kOutputPaneId = 31002;
    static constexpr int kWorkspaceBarId = 31003;
    static constexpr int kStatusBarId = 59393;
    static constexpr int kStandardToolbarId = 300;
    static constexpr int kHtmlToolbarId = 301;
    // The layout format; a stored layout of another version is ignored.
    static constexpr int kLayoutVersion = 2;

    CMainFrame(wxDocManager* manager, const wxString& title);
    ~CMainFrame() override;

    // A temporary status text; the idle text returns after the status interval (5 s).
    void ShowStatusMessage(const wxString& text) override;
    // Output-pane navigation: opens through the document-open routine, never anything else.
    bool OpenDocumentAt(const std::filesystem::path& file, int line, int column) override;
    void StopActiveTool() override;
    [[nodiscard]] nw::app::ui::COutputPane* OutputPane() const noexcept { return m_outputPane; }
    void SetStatusMessageInterval(int milliseconds) { m_statusIntervalMs = milliseconds; }
    void UpdateMainTitle(const wxString& name, bool changed);
    // Applies the stored placement, or maximises when there is none, then the stored or default layout.
    void RestorePlacement();
    void ApplyDefaultLayout();
    void SetTrayIconMode(nw::app::TrayMode mode);
    [[nodiscard]] nw::app::TrayMode GetTrayIconMode() const noexcept { return m_trayMode; }
    [[nodiscard]] bool IsFullScreenMode() const noexcept { return m_bFullScreen; }
    void ToggleFullScreen();
    // Closes as the close button does; asked while a dialog is open, it waits until that dialog is done.
    void RequestClose();
    // Runs on close after the layout is stored and before the documents are asked about and closed.
    void SetBeforeDocumentsCloseHook(std::function<void()> hook) { m_beforeDocumentsClose = std::move(hook); }

    [[nodiscard]] wxAuiManager& Aui() noexcept { return m_aui; }
    // The standard toolbar (New, Open, Save, the clipboard, Undo and the workspace pop-up tools).
    [[nodiscard]] wxAuiToolBar* StandardToolbar() const;
    [[nodiscard]] nw::workspace::ui::CWorkspaceBar* WorkspaceBar() const noexcept { return m_workspaceBar; }
    [[nodiscard]] wxWindow* OutputPaneHost() const noexcept { return m_outputHost; }
    [[nodiscard]] nw::app::ui::HelpBook* Help() const noexcept { return m_help.get(); }
    [[nodiscard]] nw::app::ui::IPreviewBrowser* PreviewBrowser() const noexcept { return m_preview.get(); }
    [[nodiscard]] nw::app::ui::PreviewPaneUpdater* PreviewUpdater() const noexcept
    {
        return m_previewUpdater.get();
    }
    // Shows or hides a pane by its bar id; true when the id names a pane.
    bool ShowBar(int barId, bool show) override;
    [[nodiscard]] bool IsBarShown(int barId) const;
    // The bars in the order the toolbars drop-down lists them, with whether each shows.
    [[nodiscard]] std::vector<nw::app::CommandBarItem> CommandBarList() const override;

    // Stores the layout and the placement (done on close).
    void SaveLayout();
    void SavePlacement();

    // Lays the recent-file entries out in the File menu, just above Exit (also done when the menu opens).
    void RefreshRecentFiles();
    // A menu of the menu bar by its key ("file", "edit", "view", ...); nullptr for none.
    [[nodiscard]] wxMenu* MenuByKey(std::string_view key) const;

private:
    [[nodiscard]] nw::documents::ui::RecentFileHistory* RecentFiles() const;
    void BuildMenus();
    void BuildToolbar();
    void BuildPanes();
    void UpdateStatusPanes();
    void OnStatusTimer(wxTimerEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnIconize(wxIconizeEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnToggleBar(wxCommandEvent& event);
    void OnUpdateToggleBar(wxUpdateUIEvent& event);
    void OnOptionChange(wxCommandEvent& event);
    void OnSplit(wxCommandEvent& event);
    void EnsurePreview();

    wxAuiManager m_aui;
    wxTimer m_statusTimer;
    int m_statusIntervalMs = 5000;
    nw::workspace::ui::CWorkspaceBar* m_workspaceBar = nullptr;
    wxMenu* m_fileMenu = nullptr; // holds the recent-file entries
    wxMenuItem* m_recentSeparator = nullptr; // after the entries, while there are any
    wxWindow* m_outputHost = nullptr;
    nw::app::ui::COutputPane* m_outputPane = nullptr;
    std::unique_ptr<nw::app::ui::UserToolRunner> m_toolRunner;
    std::unique_ptr<nw::app::ui::HelpBook> m_help;
    wxWindow* m_previewHost = nullptr;
    std::unique_ptr<nw::app::ui::IPreviewBrowser> m_preview;
    std::unique_ptr<nw::app::ui::PreviewPaneUpdater> m_previewUpdater;
    bool m_previewTried = false;
    bool m_bFullScreen = false;
    nw::app::FullScreenState m_fullScreenBars;
    nw::app::TrayMode m_trayMode = nw::app::TrayMode::TaskbarOnly;
    std::unique_ptr<wxTaskBarIcon> m_trayIcon;
    std::unique_ptr<nw::app::ui::DocumentStatusPanes> m_statusPanes;
    std::unique_ptr<nw::ui::EnableRuleBinder> m_enableRules;
    std::map<std::string, wxMenu*, std::less<>> m_menus;
    bool m_closing = false;
    bool m_closeRequested = false;
    std::function<void()> m_beforeDocumentsClose;
    bool m_documentTabsShown = true;
};
