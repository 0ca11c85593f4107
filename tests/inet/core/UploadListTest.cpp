// The multiple upload list: duplicates, folder entries, removal, its columns and its kept form.
#include "inet/core/UploadList.h"

#include <gtest/gtest.h>

namespace nw::inet
{
namespace
{

TEST(UploadList, SameFileOnceSameFolderTwice)
{
    UploadListModel model;
    EXPECT_TRUE(model.AddFile(u"/p/a.html"));
    EXPECT_FALSE(model.AddFile(u"/p/a.html"));
    EXPECT_FALSE(model.AddFile(u"/p/./a.html")); // the same file written another way
    model.AddFolder(u"/p/site");
    model.AddFolder(u"/p/site/");
    EXPECT_EQ(model.Entries(), (std::vector<std::u16string> { u"/p/a.html", u"/p/site/*", u"/p/site/*" }));
}

TEST(UploadList, LetterCaseFollowsThePlatform)
{
    UploadListModel model;
    model.AddFile(u"/p/a.html");
#ifdef _WIN32
    EXPECT_FALSE(model.AddFile(u"/P/A.HTML"));
#else
    // Two different files on a case-sensitive file system: both are uploaded.
    EXPECT_TRUE(model.AddFile(u"/p/A.html"));
    EXPECT_EQ(model.Size(), 2u);
#endif
}

TEST(UploadList, RemovingTheLastFolderLeavesNoFolders)
{
    UploadListModel model({ u"/p/a.html", u"/p/site/*", u"/p/b.css", u"/q/*" });
    EXPECT_TRUE(model.HasFolders());
    model.Remove({ 3, 1, 3, 9 }); // any order, duplicates and rows past the end are harmless
    EXPECT_EQ(model.Entries(), (std::vector<std::u16string> { u"/p/a.html", u"/p/b.css" }));
    EXPECT_FALSE(model.HasFolders());
}

struct EntryCase {
    std::u16string_view entry;
    bool folder;
    std::u16string_view path, name;
};

constexpr EntryCase kEntries[] = {
    { u"/home/u/a.html", false, u"/home/u/", u"a.html" }, { u"/home/u/site/*", true, u"/home/u/site/", u"*" },
    { u"C:\\site\\*", true, u"C:\\site\\", u"*" }, // a list kept by the Windows build
    { u"C:\\x\\b.css", false, u"C:\\x\\", u"b.css" },
    { u"/home/u/*star.txt", true, u"/home/u/", u"*star.txt" }, // a name starting with '*' marks a folder
};

class UploadEntryTest : public testing::TestWithParam<EntryCase>
{
};

TEST_P(UploadEntryTest, Columns)
{
    const auto& c = GetParam();
    EXPECT_EQ(IsFolderEntry(c.entry), c.folder);
    EXPECT_EQ(PathColumn(c.entry), c.path);
    EXPECT_EQ(NameColumn(c.entry), c.name);
}

INSTANTIATE_TEST_SUITE_P(Rules, UploadEntryTest, testing::ValuesIn(kEntries));

TEST(UploadList, FolderOfAnEntry)
{
    EXPECT_EQ(FolderOfEntry(u"/home/u/site/*"), u"/home/u/site");
    EXPECT_EQ(FolderOfEntry(u"/*"), u"/");
}

TEST(UploadList, UploadNeedsEntriesAndAnAccount)
{
    EXPECT_FALSE(UploadEnabled(3, false));
    EXPECT_FALSE(UploadEnabled(0, true));
    EXPECT_TRUE(UploadEnabled(1, true));
}

TEST(UploadList, ColumnWidths)
{
    // Without stored widths a 500 pixel list gives Path 400 and Name 100.
    EXPECT_EQ(UploadColumnWidths(500, -1, -1), std::make_pair(400, 100));
    EXPECT_EQ(UploadColumnWidths(503, 120, -1), std::make_pair(400, 103)); // integer fifths
    EXPECT_EQ(UploadColumnWidths(500, 120, 80), std::make_pair(120, 80));
}

TEST(UploadList, KeptFormIsCountAndStringsWithoutObfuscation)
{
    const std::vector<std::u16string> entries { u"/home/u/a.html", u"/home/u/site\\*" };
    const Bytes expected { 0x02, 0x00, // count
        0xFF, 0xFE, 0xFF, 0x0E, '/', 0, 'h', 0, 'o', 0, 'm', 0, 'e', 0, '/', 0, 'u', 0, '/', 0, 'a', 0, '.',
        0, 'h', 0, 't', 0, 'm', 0, 'l', 0, //
        0xFF, 0xFE, 0xFF, 0x0E, '/', 0, 'h', 0, 'o', 0, 'm', 0, 'e', 0, '/', 0, 'u', 0, '/', 0, 's', 0, 'i',
        0, 't', 0, 'e', 0, '\\', 0, '*', 0 };
    EXPECT_EQ(EncodeFileList(entries), expected);
    EXPECT_EQ(DecodeFileList(expected), entries);
    EXPECT_EQ(DecodeFileList({}), std::nullopt);
    EXPECT_EQ(DecodeFileList({ 0x05, 0x00, 0xFF }), std::nullopt); // a count with nothing behind it
    EXPECT_EQ(DecodeFileList(EncodeFileList({})), std::vector<std::u16string> {});
}

} // namespace
} // namespace nw::inet
