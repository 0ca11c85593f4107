// Listing the library folder and reading its files for insertion.
#include "workspace/core/ResourceLibrary.h"

#include "base/core/Utf16.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace nw::workspace
{

namespace fs = std::filesystem;

fs::path LibraryFolderIn(const fs::path& userDataFolder)
{
    return userDataFolder / fs::path(kLibraryFolderName);
}

std::vector<LibraryEntry> ListLibraryFolder(const fs::path& folder, std::error_code& error)
{
    // Cleared up front: a missing folder, or a path that is not a folder, returns empty with no
    // error set.
    error.clear();
    std::vector<LibraryEntry> entries;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return entries;
    // Entries the process may not open are skipped instead of failing the whole listing.
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    if (ec) {
        error = ec;
        return entries;
    }
    // `increment(ec)` reports failure through `ec` instead of throwing. An error ends the loop,
    // and the check after it discards the partial list.
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        const auto name = it->path().filename().u16string();
        // A leading dot hides the entry. The empty test guards `front()`.
        if (name.empty() || name.front() == u'.') continue;
        // A link counts as what it points at; a dangling one is left out.
        std::error_code kindError;
        const auto status = fs::status(it->path(), kindError);
        if (kindError) continue;
        if (fs::is_directory(status))
            entries.push_back({ it->path(), name, true });
        else if (fs::is_regular_file(status))
            entries.push_back({ it->path(), name, false });
    }
    if (ec) {
        error = ec;
        entries.clear();
        return entries;
    }
    std::sort(entries.begin(), entries.end(), [](const LibraryEntry& a, const LibraryEntry& b) {
        // Differing kinds decide alone: the folder sorts before the file.
        if (a.folder != b.folder) return a.folder;
        if (const int c = CompareNoCase(a.name, b.name); c != 0) return c < 0;
        // Names equal but for case fall back to code-unit order, giving a fixed result: "A.txt"
        // (0x41) before "a.txt" (0x61).
        return a.name < b.name;
    });
    return entries;
}

LibraryFileText ReadLibraryFile(const fs::path& file, std::uintmax_t maxBytes)
{
    LibraryFileText result;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        result.error = LibraryReadError::Unreadable;
        return result;
    }
    const auto size = fs::file_size(file, ec);
    if (ec) {
        result.error = LibraryReadError::Unreadable;
        return result;
    }
    // Checked before opening, so a file known to be too large is never read.
    if (size > maxBytes) {
        result.error = LibraryReadError::TooLarge;
        return result;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        result.error = LibraryReadError::Unreadable;
        return result;
    }
    // The size may have changed since it was asked: never read more than the limit allows.
    std::string bytes(static_cast<std::size_t>(maxBytes) + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A short read sets eof and fail but not bad, so only bad counts as an error; `gcount` gives
    // the bytes actually read.
    if (in.bad()) {
        result.error = LibraryReadError::Unreadable;
        return result;
    }
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > maxBytes) {
        result.error = LibraryReadError::TooLarge;
        return result;
    }
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    // The mark is stripped before the NUL and UTF-8 checks, so it neither fails them nor reaches
    // the result.
    if (bytes.starts_with(kBom)) bytes.erase(0, kBom.size());
    if (bytes.find('\0') != std::string::npos || !IsValidUtf8(bytes)) {
        result.error = LibraryReadError::NotText;
        return result;
    }
    result.utf8 = std::move(bytes);
    return result;
}

} // namespace nw::workspace
