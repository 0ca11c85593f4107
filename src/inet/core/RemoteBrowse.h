// The decisions behind the remote file list, folder tree and the FTP page of the file dialog: which
// folder a listing shows, the order of its rows, the file-name field text, the stored column widths and
// the addresses that confirming the page hands back.
#pragma once

#include "inet/core/FtpListing.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nw::inet
{

// The folder a listing asks for. ".." goes one level up from `current`; with `relative` the name is
// taken below `current`, else from the root. "." and empty parts are dropped, ".." parts resolved, so
// the result is absolute, has no trailing slash and is "/" for the root. Backslashes count as slashes.
[[nodiscard]] std::string ResolveListTarget(std::string_view current, std::string_view name, bool relative);

// The parent entry ".." stands first in every folder but the root.
[[nodiscard]] inline bool IsRootFolder(std::string_view folder) noexcept
{
    return folder == "/" || folder == "\\" || folder.empty();
}

// One row of the remote list: the entry, or the parent entry ".." (a folder).
struct RemoteRow {
    RemoteEntry entry;
    bool parent = false;
};

// The rows of a folder in display order: the parent entry first (outside the root), then the folders,
// then the files; within each group by extension and then by the whole name, both without regard to
// case ("b.old" before "a.txt").
[[nodiscard]] std::vector<RemoteRow> ArrangeRemoteRows(
    std::string_view folder, std::vector<RemoteEntry> entries);

// The file-name field for the selected file names: one name as it is, several each in double quotes
// followed by a blank. Empty when nothing is selected.
[[nodiscard]] std::u16string SelectedNamesText(const std::vector<std::u16string>& names);

// A stored column width as the list shows it: below 0 becomes 0, above 600 becomes 600.
[[nodiscard]] std::int32_t ClampColumnWidth(std::int32_t width) noexcept;

// "ftp://<account>/folder/name" for a chosen remote file: '%', '?', '#' and blanks escaped in the
// path, doubled slashes between folder and name made single.
[[nodiscard]] std::u16string RemoteFileAddress(
    std::u16string_view account, std::u16string_view folder, std::u16string_view name);

// "12 bytes", "1.5 KB", "3.2 MB" for a size; empty when the server gave none.
[[nodiscard]] std::u16string FormatRemoteSize(const std::optional<std::uint64_t>& size);

// "2024-01-15  10:30" for an MLSD "modify" fact (UTC); a LIST date stays as the server wrote it.
[[nodiscard]] std::u16string FormatRemoteTime(std::string_view modified);

} // namespace nw::inet
