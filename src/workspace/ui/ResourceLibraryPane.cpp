// The library tree, read folder by folder as the user opens them.
#include "workspace/ui/ResourceLibraryPane.h"

#include "base/core/StringTable.h"
#include "base/ui/Shell.h"
#include "base/ui/WxString.h"
#include "workspace/core/ResourceLibrary.h"

#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>

namespace nw::workspace::ui
{
namespace
{

namespace fs = std::filesystem;
namespace ws = nw::workspace;

// Each file or folder row carries one of these; the root carries the library folder and grey hint
// rows carry none, so every lookup checks for null before use.
class ItemData final : public wxTreeItemData
{
public:
    ItemData(fs::path itemPath, bool isFolder)
        : path(std::move(itemPath))
        , folder(isFolder)
    {
    }
    fs::path path;
    bool folder;
    // Set by FillChildren once a folder's entries were read; OnExpanding and ItemOf skip listed
    // folders, and Reload drops the tree and with it every flag.
    bool listed = false;
};

wxString PathText(const fs::path& path)
{
    return nw::ui::ToWx(path.u16string());
}

// Unreadable and None both fall through to the generic "cannot be read" message.
wxString RefusalText(ws::LibraryReadError error, const fs::path& file)
{
    const wxString name = PathText(file.filename());
    switch (error) {
    case ws::LibraryReadError::TooLarge:
        // The limit is shown in whole KB, truncated: a limit of 1536 bytes would read as 1 KB.
        return wxString::Format(_("\"%s\" is larger than %d KB and is not inserted."), name,
            static_cast<int>(ws::kMaxLibraryFileBytes / 1024));
    case ws::LibraryReadError::NotText:
        return wxString::Format(_("\"%s\" is not a UTF-8 text file and is not inserted."), name);
    case ws::LibraryReadError::Unreadable:
    case ws::LibraryReadError::None:
        break;
    }
    return wxString::Format(_("\"%s\" cannot be read."), name);
}

// Breaks the text into lines no wider than the width, after a space or, inside a long path, after a
// '/': the toolkit's own wrapping breaks at spaces only, and the folder's path alone is often wider than
// the pane.
wxString WrapToWidth(const wxString& text, int width, const std::function<int(const wxString&)>& measure)
{
    // `piece` collects characters up to and including a space or '/', and `place` adds it to
    // `line` or starts a new line. With room for ten characters, "/home/user/docs" gives pieces
    // "/", "home/", "user/" and "docs"; "/home/user/" is 11 wide, so the text becomes "/home/" and
    // "user/docs".
    wxString wrapped, line, piece;
    const auto flush = [&] {
        // Trailing spaces are dropped before lines are joined with '\n'.
        line.Trim();
        if (!wrapped.empty()) wrapped += '\n';
        wrapped += line;
        line.clear();
    };
    const auto place = [&] {
        wxString candidate = line + piece;
        // A trailing space does not count against the width; a piece wider than the width on its
        // own still goes onto an empty line whole.
        if (!line.empty() && measure(wxString(candidate).Trim()) > width) {
            flush();
            candidate = piece;
        }
        line = candidate;
        piece.clear();
    };
    for (const auto c : text) {
        piece += c;
        if (c == ' ' || c == '/') place();
    }
    // The last piece has no break character after it, so it is placed here; empty text yields
    // empty text.
    place();
    flush();
    return wrapped;
}

} // namespace

ResourceLibraryPane::ResourceLibraryPane(wxWindow* parent, fs::path folder)
    : wxPanel(parent, kPaneId)
    , m_folder(std::move(folder))
{
    // With the root hidden, the library folder's entries are the top-level rows.
    m_tree = new wxTreeCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
        wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT | wxTR_SINGLE | wxBORDER_NONE);
    // The folder's hint sits above the tree, wrapped to the pane's width: a tree row would cut it off.
    m_hint = new wxStaticText(this, wxID_ANY, wxString());
    m_hint->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    m_hint->Hide();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_hint, 0, wxEXPAND | wxALL, FromDIP(kHintBorder));
    sizer->Add(m_tree, 1, wxEXPAND);
    SetSizer(sizer);
    // The width changes on every resize, so the hint is wrapped again from its unwrapped text.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        WrapHint();
        event.Skip();
    });
    // The hint gets the menu too, so Refresh can be reached when the folder is missing.
    m_hint->Bind(wxEVT_CONTEXT_MENU, &ResourceLibraryPane::OnContextMenu, this);
    m_tree->Bind(wxEVT_TREE_ITEM_EXPANDING, &ResourceLibraryPane::OnExpanding, this);
    m_tree->Bind(wxEVT_TREE_ITEM_ACTIVATED, &ResourceLibraryPane::OnActivated, this);
    m_tree->Bind(wxEVT_CONTEXT_MENU, &ResourceLibraryPane::OnContextMenu, this);
    // PopupMenu is called on the panel, so the Refresh item's event arrives at this binding.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { Reload(); }, kRefreshId);
    Reload();
}

void ResourceLibraryPane::Reload()
{
    m_tree->DeleteAllItems();
    // The root's data holds the folder so FillChildren can mark it listed like any other folder.
    const auto root = m_tree->AddRoot(wxString(), -1, -1, new ItemData(m_folder, true));
    std::error_code ec;
    // The error code keeps a missing or inaccessible folder from throwing; either way the hint
    // says where to put files.
    if (!fs::is_directory(m_folder, ec)) {
        ShowHint(
            wxString::Format(_("Put text files into the folder %s and choose Refresh."), PathText(m_folder)));
        return;
    }
    FillChildren(root, m_folder);
    // A failed read adds a hint row under the root, so the root has a child and the "empty" hint
    // stays hidden.
    ShowHint(m_tree->ItemHasChildren(root)
            ? wxString()
            : wxString::Format(_("The folder %s is empty."), PathText(m_folder)));
}

void ResourceLibraryPane::ShowHint(const wxString& text)
{
    // The unwrapped text is kept so that WrapHint can wrap it anew for each width.
    m_hintText = text;
    m_hint->Show(!text.empty());
    WrapHint();
}

void ResourceLibraryPane::WrapHint()
{
    if (m_hintText.empty()) return;
    // Wrapping works on the original text: a label wrapped for a narrower pane would keep its breaks.
    const int width = GetClientSize().x - 2 * FromDIP(kHintBorder);
    // Before the pane has a usable width (zero or less), the text is shown unwrapped.
    m_hint->SetLabelText(width > 0
            ? WrapToWidth(m_hintText, width, [this](const wxString& t) { return m_hint->GetTextExtent(t).x; })
            : m_hintText);
    // The sizer has to give the label the height of its new line count.
    Layout();
}

void ResourceLibraryPane::FillChildren(wxTreeItemId parent, const fs::path& folder)
{
    auto* data = static_cast<ItemData*>(m_tree->GetItemData(parent));
    // The folder counts as listed even when its read fails, so only Reload reads it again.
    if (data) data->listed = true;
    std::error_code error;
    for (const auto& entry : ws::ListLibraryFolder(folder, error)) {
        const auto item = m_tree->AppendItem(
            parent, nw::ui::ToWx(entry.name), -1, -1, new ItemData(entry.path, entry.folder));
        // A folder is read when it is opened; until then it shows the button that opens it.
        if (entry.folder) m_tree->SetItemHasChildren(item, true);
    }
    // The failure shows as a grey row under the folder.
    if (error)
        AddHint(parent, wxString::Format(_("The folder cannot be read: %s"), wxString(error.message())));
}

void ResourceLibraryPane::AddHint(wxTreeItemId parent, const wxString& text)
{
    // No ItemData, so PathOf returns an empty path for this row and InsertItem refuses it.
    const auto item = m_tree->AppendItem(parent, text);
    m_tree->SetItemTextColour(item, wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
}

void ResourceLibraryPane::OnExpanding(wxTreeEvent& event)
{
    const auto item = event.GetItem();
    auto* data = static_cast<ItemData*>(m_tree->GetItemData(item));
    // Only a folder that was never read is filled, on its first expansion.
    if (data && data->folder && !data->listed) {
        // Cleared first so that filling cannot add the entries twice.
        m_tree->DeleteChildren(item);
        FillChildren(item, data->path);
        if (!m_tree->ItemHasChildren(item)) m_tree->SetItemHasChildren(item, false);
    }
    // Skipped so the tree goes on to expand the item.
    event.Skip();
}

wxTreeItemId ResourceLibraryPane::ItemOf(const fs::path& path)
{
    // Purely lexical: "/lib/a/b.txt" under "/lib" gives "a/b.txt", walked as "a", then "b.txt".
    const auto relative = path.lexically_relative(m_folder);
    // An empty result, or one starting with "..", means the path is not below the library folder.
    if (relative.empty() || *relative.begin() == "..") return {};
    wxTreeItemId current = m_tree->GetRootItem();
    for (const auto& part : relative) {
        auto* data = static_cast<ItemData*>(m_tree->GetItemData(current));
        // Folders on the way are read but not expanded in the tree.
        if (data && data->folder && !data->listed) {
            m_tree->DeleteChildren(current);
            FillChildren(current, data->path);
        }
        wxTreeItemIdValue cookie;
        wxTreeItemId found;
        for (auto child = m_tree->GetFirstChild(current, cookie); child.IsOk();
             child = m_tree->GetNextChild(current, cookie)) {
            auto* childData = static_cast<ItemData*>(m_tree->GetItemData(child));
            // Children are matched by file name.
            if (childData && childData->path.filename() == part) {
                found = child;
                break;
            }
        }
        // Any part that is missing makes the whole lookup fail.
        if (!found.IsOk()) return {};
        current = found;
    }
    return current;
}

fs::path ResourceLibraryPane::PathOf(wxTreeItemId item) const
{
    // An invalid item or a hint row gives an empty path.
    auto* data = item.IsOk() ? static_cast<ItemData*>(m_tree->GetItemData(item)) : nullptr;
    return data ? data->path : fs::path();
}

bool ResourceLibraryPane::InsertItem(wxTreeItemId item)
{
    auto* data = item.IsOk() ? static_cast<ItemData*>(m_tree->GetItemData(item)) : nullptr;
    // Folders and hint rows are refused without telling the user.
    if (!data || data->folder) return false;
    const auto text = ws::ReadLibraryFile(data->path);
    if (text.error != ws::LibraryReadError::None) {
        Report(RefusalText(text.error, data->path));
        return false;
    }
    // The inserter returns an empty text on success; with no inserter set, the file is refused
    // with a fixed reason.
    const wxString why = m_inserter ? m_inserter(text.utf8) : _("Open a document to insert the file into.");
    if (!why.empty()) {
        Report(why);
        return false;
    }
    return true;
}

void ResourceLibraryPane::Report(const wxString& message)
{
    // A reporter, when set, replaces the message box.
    if (m_reporter) {
        m_reporter(message);
        return;
    }
    nw::Tell(nw::ui::Shell().Ask(), nw::ui::FromWx(message), nw::AskIcon::Information);
}

void ResourceLibraryPane::OnActivated(wxTreeEvent& event)
{
    auto* data = static_cast<ItemData*>(m_tree->GetItemData(event.GetItem()));
    // Folders open and close as usual.
    if (!data || data->folder) {
        event.Skip();
        return;
    }
    // The result is not needed: a refusal was already reported.
    InsertItem(event.GetItem());
}

void ResourceLibraryPane::OnContextMenu(wxContextMenuEvent&)
{
    wxMenu menu;
    menu.Append(kRefreshId, _("&Refresh"), _("Reads the library folder again"));
    PopupMenu(&menu);
}

} // namespace nw::workspace::ui
