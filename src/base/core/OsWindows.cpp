// The Windows form of the OS layer, over Win32 calls with wide-character paths.
#ifdef _WIN32

#include "base/core/OsLayer.h"

#include <new>
#include <random>
#include <string>
#include <thread>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

namespace nw::os
{
namespace
{

// Reads the calling thread's last Win32 error, so it must run right after the failing call, before
// any other call can overwrite that value.
std::error_code LastError() noexcept
{
    return { static_cast<int>(::GetLastError()), std::system_category() };
}

// FILETIME counts 100 ns steps since 1601; 11644473600 s lie between 1601 and 1970.
std::int64_t UnixNanoseconds(const FILETIME& time) noexcept
{
    // Joins the two 32-bit halves into one count of 100 ns ticks; for example, a high half of 1
    // and a low half of 0 give 2^32 ticks.
    const auto ticks = (static_cast<std::int64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    // 116444736000000000 is 11644473600 s times 10^7 ticks per second, so exactly that many ticks
    // gives 0 (the Unix epoch) and one tick more gives 100 ns; earlier times come out negative.
    return (ticks - 116444736000000000LL) * 100;
}

FileInfo InfoOf(const BY_HANDLE_FILE_INFORMATION& data) noexcept
{
    FileInfo info;
    const DWORD a = data.dwFileAttributes;
    // The reparse bit is tested first, so a folder that is also a reparse point reports Link, not
    // Folder.
    info.kind = (a & FILE_ATTRIBUTE_REPARSE_POINT) ? FileKind::Link
        : (a & FILE_ATTRIBUTE_DIRECTORY)           ? FileKind::Folder
                                                   : FileKind::Regular;
    info.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    info.modifiedNs = UnixNanoseconds(data.ftLastWriteTime);
    // Windows has only the read-only attribute, so only two modes come out: 0444 when it is set
    // and 0666 otherwise, never with execute bits.
    info.permissions = (a & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    info.links = data.nNumberOfLinks;
    // Volume serial plus the 64-bit file index form the id; two paths with equal ids name the same
    // file.
    info.id = { data.dwVolumeSerialNumber,
        (static_cast<std::uint64_t>(data.nFileIndexHigh) << 32) | data.nFileIndexLow };
    return info;
}

File OpenHandle(
    const fs::path& path, DWORD access, DWORD share, DWORD disposition, DWORD flags, std::error_code& error)
{
    // On failure the result is a closed File and `error` holds the Win32 code; on success `error`
    // is cleared, so callers may test either one.
    HANDLE h = ::CreateFileW(path.c_str(), access, share, nullptr, disposition, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = LastError();
        return {};
    }
    error.clear();
    return File(h);
}

// Other handles may still read, write, delete or rename the file while this one is open.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Narrow paths in this program are UTF-8; std::filesystem would read them in the ANSI code page.
fs::path FromUtf8(std::string_view path)
{
    // The bytes are viewed as char8_t so that fs::path decodes them as UTF-8.
    return fs::path(std::u8string_view(reinterpret_cast<const char8_t*>(path.data()), path.size()));
}

std::string ToUtf8(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace

File& File::operator=(File&& other) noexcept
{
    // Guards self-move: without it the handle would be closed and its stale value then stored back
    // by Release.
    if (this != &other) {
        // The handle we hold is closed before we take the other's, so reassignment doesn't leak
        // it.
        if (IsOpen()) ::CloseHandle(m_native);
        m_native = other.Release();
    }
    return *this;
}

File::~File()
{
    if (IsOpen()) ::CloseHandle(m_native);
}

File::Native File::Release() noexcept
{
    // Hands the handle out without closing it; afterwards this File reads as closed and the caller
    // owns the handle.
    const Native native = m_native;
    m_native = kClosed;
    return native;
}

std::error_code File::Close() noexcept
{
    if (!IsOpen()) return {};
    // Release runs before CloseHandle, so the File counts as closed even when CloseHandle fails
    // and the destructor never closes the handle again.
    return ::CloseHandle(Release()) ? std::error_code() : LastError();
}

std::optional<FileInfo> Stat(const fs::path& path, Links links, std::error_code& error)
{
    // Backup semantics let CreateFileW open a folder; the reparse flag looks at a link itself.
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;
    // With DontFollow the link itself is opened, so its own attributes are read and InfoOf reports
    // Link.
    if (links == Links::DontFollow) flags |= FILE_FLAG_OPEN_REPARSE_POINT;
    // Only attribute access is asked for and every kind of sharing is granted, so as few other
    // openers as possible conflict with it.
    const File file = OpenHandle(path, FILE_READ_ATTRIBUTES, kShareAll, OPEN_EXISTING, flags, error);
    if (!file.IsOpen()) return std::nullopt;
    return Stat(file, error);
}

std::optional<FileInfo> Stat(const char* path, Links links, std::error_code& error)
{
    // The narrow path is taken as UTF-8, as everywhere in this layer.
    return Stat(FromUtf8(path), links, error);
}

std::optional<FileInfo> Stat(const File& file, std::error_code& error)
{
    BY_HANDLE_FILE_INFORMATION data {};
    // One call supplies attributes, size, write time, link count and file index for InfoOf.
    if (!::GetFileInformationByHandle(file.Handle(), &data)) {
        error = LastError();
        return std::nullopt;
    }
    error.clear();
    return InfoOf(data);
}

File OpenForReading(const fs::path& path, std::error_code& error, Wait)
{
    // The Wait argument is ignored in this form; full sharing leaves other writers and deleters
    // free to open the file.
    return OpenHandle(path, GENERIC_READ, kShareAll, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, error);
}

File OpenForReading(const char* path, std::error_code& error, Wait wait)
{
    return OpenForReading(FromUtf8(path), error, wait);
}

File OpenForWriting(const fs::path& path, std::error_code& error)
{
    // OPEN_EXISTING never creates the file, and sharing only reading means other openers asking
    // for write or delete access fail while this handle is open.
    return OpenHandle(path, GENERIC_WRITE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL, error);
}

File CreateExclusively(const fs::path& path, std::error_code& error, std::uint32_t permissions)
{
    // Only the owner-write bit 0200 counts: 0600 or 0644 gives a normal file, 0444 a read-only
    // one.
    const DWORD attributes = (permissions & 0200) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
    File file = OpenHandle(
        path, GENERIC_WRITE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ, CREATE_NEW, attributes, error);
    // Turns Win32's ERROR_FILE_EXISTS into the portable errc::file_exists so CreateTempFile can
    // test for a name collision the same way on every platform.
    if (error.value() == ERROR_FILE_EXISTS) error = std::make_error_code(std::errc::file_exists);
    return file;
}

std::size_t Read(const File& file, char* into, std::size_t size, std::error_code& error) noexcept
{
    DWORD got = 0;
    // ReadFile takes a DWORD count, so one call asks for at most 1 GiB (0x40000000); a 3 GiB
    // request returns at most 1 GiB and the caller loops. At end of file it returns 0 with `error`
    // cleared.
    const DWORD want = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    if (!::ReadFile(file.Handle(), into, want, &got, nullptr)) {
        error = LastError();
        return 0;
    }
    error.clear();
    return got;
}

std::error_code WriteAll(const File& file, std::string_view bytes) noexcept
{
    while (!bytes.empty()) {
        DWORD put = 0;
        // Each WriteFile is capped at 1 GiB; the loop drops what was written and goes on, so a 3
        // GiB string takes at least three calls.
        const DWORD want = bytes.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.size());
        if (!::WriteFile(file.Handle(), bytes.data(), want, &put, nullptr)) return LastError();
        bytes.remove_prefix(put);
    }
    return {};
}

std::error_code Reserve(const File& file, std::uint64_t size) noexcept
{
    FILE_ALLOCATION_INFO info {};
    // Sets only the space allocated on disk; the end of file stays where it was, so reserved space
    // is not readable data.
    info.AllocationSize.QuadPart = static_cast<LONGLONG>(size);
    return ::SetFileInformationByHandle(file.Handle(), FileAllocationInfo, &info, sizeof info)
        ? std::error_code()
        : LastError();
}

std::error_code Truncate(const File& file, std::uint64_t size) noexcept
{
    FILE_END_OF_FILE_INFO info {};
    // Moves the end of file to exactly `size` bytes, shrinking or extending the file.
    info.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
    return ::SetFileInformationByHandle(file.Handle(), FileEndOfFileInfo, &info, sizeof info)
        ? std::error_code()
        : LastError();
}

std::error_code Sync(const File& file) noexcept
{
    return ::FlushFileBuffers(file.Handle()) ? std::error_code() : LastError();
}

std::error_code SyncFolder(const fs::path&) noexcept
{
    // NTFS journals the rename itself; a folder handle can't be flushed.
    return {};
}

std::error_code SetPermissions(const fs::path& path, std::uint32_t permissions) noexcept
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return LastError();
    // Only the read-only bit changes and every other attribute is kept: 0644 clears it, 0444 sets
    // it.
    const DWORD wanted = (permissions & 0200) ? (attributes & ~FILE_ATTRIBUTE_READONLY)
                                              : (attributes | FILE_ATTRIBUTE_READONLY);
    return ::SetFileAttributesW(path.c_str(), wanted) ? std::error_code() : LastError();
}

std::error_code SetPermissions(const File& file, std::uint32_t permissions) noexcept
{
    // Reading FileBasicInfo first and writing the same struct back keeps its time fields as they
    // were.
    FILE_BASIC_INFO info {};
    if (!::GetFileInformationByHandleEx(file.Handle(), FileBasicInfo, &info, sizeof info)) return LastError();
    info.FileAttributes = (permissions & 0200) ? (info.FileAttributes & ~FILE_ATTRIBUTE_READONLY)
                                               : (info.FileAttributes | FILE_ATTRIBUTE_READONLY);
    // A zero attribute value would mean "no change" to SetFileInformationByHandle, so clearing the
    // last attribute needs FILE_ATTRIBUTE_NORMAL.
    if (info.FileAttributes == 0) info.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    return ::SetFileInformationByHandle(file.Handle(), FileBasicInfo, &info, sizeof info) ? std::error_code()
                                                                                          : LastError();
}

std::error_code CarryOverOwner(const File&, const FileInfo&) noexcept
{
    // A new file takes the folder's inherited security, which is what the old one had as well.
    return {};
}

std::uint32_t NewFilePermissions() noexcept
{
    // A fixed 0666, which is also what InfoOf reports for any writable file.
    return 0666;
}

std::uint32_t CurrentUser() noexcept
{
    // Always 0: this form has no numeric user id to report.
    return 0;
}

std::error_code Rename(const fs::path& from, const fs::path& to) noexcept
{
    // Replaces an existing target, and write-through makes the call return only after the move has
    // reached the disk.
    return ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
        ? std::error_code()
        : LastError();
}

std::error_code RemoveFile(const fs::path& path) noexcept
{
    return ::DeleteFileW(path.c_str()) ? std::error_code() : LastError();
}

std::error_code CreateFolder(const fs::path& path, std::uint32_t) noexcept
{
    if (::CreateDirectoryW(path.c_str(), nullptr)) return {};
    // An existing name maps to errc::file_exists, as on POSIX, so callers can accept an existing
    // folder; the mode argument is ignored.
    if (::GetLastError() == ERROR_ALREADY_EXISTS) return std::make_error_code(std::errc::file_exists);
    return LastError();
}

std::optional<TempFile> CreateTempFile(
    const fs::path& folder, std::string_view prefix, std::string_view suffix, std::error_code& error)
{
    // Six picks from these 36 characters give 36^6, about 2.2 billion, possible names.
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // One engine per thread, seeded once, so threads never share generator state.
    thread_local std::mt19937 engine { std::random_device {}() };
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name(prefix);
        for (int i = 0; i < 6; ++i)
            name += kLetters[engine() % 36];
        name += suffix;
        fs::path path = folder / FromUtf8(name);
        // 0600 keeps owner write, so the new file is normal and writable.
        File file = CreateExclusively(path, error, 0600);
        if (file.IsOpen()) return TempFile { std::move(file), std::move(path) };
        // Only a collision tries another name; any other error ends at once. After 100 collisions
        // the result is nothing with `error` still file_exists.
        if (error != std::errc::file_exists) return std::nullopt;
    }
    return std::nullopt;
}

File OpenWithReadLock(const fs::path& path, std::error_code& error)
{
    // Without FILE_SHARE_WRITE no other handle may open the file for writing while ours is open.
    return OpenHandle(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, error);
}

// Holds the search handle, the entry FindFirstFileExW has already read, the folder path for later
// Stat calls and the last entry's name in UTF-8.
struct FolderState {
    HANDLE find = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW data {};
    bool pending = false; // FindFirstFileW already filled `data`
    std::string name;
    fs::path folder;
};

FolderReader::FolderReader(const fs::path& folder) noexcept
{
    // A failed allocation leaves the reader closed instead of throwing, keeping the constructor
    // noexcept.
    auto* state = new (std::nothrow) FolderState;
    if (!state) return;
    state->folder = folder;
    // FindExInfoBasic skips short 8.3 names and the large-fetch flag asks for bigger batches per
    // call.
    state->find = ::FindFirstFileExW((folder / L"*").c_str(), FindExInfoBasic, &state->data,
        FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    // A missing or unreadable folder leaves m_impl null, so IsOpen reports false; the Win32 error
    // is not kept.
    if (state->find == INVALID_HANDLE_VALUE) {
        delete state;
        return;
    }
    // Tells Next to hand out this first entry before it calls FindNextFileW.
    state->pending = true;
    m_impl = state;
}

FolderReader::FolderReader(const char* folder) noexcept
    : FolderReader(FromUtf8(folder))
{
}

FolderReader::~FolderReader()
{
    // m_impl is set only after the search handle proved valid, so FindClose always gets a real
    // handle here.
    if (auto* state = static_cast<FolderState*>(m_impl)) {
        ::FindClose(state->find);
        delete state;
    }
}

bool FolderReader::IsOpen() const noexcept
{
    return m_impl != nullptr;
}

std::optional<FileId> FolderReader::Id() const noexcept
{
    auto* state = static_cast<FolderState*>(m_impl);
    if (!state) return std::nullopt;
    std::error_code error;
    // The folder is looked up by path again, so the id is whatever is at that path now; any error
    // gives nothing.
    const auto info = Stat(state->folder, Links::Follow, error);
    return info ? std::optional<FileId>(info->id) : std::nullopt;
}

bool FolderReader::Next(FolderEntry& entry) noexcept
{
    auto* state = static_cast<FolderState*>(m_impl);
    if (!state) return false;
    for (;;) {
        // Once the search has run out or fails, Next returns false.
        if (!state->pending && !::FindNextFileW(state->find, &state->data)) return false;
        state->pending = false;
        const std::wstring_view wide = state->data.cFileName;
        if (wide == L"." || wide == L"..") continue;
        state->name = ToUtf8(fs::path(wide));
        entry.name = state->name;
        const DWORD a = state->data.dwFileAttributes;
        // Reparse points report Unknown so that the caller asks Resolve, which follows the link.
        entry.kind = (a & FILE_ATTRIBUTE_REPARSE_POINT) ? EntryKind::Unknown
            : (a & FILE_ATTRIBUTE_DIRECTORY)            ? EntryKind::Folder
                                                        : EntryKind::Regular;
        return true;
    }
}

EntryKind FolderReader::Resolve(const FolderEntry& entry) const noexcept
{
    auto* state = static_cast<FolderState*>(m_impl);
    std::error_code error;
    // Follows links through Stat; a broken link, a vanished entry or a closed reader all give
    // Other.
    const auto info = state ? Stat(state->folder / FromUtf8(entry.name), Links::Follow, error) : std::nullopt;
    if (!info) return EntryKind::Other;
    return info->kind == FileKind::Folder ? EntryKind::Folder
        : info->kind == FileKind::Regular ? EntryKind::Regular
                                          : EntryKind::Other;
}

// FindFirstChangeNotification says that the folder changed, not what: every change is reported as
// Changed and the listener lists the folder again.
struct FolderWatcher::Impl {
    // The change-notification handle, a manual-reset stop event and the thread that waits on both.
    HANDLE change = INVALID_HANDLE_VALUE;
    HANDLE stop = nullptr;
    std::thread thread;

    ~Impl()
    {
        // Setting the event wakes the thread's wait; joining before the handles close keeps the
        // thread from waiting on closed handles.
        if (thread.joinable()) {
            ::SetEvent(stop);
            thread.join();
        }
        if (change != INVALID_HANDLE_VALUE) ::FindCloseChangeNotification(change);
        if (stop) ::CloseHandle(stop);
    }

    void Run(const FolderChangeHandler& handler) const
    {
        // Stop comes first, so when both are signalled WaitForMultipleObjects reports stop, the
        // lowest index.
        const HANDLE handles[2] = { stop, change };
        for (;;) {
            const DWORD which = ::WaitForMultipleObjects(2, handles, FALSE, INFINITE);
            // Stop, an abandoned wait or a failed wait all end the thread.
            if (which != WAIT_OBJECT_0 + 1) return;
            // The handler runs on the watcher's thread, not on the caller's.
            handler(FolderChange::Changed, {});
            // Re-arms the notification; without it the handle would stay signalled and the loop
            // would spin.
            if (!::FindNextChangeNotification(change)) return;
        }
    }
};

FolderWatcher::FolderWatcher() noexcept = default;

FolderWatcher::~FolderWatcher()
{
    Stop();
}

void FolderWatcher::Stop() noexcept
{
    // Destroying Impl stops and joins the thread, so Stop blocks until a running handler returns.
    m_impl.reset();
}

bool FolderWatcher::IsWatching() const noexcept
{
    return m_impl != nullptr;
}

std::error_code FolderWatcher::Watch(const fs::path& folder, FolderChangeHandler handler)
{
    // A second Watch ends the previous one first.
    Stop();
    auto impl = std::make_unique<Impl>();
    impl->stop = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!impl->stop) return LastError();
    impl->change = ::FindFirstChangeNotificationW(folder.c_str(), FALSE,
        FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE);
    // Returning here destroys impl, whose destructor closes the stop event; no thread exists yet.
    if (impl->change == INVALID_HANDLE_VALUE) return LastError();
    try {
        // The thread gets a plain pointer to Impl; Impl's destructor joins the thread before the
        // object goes away.
        impl->thread = std::thread([raw = impl.get(), handler = std::move(handler)] { raw->Run(handler); });
    } catch (const std::system_error& error) {
        return error.code();
    }
    // Only now does IsWatching report true.
    m_impl = std::move(impl);
    return {};
}

fs::path HomeTrashFolder()
{
    // Always an empty path here; MoveToTrash goes through the shell instead.
    return {};
}

std::error_code MoveToTrash(const fs::path& path)
{
    // fs::absolute resolves a relative path against the current directory.
    std::error_code error;
    // The shell wants an absolute path in a list that ends with two NULs.
    std::wstring from = fs::absolute(path, error).wstring();
    if (error) return error;
    from.push_back(L'\0');
    from.push_back(L'\0');
    SHFILEOPSTRUCTW op {};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    // FOF_ALLOWUNDO sends the item to the Recycle Bin instead of deleting it; the other flags keep
    // every dialog away.
    op.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    // Its result codes are mostly system error codes; a few older DE_* values are its own.
    const int result = ::SHFileOperationW(&op);
    if (result != 0) return { result, std::system_category() };
    // A zero result can still mean the operation was aborted; that is reported as
    // operation_canceled.
    if (op.fAnyOperationsAborted) return std::make_error_code(std::errc::operation_canceled);
    return {};
}

namespace
{

// Quotes one argument so that CommandLineToArgvW and the C runtime give it back unchanged: backslashes
// double only where they precede a quote.
void AppendQuoted(std::wstring& line, const std::wstring& arg)
{
    // A non-empty argument without whitespace or quotes goes in bare; an empty one is quoted as ""
    // so it isn't lost.
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += arg;
        return;
    }
    line += L'"';
    std::size_t slashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++slashes;
            continue;
        }
        // A quote gets its preceding backslashes doubled plus one more: a\"b becomes a\\\"b inside
        // the quotes; backslashes before other characters stay as they are.
        line.append(c == L'"' ? 2 * slashes + 1 : slashes, L'\\');
        slashes = 0;
        line += c;
    }
    line.append(2 * slashes, L'\\');
    line += L'"';
}

} // namespace

std::optional<Process> StartProcess(std::span<const std::string> argv, std::error_code& error)
{
    // CreateProcessW needs at least a program name.
    if (argv.empty()) {
        error = std::make_error_code(std::errc::invalid_argument);
        return std::nullopt;
    }
    std::wstring line;
    for (const auto& arg : argv) {
        if (!line.empty()) line += L' ';
        AppendQuoted(line, FromUtf8(arg).wstring());
    }
    // No handles are inherited; the child gets this process's environment and current directory.
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info {};
    // No application name: CreateProcessW then searches the program like the command interpreter, but
    // runs no interpreter.
    if (!::CreateProcessW(
            nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
        error = LastError();
        return std::nullopt;
    }
    ::CloseHandle(info.hThread);
    // The thread handle is already closed; only the process handle lives on, as an integer in
    // Process, and WaitForExit closes it.
    error.clear();
    return Process { reinterpret_cast<std::intptr_t>(info.hProcess) };
}

std::optional<int> WaitForExit(Process process, std::error_code& error)
{
    const auto handle = reinterpret_cast<HANDLE>(process.native);
    DWORD code = 0;
    // Waits without a timeout; both paths close the handle, so each Process can be waited on only
    // once.
    if (::WaitForSingleObject(handle, INFINITE) != WAIT_OBJECT_0 || !::GetExitCodeProcess(handle, &code)) {
        error = LastError();
        ::CloseHandle(handle);
        return std::nullopt;
    }
    ::CloseHandle(handle);
    error.clear();
    // Exit codes above INT_MAX come out negative.
    return static_cast<int>(code);
}

bool IsExecutable(const fs::path& path)
{
    std::error_code error;
    // There is no execute bit here: any existing regular file counts, and a failed lookup counts
    // as false.
    return fs::is_regular_file(path, error);
}

// Windows programs hand files over by DDE; local sockets are not used there.
namespace
{
std::error_code NotSupported() noexcept
{
    return std::make_error_code(std::errc::function_not_supported);
}
} // namespace

// The local-socket and pipe calls all report function_not_supported and give back a closed File, 0
// or nothing.
File ListenLocal(const fs::path&, std::error_code& error)
{
    error = NotSupported();
    return File();
}

File AcceptLocal(const File&, std::error_code& error)
{
    error = NotSupported();
    return File();
}

File ConnectLocal(const fs::path&, std::error_code& error)
{
    error = NotSupported();
    return File();
}

std::size_t ReceiveSome(const File&, char*, std::size_t, std::error_code& error) noexcept
{
    error = NotSupported();
    return 0;
}

std::error_code SendAll(const File&, std::string_view, int) noexcept
{
    return NotSupported();
}

std::error_code WaitForInput(std::span<const File::Native>, int, std::vector<bool>& ready) noexcept
{
    // Emptied so that callers see no handle as ready.
    ready.clear();
    return NotSupported();
}

std::optional<Pipe> CreatePipe(std::error_code& error)
{
    error = NotSupported();
    return std::nullopt;
}

std::optional<std::array<char32_t, 128>> SingleByteHighHalf(std::string_view, std::uint32_t windowsNumber)
{
    // The name argument is ignored; only the Windows code page number is used, and an unknown code
    // page gives nothing.
    if (!::IsValidCodePage(windowsNumber)) return std::nullopt;
    std::array<char32_t, 128> high {};
    // Bytes 0x80 to 0xFF fill slots 0 to 127; byte 0xA0, for example, lands in slot 0x20.
    for (unsigned b = 0x80; b < 0x100; ++b) {
        const char in = static_cast<char>(b);
        wchar_t out[2] = {};
        // A byte the code page doesn't define fails under MB_ERR_INVALID_CHARS; it, and a byte
        // that yields two UTF-16 units, map to kUndefinedByte.
        const int n = ::MultiByteToWideChar(windowsNumber, MB_ERR_INVALID_CHARS, &in, 1, out, 2);
        high[b - 0x80] = n == 1 ? static_cast<char32_t>(out[0]) : kUndefinedByte;
    }
    return high;
}

std::uint32_t CurrentProcessId() noexcept
{
    return static_cast<std::uint32_t>(::GetCurrentProcessId());
}

bool ProcessRunsSince(std::uint32_t pid, std::int64_t sinceNs) noexcept
{
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    // Access denied means the process exists under another account, so it counts as running; any
    // other failure, such as no such pid, gives false.
    if (!process) return ::GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    FILETIME created {}, exited {}, kernel {}, user {};
    const bool running = ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    const bool timed = ::GetProcessTimes(process, &created, &exited, &kernel, &user);
    ::CloseHandle(process);
    if (!running) return false;
    // Without a start time the process is taken to qualify.
    if (!timed) return true;
    // FILETIME counts 100 ns since 1601-01-01.
    const std::int64_t ticks
        = (static_cast<std::int64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
    const std::int64_t startedNs = (ticks - 116444736000000000LL) * 100;
    // Allows one second of slack: with sinceNs at 10 s, a start at 10.5 s gives true and one at
    // 11.2 s gives false.
    return startedNs <= sinceNs + 1'000'000'000LL;
}

fs::path ExecutablePath()
{
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        // n equal to the buffer size means the name was cut, so the buffer doubles: 260, 520, 1040
        // and on; after a failed try at 33280 characters the result is empty.
        if (n < buffer.size()) return fs::path(buffer.substr(0, n));
        if (buffer.size() >= 32768) return {};
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace nw::os

#endif
