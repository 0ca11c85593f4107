// The operating system as the rest of the program sees it: files, folders, temporary files, locks,
// fsync, the trash and processes. Only this header's two implementation files include platform headers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace nw::os
{

namespace fs = std::filesystem;

#ifdef _WIN32
inline constexpr char kPathListSeparator = ';';
#else
inline constexpr char kPathListSeparator = ':';
#endif

// An open file; closes itself. Errors of a final close that matters (a written file) come from Close().
class File
{
public:
#ifdef _WIN32
    using Native = void*; // a HANDLE
#else
    using Native = int;
#endif

    File() noexcept = default;
    explicit File(Native native) noexcept
        : m_native(native)
    {
    }
    File(File&& other) noexcept
        : m_native(other.Release())
    {
    }
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    [[nodiscard]] bool IsOpen() const noexcept
    {
        return m_native != kClosed;
    }
    [[nodiscard]] Native Handle() const noexcept
    {
        return m_native;
    }
    [[nodiscard]] Native Release() noexcept;
    // Closes now; on a network file system a late write error shows here.
    [[nodiscard]] std::error_code Close() noexcept;

private:
#ifdef _WIN32
    static constexpr Native kClosed = nullptr;
#else
    static constexpr Native kClosed = -1;
#endif
    Native m_native = kClosed;
};

enum class FileKind { Regular, Folder, Link, Other };

// Which file a path names, as the file system counts it: equal ids are the same file.
struct FileId {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend bool operator==(const FileId&, const FileId&) = default;
};

struct FileInfo {
    FileKind kind = FileKind::Other;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0; // nanoseconds since 1970-01-01 UTC
    std::uint32_t permissions = 0; // the mode's low 12 bits (07777); on Windows 0444 or 0666
    std::uint64_t links = 1; // hard links to the file
    std::uint32_t owner = 0; // user and group ids; 0 on Windows
    std::uint32_t group = 0;
    FileId id;
};

enum class Links { Follow, DontFollow };

// Facts about `path`; nothing and an error (no_such_file_or_directory for a missing one) when they
// can't be had. With DontFollow a symbolic link reports itself as FileKind::Link.
[[nodiscard]] std::optional<FileInfo> Stat(const fs::path& path, Links links, std::error_code& error);
[[nodiscard]] std::optional<FileInfo> Stat(const File& file, std::error_code& error);
// The path-taking calls that run once per file of a folder walk also take the path as NUL-terminated
// bytes (UTF-8 on Windows): building a std::filesystem::path splits it into parts, which costs more
// than the system call.
[[nodiscard]] std::optional<FileInfo> Stat(const char* path, Links links, std::error_code& error);

// Opens an existing file for reading. NoWait opens a FIFO or device without waiting for its other
// end and never makes a terminal ours: for readers that then refuse anything but regular files.
enum class Wait { Yes, No };
[[nodiscard]] File OpenForReading(const fs::path& path, std::error_code& error, Wait wait = Wait::Yes);
[[nodiscard]] File OpenForReading(const char* path, std::error_code& error, Wait wait = Wait::Yes);
// Opens an existing file for writing without truncating it.
[[nodiscard]] File OpenForWriting(const fs::path& path, std::error_code& error);
// Creates `path` with `permissions` only when nothing, not even a dangling link, is there yet
// (file_exists otherwise).
[[nodiscard]] File CreateExclusively(
    const fs::path& path, std::error_code& error, std::uint32_t permissions = 0600);

// Reads up to `size` bytes; 0 at the end of the file or on an error (then set). Interruptions are retried.
[[nodiscard]] std::size_t Read(
    const File& file, char* into, std::size_t size, std::error_code& error) noexcept;
[[nodiscard]] std::error_code WriteAll(const File& file, std::string_view bytes) noexcept;
// Allocates room for `size` bytes, so a full disk shows before any write (on POSIX the file also
// grows to that length; on Windows only the allocation does).
[[nodiscard]] std::error_code Reserve(const File& file, std::uint64_t size) noexcept;
[[nodiscard]] std::error_code Truncate(const File& file, std::uint64_t size) noexcept;
// Flushes the file's data and metadata to the device.
[[nodiscard]] std::error_code Sync(const File& file) noexcept;
// Flushes a folder's entries (a rename into it) to the device; a no-op where the system has no such thing.
[[nodiscard]] std::error_code SyncFolder(const fs::path& folder) noexcept;
// Sets the permission bits (07777); on Windows only the owner's write bit counts (read-only or not).
[[nodiscard]] std::error_code SetPermissions(const File& file, std::uint32_t permissions) noexcept;
[[nodiscard]] std::error_code SetPermissions(const fs::path& path, std::uint32_t permissions) noexcept;
// Gives the file the owner and group of `like` when they differ from ours; usually only root may.
[[nodiscard]] std::error_code CarryOverOwner(const File& file, const FileInfo& like) noexcept;
// The permissions a new file gets by default: 0666 less the umask.
[[nodiscard]] std::uint32_t NewFilePermissions() noexcept;
// The user id that owns the files we create; 0 on Windows.
[[nodiscard]] std::uint32_t CurrentUser() noexcept;

// Renames over an existing target in one step.
[[nodiscard]] std::error_code Rename(const fs::path& from, const fs::path& to) noexcept;
[[nodiscard]] std::error_code RemoveFile(const fs::path& path) noexcept;
// Creates one folder; file_exists when something is already there (which may be a folder).
[[nodiscard]] std::error_code CreateFolder(const fs::path& path, std::uint32_t permissions) noexcept;

// A new file named folder/prefix + six random characters + suffix, created exclusively and readable
// by its owner only (0600).
struct TempFile {
    File file;
    fs::path path;
};
[[nodiscard]] std::optional<TempFile> CreateTempFile(
    const fs::path& folder, std::string_view prefix, std::string_view suffix, std::error_code& error);

// Opens `path` for reading under a whole-file shared lock that refuses writers for as long as the file
// stays open. On POSIX the lock is advisory and belongs to the open file description, so closing other
// descriptors of the same file in this process keeps it; on Windows the handle denies write sharing.
[[nodiscard]] File OpenWithReadLock(const fs::path& path, std::error_code& error);

// One entry of a folder listing. `kind` is what the listing says without another system call;
// Unknown (a link, or a file system that doesn't tell) asks for Resolve().
enum class EntryKind { Regular, Folder, Other, Unknown };
struct FolderEntry {
    std::string_view name; // valid until the next call of Next()
    EntryKind kind = EntryKind::Unknown;
};

// Lists one folder in the order the file system keeps, without "." and "..".
class FolderReader
{
public:
    explicit FolderReader(const fs::path& folder) noexcept;
    explicit FolderReader(const char* folder) noexcept;
    FolderReader(const FolderReader&) = delete;
    FolderReader& operator=(const FolderReader&) = delete;
    ~FolderReader();

    [[nodiscard]] bool IsOpen() const noexcept;
    // The folder's own id, for finding loops through links.
    [[nodiscard]] std::optional<FileId> Id() const noexcept;
    [[nodiscard]] bool Next(FolderEntry& entry) noexcept;
    // What an entry of this folder is, following links: Other for a dangling link or a vanished entry.
    [[nodiscard]] EntryKind Resolve(const FolderEntry& entry) const noexcept;

private:
    void* m_impl = nullptr;
};

// Moves a file or folder to the user's trash, where the desktop's file manager can restore it: the
// freedesktop home trash ($XDG_DATA_HOME/Trash, with an info/<name>.trashinfo beside files/<name>), or
// the recycle bin on Windows. A file on another file system than the trash is refused
// (cross_device_link) rather than copied.
[[nodiscard]] std::error_code MoveToTrash(const fs::path& path);
// The trash MoveToTrash uses: $XDG_DATA_HOME/Trash, else ~/.local/share/Trash; empty on Windows.
[[nodiscard]] fs::path HomeTrashFolder();

// What happened in a watched folder. Changed means "something changed" where the system does not
// say what (the Windows form): the listener lists the folder again.
enum class FolderChange { Added, Removed, Renamed, Modified, Changed };
// Called on the watcher's own thread with the change and the entry's name inside the folder (empty
// for Changed); for Renamed the name is the new one.
using FolderChangeHandler = std::function<void(FolderChange change, const fs::path& name)>;

// Watches one folder, not its subfolders, on a thread of its own: the system tells of each change
// (inotify on Linux, change notifications on Windows); nothing polls the folder.
class FolderWatcher
{
public:
    FolderWatcher() noexcept;
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;
    // Stops watching and waits for the thread.
    ~FolderWatcher();

    // Stops watching the folder before (if any), then watches `folder`.
    [[nodiscard]] std::error_code Watch(const fs::path& folder, FolderChangeHandler handler);
    // Once this returns the handler is not called again.
    void Stop() noexcept;
    [[nodiscard]] bool IsWatching() const noexcept;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// A started process; on POSIX the process id, on Windows a process handle.
struct Process {
    std::intptr_t native = 0;
};
// Starts argv[0] (searched on PATH when it holds no separator) with the arguments exactly as given:
// no shell sees them on POSIX, and on Windows they are quoted so that the child's parser gets them back.
[[nodiscard]] std::optional<Process> StartProcess(std::span<const std::string> argv, std::error_code& error);
// Waits for the process to end; its exit code, or nothing when it was killed by a signal.
[[nodiscard]] std::optional<int> WaitForExit(Process process, std::error_code& error);

// Local stream sockets between processes of one user (Unix sockets; Windows programs talk DDE
// instead, and these calls report function_not_supported there). Every socket is non-blocking.
// Listens at `path`, which must not exist yet.
[[nodiscard]] File ListenLocal(const fs::path& path, std::error_code& error);
// The next waiting connection; a closed File with resource_unavailable_try_again when none waits.
// Connections of other users are closed at once (and reported as permission_denied).
[[nodiscard]] File AcceptLocal(const File& listener, std::error_code& error);
// Connects to `path` (blocking until connected, then non-blocking).
[[nodiscard]] File ConnectLocal(const fs::path& path, std::error_code& error);
// Reads what is there, up to `size`: 0 at the end (error clear) or when nothing waits (error
// resource_unavailable_try_again) or on an error.
[[nodiscard]] std::size_t ReceiveSome(
    const File& socket, char* into, std::size_t size, std::error_code& error) noexcept;
// Sends all of `bytes`, waiting up to `timeoutMs` for room; a closed peer is an error, never a signal.
[[nodiscard]] std::error_code SendAll(const File& socket, std::string_view bytes, int timeoutMs) noexcept;
// Waits until one of `handles` has input (or was closed) or `timeoutMs` passes (-1: no limit);
// `ready[i]` tells which. An error only when waiting itself failed.
[[nodiscard]] std::error_code WaitForInput(
    std::span<const File::Native> handles, int timeoutMs, std::vector<bool>& ready) noexcept;
// A pipe whose write end wakes a WaitForInput on its read end.
struct Pipe {
    File read;
    File write;
};
[[nodiscard]] std::optional<Pipe> CreatePipe(std::error_code& error);

// What the bytes 0x80-0xFF of a single-byte code page mean, from the system's converter (iconv under
// `iconvName`; the code page `windowsNumber` on Windows): kUndefinedByte for a byte the page leaves
// undefined. Nothing when the system does not know the page.
inline constexpr char32_t kUndefinedByte = 0xFFFFFFFF;
[[nodiscard]] std::optional<std::array<char32_t, 128>> SingleByteHighHalf(
    std::string_view iconvName, std::uint32_t windowsNumber);

// This process's id.
[[nodiscard]] std::uint32_t CurrentProcessId() noexcept;
// True when a process with this id runs and started no later than `sinceNs` (nanoseconds since
// 1970-01-01 UTC), so it may have made a file of that age; false for an id now used by a later one.
[[nodiscard]] bool ProcessRunsSince(std::uint32_t pid, std::int64_t sinceNs) noexcept;

// True for a regular file we may execute.
[[nodiscard]] bool IsExecutable(const fs::path& path);
// The running program's own file; empty when the system doesn't say.
[[nodiscard]] fs::path ExecutablePath();

} // namespace nw::os
