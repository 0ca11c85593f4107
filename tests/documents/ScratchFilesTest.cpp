// Preview and download copies: where they go, what they are called, and that nothing planted is reused.
#include "documents/core/ScratchFiles.h"

#include "DocumentTestSupport.h"
#include "base/core/Paths.h"

#include <regex>

namespace
{

using namespace nw::documents;
using nw::documents::test::DocumentFolderTest;
using nw::documents::test::Put;
using nw::documents::test::ReadAll;

class ScratchFilesTest : public DocumentFolderTest
{
protected:
    // Returns the private temporary folder, failing the test with the error message when it cannot
    // be had.
    fs::path TempFolder()
    {
        std::error_code ec;
        auto folder = nw::PrivateTempFolder(ec);
        EXPECT_TRUE(folder) << ec.message();
        return folder.value_or(fs::path());
    }
};

TEST_F(ScratchFilesTest, PreviewCopySitsBesideTheDocumentWithItsExtension)
{
    fs::create_directory(m_root / "site");
    std::error_code ec;
    // The document's own extension wins over the default htm passed in.
    const auto copy = CreatePreviewCopy(m_root / "site" / "index.html", u"htm", ec);
    ASSERT_TRUE(copy) << ec.message();
    EXPECT_EQ(copy->parent_path(), m_root / "site");
    EXPECT_TRUE(copy->filename().string().starts_with("nbf"));
    EXPECT_EQ(copy->extension(), ".html");
    // The name stays reserved: the file exists until the document deletes it.
    EXPECT_TRUE(fs::is_regular_file(*copy));

    // The first copy still exists, so a second copy of the same document gets a new name.
    const auto second = CreatePreviewCopy(m_root / "site" / "index.html", u"htm", ec);
    ASSERT_TRUE(second);
    EXPECT_NE(*second, *copy);
}

TEST_F(ScratchFilesTest, UntitledPreviewGoesToThePrivateFolderWithTheTemplatesExtension)
{
    const fs::path temp = TempFolder();
    struct Case {
        std::u16string_view defaultExtension;
        std::string extension;
    };
    // An untitled document takes the default extension with or without a leading dot, and .txt
    // when there is none.
    const Case cases[] = { { u"html", ".html" }, { u".css", ".css" }, { u"", ".txt" } };
    for (const auto& c : cases) {
        std::error_code ec;
        const auto copy = CreatePreviewCopy({}, c.defaultExtension, ec);
        ASSERT_TRUE(copy) << ec.message();
        EXPECT_EQ(copy->parent_path(), temp);
        EXPECT_EQ(copy->extension(), c.extension);
    }
}

TEST_F(ScratchFilesTest, PreviewFallsBackWhenTheDocumentsFolderTakesNoFile)
{
    std::error_code ec;
    // The folder gone does not exist, so the copy goes to the private folder, still with the
    // document's extension.
    const auto copy = CreatePreviewCopy(m_root / "gone" / "page.html", u"", ec);
    ASSERT_TRUE(copy) << ec.message();
    EXPECT_EQ(copy->parent_path(), TempFolder());
    EXPECT_EQ(copy->extension(), ".html");
}

TEST_F(ScratchFilesTest, DownloadCopyTakesTheRemoteNameThenARandomMark)
{
    // An untitled document saved straight to an FTP address gets a local working copy in the
    // temporary folder: "index.html", else "index.XXXX.html".
    const fs::path temp = TempFolder();
    // The random source counts up from 0x1A so each name it yields is known in advance.
    std::uint32_t next = 0x1A;
    const NameRandom random = [&] { return next++; };
    std::error_code ec;
    const auto first = CreateDownloadCopy(u"ftp://S/www/index.html", {}, random, ec);
    ASSERT_TRUE(first) << ec.message();
    // The first copy takes the remote file's plain name.
    EXPECT_EQ(*first, temp / "index.html");

    // The same file name from another remote folder finds index.html taken, so the mark from 0x1A
    // is added.
    const auto second = CreateDownloadCopy(u"ftp://S/other/index.html", {}, random, ec);
    ASSERT_TRUE(second) << ec.message();
    EXPECT_EQ(*second, temp / "index.  1A.html"); // "%4X": upper-case, padded with spaces
    EXPECT_TRUE(std::regex_match(second->filename().string(), std::regex(R"(^index\.[ 0-9A-F]{4}\.html$)")));

    // The same random value again: that name is taken too, so the next value is used.
    next = 0x1A;
    const auto third = CreateDownloadCopy(u"ftp://S/index.html", {}, random, ec);
    ASSERT_TRUE(third);
    EXPECT_EQ(*third, temp / "index.  1B.html");
}

TEST_F(ScratchFilesTest, DownloadCopyNeverReusesAPlantedLink)
{
    const fs::path victim = m_root / "victim.txt";
    Put(victim, "keep");
    // A symlink is planted at the plain name the download would take.
    fs::create_symlink(victim, m_root / "a.html");
    std::error_code ec;
    const auto copy = CreateDownloadCopy(
        u"ftp://S/a.html", m_root, [] { return 0xBEEFu; }, ec);
    ASSERT_TRUE(copy) << ec.message();
    EXPECT_EQ(copy->filename(), "a.BEEF.html");
    // The copy is a new plain file, and the file the planted link points to is untouched.
    EXPECT_FALSE(fs::is_symlink(*copy));
    EXPECT_EQ(ReadAll(victim), "keep");
}

TEST_F(ScratchFilesTest, DownloadCopyNameIsMadeValid)
{
    std::error_code ec;
    // A remote address ending in a slash has no file name, so the copy is called download; no
    // random source is given here.
    const auto noName = CreateDownloadCopy(u"ftp://S/dir/", m_root, nullptr, ec);
    ASSERT_TRUE(noName) << ec.message();
    EXPECT_EQ(noName->filename(), "download");
    // The name .. is replaced so the copy stays inside m_root, named download plus a mark.
    const auto dots = CreateDownloadCopy(u"ftp://S/..", m_root, nullptr, ec);
    ASSERT_TRUE(dots) << ec.message();
    EXPECT_EQ(dots->parent_path(), m_root);
    EXPECT_TRUE(dots->filename().string().starts_with("download.")) << *dots;
}

TEST_F(ScratchFilesTest, LiesInFolderComparesTheParent)
{
    // A trailing slash on the folder makes no difference, a file in a subfolder does not count,
    // and an empty path lies in no folder.
    EXPECT_TRUE(LiesInFolder("/tmp/nw/a.html", "/tmp/nw"));
    EXPECT_TRUE(LiesInFolder("/tmp/nw/a.html", "/tmp/nw/"));
    EXPECT_FALSE(LiesInFolder("/tmp/nw/sub/a.html", "/tmp/nw"));
    EXPECT_FALSE(LiesInFolder("", "/tmp/nw"));
}

} // namespace
