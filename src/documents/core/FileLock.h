// Locking an open document's file against writes by others while "Lock Open Files" is on.
#pragma once

#include "base/core/OsLayer.h"

#include <filesystem>
#include <system_error>

namespace nw::documents
{

// A shared (read) lock on a whole file for as long as the object holds it. On Linux this is an
// advisory lock on the open file description: another program that asks for a write lock is refused,
// one that asks for nothing is not stopped. Our own saves are not stopped either, since they replace
// the file through a new one; after a save the caller takes the lock again on the new file.
class FileLock
{
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Releases a lock held before, then locks `path`. An error when the file can't be opened or another
    // process holds a write lock on it; nothing is held then.
    [[nodiscard]] std::error_code Lock(const std::filesystem::path& path);
    void Unlock() noexcept;
    [[nodiscard]] bool Locked() const noexcept;

private:
    os::File m_file;
};

} // namespace nw::documents
