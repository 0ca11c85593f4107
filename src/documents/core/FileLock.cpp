// Whole-file read locks: open-file-description locks on Linux, a share-read handle on Windows.
#include "documents/core/FileLock.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace nw::documents {

FileLock::~FileLock()
{
    Unlock();
}

#ifndef _WIN32

std::error_code FileLock::Lock(const std::filesystem::path& path)
{
    Unlock();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {errno, std::generic_category()};
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
#ifdef F_OFD_SETLK
    // A classic POSIX lock would vanish when any other descriptor of this file in the process closes
    // (every load, backup and preview does that); a lock of the open file description does not.
    const int command = F_OFD_SETLK;
#else
    const int command = F_SETLK;
#endif
    if (::fcntl(fd, command, &lock) != 0) {
        const int err = errno;
        ::close(fd);
        return {err, std::generic_category()};
    }
    m_fd = fd;
    return {};
}

void FileLock::Unlock() noexcept
{
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

bool FileLock::Locked() const noexcept
{
    return m_fd >= 0;
}

#else

std::error_code FileLock::Lock(const std::filesystem::path& path)
{
    Unlock();
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return {static_cast<int>(::GetLastError()), std::system_category()};
    m_handle = h;
    return {};
}

void FileLock::Unlock() noexcept
{
    if (m_handle) ::CloseHandle(static_cast<HANDLE>(m_handle));
    m_handle = nullptr;
}

bool FileLock::Locked() const noexcept
{
    return m_handle != nullptr;
}

#endif

} // namespace nw::documents
