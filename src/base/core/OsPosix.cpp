// The POSIX form of the OS layer, as Linux with glibc provides it.
#ifndef _WIN32

#include "base/core/OsLayer.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <iconv.h>
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

// The process environment array, which StartProcess hands to posix_spawnp so the child inherits
// the same variables.
extern char** environ;

namespace nw::os
{
namespace
{

// Wraps the current errno as a generic_category error_code, so it must run right after the failing
// call, before anything else can overwrite errno.
std::error_code LastError() noexcept
{
    return { errno, std::generic_category() };
}

// Maps the file-type bits of st_mode to FileKind. Sockets, FIFOs and devices all fall to Other.
// Link only appears for an lstat result, because stat follows the link.
FileKind KindOf(mode_t mode) noexcept
{
    if (S_ISREG(mode)) return FileKind::Regular;
    if (S_ISDIR(mode)) return FileKind::Folder;
    if (S_ISLNK(mode)) return FileKind::Link;
    return FileKind::Other;
}

FileInfo InfoOf(const struct stat& st) noexcept
{
    FileInfo info;
    info.kind = KindOf(st.st_mode);
    info.size = static_cast<std::uint64_t>(st.st_size);
    // Whole seconds are scaled to nanoseconds and the sub-second part is added: tv_sec 12 with
    // tv_nsec 5 gives 12000000005.
    info.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    // Keeps only the low twelve mode bits (set-id, sticky and rwx) and drops the file type, so a
    // regular file's 0100644 becomes 0644.
    info.permissions = static_cast<std::uint32_t>(st.st_mode & 07777);
    info.links = static_cast<std::uint64_t>(st.st_nlink);
    info.owner = static_cast<std::uint32_t>(st.st_uid);
    info.group = static_cast<std::uint32_t>(st.st_gid);
    // Device plus inode names the file itself, so two paths that share these numbers are hard
    // links to one file.
    info.id = { static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino) };
    return info;
}

// Every descriptor is opened with O_CLOEXEC so spawned children never inherit it. On failure it
// returns a closed File with errno in error, and on success error is cleared. mode only matters
// when flags include O_CREAT.
File Open(const char* path, int flags, std::error_code& error, mode_t mode = 0)
{
    const int fd = ::open(path, flags | O_CLOEXEC, mode);
    if (fd < 0) {
        error = LastError();
        return {};
    }
    error.clear();
    return File(fd);
}

} // namespace

// Closes any descriptor this object holds before adopting the other's. The self-check stops a
// self-move from closing the descriptor and then taking back a dead number.
File& File::operator=(File&& other) noexcept
{
    if (this != &other) {
        if (IsOpen()) ::close(m_native);
        m_native = other.Release();
    }
    return *this;
}

File::~File()
{
    if (IsOpen()) ::close(m_native);
}

// Hands the descriptor to the caller and marks this object closed, so neither the destructor nor
// Close touches it afterwards.
File::Native File::Release() noexcept
{
    const Native native = m_native;
    m_native = kClosed;
    return native;
}

std::error_code File::Close() noexcept
{
    // A closed File reports success, so Close may be called more than once.
    if (!IsOpen()) return {};
    // Linux closes the descriptor even when close reports EINTR: never retry.
    return ::close(Release()) == 0 ? std::error_code() : LastError();
}

std::optional<FileInfo> Stat(const fs::path& path, Links links, std::error_code& error)
{
    return Stat(path.c_str(), links, error);
}

// With Links::Follow, stat describes a symlink's target; otherwise lstat describes the link
// itself. On failure (for example ENOENT) it returns nullopt with the code in error.
std::optional<FileInfo> Stat(const char* path, Links links, std::error_code& error)
{
    struct stat st {
    };
    const int rc = links == Links::Follow ? ::stat(path, &st) : ::lstat(path, &st);
    if (rc != 0) {
        error = LastError();
        return std::nullopt;
    }
    error.clear();
    return InfoOf(st);
}

// fstat goes by the open descriptor, so it still describes the file after it has been renamed or
// unlinked.
std::optional<FileInfo> Stat(const File& file, std::error_code& error)
{
    struct stat st {
    };
    if (::fstat(file.Handle(), &st) != 0) {
        error = LastError();
        return std::nullopt;
    }
    error.clear();
    return InfoOf(st);
}

File OpenForReading(const fs::path& path, std::error_code& error, Wait wait)
{
    return OpenForReading(path.c_str(), error, wait);
}

File OpenForReading(const char* path, std::error_code& error, Wait wait)
{
    // With Wait::No, O_NONBLOCK stops the open from hanging on a FIFO that has no writer, and
    // O_NOCTTY keeps a terminal from becoming the controlling terminal. The descriptor stays
    // non-blocking for later reads.
    return Open(path, wait == Wait::No ? O_RDONLY | O_NOCTTY | O_NONBLOCK : O_RDONLY, error);
}

File OpenForWriting(const fs::path& path, std::error_code& error)
{
    return Open(path.c_str(), O_WRONLY, error);
}

File CreateExclusively(const fs::path& path, std::error_code& error, std::uint32_t permissions)
{
    // O_CREAT|O_EXCL fails with file_exists when anything already has the name, a dangling symlink
    // included. MoveToTrash relies on exactly that error. The umask still reduces permissions.
    return Open(
        path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, error, static_cast<mode_t>(permissions));
}

// Retries only on EINTR and may return fewer than size bytes. A return of 0 with a cleared error
// means end of file. A return of 0 with error set means failure, which includes EAGAIN on a
// non-blocking file that has no data yet.
std::size_t Read(const File& file, char* into, std::size_t size, std::error_code& error) noexcept
{
    for (;;) {
        const ssize_t n = ::read(file.Handle(), into, size);
        if (n >= 0) {
            error.clear();
            return static_cast<std::size_t>(n);
        }
        if (errno != EINTR) {
            error = LastError();
            return 0;
        }
    }
}

// write may accept only part of the data, so the loop drops the written prefix and goes on: 10000
// bytes taken as 8192 and then 1808. On any error other than EINTR it returns, with some bytes
// possibly already written.
std::error_code WriteAll(const File& file, std::string_view bytes) noexcept
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(file.Handle(), bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return LastError();
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

std::error_code Reserve(const File& file, std::uint64_t size) noexcept
{
    // posix_fallocate returns its error instead of setting errno.
    const int err = ::posix_fallocate(file.Handle(), 0, static_cast<off_t>(size));
    return { err, std::generic_category() };
}

std::error_code Truncate(const File& file, std::uint64_t size) noexcept
{
    // Cuts the file to exactly size bytes, or extends it with zeros.
    return ::ftruncate(file.Handle(), static_cast<off_t>(size)) == 0 ? std::error_code() : LastError();
}

std::error_code Sync(const File& file) noexcept
{
    return ::fsync(file.Handle()) == 0 ? std::error_code() : LastError();
}

// An fsync on the folder's own descriptor makes recent creates, renames and removals in it
// durable. O_DIRECTORY makes the open fail with ENOTDIR for anything that is not a folder. The
// result is taken before close so close cannot replace errno.
std::error_code SyncFolder(const fs::path& folder) noexcept
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return LastError();
    const std::error_code result = ::fsync(fd) == 0 ? std::error_code() : LastError();
    ::close(fd);
    return result;
}

std::error_code SetPermissions(const File& file, std::uint32_t permissions) noexcept
{
    // Masking with 07777 keeps file-type bits in the argument from reaching fchmod.
    return ::fchmod(file.Handle(), static_cast<mode_t>(permissions & 07777)) == 0 ? std::error_code()
                                                                                  : LastError();
}

std::error_code SetPermissions(const fs::path& path, std::uint32_t permissions) noexcept
{
    return ::chmod(path.c_str(), static_cast<mode_t>(permissions & 07777)) == 0 ? std::error_code()
                                                                                : LastError();
}

std::error_code CarryOverOwner(const File& file, const FileInfo& like) noexcept
{
    // The fchown call is skipped when like already has this process's effective uid and gid.
    // Handing a file to another user usually needs privilege, so in that case the result is
    // typically EPERM.
    if (like.owner == ::geteuid() && like.group == ::getegid()) return {};
    return ::fchown(file.Handle(), static_cast<uid_t>(like.owner), static_cast<gid_t>(like.group)) == 0
        ? std::error_code()
        : LastError();
}

std::uint32_t NewFilePermissions() noexcept
{
    // The umask can only be read by setting it: put it straight back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // The new-file default is 0666 without the umask bits: a umask of 022 gives 0644, and 077
    // gives 0600.
    return 0666 & ~static_cast<std::uint32_t>(mask);
}

std::uint32_t CurrentUser() noexcept
{
    // The effective uid, which is the one the kernel checks for file access.
    return static_cast<std::uint32_t>(::geteuid());
}

std::error_code Rename(const fs::path& from, const fs::path& to) noexcept
{
    // rename atomically replaces an existing target on the same filesystem. Across filesystems it
    // fails with cross_device_link.
    return ::rename(from.c_str(), to.c_str()) == 0 ? std::error_code() : LastError();
}

std::error_code RemoveFile(const fs::path& path) noexcept
{
    // unlink removes one name only. For a folder it fails instead of removing it.
    return ::unlink(path.c_str()) == 0 ? std::error_code() : LastError();
}

std::error_code CreateFolder(const fs::path& path, std::uint32_t permissions) noexcept
{
    // The umask reduces permissions. An existing name yields file_exists, which EnsureTrashFolders
    // accepts.
    return ::mkdir(path.c_str(), static_cast<mode_t>(permissions)) == 0 ? std::error_code() : LastError();
}

std::optional<TempFile> CreateTempFile(
    const fs::path& folder, std::string_view prefix, std::string_view suffix, std::error_code& error)
{
    // The pattern is folder/prefix, six X and the suffix. mkostemps replaces the six X with random
    // characters in place, keeping the trailing suffix whose length it is given, so the buffer
    // afterwards holds the real name that becomes the returned path.
    std::string pattern = (folder / std::string(prefix)).string();
    pattern += "XXXXXX";
    pattern += suffix;
    // Created with O_CREAT|O_EXCL and mode 0600.
    const int fd = ::mkostemps(pattern.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd < 0) {
        error = LastError();
        return std::nullopt;
    }
    error.clear();
    return TempFile { File(fd), fs::path(std::move(pattern)) };
}

// Opens read-only and then takes a shared lock without waiting. If another holder has a write
// lock, fcntl fails (EAGAIN or EACCES) and a closed File is returned. The lock lasts as long as
// the returned descriptor stays open.
File OpenWithReadLock(const fs::path& path, std::error_code& error)
{
    File file = Open(path.c_str(), O_RDONLY, error);
    if (!file.IsOpen()) return file;
    // Zero-filled: l_start and l_len of 0 cover the whole file, however it grows, and an
    // open-file-description lock needs l_pid to be 0.
    struct flock lock {
    };
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
#ifdef F_OFD_SETLK
    // A classic POSIX lock would vanish when any other descriptor of this file in the process closes
    // (every load, backup and preview does that); a lock of the open file description does not.
    const int command = F_OFD_SETLK;
#else
    const int command = F_SETLK;
#endif
    if (::fcntl(file.Handle(), command, &lock) != 0) {
        error = LastError();
        return {};
    }
    return file;
}

FolderReader::FolderReader(const fs::path& folder) noexcept
    : FolderReader(folder.c_str())
{
}

// If opendir fails, m_impl stays null: IsOpen reports it, and Next and Id return nothing.
FolderReader::FolderReader(const char* folder) noexcept
    : m_impl(::opendir(folder))
{
}

FolderReader::~FolderReader()
{
    if (m_impl) ::closedir(static_cast<DIR*>(m_impl));
}

bool FolderReader::IsOpen() const noexcept
{
    return m_impl != nullptr;
}

// Reads device and inode through the open folder's descriptor, so they belong to the folder
// actually being listed even if its path has since changed.
std::optional<FileId> FolderReader::Id() const noexcept
{
    struct stat st {
    };
    if (!m_impl || ::fstat(::dirfd(static_cast<DIR*>(m_impl)), &st) != 0) return std::nullopt;
    return FileId { static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino) };
}

// Skips "." and "..". Uses d_type when the filesystem fills it. Symlinks and DT_UNKNOWN become
// Unknown so the caller can ask Resolve. A false return means either end of listing or a readdir
// error; the two look the same.
bool FolderReader::Next(FolderEntry& entry) noexcept
{
    if (!m_impl) return false;
    while (const dirent* d = ::readdir(static_cast<DIR*>(m_impl))) {
        const std::string_view name = d->d_name;
        if (name == "." || name == "..") continue;
        entry.name = name;
#ifdef _DIRENT_HAVE_D_TYPE
        entry.kind = d->d_type == DT_DIR                     ? EntryKind::Folder
            : d->d_type == DT_REG                            ? EntryKind::Regular
            : d->d_type == DT_LNK || d->d_type == DT_UNKNOWN ? EntryKind::Unknown
                                                             : EntryKind::Other;
#else
        entry.kind = EntryKind::Unknown;
#endif
        return true;
    }
    return false;
}

EntryKind FolderReader::Resolve(const FolderEntry& entry) const noexcept
{
    struct stat st {
    };
    // The name comes from a dirent, so it ends in a NUL.
    if (!m_impl || ::fstatat(::dirfd(static_cast<DIR*>(m_impl)), entry.name.data(), &st, 0) != 0)
        return EntryKind::Other;
    return S_ISDIR(st.st_mode) ? EntryKind::Folder
        : S_ISREG(st.st_mode)  ? EntryKind::Regular
                               : EntryKind::Other;
}

namespace
{

// The Path line of a .trashinfo file holds the absolute path URL-escaped, '/' kept.
std::string EscapeTrashPath(std::string_view path)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : path) {
        // The unsigned copy keeps bytes of 0x80 and above positive, so u >> 4 lands in 8..15 of
        // the table.
        const auto u = static_cast<unsigned char>(c);
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
            || c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += c;
        } else {
            // A byte outside the plain set becomes '%' and two uppercase hex digits: a space
            // (0x20) gives "%20". Multibyte UTF-8 is escaped byte by byte.
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

std::string LocalTimeStamp()
{
    const std::time_t now = std::time(nullptr);
    struct tm local {
    };
    ::localtime_r(&now, &local);
    char text[32];
    // Local time with no zone, in the form YYYY-MM-DDThh:mm:ss, is 19 characters, which fits the
    // 32-byte buffer.
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

std::error_code EnsureTrashFolders(const fs::path& trash)
{
    std::error_code error;
    // The parents are made with default permissions. The trash folder and its two subfolders are
    // made with 0700 so other users cannot list them. Folders that already exist are accepted with
    // whatever mode they have.
    fs::create_directories(trash.parent_path(), error);
    if (error) return error;
    for (const fs::path& folder : { trash, trash / "files", trash / "info" }) {
        if (const auto made = CreateFolder(folder, 0700); made && made != std::errc::file_exists) return made;
    }
    return {};
}

// "name", then "name.2", "name.3", ... with the extension kept last: the info file, created
// exclusively, reserves the name in files/ as well.
std::string TrashName(const fs::path& leaf, int attempt)
{
    if (attempt == 1) return leaf.string();
    // "report.txt" on attempt 3 gives "report.3.txt", "archive" gives "archive.2", ".bashrc" (stem
    // the whole name, no extension) gives ".bashrc.2", and "a.tar.gz" gives "a.tar.2.gz".
    return leaf.stem().string() + '.' + std::to_string(attempt) + leaf.extension().string();
}

} // namespace

fs::path HomeTrashFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    // XDG_DATA_HOME counts only when it is an absolute path. Otherwise the trash is
    // $HOME/.local/share/Trash, and with HOME unset or empty it is /.local/share/Trash.
    if (data && *data == '/') return fs::path(data) / "Trash";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/") / ".local" / "share" / "Trash";
}

std::error_code MoveToTrash(const fs::path& path)
{
    std::error_code error;
    // lexically_normal folds "." and ".." as text without following links. A path with a trailing
    // slash or the root keeps an empty filename and is refused.
    const fs::path absolute = fs::absolute(path, error).lexically_normal();
    if (error) return error;
    if (!absolute.has_filename()) return std::make_error_code(std::errc::invalid_argument);
    // lstat means a symlink is trashed as the link itself, not its target. A missing path returns
    // its error before the trash is touched.
    if (!Stat(absolute, Links::DontFollow, error)) return error;
    const fs::path trash = HomeTrashFolder();
    if (const auto made = EnsureTrashFolders(trash)) return made;

    // Built once, so every attempt records the same deletion time.
    const std::string info = "[Trash Info]\nPath=" + EscapeTrashPath(absolute.string())
        + "\nDeletionDate=" + LocalTimeStamp() + "\n";
    // Tries up to 999 names, then gives up with file_exists.
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const std::string name = TrashName(absolute.filename(), attempt);
        const fs::path infoPath = trash / "info" / (name + ".trashinfo");
        // Claiming the info name exclusively first means two processes trashing at once cannot
        // pick the same name: the loser sees file_exists and moves on.
        File infoFile = CreateExclusively(infoPath, error, 0600);
        if (error == std::errc::file_exists) continue;
        if (error) return error;
        const fs::path target = trash / "files" / name;
        std::error_code ignored;
        // symlink_status does not follow links, so a dangling symlink in files/ still counts as
        // taken. An error other than not-found yields a status type of none, which also counts as
        // taken.
        if (fs::symlink_status(target, ignored).type() != fs::file_type::not_found) {
            // A name taken in files/ without its info file: leave both alone and try the next.
            infoFile = File();
            (void)RemoveFile(infoPath);
            continue;
        }
        // The info is written and closed before the move, and close errors are checked too. The
        // rename fails with cross_device_link when the trash is on another filesystem. On any
        // failure the info file is removed, so it never outlives a move that did not happen.
        error = WriteAll(infoFile, info);
        if (!error) error = infoFile.Close();
        if (!error) error = Rename(absolute, target);
        if (error) (void)RemoveFile(infoPath);
        return error;
    }
    return std::make_error_code(std::errc::file_exists);
}

// Owns the inotify descriptor, a self-pipe and the reader thread. The thread holds a raw pointer
// to this object, which is sound only because the destructor joins the thread before the object is
// freed.
struct FolderWatcher::Impl {
    int inotify = -1;
    int wake[2] = { -1, -1 }; // a byte written to wake[1] tells the thread to end
    std::thread thread;

    // Writes one byte to the pipe, retrying on EINTR, and joins the thread. The descriptors are
    // closed only after the join, so the thread never polls a closed number. After a failed setup
    // the thread is not joinable, and only descriptors that were opened (>= 0) are closed.
    ~Impl()
    {
        if (thread.joinable()) {
            const char stop = 1;
            while (::write(wake[1], &stop, 1) < 0 && errno == EINTR) { }
            thread.join();
        }
        for (const int fd : { inotify, wake[0], wake[1] })
            if (fd >= 0) ::close(fd);
    }

    // Runs on the worker thread, so the handler is called there and not on the thread that called
    // Watch. poll waits without a timeout. A readable wake pipe ends the loop before any more
    // events are read. Any other poll or read error also ends the thread.
    void Run(const FolderChangeHandler& handler) const
    {
        // Large enough for many events at once; each holds a name of up to NAME_MAX bytes.
        alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
        pollfd fds[2] = { { inotify, POLLIN, 0 }, { wake[0], POLLIN, 0 } };
        for (;;) {
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (fds[1].revents != 0) return;
            // The inotify descriptor is non-blocking, so a read with nothing queued gives EAGAIN
            // and goes back to poll.
            const ssize_t got = ::read(inotify, buffer, sizeof buffer);
            if (got <= 0) {
                if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
                return;
            }
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // Each event is a header followed by len bytes of NUL-padded name, so the next one
                // starts that far on: a header at 0 with len 16 puts the next at 32.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                const fs::path name = event->len > 0 ? fs::path(event->name) : fs::path();
                // Only the first matching branch runs for each event. A rename within the folder
                // arrives as Removed with the old name and then Renamed with the new one.
                if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
                    // The folder itself went: its listing changed once more, then nothing is left to watch.
                    handler(FolderChange::Changed, {});
                    // IN_IGNORED means the kernel has dropped the watch, so the thread ends and
                    // the handler is not called again.
                    if (event->mask & IN_IGNORED) return;
                } else if (event->mask & IN_CREATE) {
                    handler(FolderChange::Added, name);
                } else if (event->mask & IN_DELETE) {
                    handler(FolderChange::Removed, name);
                } else if (event->mask & IN_MOVED_TO) {
                    handler(FolderChange::Renamed, name);
                } else if (event->mask & IN_MOVED_FROM) {
                    handler(FolderChange::Removed, name);
                } else if (event->mask & (IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB)) {
                    handler(FolderChange::Modified, name);
                } else if (event->mask & IN_Q_OVERFLOW) {
                    // The kernel's event queue overflowed and events were lost, so Changed with an
                    // empty name is all that can be reported.
                    handler(FolderChange::Changed, {});
                }
            }
        }
    }
};

// Starts with no Impl, so IsWatching is false until Watch succeeds.
FolderWatcher::FolderWatcher() noexcept = default;

FolderWatcher::~FolderWatcher()
{
    Stop();
}

void FolderWatcher::Stop() noexcept
{
    // Destroying the Impl wakes and joins the thread, so the handler is no longer running once
    // this returns. The handler runs on that thread, so it must not call this, or the thread would
    // join itself.
    m_impl.reset();
}

bool FolderWatcher::IsWatching() const noexcept
{
    return m_impl != nullptr;
}

std::error_code FolderWatcher::Watch(const fs::path& folder, FolderChangeHandler handler)
{
    // A watcher follows one folder at a time: the earlier watch ends first. If any later step
    // fails, the local impl is destroyed, its open descriptors are closed, and IsWatching stays
    // false.
    Stop();
    auto impl = std::make_unique<Impl>();
    impl->inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (impl->inotify < 0 || ::pipe2(impl->wake, O_CLOEXEC) != 0) return LastError();
    // IN_ONLYDIR makes the watch fail with ENOTDIR on anything but a folder. IN_EXCL_UNLINK drops
    // events from files that were unlinked but are still open.
    constexpr std::uint32_t kMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE
        | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_EXCL_UNLINK;
    if (::inotify_add_watch(impl->inotify, folder.c_str(), kMask) < 0) return LastError();
    try {
        // The handler is moved into the thread's lambda and lives as long as the thread.
        // std::thread throws system_error when it cannot start, and its code is returned.
        impl->thread = std::thread([raw = impl.get(), handler = std::move(handler)] { raw->Run(handler); });
    } catch (const std::system_error& error) {
        return error.code();
    }
    m_impl = std::move(impl);
    return {};
}

std::optional<Process> StartProcess(std::span<const std::string> argv, std::error_code& error)
{
    if (argv.empty()) {
        error = std::make_error_code(std::errc::invalid_argument);
        return std::nullopt;
    }
    // posix_spawnp takes a null-terminated array of mutable char pointers, so the strings are
    // copied and pointers to the copies are collected, ending with nullptr. The first argument
    // serves as both the file to run and the child's argv[0].
    std::vector<std::string> copies(argv.begin(), argv.end());
    std::vector<char*> pointers;
    pointers.reserve(copies.size() + 1);
    for (auto& arg : copies)
        pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp searches PATH only for a name without '/', as the shell would, but no shell runs.
    if (const int err = ::posix_spawnp(&pid, pointers[0], nullptr, nullptr, pointers.data(), environ);
        err != 0) {
        // posix_spawnp returns its error number rather than setting errno.
        error.assign(err, std::generic_category());
        return std::nullopt;
    }
    error.clear();
    return Process { static_cast<std::intptr_t>(pid) };
}

// Blocks until the child ends, retrying on EINTR. It returns the exit status (0 to 255) for a
// normal exit. A child killed by a signal gives nullopt with a cleared error, while a waitpid
// failure (for example ECHILD for a process that is not this one's child) gives nullopt with error
// set. A child can be waited for once.
std::optional<int> WaitForExit(Process process, std::error_code& error)
{
    int status = 0;
    while (::waitpid(static_cast<pid_t>(process.native), &status, 0) < 0) {
        if (errno != EINTR) {
            error = LastError();
            return std::nullopt;
        }
    }
    error.clear();
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return std::nullopt;
}

File ListenLocal(const fs::path& path, std::error_code& error)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The path must fit in sun_path together with its terminating NUL, which the zero-filled
    // address supplies. An empty path is refused with the same error.
    if (path.native().empty() || path.native().size() >= sizeof address.sun_path) {
        error = std::make_error_code(std::errc::filename_too_long);
        return File();
    }
    std::memcpy(address.sun_path, path.c_str(), path.native().size());
    // The listener is non-blocking, so accepting with nothing pending fails at once with EAGAIN.
    // bind fails with EADDRINUSE if anything, even an old socket file, already exists at the path.
    // Up to 16 connections may wait to be accepted.
    File socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!socket.IsOpen()
        || ::bind(socket.Handle(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::listen(socket.Handle(), 16) != 0) {
        error = LastError();
        return File();
    }
    error.clear();
    return socket;
}

File AcceptLocal(const File& listener, std::error_code& error)
{
    File accepted(::accept4(listener.Handle(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!accepted.IsOpen()) {
        error = LastError();
        return accepted;
    }
    ucred credentials {};
    socklen_t size = sizeof credentials;
    // SO_PEERCRED gives the uid of the process that connected. A connection from any other user is
    // closed, because the returned empty File replaces it, and it is reported as
    // permission_denied.
    if (::getsockopt(accepted.Handle(), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0
        || credentials.uid != ::getuid()) {
        error = std::make_error_code(std::errc::permission_denied);
        return File();
    }
    error.clear();
    return accepted;
}

File ConnectLocal(const fs::path& path, std::error_code& error)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (path.native().empty() || path.native().size() >= sizeof address.sun_path) {
        error = std::make_error_code(std::errc::filename_too_long);
        return File();
    }
    std::memcpy(address.sun_path, path.c_str(), path.native().size());
    // The socket stays blocking during connect, so connect finishes or fails before returning.
    // Only afterwards does F_SETFL make it non-blocking, replacing any other status flags.
    File socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.IsOpen()
        || ::connect(socket.Handle(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::fcntl(socket.Handle(), F_SETFL, O_NONBLOCK) != 0) {
        error = LastError();
        return File();
    }
    error.clear();
    return socket;
}

// A return of 0 with a cleared error means the peer closed the connection. Would-block is reported
// as resource_unavailable_try_again, so callers compare against a single value.
std::size_t ReceiveSome(const File& socket, char* into, std::size_t size, std::error_code& error) noexcept
{
    for (;;) {
        const ssize_t n = ::recv(socket.Handle(), into, size, 0);
        if (n >= 0) {
            error.clear();
            return static_cast<std::size_t>(n);
        }
        if (errno == EINTR) continue;
        error = errno == EWOULDBLOCK ? std::make_error_code(std::errc::resource_unavailable_try_again)
                                     : LastError();
        return 0;
    }
}

std::error_code SendAll(const File& socket, std::string_view bytes, int timeoutMs) noexcept
{
    while (!bytes.empty()) {
        // MSG_NOSIGNAL makes sending to a closed peer fail with EPIPE instead of raising SIGPIPE,
        // which would end the process.
        const ssize_t n = ::send(socket.Handle(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd room { socket.Handle(), POLLOUT, 0 };
            // When the socket buffer is full, it waits up to timeoutMs for room. The limit applies
            // to each wait, not to the whole send: with 500, each time the buffer fills it may
            // wait another 500 ms. A negative value waits without limit.
            const int ready = ::poll(&room, 1, timeoutMs);
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) return ready == 0 ? std::make_error_code(std::errc::timed_out) : LastError();
            continue;
        }
        // send returning 0 with bytes still left to send is reported as broken_pipe.
        return n < 0 ? LastError() : std::make_error_code(std::errc::broken_pipe);
    }
    return {};
}

// A single poll covers all handles. ready[i] becomes true for any revents, so hang-up, error or an
// invalid descriptor also counts as ready, and the following read shows which. A timeout returns
// success with all entries false. The try turns a failed vector allocation into an error code,
// because the function is noexcept.
std::error_code WaitForInput(
    std::span<const File::Native> handles, int timeoutMs, std::vector<bool>& ready) noexcept
{
    try {
        std::vector<pollfd> polled;
        polled.reserve(handles.size());
        for (const auto handle : handles)
            polled.push_back({ handle, POLLIN, 0 });
        ready.assign(handles.size(), false);
        for (;;) {
            const int n = ::poll(polled.data(), polled.size(), timeoutMs);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return LastError();
            break;
        }
        for (std::size_t i = 0; i < polled.size(); ++i)
            ready[i] = polled[i].revents != 0;
        return {};
    } catch (const std::bad_alloc&) {
        return std::make_error_code(std::errc::not_enough_memory);
    }
}

std::optional<Pipe> CreatePipe(std::error_code& error)
{
    int ends[2];
    // Both ends are non-blocking and close-on-exec. ends[0] is the read end and ends[1] the write
    // end, in the same order as in the returned Pipe.
    if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) {
        error = LastError();
        return std::nullopt;
    }
    error.clear();
    return Pipe { File(ends[0]), File(ends[1]) };
}

// Converts each byte from 0x80 to 0xFF on its own, from the named charset to UTF-32LE, into slot b
// - 0x80. A charset name that iconv does not know gives nullopt.
std::optional<std::array<char32_t, 128>> SingleByteHighHalf(std::string_view iconvName, std::uint32_t)
{
    const iconv_t converter = ::iconv_open("UTF-32LE", std::string(iconvName).c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::array<char32_t, 128> high {};
    for (unsigned b = 0x80; b < 0x100; ++b) {
        char in = static_cast<char>(b);
        unsigned char out[8] = {};
        char* inPointer = &in;
        char* outPointer = reinterpret_cast<char*>(out);
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        ::iconv(converter, nullptr, nullptr, nullptr, nullptr);
        const std::size_t done = ::iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
        // Exactly four output bytes means exactly one code point. A byte that fails, or that
        // yields no code point or more than one, is marked kUndefinedByte.
        if (done == static_cast<std::size_t>(-1) || sizeof out - outLeft != 4) {
            high[b - 0x80] = kUndefinedByte;
            continue;
        }
        // The bytes are assembled little-endian: 0xAC 0x20 0x00 0x00 gives 0x20AC.
        high[b - 0x80] = static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) | (out[3] << 24));
    }
    ::iconv_close(converter);
    return high;
}

std::uint32_t CurrentProcessId() noexcept
{
    return static_cast<std::uint32_t>(::getpid());
}

namespace
{

// When the process started, in nanoseconds since 1970; nothing where /proc does not say (then every
// live process counts as old enough).
std::optional<std::int64_t> ProcessStartNs(std::uint32_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return std::nullopt;
    // The name in parentheses may hold spaces and ")": fields count from the last ")".
    const auto close = line.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    // close + 2 skips ")" and the following space, so the fields start at the process state.
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    // Field 22 (starttime, clock ticks since boot) is the 20th after the name: skip 19.
    for (int i = 0; i < 19 && fields >> field; ++i) { }
    unsigned long long ticks = 0;
    if (!(fields >> ticks)) return std::nullopt;
    std::ifstream system("/proc/stat");
    long long bootSeconds = -1;
    // Each line of /proc/stat begins with a key. Lines with other keys are discarded until btime,
    // the boot time in seconds since 1970.
    for (std::string key; system >> key;) {
        if (key == "btime") {
            system >> bootSeconds;
            break;
        }
        std::getline(system, key);
    }
    const long hz = ::sysconf(_SC_CLK_TCK);
    if (bootSeconds < 0 || hz <= 0) return std::nullopt;
    // Ticks are converted with whole nanoseconds per tick. At hz 100 that is 10000000 ns, so 4500
    // ticks after a boot at second 1000 gives 1045000000000.
    return bootSeconds * 1'000'000'000LL + static_cast<std::int64_t>(ticks) * (1'000'000'000LL / hz);
}

} // namespace

bool ProcessRunsSince(std::uint32_t pid, std::int64_t sinceNs) noexcept
{
    // Signal 0 only checks that the pid exists. EPERM means it exists under another user, so it
    // still counts as running. Pid 0 is refused because kill would address the process group
    // instead.
    if (pid == 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM)) return false;
    try {
        const auto started = ProcessStartNs(pid);
        // The boot time has whole seconds: allow for them.
        return !started || *started <= sinceNs + 1'000'000'000LL;
    } catch (...) {
        // Stream and string failures are caught because the function is noexcept, and they count
        // as the process still running.
        return true;
    }
}

bool IsExecutable(const fs::path& path)
{
    std::error_code error;
    // is_regular_file follows links and excludes folders, even though folders carry the x bit.
    // access checks with the real uid and gid.
    if (!fs::is_regular_file(path, error)) return false;
    return ::access(path.c_str(), X_OK) == 0;
}

fs::path ExecutablePath()
{
    // Linux only: other systems have no /proc/self/exe.
    std::error_code error;
    // Any failure to read the link gives an empty path.
    auto path = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : path;
}

} // namespace nw::os

#endif
