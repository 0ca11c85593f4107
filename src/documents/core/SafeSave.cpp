// Temporary file, fsync, rename: the recipe for a save that can't leave a half-written file.
#include "documents/core/SafeSave.h"

#include "base/core/OsLayer.h"

#include <memory>
#include <string>

namespace nw::documents
{

namespace fs = std::filesystem;

SaveError ClassifySaveError(const std::error_code& code) noexcept
{
    if (!code) return SaveError::None;
    if (code == std::errc::no_such_file_or_directory || code == std::errc::not_a_directory)
        return SaveError::NotFound;
    if (code == std::errc::is_a_directory || code == std::errc::invalid_argument
        || code == std::errc::filename_too_long)
        return SaveError::BadPath;
    if (code == std::errc::permission_denied || code == std::errc::operation_not_permitted
        || code == std::errc::read_only_file_system)
        return SaveError::AccessDenied;
    if (code == std::errc::no_space_on_device || code == std::errc::file_too_large)
        return SaveError::DiskFull;
    return SaveError::Other;
}

namespace
{

SaveResult Fail(const std::error_code& code)
{
    SaveResult r;
    r.code = code;
    r.error = ClassifySaveError(r.code);
    return r;
}

SaveResult Fail(std::errc code)
{
    return Fail(std::make_error_code(code));
}

SaveResult WriteInPlace(const fs::path& target, std::string_view bytes)
{
    std::error_code error;
    os::File file = os::OpenForWriting(target, error);
    if (!file.IsOpen()) return Fail(error);
    // Grow first, then write, then cut: a full disk fails before any old byte is overwritten.
    const auto info = os::Stat(file, error);
    if ((info ? info->size : 0) < bytes.size()) {
        if ((error = os::Reserve(file, bytes.size()))) return Fail(error);
    }
    if ((error = os::WriteAll(file, bytes)) || (error = os::Truncate(file, bytes.size()))
        || (error = os::Sync(file)))
        return Fail(error);
    if ((error = file.Close())) return Fail(error);
    return {};
}

// Writes a new file beside `target` through `fill`, gives it `permissions` (and the owner of `owner`,
// where we may), flushes it, renames it over the target and flushes the folder.
template <class Fill>
SaveResult ReplaceThroughTemporary(
    const fs::path& target, std::uint32_t permissions, const os::FileInfo* owner, Fill&& fill)
{
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // A name may have 255 bytes: the temporary one takes a shortened copy so that it fits too.
    std::string prefix = ".";
    prefix += target.filename().string().substr(0, 200);
    prefix += ".nwsave-";
    std::error_code error;
    auto temp = os::CreateTempFile(folder, prefix, "", error);
    if (!temp) return Fail(error);
    auto abandon = [&](const std::error_code& why) {
        temp->file = os::File();
        (void)os::RemoveFile(temp->path);
        return Fail(why);
    };
    if ((error = fill(temp->file))) return abandon(error);
    if ((error = os::SetPermissions(temp->file, permissions)) || (error = os::Sync(temp->file)))
        return abandon(error);
    // Keep the owner and group where we may (root editing a user's file); a failure is no reason to stop.
    if (owner) (void)os::CarryOverOwner(temp->file, *owner);
    if ((error = temp->file.Close())) return abandon(error);
    if ((error = os::Rename(temp->path, target))) return abandon(error);
    (void)os::SyncFolder(folder);
    return {};
}

} // namespace

SaveResult WriteFileSafely(const fs::path& target, std::string_view bytes, LinkPolicy links)
{
    if (target.empty() || !target.has_filename()) return Fail(std::errc::invalid_argument);
    std::error_code ignored;
    const auto old = os::Stat(target, os::Links::DontFollow, ignored);
    if (old && old->kind == os::FileKind::Folder) return Fail(std::errc::is_a_directory);
    const bool link
        = old && (old->kind == os::FileKind::Link || (old->kind == os::FileKind::Regular && old->links > 1));
    if (link && links == LinkPolicy::WriteThrough) return WriteInPlace(target, bytes);
    // An old file keeps its own mode; the mode bits of a symbolic link being replaced mean nothing.
    const bool keepMode = old && old->kind != os::FileKind::Link;
    return ReplaceThroughTemporary(target, keepMode ? old->permissions : os::NewFilePermissions(),
        keepMode ? &*old : nullptr, [&](const os::File& file) { return os::WriteAll(file, bytes); });
}

SaveResult CopyFileSafely(const fs::path& source, const fs::path& target)
{
    if (target.empty() || !target.has_filename()) return Fail(std::errc::invalid_argument);
    std::error_code error;
    const os::File in = os::OpenForReading(source, error);
    if (!in.IsOpen()) return Fail(error);
    const auto from = os::Stat(in, error);
    if (!from) return Fail(error);
    if (from->kind == os::FileKind::Folder) return Fail(std::errc::is_a_directory);
    if (from->kind != os::FileKind::Regular) return Fail(std::errc::invalid_argument);
    const auto to = os::Stat(target, os::Links::DontFollow, error);
    if (to && to->kind == os::FileKind::Folder) return Fail(std::errc::is_a_directory);
    return ReplaceThroughTemporary(target, from->permissions, &*from, [&](const os::File& out) {
        static constexpr std::size_t kBlock = 1 << 20;
        const auto block = std::make_unique<char[]>(kBlock);
        std::error_code failed;
        for (;;) {
            const std::size_t got = os::Read(in, block.get(), kBlock, failed);
            if (failed || got == 0) return failed;
            if ((failed = os::WriteAll(out, std::string_view(block.get(), got)))) return failed;
        }
    });
}

} // namespace nw::documents
