// The remote list's decisions: which folder a listing shows, the order of rows, the file-name field,
// the column widths and the addresses a chosen remote file gets.
#include "inet/core/RemoteBrowse.h"

#include <gtest/gtest.h>

namespace nw::inet
{
namespace
{

// Each row is one ResolveListTarget call, and relative decides whether name is taken from current
// or from the root.
struct TargetCase {
    const char* current;
    const char* name;
    bool relative;
    const char* expected;
};
// Going above the root is clamped rather than refused, so "../../.." from "/www" ends at "/".
constexpr TargetCase kTargets[] = {
    { "/", "www", true, "/www" },
    { "/www", "img", true, "/www/img" },
    { "/www/img", "..", false, "/www" }, // ".." always moves up from the folder shown
    { "/www", "..", true, "/" },
    { "/", "..", true, "/" }, // the root has no parent
    { "/www", ".", true, "/www" }, // listing again
    { "/www", "/pub", false, "/pub" },
    { "/www", "pub", false, "/pub" }, // not relative: from the root
    { "/www/", "a//b/", true, "/www/a/b" },
    { "\\www", "a\\..\\b", true, "/www/b" }, // backslashes count as slashes
    { "/www", "../../..", true, "/" },
};

class ResolveListTargetTest : public testing::TestWithParam<TargetCase>
{
};
TEST_P(ResolveListTargetTest, Resolves)
{
    const auto& c = GetParam();
    // Every result is normalized: backslashes become slashes, doubled and trailing slashes go, and
    // "." and ".." are resolved.
    EXPECT_EQ(ResolveListTarget(c.current, c.name, c.relative), c.expected);
}
INSTANTIATE_TEST_SUITE_P(Folders, ResolveListTargetTest, testing::ValuesIn(kTargets));

// Entry sets only name and folder; every other RemoteEntry field keeps its default.
RemoteEntry Entry(const char* name, bool folder)
{
    RemoteEntry e;
    e.name = name;
    e.folder = folder;
    return e;
}

std::vector<std::string> Names(const std::vector<RemoteRow>& rows)
{
    std::vector<std::string> names;
    for (const auto& row : rows)
        names.push_back(row.entry.name);
    return names;
}

TEST(ArrangeRemoteRows, ParentFirstThenFoldersThenFilesByExtensionThenName)
{
    const std::vector<RemoteEntry> entries = { Entry("b.txt", false), Entry("Zeta", true),
        Entry("a.txt", false), Entry("b.old", true), Entry("alpha", true), Entry("index.HTML", false),
        Entry("c.css", false), Entry(".", true), Entry("..", true), Entry("", false) };
    // The "." entry and the empty name are dropped, and ".." comes first and is marked as the
    // parent. Folders come next, sorted by name without case (alpha before Zeta), and "b.old"
    // counts as a folder despite its dot. Files come last, sorted by extension first (css, HTML,
    // txt) and then by name.
    const auto rows = ArrangeRemoteRows("/www", entries);
    EXPECT_EQ(Names(rows),
        (std::vector<std::string> {
            "..", "alpha", "Zeta", "b.old", "c.css", "index.HTML", "a.txt", "b.txt" }));
    EXPECT_TRUE(rows.front().parent);
    EXPECT_TRUE(rows.front().entry.folder);
}

TEST(ArrangeRemoteRows, TheRootHasNoParentEntry)
{
    // A root listing with only a file gets no parent row, and an empty listing gives no rows at
    // all.
    const auto rows = ArrangeRemoteRows("/", { Entry("a.txt", false) });
    EXPECT_EQ(Names(rows), (std::vector<std::string> { "a.txt" }));
    EXPECT_TRUE(ArrangeRemoteRows("/", {}).empty());
}

TEST(SelectedNamesText, OneNamePlainSeveralQuotedEachWithABlank)
{
    EXPECT_EQ(SelectedNamesText({}), u"");
    EXPECT_EQ(SelectedNamesText({ u"a b.html" }), u"a b.html");
    // With several names, each one is quoted and followed by one blank, the last one too. A single
    // name stays bare even when it holds a blank.
    EXPECT_EQ(SelectedNamesText({ u"a.html", u"b.css" }), u"\"a.html\" \"b.css\" ");
}

TEST(ClampColumnWidth, KeepsWidthsBetweenZeroAnd600)
{
    // Widths outside 0 to 600 are clamped to the nearer bound, and values inside the range pass
    // unchanged.
    EXPECT_EQ(ClampColumnWidth(900), 600);
    EXPECT_EQ(ClampColumnWidth(-3), 0);
    EXPECT_EQ(ClampColumnWidth(225), 225);
}

struct AddressCase {
    const char16_t* folder;
    const char16_t* name;
    const char16_t* expected;
};
constexpr AddressCase kAddresses[] = {
    { u"/", u"index.html", u"ftp://<My Site>/index.html" },
    { u"/www/", u"a.html", u"ftp://<My Site>/www/a.html" }, // doubled slash made single
    { u"/www", u"a b.html", u"ftp://<My Site>/www/a%20b.html" },
    { u"/", u"100%?#.txt", u"ftp://<My Site>/100%25%3F%23.txt" },
};
class RemoteFileAddressTest : public testing::TestWithParam<AddressCase>
{
};
TEST_P(RemoteFileAddressTest, Builds)
{
    const auto& c = GetParam();
    // The account name goes inside angle brackets, folder and name are joined with one slash, and
    // blank, '%', '?' and '#' in the name are percent-escaped.
    EXPECT_EQ(RemoteFileAddress(u"My Site", c.folder, c.name), c.expected);
}
INSTANTIATE_TEST_SUITE_P(Names, RemoteFileAddressTest, testing::ValuesIn(kAddresses));

TEST(RemoteTexts, SizesAndTimes)
{
    EXPECT_EQ(FormatRemoteSize(std::nullopt), u"");
    EXPECT_EQ(FormatRemoteSize(12), u"12 bytes");
    // 1536 is 1.5 × 1024, so KB and MB here are powers of 1024 shown with one decimal.
    EXPECT_EQ(FormatRemoteSize(1536), u"1.5 KB");
    EXPECT_EQ(FormatRemoteSize(3u * 1024 * 1024), u"3.0 MB");
    // A fourteen-digit stamp is split into a date and a time with two blanks between them.
    // Fractional seconds are dropped, and text in any other form is returned as it stands.
    EXPECT_EQ(FormatRemoteTime("20240115103000"), u"2024-01-15  10:30");
    EXPECT_EQ(FormatRemoteTime("20240115103000.123"), u"2024-01-15  10:30");
    EXPECT_EQ(FormatRemoteTime("Jan 15 10:30"), u"Jan 15 10:30");
}

} // namespace
} // namespace nw::inet
