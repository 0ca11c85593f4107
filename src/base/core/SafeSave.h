// Writing a file so that a failure at any moment leaves either the old or the new content, never half.
#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace nw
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
    WriteThrough, // the link stays a link (a user's document)
    Replace, // put a new plain file in its place (a file of our own, such as a backup)
};

// Writes `bytes` to `target`: a new file in the same folder, flushed to disk, given the target's
// permission bits, then renamed over the target and the folder flushed. On failure, or when the
// program is killed at any moment, the target is as it was or wholly new.
// With WriteThrough a symbolic link is followed to its final file, which is replaced the same way (the
// link stays a link). A file with several hard links is written in place, so that every name keeps
// seeing it, but only once the whole new content sits in a temporary file beside it and a copy of the
// old content exists; a write cut short there is finished from them by RemoveStaleSaveFiles. A device
// or a FIFO is written to, never replaced.
[[nodiscard]] SaveResult WriteFileSafely(
    const std::filesystem::path& target, std::string_view bytes, LinkPolicy links = LinkPolicy::WriteThrough);

// Removes what saves killed in `folder` left: temporary files of ours whose process is gone. An in-place
// write of a hard-linked file that was cut short is finished first (the target shows exactly the
// pattern of such a write: the new content's start, then the old content's rest). Returns how many
// files went. Each save does this for its own folder; the program does it at start for the folders of
// the recent files.
std::size_t RemoveStaleSaveFiles(const std::filesystem::path& folder);

// Copies the content of `source` (following a link) to `target` the same safe way, in blocks, with
// the source's permission bits; a link at `target` is replaced, never written through. On failure the
// target is as it was.
[[nodiscard]] SaveResult CopyFileSafely(
    const std::filesystem::path& source, const std::filesystem::path& target);

[[nodiscard]] SaveError ClassifySaveError(const std::error_code& code) noexcept;

} // namespace nw
