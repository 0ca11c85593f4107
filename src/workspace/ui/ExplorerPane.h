// The Files tab of the workspace bar: the path box, the folder tree, the file list and the filter box,
// with the commands that open files, put them into the active document, search, upload, collect them
// into a workspace or move them to the trash.
#pragma once

#include "base/core/Ask.h"
#include "base/core/Settings.h"

#include <wx/panel.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class wxComboBox;
class wxOwnerDrawnComboBox;
class wxListEvent;
class wxSplitterWindow;
class wxTreeEvent;
class wxTreeItemId;

namespace nw::workspace::ui
{

class CFolderListView;
class CShellTreeCtrlFx;

// What the pane needs of the program. ShellExplorerHost fills it from the shell port; tests fill
// their own.
struct ExplorerHost {
    ISettingsStore* settings = nullptr;
    IAsk* ask = nullptr;
    // Inserts UTF-8 text at the caret of the active view; the reason when nothing took it, else empty.
    std::function<wxString(std::string_view utf8)> insert;
    // The active editor document: nothing when there is none, an empty path while it is unsaved.
    std::function<std::optional<std::filesystem::path>()> activeDocument;
    // Opens in the editor; false when the editor could not open it.
    std::function<bool(const std::filesystem::path&)> openInEditor;
    // Hands a file to the desktop's program for its type; false when that failed.
    std::function<bool(const std::filesystem::path&)> openWithSystem;
    std::function<bool(const std::filesystem::path&)> findInFolder;
    // Uploads the files; nothing while no internet library is there, else the reason of a failure
    // or an empty text.
    std::function<std::optional<std::u16string>(const std::vector<std::filesystem::path>&)> upload;
    std::function<std::u16string()> saveLayout;
    std::function<void(const std::filesystem::path&)> openWorkspace;
    std::function<void(const std::filesystem::path&)> announceNewFile;
    // The save dialog of Create Workspace: the chosen path, or nothing for Cancel.
    std::function<std::optional<std::filesystem::path>(const std::filesystem::path& proposed)>
        chooseWorkspacePath;
    std::function<void()> focusView;
};

[[nodiscard]] ExplorerHost ShellExplorerHost(
    ISettingsStore& settings, std::function<wxString(std::string_view utf8)> insert);

class CExplorerPane final : public wxPanel
{
public:
    // Menu ids of the two context menus.
    enum Command : int {
        OpenInEditor = 10,
        InsertAsImage = 11,
        InsertAsHyperlink = 12,
        InsertAsSsi = 13,
        InsertAsObject = 14,
        RefreshList = 15,
        OpenWithSystem = 16,
        OpenContainingFolder = 17,
        UploadFiles = 27019,
        FindInFolder = 27031,
        CreateWorkspace = 27032,
        DeleteFiles = 27033,
        UploadFolder = 27042,
        RefreshTree = 30063,
    };

    CExplorerPane(wxWindow* parent, ExplorerHost host);
    ~CExplorerPane() override;

    // Shows a folder as if its path had been typed into the path box; false when it does not exist.
    bool Navigate(std::u16string_view text);
    void ApplyFilter(std::u16string_view filter);
    // Carries out a command of the list's menu on the selected files; false when it is disabled.
    bool RunListCommand(int id);
    [[nodiscard]] bool IsListCommandEnabled(int id, wxString* why = nullptr) const;
    // Opens the files as a double-click (one) or Enter (all selected, at most 32) does.
    void OpenFiles(const std::vector<std::filesystem::path>& files);
    // The text a drag of the selected files offers; empty when the active document has no path.
    [[nodiscard]] std::u16string DragText(bool ctrl, bool alt) const;
    // Writes the pane's settings (also done when it is destroyed).
    void StoreState() const;

    [[nodiscard]] CFolderListView* List() const noexcept { return m_list; }
    [[nodiscard]] CShellTreeCtrlFx* Tree() const noexcept { return m_tree; }
    [[nodiscard]] wxComboBox* PathBox() const noexcept { return m_pathBox; }
    [[nodiscard]] wxOwnerDrawnComboBox* FilterBox() const noexcept { return m_filterBox; }
    [[nodiscard]] const std::vector<std::u16string>& RecentFolders() const noexcept { return m_recent; }

private:
    void BuildFilterBox();
    void FillPathBox();
    void OnFolderSelected(const std::filesystem::path& folder);
    void OnPathEnter();
    void OnPathDropDown();
    void OnPathCloseUp();
    void OnFilterChosen();
    void EditFilters();
    void OnListActivated(wxListEvent& event);
    void OnListKey(wxKeyEvent& event);
    void OnListMenu(wxListEvent& event);
    void OnTreeMenu(wxTreeEvent& event);
    void ShowListMenu(long row);
    void ShowTreeMenu(const wxTreeItemId& item);
    void OnBeginDrag(wxListEvent& event);
    void Insert(int id, const std::vector<std::filesystem::path>& files);
    void DeleteSelected();
    void CreateWorkspaceOnSelected();
    void Tell(std::u16string_view text, AskIcon icon = AskIcon::Warning) const;
    [[nodiscard]] std::vector<std::filesystem::path> SelectedPaths() const;

    ExplorerHost m_host;
    wxComboBox* m_pathBox = nullptr;
    wxSplitterWindow* m_splitter = nullptr;
    CShellTreeCtrlFx* m_tree = nullptr;
    CFolderListView* m_list = nullptr;
    wxOwnerDrawnComboBox* m_filterBox = nullptr;
    std::u16string m_appliedFilter; // the filter the list shows
    std::vector<std::u16string> m_recent;
    std::vector<std::u16string> m_temporary; // added on drop-down, removed on close-up
    bool m_restored = false;
    bool m_recentLoaded = false;
};

} // namespace nw::workspace::ui
