// Output lines lead to files only when the producer's pattern matches and names a document that exists.
#include "app/core/OutputNavigation.h"

#include "AppTestSupport.h"
#include "base/core/Utf16.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{

using namespace nw;
using namespace nw::app;
namespace fs = std::filesystem;

// Creates, in a fresh temporary folder, every file the navigation cases expect to exist. That
// includes a file literally named "C:\x", a folder named like a document, and a folder and file
// with parentheses in their names.
class OutputNavigationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Each file only holds "x"; the cases depend only on the file existing.
        for (const char* name : { "a.htm", "C:\\x", "ws.nbw", "proj.NBPT" })
            test::WriteFile(Dir() / name, "x");
        fs::create_directories(Dir() / "My (old) site");
        // A directory ending in .htm, so the "a folder is not a document" row can show that
        // directories are refused.
        fs::create_directories(Dir() / "folder.htm");
        test::WriteFile(Dir() / "My (old) site" / "f(1).htm", "x");
    }
    // Every relative name in the cases, and every expected file, resolves against this folder.
    const fs::path& Dir() const { return m_temp.Path(); }
    // Goes through the narrow path string; the result is substituted for "<D>" in the case lines.
    std::u16string U(const fs::path& p) const { return Utf8ToUtf16(p.string()); }

    test::TempFolder m_temp;
};

// One output line, the tool kind that reads it, and where it should lead.
struct NavCase {
    const char* what;
    bool tidy;
    std::u16string_view line; // "<D>" stands for the temporary folder
    const char* file; // relative to the temporary folder; nullptr: the line leads nowhere
    // Expected line and column. They are zero and unchecked for rows whose line leads nowhere.
    std::int32_t line1, column1;
    // Usually the text after the matched part. When that rest is too short, as in the
    // "a.htm(3,4):ab" row, it is the whole line from the first group on.
    std::u16string_view status;
};

// In the "(n,m):" row, a greedy file group could run up to the later "(5,6):". The expected result
// is the earlier, shorter match on a.htm. In the clamp row, 99999999999 does not fit in 32 bits,
// and the line must come back as INT_MAX rather than wrapped.
const NavCase kNavCases[] = {
    { "search hit", false, u"<D>/a.htm(3,4): hello world", "a.htm", 3, 4, u" hello world" },
    { "relative name from the tool's folder", false, u"a.htm(12,1): x y z", "a.htm", 12, 1, u" x y z" },
    { "folder and file with parentheses", false, u"<D>/My (old) site/f(1).htm(7,2): text",
        "My (old) site/f(1).htm", 7, 2, u" text" },
    { "hit text holding (n,m): falls back to the shorter match", false, u"<D>/a.htm(3,4): call(5,6): more",
        "a.htm", 3, 4, u" call(5,6): more" },
    { "Windows-style name", false, u"C:\\x(3,4): text", "C:\\x", 3, 4, u" text" },
    { "file that does not exist", false, u"<D>/missing.htm(3,4): text", nullptr, 0, 0, u"" },
    { "line that does not match", false, u"Searching for 'abc'...", nullptr, 0, 0, u"" },
    { "a workspace is never opened", false, u"<D>/ws.nbw(1,1): text", nullptr, 0, 0, u"" },
    { "a project is never opened, whatever the case", false, u"<D>/proj.NBPT(1,1): text", nullptr, 0, 0,
        u"" },
    { "a folder is not a document", false, u"<D>/folder.htm(1,1): text", nullptr, 0, 0, u"" },
    { "huge line number is clamped", false, u"a.htm(99999999999,1): text", "a.htm", INT_MAX, 1, u" text" },
    { "tidy message", true, u"<D>/a.htm: line 3 column 4 - Warning: missing </p>", "a.htm", 3, 4,
        u"Warning: missing </p>" },
    { "tidy, Windows-style name", true, u"C:\\x: line 10 column 1 - Error: <foo> is not recognized!", "C:\\x",
        10, 1, u"Error: <foo> is not recognized!" },
    { "tidy summary line", true, u"Tidy found 2 warnings and 0 errors!", nullptr, 0, 0, u"" },
    { "short rest: the status shows the line from the first group", false, u"a.htm(3,4):ab", "a.htm", 3, 4,
        u"a.htm(3,4):ab" },
};

class NavigationCases : public OutputNavigationTest, public testing::WithParamInterface<NavCase>
{
};

TEST_P(NavigationCases, Resolve)
{
    const auto& c = GetParam();
    // Each case starts from the registered virtual tool and replaces only its folder, so relative
    // names resolve against the fixture folder.
    auto tool = c.tidy ? TidyVirtualTool() : SearchVirtualTool();
    tool.folder = Dir();
    std::u16string line(c.line);
    // Only the first "<D>" is replaced; no row uses more than one.
    if (const auto at = line.find(u"<D>"); at != std::u16string::npos) line.replace(at, 3, U(Dir()));

    const auto target = ResolveOutputLine(line, tool);
    // For rows that lead nowhere, only the absence of a target is checked.
    if (!c.file) {
        EXPECT_FALSE(target) << c.what;
        return;
    }
    ASSERT_TRUE(target) << c.what;
    EXPECT_EQ(target->file, Dir() / c.file) << c.what;
    EXPECT_EQ(target->line, c.line1) << c.what;
    EXPECT_EQ(target->column, c.column1) << c.what;
    EXPECT_EQ(target->statusText, c.status) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Lines, NavigationCases, testing::ValuesIn(kNavCases));

TEST_F(OutputNavigationTest, UserPatternsChooseTheirGroups)
{
    // file before line, no column group: the column is 0
    OutputTool gcc { u"cc", u"([^:]+)\\:(\\d+)\\: ", 0, 1, -1, Dir() };
    auto target = ResolveOutputLine(u"a.htm:17: error: expected ';'", gcc);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->file, Dir() / "a.htm");
    EXPECT_EQ(target->line, 17);
    EXPECT_EQ(target->column, 0);
    EXPECT_EQ(target->statusText, u"error: expected ';'");

    // line first, file second
    OutputTool reversed { u"rev", u"line (\\d+) in (.+)$", 1, 0, -1, Dir() };
    // Group indices follow the pattern's own capture order: the digits are group 0 and the name is
    // group 1, even though the name is the file.
    target = ResolveOutputLine(u"line 5 in a.htm", reversed);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->file, Dir() / "a.htm");
    EXPECT_EQ(target->line, 5);
    // the rest is empty, so the status shows the line from the first group on
    EXPECT_EQ(target->statusText, u"5 in a.htm");
}

TEST_F(OutputNavigationTest, ToolsThatCannotBeFollowed)
{
    // Each tool fails for its own reason: an empty pattern, an unclosed parenthesis, file group
    // -1, or file group 9 when the pattern has only two groups. The line would match the last two
    // patterns.
    const OutputTool noPattern { u"t", u"", 0, 1, 2, Dir() };
    const OutputTool badPattern { u"t", u"(a.htm", 0, 1, 2, Dir() };
    const OutputTool noFileGroup { u"t", u"(.+)\\((\\d+)\\)", -1, 1, -1, Dir() };
    const OutputTool groupOutOfRange { u"t", u"(.+)\\((\\d+)\\)", 9, 1, -1, Dir() };
    for (const auto* tool : { &noPattern, &badPattern, &noFileGroup, &groupOutOfRange })
        EXPECT_FALSE(ResolveOutputLine(u"a.htm(3)", *tool)) << Utf16ToUtf8(tool->pattern);
}

TEST_F(OutputNavigationTest, OnlyTheFirst1024CharactersOfTheLineCount)
{
    auto tool = SearchVirtualTool();
    tool.folder = Dir();
    const std::u16string longText(2000, u'z');
    // The line is cut at kMaxOutputLineLength characters. "a.htm(3,4):" takes 11 of them, so the
    // status keeps the rest, including its leading blank; with 1024 that is 1013 characters.
    const auto target = ResolveOutputLine(u"a.htm(3,4): " + longText, tool);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->statusText.size(), kMaxOutputLineLength - 11);

    const std::u16string padding(kMaxOutputLineLength, u' ');
    // Here the pattern only begins after the cut, so nothing matches and the line leads nowhere.
    EXPECT_FALSE(ResolveOutputLine(padding + u"a.htm(3,4): x", tool));
}

TEST(OutputToolRegistry, LastActiveToolWinsUntilAnotherProducerStarts)
{
    OutputToolRegistry registry;
    // A fresh registry has neither a user tool nor a virtual tool to offer.
    EXPECT_EQ(registry.NavigationTool(), nullptr);

    registry.SetLastActiveTool({ u"make", u"(.+)\\:(\\d+)\\:", 0, 1, -1, {} });
    EXPECT_EQ(registry.NavigationTool()->name, u"make");

    // Find in Files starts: the user tool is forgotten, the search pattern is used
    registry.SetVirtualTool(SearchVirtualTool());
    EXPECT_EQ(registry.LastActiveTool(), nullptr);
    EXPECT_EQ(registry.NavigationTool()->name, SearchVirtualTool().name);

    // A user tool with an empty pattern is still returned ahead of the virtual tool. Invalidating
    // it brings the virtual tool back.
    registry.SetLastActiveTool({ u"make", u"", 0, 1, -1, {} });
    EXPECT_EQ(registry.NavigationTool()->name, u"make");
    registry.InvalidateLastActiveTool();
    EXPECT_EQ(registry.NavigationTool()->name, SearchVirtualTool().name);
}

TEST(OutputToolRegistry, VirtualToolsAreTheRegisteredPatterns)
{
    const auto search = SearchVirtualTool();
    EXPECT_EQ(search.pattern, u"(.+)\\((\\d+)\\,(\\d+)\\)\\:");
    EXPECT_TRUE(search.name.starts_with(u"search{"));
    const auto tidy = TidyVirtualTool();
    EXPECT_EQ(tidy.pattern, u"(.#)\\: line (\\d+) column (\\d+) \\- ");
    EXPECT_TRUE(tidy.name.starts_with(u"tidy{"));
    // Both virtual tools read file, line and column from groups 0, 1 and 2, and both names are
    // wrapped in braces.
    for (const auto& tool : { search, tidy }) {
        EXPECT_EQ(tool.fileGroup, 0);
        EXPECT_EQ(tool.lineGroup, 1);
        EXPECT_EQ(tool.columnGroup, 2);
        EXPECT_TRUE(tool.name.ends_with(u"}"));
    }
}

} // namespace
