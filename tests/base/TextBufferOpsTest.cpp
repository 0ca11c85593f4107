// Searches, tokens and bracket matching over the editor buffer.
#include "base/core/TextBufferOps.h"
#include "base/core/MemoryTextBuffer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace nw
{

// gtest finds PrintTo by argument-dependent lookup, so it must sit in the namespace that declares
// TEXTBAND; failures then print a band as (startLine,startCol)-(endLine,endCol).
static void PrintTo(const TEXTBAND& b, std::ostream* os)
{
    *os << '(' << b.startLine << ',' << b.startCol << ")-(" << b.endLine << ',' << b.endCol << ')';
}

namespace
{

constexpr TEXTBAND kAll = TEXTBAND::WholeDocument();

// One search: buffer text, window, needle and the four FindTextW flags in their argument order;
// expected is nullopt when nothing should be found.
struct FindCase {
    const char* name;
    std::u16string_view text;
    TEXTBAND range;
    std::u16string_view what;
    bool forward, matchCase, wholeWord, isPattern;
    std::optional<TEXTBAND> expected;
};
// Bands are {startLine, startCol, endLine, endCol} with an exclusive end: in "concat cat" the text
// "cat" sits at 3-6 inside concat and at 7-10 as a word. A match counts only when it lies wholly
// inside the window, so {0,1,0,5} over "abcabc" holds neither copy while {0,1,0,6} holds the one
// at 3. A window given end first, {0,5,0,1}, is read as 1-5 and finds "ab" at 3-5.
const FindCase kFindCases[] = {
    // "cat" in "concat cat" as a whole word is the second one, in either direction.
    { "WholeWordForward", u"concat cat", kAll, u"cat", true, false, true, false, TEXTBAND { 0, 7, 0, 10 } },
    { "WholeWordBackward", u"cat concat", kAll, u"cat", false, false, true, false, TEXTBAND { 0, 0, 0, 3 } },
    { "PartWordForward", u"concat cat", kAll, u"cat", true, false, false, false, TEXTBAND { 0, 3, 0, 6 } },
    { "PartWordBackward", u"concat cat x", kAll, u"cat", false, false, false, false,
        TEXTBAND { 0, 7, 0, 10 } },
    { "UnderscoreIsAWordCharacter", u"a_cat cat_", kAll, u"cat", true, false, true, false, std::nullopt },
    { "DigitIsAWordCharacter", u"cat1 2cat", kAll, u"cat", true, false, true, false, std::nullopt },
    { "PunctuationEdgeNeedsNoBoundary", u"x<meta a", kAll, u"<meta", true, false, true, false,
        TEXTBAND { 0, 1, 0, 6 } },
    { "WordEdgeStillNeedsBoundary", u"<metadata", kAll, u"<meta", true, false, true, false, std::nullopt },
    { "MatchCaseForward", u"Cat cat", kAll, u"cat", true, true, false, false, TEXTBAND { 0, 4, 0, 7 } },
    { "IgnoreCaseForward", u"Cat cat", kAll, u"cAT", true, false, false, false, TEXTBAND { 0, 0, 0, 3 } },
    { "MatchCaseBackward", u"cat CAT", kAll, u"cat", false, true, false, false, TEXTBAND { 0, 0, 0, 3 } },
    { "IgnoreCaseBackward", u"cat CAT", kAll, u"cat", false, false, false, false, TEXTBAND { 0, 4, 0, 7 } },
    { "IgnoreCaseCyrillic", u"Привет", kAll, u"ПРИВЕТ", true, false, true, false, TEXTBAND { 0, 0, 0, 6 } },
    { "MatchMustEndInsideRange", u"abcabc", { 0, 1, 0, 5 }, u"abc", true, true, false, false, std::nullopt },
    { "MatchMustStartInsideRange", u"abcabc", { 0, 1, 0, 6 }, u"abc", false, true, false, false,
        TEXTBAND { 0, 3, 0, 6 } },
    { "ForwardCrossesLines", u"one\ntwo one", { 0, 1, -1, -1 }, u"one", true, true, false, false,
        TEXTBAND { 1, 4, 1, 7 } },
    { "BackwardTakesTheLastLineFirst", u"one\ntwo one", kAll, u"one", false, true, false, false,
        TEXTBAND { 1, 4, 1, 7 } },
    { "BackwardStopsAtRangeEnd", u"one\ntwo one", { 0, 0, 1, 6 }, u"one", false, true, false, false,
        TEXTBAND { 0, 0, 0, 3 } },
    { "RangeGivenBackwardsIsTurnedRound", u"ab ab", { 0, 5, 0, 1 }, u"ab", true, true, false, false,
        TEXTBAND { 0, 3, 0, 5 } },
    { "PlainTextNeverSpansLines", u"ab\ncd", kAll, u"b\nc", true, true, false, false, std::nullopt },
    { "EmptyTextFindsNothing", u"ab", kAll, u"", true, true, false, false, std::nullopt },
    { "PatternForward", u"a1 b2", kAll, u"\\d", true, true, false, true, TEXTBAND { 0, 1, 0, 2 } },
    { "PatternBackward", u"a1 b2", kAll, u"\\d", false, true, false, true, TEXTBAND { 0, 4, 0, 5 } },
    { "PatternCaseOff", u"xAB", kAll, u"ab", true, false, false, true, TEXTBAND { 0, 1, 0, 3 } },
    { "PatternCaseOn", u"xAB", kAll, u"ab", true, true, false, true, std::nullopt },
    { "PatternWholeWordForward", u"concat cat", kAll, u"c.t", true, true, true, true,
        TEXTBAND { 0, 7, 0, 10 } },
    { "PatternWholeWordBackward", u"cat concat", kAll, u"c.t", false, true, true, true,
        TEXTBAND { 0, 0, 0, 3 } },
    { "PatternWholeWordRetriesPastAstral", u"\U0001F600xy \U0001F600x", kAll, u".x", true, true, true, true,
        TEXTBAND { 0, 5, 0, 8 } },
    { "PatternNeverSpansLines", u"ab\ncd", kAll, u"b.c", true, true, false, true, std::nullopt },
    { "PatternLineAnchors", u"ab\nba", kAll, u"^b", true, true, false, true, TEXTBAND { 1, 0, 1, 1 } },
    { "InvalidPatternFindsNothing", u"a(b", kAll, u"(", true, true, false, true, std::nullopt },
};
class FindTextTest : public testing::TestWithParam<FindCase>
{
};
TEST_P(FindTextTest, Finds)
{
    const FindCase& c = GetParam();
    const MemoryTextBuffer buffer(c.text);
    // Columns count UTF-16 units, so in the astral case each emoji takes two columns: the first
    // ".x" candidate is followed by y and refused as a whole word, and the retry finds the emoji
    // at 5-6 plus x, ending at 8.
    const std::optional<TextMatch> found
        = FindTextW(buffer, c.range, c.what, c.forward, c.matchCase, c.wholeWord, c.isPattern);
    ASSERT_EQ(found.has_value(), c.expected.has_value());
    if (found) {
        EXPECT_EQ(found->range, *c.expected);
        // Group 0 is the whole match and must equal range.
        EXPECT_EQ(found->Group(0), c.expected);
    }
}
// The name function gives each instance its case name, so a failure reads as
// Search/FindTextTest.Finds/WholeWordForward.
INSTANTIATE_TEST_SUITE_P(
    Search, FindTextTest, testing::ValuesIn(kFindCases), [](const auto& p) { return p.param.name; });

// The tag pattern that the scope finder uses: group 1 is "/" for a closing tag, group 2 the name.
constexpr std::u16string_view kTagPattern = uR"re(\<({\/}?)([\/\w\d\:]+)[^\>]@\>)re";

TEST(FindTextGroupsTest, OpeningTagGroups)
{
    const MemoryTextBuffer buffer(u"x\n<p a=1>t</p>");
    const auto found = FindTextW(buffer, kAll, kTagPattern, true, false, false, true);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->range, (TEXTBAND { 1, 0, 1, 7 }));
    EXPECT_EQ(found->Group(1), (TEXTBAND { 1, 1, 1, 1 })) << "took part, empty";
    EXPECT_EQ(found->Group(2), (TEXTBAND { 1, 1, 1, 2 }));
    EXPECT_EQ(buffer.GetTextRange(*found->Group(2)), u"p");
}

// Searching backward, "</p>" at 8-12 is found first; group 1 now holds the slash and the name sits
// at 10-11.
TEST(FindTextGroupsTest, ClosingTagGroupsBackward)
{
    const MemoryTextBuffer buffer(u"x\n<p a=1>t</p>");
    const auto found = FindTextW(buffer, kAll, kTagPattern, false, false, false, true);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->range, (TEXTBAND { 1, 8, 1, 12 }));
    EXPECT_EQ(buffer.GetTextRange(*found->Group(1)), u"/");
    EXPECT_EQ(found->Group(2), (TEXTBAND { 1, 10, 1, 11 }));
}

// Only the second branch matches, at column 2; group 1 took no part and group 3 does not exist,
// and both give an empty optional.
TEST(FindTextGroupsTest, GroupThatTookNoPartIsEmpty)
{
    const MemoryTextBuffer buffer(u"zzb");
    const auto found = FindTextW(buffer, kAll, u"(a)|(b)", true, true, false, true);
    ASSERT_TRUE(found);
    EXPECT_FALSE(found->Group(1));
    EXPECT_EQ(found->Group(2), (TEXTBAND { 0, 2, 0, 3 }));
    EXPECT_FALSE(found->Group(3));
}

TEST(FindTextGroupsTest, CompiledPatternSearchesAWindowAcrossLines)
{
    // An opening tag of b with or without attributes. The "<b" ending line 0 is not completed by
    // the ">" on line 1, and each line is searched only within its part of the window.
    const MemoryTextBuffer buffer(u"<b> x <b\n>  <b >");
    // Compiled once, the pattern is reused by FindPattern over several windows.
    const auto pattern = Pattern::Compile(uR"re(\<b{\s+[^\>]@\>}|{\s@\>})re");
    ASSERT_TRUE(pattern);
    EXPECT_FALSE(FindPattern(buffer, { 0, 1, 1, 6 }, *pattern, true, false));
    EXPECT_EQ(FindPattern(buffer, { 0, 1, 1, 7 }, *pattern, true, false)->range, (TEXTBAND { 1, 3, 1, 7 }));
    EXPECT_EQ(FindPattern(buffer, { 0, 0, 1, 7 }, *pattern, true, false)->range, (TEXTBAND { 0, 0, 0, 3 }));
    EXPECT_EQ(FindPattern(buffer, kAll, *pattern, false, false)->range, (TEXTBAND { 1, 3, 1, 7 }));
}

struct WordCase {
    const char* name;
    std::u16string_view text;
    TextPos pos;
    std::optional<TEXTBAND> expected;
};
// At column 2, just past "ab", the word to the left is taken; at column 3 the word starting there
// is taken. A position between two spaces or on an empty line gives nothing, and digits and
// underscore join "x_1y" into one word.
const WordCase kWordCases[] = {
    { "AtWordStart", u"ab cd", { 0, 0 }, TEXTBAND { 0, 0, 0, 2 } },
    { "JustAfterWord", u"ab cd", { 0, 2 }, TEXTBAND { 0, 0, 0, 2 } },
    { "CharacterAtPositionWins", u"ab cd", { 0, 3 }, TEXTBAND { 0, 3, 0, 5 } },
    { "BetweenTwoSpaces", u"a  b", { 0, 2 }, std::nullopt },
    { "DigitsAndUnderscore", u"(x_1y)", { 0, 3 }, TEXTBAND { 0, 1, 0, 5 } },
    { "EmptyLine", u"ab\n\ncd", { 1, 0 }, std::nullopt },
};
class WordAtTest : public testing::TestWithParam<WordCase>
{
};
TEST_P(WordAtTest, FindsTheWord)
{
    const MemoryTextBuffer buffer(GetParam().text);
    EXPECT_EQ(WordAt(buffer, GetParam().pos), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    Tokens, WordAtTest, testing::ValuesIn(kWordCases), [](const auto& p) { return p.param.name; });

TEST(WordAtTest, SelectWordAtCursorLeavesASelectionAlone)
{
    MemoryTextBuffer buffer(u"say hello");
    // The caret sits at column 6 inside "hello" with no selection, so the word 4-9 is selected.
    buffer.GotoTextXY(0, 6);
    ASSERT_TRUE(SelectWordAtCursor(buffer));
    EXPECT_EQ(buffer.GetSel(), (TextSelection { { 0, 4 }, { 0, 9 } }));
    buffer.SetSel({ 0, 0 }, { 0, 1 });
    // Once a selection exists the call returns false and leaves it as it is.
    EXPECT_FALSE(SelectWordAtCursor(buffer));
    EXPECT_EQ(buffer.GetSelectedText(), u"s");
}

struct TagNameCase {
    const char* name;
    std::u16string_view text;
    TextPos pos;
    std::optional<std::u16string_view> expected;
};
// Any position from the opening bracket up to the closing one yields the name, which may hold a
// colon; a position after ">" does not, and "< b>" gives nothing because no name follows "<"
// directly.
const TagNameCase kTagNameCases[] = {
    { "InsideAttributes", u"x <img src=a> y", { 0, 9 }, u"img" },
    { "ClosingTag", u"</my:tag>", { 0, 3 }, u"my:tag" },
    { "OnTheOpeningBracket", u"a<b>", { 0, 1 }, u"b" },
    { "BeforeTheClosingBracket", u"<b>", { 0, 2 }, u"b" },
    { "AfterTheTag", u"<b>text", { 0, 4 }, std::nullopt },
    { "NoTagOnTheLine", u"plain", { 0, 2 }, std::nullopt },
    { "NoName", u"< b>", { 0, 2 }, std::nullopt },
};
class TagNameAtTest : public testing::TestWithParam<TagNameCase>
{
};
TEST_P(TagNameAtTest, FindsTheName)
{
    const MemoryTextBuffer buffer(GetParam().text);
    const auto band = TagNameAt(buffer, GetParam().pos);
    ASSERT_EQ(band.has_value(), GetParam().expected.has_value());
    if (band) {
        EXPECT_EQ(buffer.GetTextRange(*band), *GetParam().expected);
    }
}
INSTANTIATE_TEST_SUITE_P(
    Tokens, TagNameAtTest, testing::ValuesIn(kTagNameCases), [](const auto& p) { return p.param.name; });

struct TokenCase {
    const char* name;
    std::u16string_view text;
    TextPos pos;
    std::u16string_view left, right;
    std::int32_t maxLength;
    bool includeLeft;
    std::optional<std::u16string_view> expected;
};
// left and right are sets of stop characters sought outward from pos; includeLeft keeps the left
// stop in the token. In the colour case the scan from column 10 stops at "#" (column 7, kept) and
// at the quote at 14, giving 7 characters, within the limit of 8, while "#123456789" has 10 and
// yields nothing. With no left stop on the line, as in "word; x", the line start bounds the token.
const TokenCase kTokenCases[] = {
    { "ColourTokenKeepsItsHash", u"color=\"#FF00AA\">", { 0, 10 }, u"#", u"\">})'; ", 8, true, u"#FF00AA" },
    { "ReferenceWithoutDelimiters", u"<a href=\"dir/p.htm#top\">", { 0, 12 }, u"\"'=(", u"'\">) ", 130, false,
        u"dir/p.htm#top" },
    { "TooLongGivesNothing", u"x #123456789;", { 0, 5 }, u"#", u";", 8, true, std::nullopt },
    { "EmptyGivesNothing", u"a  b", { 0, 2 }, u" ", u" ", 10, false, std::nullopt },
    { "LineStartBoundsTheLeft", u"word; x", { 0, 2 }, u"#", u";", 10, true, u"word" },
};
class TokenTest : public testing::TestWithParam<TokenCase>
{
};
TEST_P(TokenTest, CutsTheToken)
{
    const TokenCase& c = GetParam();
    const MemoryTextBuffer buffer(c.text);
    const auto token = GetTokenizedSelection(buffer, c.pos, c.left, c.right, c.maxLength, c.includeLeft);
    ASSERT_EQ(token.has_value(), c.expected.has_value());
    if (token) {
        EXPECT_EQ(token->text, *c.expected);
        // The returned range must cover exactly the returned text in the buffer.
        EXPECT_EQ(buffer.GetTextRange(token->range), *c.expected);
    }
}
INSTANTIATE_TEST_SUITE_P(
    Tokens, TokenTest, testing::ValuesIn(kTokenCases), [](const auto& p) { return p.param.name; });

// brace is the bracket next to the caret and match its partner; before tells whether that bracket
// was the character before the caret rather than the one after it.
struct BraceCase {
    const char* name;
    std::u16string_view text;
    TextPos caret;
    std::optional<TextPos> brace, match;
    bool before;
};
// The bracket after the caret is tried first: in "(a)(b)" with the caret at 3 the "(" at 3 is
// used, not the ")" at 2. Only brackets of the same kind nest, so "[" does not stop "(" in "([)"
// from reaching the ")" at 2. A caret between plain characters gives nothing even inside a pair.
const BraceCase kBraceCases[] = {
    { "OpeningAfterCaret", u"(a[b]c)", { 0, 0 }, TextPos { 0, 0 }, TextPos { 0, 6 }, false },
    { "ClosingBeforeCaret", u"(a[b]c)", { 0, 7 }, TextPos { 0, 6 }, TextPos { 0, 0 }, true },
    { "AfterCaretPreferred", u"(a)(b)", { 0, 3 }, TextPos { 0, 3 }, TextPos { 0, 5 }, false },
    { "InnerPair", u"(a[b]c)", { 0, 2 }, TextPos { 0, 2 }, TextPos { 0, 4 }, false },
    { "NestingOfTheSameKind", u"{{x}}", { 0, 0 }, TextPos { 0, 0 }, TextPos { 0, 4 }, false },
    { "ForwardAcrossLines", u"{\n  {x}\n}", { 0, 0 }, TextPos { 0, 0 }, TextPos { 2, 0 }, false },
    { "BackwardAcrossLines", u"{\n  {x}\n}", { 2, 1 }, TextPos { 2, 0 }, TextPos { 0, 0 }, true },
    { "AngleBrackets", u"<a href>", { 0, 0 }, TextPos { 0, 0 }, TextPos { 0, 7 }, false },
    { "OtherKindsDoNotNest", u"([)", { 0, 0 }, TextPos { 0, 0 }, TextPos { 0, 2 }, false },
    { "Unmatched", u"(a", { 0, 0 }, std::nullopt, std::nullopt, false },
    { "UnmatchedClosing", u"a)", { 0, 2 }, std::nullopt, std::nullopt, false },
    { "NoBracketAtCaret", u"(a b)", { 0, 2 }, std::nullopt, std::nullopt, false },
};
class BraceTest : public testing::TestWithParam<BraceCase>
{
};
TEST_P(BraceTest, Matches)
{
    const BraceCase& c = GetParam();
    const MemoryTextBuffer buffer(c.text);
    const auto found = FindMatchingBrace(buffer, c.caret);
    ASSERT_EQ(found.has_value(), c.match.has_value());
    if (found) {
        EXPECT_EQ(found->brace, *c.brace);
        EXPECT_EQ(found->match, *c.match);
        EXPECT_EQ(found->braceBeforeCaret, c.before);
    }
}
INSTANTIATE_TEST_SUITE_P(
    Brackets, BraceTest, testing::ValuesIn(kBraceCases), [](const auto& p) { return p.param.name; });

TEST(IETextPositionTest, MovesByCharactersAndReportsClamping)
{
    MemoryTextBuffer buffer(u"ab\r\ncd", LineEndMode::CrLf);
    buffer.GotoTextXY(0, 1);
    // The position starts at the buffer's caret, (0,1).
    IETextPosition pos(buffer);
    // In CrLf mode a line break counts as one character but reads back as "\r\n": three characters
    // from column 1 are b, the break and c.
    EXPECT_EQ(pos.GetTextString(3), u"b\r\nc");
    EXPECT_EQ(pos.MoveBy(2), 2);
    EXPECT_EQ(pos.GetBufferPosition(), (TextPos { 1, 0 }));
    // MoveBy returns the distance actually moved: from (1,0) only c and d remain, so 2, and from
    // the end back to the start lie d, c, the break, b and a, so -5.
    EXPECT_EQ(pos.MoveBy(10), 2) << "stops at the end";
    EXPECT_EQ(pos.MoveBy(-10), -5) << "stops at the start";
    buffer.GotoTextXY(1, 1);
    // Update reads the buffer's caret again, here (1,1).
    pos.Update();
    EXPECT_EQ(pos.GetBufferPosition(), (TextPos { 1, 1 }));
}

} // namespace
} // namespace nw
