// UTF-8/UTF-16 conversion on good and bad input, case mapping and comparison.
#include "base/core/Utf16.h"

#include <gtest/gtest.h>

namespace
{

using namespace nw;

struct Utf8Case {
    const char* name;
    std::string_view utf8;
    std::u16string_view utf16;
};
// Each bad part becomes U+FFFD: one per byte for overlong forms, encoded surrogates and values
// above the maximum, and a single one for a sequence cut off at the end. A bad byte does not
// swallow the valid character after it.
const Utf8Case kUtf8Cases[] = {
    { "empty", "", u"" },
    { "ascii", "abc", u"abc" },
    { "two_byte", "\xC3\xA9", u"\u00e9" },
    { "three_byte", "\xE2\x82\xAC", u"\u20ac" },
    { "four_byte_pair", "\xF0\x9F\x98\x80", u"\U0001F600" },
    { "lone_continuation", "a\x80z", u"a\uFFFDz" },
    { "truncated_at_end", "a\xE2\x82", u"a\uFFFD" },
    { "overlong_slash", "\xC0\xAF", u"\uFFFD\uFFFD" },
    { "encoded_surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD" },
    { "above_max", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD" },
    { "bad_then_good", "\xE2\x28\xA1", u"\uFFFD(\uFFFD" },
};

TEST(Utf16, Utf8ToUtf16NeverFails)
{
    for (const auto& c : kUtf8Cases)
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.name;
}

TEST(Utf16, ValidUtf8RoundTripsAndInvalidIsDetected)
{
    for (const auto& c : kUtf8Cases) {
        const bool valid = IsValidUtf8(c.utf8);
        // An input counts as valid exactly when its decoding holds no U+FFFD.
        EXPECT_EQ(valid, c.utf16.find(u'\uFFFD') == std::u16string_view::npos) << c.name;
        // Only valid inputs must round trip; a replacement character cannot give back the bytes it
        // replaced.
        if (valid) {
            EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8) << c.name;
        }
    }
}

TEST(Utf16, LoneSurrogatesBecomeReplacementInUtf8)
{
    // A lone surrogate at either end of the text is written as the replacement character in UTF-8,
    // and the text next to it is kept.
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
    EXPECT_EQ(Utf16ToUtf8(std::u16string(u"x") + char16_t(0xDC00)), "x\xEF\xBF\xBD");
}

struct CasePair {
    char16_t upper, lower;
};
// Each row is an upper/lower pair that must map both ways.
const CasePair kCasePairs[] = {
    { u'A', u'a' },
    { u'Z', u'z' },
    { 0x00C9, 0x00E9 },
    { 0x0178, 0x00FF },
    { 0x0100, 0x0101 },
    { 0x0141, 0x0142 },
    { 0x0391, 0x03B1 },
    { 0x03A9, 0x03C9 },
    { 0x0401, 0x0451 },
    { 0x0416, 0x0436 },
    { 0x042F, 0x044F },
    { 0x0490, 0x0491 },
    { 0x0531, 0x0561 },
    { 0x1EA0, 0x1EA1 },
    { 0xFF21, 0xFF41 },
};

TEST(Utf16, SimpleCaseMappingIsSymmetricForPairs)
{
    for (const auto& p : kCasePairs) {
        EXPECT_EQ(ToLower(p.upper), p.lower) << std::hex << int(p.upper);
        EXPECT_EQ(ToUpper(p.lower), p.upper) << std::hex << int(p.lower);
    }
    // Not letters, or without a simple mapping: unchanged.
    for (char16_t c : { u'1', u'_', char16_t(0x00D7), char16_t(0x00DF), char16_t(0x4E00) }) {
        EXPECT_EQ(ToLower(c), c);
        EXPECT_EQ(ToUpper(c), c);
    }
    EXPECT_EQ(ToUpper(char16_t(0x03C2)), char16_t(0x03A3)); // final sigma
}

TEST(Utf16, ComparisonIgnoresCase)
{
    EXPECT_EQ(CompareNoCase(u"Index.HTM", u"index.htm"), 0);
    EXPECT_LT(CompareNoCase(u"abc", u"ABD"), 0);
    // "ab" equals the first two letters of "ABC" when case is ignored, so the shorter string sorts
    // first.
    EXPECT_LT(CompareNoCase(u"ab", u"ABC"), 0);
    EXPECT_TRUE(EqualsNoCase(u"\u0416\u0418\u0417\u041d\u042c", u"\u0436\u0438\u0437\u043d\u044c"));
    // The result is the index in code units of the first case-blind match, or npos.
    EXPECT_EQ(FindNoCase(u"xx<TABLE>", u"<table"), 2u);
    EXPECT_EQ(FindNoCase(u"abc", u"d"), std::u16string_view::npos);
}

TEST(Utf16, CharacterClasses)
{
    EXPECT_TRUE(IsLetter(u'q'));
    EXPECT_TRUE(IsLetter(0x0436));
    EXPECT_FALSE(IsLetter(u'5'));
    EXPECT_TRUE(IsWordChar(u'_'));
    EXPECT_FALSE(IsWordChar(u'-'));
    EXPECT_TRUE(IsSpace(0x00A0));
}

TEST(Utf16, ParseIntTakesSignAndDigitsOnly)
{
    std::int64_t v = 0;
    // Leading spaces are skipped and parsing stops at the first non-digit, so v becomes -42.
    EXPECT_TRUE(ParseInt(u"  -42x", v));
    EXPECT_EQ(v, -42);
    EXPECT_FALSE(ParseInt(u"x1", v));
    // A sign with no digits fails.
    EXPECT_FALSE(ParseInt(u"-", v));
    // A value too large for 64 bits fails rather than wrapping.
    EXPECT_FALSE(ParseInt(u"99999999999999999999999", v));
}

} // namespace
