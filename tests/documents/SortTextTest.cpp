// Sort Lines: the stored settings text and the sort itself.
#include "documents/core/SortText.h"

#include <gtest/gtest.h>

namespace nw::documents
{
namespace
{

// Formatting the default settings must give kDefaultSortText, and parsing that text must give the
// defaults back, so the two functions agree on the starting state.
TEST(SortTextSettingsTest, DefaultTextRoundTrips)
{
    const SortTextSettings defaults;
    EXPECT_EQ(FormatSortText(defaults), kDefaultSortText);
    EXPECT_EQ(ParseSortText(kDefaultSortText), defaults);
}

TEST(SortTextSettingsTest, StoredModeTwoReadsBackAsLogical)
{
    SortTextSettings s;
    // The braces fill column, length, order and mode in that order, so this key is column 3,
    // length 5, descending, mode 2; the text writes column:length:mode:order, giving "3:5:2:1".
    s.keys[0] = { 3, 5, 1, 2 };
    s.keys[1] = { 10, 0, 0, 1 };
    s.respectLocale = 0;
    s.removeDuplicates = 1;
    const auto text = FormatSortText(s);
    // The last piece holds respectLocale then removeDuplicates, so "(0:1)" here.
    EXPECT_EQ(text, u"1(3:5:2:1),2(10:0:1:0),3(0:0:0:0),(0:1)"); // mode before order
    EXPECT_EQ(ParseSortText(text), s);
    EXPECT_EQ(ParseSortText(text).keys[0].mode, 2);
}

struct BadText {
    const char* name;
    std::u16string_view text;
};
// Each row breaks one rule: two keys instead of three, keys numbered out of order, a negative
// column, an order above 1, a mode above 2, only three values, text after a closing bracket, or no
// text at all.
const BadText kBadTexts[] = {
    { "ThreePieces", u"1(1:0:0:0),2(0:0:0:0),(1:0)" },
    { "KeyOutOfPlace", u"2(1:0:0:0),1(0:0:0:0),3(0:0:0:0),(1:0)" },
    { "NegativeColumn", u"1(-1:0:0:0),2(0:0:0:0),3(0:0:0:0),(1:0)" },
    { "OrderTwo", u"1(1:0:0:2),2(0:0:0:0),3(0:0:0:0),(1:0)" },
    { "ModeThree", u"1(1:0:3:0),2(0:0:0:0),3(0:0:0:0),(1:0)" },
    { "MissingValue", u"1(1:0:0),2(0:0:0:0),3(0:0:0:0),(1:0)" },
    { "TrailingText", u"1(1:0:0:0)x,2(0:0:0:0),3(0:0:0:0),(1:0)" },
    { "Empty", u"" },
};
class BadSortTextTest : public testing::TestWithParam<BadText>
{
};
// A broken text gives back the full defaults, not the parts that did parse.
TEST_P(BadSortTextTest, GivesTheDefaults)
{
    EXPECT_EQ(ParseSortText(GetParam().text), SortTextSettings {});
}
// The row's name becomes the test name, so a failure names the rule that broke.
INSTANTIATE_TEST_SUITE_P(Rules, BadSortTextTest, testing::ValuesIn(kBadTexts),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SortTextSettingsTest, LeadingBlanksOfPiecesAreDropped)
{
    // Spaces and tabs before a piece are skipped, and the last piece sets respectLocale to 0.
    const auto s = ParseSortText(u"1(2:0:1:0), \t2(0:0:0:0),  3(0:0:0:0), (0:0)");
    EXPECT_EQ(s.keys[0].column, 2);
    EXPECT_EQ(s.keys[0].mode, 1);
    EXPECT_EQ(s.respectLocale, 0);
}

TEST(SortTextSettingsTest, NegativeLengthCountsAsZero)
{
    // Unlike a negative column, which rejects the whole text, a negative length is kept as 0.
    const auto s = ParseSortText(u"1(1:-5:0:0),2(0:0:0:0),3(0:0:0:0),(1:0)");
    EXPECT_EQ(s.keys[0].length, 0);
    EXPECT_EQ(ActiveSortKeys(s), 1);
}

// Each key after the first counts only while the key before it has a nonzero length: key 1 at
// length 3 and key 2 at length 2 give 3, and key 2 at length 0 stops at 2.
TEST(SortTextSettingsTest, KeyTwoNeedsKeyOnesLength)
{
    SortTextSettings s;
    s.keys[1] = { 5, 2, 0, 0 };
    s.keys[2] = { 9, 1, 0, 0 };
    EXPECT_EQ(ActiveSortKeys(s), 1); // key 1 length blank: keys 2 and 3 are off
    s.keys[0].length = 3;
    EXPECT_EQ(ActiveSortKeys(s), 3);
    s.keys[1].length = 0;
    EXPECT_EQ(ActiveSortKeys(s), 2);
}

using Lines = std::vector<std::u16string>;

TEST(SortLinesTest, ModesAndOrders)
{
    SortTextSettings s;
    // Mode 0 ignores case and keeps input order among equals, so "b" stays before "B".
    EXPECT_EQ(
        SortLines({ u"b", u"B", u"a", u"C" }, s), (Lines { u"a", u"b", u"B", u"C" })); // stable, no case
    s.keys[0].mode = 1;
    s.respectLocale = 0;
    // Mode 1 without the locale compares code units, so capitals come before small letters.
    EXPECT_EQ(SortLines({ u"b", u"B", u"a", u"C" }, s), (Lines { u"B", u"C", u"a", u"b" }));
    s.keys[0].mode = 2;
    // Mode 2 compares runs of digits by value and ignores case: 2 < 9 < 10, and "file010x" comes
    // after "file10".
    EXPECT_EQ(SortLines({ u"file10", u"file9", u"File2", u"file010x" }, s),
        (Lines { u"File2", u"file9", u"file10", u"file010x" }));
    s.keys[0].order = 1;
    EXPECT_EQ(SortLines({ u"1", u"3", u"2" }, s), (Lines { u"3", u"2", u"1" }));
}

TEST(SortLinesTest, KeysByColumnAndLength)
{
    SortTextSettings s;
    s.keys[0] = { 3, 2, 0, 0 }; // columns 3..4 first
    s.keys[1] = { 1, 2, 1, 0 }; // then columns 1..2, descending
    // The first key reads "ZZ", "AA", "AA" and nothing for "x"; the tie between the two "AA" lines
    // goes to key 2 descending, so "cc" comes before "bb".
    const Lines lines { u"aaZZ", u"bbAA", u"ccAA", u"x" };
    // "x" has an empty key and sorts first.
    EXPECT_EQ(SortLines(lines, s), (Lines { u"x", u"ccAA", u"bbAA", u"aaZZ" }));
}

TEST(SortLinesTest, RemoveDuplicates)
{
    SortTextSettings s;
    s.removeDuplicates = 1;
    // With case ignored, "b" and "B" count as duplicates and only the first is kept.
    EXPECT_EQ(SortLines({ u"b", u"a", u"B", u"a" }, s), (Lines { u"a", u"b" }));
    s.keys[0].mode = 1;
    // Mode 1 tells "b" from "B", so only the second "a" is dropped.
    EXPECT_EQ(SortLines({ u"b", u"a", u"B", u"a" }, s).size(), 3u);
}

} // namespace
} // namespace nw::documents
