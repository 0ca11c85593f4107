// Whole-file read locks, held through the OS layer for as long as the lock object lives.
#include "documents/core/FileLock.h"

namespace nw::documents
{

FileLock::~FileLock()
{
    Unlock();
}

std::error_code FileLock::Lock(const std::filesystem::path& path)
{
    Unlock();
    std::error_code error;
    m_file = os::OpenWithReadLock(path, error);
    return error;
}

void FileLock::Unlock() noexcept
{
    m_file = os::File();
}

bool FileLock::Locked() const noexcept
{
    return m_file.IsOpen();
}

} // namespace nw::documents
