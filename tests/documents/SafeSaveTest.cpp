// Safe saving: content and permissions carried over, links kept, and failures that leave the old file.
#include "documents/core/SafeSave.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using namespace nw::documents;
namespace fs = std::filesystem;

// Reads in binary so contents compare byte for byte.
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
        // mkdtemp fills in the six X characters in place, which is why the template is a writable
        // std::string.
        std::string templ = (fs::temp_directory_path() / "nw-save-XXXXXX").string();
        m_root = ::mkdtemp(templ.data());
    }
    void TearDown() override { fs::remove_all(m_root); }
    void Put(const fs::path& p, std::string_view text) { std::ofstream(p, std::ios::binary) << text; }
    // Counting the folder's entries shows whether a temporary file stayed beside the target.
    std::size_t EntryCount() const
    {
        return std::distance(fs::directory_iterator(m_root), fs::directory_iterator {});
    }
    fs::path m_root;
};

TEST_F(SafeSaveTest, ReplacesContentAndKeepsPermissions)
{
    const fs::path file = m_root / "page.html";
    // The old content is longer than the new, so a leftover tail would show in the compare.
    Put(file, "old content that is longer");
    ::chmod(file.c_str(), 0640);
    ASSERT_TRUE(WriteFileSafely(file, "new").Ok());
    EXPECT_EQ(ReadAll(file), "new");
    struct stat st {
    };
    ::stat(file.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(EntryCount(), 1u) << "no temporary file may stay behind";

    // A target that does not exist yet is created.
    ASSERT_TRUE(WriteFileSafely(m_root / "fresh.css", "a{}").Ok());
    EXPECT_EQ(ReadAll(m_root / "fresh.css"), "a{}");
}

TEST_F(SafeSaveTest, LinksStayLinks)
{
    const fs::path real = m_root / "real.txt";
    Put(real, "original");
    fs::create_symlink(real, m_root / "sym.txt");
    fs::create_hard_link(real, m_root / "hard.txt");

    ASSERT_TRUE(WriteFileSafely(m_root / "sym.txt", "via symlink, longer than before").Ok());
    EXPECT_TRUE(fs::is_symlink(m_root / "sym.txt"));
    // Writing through the symlink keeps the link and changes the file it points to.
    EXPECT_EQ(ReadAll(real), "via symlink, longer than before");

    ASSERT_TRUE(WriteFileSafely(m_root / "hard.txt", "short").Ok());
    EXPECT_EQ(ReadAll(real), "short");
    // The link count staying 2 shows the write went into the shared file rather than replacing
    // hard.txt with a new one.
    EXPECT_EQ(fs::hard_link_count(real), 2u);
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
    // A missing parent folder gives NotFound, while a directory or an empty path gives BadPath.
    const Case cases[] = {
        { m_root / "missing" / "a.txt", SaveError::NotFound },
        { m_root / "dir", SaveError::BadPath },
        { fs::path(), SaveError::BadPath },
    };
    for (const auto& c : cases)
        EXPECT_EQ(WriteFileSafely(c.target, "x").error, c.expected) << c.target;
    EXPECT_EQ(ReadAll(file), "precious");
}

TEST_F(SafeSaveTest, FullDiskLeavesTheOldFileWhole)
{
    const fs::path file = m_root / "keep.txt";
    Put(file, "precious");
    // Run the write in a child whose file-size limit stands in for a full disk.
    const pid_t child = ::fork();
    // The limit is set only in the forked child, so the test process itself can still write.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // A four-byte limit makes the 4096-byte write fail partway.
        rlimit limit { 4, 4 };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const auto result = WriteFileSafely(file, std::string(4096, 'x'));
        ::_exit(result.error == SaveError::DiskFull ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child exits 0 only when WriteFileSafely reported DiskFull.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadAll(file), "precious");
    // No partial temporary file is left in the folder.
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(SafeSaveTest, LongestFileNameStillSaves)
{
    // The temporary file beside the target must fit the 255 bytes a name may have, too.
    const fs::path file = m_root / std::string(255, 'n');
    ASSERT_TRUE(WriteFileSafely(file, "first").Ok());
    // The second write replaces an existing file, the case where a temporary name beside it is
    // needed.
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
        rlimit limit { 16, 16 };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        errno = EACCES; // a stale error number from earlier must not decide the kind
        const auto result = WriteFileSafely(m_root / "hard.txt", std::string(4096, 'x'));
        ::_exit(result.error == SaveError::DiskFull ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The shared file keeps its content although the failed write went through its hard link.
    EXPECT_EQ(ReadAll(real), "precious");
}

TEST_F(SafeSaveTest, ReplacePolicyPutsAPlainFileWhereALinkWas)
{
    const fs::path other = m_root / "other.txt";
    Put(other, "not ours");
    fs::create_symlink(other, m_root / "copy.bak");
    // Replace puts a plain file where the symlink was, and the file it pointed to is left as it
    // was.
    ASSERT_TRUE(WriteFileSafely(m_root / "copy.bak", "ours", LinkPolicy::Replace).Ok());
    EXPECT_FALSE(fs::is_symlink(m_root / "copy.bak"));
    EXPECT_EQ(ReadAll(m_root / "copy.bak"), "ours");
    EXPECT_EQ(ReadAll(other), "not ours");
}

TEST_F(SafeSaveTest, CopyCarriesContentAndModeAndFailsCleanly)
{
    const fs::path source = m_root / "source.txt";
    // 3 << 20 bytes span several blocks, and the changed last byte makes a truncated copy fail the
    // compare.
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
    // A missing source gives NotFound, a directory as source or target gives BadPath, and no x.txt
    // is left behind.
    EXPECT_EQ(CopyFileSafely(m_root / "missing.txt", m_root / "x.txt").error, SaveError::NotFound);
    EXPECT_EQ(CopyFileSafely(m_root / "dir", m_root / "x.txt").error, SaveError::BadPath);
    EXPECT_EQ(CopyFileSafely(source, m_root / "dir").error, SaveError::BadPath);
    EXPECT_FALSE(fs::exists(m_root / "x.txt"));
}

} // namespace
