// Temporary file, fsync, rename: the POSIX recipe for a save that can't leave a half-written file.
#include "documents/core/SafeSave.h"

#include <cerrno>
#include <string>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <fstream>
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
    if (static_cast<std::size_t>(st.st_size) < bytes.size() && ::posix_fallocate(fd, 0, static_cast<off_t>(bytes.size())) != 0) {
        const int err = errno ? errno : ENOSPC;
        ::close(fd);
        return Fail(err);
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

SaveResult WriteFileSafely(const fs::path& target, std::string_view bytes)
{
    if (target.empty() || !target.has_filename()) return Fail(EINVAL);
    struct stat st {};
    const bool exists = ::lstat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return Fail(EISDIR);
    if (exists && (S_ISLNK(st.st_mode) || (S_ISREG(st.st_mode) && st.st_nlink > 1))) return WriteInPlace(target, bytes);

    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string temp = (folder / ("." + target.filename().string() + ".nwsave-XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return Fail(errno);
    auto abandon = [&](int err) {
        ::close(fd);
        ::unlink(temp.c_str());
        return Fail(err);
    };
    // A new file gets the usual mode for documents (0666 less the umask); an old one keeps its own.
    mode_t mode;
    if (exists) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (!WriteAll(fd, bytes) || ::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) return abandon(errno);
    if (exists && (st.st_uid != ::geteuid() || st.st_gid != ::getegid())) {
        // Keep the owner and group where we may (root editing a user's file); a failure is no reason to stop.
        [[maybe_unused]] const int ignored = ::fchown(fd, st.st_uid, st.st_gid);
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

#else

SaveResult WriteFileSafely(const fs::path& target, std::string_view bytes)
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

#endif

} // namespace nw::documents
