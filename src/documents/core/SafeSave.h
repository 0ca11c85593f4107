// Writing a file so that a failure at any moment leaves either the old or the new content, never half.
#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace nw::documents
{

// Why a save failed; the numbers are stable because messages are chosen by them.
enum class SaveError : int {
    None = 0,
    NotFound = 1, // the folder does not exist
    BadPath = 2, // the name can't be a file (a folder, an empty name)
    AccessDenied = 3, // no permission to write the folder or the file
    DiskFull = 4, // no space left, or the file-size limit
    Other = 5,
};

struct SaveResult {
    SaveError error = SaveError::None;
    std::error_code code;
    [[nodiscard]] bool Ok() const noexcept { return error == SaveError::None; }
};

// What happens when the target is a symbolic link or has several hard links.
enum class LinkPolicy {
    WriteThrough, // write in place, so the link stays a link (a user's document)
    Replace, // put a new plain file in its place (a file of our own, such as a backup)
};

// Writes `bytes` to `target`: a new file in the same folder, flushed to disk, given the target's
// permission bits, then renamed over the target and the folder flushed. A symbolic link or a file
// with several hard links is written in place instead, so the link stays a link (the caller makes a
// backup first when it wants one). On failure the target is as it was.
[[nodiscard]] SaveResult WriteFileSafely(
    const std::filesystem::path& target, std::string_view bytes, LinkPolicy links = LinkPolicy::WriteThrough);

// Copies the content of `source` (following a link) to `target` the same safe way, in blocks, with
// the source's permission bits; a link at `target` is replaced, never written through. On failure the
// target is as it was.
[[nodiscard]] SaveResult CopyFileSafely(
    const std::filesystem::path& source, const std::filesystem::path& target);

[[nodiscard]] SaveError ClassifySaveError(const std::error_code& code) noexcept;

} // namespace nw::documents
