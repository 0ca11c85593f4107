// Safe saving: content and permissions carried over, links kept, and failures that leave the old file.
#include "base/core/SafeSave.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

using namespace nw;
namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class SafeSaveTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string templ = (fs::temp_directory_path() / "nw-save-XXXXXX").string();
        m_root = ::mkdtemp(templ.data());
    }
    void TearDown() override { fs::remove_all(m_root); }
    // The temporary ofstream is closed at the end of this statement, so the text is on disk before
    // the next line runs; an existing file is truncated first.
    void Put(const fs::path& p, std::string_view text) { std::ofstream(p, std::ios::binary) << text; }
    std::size_t EntryCount() const
    {
        // Only the top-level entries of the test folder are counted, hidden dot files included, so
        // a temporary or backup file left beside the target raises the count.
        return std::distance(fs::directory_iterator(m_root), fs::directory_iterator {});
    }
    // Each test gets its own fresh folder from mkdtemp, which fills in the XXXXXX of the writable
    // template in place; TearDown removes it with everything a test made, links and FIFOs
    // included.
    fs::path m_root;
};

TEST_F(SafeSaveTest, ReplacesContentAndKeepsPermissions)
{
    const fs::path file = m_root / "page.html";
    // The old text is longer than the new one, so a write that did not truncate would leave a tail
    // after "new" and the comparison below would fail.
    Put(file, "old content that is longer");
    ::chmod(file.c_str(), 0640);
    ASSERT_TRUE(WriteFileSafely(file, "new").Ok());
    EXPECT_EQ(ReadAll(file), "new");
    struct stat st {
    };
    ::stat(file.c_str(), &st);
    // Masking with 0777 keeps only the permission bits and drops the file-type bits that st_mode
    // also holds.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(EntryCount(), 1u) << "no temporary file may stay behind";

    // A target that does not exist yet is created.
    ASSERT_TRUE(WriteFileSafely(m_root / "fresh.css", "a{}").Ok());
    EXPECT_EQ(ReadAll(m_root / "fresh.css"), "a{}");
}

// stat follows symbolic links, so this returns the inode of the final target; a changed inode
// means the file was replaced rather than written in place.
ino_t InodeOf(const fs::path& p)
{
    struct stat st {
    };
    ::stat(p.c_str(), &st);
    return st.st_ino;
}

// A process id nobody uses now: a child that has ended.
std::uint32_t DeadProcessId()
{
    // The child exits at once, and waitpid reaps it, so its id no longer names a running process
    // unless the system has reused it.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return static_cast<std::uint32_t>(child);
}

TEST_F(SafeSaveTest, LinksStayLinks)
{
    const fs::path real = m_root / "real.txt";
    Put(real, "original");
    fs::create_symlink(real, m_root / "sym.txt");
    fs::create_hard_link(real, m_root / "hard.txt");

    // Writing through one hard link must keep both names on one inode; replacing the file by a new
    // one would leave the count at 1.
    ASSERT_TRUE(WriteFileSafely(m_root / "hard.txt", "short").Ok());
    EXPECT_EQ(ReadAll(real), "short");
    EXPECT_EQ(fs::hard_link_count(real), 2u);
    // The three entries are real.txt, sym.txt and hard.txt.
    EXPECT_EQ(EntryCount(), 3u) << "the copies an in-place write keeps go when it is done";

    // Through a symbolic link the final file is replaced whole (a new inode), never written in place.
    fs::create_directory(m_root / "sub");
    Put(m_root / "sub" / "target.txt", "original");
    // Relative link targets resolve against the link's own folder, so chain.txt leads to rel.txt
    // and then to sub/target.txt, two links deep.
    fs::create_symlink("sub/target.txt", m_root / "rel.txt");
    fs::create_symlink("rel.txt", m_root / "chain.txt");
    const auto before = InodeOf(m_root / "sub" / "target.txt");
    ASSERT_TRUE(WriteFileSafely(m_root / "chain.txt", "via a chain of links, longer than before").Ok());
    EXPECT_TRUE(fs::is_symlink(m_root / "chain.txt"));
    EXPECT_TRUE(fs::is_symlink(m_root / "rel.txt"));
    EXPECT_EQ(ReadAll(m_root / "sub" / "target.txt"), "via a chain of links, longer than before");
    // A different inode proves the target was swapped for a new file, while both links above still
    // exist.
    EXPECT_NE(InodeOf(m_root / "sub" / "target.txt"), before);

    // A dangling link makes its target; a loop of links is an error that leaves both alone.
    fs::create_symlink("sub/new.txt", m_root / "dangling.txt");
    ASSERT_TRUE(WriteFileSafely(m_root / "dangling.txt", "made").Ok());
    EXPECT_EQ(ReadAll(m_root / "sub" / "new.txt"), "made");
    fs::create_symlink("loop-b", m_root / "loop-a");
    fs::create_symlink("loop-a", m_root / "loop-b");
    EXPECT_FALSE(WriteFileSafely(m_root / "loop-a", "x").Ok());
    EXPECT_TRUE(fs::is_symlink(m_root / "loop-a"));
}

TEST_F(SafeSaveTest, DevicesAndFifosAreWrittenToNeverReplaced)
{
    // Had /dev/null been swapped for a new file, it would no longer be a character device.
    ASSERT_TRUE(WriteFileSafely("/dev/null", "into nothing").Ok());
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    const fs::path fifo = m_root / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string heard;
    // Opening a FIFO for writing blocks until a reader opens it, so the reader must run on its own
    // thread or the save below would wait forever. ReadAll returns once the writer closes its end.
    std::thread reader([&] { heard = ReadAll(fifo); });
    EXPECT_TRUE(WriteFileSafely(fifo, "through the pipe").Ok());
    reader.join();
    EXPECT_EQ(heard, "through the pipe");
    EXPECT_TRUE(fs::is_fifo(fifo));
    // A backup of a FIFO is refused at once, not after waiting for a writer.
    EXPECT_EQ(CopyFileSafely(fifo, m_root / "pipe.bak").error, SaveError::BadPath);
    // A file of our own (a backup) never takes a device's place.
    EXPECT_FALSE(WriteFileSafely(fifo, "x", LinkPolicy::Replace).Ok());
    EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(SafeSaveTest, StaleTemporaryFilesOfEndedSavesGoWhenTheFolderIsSavedInto)
{
    // The dead id marks temporary files whose save has ended; the test's own id marks a save that
    // may still be running.
    const std::string dead = std::to_string(DeadProcessId());
    const std::string alive = std::to_string(::getpid());
    const struct {
        std::string name;
        bool stays;
    } cases[] = {
        { ".page.html.nwsave-" + dead + "-a1B2c3", false },
        { ".page.html.nwsave-" + alive + "-a1B2c3", true }, // a save in progress
        { ".old.html.nwsave-Zz9yX8", false }, // no process id, an hour old
        { ".new.html.nwsave-Qq1wE2", true }, // no process id, just made
        { ".reused.html.nwsave-" + alive + "-a1B2c3", false }, // older than the process with its id
        { "page.html.nwsave-" + dead + "-a1B2c3", true }, // not our pattern: no leading dot
        { ".page.html.nwsave-" + dead + "-toolong", true },
    };
    for (const auto& c : cases)
        Put(m_root / c.name, "partial");
    // One hour back makes the file without a process id count as old; the reused case is set 400
    // days further back, earlier than this test process can have started, so its living id cannot
    // be the one that made it.
    const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(m_root / ".old.html.nwsave-Zz9yX8", hourAgo);
    fs::last_write_time(
        m_root / (".reused.html.nwsave-" + alive + "-a1B2c3"), hourAgo - std::chrono::hours(24 * 400));
    // The slash binds tighter than +=, so the suffix is appended to the last name with no
    // separator, giving .dir.nwsave-<dead>-abcdef.
    fs::create_directory(m_root / ".dir.nwsave-" += dead + "-abcdef");

    // No cleanup is called here: saving any file into the folder is expected to clear the stale
    // temporary files beside it.
    ASSERT_TRUE(WriteFileSafely(m_root / "other.txt", "saved").Ok());
    for (const auto& c : cases)
        EXPECT_EQ(fs::exists(m_root / c.name), c.stays) << c.name;
    // The directory has a matching name yet must stay.
    EXPECT_TRUE(fs::exists(m_root / ".dir.nwsave-" += dead + "-abcdef")) << "only files are ours";
}

// A hard-linked file whose in-place write was killed: the pass finishes it from the complete new
// content, unless the file changed since in a way no cut-short write explains.
TEST_F(SafeSaveTest, ACutShortInPlaceWriteIsFinishedFromItsCopies)
{
    const std::string dead = std::to_string(DeadProcessId());
    const std::string before = "old line one\nold line two\n";
    const std::string after = "NEW LINE ONE, LONGER\nNEW LINE TWO, LONGER\n";
    const struct {
        std::string label;
        std::string found;
        std::string expected;
    } cases[] = {
        { "new start, old rest", after.substr(0, 10) + before.substr(10), after },
        { "grown, zeros after the old end", after.substr(0, 30) + std::string(after.size() - 30, '\0'),
            after },
        { "new start, grown with old rest and zeros",
            after.substr(0, 5) + before.substr(5) + std::string(after.size() - before.size(), '\0'), after },
        { "untouched", before, before },
        { "finished", after, after },
        { "changed by someone since", "someone else's text", "someone else's text" },
    };
    // Content is 26 bytes before and 42 after. The second case holds 30 new bytes and 12 zeros;
    // the third holds 5 new bytes, the 21 old bytes from offset 5 and 16 zeros. Each is what a
    // write stopped early could leave, so each ends as the full new text.
    for (const auto& c : cases) {
        const fs::path file = m_root / "linked.txt";
        Put(file, c.found);
        fs::create_hard_link(file, m_root / "other-name.txt");
        // The .nwold file holds the old content and the .nwsave file the complete new content; the
        // same dead id and suffix pair them with linked.txt.
        Put(m_root / (".linked.txt.nwold-" + dead + "-Ab12Cd"), before);
        Put(m_root / (".linked.txt.nwsave-" + dead + "-Ab12Cd"), after);
        // The returned count is the number of files removed: both copies, whether or not
        // linked.txt was finished from them.
        EXPECT_EQ(RemoveStaleSaveFiles(m_root), 2u) << c.label;
        EXPECT_EQ(ReadAll(file), c.expected) << c.label;
        // A link count of 2 shows the file was completed in place, so other-name.txt still shares
        // its content.
        EXPECT_EQ(fs::hard_link_count(file), 2u) << c.label;
        EXPECT_EQ(EntryCount(), 2u) << c.label;
        // Both names go before the next case, because create_hard_link fails when the link name
        // already exists.
        fs::remove(file);
        fs::remove(m_root / "other-name.txt");
    }
}

TEST_F(SafeSaveTest, FailuresLeaveTheOldFileAndSayWhy)
{
    const fs::path file = m_root / "keep.txt";
    Put(file, "precious");
    fs::create_directory(m_root / "dir");

    struct Case {
        fs::path target;
        SaveError expected;
    };
    const Case cases[] = {
        { m_root / "missing" / "a.txt", SaveError::NotFound },
        { m_root / "dir", SaveError::BadPath },
        { fs::path(), SaveError::BadPath },
    };
    for (const auto& c : cases)
        EXPECT_EQ(WriteFileSafely(c.target, "x").error, c.expected) << c.target;
    // No failed call may touch an existing file in the folder.
    EXPECT_EQ(ReadAll(file), "precious");
}

TEST_F(SafeSaveTest, FullDiskLeavesTheOldFileWhole)
{
    const fs::path file = m_root / "keep.txt";
    Put(file, "precious");
    // Run the write in a child whose file-size limit stands in for a full disk.
    const pid_t child = ::fork();
    // The limit is set in a forked child so it does not affect the test process. Ignoring SIGXFSZ
    // makes an oversized write fail with an error instead of killing the child, and the child
    // reports through its exit status whether DiskFull came back.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit { 4, 4 };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const auto result = WriteFileSafely(file, std::string(4096, 'x'));
        ::_exit(result.error == SaveError::DiskFull ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadAll(file), "precious");
    // Only keep.txt remains, so the partial temporary file was removed after the failure.
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(SafeSaveTest, LongestFileNameStillSaves)
{
    // The temporary file beside the target must fit the 255 bytes a name may have, too.
    const fs::path file = m_root / std::string(255, 'n');
    ASSERT_TRUE(WriteFileSafely(file, "first").Ok());
    // The second save replaces an existing 255-byte name, which needs a temporary name beside it.
    ASSERT_TRUE(WriteFileSafely(file, "second").Ok());
    EXPECT_EQ(ReadAll(file), "second");
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(SafeSaveTest, FullDiskOnALinkIsReportedAsFullAndKeepsTheContent)
{
    const fs::path real = m_root / "real.txt";
    Put(real, "precious");
    fs::create_hard_link(real, m_root / "hard.txt");
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // Sixteen bytes still let the 8-byte "precious" stand, but not the 4096-byte write through
        // the hard link.
        rlimit limit { 16, 16 };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        errno = EACCES; // a stale error number from earlier must not decide the kind
        const auto result = WriteFileSafely(m_root / "hard.txt", std::string(4096, 'x'));
        ::_exit(result.error == SaveError::DiskFull ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadAll(real), "precious");
}

TEST_F(SafeSaveTest, ReplacePolicyPutsAPlainFileWhereALinkWas)
{
    const fs::path other = m_root / "other.txt";
    Put(other, "not ours");
    fs::create_symlink(other, m_root / "copy.bak");
    ASSERT_TRUE(WriteFileSafely(m_root / "copy.bak", "ours", LinkPolicy::Replace).Ok());
    EXPECT_FALSE(fs::is_symlink(m_root / "copy.bak"));
    EXPECT_EQ(ReadAll(m_root / "copy.bak"), "ours");
    // Only the link at copy.bak is replaced; the file it pointed to keeps its content.
    EXPECT_EQ(ReadAll(other), "not ours");
}

TEST_F(SafeSaveTest, CopyCarriesContentAndModeAndFailsCleanly)
{
    const fs::path source = m_root / "source.txt";
    // 3 << 20 is 3,145,728 bytes, and the final 'z' shows that the last block arrives and in the
    // right place.
    std::string big(3 << 20, 'a'); // several copy blocks
    big.back() = 'z';
    Put(source, big);
    ::chmod(source.c_str(), 0640);
    ASSERT_TRUE(CopyFileSafely(source, m_root / "copy.txt").Ok());
    EXPECT_EQ(ReadAll(m_root / "copy.txt"), big);
    struct stat st {
    };
    ::stat((m_root / "copy.txt").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    fs::create_directory(m_root / "dir");
    EXPECT_EQ(CopyFileSafely(m_root / "missing.txt", m_root / "x.txt").error, SaveError::NotFound);
    EXPECT_EQ(CopyFileSafely(m_root / "dir", m_root / "x.txt").error, SaveError::BadPath);
    // A folder as destination fails as well.
    EXPECT_EQ(CopyFileSafely(source, m_root / "dir").error, SaveError::BadPath);
    // None of the failed copies above may leave a partial x.txt behind.
    EXPECT_FALSE(fs::exists(m_root / "x.txt"));
}

} // namespace
