// The resource library: a folder of text snippets ("Packages" in the user's data folder) shown as a
// tree, whose files are inserted into the active document.
#pragma once

#include "base/core/LineEnds.h"
#include "base/core/TextTypes.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace nw::workspace
{

// The library's folder under the user's data folder.
inline constexpr std::u16string_view kLibraryFolderName = u"Packages";
[[nodiscard]] std::filesystem::path LibraryFolderIn(const std::filesystem::path& userDataFolder);

struct LibraryEntry {
    std::filesystem::path path;
    std::u16string name;
    bool folder = false;
};

// The entries of one folder: folders first, then files, each group by name without regard to case
// (names equal but for case keep a fixed order). Hidden entries (a leading dot) and anything that is
// neither a folder nor a regular file are left out. A folder that cannot be read gives no entries and
// its reason in `error`; a missing folder is not an error, just empty.
[[nodiscard]] std::vector<LibraryEntry> ListLibraryFolder(
    const std::filesystem::path& folder, std::error_code& error);

// Larger files are not inserted: a library item is a snippet, not a document.
inline constexpr std::uintmax_t kMaxLibraryFileBytes = 1024 * 1024;

// Stable numbers: the window side picks its message by them.
enum class LibraryReadError : std::int32_t { None = 0, Unreadable = 1, TooLarge = 2, NotText = 3 };

struct LibraryFileText {
    std::string utf8; // without a byte-order mark
    LibraryReadError error = LibraryReadError::None;
};

// Reads a library file for insertion: it must be a regular file of at most `maxBytes` bytes holding
// UTF-8 text (no NUL bytes; a byte-order mark is dropped).
[[nodiscard]] LibraryFileText ReadLibraryFile(
    const std::filesystem::path& file, std::uintmax_t maxBytes = kMaxLibraryFileBytes);

// Inserted text takes the document's line ends.
using nw::WithLineEnds;

} // namespace nw::workspace
