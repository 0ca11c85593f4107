// Temporary file, fsync, rename: the POSIX recipe for a save that can't leave a half-written file.
#include "documents/core/SafeSave.h"

#include <cerrno>
#include <memory>
#include <string>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <fstream>
#include <iterator>
#endif

namespace nw::documents {

namespace fs = std::filesystem;

SaveError ClassifySaveError(const std::error_code& code) noexcept
{
    if (!code) return SaveError::None;
    if (code == std::errc::no_such_file_or_directory || code == std::errc::not_a_directory) return SaveError::NotFound;
    if (code == std::errc::is_a_directory || code == std::errc::invalid_argument ||
        code == std::errc::filename_too_long)
        return SaveError::BadPath;
    if (code == std::errc::permission_denied || code == std::errc::operation_not_permitted ||
        code == std::errc::read_only_file_system)
        return SaveError::AccessDenied;
    if (code == std::errc::no_space_on_device || code == std::errc::file_too_large) return SaveError::DiskFull;
    return SaveError::Other;
}

namespace {

SaveResult Fail(int err)
{
    SaveResult r;
    r.code.assign(err, std::generic_category());
    r.error = ClassifySaveError(r.code);
    return r;
}

#ifndef _WIN32

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

SaveResult WriteInPlace(const fs::path& target, std::string_view bytes)
{
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return Fail(errno);
    // Grow first, then write, then cut: a full disk fails before any old byte is overwritten.
    struct stat st {};
    ::fstat(fd, &st);
    if (static_cast<std::size_t>(st.st_size) < bytes.size()) {
        // posix_fallocate returns its error instead of setting errno.
        if (const int err = ::posix_fallocate(fd, 0, static_cast<off_t>(bytes.size())); err != 0) {
            ::close(fd);
            return Fail(err);
        }
    }
    if (!WriteAll(fd, bytes) || ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 || ::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return Fail(err);
    }
    if (::close(fd) != 0) return Fail(errno);
    return {};
}

#endif

} // namespace

#ifndef _WIN32

namespace {

// Writes a new file beside `target` through `fill`, gives it `mode` (and the owner in `owner`, where
// we may), flushes it, renames it over the target and flushes the folder.
template <class Fill>
SaveResult ReplaceThroughTemporary(const fs::path& target, mode_t mode, const struct stat* owner, Fill&& fill)
{
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // A name may have 255 bytes: the temporary one takes a shortened copy so that it fits too.
    std::string leaf = ".";
    leaf += target.filename().string().substr(0, 200);
    leaf += ".nwsave-XXXXXX";
    std::string temp = (folder / leaf).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return Fail(errno);
    auto abandon = [&](int err) {
        ::close(fd);
        ::unlink(temp.c_str());
        return Fail(err);
    };
    if (const int err = fill(fd); err != 0) return abandon(err);
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) return abandon(errno);
    if (owner && (owner->st_uid != ::geteuid() || owner->st_gid != ::getegid())) {
        // Keep the owner and group where we may (root editing a user's file); a failure is no reason to stop.
        [[maybe_unused]] const int ignored = ::fchown(fd, owner->st_uid, owner->st_gid);
    }
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return Fail(err);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return Fail(err);
    }
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

// The usual mode for a new document: 0666 less the umask.
mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

SaveResult WriteFileSafely(const fs::path& target, std::string_view bytes, LinkPolicy links)
{
    if (target.empty() || !target.has_filename()) return Fail(EINVAL);
    struct stat st {};
    const bool exists = ::lstat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return Fail(EISDIR);
    const bool link = exists && (S_ISLNK(st.st_mode) || (S_ISREG(st.st_mode) && st.st_nlink > 1));
    if (link && links == LinkPolicy::WriteThrough) return WriteInPlace(target, bytes);
    // An old file keeps its own mode; the mode bits of a symbolic link being replaced mean nothing.
    const bool keepMode = exists && !S_ISLNK(st.st_mode);
    return ReplaceThroughTemporary(target, keepMode ? (st.st_mode & 07777) : NewFileMode(), keepMode ? &st : nullptr,
                                   [&](int fd) { return WriteAll(fd, bytes) ? 0 : errno; });
}

SaveResult CopyFileSafely(const fs::path& source, const fs::path& target)
{
    if (target.empty() || !target.has_filename()) return Fail(EINVAL);
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return Fail(errno);
    struct stat from {};
    const int statError = ::fstat(in, &from) != 0 ? errno : S_ISDIR(from.st_mode) ? EISDIR
        : !S_ISREG(from.st_mode)                                            ? EINVAL
                                                                            : 0;
    if (statError != 0) {
        ::close(in);
        return Fail(statError);
    }
    struct stat to {};
    if (::lstat(target.c_str(), &to) == 0 && S_ISDIR(to.st_mode)) {
        ::close(in);
        return Fail(EISDIR);
    }
    const SaveResult result = ReplaceThroughTemporary(target, from.st_mode & 07777, &from, [&](int fd) {
        static constexpr std::size_t kBlock = 1 << 20;
        const auto block = std::make_unique<char[]>(kBlock);
        for (;;) {
            const ssize_t got = ::read(in, block.get(), kBlock);
            if (got < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            if (got == 0) return 0;
            if (!WriteAll(fd, std::string_view(block.get(), static_cast<std::size_t>(got)))) return errno;
        }
    });
    ::close(in);
    return result;
}

#else

SaveResult WriteFileSafely(const fs::path& target, std::string_view bytes, LinkPolicy)
{
    const fs::path temp = target.parent_path() / (target.filename().wstring() + L".nwsave");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) return Fail(EIO);
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        return Fail(EACCES);
    }
    return {};
}

SaveResult CopyFileSafely(const fs::path& source, const fs::path& target)
{
    std::ifstream in(source, std::ios::binary);
    if (!in) return Fail(ENOENT);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return Fail(EIO);
    return WriteFileSafely(target, bytes, LinkPolicy::Replace);
}

#endif

} // namespace nw::documents
