// Path equality, per-user folders from the XDG variables, and the private temporary folder's checks.
#include "base/core/Paths.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sys/stat.h>

namespace
{

using namespace nw;
using nw::testsupport::ScopedEnv;

class PathsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the XXXXXX in place and makes the folder with mode 0700, so it needs
        // the writable buffer from data().
        std::string templ = (fs::temp_directory_path() / "nw-paths-XXXXXX").string();
        m_root = ::mkdtemp(templ.data());
    }
    void TearDown() override { fs::remove_all(m_root); }
    fs::path m_root;
};

TEST(Paths, EqualityIsLexicalAndExactOnThisPlatform)
{
    // The paths need not exist: "." and ".." are folded by text alone, and case is significant.
    EXPECT_TRUE(PathsEqual("/w/a/./b.htm", "/w/a/b.htm"));
    EXPECT_TRUE(PathsEqual("/w/x/../a.htm", "/w/a.htm"));
    EXPECT_FALSE(PathsEqual("/w/A.htm", "/w/a.htm"));
}

TEST_F(PathsTest, UserFoldersFollowXdgAndIgnoreRelativeValues)
{
    ScopedEnv home("HOME", m_root.string());
    {
        ScopedEnv config("XDG_CONFIG_HOME", (m_root / "cfg").string());
        ScopedEnv data("XDG_DATA_HOME", "relative/data");
        EXPECT_EQ(UserConfigFolder(), m_root / "cfg" / "BrunvaleSoftware" / "NimbraWriter");
        // The relative XDG_DATA_HOME is ignored, so data falls back to HOME/.local/share, while
        // the absolute XDG_CONFIG_HOME is used.
        EXPECT_EQ(UserDataFolder(), m_root / ".local" / "share" / "BrunvaleSoftware" / "NimbraWriter");
    }
}

TEST_F(PathsTest, PrivateFolderIsMadeForThisUserOnly)
{
    ScopedEnv tmp("TMPDIR", m_root.string());
    std::error_code error;
    const auto folder = PrivateTempFolder(error);
    ASSERT_TRUE(folder) << error.message();
    struct stat st {
    };
    ASSERT_EQ(::lstat(folder->c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A loosened mode is tightened again.
    ::chmod(folder->c_str(), 0755);
    // A second call on the loosened folder succeeds and sets the mode back to 0700.
    ASSERT_TRUE(PrivateTempFolder(error));
    ::lstat(folder->c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // The sub-folder is created directly inside the private temporary folder.
    const auto sub = PrivateFolder(u"scratch", false, error);
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->parent_path(), *folder);
}

TEST_F(PathsTest, PlantedLinkInsteadOfThePrivateFolderIsRefused)
{
    ScopedEnv tmp("TMPDIR", m_root.string());
    fs::create_directory(m_root / "elsewhere");
    fs::create_directory_symlink(
        m_root / "elsewhere", m_root / ("nimbra-writer-" + std::to_string(::geteuid())));
    std::error_code error;
    EXPECT_FALSE(PrivateTempFolder(error));
    EXPECT_TRUE(error);
}

TEST_F(PathsTest, UniqueFilesAreNewAndDistinct)
{
    std::error_code error;
    std::set<fs::path> seen;
    // Twenty calls give twenty distinct paths, each already existing on disk.
    for (int i = 0; i < 20; ++i) {
        const auto p = CreateUniqueFile(m_root, "nw", ".htm", error);
        ASSERT_TRUE(p) << error.message();
        EXPECT_TRUE(fs::exists(*p));
        EXPECT_EQ(p->extension(), ".htm");
        EXPECT_TRUE(seen.insert(*p).second);
    }
    // A missing parent folder makes CreateUniqueFile fail.
    EXPECT_FALSE(CreateUniqueFile(m_root / "missing", "nw", ".htm", error));
}

} // namespace
