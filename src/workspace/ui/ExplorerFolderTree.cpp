// The Files pane's folder tree.
#include "workspace/ui/ExplorerFolderTree.h"

#include "base/core/OsLayer.h"
#include "base/core/Utf16.h"
#include "base/ui/WxString.h"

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

struct FolderNode final : wxTreeItemData {
    explicit FolderNode(fs::path path)
        : folder(std::move(path))
    {
    }
    fs::path folder;
    bool listed = false;
};

wxString NameText(const std::string& utf8)
{
    return wxString::FromUTF8(utf8);
}

fs::path HomeFolder()
{
    const char* home = std::getenv("HOME");
    return home && *home ? fs::path(home) : fs::path();
}

// The folders inside `folder`, hidden ones included and after the others, each group without
// regard to case.
std::vector<std::string> SubfolderNames(const fs::path& folder)
{
    std::vector<std::string> names;
    nw::os::FolderReader reader(folder);
    nw::os::FolderEntry entry;
    while (reader.Next(entry)) {
        auto kind = entry.kind;
        if (kind == nw::os::EntryKind::Unknown) kind = reader.Resolve(entry);
        if (kind == nw::os::EntryKind::Folder) names.emplace_back(entry.name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const bool hiddenA = !a.empty() && a[0] == '.';
        const bool hiddenB = !b.empty() && b[0] == '.';
        if (hiddenA != hiddenB) return hiddenB;
        return nw::CompareNoCase(nw::Utf8ToUtf16(a), nw::Utf8ToUtf16(b)) < 0;
    });
    return names;
}

} // namespace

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
    AssignImageList(images);
    Bind(wxEVT_TREE_ITEM_EXPANDING, &CShellTreeCtrlFx::OnExpanding, this);
    Bind(wxEVT_TREE_SEL_CHANGED, &CShellTreeCtrlFx::OnSelectionChanged, this);
    Build();
}

void CShellTreeCtrlFx::SetSelectionHandler(std::function<void(const fs::path&)> handler)
{
    m_onSelect = std::move(handler);
}

void CShellTreeCtrlFx::Build()
{
    DeleteAllItems();
    const wxTreeItemId root = AddRoot(wxString());
    const fs::path home = HomeFolder();
    std::error_code error;
    if (!home.empty() && fs::is_directory(home, error)) {
        AddFolderNode(root, _("Home"), home);
        SetItemImage(GetLastChild(root), 2);
        const fs::path desktop = home / "Desktop";
        if (fs::is_directory(desktop, error)) AddFolderNode(root, _("Desktop"), desktop);
    }
#ifdef _WIN32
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

void CShellTreeCtrlFx::AddFolderNode(
    const wxTreeItemId& parent, const wxString& label, const fs::path& folder)
{
    const wxTreeItemId item = AppendItem(parent, label, 0, -1, new FolderNode(folder));
    SetItemImage(item, 1, wxTreeItemIcon_Expanded);
    // Whether it has subfolders shows when it is first expanded.
    SetItemHasChildren(item, true);
}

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

bool CShellTreeCtrlFx::ListChildren(const wxTreeItemId& item)
{
    auto* node = dynamic_cast<FolderNode*>(GetItemData(item));
    if (!node) return false;
    if (node->listed) return GetChildrenCount(item, false) > 0;
    node->listed = true;
    wxBusyCursor wait;
    const auto names = SubfolderNames(node->folder);
    for (const auto& name : names)
        AddFolderNode(item, NameText(name), node->folder / name);
    if (names.empty()) SetItemHasChildren(item, false);
    return !names.empty();
}

void CShellTreeCtrlFx::OnExpanding(wxTreeEvent& event)
{
    if (!ListChildren(event.GetItem())) event.Veto();
}

void CShellTreeCtrlFx::OnSelectionChanged(wxTreeEvent& event)
{
    if (m_navigating) return;
    if (auto folder = FolderOf(event.GetItem()); folder && m_onSelect) m_onSelect(*folder);
}

bool CShellTreeCtrlFx::Navigate(const fs::path& target)
{
    const fs::path folder = target.lexically_normal();
    // The top node whose folder holds the target most closely: home before the root.
    wxTreeItemId best;
    std::size_t bestDepth = 0;
    wxTreeItemIdValue cookie;
    for (auto top = GetFirstChild(GetRootItem(), cookie); top.IsOk();
         top = GetNextChild(GetRootItem(), cookie)) {
        const auto topFolder = FolderOf(top);
        if (!topFolder) continue;
        const auto rel = folder.lexically_relative(*topFolder);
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
        if (!next.IsOk()) {
            reached = false;
            break;
        }
        Expand(node);
        node = next;
    }
    SelectItem(node);
    EnsureVisible(node);
    return reached;
}

void CShellTreeCtrlFx::RebuildKeepingSelection()
{
    const auto selected = SelectedFolder();
    m_navigating = true;
    Build();
    m_navigating = false;
    if (selected) Navigate(*selected);
}

} // namespace nw::workspace::ui
