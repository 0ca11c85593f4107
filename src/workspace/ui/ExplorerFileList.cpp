// The Files pane's file list.
#include "workspace/ui/ExplorerFileList.h"

#include "base/ui/WxString.h"

#include <wx/artprov.h>
#include <wx/datetime.h>
#include <wx/imaglist.h>
#include <wx/utils.h>

#include <algorithm>

namespace nw::workspace::ui
{
namespace
{

namespace fs = std::filesystem;
namespace ws = nw::workspace;
using nw::ui::ToWx;

// Icon names of the desktop's theme for each FileIcon, with the toolkit's own as the fallback.
wxBitmap IconFor(FileIcon icon, const wxSize& size)
{
    static constexpr const char* kThemeNames[] = { "text-x-generic", "text-html", "text-css", "text-x-script",
        "image-x-generic", "text-x-generic", "folder-documents", "package-x-generic" };
    // The check covers only the count; the names must also be in FileIcon order, since each icon's
    // value indexes this table.
    static_assert(std::size(kThemeNames) == static_cast<std::size_t>(FileIcon::Count));
    wxBitmap bitmap = wxArtProvider::GetBitmap(kThemeNames[static_cast<int>(icon)], wxART_LIST, size);
    // Falls back when the theme has no such icon or returns another size, so every image in the
    // list has the size the image list was made with.
    if (!bitmap.IsOk() || bitmap.GetSize() != size)
        bitmap = wxArtProvider::GetBitmap(wxART_NORMAL_FILE, wxART_LIST, size);
    return bitmap;
}

wxString DateText(std::int64_t modifiedNs)
{
    // 0 means no time is known and leaves the cell empty; otherwise nanoseconds are truncated to
    // whole seconds and shown in local time.
    if (modifiedNs == 0) return {};
    const wxDateTime when(static_cast<time_t>(modifiedNs / 1'000'000'000));
    return when.Format("%Y-%m-%d %H:%M");
}

} // namespace

CFolderListView::CFolderListView(wxWindow* parent, ISettingsStore& settings)
    : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, parent->FromDIP(wxSize(200, 250)),
        wxLC_REPORT | wxLC_VIRTUAL | wxBORDER_THEME)
    , m_settings(settings)
    , m_sort(SortState::Read(settings))
    , m_refreshTimer(this, kRefreshTimerId)
{
    const wxSize iconSize = FromDIP(wxSize(16, 16));
    // The image list is handed to the control by AssignImageList; each image's index equals its
    // FileIcon value, which OnGetItemColumnImage relies on.
    auto* icons = new wxImageList(iconSize.GetWidth(), iconSize.GetHeight(), true);
    for (int i = 0; i < static_cast<int>(FileIcon::Count); ++i)
        icons->Add(IconFor(static_cast<FileIcon>(i), iconSize));
    AssignImageList(icons, wxIMAGE_LIST_SMALL);

    AppendColumn(
        _("Name"), wxLIST_FORMAT_LEFT, ClampColumnWidth(Read(settings, ws::keys::ExplorerFileWidth)));
    AppendColumn(
        _("Type"), wxLIST_FORMAT_LEFT, ClampColumnWidth(Read(settings, ws::keys::ExplorerTypeWidth)));
    AppendColumn(
        _("Size"), wxLIST_FORMAT_RIGHT, ClampColumnWidth(Read(settings, ws::keys::ExplorerSizeWidth)));
    AppendColumn(
        _("Modified"), wxLIST_FORMAT_LEFT, ClampColumnWidth(Read(settings, ws::keys::ExplorerDateWidth)));
    // The sort direction shown comes from the stored order, not from a header click.
    m_direction = m_sort.ShownDirection();

    Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& event) { SortByColumn(event.GetColumn()); });
    Bind(wxEVT_TIMER, &CFolderListView::OnTimer, this, kRefreshTimerId);
}

CFolderListView::~CFolderListView()
{
    // The watcher stops first, so no new change callbacks are queued while the list is going away.
    m_watcher.Stop();
    m_refreshTimer.Stop();
}

void CFolderListView::StoreState() const
{
    // Column indices 0 to 3 are Name, Type, Size and Modified, the same order the constructor
    // appends them in.
    Write(m_settings, ws::keys::ExplorerFileWidth, GetColumnWidth(0));
    Write(m_settings, ws::keys::ExplorerTypeWidth, GetColumnWidth(1));
    Write(m_settings, ws::keys::ExplorerSizeWidth, GetColumnWidth(2));
    Write(m_settings, ws::keys::ExplorerDateWidth, GetColumnWidth(3));
    m_sort.Write(m_settings);
}

void CFolderListView::SetFilter(std::u16string_view filter)
{
    // With no folder shown yet, only the masks are kept, for the first Fill; otherwise the folder
    // is listed again with the new masks.
    if (m_folder.empty()) {
        m_masks = FilterMasks(filter);
        return;
    }
    Fill(m_folder, std::u16string(filter));
}

void CFolderListView::Fill(const fs::path& folder, const std::optional<std::u16string>& filter)
{
    const bool changed = folder != m_folder;
    // The watcher is stopped only when the folder changes; the same folder keeps its watch.
    if (changed) m_watcher.Stop();
    if (filter) m_masks = FilterMasks(*filter);
    m_folder = folder;
    auto listing = ListFolderFiles(folder, m_masks);
    m_files = std::move(listing.files);
    m_readError = listing.error;
    SortRecords();
    // A virtual list holds only a row count; cells are fetched later through OnGetItemText.
    SetItemCount(static_cast<long>(m_files.size()));
    Refresh();
    // Also re-arms a watch that is not running, for example one that failed to start earlier.
    if (changed || !m_watcher.IsWatching()) Watch();
}

void CFolderListView::Refill()
{
    if (m_folder.empty()) return;
    const long top = GetTopItem();
    const long selected = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    // Selection belongs to row numbers, not files, so it is cleared before the records change
    // under it.
    for (long row = selected; row >= 0; row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        SetItemState(row, 0, wxLIST_STATE_SELECTED);
    Fill(m_folder);
    const long count = GetItemCount();
    if (count == 0) return;
    // Only the first selected row survives, clamped: row 12 of a list that now has 10 rows becomes
    // row 9.
    if (selected >= 0)
        SetItemState(std::min(selected, count - 1), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // The old top row goes to the top again: first the last row is shown, then the top row.
    if (top > 0) {
        // EnsureVisible scrolls only as far as needed, so coming from below leaves the old top row
        // at the top.
        EnsureVisible(count - 1);
        EnsureVisible(std::min(top, count - 1));
    }
}

void CFolderListView::SortRecords()
{
    // Uses m_direction, which holds the direction the last header click returned.
    SortFiles(m_files, m_sort.column, m_direction);
}

// Columns outside 0 to 3 are ignored. The selection is kept by file path across the new order.
void CFolderListView::SortByColumn(int column)
{
    if (column < 0 || column > 3) return;
    std::vector<fs::path> selected;
    for (const auto* record : SelectedFiles())
        selected.push_back(record->path);
    m_direction = m_sort.Click(static_cast<SortColumn>(column));
    SortRecords();
    for (long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
         row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        SetItemState(row, 0, wxLIST_STATE_SELECTED);
    for (const auto& path : selected)
        if (const long row = RowOf(path); row >= 0)
            SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    Refresh();
}

// The pointers point into m_files and are valid only until the next Fill or sort.
std::vector<const FileRecord*> CFolderListView::SelectedFiles() const
{
    std::vector<const FileRecord*> files;
    for (long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
         row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        if (const auto* record = FileAt(row)) files.push_back(record);
    return files;
}

const FileRecord* CFolderListView::FileAt(long row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= m_files.size()) return nullptr;
    return &m_files[static_cast<std::size_t>(row)];
}

long CFolderListView::RowOf(const fs::path& path) const
{
    for (std::size_t i = 0; i < m_files.size(); ++i)
        if (m_files[i].path == path) return static_cast<long>(i);
    return -1;
}

// Called by the virtual list for each visible cell; a row outside the records gives an empty cell.
wxString CFolderListView::OnGetItemText(long item, long column) const
{
    const auto* record = FileAt(item);
    if (!record) return {};
    switch (column) {
    case 0:
        return ToWx(record->name);
    case 1:
        return ToWx(record->typeName);
    case 2:
        return ToWx(FormatByteSize(record->size));
    case 3:
        return DateText(record->modifiedNs);
    default:
        return {};
    }
}

int CFolderListView::OnGetItemColumnImage(long item, long column) const
{
    const auto* record = FileAt(item);
    // Only the Name column has an image; -1 shows none.
    return column == 0 && record ? static_cast<int>(record->icon) : -1;
}

void CFolderListView::Watch()
{
    if (m_folder.empty()) return;
    // The watcher's thread never touches the window: it hands each change to the window thread, where
    // a list that has gone by then drops it with its pending events.
    const auto error = m_watcher.Watch(m_folder, [this](nw::os::FolderChange change, const fs::path& name) {
        // The name is captured by copy, so the queued call keeps its own path.
        CallAfter([this, change, name] { OnFolderChange(change, name); });
    });
    (void)error; // an unwatchable folder is still listed; it only does not refresh by itself
}

void CFolderListView::OnFolderChange(nw::os::FolderChange change, const fs::path& name)
{
    std::error_code error;
    switch (change) {
    // Modified changes are dropped. Other changes only restart the one-second timer, so a burst of
    // changes gives one refill a second after the last.
    case nw::os::FolderChange::Added:
        // Only a file still present counts: a temporary file created and removed at once does not.
        if (!fs::exists(m_folder / name, error)) return;
        break;
    case nw::os::FolderChange::Removed:
    case nw::os::FolderChange::Renamed:
    case nw::os::FolderChange::Changed:
        break;
    case nw::os::FolderChange::Modified:
        return;
    }
    // Only the most recent path is kept; OnTimer clears it.
    m_pendingRefresh = m_folder / name;
    m_refreshTimer.StartOnce(1000);
}

void CFolderListView::OnTimer(wxTimerEvent&)
{
    m_refreshTimer.Stop();
    m_pendingRefresh.clear();
    Refill();
}

bool CFolderListView::OnFileOperation(const fs::path& path)
{
    if (m_folder.empty() || path.empty()) return false;
    // The paths are compared only lexically, after normalisation; a file in a subfolder of the
    // shown folder does not match. Returns whether the list was refilled.
    if (path.parent_path().lexically_normal() != m_folder.lexically_normal()) return false;
    Refill();
    return true;
}

} // namespace nw::workspace::ui
