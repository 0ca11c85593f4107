// File masks, the token splitter that makes them, and the dialog's histories.
#include "search/core/FileMask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace nw::search;
using List = std::vector<std::u16string>;

struct MaskCase {
    std::u16string_view mask, name;
    bool matches;
};
constexpr MaskCase kMaskCases[] = {
    { u"*.jp*g", u"x.jpg", true },
    { u"*.jp*g", u"x.jpeg", true },
    { u"*.HTM", u"index.htm", true }, // letters compare without regard to case
    { u"*.htm", u"index.html", false }, // the whole name must be used
    { u"?.txt", u"a.txt", false }, // a question mark matches only a literal question mark
    { u"?.txt", u"?.txt", true },
    { u"*.htm ", u"a.htm", false }, // a kept trailing blank matches no ordinary file
    { u".html", u"a.html", false }, // '.html' matches only a file literally named '.html'
    { u".html", u".html", true },
    { u"*", u"", true },
    { u"a**", u"A", true }, // stars at the end match the empty rest
    { u"*a*b", u"xaYb", true },
    { u"*.c", u"a.cpp", false },
    { u"*a*a*a*a*b", u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false }, // backtracking stays bounded
    { u"*.ÉTÉ", u"x.été", true },
    { u"", u"", true },
    { u"", u"a", false },
};
class MatchFileMaskTest : public testing::TestWithParam<MaskCase>
{
};
TEST_P(MatchFileMaskTest, Matches)
{
    EXPECT_EQ(MatchFileMask(GetParam().mask, GetParam().name), GetParam().matches);
}
INSTANTIATE_TEST_SUITE_P(Rules, MatchFileMaskTest, testing::ValuesIn(kMaskCases));

struct SplitCase {
    const char* name;
    std::u16string_view text, separators;
    bool trim, noDuplicates;
    List expected;
};
const SplitCase kSplitCases[] = {
    // The second token begins with a blank, so the full-stop rule does not apply to it.
    { "BlankBeforeFullStop", u"*.htm; .html", u";,", true, false, { u"*.htm", u".html" } },
    { "FullStopBecomesMask", u"*.htm;.html", u";,", true, false, { u"*.htm", u"*.html" } },
    { "TrailingBlankKept", u"*.htm ;*.css", u";,", true, false, { u"*.htm ", u"*.css" } },
    { "EmptyTokensSkipped", u";;a;;", u";,", true, false, { u"a" } },
    { "CommaSeparates", u"a,b;c", u";,", true, false, { u"a", u"b", u"c" } },
    { "DuplicatesDroppedWithoutCase", u"a;A; a", u";,", true, true, { u"a" } },
    { "DuplicatesKeptWhenAsked", u"a;A", u";,", true, false, { u"a", u"A" } },
    { "NoTrimKeepsBlanks", u" a;\tb", u";", false, false, { u" a", u"\tb" } },
    { "BlankTokenTrimsToEmpty", u"a; ;b", u";", true, false, { u"a", u"", u"b" } },
};
class SplitTokenListTest : public testing::TestWithParam<SplitCase>
{
};
TEST_P(SplitTokenListTest, Splits)
{
    const auto& c = GetParam();
    List list;
    SplitTokenList(c.text, c.separators, c.trim, c.noDuplicates, list);
    EXPECT_EQ(list, c.expected);
}
INSTANTIATE_TEST_SUITE_P(Rules, SplitTokenListTest, testing::ValuesIn(kSplitCases),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SplitTokenList, AppendsAfterWhatTheListHoldsAndDeduplicatesAgainstIt)
{
    List list { u"*.C" };
    SplitTokenList(u"*.c;*.h", u";", true, true, list);
    EXPECT_EQ(list, (List { u"*.C", u"*.h" }));
}

TEST(History, StoredFormJoinsWithTheTwoCharacterSeparatorAndReadsBack)
{
    const List entries { u"foo", u"bar baz", u"*.htm; *.css" };
    EXPECT_EQ(JoinHistory(entries),
        u"foo\x01\x02"
        u"bar baz\x01\x02*.htm; *.css");
    EXPECT_EQ(SplitHistory(JoinHistory(entries)), entries);
    EXPECT_EQ(JoinHistory({}), u"");
    EXPECT_TRUE(SplitHistory(u"").empty());
    // Either separator character splits, empty pieces are ignored, and the full-stop rule applies:
    // a stored find text ".x" reads back as "*.x".
    EXPECT_EQ(SplitHistory(u"a\x01\x02"
                           u"b\x01\x02.x"),
        (List { u"a", u"b", u"*.x" }));
    EXPECT_EQ(SplitHistory(u"\x02"
                           u"a\x01\x01"
                           u"b\x01"),
        (List { u"a", u"b" }));
    // Leading blanks stay: no trimming on read-back.
    EXPECT_EQ(SplitHistory(u"  a"), (List { u"  a" }));
}

TEST(History, NewEntriesGoFirstAndTheListKeepsTwenty)
{
    List list;
    for (int i = 1; i <= 20; ++i)
        AddToHistory(list, std::u16string { u'e', static_cast<char16_t>(u'A' + i) });
    ASSERT_EQ(list.size(), 20u);
    EXPECT_EQ(list.front(), u"eU");
    EXPECT_EQ(list.back(), u"eB");
    // A 21st distinct entry drops the oldest.
    AddToHistory(list, u"new");
    ASSERT_EQ(list.size(), 20u);
    EXPECT_EQ(list.front(), u"new");
    EXPECT_EQ(list.back(), u"eC");
    // An existing entry in other letter case leaves the history unchanged, in place.
    const List before = list;
    AddToHistory(list, u"EK");
    EXPECT_EQ(list, before);
}

TEST(History, AnOverfullListIsCutBeforeInserting)
{
    List list(25, u"");
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i] = std::u16string(u"x").append(i + 1, u'i');
    AddToHistory(list, u"fresh");
    ASSERT_EQ(list.size(), 20u);
    EXPECT_EQ(list[0], u"fresh");
    EXPECT_EQ(list[19], std::u16string(u"x").append(19, u'i'));
}

} // namespace
