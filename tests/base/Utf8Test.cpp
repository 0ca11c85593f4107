// The shared UTF-8 decoder: one sequence at a time, and the same answers through every caller.
#include "base/core/Utf8.h"
#include "base/core/FileCodec.h"
#include "base/core/Utf16.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace nw
{
namespace
{

using namespace std::literals;

// ---- One sequence

struct SequenceCase {
    const char* name;
    std::string_view bytes; // decoded at offset 0 with all of it readable
    std::size_t length; // 0: ill-formed
    char32_t cp; // when well-formed
    std::size_t bad; // when ill-formed: the maximal subpart
};

const SequenceCase kSequences[] = {
    { "Ascii", "A"sv, 1, U'A', 0 },
    { "Nul", "\0"sv, 1, 0, 0 },
    { "SmallestTwoByte", "\xC2\x80"sv, 2, 0x80, 0 },
    { "LargestTwoByte", "\xDF\xBF"sv, 2, 0x7FF, 0 },
    { "SmallestThreeByte", "\xE0\xA0\x80"sv, 3, 0x800, 0 },
    { "LastBeforeSurrogates", "\xED\x9F\xBF"sv, 3, 0xD7FF, 0 },
    { "FirstAfterSurrogates", "\xEE\x80\x80"sv, 3, 0xE000, 0 },
    { "LargestThreeByte", "\xEF\xBF\xBF"sv, 3, 0xFFFF, 0 },
    { "SmallestFourByte", "\xF0\x90\x80\x80"sv, 4, 0x10000, 0 },
    { "LargestCodePoint", "\xF4\x8F\xBF\xBF"sv, 4, 0x10FFFF, 0 },
    { "OnlyTheFirstSequenceIsRead", "\xC3\xA9\xC3\xA9"sv, 2, 0xE9, 0 },
    // Overlong forms: the lead or the second byte already shows it, so one byte is bad.
    { "OverlongTwoByteC0", "\xC0\xAF"sv, 0, 0, 1 },
    { "OverlongTwoByteC1", "\xC1\xBF"sv, 0, 0, 1 },
    { "OverlongThreeByte", "\xE0\x9F\xBF"sv, 0, 0, 1 },
    { "OverlongFourByte", "\xF0\x8F\xBF\xBF"sv, 0, 0, 1 },
    // Surrogates encoded in UTF-8.
    { "HighSurrogate", "\xED\xA0\x80"sv, 0, 0, 1 },
    { "LowSurrogate", "\xED\xBF\xBF"sv, 0, 0, 1 },
    // Above U+10FFFF.
    { "JustAboveMax", "\xF4\x90\x80\x80"sv, 0, 0, 1 },
    { "LeadF5", "\xF5\x80\x80\x80"sv, 0, 0, 1 },
    { "LeadFF", "\xFF"sv, 0, 0, 1 },
    // Continuation bytes where a character should start.
    { "LoneContinuation80", "\x80"sv, 0, 0, 1 },
    { "LoneContinuationBF", "\xBF\x41"sv, 0, 0, 1 },
    // Sequences cut off by the end of the input: the whole cut sequence is one bad subpart.
    { "CutTwoByte", "\xC3"sv, 0, 0, 1 },
    { "CutThreeByteAfterOne", "\xE2"sv, 0, 0, 1 },
    { "CutThreeByteAfterTwo", "\xE2\x82"sv, 0, 0, 2 },
    { "CutFourByteAfterThree", "\xF0\x9F\x98"sv, 0, 0, 3 },
    // Broken inside: the subpart ends before the byte that does not fit, which starts afresh.
    { "AsciiAfterLead", "\xE2("sv, 0, 0, 1 },
    { "AsciiAfterTwo", "\xE2\x82("sv, 0, 0, 2 },
    { "LeadAfterThree", "\xF0\x9F\x98\xC3\xA9"sv, 0, 0, 3 },
};

class DecodeOneTest : public testing::TestWithParam<SequenceCase>
{
};

TEST_P(DecodeOneTest, DecodesOrMeasuresTheBadSubpart)
{
    const auto& c = GetParam();
    // A buffer of exactly the input's size: the sanitizer build catches a read past it.
    const std::vector<char> exact(c.bytes.begin(), c.bytes.end());
    char32_t cp = 0xDEAD;
    std::size_t bad = 99;
    const std::size_t length = utf8::DecodeOne(exact.data(), exact.size(), cp, bad);
    EXPECT_EQ(length, c.length);
    if (c.length != 0) {
        EXPECT_EQ(cp, c.cp);
        // The lead byte alone tells the length of every well-formed sequence.
        EXPECT_EQ(utf8::SequenceLength(static_cast<unsigned char>(c.bytes[0])), c.length);
    } else {
        EXPECT_EQ(bad, c.bad);
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, DecodeOneTest, testing::ValuesIn(kSequences),
    [](const auto& p) { return std::string(p.param.name); });

// A piece may end inside a character whose next bytes are in memory but belong to the next piece: what
// lies beyond `avail` must count as missing, never be read.
TEST(DecodeOne, StopsAtTheEndOfThePieceEvenWhenMoreBytesFollow)
{
    for (const auto whole : { "\xC3\xA9"sv, "\xE2\x82\xAC"sv, "\xF0\x9F\x98\x80"sv }) {
        for (std::size_t avail = 1; avail < whole.size(); ++avail) {
            char32_t cp = 0;
            std::size_t bad = 0;
            EXPECT_EQ(utf8::DecodeOne(whole.data(), avail, cp, bad), 0u)
                << whole.size() << " cut at " << avail;
            EXPECT_EQ(bad, avail);
        }
    }
}

TEST(SequenceLength, OfEveryByte)
{
    for (unsigned b = 0; b < 0x100; ++b) {
        const std::size_t expected = b < 0x80 ? 1
            : b >= 0xC2 && b <= 0xDF          ? 2
            : b >= 0xE0 && b <= 0xEF          ? 3
            : b >= 0xF0 && b <= 0xF4          ? 4
                                              : 0;
        EXPECT_EQ(utf8::SequenceLength(static_cast<unsigned char>(b)), expected) << std::hex << b;
    }
}

// ---- Whole inputs: every caller of the decoder gives the same text, count and first offset

struct TextCase {
    const char* name;
    std::string_view bytes;
    std::u16string_view text; // ill-formed parts are U+FFFD, one per maximal subpart
    std::size_t invalid;
    std::size_t firstInvalid; // byte offset, or npos
};

constexpr std::size_t kNone = utf8::npos;

const TextCase kTexts[] = {
    { "Empty", ""sv, u"", 0, kNone },
    { "MixedScripts", "a\xC3\xA9\xD0\x96\xE2\x82\xAC\xF0\x9F\x98\x80z"sv, u"a\u00E9\u0416\u20AC\U0001F600z",
        0, kNone },
    { "LoneContinuationsEachCount",
        "ab\x80\xBF"
        "c"sv,
        u"ab\uFFFD\uFFFDc", 2, 2 },
    { "CutAtTheEnd", "ok\xF0\x9F\x98"sv, u"ok\uFFFD", 1, 2 },
    { "CutBeforeAscii", "\xE2\x82z"sv, u"\uFFFDz", 1, 0 },
    { "OverlongSlash", "x\xC0\xAF"sv, u"x\uFFFD\uFFFD", 2, 1 },
    { "OverlongThreeByteNul", "\xE0\x80\x80"sv, u"\uFFFD\uFFFD\uFFFD", 3, 0 },
    { "EncodedSurrogatePair", "\xED\xA0\xBD\xED\xB8\x80"sv, u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD", 6, 0 },
    { "AboveMax", "\xE2\x82\xAC\xF4\x90\x80\x80"sv, u"\u20AC\uFFFD\uFFFD\uFFFD\uFFFD", 4, 3 },
    { "BadLeadThenGoodCharacter", "\xF8\xC3\xA9"sv, u"\uFFFD\u00E9", 1, 0 },
    { "FirstOffsetAfterAsciiBlock", "0123456789abcdefghij\xFF"sv, u"0123456789abcdefghij\uFFFD", 1, 20 },
};

class DecoderCallersTest : public testing::TestWithParam<TextCase>
{
};

TEST_P(DecoderCallersTest, AgreeOnTextAndProblems)
{
    const auto& c = GetParam();
    EXPECT_EQ(Utf8ToUtf16(c.bytes), c.text);
    const auto wide = DecodeToUtf16(c.bytes, EncodingKind::Utf8);
    EXPECT_EQ(wide.text, c.text);
    EXPECT_EQ(wide.invalid.count, c.invalid);
    EXPECT_EQ(wide.invalid.firstOffset, c.firstInvalid);
    const auto narrow = DecodeToUtf8(c.bytes, EncodingKind::Utf8);
    EXPECT_EQ(narrow.text, Utf16ToUtf8(c.text));
    EXPECT_EQ(narrow.invalid.count, c.invalid);
    EXPECT_EQ(narrow.invalid.firstOffset, c.firstInvalid);
    bool multibyte = false;
    EXPECT_EQ(utf8::FindInvalid(c.bytes, multibyte), c.firstInvalid);
    EXPECT_EQ(IsValidUtf8(c.bytes), c.invalid == 0);
    EXPECT_EQ(utf8::IsWellFormed(c.bytes), c.invalid == 0);
}

INSTANTIATE_TEST_SUITE_P(Texts, DecoderCallersTest, testing::ValuesIn(kTexts),
    [](const auto& p) { return std::string(p.param.name); });

// Files are validated in pieces of 64 KiB that end on a character boundary. A sequence cut by a piece
// boundary must be judged whole: a good one passes, a broken one is found at its own offset, and a run of
// continuation bytes longer than any character is no character the boundary could wait for.
TEST(DecodePieces, SequencesAcrossAPieceBoundary)
{
    constexpr std::size_t kPiece = 64 * 1024;
    struct Across {
        std::string_view bytes;
        std::u16string_view text;
        std::size_t invalid;
    };
    const Across cases[] = {
        { "\xF0\x9F\x98\x80"sv, u"\U0001F600", 0 },
        { "\xF0\x9F\x98z"sv, u"\uFFFDz", 1 },
        { "\xE2\x82\xE2\x82\xAC"sv, u"\uFFFD\u20AC", 1 },
        { "\x80\x80\x80\x80\x80"sv, u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD", 5 },
        { "\xED\xA0\x80"sv, u"\uFFFD\uFFFD\uFFFD", 3 },
    };
    for (const auto& c : cases) {
        for (std::size_t before = 1; before < c.bytes.size(); ++before) {
            const std::size_t at = kPiece - before; // the boundary falls after `before` bytes of the case
            const std::string bytes = std::string(at, 'a') + std::string(c.bytes) + std::string(30, 'b');
            const std::u16string text
                = std::u16string(at, u'a') + std::u16string(c.text) + std::u16string(30, u'b');
            SCOPED_TRACE(testing::Message() << testing::PrintToString(c.bytes) << " cut after " << before);
            const auto wide = DecodeToUtf16(bytes, EncodingKind::Utf8);
            EXPECT_EQ(wide.text, text);
            EXPECT_EQ(wide.invalid.count, c.invalid);
            EXPECT_EQ(wide.invalid.firstOffset, c.invalid ? at : kNone);
            EXPECT_EQ(DecodeToUtf8(bytes, EncodingKind::Utf8).text, Utf16ToUtf8(text));
            EXPECT_EQ(PreFilterFile(bytes).nature, c.invalid ? FileNature::AnsiText : FileNature::Utf8Text);
        }
    }
}

} // namespace
} // namespace nw
