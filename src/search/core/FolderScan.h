// The folder scan of Find in Files: every entry of a folder, in a stable order, the matching files
// appended where they are met and subfolders scanned in place.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nw::search
{

struct ListedFile {
    std::string path; // the bytes the file system knows it by
    std::u16string displayPath; // how output lines name it
    bool regular = false; // the folder listing already said it is a regular file
};

using CancelRequested = std::function<bool()>;
// Gets the matching files of one folder at a time, in order.
using FilesFound = std::function<void(std::vector<ListedFile>&& files)>;

// Scans `folder` (a path without trailing separator, or "/"). All entries count, hidden ones too,
// except "." and "..". Entries come in the order of their upper-cased names, as NTFS lists them:
// the order the Linux file system returns is arbitrary, and output must not change between runs.
// A link to a folder is followed unless it leads back into a folder being scanned (a loop); any
// entry that is not a folder is a file here (a FIFO or a dangling link is listed and later skipped
// as unreadable). Returns false when a cancel request ended the scan. A folder that can't be read
// adds nothing.
bool ScanFolder(std::u16string_view folder, const std::vector<std::u16string>& masks, bool subfolders,
    const CancelRequested& cancelled, const FilesFound& found);

} // namespace nw::search
