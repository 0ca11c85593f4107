// Temporary file, fsync, rename: the recipe for a save that can't leave a half-written file; and the
// cleaning up after saves that were killed.
#include "base/core/SafeSave.h"

#include "base/core/OsLayer.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nw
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

// Temporary files are named `.NAME.nwsave-PID-XXXXXX`; the copy of the old content an in-place write
// keeps is `.NAME.nwold-PID-XXXXXX` with the same six characters as its new content's file.
constexpr std::string_view kSaveTag = ".nwsave-";
constexpr std::string_view kOldTag = ".nwold-";
// A name may have 255 bytes: the temporary one takes a shortened copy so that it fits too.
constexpr std::size_t kNameKept = 200;
// A temporary file of a program that left no process id in its name is stale once this old.
constexpr std::int64_t kNamelessStaleNs = 10LL * 60 * 1'000'000'000;

std::string TempPrefix(const fs::path& target, std::string_view tag)
{
    std::string prefix = ".";
    prefix += target.filename().string().substr(0, kNameKept);
    prefix += tag;
    prefix += std::to_string(os::CurrentProcessId());
    prefix += '-';
    return prefix;
}

fs::path FolderOf(const fs::path& target)
{
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

std::optional<std::string> ReadWhole(const fs::path& path, std::error_code& error)
{
    const os::File file = os::OpenForReading(path, error, os::Wait::No);
    if (!file.IsOpen()) return std::nullopt;
    std::string bytes;
    char block[64 * 1024];
    for (;;) {
        const std::size_t got = os::Read(file, block, sizeof block, error);
        if (error) return std::nullopt;
        if (got == 0) return bytes;
        bytes.append(block, got);
    }
}

std::error_code WriteInPlace(const os::File& file, std::string_view bytes)
{
    std::error_code error;
    // Grow first, then write, then cut: a full disk fails before any old byte is overwritten.
    const auto info = os::Stat(file, error);
    if ((info ? info->size : 0) < bytes.size()) {
        if ((error = os::Reserve(file, bytes.size()))) return error;
    }
    if ((error = os::WriteAll(file, bytes)) || (error = os::Truncate(file, bytes.size()))
        || (error = os::Sync(file)))
        return error;
    return {};
}

// Writes a new file beside `target` through `fill`, gives it `permissions` (and the owner of `owner`,
// where we may), flushes it, renames it over the target and flushes the folder.
template <class Fill>
SaveResult ReplaceThroughTemporary(
    const fs::path& target, std::uint32_t permissions, const os::FileInfo* owner, Fill&& fill)
{
    const fs::path folder = FolderOf(target);
    std::error_code error;
    auto temp = os::CreateTempFile(folder, TempPrefix(target, kSaveTag), "", error);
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

// A file with several hard links keeps them: it is written in place, but only after the whole new
// content and a copy of the old one are on disk beside it, so a write cut short can be finished.
SaveResult WriteHardLinked(const fs::path& target, std::string_view bytes)
{
    const fs::path folder = FolderOf(target);
    std::error_code error;
    os::File file = os::OpenForWriting(target, error);
    if (!file.IsOpen()) return Fail(error);
    const auto oldBytes = ReadWhole(target, error);
    if (!oldBytes) return Fail(error);
    auto fresh = os::CreateTempFile(folder, TempPrefix(target, kSaveTag), "", error);
    if (!fresh) return Fail(error);
    const fs::path freshPath = fresh->path;
    auto oldCopy = os::CreateTempFile(folder, TempPrefix(target, kSaveTag), "", error);
    if (!oldCopy) {
        fresh->file = os::File();
        (void)os::RemoveFile(freshPath);
        return Fail(error);
    }
    // The copy of the old content gets its name only when it is complete, the new content's six
    // characters pairing the two.
    const std::string freshName = freshPath.filename().string();
    fs::path keptPath = folder / (TempPrefix(target, kOldTag) + freshName.substr(freshName.size() - 6));
    auto cleanUp = [&](const std::error_code& why) {
        fresh->file = os::File();
        oldCopy->file = os::File();
        (void)os::RemoveFile(oldCopy->path);
        (void)os::RemoveFile(keptPath);
        (void)os::RemoveFile(freshPath);
        return Fail(why);
    };
    if ((error = os::WriteAll(fresh->file, bytes)) || (error = os::Sync(fresh->file))
        || (error = fresh->file.Close()))
        return cleanUp(error);
    if ((error = os::WriteAll(oldCopy->file, *oldBytes)) || (error = os::Sync(oldCopy->file))
        || (error = oldCopy->file.Close()) || (error = os::Rename(oldCopy->path, keptPath)))
        return cleanUp(error);
    (void)os::SyncFolder(folder);
    if ((error = WriteInPlace(file, bytes)) || (error = file.Close())) {
        // The old content goes back. Should that fail too, its copy stays beside the file (and the
        // new content goes, so that nothing later finishes a save that was reported as failed).
        if (!WriteInPlace(file, *oldBytes)) return cleanUp(error);
        fresh->file = os::File();
        (void)os::RemoveFile(freshPath);
        return Fail(error);
    }
    (void)os::RemoveFile(keptPath);
    (void)os::RemoveFile(freshPath);
    return {};
}

// A device or a FIFO takes the bytes as they come; it has nothing to replace, cut or flush.
SaveResult WriteToDevice(const fs::path& target, std::string_view bytes)
{
    std::error_code error;
    os::File file = os::OpenForWriting(target, error);
    if (!file.IsOpen()) return Fail(error);
    if ((error = os::WriteAll(file, bytes)) || (error = file.Close())) return Fail(error);
    return {};
}

// Follows a chain of symbolic links to the name it ends at (which need not exist yet).
std::optional<fs::path> ResolveLinks(fs::path path, std::error_code& error)
{
    for (int hops = 0; hops < 40; ++hops) {
        const auto info = os::Stat(path, os::Links::DontFollow, error);
        if (!info) {
            if (error == std::errc::no_such_file_or_directory) {
                error.clear();
                return path;
            }
            return std::nullopt;
        }
        if (info->kind != os::FileKind::Link) return path;
        const fs::path next = fs::read_symlink(path, error);
        if (error) return std::nullopt;
        path = next.is_absolute() ? next : FolderOf(path) / next;
    }
    error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return std::nullopt;
}

// What a temporary name tells: the target's (maybe shortened) name, the process, the pairing code.
struct TempName {
    std::string target;
    bool old = false;
    std::optional<std::uint32_t> pid;
    std::string code;
};

std::optional<TempName> ParseTempName(std::string_view name)
{
    if (name.size() < 2 || name[0] != '.') return std::nullopt;
    for (const auto tag : { kSaveTag, kOldTag }) {
        const auto at = name.rfind(tag);
        if (at == std::string_view::npos || at < 2) continue;
        const std::string_view rest = name.substr(at + tag.size());
        TempName parsed { std::string(name.substr(1, at - 1)), tag == kOldTag, std::nullopt, {} };
        const auto dash = rest.find('-');
        if (dash == std::string_view::npos) {
            if (rest.size() != 6 || parsed.old) return std::nullopt;
            parsed.code = std::string(rest);
            return parsed;
        }
        const std::string_view digits = rest.substr(0, dash);
        if (digits.empty() || digits.size() > 10 || rest.size() - dash - 1 != 6) return std::nullopt;
        std::uint64_t pid = 0;
        for (const char c : digits) {
            if (c < '0' || c > '9') return std::nullopt;
            pid = pid * 10 + static_cast<std::uint64_t>(c - '0');
        }
        if (pid > 0xFFFFFFFFu) return std::nullopt;
        parsed.pid = static_cast<std::uint32_t>(pid);
        parsed.code = std::string(rest.substr(dash + 1));
        return parsed;
    }
    return std::nullopt;
}

// True when `now` is what an in-place write from `before` to `after` leaves when it stops part way:
// the new content's start, then the old content's rest (zeros where the file had been grown).
bool IsCutShortWrite(std::string_view now, std::string_view before, std::string_view after)
{
    const std::size_t grown = std::max(before.size(), after.size());
    if (now.size() != before.size() && now.size() != grown) return false;
    std::size_t same = 0;
    while (same < now.size() && same < after.size() && now[same] == after[same])
        ++same;
    for (std::size_t i = same; i < now.size(); ++i) {
        const char was = i < before.size() ? before[i] : '\0';
        if (now[i] != was) return false;
    }
    return true;
}

// Finishes an in-place write that was cut short, when the target shows that and nothing else.
void FinishCutShortWrite(
    const fs::path& folder, const TempName& kept, const fs::path& keptPath, const fs::path& freshPath)
{
    std::error_code error;
    fs::path target = folder / kept.target;
    if (kept.target.size() >= kNameKept) {
        // A shortened name: only one file of the folder may begin with it.
        std::optional<fs::path> only;
        os::FolderReader reader(folder);
        os::FolderEntry entry;
        int matches = 0;
        while (reader.Next(entry)) {
            if (entry.name.starts_with(kept.target) && entry.name.size() > kept.target.size()) {
                only = folder / std::string(entry.name);
                ++matches;
            }
        }
        if (matches != 1) return;
        target = *only;
    }
    const auto now = ReadWhole(target, error);
    const auto before = ReadWhole(keptPath, error);
    const auto after = ReadWhole(freshPath, error);
    if (!now || !before || !after || *now == *after || *now == *before) return;
    if (!IsCutShortWrite(*now, *before, *after)) return; // changed since by someone else: theirs stands
    os::File file = os::OpenForWriting(target, error);
    if (file.IsOpen() && !WriteInPlace(file, *after)) (void)file.Close();
}

} // namespace

std::size_t RemoveStaleSaveFiles(const fs::path& folder)
{
    struct Found {
        fs::path path;
        TempName name;
    };
    std::vector<Found> stale;
    {
        os::FolderReader reader(folder);
        if (!reader.IsOpen()) return 0;
        os::FolderEntry entry;
        while (reader.Next(entry)) {
            if (entry.name.size() < 2 || entry.name[0] != '.'
                || entry.name.find(".nw") == std::string_view::npos)
                continue;
            auto parsed = ParseTempName(entry.name);
            if (!parsed) continue;
            fs::path path = folder / std::string(entry.name);
            std::error_code error;
            const auto info = os::Stat(path, os::Links::DontFollow, error);
            if (!info || info->kind != os::FileKind::Regular) continue;
            // A file of a process that still runs (and ran when the file was made) is a save in progress.
            if (parsed->pid) {
                if (os::ProcessRunsSince(*parsed->pid, info->modifiedNs)) continue;
            } else {
                const auto age = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count()
                    - info->modifiedNs;
                if (age < kNamelessStaleNs) continue;
            }
            stale.push_back({ std::move(path), std::move(*parsed) });
        }
    }
    // Cut-short in-place writes first, while both of their copies are still there.
    for (const auto& kept : stale) {
        if (!kept.name.old) continue;
        for (const auto& fresh : stale) {
            if (!fresh.name.old && fresh.name.pid == kept.name.pid && fresh.name.code == kept.name.code
                && fresh.name.target == kept.name.target)
                FinishCutShortWrite(folder, kept.name, kept.path, fresh.path);
        }
    }
    std::size_t removed = 0;
    for (const auto& found : stale)
        removed += os::RemoveFile(found.path) ? 0 : 1;
    return removed;
}

SaveResult WriteFileSafely(const fs::path& target, std::string_view bytes, LinkPolicy links)
{
    if (target.empty() || !target.has_filename()) return Fail(std::errc::invalid_argument);
    std::error_code error;
    fs::path path = target;
    auto old = os::Stat(path, os::Links::DontFollow, error);
    if (old && old->kind == os::FileKind::Link && links == LinkPolicy::WriteThrough) {
        const auto resolved = ResolveLinks(path, error);
        if (!resolved) return Fail(error);
        path = *resolved;
        old = os::Stat(path, os::Links::DontFollow, error);
    }
    if (old && old->kind == os::FileKind::Folder) return Fail(std::errc::is_a_directory);
    if (old && old->kind == os::FileKind::Other) {
        if (links == LinkPolicy::WriteThrough) return WriteToDevice(path, bytes);
        return Fail(std::errc::invalid_argument); // a file of our own never replaces a device
    }
    (void)RemoveStaleSaveFiles(FolderOf(path));
    if (old && old->kind == os::FileKind::Regular && old->links > 1 && links == LinkPolicy::WriteThrough)
        return WriteHardLinked(path, bytes);
    // An old file keeps its own mode; the mode bits of a symbolic link being replaced mean nothing.
    const bool keepMode = old && old->kind == os::FileKind::Regular;
    return ReplaceThroughTemporary(path, keepMode ? old->permissions : os::NewFilePermissions(),
        keepMode ? &*old : nullptr, [&](const os::File& file) { return os::WriteAll(file, bytes); });
}

SaveResult CopyFileSafely(const fs::path& source, const fs::path& target)
{
    if (target.empty() || !target.has_filename()) return Fail(std::errc::invalid_argument);
    std::error_code error;
    // Without waiting: a FIFO in the source's place must not hold the save up (it is refused below).
    const os::File in = os::OpenForReading(source, error, os::Wait::No);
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

} // namespace nw
