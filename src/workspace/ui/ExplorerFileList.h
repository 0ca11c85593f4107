// The Files pane's file list: the files of one folder that pass the filter, in a virtual report list
// (rows are drawn from the records on demand, so a folder of many thousand files lists at once), kept
// current by a folder watcher.
#pragma once

#include "base/core/OsLayer.h"
#include "base/core/Settings.h"
#include "workspace/core/ExplorerModel.h"

#include <wx/listctrl.h>
#include <wx/timer.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace nw::workspace::ui
{

class CFolderListView final : public wxListCtrl
{
public:
    // The one-second refresh timer after a change in the folder.
    static constexpr int kRefreshTimerId = 19760;

    CFolderListView(wxWindow* parent, ISettingsStore& settings);
    ~CFolderListView() override;

    // Lists `folder` with the current masks, or with the masks of `filter` when one is given.
    void Fill(
        const std::filesystem::path& folder, const std::optional<std::u16string>& filter = std::nullopt);
    // Lists the shown folder again, keeping the scroll position and the first selected row.
    void Refill();
    void SetFilter(std::u16string_view filter);
    // A header click: sorts by the column (0 Name, 1 Type, 2 Size, 3 Modified).
    void SortByColumn(int column);
    // Writes the column widths and the order to the settings.
    void StoreState() const;

    [[nodiscard]] const std::filesystem::path& Folder() const noexcept { return m_folder; }
    [[nodiscard]] const std::vector<FileRecord>& Files() const noexcept { return m_files; }
    // The selected rows' records, in list order.
    [[nodiscard]] std::vector<const FileRecord*> SelectedFiles() const;
    [[nodiscard]] const FileRecord* FileAt(long row) const;
    [[nodiscard]] long RowOf(const std::filesystem::path& path) const;
    [[nodiscard]] bool IsWatching() const noexcept { return m_watcher.IsWatching(); }
    // Why the shown folder could not be read; empty when it could.
    [[nodiscard]] std::error_code ReadError() const noexcept { return m_readError; }
    [[nodiscard]] const SortState& Order() const noexcept { return m_sort; }
    [[nodiscard]] int ShownDirection() const noexcept { return m_direction; }
    // A change the watcher reported (or a file created elsewhere): refills after a second.
    void OnFolderChange(nw::os::FolderChange change, const std::filesystem::path& name);
    // The change of a file operation elsewhere: refills at once when `path` lies in the shown folder.
    bool OnFileOperation(const std::filesystem::path& path);

protected:
    wxString OnGetItemText(long item, long column) const override;
    int OnGetItemColumnImage(long item, long column) const override;

private:
    void SortRecords();
    void Watch();
    void OnTimer(wxTimerEvent& event);

    ISettingsStore& m_settings;
    std::filesystem::path m_folder;
    std::vector<std::u16string> m_masks;
    std::vector<FileRecord> m_files;
    std::error_code m_readError;
    SortState m_sort;
    int m_direction = -1;
    std::filesystem::path m_pendingRefresh;
    wxTimer m_refreshTimer;
    nw::os::FolderWatcher m_watcher;
};

} // namespace nw::workspace::ui
