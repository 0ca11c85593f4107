// The editor's text tools: case, tabs and spaces, indenting, joining, wrapping, layouts, OEM/ANSI.
#include "documents/core/LineTools.h"

#include <gtest/gtest.h>

namespace nw::documents
{
namespace
{

struct CaseCase {
    const char* name;
    std::u16string_view text;
    CaseChange change;
    std::u16string_view expected;
};

const CaseCase kCaseCases[] = {
    { "LowerKeepsDigitsAndMarks", u"Hello WORLD 42!", CaseChange::Lower, u"hello world 42!" },
    { "UpperCyrillic", u"привет мир", CaseChange::Upper, u"ПРИВЕТ МИР" },
    { "CapitalizeEachWord", u"the QUICK brown-fox", CaseChange::Capitalize, u"The Quick Brown-Fox" },
    { "CapitalizeKeepsApostropheWords", u"don't STOP", CaseChange::Capitalize, u"Don't Stop" },
    { "CapitalizeDigitStartsAWord", u"4th floor", CaseChange::Capitalize, u"4th Floor" },
    { "InvertSwapsEachLetter", u"Hello Ärger", CaseChange::Invert, u"hELLO äRGER" },
};

class ChangeCaseTest : public testing::TestWithParam<CaseCase>
{
};
TEST_P(ChangeCaseTest, Changes)
{
    EXPECT_EQ(ChangeCase(GetParam().text, GetParam().change), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Rules, ChangeCaseTest, testing::ValuesIn(kCaseCases),
    [](const auto& row) { return std::string(row.param.name); });

struct TabCase {
    const char* name;
    std::u16string_view line;
    std::u16string_view spaces; // TabsToSpaces at width 4
    std::u16string_view tabs; // SpacesToTabs of `line` at width 4
};

const TabCase kTabCases[] = {
    { "LeadingTab", u"\tx", u"    x", u"\tx" },
    { "TabAfterTextGoesToTheNextStop", u"ab\tc", u"ab  c", u"ab\tc" },
    { "FourSpacesBecomeOneTab", u"    x", u"    x", u"\tx" },
    { "SpacesPastAStopKeepTheRest", u"      x", u"      x", u"\t  x" },
    { "OneSpaceBeforeAStopStaysASpace", u"abc d", u"abc d", u"abc d" },
    { "TwoSpacesReachingAStop", u"ab  cd", u"ab  cd", u"ab\tcd" },
    { "SpacesThenTab", u"  \tx", u"    x", u"\tx" },
};

class TabsTest : public testing::TestWithParam<TabCase>
{
};
TEST_P(TabsTest, Converts)
{
    EXPECT_EQ(TabsToSpaces(GetParam().line, 4), GetParam().spaces);
    EXPECT_EQ(SpacesToTabs(GetParam().line, 4), GetParam().tabs);
}
INSTANTIATE_TEST_SUITE_P(Rules, TabsTest, testing::ValuesIn(kTabCases),
    [](const auto& row) { return std::string(row.param.name); });

TEST(IndentTest, IndentAndUnindent)
{
    EXPECT_EQ(IndentLine(u"x"), u"\tx");
    EXPECT_EQ(IndentLine(u""), u""); // empty lines get no trailing blanks
    EXPECT_EQ(UnindentLine(u"\t\tx", 4), u"\tx");
    EXPECT_EQ(UnindentLine(u"      x", 4), u"  x");
    EXPECT_EQ(UnindentLine(u"  x", 4), u"x");
    EXPECT_EQ(UnindentLine(u"  \tx", 4), u"x"); // spaces up to a tab are one step
    EXPECT_EQ(UnindentLine(u"x", 4), u"x");
}

TEST(JoinLinesTest, BlanksAtTheJointsBecomeOneSpace)
{
    EXPECT_EQ(JoinLines({ u"  one  ", u"\t two", u"", u"three" }), u"  one two three");
    EXPECT_EQ(JoinLines({ u"one" }), u"one");
    EXPECT_EQ(JoinLines({ u"", u"two" }), u"two");
}

TEST(FormatToMarginTest, JoinsParagraphsAndWrapsAtTheMargin)
{
    const std::vector<std::u16string> lines { u"  The quick brown", u"fox jumps over the", u"lazy dog.", u"",
        u"Second paragraph here." };
    const std::vector<std::u16string> expected { u"  The quick brown", u"  fox jumps over the",
        u"  lazy dog.", u"", u"Second paragraph", u"here." };
    EXPECT_EQ(FormatLinesToMargin(lines, 20), expected);
}

TEST(FormatToMarginTest, AWordLongerThanTheMarginStandsAlone)
{
    const std::vector<std::u16string> expected { u"a", u"abcdefghijkl", u"b" };
    EXPECT_EQ(FormatLinesToMargin({ u"a abcdefghijkl b" }, 5), expected);
}

TEST(FormatToMarginTest, LongLinesOnlyLeavesShortLinesAlone)
{
    const std::vector<std::u16string> lines { u"short", u"\tone two three four", u"x" };
    const std::vector<std::u16string> expected { u"short", u"\tone two", u"\tthree four", u"x" };
    EXPECT_EQ(FormatLongLinesToMargin(lines, 12), expected);
}

TEST(TransliterateTest, TheDirectionFollowsTheText)
{
    // Typed with the Russian layout by mistake, and back.
    // The comma key is "б" in the Russian layout.
    EXPECT_EQ(Transliterate(u"Ghbdtn, vbh!"), u"Приветб мир!");
    EXPECT_EQ(Transliterate(u"руддщ"), u"hello");
    EXPECT_EQ(Transliterate(u"Рщьу"), u"Home");
    // Keys with letters in the other layout.
    EXPECT_EQ(Transliterate(u"[jhjij"), u"хорошо");
    EXPECT_EQ(Transliterate(u"хорошо"), u"[jhjij");
    EXPECT_EQ(Transliterate(u"123"), u"123");
}

TEST(OemAnsiTest, CyrillicCodePagesRoundTrip)
{
    // "Привет" written in code page 866 and read as Windows-1251 shows as these characters.
    const std::u16string misread = u"\u040F\u0430\u0401\u045E\u0490\u0432";
    EXPECT_EQ(OemCodePageFor(CodePage::Windows1251), 866);
    EXPECT_EQ(OemToAnsi(misread, CodePage::Windows1251), u"Привет");
    EXPECT_EQ(AnsiToOem(u"Привет", CodePage::Windows1251), misread);
    EXPECT_EQ(OemToAnsi(u"plain ASCII", CodePage::Windows1251), u"plain ASCII");
}

TEST(OemAnsiTest, WesternPagesUse437)
{
    EXPECT_EQ(OemCodePageFor(CodePage::Windows1252), 437);
    // 0x82 is "é" in 437 and "‚" in 1252; 0x81 "ü" in 437 is undefined in 1252 (kept as U+0081).
    EXPECT_EQ(OemToAnsi(u"caf\u201A", CodePage::Windows1252), u"café");
    EXPECT_EQ(AnsiToOem(u"café", CodePage::Windows1252), u"caf\u201A");
    // "ü" is byte 0x81 in 437, which 1252 leaves undefined: the character stays.
    EXPECT_EQ(AnsiToOem(u"ü", CodePage::Windows1252), u"ü");
    // A character 1252 can't hold stays as it is.
    EXPECT_EQ(OemToAnsi(u"Ж", CodePage::Windows1252), u"Ж");
}

} // namespace
} // namespace nw::documents
