// The library folder's listing order and the checks a file passes before its text is inserted.
#include "workspace/core/ResourceLibrary.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{

namespace fs = std::filesystem;
using namespace nw;
using namespace nw::workspace;

// Writes the bytes exactly as given, in binary mode, so no line-end translation changes them. The
// unnamed stream is flushed and closed at the end of the statement, so the file is complete before
// the code under test opens it.
void WriteFile(const fs::path& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Turns entries into plain strings and gives folders a trailing slash. This lets one expected list
// check both the order and which entries are folders.
std::vector<std::u16string> Names(const std::vector<LibraryEntry>& entries)
{
    std::vector<std::u16string> names;
    for (const auto& e : entries)
        names.push_back(e.name + (e.folder ? u"/" : u""));
    return names;
}

TEST(ResourceLibrary, FoldersComeFirstThenNamesWithoutRegardToCase)
{
    testsupport::TempFolder root;
    for (const char* folder : { "zeta", "Alpha", "beta" })
        fs::create_directory(root.Path() / folder);
    // ".hidden" is missing from the expected list below, so names that begin with a dot are left
    // out of the listing.
    for (const char* file : { "b.html", "A.css", "c.txt", "a.js", ".hidden" })
        WriteFile(root.Path() / file, "x");
    // A link to a folder lists as a folder; a dangling link is left out.
    fs::create_directory_symlink(root.Path() / "beta", root.Path() / "Gamma");
    fs::create_symlink(root.Path() / "missing", root.Path() / "dangling");

    std::error_code error;
    const auto entries = ListLibraryFolder(root.Path(), error);
    EXPECT_FALSE(error);
    // "A.css" sorts before "a.js" by its letters, whatever their case.
    EXPECT_EQ(Names(entries),
        (std::vector<std::u16string> {
            u"Alpha/", u"beta/", u"Gamma/", u"zeta/", u"A.css", u"a.js", u"b.html", u"c.txt" }));
    // Besides its display name, each entry carries its full path; after sorting, the first one is
    // the folder "Alpha".
    EXPECT_EQ(entries.front().path, root.Path() / "Alpha");
}

// The names tie when case is ignored. The expected order "README", "ReadMe", "readme" is what a
// direct comparison of code units gives, uppercase before lowercase, so the listing does not
// depend on the order the file system returns.
TEST(ResourceLibrary, NamesEqualButForCaseKeepAFixedOrder)
{
    testsupport::TempFolder root;
    for (const char* file : { "readme", "README", "ReadMe" })
        WriteFile(root.Path() / file, "x");
    std::error_code error;
    EXPECT_EQ(Names(ListLibraryFolder(root.Path(), error)),
        (std::vector<std::u16string> { u"README", u"ReadMe", u"readme" }));
}

TEST(ResourceLibrary, MissingFolderIsEmptyWithoutError)
{
    testsupport::TempFolder root;
    std::error_code error;
    // A library folder that does not exist is treated as empty, not as a failure, so callers need
    // no special case before the folder is created.
    EXPECT_TRUE(ListLibraryFolder(root.Path() / "Packages", error).empty());
    EXPECT_FALSE(error);
    EXPECT_EQ(LibraryFolderIn(root.Path()), root.Path() / "Packages");
}

// One row of the table below: the bytes written to the file, the size limit passed in, and the
// expected error and text.
struct ReadCase {
    const char* name;
    std::string bytes;
    std::uintmax_t limit;
    LibraryReadError error;
    std::string text;
};

class ReadLibraryFileTest : public testing::TestWithParam<ReadCase>
{
};

// Every case writes to the same name "item" inside a fresh temporary folder, so the cases cannot
// see each other's files.
TEST_P(ReadLibraryFileTest, ChecksSizeAndText)
{
    testsupport::TempFolder root;
    const auto& c = GetParam();
    WriteFile(root.Path() / "item", c.bytes);
    const auto result = ReadLibraryFile(root.Path() / "item", c.limit);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.utf8, c.text);
}

// The limit includes its own value: "12345" is 5 bytes and passes a limit of 5, while "123456"
// gives TooLarge. Every failing row expects empty text, so a caller never gets partial content.
// The NUL row builds its string with an explicit length of 8, because a plain literal would end at
// the NUL.
const ReadCase kReadCases[] = {
    { "PlainText", "<b>bold</b>\n", 100, LibraryReadError::None, "<b>bold</b>\n" },
    { "Utf8KeepsItsLetters", "caf\xC3\xA9 \xE2\x82\xAC", 100, LibraryReadError::None,
        "caf\xC3\xA9 \xE2\x82\xAC" },
    { "ByteOrderMarkIsDropped", "\xEF\xBB\xBFtext", 100, LibraryReadError::None, "text" },
    { "EmptyFileInsertsNothing", "", 100, LibraryReadError::None, "" },
    { "ExactlyAtTheLimit", "12345", 5, LibraryReadError::None, "12345" },
    { "OneByteOverTheLimit", "123456", 5, LibraryReadError::TooLarge, "" },
    { "NulByteIsBinary", std::string("GIF89a\0\x01", 8), 100, LibraryReadError::NotText, "" },
    { "Latin1IsNotUtf8", "caf\xE9", 100, LibraryReadError::NotText, "" },
};
// The last argument names each instance after its row, for example
// Files/ReadLibraryFileTest.ChecksSizeAndText/OneByteOverTheLimit. Row names must therefore be
// unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, ReadLibraryFileTest, testing::ValuesIn(kReadCases),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ResourceLibrary, FoldersAndMissingFilesAreUnreadable)
{
    testsupport::TempFolder root;
    // Here the limit is left to its default. A folder and a missing path both give Unreadable, not
    // NotText.
    EXPECT_EQ(ReadLibraryFile(root.Path()).error, LibraryReadError::Unreadable);
    EXPECT_EQ(ReadLibraryFile(root.Path() / "gone.txt").error, LibraryReadError::Unreadable);
}

TEST(ResourceLibrary, LineEndsFollowTheDocument)
{
    // The input mixes all three endings. CR LF, a lone CR and a lone LF each count as one line
    // end. The last check shows that each CR LF pair becomes one "\n", not two.
    const std::string_view mixed = "a\r\nb\rc\nd";
    EXPECT_EQ(WithLineEnds(mixed, LineEndMode::CrLf), "a\r\nb\r\nc\r\nd");
    EXPECT_EQ(WithLineEnds(mixed, LineEndMode::Lf), "a\nb\nc\nd");
    EXPECT_EQ(WithLineEnds(mixed, LineEndMode::Cr), "a\rb\rc\rd");
    EXPECT_EQ(WithLineEnds("\r\n\r\n", LineEndMode::Lf), "\n\n");
}

} // namespace
