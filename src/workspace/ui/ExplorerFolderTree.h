// The Files pane's folder tree: the user's home, desktop and the file-system root, each folder's
// subfolders listed only when it is first expanded.
#pragma once

#include <wx/treectrl.h>

#include <filesystem>
#include <functional>
#include <optional>

namespace nw::workspace::ui
{

class CShellTreeCtrlFx final : public wxTreeCtrl
{
public:
    explicit CShellTreeCtrlFx(wxWindow* parent);

    // Called with the folder of the node that became selected.
    void SetSelectionHandler(std::function<void(const std::filesystem::path&)> handler);
    // Expands level by level down to `folder` and selects the deepest node reached; true when that
    // node is the folder itself.
    bool Navigate(const std::filesystem::path& folder);
    // Makes the tree anew from its top nodes and goes back to the selected folder.
    void RebuildKeepingSelection();
    // The folder of a node; nothing for one without a file-system path.
    [[nodiscard]] std::optional<std::filesystem::path> FolderOf(const wxTreeItemId& item) const;
    [[nodiscard]] std::optional<std::filesystem::path> SelectedFolder() const;

private:
    void Build();
    void AddFolderNode(
        const wxTreeItemId& parent, const wxString& label, const std::filesystem::path& folder);
    // Lists the node's subfolders once; false when it has none.
    bool ListChildren(const wxTreeItemId& item);
    void OnExpanding(wxTreeEvent& event);
    void OnSelectionChanged(wxTreeEvent& event);

    std::function<void(const std::filesystem::path&)> m_onSelect;
    bool m_navigating = false;
};

} // namespace nw::workspace::ui
