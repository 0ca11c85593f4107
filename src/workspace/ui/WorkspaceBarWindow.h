// The workspace bar: the side panes as tabs of one tab control, in the orientation and with the tabs
// the settings ask for.
#pragma once

#include "base/core/Settings.h"
#include "workspace/core/WorkspaceBar.h"

#include <wx/panel.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

class wxContextMenuEvent;
class wxImageList;
class wxMenu;
class wxBookCtrlEvent;

namespace nw::workspace::ui
{

class CPaneTabBook;
class ResourceLibraryPane;

class CWorkspaceBar final : public wxPanel
{
public:
    static constexpr int kTabControlId = 12456;

    // Creates every pane, the tabs the settings show and selects Workspace/ActiveWspPane. `settings`
    // must outlive the bar: it is written when the bar goes.
    CWorkspaceBar(
        wxWindow* parent, wxWindowID id, ISettingsStore& settings, std::filesystem::path libraryFolder);
    ~CWorkspaceBar() override;

    struct ShownPane {
        int position = -1;
        wxWindow* pane = nullptr;
    };
    // The pane's tab, added at the end when it has none.
    ShownPane ShowPane(int paneIndex);
    // Removes the pane's tab; the selection moves only when that tab was the selected one.
    bool HidePane(int paneIndex);
    void SelectTab(int position);
    void ShowProjectPane();
    void ShowFilesPane();
    // Re-reads which tabs exist (ShowTags, ShowProject, ShowThemes, ShowOutline).
    void ApplyOptionChange();

    // The tab context menu: orientation items 1 to 4 and "Classic Tabs" (5).
    [[nodiscard]] std::unique_ptr<wxMenu> BuildTabMenu() const;
    // Carries out an item of that menu; false for an id it does not have.
    bool ChooseTabMenuItem(int id);
    void SetOrientation(nw::workspace::TabOrientation orientation);
    // Each tab's text from its own pane (after a language change).
    void UpdateTabTexts();
    // The tabs' font (the system's), their one size and their images (none in the classic look).
    void ApplyTabLook();
    // Every tab's size: the largest of the tab texts plus 34 across and 8 down.
    [[nodiscard]] wxSize TabSize() const;
    // Gives the keyboard focus to the active document's editor; false when there is none.
    bool FocusActiveView();
    // Workspace/ActiveWspPane and Workspace/TabOrientation; also done when the bar is destroyed.
    void StoreState() const;

    [[nodiscard]] const nw::workspace::PaneTabs& Tabs() const noexcept { return m_model; }
    [[nodiscard]] CPaneTabBook* TabControl() const noexcept { return m_tabs; }
    [[nodiscard]] wxWindow* Pane(int paneIndex) const;
    // Makes a pane's window; its parent is the tab control.
    using PaneFactory = std::function<wxWindow*(wxWindow* parent)>;
    // Replaces pane `paneIndex` by the window `factory` makes; the old window is destroyed. Its tab,
    // when it has one, keeps its place.
    void SetPaneFactory(int paneIndex, PaneFactory factory);
    [[nodiscard]] ResourceLibraryPane* Library() const;
    // Where the library inserts a file's text; kept for every library window the bar makes.
    void SetLibraryInserter(std::function<wxString(std::string_view utf8)> inserter);

private:
    void CreateTabControl();
    wxWindow* MakePane(int paneIndex);
    void AddTab(int paneIndex);
    [[nodiscard]] int ImageOf(int paneIndex) const;
    void WatchFocus(wxWindow* window);
    void ShowSelection();
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnTabContextMenu(wxContextMenuEvent& event);
    void OnOptionChange(wxCommandEvent& event);

    ISettingsStore& m_settings;
    nw::workspace::PaneTabs m_model;
    CPaneTabBook* m_tabs = nullptr;
    std::unique_ptr<wxImageList> m_images;
    std::array<wxWindow*, nw::workspace::pane::Count> m_panes {};
    std::array<PaneFactory, nw::workspace::pane::Count> m_factories;
    std::function<wxString(std::string_view utf8)> m_libraryInserter;
    bool m_syncing = false;
};

} // namespace nw::workspace::ui
