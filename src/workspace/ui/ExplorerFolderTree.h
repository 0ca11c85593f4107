// The Files pane's folder tree: the user's home, desktop and the file-system root, each folder's
// subfolders listed only when it is first expanded.
#pragma once

#include <wx/timer.h>
#include <wx/treectrl.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace nw::workspace::ui
{

class CShellTreeCtrlFx final : public wxTreeCtrl
{
public:
    // The busy glyph of a node being listed moves on every tick.
    static constexpr int kAnimationTimerId = 19761;

    explicit CShellTreeCtrlFx(wxWindow* parent);
    // Stops the listings still running and waits for them.
    ~CShellTreeCtrlFx() override;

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
    // Lists the node's subfolders once, now; false when it has none.
    bool ListChildren(const wxTreeItemId& item);
    // Lists them on a worker while a placeholder shows a busy glyph and the count found so far.
    void ListChildrenInBackground(const wxTreeItemId& item);
    void ShowChildren(const wxTreeItemId& item, const std::vector<std::string>& names);
    void OnListed(int request, std::vector<std::string> names);
    void CancelListings();
    void OnAnimationTick(wxTimerEvent& event);
    void OnExpanding(wxTreeEvent& event);
    void OnSelectionChanged(wxTreeEvent& event);

    struct Listing {
        wxTreeItemId node;
        wxTreeItemId placeholder;
        std::shared_ptr<std::atomic<int>> found; // counted by the worker
    };
    std::function<void(const std::filesystem::path&)> m_onSelect;
    bool m_navigating = false;
    int m_nextRequest = 1;
    std::map<int, Listing> m_listings;
    struct Worker {
        std::shared_ptr<std::atomic<bool>> done;
        std::jthread thread;
    };
    std::list<Worker> m_workers;
    wxTimer m_animation;
    int m_frame = 0;
};

} // namespace nw::workspace::ui
