// The lock of an open document's file: other writers that ask are refused, readers are not, and
// unlocking frees the file.
#include "documents/core/FileLock.h"

#include "DocumentTestSupport.h"

#include <fcntl.h>
#include <unistd.h>

namespace
{

using namespace nw::documents;
using nw::documents::test::DocumentFolderTest;
using nw::documents::test::Put;
namespace fs = std::filesystem;

// Whether another open of the file may take a lock of `type` (a second open file description stands in
// for another program).
bool OtherMayLock(const fs::path& path, short type)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock lock {
    };
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
#ifdef F_OFD_SETLK
    const bool ok = ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
#else
    const bool ok = ::fcntl(fd, F_SETLK, &lock) == 0;
#endif
    ::close(fd);
    return ok;
}

class FileLockTest : public DocumentFolderTest
{
};

TEST_F(FileLockTest, RefusesWritersUntilUnlocked)
{
    const fs::path file = m_root / "locked.txt";
    Put(file, "text");
    FileLock lock;
    ASSERT_FALSE(lock.Lock(file));
    EXPECT_TRUE(lock.Locked());
    EXPECT_FALSE(OtherMayLock(file, F_WRLCK));
    EXPECT_TRUE(OtherMayLock(file, F_RDLCK));
    // Closing another descriptor of the same file (as every load and backup does) keeps the lock.
    ::close(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    EXPECT_FALSE(OtherMayLock(file, F_WRLCK));

    lock.Unlock();
    EXPECT_FALSE(lock.Locked());
    EXPECT_TRUE(OtherMayLock(file, F_WRLCK));
}

TEST_F(FileLockTest, LockingAnotherFileReleasesTheFirst)
{
    Put(m_root / "a.txt", "a");
    Put(m_root / "b.txt", "b");
    FileLock lock;
    ASSERT_FALSE(lock.Lock(m_root / "a.txt"));
    ASSERT_FALSE(lock.Lock(m_root / "b.txt"));
    EXPECT_TRUE(OtherMayLock(m_root / "a.txt", F_WRLCK));
    EXPECT_FALSE(OtherMayLock(m_root / "b.txt", F_WRLCK));
}

TEST_F(FileLockTest, MissingFileIsAnErrorAndHoldsNothing)
{
    FileLock lock;
    EXPECT_EQ(lock.Lock(m_root / "missing.txt"), std::errc::no_such_file_or_directory);
    EXPECT_FALSE(lock.Locked());
}

} // namespace
