// The Files pane's folder tree.
#include "workspace/ui/ExplorerFolderTree.h"

#include "base/core/OsLayer.h"
#include "base/core/Utf16.h"
#include "base/ui/WxString.h"
#include "workspace/core/ExplorerInsert.h"

#include <wx/artprov.h>
#include <wx/imaglist.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace nw::workspace::ui
{
namespace
{

namespace fs = std::filesystem;

// Data carried by every folder item. The hidden root and the "Reading the folder..." placeholder
// carry none, so FolderOf returns nothing for them.
struct FolderNode final : wxTreeItemData {
    explicit FolderNode(fs::path path)
        : folder(std::move(path))
    {
    }
    fs::path folder;
    // Set when the node's subfolders are first asked for, either at once or on a worker, so that a
    // later expansion does not list them again. ListChildren clears it when it takes over a
    // listing still running.
    bool listed = false;
};

wxString NameText(const std::string& utf8)
{
    return wxString::FromUTF8(utf8);
}

// Gives an empty path when HOME is unset or empty; Build then leaves out the Home and Desktop
// nodes.
fs::path HomeFolder()
{
    const char* home = std::getenv("HOME");
    return home && *home ? fs::path(home) : fs::path();
}

// The folders inside `folder`, hidden ones included and after the others, each group in the
// desktop's order (without regard to case, numbers by their value). `found` counts them as they come; `stop`
// ends the listing early.
std::vector<std::string> SubfolderNames(
    const fs::path& folder, std::atomic<int>* found = nullptr, std::stop_token stop = {})
{
    std::vector<std::string> names;
    nw::os::FolderReader reader(folder);
    nw::os::FolderEntry entry;
    while (!stop.stop_requested() && reader.Next(entry)) {
        auto kind = entry.kind;
        // When an entry's kind was not reported with it, the reader is asked to resolve it before
        // it is tested as a folder.
        if (kind == nw::os::EntryKind::Unknown) kind = reader.Resolve(entry);
        if (kind != nw::os::EntryKind::Folder) continue;
        names.emplace_back(entry.name);
        // The count goes up as each folder is found, so that the UI thread's animation tick can
        // show progress while the worker is still reading.
        if (found) ++*found;
    }
    // When exactly one name starts with a dot, the comparator returns hiddenB. For ".git" against
    // "src" it returns false, so "src" sorts first. A listing ended by `stop` still comes back
    // sorted, but partial.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const bool hiddenA = !a.empty() && a[0] == '.';
        const bool hiddenB = !b.empty() && b[0] == '.';
        if (hiddenA != hiddenB) return hiddenB;
        return nw::workspace::CompareLogical(nw::Utf8ToUtf16(a), nw::Utf8ToUtf16(b)) < 0;
    });
    return names;
}

} // namespace

// Sets up the image list for the whole tree: index 0 is a closed folder, 1 an open folder, 2 home
// and 3 a drive or the root. Build and AddFolderNode pick images by these indices.
CShellTreeCtrlFx::CShellTreeCtrlFx(wxWindow* parent)
    : wxTreeCtrl(parent, wxID_ANY, wxDefaultPosition, parent->FromDIP(wxSize(200, 150)),
        wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT | wxTR_SINGLE | wxBORDER_THEME)
{
    const wxSize size = FromDIP(wxSize(16, 16));
    auto* images = new wxImageList(size.GetWidth(), size.GetHeight(), true);
    images->Add(wxArtProvider::GetBitmap(wxART_FOLDER, wxART_LIST, size));
    images->Add(wxArtProvider::GetBitmap(wxART_FOLDER_OPEN, wxART_LIST, size));
    images->Add(wxArtProvider::GetBitmap(wxART_GO_HOME, wxART_LIST, size));
    images->Add(wxArtProvider::GetBitmap(wxART_HARDDISK, wxART_LIST, size));
    // AssignImageList gives the tree ownership of the list, so it is freed with the control.
    AssignImageList(images);
    Bind(wxEVT_TREE_ITEM_EXPANDING, &CShellTreeCtrlFx::OnExpanding, this);
    Bind(wxEVT_TREE_SEL_CHANGED, &CShellTreeCtrlFx::OnSelectionChanged, this);
    // The timer has its own id, so the bound handler gets only this timer's ticks.
    m_animation.SetOwner(this, kAnimationTimerId);
    Bind(wxEVT_TIMER, &CShellTreeCtrlFx::OnAnimationTick, this, kAnimationTimerId);
    // The top nodes are built last, after every handler is bound.
    Build();
}

CShellTreeCtrlFx::~CShellTreeCtrlFx()
{
    // The timer is stopped first, so that no tick reaches the placeholders while the tree is being
    // torn down.
    m_animation.Stop();
    // Each worker sees its stop request between two entries; joining here means none of them can
    // deliver to a tree that is gone.
    m_workers.clear();
}

// Requests a stop from every worker but does not join them. Clearing m_listings means that any
// result already queued through CallAfter finds no request in OnListed and is dropped. The
// placeholders are left in place; Build deletes every item right after calling this.
void CShellTreeCtrlFx::CancelListings()
{
    for (auto& worker : m_workers)
        worker.thread.request_stop();
    m_listings.clear();
    m_animation.Stop();
}

void CShellTreeCtrlFx::SetSelectionHandler(std::function<void(const fs::path&)> handler)
{
    m_onSelect = std::move(handler);
}

// Listings are cancelled before DeleteAllItems, because each pending listing holds item ids that
// the deletion makes invalid.
void CShellTreeCtrlFx::Build()
{
    CancelListings();
    DeleteAllItems();
    // The root is hidden (wxTR_HIDE_ROOT), so its children show as the top level.
    const wxTreeItemId root = AddRoot(wxString());
    const fs::path home = HomeFolder();
    std::error_code error;
    // The error_code overloads do not throw: an unreadable home makes is_directory false, and the
    // Home and Desktop nodes are skipped.
    if (!home.empty() && fs::is_directory(home, error)) {
        AddFolderNode(root, _("Home"), home);
        // GetLastChild finds the node just appended; image 2 marks it as home.
        SetItemImage(GetLastChild(root), 2);
        const fs::path desktop = home / "Desktop";
        if (fs::is_directory(desktop, error)) AddFolderNode(root, _("Desktop"), desktop);
    }
#ifdef _WIN32
    // Each letter from A to Z is tried as "X:\" and shown when it exists, labelled with the path
    // itself, for example "C:\".
    for (wchar_t drive = L'A'; drive <= L'Z'; ++drive) {
        const fs::path path = std::wstring { drive, L':', L'\\' };
        if (fs::exists(path, error)) {
            AddFolderNode(root, wxString(path.wstring()), path);
            SetItemImage(GetLastChild(root), 3);
        }
    }
#else
    // The root stays "/": it is never cut to an empty path.
    AddFolderNode(root, _("File System"), fs::path("/"));
    SetItemImage(GetLastChild(root), 3);
#endif
}

// Each node uses image 0 normally and image 1 while expanded. Passing -1 as the selected image
// leaves the selected image to the tree.
void CShellTreeCtrlFx::AddFolderNode(
    const wxTreeItemId& parent, const wxString& label, const fs::path& folder)
{
    // The tree takes ownership of the FolderNode and deletes it with the item.
    const wxTreeItemId item = AppendItem(parent, label, 0, -1, new FolderNode(folder));
    SetItemImage(item, 1, wxTreeItemIcon_Expanded);
    // Whether it has subfolders shows when it is first expanded.
    SetItemHasChildren(item, true);
}

// Gives nothing for an invalid id and for an item without a FolderNode, such as the root or a
// placeholder.
std::optional<fs::path> CShellTreeCtrlFx::FolderOf(const wxTreeItemId& item) const
{
    if (!item.IsOk()) return std::nullopt;
    const auto* node = dynamic_cast<const FolderNode*>(GetItemData(item));
    if (!node) return std::nullopt;
    return node->folder;
}

std::optional<fs::path> CShellTreeCtrlFx::SelectedFolder() const
{
    return FolderOf(GetSelection());
}

// Lists the node's subfolders synchronously. Navigate depends on this, because it must find a
// child right after asking for the list.
bool CShellTreeCtrlFx::ListChildren(const wxTreeItemId& item)
{
    auto* node = dynamic_cast<FolderNode*>(GetItemData(item));
    if (!node) return false;
    // A listing still running in the background is overtaken: its result will find no request.
    for (auto it = m_listings.begin(); it != m_listings.end(); ++it) {
        // If a background listing for this node is pending, its placeholder is removed and its
        // request erased, so OnListed will drop the worker's result. `listed` is then reset so
        // that the list is read here at once. For example, expanding /usr and then navigating to
        // /usr/share replaces the running listing of /usr.
        if (it->second.node == item) {
            Delete(it->second.placeholder);
            m_listings.erase(it);
            node->listed = false;
            break;
        }
    }
    // Already listed: the answer comes from the children present. A node found empty has no
    // children, so this gives false.
    if (node->listed) return GetChildrenCount(item, false) > 0;
    node->listed = true;
    wxBusyCursor wait;
    const auto names = SubfolderNames(node->folder);
    ShowChildren(item, names);
    return !names.empty();
}

// Appends one FolderNode per name, in the order given. When there are none, the expander that
// AddFolderNode turned on is removed.
void CShellTreeCtrlFx::ShowChildren(const wxTreeItemId& item, const std::vector<std::string>& names)
{
    const auto* node = dynamic_cast<FolderNode*>(GetItemData(item));
    if (!node) return;
    for (const auto& name : names)
        AddFolderNode(item, NameText(name), node->folder / name);
    if (names.empty()) SetItemHasChildren(item, false);
}

// Runs only on the first request for a node. `listed` is set before the worker starts, so
// expanding again while it runs does not start a second listing.
void CShellTreeCtrlFx::ListChildrenInBackground(const wxTreeItemId& item)
{
    auto* node = dynamic_cast<FolderNode*>(GetItemData(item));
    if (!node || node->listed) return;
    node->listed = true;
    // Workers that are done are joined (at once) and forgotten.
    std::erase_if(m_workers, [](const Worker& worker) { return worker.done->load(); });
    // Request numbers only grow, so a late result for an old request never matches a newer
    // listing.
    const int request = m_nextRequest++;
    Listing listing;
    listing.node = item;
    // The placeholder has no FolderNode, so FolderOf and Navigate pass over it.
    listing.placeholder = AppendItem(item, _("Reading the folder..."));
    listing.found = std::make_shared<std::atomic<int>>(0);
    m_listings.emplace(request, listing);
    // One 150 ms timer animates every pending listing.
    if (!m_animation.IsRunning()) m_animation.Start(150);
    auto done = std::make_shared<std::atomic<bool>>(false);
    // The worker captures a copy of the folder path and the shared counter, never the node or the
    // tree item. Its only way back to the tree is CallAfter, which runs OnListed on the UI thread.
    m_workers.push_back({ done,
        std::jthread(
            [this, request, done, folder = node->folder, found = listing.found](std::stop_token stop) {
                auto names = SubfolderNames(folder, found.get(), stop);
                // A stopped worker posts nothing, so a partial list never reaches the tree.
                if (!stop.stop_requested())
                    CallAfter([this, request, names = std::move(names)]() mutable {
                        OnListed(request, std::move(names));
                    });
                *done = true;
            }) });
}

void CShellTreeCtrlFx::OnListed(int request, std::vector<std::string> names)
{
    const auto it = m_listings.find(request);
    if (it == m_listings.end()) return; // the tree was made anew, or the node listed meanwhile
    // The listing is copied because erasing it invalidates the iterator.
    const Listing listing = it->second;
    m_listings.erase(it);
    if (m_listings.empty()) m_animation.Stop();
    // Freeze and Thaw make removing the placeholder and adding the children paint once.
    Freeze();
    Delete(listing.placeholder);
    ShowChildren(listing.node, names);
    Thaw();
    // With no subfolders, ShowChildren has already removed the expander, and the node that opened
    // to show the placeholder is closed again.
    if (names.empty()) Collapse(listing.node);
}

void CShellTreeCtrlFx::OnAnimationTick(wxTimerEvent&)
{
    // Ten frames of a turning glyph, one a tick, and the count of folders found so far.
    static constexpr const char* kFrames[] = { "\u280B", "\u2819", "\u2839", "\u2838", "\u283C", "\u2834",
        "\u2826", "\u2827", "\u2807", "\u280F" };
    // The frame cycles from 0 to 9; after 9, (9 + 1) % 10 gives 0. Every pending placeholder shows
    // the same frame.
    m_frame = (m_frame + 1) % 10;
    for (const auto& [request, listing] : m_listings) {
        (void)request;
        // The worker may still be counting, so the value is read atomically on each tick. The
        // count is shown only when it is above zero, for example " (12)".
        const int found = listing.found->load();
        wxString text = wxString::FromUTF8(kFrames[m_frame]) + " " + _("Reading the folder...");
        if (found > 0) text += wxString::Format(" (%d)", found);
        SetItemText(listing.placeholder, text);
    }
}

// The first expansion starts a background listing and lets the node open onto its placeholder.
// Once a node is listed, expanding it is vetoed when it has no children.
void CShellTreeCtrlFx::OnExpanding(wxTreeEvent& event)
{
    const auto* node = dynamic_cast<const FolderNode*>(GetItemData(event.GetItem()));
    if (!node) return;
    if (node->listed) {
        if (GetChildrenCount(event.GetItem(), false) == 0) event.Veto();
        return;
    }
    ListChildrenInBackground(event.GetItem());
}

void CShellTreeCtrlFx::OnSelectionChanged(wxTreeEvent& event)
{
    // m_navigating is set only while RebuildKeepingSelection runs Build, so selection changes from
    // the deleted items do not reach the handler.
    if (m_navigating) return;
    if (auto folder = FolderOf(event.GetItem()); folder && m_onSelect) m_onSelect(*folder);
}

bool CShellTreeCtrlFx::Navigate(const fs::path& target)
{
    // Normalizing turns "/home/u/./docs/" into "/home/u/docs/". The trailing slash leaves an empty
    // last element, which the walk below skips.
    const fs::path folder = target.lexically_normal();
    // The top node whose folder holds the target most closely: home before the root.
    wxTreeItemId best;
    std::size_t bestDepth = 0;
    wxTreeItemIdValue cookie;
    // Looks for the top node whose folder contains the target, preferring the deepest. For
    // /home/u/docs, Home at /home/u has 3 elements ("/", "home", "u") and beats the root "/",
    // which has 1.
    for (auto top = GetFirstChild(GetRootItem(), cookie); top.IsOk();
         top = GetNextChild(GetRootItem(), cookie)) {
        const auto topFolder = FolderOf(top);
        if (!topFolder) continue;
        const auto rel = folder.lexically_relative(*topFolder);
        // lexically_relative is empty for an unrelated path, such as another drive, and starts
        // with ".." when the target lies outside the folder. A target equal to the top folder
        // gives ".", which is kept and later skipped.
        if (rel.empty() || *rel.begin() == "..") continue;
        const auto depth = static_cast<std::size_t>(std::distance(topFolder->begin(), topFolder->end()));
        if (!best.IsOk() || depth > bestDepth) {
            best = top;
            bestDepth = depth;
        }
    }
    if (!best.IsOk()) return false;
    wxTreeItemId node = best;
    bool reached = true;
    // Walks the remaining components one by one: the current node is listed synchronously, and the
    // child whose last path component equals the part becomes the next node.
    for (const auto& part : folder.lexically_relative(*FolderOf(best))) {
        if (part == "." || part.empty()) continue;
        ListChildren(node);
        wxTreeItemId next;
        wxTreeItemIdValue childCookie;
        for (auto child = GetFirstChild(node, childCookie); child.IsOk();
             child = GetNextChild(node, childCookie)) {
            if (const auto childFolder = FolderOf(child); childFolder && childFolder->filename() == part) {
                next = child;
                break;
            }
        }
        // Stops at the first component that has no child node. The deepest node reached is still
        // selected, and false is returned.
        if (!next.IsOk()) {
            reached = false;
            break;
        }
        // The node was listed by ListChildren just above, so OnExpanding will not start a
        // background listing for it.
        Expand(node);
        node = next;
    }
    // Selecting the node fires OnSelectionChanged, which passes the folder to the handler unless
    // m_navigating is set.
    SelectItem(node);
    EnsureVisible(node);
    return reached;
}

void CShellTreeCtrlFx::RebuildKeepingSelection()
{
    // The selected folder is read before Build deletes every item. Navigate runs after
    // m_navigating is cleared, so the handler hears about the folder that is selected again.
    const auto selected = SelectedFolder();
    m_navigating = true;
    Build();
    m_navigating = false;
    if (selected) Navigate(*selected);
}

} // namespace nw::workspace::ui
