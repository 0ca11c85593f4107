// The pattern dialect: its translation to PCRE2, matching, searching both ways, replacing, limits, threads.
#include "base/core/Pattern.h"

#include "base/core/Utf16.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace nw;

constexpr std::size_t npos = PatternMatch::npos;

std::string Show(std::u16string_view s)
{
    return Utf16ToUtf8(s);
}

Pattern MustCompile(std::u16string_view dialect)
{
    auto pattern = Pattern::Compile(dialect);
    if (!pattern) ADD_FAILURE() << "does not compile: " << Show(dialect);
    return pattern ? std::move(*pattern) : std::move(*Pattern::Compile(u"x"));
}

std::u16string_view GroupText(std::u16string_view text, const PatternMatch& m, int g)
{
    return text.substr(m.start[g], m.end[g] - m.start[g]);
}

// ---- translation ----

struct TranslationCase {
    std::u16string_view dialect;
    std::u16string_view pcre;
};
const TranslationCase kTranslations[] = {
    { u"abc", u"abc" },
    { u"a.b", u"a.b" },
    { u"\\.\\<b\\>", u"\\.\\<b\\>" }, // backslash before punctuation: literal
    { u"a\\ b", u"a b" }, // ... also before a space
    { u"\\«\\ж", u"«ж" }, // ... and before any non-ASCII character
    { u"a=b-c,d:e", u"a\\=b\\-c\\,d\\:e" }, // plain punctuation is escaped for PCRE2
    { u"x]", u"x\\]" }, // a lone "]" is an ordinary character
    { u"\\s\\S\\w\\W\\d\\D", u"\\s\\S\\w\\W\\d\\D" }, // class escapes pass through
    { u"\\t\\n\\r\\e\\xA0", u"\\t\\n\\r\\e\\x{A0}" }, // control escapes; two hex digits
    { u"жé", u"жé" }, // other characters as they are
    { u"(a)", u"(a)" },
    { u"{ab}", u"(?:ab)" },
    { u"{}", u"(?:)" },
    { u"a?b*c+", u"a?b*c+" },
    { u"a@", u"a*?" }, // shortest repetition
    { u"a#", u"a+?" },
    { u"a*?", u"(?:a*)?" }, // a repetition of a repetition, never PCRE2's lazy form
    { u"a@+", u"(?:a*?)+" }, // ... nor its possessive form
    { u"^a$", u"^a$" },
    { u"ab|cd", u"a(?:b|c)d" }, // the bar binds the single items beside it
    { u"a{b}|{c}d", u"a(?:(?:b)|(?:c))d" },
    { u"a|b|c", u"(?:a|b|c)" }, // a chain is one choice
    { u"a*|b+", u"(?:a*|b+)" }, // an item carries its repetitions
    { u"(a|b)", u"((?:a|b))" }, // the bar inside a group, at its start and end
    { u"{^}|x", u"(?:(?:^)|x)" },
    { u"[a-z]", u"[a-z]" },
    { u"[^\\>]", u"[^\\>]" },
    { u"[]a]", u"[\\]a]" }, // "]" first in a class is a member
    { u"[a^]", u"[a\\^]" },
    { u"[{@#|()]", u"[\\{\\@\\#\\|\\(\\)]" }, // operators are members inside a class
    { u"[[:alpha:]]", u"[\\[\\:alpha\\:]\\]" }, // no POSIX classes: "[" is a member, then "]" literal
    { u"[\\-\\]]", u"[\\-\\]]" },
    { u"[\\w\\d\\_\\-\\\\\\/\\.]", u"[\\w\\d\\_\\-\\\\\\/\\.]" },
    { u"\\<({\\/}?)([\\/\\w\\d\\:]+)[^\\>]@\\>", u"\\<((?:\\/)?)([\\/\\w\\d\\:]+)[^\\>]*?\\>" },
    { u"\\<b{\\s+[^\\>]@\\>}|{\\s@\\>}", u"\\<b(?:(?:\\s+[^\\>]*?\\>)|(?:\\s*?\\>))" },
};

class PatternTranslation : public testing::TestWithParam<TranslationCase>
{
};
TEST_P(PatternTranslation, GivesPcreText)
{
    const auto translated = TranslatePatternDialect(GetParam().dialect);
    ASSERT_TRUE(translated) << Show(GetParam().dialect);
    EXPECT_EQ(Show(*translated), Show(GetParam().pcre));
    EXPECT_TRUE(Pattern::Compile(GetParam().dialect)) << Show(GetParam().dialect);
}
INSTANTIATE_TEST_SUITE_P(PatternDialect, PatternTranslation, testing::ValuesIn(kTranslations));

const std::u16string_view kInvalid[] = {
    u"(", u"a(b", u"{", u"{a", u"a)", u"}", u"a}b", u"({)}", // unbalanced brackets
    u"a|", u"|a", u"a||b", u"{|a}", u"(a|)", u"a{b|}c", // a bar without an item
    u"*a", u"a(*)", u"{?}", u"a|*", u"(?:x)", // a repetition without an item
    u"^*", u"a$?", // anchors do not repeat
    u"[abc", u"[]", u"[^]", // unterminated class
    u"\\", u"a\\", u"\\b", u"\\q", u"\\1", u"\\Q", u"[a\\b]", // unknown escapes
    u"\\x4", u"\\xZZ",
    u"[z-a]", // refused by PCRE2 itself
    u"\xD800", // a lone surrogate in the pattern
};
class PatternInvalid : public testing::TestWithParam<std::u16string_view>
{
};
TEST_P(PatternInvalid, DoesNotCompile)
{
    EXPECT_FALSE(Pattern::Compile(GetParam())) << Show(GetParam());
}
INSTANTIATE_TEST_SUITE_P(PatternDialect, PatternInvalid, testing::ValuesIn(kInvalid));

// ---- behaviour on sample text ----

constexpr std::u16string_view kUnset = u"<unset>";
struct MatchCase {
    std::u16string_view pattern;
    std::u16string_view text;
    bool matchCase;
    std::size_t start; // npos: no match
    std::u16string_view whole;
    std::u16string_view group1; // kUnset: group 1 did not take part (or does not exist)
};
const MatchCase kMatches[] = {
    { u"b.d", u"abcd", true, 1, u"bcd", kUnset },
    { u"a.c", u"a\nc", true, 0, u"a\nc", kUnset }, // "." takes line breaks
    { u"a.b", u"a\U0001F600b", true, 0, u"a\U0001F600b", kUnset }, // ... and a whole surrogate pair
    { u"\\.", u"a.b", true, 1, u".", kUnset },
    { u"1+1=2", u"11+1=2", true, npos, u"", kUnset }, // "+" repeats, so "1+1" is not literal
    { u"1\\+1\\=2", u"x1+1=2", true, 1, u"1+1=2", kUnset },
    { u"a{2}", u"a{2}", true, npos, u"", kUnset }, // never a counted repeat
    { u"a\\{2\\}", u"a{2}", true, 0, u"a{2}", kUnset },
    { u"x#y", u"x#y", true, npos, u"", kUnset }, // "#" is a repetition
    { u"x\\#y", u"x#y", true, 0, u"x#y", kUnset },
    { u"[\\w\\-]+", u"  my-name! ", true, 2, u"my-name", kUnset },
    { u"[^\\s]+", u"  word ", true, 2, u"word", kUnset },
    { u"[{@#]+", u"a{@#}", true, 1, u"{@#", kUnset },
    { u"\\w+", u"Привет!", true, 0, u"Привет", kUnset },
    { u"\\d\\D\\s\\S\\W", u"x1a b.", true, 1, u"1a b.", kUnset },
    { u"\\t\\x41", u"x\tA", true, 1, u"\tA", kUnset },
    { u"(b+)", u"abbbc", true, 1, u"bbb", u"bbb" }, // longest repetition
    { u"(b#)", u"abbbc", true, 1, u"b", u"b" }, // shortest one-or-more
    { u"a(b@)c", u"abbc", true, 0, u"abbc", u"bb" }, // shortest still reaches what follows
    { u"<(.@)>", u"<a><b>", true, 0, u"<a>", u"a" },
    { u"<(.*)>", u"<a><b>", true, 0, u"<a><b>", u"a><b" },
    { u"colou?r", u"color", true, 0, u"color", kUnset },
    { u"a{b}|{c}d", u"xacd", true, 1, u"acd", kUnset }, // alternation of the single items
    { u"a{b}|{c}d", u"abd", true, 0, u"abd", kUnset },
    { u"a{b}|{c}d", u"ab", true, npos, u"", kUnset }, // not "ab" or "cd"
    { u"a{b}|{c}d", u"cd", true, npos, u"", kUnset },
    { u"{ab}|{cd}", u"xcd", true, 1, u"cd", kUnset }, // whole words need braces
    { u"x(a|b|c)y", u"xcy", true, 0, u"xcy", u"c" },
    { u"^b", u"ab\nbc", true, 3, u"b", kUnset }, // line anchors
    { u"a$", u"ba\r\nca", true, 1, u"a", kUnset },
    { u"ABC", u"xabc", false, 1, u"abc", kUnset }, // case per execution
    { u"ABC", u"xabc", true, npos, u"", kUnset },
    { u"[а-я]+", u"МИР", false, 0, u"МИР", kUnset },
    { u"x", u"a\xD800x", true, 2, u"x", kUnset }, // a lone surrogate does not stop the search
    // A character outside the Basic Multilingual Plane is one item for a bar or a repetition.
    { u"\U0001F600|a", u"x\U0001F600", true, 1, u"\U0001F600", kUnset },
    { u"a|\U0001F600", u"x\U0001F600", true, 1, u"\U0001F600", kUnset },
    { u"x(\U0001F600@)y", u"x\U0001F600\U0001F600y", true, 0, u"x\U0001F600\U0001F600y",
        u"\U0001F600\U0001F600" },
    { u"x\U0001F600+*", u"ax\U0001F600\U0001F600", true, 1, u"x\U0001F600\U0001F600", kUnset },
    { u"\\\U0001F600+", u"\U0001F600\U0001F600", true, 0, u"\U0001F600\U0001F600", kUnset },
    { u"[\U0001F600\U0001F601]+", u"a\U0001F601\U0001F600", true, 1, u"\U0001F601\U0001F600", kUnset },
    // Rule search: (separator or line start), the selector, (its end or the line end).
    { u"{[^\\w\\d][\\,\\s\\/\\}]}|{^}\\s*(a\\.item){\\s*[^\\.\\#\\w]}|{$}", u"x\na.item{color:red}", true, 2,
        u"a.item{", u"a.item" },
    { u"{[^\\w\\d][\\,\\s\\/\\}]}|{^}\\s*(a\\.item){\\s*[^\\.\\#\\w]}|{$}", u"b.a.items {}\nx, a.item", true,
        14, u", a.item", u"a.item" },
    // Linked stylesheet and style block openers.
    { u"\\<link[^\\>]#href\\={{\\\"}|{\\'}}\\s*([\\w\\d\\_\\-\\\\\\/\\.]#css)\\s*{{\\\"}|{\\'}}[^\\>]@\\>",
        u"<LINK rel=\"stylesheet\" href='css/main.css' type=\"text/css\">", false, 0,
        u"<LINK rel=\"stylesheet\" href='css/main.css' type=\"text/css\">", u"css/main.css" },
    { u"\\<style.@\\>", u"x<style\n type=\"text/css\">p{}", true, 1, u"<style\n type=\"text/css\">", kUnset },
    // Output lines of a file search: file, line and column.
    { u"(.+)\\((\\d+)\\,(\\d+)\\)\\:", u"/home/u/a(1).htm(12,5): text", true, 0, u"/home/u/a(1).htm(12,5):",
        u"/home/u/a(1).htm" },
};

class PatternBehaviour : public testing::TestWithParam<MatchCase>
{
};
TEST_P(PatternBehaviour, MatchesSampleText)
{
    const auto& c = GetParam();
    const auto pattern = MustCompile(c.pattern);
    PatternMatch m;
    const bool found = pattern.FindFirst(c.text, 0, npos, c.matchCase, m);
    ASSERT_EQ(found, c.start != npos) << Show(c.pattern) << " in " << Show(c.text);
    if (!found) return;
    EXPECT_EQ(m.start[0], c.start);
    EXPECT_EQ(Show(GroupText(c.text, m, 0)), Show(c.whole));
    if (c.group1 == kUnset) {
        EXPECT_FALSE(m.HasGroup(1));
    } else {
        ASSERT_TRUE(m.HasGroup(1));
        EXPECT_EQ(Show(GroupText(c.text, m, 1)), Show(c.group1));
    }
}
INSTANTIATE_TEST_SUITE_P(PatternDialect, PatternBehaviour, testing::ValuesIn(kMatches));

TEST(PatternGroups, KeepTheDialectsNumberingThroughNonCapturingGroups)
{
    const std::u16string_view text = u"-abcd";
    const auto pattern = MustCompile(u"{(a){b(c)}}(d)|(x)");
    PatternMatch m;
    ASSERT_TRUE(pattern.FindFirst(text, 0, npos, true, m));
    EXPECT_EQ(Show(GroupText(text, m, 0)), "abcd");
    EXPECT_EQ(Show(GroupText(text, m, 1)), "a");
    EXPECT_EQ(Show(GroupText(text, m, 2)), "c");
    EXPECT_EQ(Show(GroupText(text, m, 3)), "d");
    EXPECT_FALSE(m.HasGroup(4)); // the alternative that did not take part
    EXPECT_FALSE(m.HasGroup(9));
}

TEST(PatternGroups, MoreThanNineGroupsStillMatchAndFillTheFirstNine)
{
    const std::u16string_view text = u"abcdefghijk";
    const auto pattern = MustCompile(u"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)");
    PatternMatch m;
    ASSERT_TRUE(pattern.FindFirst(text, 0, npos, true, m));
    EXPECT_EQ(m.end[0], 11u);
    EXPECT_EQ(Show(GroupText(text, m, 9)), "i");
}

TEST(PatternCase, IsChosenAtEachExecutionOfOneCompiledPattern)
{
    const auto pattern = MustCompile(u"привет World");
    const std::u16string_view text = u"ПРИВЕТ world";
    PatternMatch m;
    for (int round = 0; round < 2; ++round) { // alternating must not stick to either form
        EXPECT_FALSE(pattern.FindFirst(text, 0, npos, true, m));
        EXPECT_TRUE(pattern.FindFirst(text, 0, npos, false, m));
    }
    EXPECT_TRUE(pattern.MatchesWhole(text, false));
    EXPECT_FALSE(pattern.MatchesWhole(text, true));
}

TEST(PatternMatchesWhole, NeedsTheWholeText)
{
    const auto pattern = MustCompile(u"a+b?");
    EXPECT_TRUE(pattern.MatchesWhole(u"aab", true));
    EXPECT_FALSE(pattern.MatchesWhole(u"aabc", true));
    EXPECT_FALSE(pattern.MatchesWhole(u"xaab", true));
}

// ---- searching inside a range and backward ----

struct FindCase {
    const char* name;
    std::u16string_view pattern;
    std::u16string_view text;
    std::size_t from;
    std::size_t limit;
    std::size_t start; // npos: no match
    std::size_t end;
};
const FindCase kFinds[] = {
    { "from_skips_earlier", u"ab", u"ab ab", 1, npos, 3, 5 },
    { "from_at_match", u"ab", u"ab ab", 3, npos, 3, 5 },
    { "limit_cuts_crossing_match", u"abc", u"xxabc", 0, 4, npos, 0 },
    { "limit_at_match_end", u"abc", u"xxabc", 0, 5, 2, 5 },
    { "limit_shortens_greedy", u"a+", u"aaaa", 0, 2, 0, 2 },
    { "from_after_limit", u"a", u"aaaa", 3, 2, npos, 0 },
    { "limit_beyond_text", u"a", u"xa", 0, 99, 1, 2 },
    { "start_of_line_needs_real_line_start", u"^b", u"ab", 1, npos, npos, 0 },
    { "start_of_line_after_break", u"^b", u"a\nb", 1, npos, 2, 3 },
    { "end_of_line_not_at_cut", u"a$", u"aab", 0, 2, npos, 0 },
    { "end_of_line_at_real_line_end", u"a$", u"aa\nb", 0, 2, 1, 2 },
    { "end_of_line_before_cr_lf", u"a$", u"aa\r\nb", 0, 2, 1, 2 },
    { "from_inside_surrogate_pair", u"x", u"\U0001F600x", 1, npos, 2, 3 },
};
class PatternFindFirst : public testing::TestWithParam<FindCase>
{
};
TEST_P(PatternFindFirst, HonoursFromAndLimit)
{
    const auto& c = GetParam();
    const auto pattern = MustCompile(c.pattern);
    PatternMatch m;
    const bool found = pattern.FindFirst(c.text, c.from, c.limit, true, m);
    ASSERT_EQ(found, c.start != npos);
    if (!found) return;
    EXPECT_EQ(m.start[0], c.start);
    EXPECT_EQ(m.end[0], c.end);
}
INSTANTIATE_TEST_SUITE_P(PatternRange, PatternFindFirst, testing::ValuesIn(kFinds),
    [](const auto& p) { return std::string(p.param.name); });

struct LastCase {
    const char* name;
    std::u16string_view pattern;
    std::u16string_view text;
    std::size_t before;
    bool matchCase;
    std::size_t start; // npos: no match
    std::size_t end;
};
const LastCase kLasts[] = {
    { "last_of_several", u"ab", u"ab ab ab", npos, true, 6, 8 },
    { "must_end_before", u"ab", u"ab ab ab", 7, true, 3, 5 },
    { "none_before", u"ab", u"ab ab ab", 1, true, npos, 0 },
    { "caseless_letter_first", u"b", u"B b B", npos, false, 4, 5 },
    { "case_kept", u"b", u"B b B", npos, true, 2, 3 },
    { "caseless_cyrillic", u"я", u"ЯяЯ", npos, false, 2, 3 },
    { "line_start_pattern", u"{^}x", u"x\nax\nx", npos, true, 5, 6 },
    { "line_start_pattern_before", u"{^}x", u"x\nax\nx", 5, true, 0, 1 },
    { "greatest_start_not_longest", u"a+", u"aaa", npos, true, 2, 3 },
    { "pair_in_text", u"x", u"x\U0001F600", npos, true, 0, 1 },
    { "empty_match_at_before", u"x*", u"abc", 2, true, 2, 2 },
};
class PatternFindLast : public testing::TestWithParam<LastCase>
{
};
TEST_P(PatternFindLast, FindsTheGreatestStart)
{
    const auto& c = GetParam();
    const auto pattern = MustCompile(c.pattern);
    PatternMatch m;
    const bool found = pattern.FindLast(c.text, c.before, c.matchCase, m);
    ASSERT_EQ(found, c.start != npos);
    if (!found) return;
    EXPECT_EQ(m.start[0], c.start);
    EXPECT_EQ(m.end[0], c.end);
}
INSTANTIATE_TEST_SUITE_P(PatternBackward, PatternFindLast, testing::ValuesIn(kLasts),
    [](const auto& p) { return std::string(p.param.name); });

// ---- replacing ----

struct ReplaceCase {
    const char* name;
    std::u16string_view pattern;
    std::u16string_view text;
    std::u16string_view replacement;
    bool matchCase;
    std::u16string_view expected;
    std::size_t count;
};
const ReplaceCase kReplaces[] = {
    { "groups_swapped", u"(a)(b)", u"abab", u"\\2\\1", true, u"baba", 2 },
    { "whole_match", u"b", u"abc", u"[\\0]", true, u"a[b]c", 1 },
    { "backslash", u"b", u"abc", u"\\\\", true, u"a\\c", 1 },
    { "other_backslash_kept", u"b", u"abc", u"C:\\temp\\", true, u"aC:\\temp\\c", 1 },
    { "unset_group_inserts_nothing", u"(a)|(b)", u"ab", u"<\\1\\2>", true, u"<a><b>", 2 },
    { "no_match_unchanged", u"z", u"abc", u"-", true, u"abc", 0 },
    { "caseless", u"A", u"aAb", u"-", false, u"--b", 2 },
    { "matches_do_not_overlap", u"aa", u"aaaaa", u"b", true, u"bba", 2 },
    { "empty_matches_step_one_character", u"x*", u"abc", u"-", true, u"-a-b-c-", 4 },
    { "empty_after_nonempty", u"x*", u"axxb", u"-", true, u"-a--b-", 4 },
    { "empty_match_keeps_surrogate_pair", u"x*", u"\U0001F600", u"-", true, u"-\U0001F600-", 2 },
    { "empty_match_keeps_cr_lf", u"x*", u"a\r\nb", u"-", true, u"-a-\r\n-b-", 4 },
    { "empty_text", u"x*", u"", u"-", true, u"-", 1 },
};
class PatternReplaceAll : public testing::TestWithParam<ReplaceCase>
{
};
TEST_P(PatternReplaceAll, Replaces)
{
    const auto& c = GetParam();
    const auto pattern = MustCompile(c.pattern);
    std::size_t count = 99;
    EXPECT_EQ(Show(pattern.ReplaceAll(c.text, c.replacement, c.matchCase, &count)), Show(c.expected));
    EXPECT_EQ(count, c.count);
}
INSTANTIATE_TEST_SUITE_P(PatternReplace, PatternReplaceAll, testing::ValuesIn(kReplaces),
    [](const auto& p) { return std::string(p.param.name); });

// ---- nesting ----

// Groups nest as deep as the engine takes them (250); deeper nesting, of either bracket and in both
// translators, is an invalid pattern rather than a crash of the translator's recursion.
TEST(PatternLimits, NestingDeeperThanTheEngineTakesIsInvalidNotACrash)
{
    const auto nested = [](std::size_t depth, char16_t open, char16_t close) {
        return std::u16string(depth, open) + u"a" + std::u16string(depth, close);
    };
    for (const auto& [open, close] : { std::pair { u'{', u'}' }, std::pair { u'(', u')' } }) {
        const auto deepest = nested(250, open, close);
        EXPECT_TRUE(TranslatePatternDialect(deepest).has_value()) << "250 levels";
        for (const std::size_t depth : { std::size_t { 251 }, std::size_t { 30000 } }) {
            const auto deep = nested(depth, open, close);
            EXPECT_FALSE(TranslatePatternDialect(deep).has_value()) << depth;
            EXPECT_FALSE(Pattern::Compile(deep).has_value()) << depth;
            const std::string bytes(deep.begin(), deep.end());
            EXPECT_FALSE(BytePattern::Compile(bytes).has_value()) << depth;
        }
    }
    EXPECT_TRUE(Pattern::Compile(u"{{{a}}}").has_value()) << "ordinary nesting still compiles";
}

// ---- catastrophic backtracking ----

// "(a*)*b$" tries exponentially many splits of the a's before the "bc"; without the limits the
// search would not end in this lifetime. It reports no match instead, although the lone "b" on the
// other line would match: the search gives up at the start that hits the limit.
TEST(PatternLimits, PathologicalPatternReportsNoMatchInsteadOfHanging)
{
    const std::u16string forward = std::u16string(60, u'a') + u"bc\nb";
    const std::u16string backward = u"b\n" + std::u16string(60, u'a') + u"bc";
    for (const auto* dialect : { u"(a*)*b$", u"{a|aa}*b$" }) {
        const auto pattern = MustCompile(dialect);
        PatternMatch m;
        EXPECT_FALSE(pattern.FindFirst(forward, 0, npos, true, m)) << Show(dialect);
        EXPECT_FALSE(pattern.FindFirst(forward, 0, npos, false, m)) << Show(dialect);
        EXPECT_FALSE(pattern.FindLast(backward, npos, true, m)) << Show(dialect);
        std::size_t count = 9;
        EXPECT_EQ(Show(pattern.ReplaceAll(forward, u"-", true, &count)), Show(forward)) << Show(dialect);
        EXPECT_EQ(count, 0u);
    }
}

TEST(PatternLimits, LongTextWithManyCheapAttemptsStillFindsTheMatch)
{
    // The limits count per start position: a long search must not run out of them.
    std::u16string text;
    for (int i = 0; i < 200000; ++i)
        text += u"abc"[i % 3];
    text += u"xyz";
    const auto pattern = MustCompile(u"{(a|b)(b|c)(c|a)d}|{xyz}");
    PatternMatch m;
    ASSERT_TRUE(pattern.FindFirst(text, 0, npos, true, m));
    EXPECT_EQ(m.start[0], 200000u);
}

TEST(PatternLimits, LongRepetitionOfAGroupMatches)
{
    std::u16string text;
    for (int i = 0; i < 100000; ++i)
        text += u"ab";
    const auto pattern = MustCompile(u"{ab}*");
    PatternMatch m;
    ASSERT_TRUE(pattern.FindFirst(text, 0, npos, true, m));
    EXPECT_EQ(m.end[0], text.size());
}

// ---- threads ----

TEST(PatternThreads, ManyThreadsMatchOneCompiledPattern)
{
    const auto pattern = MustCompile(u"<(\\w+)>");
    std::u16string text;
    for (int i = 0; i < 2000; ++i)
        text += u"<Tag> x ";
    constexpr int kThreads = 4;
    std::vector<int> found(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Odd threads start caseless, so the lazily built caseless form is raced for.
            const bool matchCase = t % 2 == 0;
            PatternMatch m;
            std::size_t pos = 0;
            while (pattern.FindFirst(text, pos, npos, matchCase, m)) {
                if (GroupText(text, m, 1) == u"Tag") ++found[t];
                pos = m.end[0];
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(found[t], 2000) << "thread " << t;
}

// ---- the byte form ----

TEST(PatternBytes, MatchesEachByteAsOneCharacter)
{
    const auto pattern = BytePattern::Compile("\xE0(.)\\w+");
    ASSERT_TRUE(pattern);
    const std::string_view text = "xx\xE0\xE1z9 ";
    PatternMatch m;
    ASSERT_TRUE(pattern->FindFirst(text, 0, npos, true, m));
    EXPECT_EQ(m.start[0], 2u);
    EXPECT_EQ(m.end[0], 6u);
    EXPECT_EQ(m.start[1], 3u); // "." took the single byte E1
    EXPECT_EQ(m.end[1], 4u);

    const auto caseless = BytePattern::Compile("A{b}|{c}D");
    ASSERT_TRUE(caseless);
    EXPECT_TRUE(caseless->FindFirst("xacd", 0, npos, false, m));
    EXPECT_FALSE(caseless->FindFirst("xacd", 0, npos, true, m));
    EXPECT_FALSE(caseless->FindFirst("xacd", 0, 3, false, m));
    EXPECT_FALSE(BytePattern::Compile("a{b"));
}

// ---- literals every match holds ----

struct LiteralsCase {
    std::u16string_view dialect;
    std::vector<std::u16string> literals; // in the order found; empty: none
};
const LiteralsCase kLiteralsCases[] = {
    { u"[A-Z]+_SUSPEND", { u"_SUSPEND" } },
    { u"abc", { u"abc" } },
    { u"^<p>.*</p>$", { u"</p>" } }, // the longer of two; anchors are empty
    { u"ab*cde", { u"cde" } }, // a starred item ends a run
    { u"ab+cd", { u"cd" } }, // so does one repeated at least once ...
    { u"x(abcd)+y", { u"abcd" } }, // ... but what it holds is still held
    { u"e{{ta}|{lta}}", { u"eta", u"elta" } }, // a short alternation joins the strings around it
    { u"a{bc|d}e", { u"abce", u"abde" } }, // the bar binds the items beside it: a, b, c or d, e
    { u"{foo}|{barbaz}x", { u"foox", u"barbazx" } }, // one of the branches
    { u"{foo}|{ba+}", { u"foo", u"a" } },
    { u"{foo}|{a*}xy", { u"xy" } }, // a branch without a literal: the alternation has none
    { u"{ab|c*}x", { u"a" } }, // a{b|c*}x: "a" is held, and comes first of two as long
    { u"x?", {} }, // may be absent
    { u"a*b@c?", {} },
    { u".\\w\\d\\s[abc]", {} }, // classes are no literals
    { u"^$", {} }, // only empty strings
    { u"{}", {} },
    { u"\\.\\(x\\)", { u".(x)" } }, // escaped punctuation is literal
    { u"a\\tb\\e\\x41",
        { u"a\tb\x1b"
          u"A" } }, // control and hex escapes
    { u"ab\\ncd", { u"ab" } }, // a line break splits; of two as long the first stays
    { u"ab\\nxyz", { u"xyz" } },
    { u"caf\u00e9+ x\U0001F600y", { u" x\U0001F600y" } }, // a pair is one character
    { u"[\\]x]yz", { u"yz" } }, // a class with escapes is skipped whole
    { u"(a", {} }, // invalid: nothing
    { u"a|", {} },
};

class PatternRequiredLiterals : public testing::TestWithParam<LiteralsCase>
{
};

TEST_P(PatternRequiredLiterals, AreFoundFromTheParse)
{
    EXPECT_EQ(RequiredLiterals(GetParam().dialect), GetParam().literals) << Show(GetParam().dialect);
}
INSTANTIATE_TEST_SUITE_P(PatternDialect, PatternRequiredLiterals, testing::ValuesIn(kLiteralsCases));

TEST(PatternRequiredLiterals, ByteDialectReadsHexEscapesAsBytes)
{
    EXPECT_EQ(RequiredLiterals(std::string_view("\\xE9t\xE9+")), std::vector<std::string> { "\xE9t" });
    EXPECT_EQ(RequiredLiterals(std::string_view("[a-z]+_lock")), std::vector<std::string> { "_lock" });
    EXPECT_TRUE(RequiredLiterals(std::string_view("a{b")).empty());
}

// Every match, with or without case, holds one of the literals: patterns of every construct over
// random text from an alphabet that makes them match often.
TEST(PatternRequiredLiterals, EveryMatchHoldsOne)
{
    const std::u16string_view patterns[]
        = { u"ab+c", u"x{ab|cd}+y", u"a.b|c.d", u"(ab)(cd)?ab", u"[xy]+abc", u"b{a|b}{c|d}a", u"abc\\s*d",
              u"^ab.*cd$", u"a#bc@d", u"{ab|ba}{ab|ba}", u"K\u212Ask", u"s\u017FS", u"(x|y)(ab)+" };
    const std::u16string_view pieces[]
        = { u"a", u"b", u"c", u"d", u"x", u"y", u"ab", u"ba", u"cd", u"abc", u"AB", u"CD", u"K", u"k",
              u"\u212A", u"s", u"S", u"\u017F", u" ", u"\n", u"\r", u"xab", u"kK", u"sk" };
    std::uint32_t seed = 12345;
    const auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    std::vector<std::u16string> texts;
    for (int t = 0; t < 2000; ++t) {
        std::u16string text;
        for (int i = 0, n = 1 + static_cast<int>(next() % 30); i < n; ++i)
            text += pieces[next() % std::size(pieces)];
        texts.push_back(text);
    }
    for (const auto dialect : patterns) {
        const auto literals = RequiredLiterals(dialect);
        ASSERT_FALSE(literals.empty()) << Show(dialect);
        const auto pattern = MustCompile(dialect);
        for (const bool matchCase : { true, false }) {
            const auto fold = [&](std::u16string s) {
                if (matchCase) return s;
                for (auto& c : s)
                    c = c == u'\u212A' ? u'k' : c == u'\u017F' ? u's' : ToLower(c);
                return s;
            };
            int matches = 0;
            for (const auto& text : texts) {
                PatternMatch m;
                for (std::size_t pos = 0;
                     pos <= text.size() && pattern.FindFirst(text, pos, npos, matchCase, m);
                     pos = m.start[0] + 1) {
                    ++matches;
                    const std::u16string found = fold(text.substr(m.start[0], m.end[0] - m.start[0]));
                    const bool holds = std::any_of(literals.begin(), literals.end(),
                        [&](const auto& l) { return found.find(fold(l)) != std::u16string::npos; });
                    EXPECT_TRUE(holds) << Show(dialect) << " matched \"" << Show(found) << "\"";
                }
            }
            EXPECT_GT(matches, 0) << Show(dialect) << " never matched: the check proved nothing";
        }
    }
}

// A search that folds only ASCII letters is exact for caseless patterns on any text without the
// characters CaselessNonAsciiForms names: no other character beyond ASCII matches an ASCII letter.
TEST(PatternCase, OnlyTheNamedCharactersBeyondAsciiMatchAsciiLettersWithoutCase)
{
    for (char16_t letter = u'A'; letter <= u'z'; ++letter) {
        if (letter > u'Z' && letter < u'a') continue;
        const auto pattern = MustCompile(std::u16string(1, letter));
        std::u16string matched;
        for (std::uint32_t u = 0x80; u < 0x10000; ++u) {
            if (u >= 0xD800 && u <= 0xDFFF) continue;
            if (pattern.MatchesWhole(std::u16string(1, static_cast<char16_t>(u)), false))
                matched += static_cast<char16_t>(u);
        }
        EXPECT_EQ(Show(matched), Show(CaselessNonAsciiForms(letter))) << static_cast<char>(letter);
    }
    // The byte pattern knows ASCII letters only.
    const auto bytes = BytePattern::Compile("[a-z]");
    ASSERT_TRUE(bytes);
    PatternMatch m;
    for (int b = 0x80; b < 0x100; ++b)
        EXPECT_FALSE(bytes->FindFirst(std::string(1, static_cast<char>(b)), 0, npos, false, m)) << b;
}

// ---- the tag scope finder's patterns on HTML ----

// A found tag's group 1 is "/" for a closing tag and empty for an opening one, group 2 the name.
constexpr std::u16string_view kTagPattern = u"\\<({\\/}?)([\\/\\w\\d\\:]+)[^\\>]@\\>";

TEST(PatternTagScope, TagPatternFindsTagsBothWays)
{
    const std::u16string_view html = u"<p class=\"a\">Some <b>bold</b> text<br/></p>";
    const auto tag = MustCompile(kTagPattern);
    PatternMatch m;
    struct Step {
        bool forward;
        std::size_t at;
        std::u16string_view tag, slash, name;
    };
    const Step steps[] = {
        { true, 14, u"<b>", u"", u"b" }, // caret in "Some": next tag
        { true, 22, u"</b>", u"/", u"b" }, // caret in "bold"
        { true, 30, u"<br/>", u"", u"br/" }, // the name takes the slash of an empty tag
        { false, 14, u"<p class=\"a\">", u"", u"p" }, // caret in "Some": previous tag
        { false, 29, u"</b>", u"/", u"b" }, // ends exactly at the caret
        { false, 28, u"<b>", u"", u"b" }, // "</b>" would end after the caret
    };
    for (const auto& s : steps) {
        const bool found
            = s.forward ? tag.FindFirst(html, s.at, npos, false, m) : tag.FindLast(html, s.at, false, m);
        ASSERT_TRUE(found) << s.at;
        EXPECT_EQ(Show(GroupText(html, m, 0)), Show(s.tag)) << s.at;
        EXPECT_EQ(Show(GroupText(html, m, 1)), Show(s.slash)) << s.at;
        EXPECT_EQ(Show(GroupText(html, m, 2)), Show(s.name)) << s.at;
    }
    EXPECT_FALSE(tag.FindFirst(html, 40, npos, false, m)); // after the last tag
    EXPECT_FALSE(tag.FindLast(html, 12, false, m)); // inside the first one
}

TEST(PatternTagScope, OpeningTagPatternAcceptsAttributesButNotLongerNames)
{
    // An opening tag of X with or without attributes; X = "b".
    const auto open = MustCompile(std::u16string(u"\\<") + u"b" + u"{\\s+[^\\>]@\\>}|{\\s@\\>}");
    const struct {
        std::u16string_view text;
        std::size_t start;
        std::u16string_view whole;
    } cases[] = {
        { u"x <b> y", 2, u"<b>" },
        { u"<B class=\"k\">", 0, u"<B class=\"k\">" },
        { u"<b\n>", 0, u"<b\n>" },
        { u"<br> <body> <b>", 12, u"<b>" }, // a longer name is another element
        { u"a > <b>", 4, u"<b>" }, // a stray ">" never starts the match
        { u"<br>", npos, u"" },
    };
    PatternMatch m;
    for (const auto& c : cases) {
        const bool found = open.FindFirst(c.text, 0, npos, false, m);
        ASSERT_EQ(found, c.start != npos) << Show(c.text);
        if (!found) continue;
        EXPECT_EQ(m.start[0], c.start) << Show(c.text);
        EXPECT_EQ(Show(GroupText(c.text, m, 0)), Show(c.whole));
    }
}

TEST(PatternTagScope, SameNamePatternFindsTheNextTagOfThatElement)
{
    const std::u16string_view html = u"<b>one <br> two <bdi>x</bdi> <B>three</b>";
    const auto same = MustCompile(std::u16string(u"\\<({\\/}?)") + u"b" + u"{\\s|[^\\w\\d]}@\\>");
    PatternMatch m;
    ASSERT_TRUE(same.FindFirst(html, 3, npos, false, m));
    EXPECT_EQ(Show(GroupText(html, m, 0)), "<B>"); // "<br>" and "<bdi>" are other elements
    EXPECT_EQ(Show(GroupText(html, m, 1)), "");
    ASSERT_TRUE(same.FindFirst(html, m.end[0], npos, false, m));
    EXPECT_EQ(Show(GroupText(html, m, 0)), "</b>");
    EXPECT_EQ(Show(GroupText(html, m, 1)), "/");
}

TEST(PatternTagScope, ElementPatternFindsItsClosingTagAfterNestedContent)
{
    const std::u16string_view html = u"<td><img src=\"a.png\"> caption</td>";
    const auto element = MustCompile(std::u16string(u"\\<({\\/}?)") + u"td" + u"[^\\>]@\\>");
    PatternMatch m;
    ASSERT_TRUE(element.FindFirst(html, 4, npos, false, m)); // from the end of "<td>"
    EXPECT_EQ(m.start[0], html.find(u"</td>"));
    EXPECT_EQ(Show(GroupText(html, m, 1)), "/");
}

TEST(PatternTagScope, NamesWithOperatorCharactersDoNotCompile)
{
    // An element name is pasted into the pattern as written; one with an operator breaks it.
    EXPECT_FALSE(Pattern::Compile(std::u16string(u"\\<({\\/}?)") + u"a(b" + u"[^\\>]@\\>"));
    EXPECT_FALSE(Pattern::Compile(std::u16string(u"\\<") + u"a)" + u"{\\s+[^\\>]@\\>}|{\\s@\\>}"));
}

// ---- the six hyphenation rules on Russian text ----

std::u16string HyphenationRule(int rule)
{
    // The four letter classes, as the rules define them.
    const std::u16string l = u"[абвгдеёжзийклмнопрстуфхцчшщъыьэюя]";
    const std::u16string x = u"[йъь]";
    const std::u16string g = u"[аеёиоуыэюя]";
    const std::u16string s = u"[бвгджзклмнпрстфхцчшщ]";
    switch (rule) {
    case 1:
        return u"(" + x + u")(" + l + l + u")";
    case 2:
        return u"(" + s + g + u")(" + g + l + u")";
    case 3:
        return u"(" + g + s + u")(" + s + g + u")";
    case 4:
        return u"(" + s + g + u")(" + s + g + u")";
    case 5:
        return u"(" + g + s + u")(" + s + s + g + u")";
    default:
        return u"(" + g + s + s + u")(" + s + s + g + u")";
    }
}

struct HyphenCase {
    int rule;
    std::u16string_view word;
    std::u16string_view expected;
};
const HyphenCase kHyphenations[] = {
    { 1, u"подъезд", u"подъ&shy;езд" },
    { 2, u"поэт", u"по&shy;эт" },
    { 3, u"окно", u"ок&shy;но" },
    { 4, u"молоко", u"мо&shy;локо" },
    { 5, u"сестра", u"сес&shy;тра" },
    { 6, u"сверхзвук", u"сверх&shy;звук" },
    { 4, u"колокола", u"ко&shy;локо&shy;ла" }, // every match of the rule, never overlapping
    // Letter case is ignored although the classes list lower-case letters only.
    { 3, u"ОКНО", u"ОК&shy;НО" },
    // Words without the rule's shape stay as they are.
    { 1, u"молоко", u"молоко" },
    { 6, u"окно", u"окно" },
};

TEST(PatternHyphenation, EachRuleInsertsTheSoftHyphenBetweenItsGroups)
{
    for (const auto& c : kHyphenations) {
        const auto rule = MustCompile(HyphenationRule(c.rule));
        EXPECT_EQ(Show(rule.ReplaceAll(c.word, u"\\1&shy;\\2", false)), Show(c.expected))
            << "rule " << c.rule << " on " << Show(c.word);
    }
}

TEST(PatternHyphenation, RulesInOrderOnASentence)
{
    // Each rule works on the result of the one before; matches of one rule do not overlap.
    std::u16string text = u"Молоко и сестра, abc";
    for (int rule = 1; rule <= 6; ++rule)
        text = MustCompile(HyphenationRule(rule)).ReplaceAll(text, u"\\1&shy;\\2", false);
    EXPECT_EQ(Show(text), Show(u"Мо&shy;локо и сес&shy;тра, abc"));
}

} // namespace
