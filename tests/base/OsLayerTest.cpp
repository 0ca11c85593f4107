// The OS layer against the real file system and real processes: what it reports, what it refuses, and
// what it leaves behind.
#include "base/core/OsLayer.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <map>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

using namespace nw;
using nw::testsupport::Put;
using nw::testsupport::ReadAll;
using nw::testsupport::ScopedEnv;
using nw::testsupport::TempFolder;
namespace fs = std::filesystem;

// Reads the path's own mode with lstat, so a link reports itself rather than its target. The 07777
// mask keeps the permission, setuid, setgid and sticky bits and drops the file-type bits, so a
// regular file made with 0600 compares equal to 0600u. A failed lstat gives 0xFFFF, which lies
// outside that mask and so never equals an expected mode.
std::uint32_t ModeOf(const fs::path& p)
{
    struct stat st {
    };
    return ::lstat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0xFFFF;
}

// Sets the umask for the scope's life, so a test shows what a file gets regardless of the caller's.
class ScopedUmask
{
public:
    // umask installs the new mask and returns the old one in a single call, so the constructor
    // both sets and saves it, and the destructor puts the saved mask back.
    explicit ScopedUmask(mode_t mask)
        : m_old(::umask(mask))
    {
    }
    ~ScopedUmask() { ::umask(m_old); }

private:
    mode_t m_old;
};

// gtest builds a new fixture for each test, so each test gets its own m_temp, and every path below
// is built under Root().
class OsLayerTest : public testing::Test
{
protected:
    TempFolder m_temp;
    const fs::path& Root() const { return m_temp.Path(); }
};

// --- temporary and exclusively created files

TEST_F(OsLayerTest, TempFilesAreNewPrivateAndDistinct)
{
    // With umask 0, nothing masks off the group and other bits, so the 0600 checks below show the
    // mode comes from CreateTempFile itself.
    ScopedUmask anyone(0);
    std::error_code error;
    auto a = os::CreateTempFile(Root(), ".doc.htm.nwsave-", "", error);
    ASSERT_TRUE(a) << error.message();
    auto b = os::CreateTempFile(Root(), "nbf", ".htm", error);
    ASSERT_TRUE(b) << error.message();
    EXPECT_NE(a->path, b->path);
    EXPECT_EQ(ModeOf(a->path), 0600u); // an open umask must not make a scratch copy readable by others
    EXPECT_EQ(ModeOf(b->path), 0600u);
    const std::string name = b->path.filename().string();
    // The prefix "nbf" is 3 characters and the suffix ".htm" is 4, so the size check leaves
    // exactly six generated characters between them.
    EXPECT_TRUE(name.starts_with("nbf") && name.ends_with(".htm") && name.size() == 3 + 6 + 4) << name;
    EXPECT_EQ(b->path.parent_path(), Root());
    // The returned file is the one at the path.
    ASSERT_FALSE(os::WriteAll(b->file, "abc"));
    ASSERT_FALSE(b->file.Close());
    EXPECT_EQ(ReadAll(b->path), "abc");
}

TEST_F(OsLayerTest, TempFileInMissingFolderIsAnError)
{
    std::error_code error;
    // The folder "none" is never created, so CreateTempFile returns an empty result and reports
    // ENOENT in error.
    EXPECT_FALSE(os::CreateTempFile(Root() / "none", "x", "", error));
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
}

// plant runs before CreateExclusively to put something at the path. A value-initialized errc in
// expected marks the one case that must succeed.
struct ExclusiveCase {
    const char* name;
    std::function<void(const fs::path& at)> plant; // what is at the path before
    std::errc expected;
};

class CreateExclusivelyTest : public OsLayerTest, public testing::WithParamInterface<ExclusiveCase>
{
};

TEST_P(CreateExclusivelyTest, CreatesOnlyWhereNothingIs)
{
    const fs::path at = Root() / "scratch.htm";
    GetParam().plant(at);
    ScopedUmask anyone(0);
    std::error_code error;
    const os::File file = os::CreateExclusively(at, error);
    if (GetParam().expected == std::errc {}) {
        ASSERT_FALSE(error) << error.message();
        EXPECT_TRUE(file.IsOpen());
        EXPECT_EQ(ModeOf(at), 0600u);
    } else {
        EXPECT_EQ(error, GetParam().expected);
        EXPECT_FALSE(file.IsOpen());
        // Root()/"target" is where the DanglingLink case points. If CreateExclusively followed
        // that link, it would create this file.
        EXPECT_FALSE(fs::exists(Root() / "target")); // a planted link never creates its target
        // is_regular_file follows links, so only the File case reaches this check. It shows that a
        // refused create leaves the old contents alone.
        if (fs::is_regular_file(at)) {
            EXPECT_EQ(ReadAll(at), "old");
        }
    }
}

// The dangling link is refused even though its target does not exist, so an existing link counts
// as something at the path, whether or not it resolves.
const ExclusiveCase kExclusiveCases[] = {
    { "Nothing", [](const fs::path&) {}, std::errc {} },
    { "File", [](const fs::path& at) { Put(at, "old"); }, std::errc::file_exists },
    { "DanglingLink", [](const fs::path& at) { fs::create_symlink(at.parent_path() / "target", at); },
        std::errc::file_exists },
    { "Folder", [](const fs::path& at) { fs::create_directory(at); }, std::errc::file_exists },
};
// The lambda names each instance after its case, so a failure reads as, for example,
// Planted/CreateExclusivelyTest.CreatesOnlyWhereNothingIs/File.
INSTANTIATE_TEST_SUITE_P(Planted, CreateExclusivelyTest, testing::ValuesIn(kExclusiveCases),
    [](const auto& p) { return std::string(p.param.name); });

// --- stat

struct StatCase {
    // The part before the first '_' is the entry under Root() that SetUp made. For example,
    // "dangling_followed" has '_' at index 8, so the path is Root()/"dangling". "missing" has no
    // '_', so find gives npos, substr keeps the whole name, and no such entry exists.
    const char* name;
    os::Links links;
    std::optional<os::FileKind> kind; // nothing: the path is missing
    // Checked only for regular files, where the expected size is known.
    std::uint64_t size;
};

class StatTest : public OsLayerTest, public testing::WithParamInterface<StatCase>
{
protected:
    // Makes one entry of each kind: a five-byte file, a folder, a link to "file", a link to the
    // missing "nowhere", and a FIFO. The filesystem calls throw on failure, but mkfifo only
    // returns -1, so it is asserted.
    void SetUp() override
    {
        Put(Root() / "file", "12345");
        // fs::permissions sets the mode exactly, whatever the umask was when Put created the file,
        // so the 0640 check in the test holds.
        fs::permissions(Root() / "file", fs::perms(0640));
        fs::create_directory(Root() / "folder");
        fs::create_symlink("file", Root() / "link");
        fs::create_symlink("nowhere", Root() / "dangling");
        ASSERT_EQ(::mkfifo((Root() / "fifo").c_str(), 0600), 0);
    }
};

TEST_P(StatTest, ReportsKindAndSize)
{
    const StatCase& c = GetParam();
    const fs::path path = Root() / std::string(c.name).substr(0, std::string(c.name).find('_'));
    std::error_code error;
    const auto info = os::Stat(path, c.links, error);
    // Both a missing entry and a followed dangling link end here, and both must report ENOENT.
    if (!c.kind) {
        EXPECT_FALSE(info);
        EXPECT_EQ(error, std::errc::no_such_file_or_directory);
        return;
    }
    ASSERT_TRUE(info) << error.message();
    EXPECT_FALSE(error);
    EXPECT_EQ(info->kind, *c.kind);
    // Size, permissions and owner are checked for regular files only. A folder's size depends on
    // the file system.
    if (c.kind == os::FileKind::Regular) {
        EXPECT_EQ(info->size, c.size);
        EXPECT_EQ(info->permissions, 0640u);
        EXPECT_EQ(info->owner, os::CurrentUser());
    }
}

// The fifo case uses Follow, yet its kind is still Other. Stat must not wait on the FIFO for a
// writer that never comes.
const StatCase kStatCases[] = {
    { "missing", os::Links::Follow, std::nullopt, 0 },
    { "file", os::Links::DontFollow, os::FileKind::Regular, 5 },
    { "folder", os::Links::DontFollow, os::FileKind::Folder, 0 },
    { "link_itself", os::Links::DontFollow, os::FileKind::Link, 0 },
    { "link_followed", os::Links::Follow, os::FileKind::Regular, 5 },
    { "dangling_itself", os::Links::DontFollow, os::FileKind::Link, 0 },
    { "dangling_followed", os::Links::Follow, std::nullopt, 0 },
    { "fifo", os::Links::Follow, os::FileKind::Other, 0 },
};
INSTANTIATE_TEST_SUITE_P(
    Paths, StatTest, testing::ValuesIn(kStatCases), [](const auto& p) { return std::string(p.param.name); });

TEST_F(OsLayerTest, StatGivesTimeLinksAndIdentity)
{
    const fs::path file = Root() / "file";
    Put(file, "x");
    // 2001-09-09 01:46:40.123456789 UTC: a time whose nanoseconds show a lost or misplaced part.
    const auto when = std::chrono::sys_time<std::chrono::nanoseconds>(
        std::chrono::nanoseconds(1'000'000'000'123'456'789));
    fs::last_write_time(file, std::chrono::file_clock::from_sys(when));
    // The hard link raises the file's link count to 2. The symlink is a separate inode and adds
    // nothing to that count.
    fs::create_hard_link(file, Root() / "second");
    fs::create_symlink(file, Root() / "link");

    std::error_code error;
    const auto info = os::Stat(file, os::Links::DontFollow, error);
    ASSERT_TRUE(info);
    // The value equals the nanosecond count set above, so both the whole seconds and the
    // sub-second part survived.
    EXPECT_EQ(info->modifiedNs, 1'000'000'000'123'456'789);
    EXPECT_EQ(info->links, 2u);
    // Following the link gives the identity of the file. Not following it gives the link's own,
    // different identity.
    EXPECT_EQ(os::Stat(Root() / "link", os::Links::Follow, error)->id, info->id);
    EXPECT_NE(os::Stat(Root() / "link", os::Links::DontFollow, error)->id, info->id);
    const os::File open = os::OpenForReading(Root() / "second", error);
    // The handle was opened by the hard link's name yet has the same id, so id identifies the
    // file, not the name.
    EXPECT_EQ(os::Stat(open, error)->id, info->id);
}

// --- reading, writing, flushing and their errors

TEST_F(OsLayerTest, WriteReserveTruncateAndReadBack)
{
    const fs::path file = Root() / "data";
    Put(file, "old contents");
    std::error_code error;
    {
        os::File out = os::OpenForWriting(file, error);
        ASSERT_TRUE(out.IsOpen());
        // Reserve grows the file to 100 bytes, which Stat on the handle confirms. Then "new" is
        // written at the start, and Truncate(3) drops everything after it, both the old contents
        // and the reserved space.
        EXPECT_FALSE(os::Reserve(out, 100));
        EXPECT_EQ(os::Stat(out, error)->size, 100u);
        EXPECT_FALSE(os::WriteAll(out, "new"));
        EXPECT_FALSE(os::Truncate(out, 3));
        EXPECT_FALSE(os::Sync(out));
        // The explicit Close, inside this inner scope, reports its own error before the file is
        // reopened for reading.
        EXPECT_FALSE(out.Close());
    }
    const os::File in = os::OpenForReading(file, error);
    char buffer[16];
    // The 16-byte buffer holds all three bytes, so one Read returns them all. The next Read is at
    // the end and returns 0.
    EXPECT_EQ(os::Read(in, buffer, sizeof buffer, error), 3u);
    EXPECT_EQ(std::string_view(buffer, 3), "new");
    EXPECT_EQ(os::Read(in, buffer, sizeof buffer, error), 0u); // the end, not an error
    EXPECT_FALSE(error);
}

struct FailureCase {
    const char* name;
    // run returns the error of the call under test, or an earlier setup error, which then fails
    // the comparison.
    std::function<std::error_code(const fs::path& root)> run;
    std::errc expected;
};

class FailureTest : public OsLayerTest, public testing::WithParamInterface<FailureCase>
{
};

TEST_P(FailureTest, IsReportedWithItsReason)
{
    EXPECT_EQ(GetParam().run(Root()), GetParam().expected);
}

const FailureCase kFailures[] = {
    { "WriteToFullDevice",
        [](const fs::path&) {
            std::error_code error;
            // Every write to /dev/full on Linux fails with ENOSPC.
            const os::File full = os::OpenForWriting("/dev/full", error);
            return error ? error : os::WriteAll(full, "bytes");
        },
        std::errc::no_space_on_device },
    { "SyncOfPipe",
        [](const fs::path& root) {
            ::mkfifo((root / "fifo").c_str(), 0600);
            std::error_code error;
            // Opening a FIFO for reading normally blocks until a writer opens it. No writer exists
            // here, so the case passes Wait::No. fsync on a pipe fails with EINVAL.
            const os::File fifo = os::OpenForReading(root / "fifo", error, os::Wait::No);
            return error ? error : os::Sync(fifo);
        },
        std::errc::invalid_argument },
    { "SyncOfClosedFile", [](const fs::path&) { return os::Sync(os::File()); },
        std::errc::bad_file_descriptor },
    { "SyncOfMissingFolder", [](const fs::path& root) { return os::SyncFolder(root / "none"); },
        std::errc::no_such_file_or_directory },
    { "SyncFolderOfFile",
        [](const fs::path& root) {
            Put(root / "file", "x");
            return os::SyncFolder(root / "file");
        },
        std::errc::not_a_directory },
    { "ReadOfFolder",
        [](const fs::path& root) {
            std::error_code error;
            // Opening a folder read-only succeeds. It is the read that fails, with EISDIR.
            const os::File folder = os::OpenForReading(root, error);
            char c;
            (void)os::Read(folder, &c, 1, error);
            return error;
        },
        std::errc::is_a_directory },
    { "OpenMissing",
        [](const fs::path& root) {
            std::error_code error;
            (void)os::OpenForWriting(root / "none", error);
            return error;
        },
        std::errc::no_such_file_or_directory },
    { "RenameOntoFolder",
        [](const fs::path& root) {
            Put(root / "file", "x");
            fs::create_directory(root / "folder");
            // rename of a file onto an existing folder fails with EISDIR.
            return os::Rename(root / "file", root / "folder");
        },
        std::errc::is_a_directory },
    { "CreateExistingFolder", [](const fs::path& root) { return os::CreateFolder(root, 0700); },
        std::errc::file_exists },
};
INSTANTIATE_TEST_SUITE_P(Errors, FailureTest, testing::ValuesIn(kFailures),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(OsLayerTest, PermissionsAreSetAndNewFilesFollowTheUmask)
{
    const fs::path file = Root() / "file";
    Put(file, "x");
    // SetPermissions is checked twice: by path here, and through an open handle below.
    EXPECT_FALSE(os::SetPermissions(file, 0604));
    EXPECT_EQ(ModeOf(file), 0604u);
    std::error_code error;
    const os::File open = os::OpenForReading(file, error);
    EXPECT_FALSE(os::SetPermissions(open, 0640));
    EXPECT_EQ(ModeOf(file), 0640u);
    ScopedUmask mask(027);
    // Under umask 027 the result is 0640, which is 0666 with the 027 bits cleared.
    EXPECT_EQ(os::NewFilePermissions(), 0640u);
    EXPECT_EQ(ModeOf(file), 0640u); // reading the umask does not change it
    // umask can only be read by setting it. Getting 027 back shows NewFilePermissions left the
    // mask as it found it. ScopedUmask then restores the original mask.
    EXPECT_EQ(::umask(027), 027u);
}

// --- locks

// Whether another open of the file may take a lock of `type`: a second open file description stands
// in for another program.
bool OtherMayLock(const fs::path& path, short type)
{
    // F_OFD_SETLK takes a lock on this new open file description, and that lock conflicts even
    // with locks held elsewhere in the same process. The value-initialized l_start and l_len of 0
    // cover the whole file. The call never waits: a conflict simply fails, and close drops the
    // trial lock at once.
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock lock {
    };
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    const bool ok = ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
    ::close(fd);
    return ok;
}

TEST_F(OsLayerTest, ReadLockRefusesWritersWhileHeld)
{
    const fs::path file = Root() / "doc.htm";
    Put(file, "text");
    std::error_code error;
    os::File locked = os::OpenWithReadLock(file, error);
    ASSERT_TRUE(locked.IsOpen()) << error.message();
    EXPECT_FALSE(OtherMayLock(file, F_WRLCK));
    EXPECT_TRUE(OtherMayLock(file, F_RDLCK));
    {
        // Another descriptor of the same file opened and closed in this process keeps the lock.
        const os::File other = os::OpenForReading(file, error);
    }
    // Classic fcntl record locks belong to the process, and that close would have dropped them. A
    // write lock still refused here means the lock stayed with the locking handle.
    EXPECT_FALSE(OtherMayLock(file, F_WRLCK));
    EXPECT_FALSE(locked.Close());
    // Closing the handle that holds the read lock is what frees the file for writers.
    EXPECT_TRUE(OtherMayLock(file, F_WRLCK));
}

TEST_F(OsLayerTest, ReadLockFailsWhenAnotherHoldsAWriteLock)
{
    const fs::path file = Root() / "doc.htm";
    Put(file, "text");
    // This separate open file description holds an OFD write lock on the whole file.
    const int writer = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    struct flock lock {
    };
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(writer, F_OFD_SETLK, &lock), 0);
    std::error_code error;
    EXPECT_FALSE(os::OpenWithReadLock(file, error).IsOpen());
    // POSIX lets fcntl report a conflicting lock as either EAGAIN or EACCES, so both are accepted.
    EXPECT_TRUE(error == std::errc::resource_unavailable_try_again || error == std::errc::permission_denied)
        << error.message();
    ::close(writer);
    // Once the writer's descriptor is closed, its lock is gone and the read lock succeeds.
    EXPECT_TRUE(os::OpenWithReadLock(file, error).IsOpen());
    EXPECT_FALSE(os::OpenWithReadLock(Root() / "none", error).IsOpen());
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
}

// --- folder listings

TEST_F(OsLayerTest, FolderReaderListsEveryEntryAndResolvesLinks)
{
    Put(Root() / "file", "x");
    Put(Root() / ".hidden", "x");
    fs::create_directory(Root() / "sub");
    fs::create_directory_symlink("sub", Root() / "to-sub");
    fs::create_symlink("file", Root() / "to-file");
    fs::create_symlink("nowhere", Root() / "dangling");
    ASSERT_EQ(::mkfifo((Root() / "fifo").c_str(), 0600), 0);

    os::FolderReader reader(Root());
    ASSERT_TRUE(reader.IsOpen());
    std::error_code error;
    // Id gives the identity of the folder being listed, the same id that Stat reports for it.
    EXPECT_EQ(reader.Id(), os::Stat(Root(), os::Links::Follow, error)->id);
    std::map<std::string, os::EntryKind> seen;
    os::FolderEntry entry;
    while (reader.Next(entry)) {
        // Entries whose kind the listing leaves Unknown go through Resolve. The check below
        // requires all three links to come back Unknown. Resolve then follows them: to-sub to
        // Folder, to-file to Regular, and dangling to Other, since its target is missing.
        const os::EntryKind kind = entry.kind == os::EntryKind::Unknown ? reader.Resolve(entry) : entry.kind;
        // emplace fails on a name listed twice.
        EXPECT_TRUE(seen.emplace(std::string(entry.name), kind).second) << entry.name;
        if (entry.name.starts_with("to-") || entry.name == "dangling") {
            EXPECT_EQ(entry.kind, os::EntryKind::Unknown);
        }
    }
    const std::map<std::string, os::EntryKind> expected = {
        { ".hidden", os::EntryKind::Regular },
        { "dangling", os::EntryKind::Other },
        { "fifo", os::EntryKind::Other },
        { "file", os::EntryKind::Regular },
        { "sub", os::EntryKind::Folder },
        { "to-file", os::EntryKind::Regular },
        { "to-sub", os::EntryKind::Folder },
    };
    // The expected map includes ".hidden" and lacks "." and "..". So dotfiles are listed and the
    // two folder entries are not.
    EXPECT_EQ(seen, expected);
}

TEST_F(OsLayerTest, FolderReaderOfMissingFolderListsNothing)
{
    // A missing folder is not an exception. The reader is simply not open, has no Id, and its
    // first Next returns false.
    os::FolderReader reader(Root() / "none");
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_FALSE(reader.Id());
    os::FolderEntry entry;
    EXPECT_FALSE(reader.Next(entry));
}

// --- trash

class TrashTest : public OsLayerTest
{
protected:
    void SetUp() override
    {
        fs::create_directory(Root() / "docs");
        fs::create_directory(Root() / "data");
    }
    fs::path Trash() const { return Root() / "data" / "Trash"; }
    // Base-class members are built before this one, so m_temp.Path() is valid here. XDG_DATA_HOME
    // then places the trash inside the test folder.
    ScopedEnv m_data { "XDG_DATA_HOME", (m_temp.Path() / "data").string() };
};

TEST_F(TrashTest, MovesTheFileAndWritesItsInfo)
{
    const fs::path doc = Root() / "docs" / "a b%ü.htm";
    Put(doc, "content");
    ASSERT_FALSE(os::MoveToTrash(doc));
    EXPECT_FALSE(fs::exists(doc));
    EXPECT_EQ(ReadAll(Trash() / "files" / "a b%ü.htm"), "content");
    EXPECT_EQ(ModeOf(Trash()), 0700u);
    const std::string info = ReadAll(Trash() / "info" / "a b%ü.htm.trashinfo");
    // Space becomes %20, '%' becomes %25, and the UTF-8 bytes of 'ü' become %C3%BC. The folder
    // part is compared as it stands.
    const std::string escaped = (Root() / "docs").string() + "/a%20b%25%C3%BC.htm";
    // regex_match needs the whole info file, trailing newline included. DeletionDate has seconds
    // and no zone or fraction.
    const std::regex shape(
        "\\[Trash Info\\]\nPath=(.*)\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(info, match, shape)) << info;
    EXPECT_EQ(match[1].str(), escaped);
}

TEST_F(TrashTest, SecondFileOfTheSameNameGetsItsOwnEntry)
{
    Put(Root() / "docs" / "page.htm", "first");
    ASSERT_FALSE(os::MoveToTrash(Root() / "docs" / "page.htm"));
    Put(Root() / "docs" / "page.htm", "second");
    ASSERT_FALSE(os::MoveToTrash(Root() / "docs" / "page.htm"));
    EXPECT_EQ(ReadAll(Trash() / "files" / "page.htm"), "first");
    // The second file of the same name gets a number before its extension. Its info file carries
    // that same name.
    EXPECT_EQ(ReadAll(Trash() / "files" / "page.2.htm"), "second");
    EXPECT_TRUE(fs::exists(Trash() / "info" / "page.2.htm.trashinfo"));
}

TEST_F(TrashTest, MissingFileIsAnErrorAndLeavesNoInfo)
{
    EXPECT_EQ(os::MoveToTrash(Root() / "docs" / "none.htm"), std::errc::no_such_file_or_directory);
    // A failed move writes no info file for the missing document.
    EXPECT_FALSE(fs::exists(Trash() / "info" / "none.htm.trashinfo"));
}

TEST_F(TrashTest, FileOnAnotherFileSystemStaysAndLeavesNoInfo)
{
    // /dev/shm is a memory file system on Linux; where it shares the device with the trash, skip.
    std::error_code error;
    const auto shm = os::Stat("/dev/shm", os::Links::Follow, error);
    // The test is skipped when /dev/shm is missing or sits on the same device as the trash, since
    // no cross-device move would happen then.
    if (!shm || shm->id.device == os::Stat(Root(), os::Links::Follow, error)->id.device) GTEST_SKIP();
    // Using Root()'s unique name keeps runs from clashing in the shared /dev/shm.
    const fs::path doc = fs::path("/dev/shm") / ("nw-trash-" + Root().filename().string() + ".htm");
    Put(doc, "content");
    EXPECT_EQ(os::MoveToTrash(doc), std::errc::cross_device_link);
    EXPECT_EQ(ReadAll(doc), "content");
    EXPECT_TRUE(fs::is_empty(Trash() / "info"));
    // /dev/shm lies outside the temp folder, so the file is removed here.
    fs::remove(doc);
}

TEST_F(TrashTest, FolderFollowsXdgDataHomeElseHome)
{
    EXPECT_EQ(os::HomeTrashFolder(), Trash());
    ScopedEnv home("HOME", "/home/someone");
    // HOME need not exist, because only the path is computed. The relative XDG_DATA_HOME falls
    // back to HOME/.local/share.
    ScopedEnv relative("XDG_DATA_HOME", "relative/data"); // not absolute: ignored
    EXPECT_EQ(os::HomeTrashFolder(), fs::path("/home/someone/.local/share/Trash"));
}

// --- processes

std::optional<int> RunToEnd(const std::vector<std::string>& argv, std::error_code& error)
{
    // Returns nullopt when the start fails or when WaitForExit yields no exit code. error tells
    // the two apart.
    const auto process = os::StartProcess(argv, error);
    if (!process) return std::nullopt;
    return os::WaitForExit(*process, error);
}

// Arguments that a shell would split, expand or run.
const std::vector<std::string> kAwkwardArguments = {
    "two words",
    "it's",
    "\"quoted\"",
    "a; touch pwned",
    "$(touch pwned)",
    "`touch pwned`",
    "$HOME",
    "*",
    "",
    "a\\b",
    "|&>",
};

TEST_F(OsLayerTest, ProcessGetsItsArgumentsVerbatim)
{
    // The child writes each argument it got, NUL-terminated, to the file named first.
    std::vector<std::string> argv
        = { "sh", "-c", "cd \"$0\" && for a; do printf '%s\\0' \"$a\"; done > out", Root().string() };
    argv.insert(argv.end(), kAwkwardArguments.begin(), kAwkwardArguments.end());
    std::error_code error;
    ASSERT_EQ(RunToEnd(argv, error), 0) << error.message();
    std::string expected;
    for (const auto& arg : kAwkwardArguments)
        expected += arg + '\0';
    EXPECT_EQ(ReadAll(Root() / "out"), expected);
    // Had any argument passed through a shell, the ";", "$(...)" or backquote forms would have
    // created pwned.
    EXPECT_FALSE(fs::exists(Root() / "pwned"));
}

TEST_F(OsLayerTest, ProcessNameOnPathRunsWithoutAShell)
{
    const std::string name = "x y; touch pwned $(touch pwned) 'q' \"q\"";
    std::error_code error;
    // touch is found by PATH search. "--" stops it from reading the name as an option.
    ASSERT_EQ(RunToEnd({ "touch", "--", (Root() / name).string() }, error), 0) << error.message();
    EXPECT_TRUE(fs::exists(Root() / name));
    EXPECT_FALSE(fs::exists(Root() / "pwned"));
    // The current folder is checked as well, since a shell command run without cd would have made
    // the file there.
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
}

TEST_F(OsLayerTest, ProcessExitAndStartFailures)
{
    std::error_code error;
    EXPECT_EQ(RunToEnd({ "sh", "-c", "exit 7" }, error), 7);
    // The shell kills itself with SIGKILL, so there is no exit code. error stays clear, because a
    // killed child is not a failure to run.
    EXPECT_EQ(RunToEnd({ "sh", "-c", "kill -9 $$" }, error), std::nullopt); // killed: no exit code
    EXPECT_FALSE(error);
    // A name not found on PATH is reported as ENOENT.
    EXPECT_EQ(RunToEnd({ "nimbra-no-such-program" }, error), std::nullopt);
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    // An empty argv names no program and is refused with EINVAL.
    EXPECT_EQ(RunToEnd({}, error), std::nullopt);
    EXPECT_EQ(error, std::errc::invalid_argument);
}

TEST_F(OsLayerTest, ExecutableNeedsARegularFileWithTheRight)
{
    Put(Root() / "tool", "#!/bin/sh\n");
    // The file starts without execute permission, so it is not executable until the 0755 below.
    EXPECT_FALSE(os::IsExecutable(Root() / "tool"));
    fs::permissions(Root() / "tool", fs::perms(0755));
    EXPECT_TRUE(os::IsExecutable(Root() / "tool"));
    // A folder has execute bits but is not a regular file.
    EXPECT_FALSE(os::IsExecutable(Root()));
    // ExecutablePath names the running test binary.
    EXPECT_EQ(os::ExecutablePath().filename(), "base_core_tests");
}

} // namespace
