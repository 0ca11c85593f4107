// Tests of file classification, line-end detection and the ANSI, UTF-8 and UTF-16LE codecs.
#include "base/core/FileCodec.h"
#include "base/core/Utf16.h"
#include "base/core/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#if __has_include(<iconv.h>)
#include <iconv.h>
// Set only when the platform ships iconv; it gates the comparison against the system converter
// further down.
#define NW_HAVE_ICONV 1
#endif

namespace nw
{
namespace
{

using namespace std::literals;

// Writes each UTF-16 unit low byte first with no BOM, e.g. U+0416 becomes the bytes 16 04;
// expected UTF-16LE output is built this way.
std::string LeBytes(std::u16string_view text)
{
    std::string out;
    for (char16_t u : text) {
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>(u >> 8));
    }
    return out;
}

// Every CR LF, lone CR and lone LF replaced by `eol`, one character at a time.
std::string WithLineEnds(std::string_view text, std::string_view eol)
{
    std::string out;
    // A CR followed by LF is consumed as one break, but LF followed by CR is two, so "a\n\rb" with
    // eol "\r\n" gives "a\r\n\r\nb".
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += eol;
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::string_view EolOf(LineEndMode mode)
{
    // Any mode other than CrLf and Cr falls through to LF.
    return mode == LineEndMode::CrLf ? "\r\n" : mode == LineEndMode::Cr ? "\r" : "\n";
}

// ---- What a file holds

struct NatureCase {
    // name is used unchanged as the test name, so it must already be a valid identifier; bom is
    // the expected FileClass::bom.
    const char* name;
    std::string_view bytes;
    FileNature nature;
    bool bom;
};

// Literals end in sv so embedded NULs stay part of the bytes; where a hex escape is followed by a
// letter such as "a", the literal is split, because "\xBFa" would read the letter as another hex
// digit.
const NatureCase kNatureCases[] = {
    { "EmptyFileIsAnsi", ""sv, FileNature::AnsiText, false },
    { "Utf8Bom",
        "\xEF\xBB\xBF"
        "a"sv,
        FileNature::Utf8Text, true },
    { "Utf8BomAlone", "\xEF\xBB\xBF"sv, FileNature::Utf8Text, true },
    { "Utf16LeBom",
        "\xFF\xFE"
        "a\0"sv,
        FileNature::Utf16LeText, true },
    { "Utf8WithoutBom", "h\xC3\xA9"sv, FileNature::Utf8Text, false },
    { "Utf8FourByteSequence", "\xF0\x9F\x98\x80"sv, FileNature::Utf8Text, false },
    { "Latin1ByteIsAnsi", "h\xE9"sv, FileNature::AnsiText, false },
    { "PlainAsciiIsAnsi", "plain text\r\n"sv, FileNature::AnsiText, false },
    { "BinaryWithNuls", "\0\x01\x02\xFF\0"sv, FileNature::NotText, false },
    // Big-endian UTF-16 is refused rather than opened and silently re-saved little-endian.
    { "Utf16BigEndianRefused", "\xFE\xFF\0a"sv, FileNature::NotText, true },
    { "Utf16LeWithoutBom", "h\0i\0\r\0\n\0"sv, FileNature::Utf16LeText, false },
    { "Utf16LeCyrillicWithoutBom", "\x1F\x04\x40\x04 \0\x1F\x04\x40\x04"sv, FileNature::Utf16LeText, false },
    { "NulInOddLengthFile", "a\0b"sv, FileNature::NotText, false },
    { "NulUnitsAreNotUtf16Text", "ab\0\0"sv, FileNature::NotText, false },
    { "SmallIntegersAreNotUtf16Text", "\x01\0\x02\0\x03\0\x04\0"sv, FileNature::NotText, false },
    { "ManyControlCharacters",
        "\x01\x02\x03"
        "abcdefgh"sv,
        FileNature::NotText, false },
    { "TabsFormFeedsAndEscapesAreText", "\x1B[1mbold\x1B[0m\tx\f\x1A"sv, FileNature::AnsiText, false },
    { "OverlongUtf8IsAnsi", "\xC0\xAF"sv, FileNature::AnsiText, false },
    { "EncodedSurrogateIsAnsi", "\xED\xA0\x80"sv, FileNature::AnsiText, false },
    { "TruncatedUtf8IsAnsi", "ok\xC3"sv, FileNature::AnsiText, false },
};

class PreFilterFileTest : public testing::TestWithParam<NatureCase>
{
};

TEST_P(PreFilterFileTest, Classifies)
{
    // Both the nature and the BOM flag must match; a BOM-bearing input classified right but with
    // bom unset still fails.
    const FileClass got = PreFilterFile(GetParam().bytes);
    EXPECT_EQ(got.nature, GetParam().nature);
    EXPECT_EQ(got.bom, GetParam().bom);
}

INSTANTIATE_TEST_SUITE_P(Natures, PreFilterFileTest, testing::ValuesIn(kNatureCases),
    [](const auto& p) { return std::string(p.param.name); });

TEST(PreFilterFile, LooksAtTheWholeFileForUtf8)
{
    // 100000 ASCII bytes then a valid two-byte sequence: a classifier that only sampled the start
    // would miss the sequence that decides UTF-8 here.
    std::string bytes(100000, 'a');
    bytes += "\xC3\xA9";
    EXPECT_EQ(PreFilterFile(bytes).nature, FileNature::Utf8Text);
    bytes += "\xE9"; // one Latin-1 byte far from the start makes it ANSI again
    EXPECT_EQ(PreFilterFile(bytes).nature, FileNature::AnsiText);
}

// Classifying piece by piece gives the whole-file answer wherever the pieces are cut, also inside a
// character, for every case above and for sequences that complete or break only in a later piece.
TEST(PreFilterFile, PiecewiseClassificationAgreesAtEveryCut)
{
    // Every nature case is reused, so the piecewise path is checked against the same expectations
    // as the whole-file one.
    std::vector<std::string_view> inputs;
    for (const auto& c : kNatureCases)
        inputs.push_back(c.bytes);
    // The whole-file answer of each extra input is checked too, so an input that is not what it is meant
    // to be (a cut or broken sequence where a good one was meant) shows.
    const std::pair<std::string_view, FileNature> extras[] = {
        { "a\xC3\xA9"
          "b\xE2\x82\xAC"
          "c\xF0\x9F\x98\x80"sv,
            FileNature::Utf8Text },
        { "\xE2\x82"sv, FileNature::AnsiText },
        { "ab\xF0\x9F\x98"sv, FileNature::AnsiText },
        { "\xC3\xA9\xBF"sv, FileNature::AnsiText },
        { "\xE2\x82\xAC\xE9"sv, FileNature::AnsiText },
    };
    // Extras cover a mix of two-, three- and four-byte sequences, a three-byte sequence cut after
    // two bytes, a four-byte one cut after three, a stray continuation byte after a good pair, and
    // a good sequence followed by a lead byte with nothing after it.
    for (const auto& [extra, nature] : extras) {
        EXPECT_EQ(PreFilterFile(extra).nature, nature) << testing::PrintToString(extra);
        inputs.push_back(extra);
    }
    for (const auto bytes : inputs) {
        const FileClass whole = PreFilterFile(bytes);
        // Both cut points run from 0 to size inclusive, so empty pieces are fed too; an input of n
        // bytes is tried at (n+1)(n+2)/2 cut pairs, e.g. 10 for 3 bytes.
        for (std::size_t first = 0; first <= bytes.size(); ++first) {
            for (std::size_t second = first; second <= bytes.size(); ++second) {
                FileClass got;
                // When PreFilterHead decides from the head and total size, that class is taken as
                // is; only undecided inputs are fed to a Utf8Classifier as the three pieces
                // [0,first), [first,second) and [second,end).
                if (const auto decided = PreFilterHead(bytes, bytes.size())) {
                    got = *decided;
                } else {
                    Utf8Classifier classifier;
                    classifier.Feed(bytes.substr(0, first));
                    classifier.Feed(bytes.substr(first, second - first));
                    classifier.Feed(bytes.substr(second));
                    got = classifier.Result();
                }
                // ASSERT stops the whole test at the first disagreeing cut, so the message names
                // that cut instead of flooding with repeats.
                ASSERT_EQ(got, whole) << "cut at " << first << " and " << second << " of " << bytes.size();
            }
        }
    }
}

// The block validator against the plain loop: every lead byte followed by boundary bytes, placed across
// the 16- and 64-byte block edges and cut off at the end of buffers with and without a partial block.
// (IsValidUtf8 takes the block validator too, so the reference is the plain loop itself.)
TEST(PreFilterFile, BlockValidationAgreesWithPlainValidation)
{
    // Probe bytes sit on UTF-8 range edges: ASCII ends, continuation sub-range edges that E0 and
    // F4 leads restrict, lead bytes of each length, and a byte that is never valid.
    const unsigned char probes[] = { 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC2, 0xE0, 0xF4, 0xFF };
    // 64 is whole blocks only; 71 leaves a partial block of 7 bytes after the last full one.
    for (const std::size_t total : { 64u, 71u }) {
        // Positions 14 and 15 put the sequence across the 16-byte edge, 62 across the 64-byte
        // edge, and total-3 and total-1 leave it cut off by the end of the buffer.
        for (const std::size_t pos :
            { std::size_t { 14 }, std::size_t { 15 }, std::size_t { 62 }, total - 3, total - 1 }) {
            for (unsigned lead = 0x80; lead < 0x100; ++lead) {
                for (const auto b1 : probes) {
                    for (const auto b2 : probes) {
                        std::string bytes(total, 'a');
                        // The fourth byte is always a continuation, so a valid four-byte lead can
                        // complete when its second and third probes allow it.
                        const unsigned char seq[] = { static_cast<unsigned char>(lead), b1, b2, 0x80 };
                        // The k < 4 bound on pos + k keeps the copy inside the buffer, which is
                        // what truncates sequences near the end.
                        for (std::size_t k = 0; k < 4 && pos + k < total; ++k)
                            bytes[pos + k] = static_cast<char>(seq[k]);
                        // Every buffer holds at least the lead byte 0x80 or above, so "valid" here
                        // means well-formed UTF-8 rather than plain ASCII, which would classify as
                        // ANSI.
                        const bool valid = PreFilterFile(bytes).nature == FileNature::Utf8Text;
                        bool multibyte = false;
                        ASSERT_EQ(valid, utf8::FindInvalid(bytes, multibyte) == utf8::npos)
                            << testing::PrintToString(bytes.substr(pos));
                    }
                }
            }
        }
    }
}

TEST(PreFilterFile, StoredNumbersNeverChange)
{
    // These values are stored outside the program, so renumbering the enum would misread what was
    // stored.
    EXPECT_EQ(static_cast<int>(FileNature::AnsiText), 1);
    EXPECT_EQ(static_cast<int>(FileNature::Utf16LeText), 5);
    EXPECT_EQ(static_cast<int>(FileNature::Utf8Text), 6);
}

// ---- Line ends

struct LineEndCase {
    const char* name;
    std::string_view bytes;
    FileNature nature;
    // fallback is returned only when the bytes contain no line break at all.
    LineEndMode fallback;
    LineEndMode expected;
};

// Only the first break counts: "a\rb\r\n" is Cr even though a CR LF follows, and a CR as the last
// byte is Cr with no LF to wait for.
const LineEndCase kLineEndCases[] = {
    { "CrLf", "a\r\nb"sv, FileNature::AnsiText, LineEndMode::Lf, LineEndMode::CrLf },
    { "FirstBreakDecides", "a\rb\r\n"sv, FileNature::AnsiText, LineEndMode::CrLf, LineEndMode::Cr },
    { "Lf", "a\nb\r\n"sv, FileNature::Utf8Text, LineEndMode::CrLf, LineEndMode::Lf },
    { "CrAtEndOfFile", "a\r"sv, FileNature::AnsiText, LineEndMode::CrLf, LineEndMode::Cr },
    { "NoBreakGivesFallbackLf", "abc"sv, FileNature::AnsiText, LineEndMode::Lf, LineEndMode::Lf },
    { "NoBreakGivesFallbackCrLf", "abc"sv, FileNature::Utf8Text, LineEndMode::CrLf, LineEndMode::CrLf },
    { "Utf16CrLf",
        "\xFF\xFE"
        "a\0\r\0\n\0"sv,
        FileNature::Utf16LeText, LineEndMode::Lf, LineEndMode::CrLf },
    { "Utf16Cr", "a\0\r\0b\0"sv, FileNature::Utf16LeText, LineEndMode::Lf, LineEndMode::Cr },
    // U+0A0D is stored as the bytes 0D 0A: inside one character, not a line break.
    { "Utf16ReadsUnitsNotBytes", "\x0D\x0A\r\0"sv, FileNature::Utf16LeText, LineEndMode::Lf,
        LineEndMode::Cr },
};

class DetectLineEndTest : public testing::TestWithParam<LineEndCase>
{
};

TEST_P(DetectLineEndTest, FindsTheFirstBreak)
{
    const auto& c = GetParam();
    // The nature decides whether bytes are scanned one by one or as two-byte little-endian units.
    EXPECT_EQ(DetectLineEnd(c.bytes, c.nature, c.fallback), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Modes, DetectLineEndTest, testing::ValuesIn(kLineEndCases),
    [](const auto& p) { return std::string(p.param.name); });

TEST(DetectLineEnd, OnText)
{
    // The UTF-16 overload follows the same first-break rule; only the last call, which has no
    // break, depends on its fallback.
    EXPECT_EQ(DetectLineEnd(u"a\r\nb"), LineEndMode::CrLf);
    EXPECT_EQ(DetectLineEnd(u"a\r"), LineEndMode::Cr);
    EXPECT_EQ(DetectLineEnd(u"a\nb\r"), LineEndMode::Lf);
    EXPECT_EQ(DetectLineEnd(u"ab", LineEndMode::Lf), LineEndMode::Lf);
}

// ---- Code pages

struct MappingCase {
    CodePage page;
    unsigned byte;
    char16_t unit;
};

// Bytes a page leaves undefined map to the C1 control of the same value (0x81, 0x8D, 0x8F, 0x90,
// 0x9D in 1252; 0x98 in 1251), so every byte decodes and re-encodes.
const MappingCase kMappings[] = {
    { CodePage::Windows1252, 0x80, 0x20AC },
    { CodePage::Windows1252, 0x81, 0x0081 }, // undefined byte
    { CodePage::Windows1252, 0x8D, 0x008D },
    { CodePage::Windows1252, 0x8F, 0x008F },
    { CodePage::Windows1252, 0x90, 0x0090 },
    { CodePage::Windows1252, 0x9D, 0x009D },
    { CodePage::Windows1252, 0x9F, 0x0178 },
    { CodePage::Windows1252, 0xE9, 0x00E9 },
    { CodePage::Windows1251, 0x80, 0x0402 },
    { CodePage::Windows1251, 0x88, 0x20AC },
    { CodePage::Windows1251, 0x98, 0x0098 }, // undefined byte
    { CodePage::Windows1251, 0xB9, 0x2116 },
    { CodePage::Windows1251, 0xC0, 0x0410 },
    { CodePage::Windows1251, 0xFF, 0x044F },
};

TEST(CodePages, DecodeAndEncodeNamedBytes)
{
    // Each row is checked three ways: decoded to UTF-16, decoded to UTF-8 equal to converting that
    // unit, and encoded back to the single byte.
    for (const auto& m : kMappings) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(m.page) << " byte " << m.byte);
        const std::string bytes(1, static_cast<char>(m.byte));
        EXPECT_EQ(DecodeToUtf16(bytes, EncodingKind::Ansi, m.page).text, std::u16string(1, m.unit));
        EXPECT_EQ(
            DecodeToUtf8(bytes, EncodingKind::Ansi, m.page).text, Utf16ToUtf8(std::u16string(1, m.unit)));
        // The BOM flag is set here, yet the expected output is the bare byte, so ANSI encoding
        // writes no BOM.
        const auto encoded
            = EncodeFromUtf16(std::u16string(1, m.unit), { { EncodingKind::Ansi, true }, m.page });
        EXPECT_EQ(encoded.bytes, bytes);
    }
}

// C1 controls stand only for the undefined bytes; the others are characters the page cannot hold.
TEST(CodePages, OtherC1ControlsAreUnrepresentable)
{
    // U+0080 is not byte 0x80 in 1252, which holds the euro sign; U+0081 and U+0098 are each a
    // hole only in the other page.
    EXPECT_EQ(
        EncodeFromUtf16(u"\u0080", { { EncodingKind::Ansi }, CodePage::Windows1252 }).unrepresentable.count,
        1u);
    EXPECT_EQ(
        EncodeFromUtf16(u"\u0081", { { EncodingKind::Ansi }, CodePage::Windows1251 }).unrepresentable.count,
        1u);
    EXPECT_EQ(
        EncodeFromUtf16(u"\u0098", { { EncodingKind::Ansi }, CodePage::Windows1252 }).unrepresentable.count,
        1u);
}

TEST(CodePages, NumbersFromSettings)
{
    EXPECT_EQ(CodePageFromNumber(1252), CodePage::Windows1252);
    EXPECT_EQ(CodePageFromNumber(1251), CodePage::Windows1251);
    // Only the two single-byte pages come from numbers; 65001 gives no page.
    EXPECT_EQ(CodePageFromNumber(65001), std::nullopt);
}

#ifdef NW_HAVE_ICONV
// The system's converter is an independent copy of the tables: every byte it defines must agree.
TEST(CodePages, AgreeWithTheSystemConverter)
{
    for (const auto page : { CodePage::Windows1252, CodePage::Windows1251 }) {
        // The converter name relies on each CodePage enumerator's value being its page number,
        // e.g. "CP1252".
        const std::string name = "CP" + std::to_string(static_cast<int>(page));
        iconv_t cd = iconv_open("UTF-16LE", name.c_str());
        // GTEST_SKIP returns from the test, so a missing converter skips any page not yet checked
        // as well.
        if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "no " << name << " converter";
        int defined = 0;
        for (unsigned b = 0x80; b < 0x100; ++b) {
            char in = static_cast<char>(b);
            char out[4];
            char* inp = &in;
            char* outp = out;
            std::size_t inLeft = 1, outLeft = sizeof out;
            // The all-null call resets the converter's state before each byte, so a byte it
            // rejected cannot affect the next one.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            // Bytes the converter rejects have nothing to compare and are not counted as defined.
            if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<std::size_t>(-1)) continue;
            ++defined;
            // The two output bytes are joined low byte first into one UTF-16 unit.
            const char16_t expected = static_cast<char16_t>(
                static_cast<unsigned char>(out[0]) | (static_cast<unsigned char>(out[1]) << 8));
            EXPECT_EQ(TableFor(page).toUnicode[b], expected) << name << " byte " << b;
        }
        iconv_close(cd);
        // 123 is 128 high bytes minus the five holes of 1252; for 1251, with its one hole, the
        // converter would define 127.
        EXPECT_GE(defined, 123) << name;
    }
}
#endif

// Every byte value survives decoding and encoding through both text forms. CR is placed before LF so
// the line ends are consistent (CR LF), which is what the round-trip promise covers.
TEST(CodePages, AllByteValuesRoundTrip)
{
    std::string bytes;
    // Builds 0..255 once each, with CR moved in front of LF: CR is skipped at 0x0D and added
    // before 0x0A, so the bytes run 09 0D 0A 0B 0C 0E and the length stays 256.
    for (unsigned b = 0; b < 256; ++b) {
        if (b == '\r') continue;
        if (b == '\n') bytes += '\r';
        bytes += static_cast<char>(b);
    }
    ASSERT_EQ(bytes.size(), 256u);
    for (const auto page : { CodePage::Windows1252, CodePage::Windows1251 }) {
        SCOPED_TRACE(static_cast<int>(page));
        // CrLf matches the single CR LF in the bytes, and no BOM, so an exact byte match on output
        // is possible.
        const EncodeOptions options { { EncodingKind::Ansi, false, LineEndMode::CrLf }, page };
        const auto wide = DecodeToUtf16(bytes, EncodingKind::Ansi, page);
        const auto utf8 = DecodeToUtf8(bytes, EncodingKind::Ansi, page);
        // Summing the two counts requires both decoders to report no invalid bytes.
        EXPECT_EQ(wide.invalid.count + utf8.invalid.count, 0u);
        EXPECT_EQ(utf8.text, Utf16ToUtf8(wide.text));
        EXPECT_EQ(EncodeFromUtf16(wide.text, options).bytes, bytes);
        EXPECT_EQ(EncodeFromUtf8(utf8.text, options).bytes, bytes);
    }
}

// ---- Decoding

TEST(Decode, FastPathsAgreeWithPlainConversionAtEveryAlignment)
{
    // The inserts are two-, three- and four-byte characters, each line break, a byte never valid
    // in UTF-8 and a three-byte sequence cut short.
    const std::string_view inserts[]
        = { "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\r", "\n", "\r\n", "\xFF", "\xE2\x82" };
    for (const auto insert : inserts) {
        for (std::size_t pos = 0; pos < 40; ++pos) {
            // The insert appears at offset pos and again 40 bytes later, so it lands at varied
            // offsets both near the start and further in.
            const std::string utf8
                = std::string(pos, 'a') + std::string(insert) + std::string(40, 'b') + std::string(insert);
            SCOPED_TRACE(testing::Message() << "insert " << testing::PrintToString(insert) << " at " << pos);
            // The plain converters are the reference: Utf8ToUtf16 then Utf16ToUtf8 gives what a
            // clean UTF-8 decode must produce, replacements included.
            const std::u16string wide = Utf8ToUtf16(utf8);
            const std::string clean = Utf16ToUtf8(wide);
            EXPECT_EQ(DecodeToUtf16(utf8, EncodingKind::Utf8).text, wide);
            EXPECT_EQ(DecodeToUtf8(utf8, EncodingKind::Utf8).text, clean);
            EXPECT_EQ(DecodeToUtf8(LeBytes(wide), EncodingKind::Unicode).text, clean);
            EXPECT_EQ(DecodeToUtf16(LeBytes(wide), EncodingKind::Unicode).text, wide);
        }
    }
}

struct InvalidCase {
    const char* name;
    std::string_view bytes;
    EncodingKind kind;
    std::u16string_view wide; // text of DecodeToUtf16
    std::size_t wideCount;
    std::size_t utf8Count; // issues of DecodeToUtf8 (a lone surrogate only fails there)
    std::size_t firstOffset;
};

// Offsets count file bytes: 4 is the three-byte BOM plus "a", and 2 in "ab\xE2\x82" is where the
// cut sequence starts; a cut sequence yields one U+FFFD, while C0 AF yields two.
const InvalidCase kInvalidCases[] = {
    { "BadByteAfterUtf8Bom",
        "\xEF\xBB\xBF"
        "a\xFF"
        "b"sv,
        EncodingKind::Utf8, u"a\uFFFDb", 1, 1, 4 },
    { "TruncatedSequenceAtEnd", "ab\xE2\x82"sv, EncodingKind::Utf8, u"ab\uFFFD", 1, 1, 2 },
    { "TwoBadSubparts", "\xC0\xAF"sv, EncodingKind::Utf8, u"\uFFFD\uFFFD", 2, 2, 0 },
    { "OddTrailingByteOfUtf16",
        "\xFF\xFE"
        "a\0b"sv,
        EncodingKind::Unicode, u"a\uFFFD", 1, 1, 4 },
    { "LoneSurrogateKeptInUtf16",
        "\xFF\xFE"
        "a\0\x00\xD8"
        "b\0"sv,
        EncodingKind::Unicode,
        u"a\xD800"
        u"b",
        0, 1, 4 },
};

class DecodeInvalidTest : public testing::TestWithParam<InvalidCase>
{
};

TEST_P(DecodeInvalidTest, ReplacesAndReports)
{
    const auto& c = GetParam();
    const auto wide = DecodeToUtf16(c.bytes, c.kind);
    EXPECT_EQ(wide.text, c.wide);
    EXPECT_EQ(wide.invalid.count, c.wideCount);
    const auto utf8 = DecodeToUtf8(c.bytes, c.kind);
    EXPECT_EQ(utf8.text, Utf16ToUtf8(c.wide)); // a lone surrogate becomes U+FFFD here
    EXPECT_EQ(utf8.invalid.count, c.utf8Count);
    EXPECT_EQ(utf8.invalid.firstOffset, c.firstOffset); // a byte offset in the file, BOM included
}

INSTANTIATE_TEST_SUITE_P(Inputs, DecodeInvalidTest, testing::ValuesIn(kInvalidCases),
    [](const auto& p) { return std::string(p.param.name); });

// ---- Encoding

TEST(Encode, EveryLineBreakBecomesTheTargetMode)
{
    // Mixed breaks, "\n\r" as two breaks, and breaks at block boundaries of the fast path.
    std::string text = "a\r\nb\rc\nd\n\re\r\r\n";
    // Appends pos x's then a break cycling through CR LF, CR and LF for pos 0..39, so breaks fall
    // at many offsets.
    for (std::size_t pos = 0; pos < 40; ++pos)
        text += std::string(pos, 'x') + (pos % 3 == 0 ? "\r\n" : pos % 3 == 1 ? "\r" : "\n");
    const std::u16string wide = Utf8ToUtf16(text);
    for (const auto mode : { LineEndMode::CrLf, LineEndMode::Cr, LineEndMode::Lf }) {
        SCOPED_TRACE(static_cast<int>(mode));
        // WithLineEnds is the reference, so "\n\r" counts as two breaks and "\r\r\n" as a CR then
        // a CR LF.
        const std::string expected = WithLineEnds(text, EolOf(mode));
        // The text is ASCII only, so ANSI and UTF-8 output must be byte for byte the same.
        for (const auto kind : { EncodingKind::Ansi, EncodingKind::Utf8 }) {
            EXPECT_EQ(EncodeFromUtf8(text, { { kind, false, mode } }).bytes, expected);
            EXPECT_EQ(EncodeFromUtf16(wide, { { kind, false, mode } }).bytes, expected);
        }
        // bom is false, so UTF-16 output is compared with bare LeBytes and no FF FE in front.
        EXPECT_EQ(EncodeFromUtf8(text, { { EncodingKind::Unicode, false, mode } }).bytes,
            LeBytes(Utf8ToUtf16(expected)));
        EXPECT_EQ(EncodeFromUtf16(wide, { { EncodingKind::Unicode, false, mode } }).bytes,
            LeBytes(Utf8ToUtf16(expected)));
    }
}

TEST(Encode, FastPathsAgreeAtEveryAlignment)
{
    // Inserts of one unit, one unit, a surrogate pair and a CR LF pair; with the CrLf target the
    // CR LF stays as is, so the expected bytes are the source converted directly.
    for (const auto insert : { u"\u00E9"sv, u"\u20AC"sv, u"\U0001F600"sv, u"\r\n"sv }) {
        for (std::size_t pos = 0; pos < 40; ++pos) {
            const std::u16string wide
                = std::u16string(pos, u'a') + std::u16string(insert) + std::u16string(33, u'b');
            const std::string utf8 = Utf16ToUtf8(wide);
            SCOPED_TRACE(pos);
            const EncodeOptions toUtf8 { { EncodingKind::Utf8, false, LineEndMode::CrLf } };
            const EncodeOptions toUtf16 { { EncodingKind::Unicode, false, LineEndMode::CrLf } };
            EXPECT_EQ(EncodeFromUtf16(wide, toUtf8).bytes, utf8);
            EXPECT_EQ(EncodeFromUtf8(utf8, toUtf8).bytes, utf8);
            EXPECT_EQ(EncodeFromUtf8(utf8, toUtf16).bytes, LeBytes(wide));
            EXPECT_EQ(EncodeFromUtf16(wide, toUtf16).bytes, LeBytes(wide));
        }
    }
}

// Long texts are validated and converted in pieces of 64 KiB: a character or a CR LF pair that spans a
// piece boundary must come out whole.
TEST(Encode, TextsSpanningPieceBoundaries)
{
    // The run of 65536 - shift bytes moves the CR LF, the three-byte euro sign, the second CR LF
    // and the four-byte emoji across the 65536 boundary; with shift 1 the CR is byte 65535 and its
    // LF byte 65536, and with shift 3 the euro sign is split after its first byte.
    for (std::size_t shift = 0; shift < 6; ++shift) {
        SCOPED_TRACE(shift);
        const std::string text
            = std::string(65536 - shift, 'a') + "\r\n\xE2\x82\xAC\r\n\xF0\x9F\x98\x80" + std::string(40, 'z');
        const std::u16string wide = Utf8ToUtf16(text);
        EXPECT_EQ(DecodeToUtf16(text, EncodingKind::Utf8).text, wide);
        // Decoding valid UTF-8 returns the text unchanged, line ends included.
        EXPECT_EQ(DecodeToUtf8(text, EncodingKind::Utf8).text, text);
        for (const auto mode : { LineEndMode::Lf, LineEndMode::CrLf }) {
            const std::string expected = WithLineEnds(text, EolOf(mode));
            EXPECT_EQ(EncodeFromUtf8(text, { { EncodingKind::Utf8, false, mode } }).bytes, expected);
            EXPECT_EQ(EncodeFromUtf8(text, { { EncodingKind::Unicode, false, mode } }).bytes,
                LeBytes(Utf8ToUtf16(expected)));
        }
    }
}

// An ill-formed byte after the first piece sends the whole text through the checked loop again: what
// the first piece reported must not be counted twice.
TEST(Encode, IllFormedByteInALaterPieceCountsEachProblemOnce)
{
    // A two-byte Cyrillic letter at byte 0, 70000 ASCII bytes, then 0xFF at byte 70002: the letter
    // is unrepresentable in 1252 and the last byte ill-formed.
    const std::string text = std::string("\xD0\x96") + std::string(70000, 'a') + "\xFF";
    // The third field enables lossy output, which is why each problem is written as '?' instead of
    // the result being empty.
    const auto result = EncodeFromUtf8(text, { { EncodingKind::Ansi }, CodePage::Windows1252, true });
    EXPECT_EQ(result.unrepresentable.count, 2u);
    EXPECT_EQ(result.unrepresentable.firstOffset, 0u);
    EXPECT_EQ(result.bytes, std::string("?") + std::string(70000, 'a') + "?");
    const auto decoded = DecodeToUtf8(text, EncodingKind::Utf8);
    // Decoding counts only the ill-formed byte; the Cyrillic letter is valid UTF-8.
    EXPECT_EQ(decoded.invalid.count, 1u);
    EXPECT_EQ(decoded.invalid.firstOffset, 70002u);
    EXPECT_EQ(decoded.text, std::string("\xD0\x96") + std::string(70000, 'a') + "\xEF\xBF\xBD");
}

// Inputs in buffers of exactly their size (no terminating NUL to hide behind), ending in each kind of
// character: the sanitizer build catches any read past the end.
TEST(Codec, NeverReadsPastTheInput)
{
    // The last character is ASCII, a CR that may look ahead for an LF, a two-, three- or four-byte
    // sequence, or a sequence cut short at the end.
    for (const std::string_view last :
        { "a"sv, "\r"sv, "\xC3\xA9"sv, "\xE2\x82\xAC"sv, "\xF0\x9F\x98\x80"sv, "\xE2\x82"sv }) {
        for (std::size_t len = 0; len < 40; ++len) {
            const std::string text = std::string(len, 'x') + std::string(last);
            // A vector copy holds only the bytes, unlike std::string, whose data is followed by a
            // NUL.
            const std::vector<char> exact(text.begin(), text.end());
            const std::string_view in(exact.data(), exact.size());
            EXPECT_EQ(DecodeToUtf8(in, EncodingKind::Utf8).text, Utf16ToUtf8(Utf8ToUtf16(text)));
            EXPECT_EQ(DecodeToUtf16(in, EncodingKind::Utf8).text, Utf8ToUtf16(text));
            // ANSI decoding yields one UTF-16 unit per byte, so only the length is checked.
            EXPECT_EQ(DecodeToUtf16(in, EncodingKind::Ansi).text.size(), text.size());
            // Lossy output is on and the input is never empty, so every kind must write some
            // bytes.
            for (const auto kind : { EncodingKind::Ansi, EncodingKind::Unicode, EncodingKind::Utf8 })
                EXPECT_EQ(
                    EncodeFromUtf8(in, { { kind, false, LineEndMode::Lf }, CodePage::Windows1252, true })
                        .bytes.empty(),
                    false);
            const std::u16string wide = Utf8ToUtf16(text);
            const std::vector<char16_t> exactWide(wide.begin(), wide.end());
            const std::u16string_view units(exactWide.data(), exactWide.size());
            // With the Lf target, a final CR becomes LF, which WithLineEnds reproduces.
            EXPECT_EQ(EncodeFromUtf16(units, { { EncodingKind::Utf8, false, LineEndMode::Lf } }).bytes,
                WithLineEnds(Utf16ToUtf8(wide), "\n"));
            EXPECT_EQ(DecodeToUtf8(LeBytes(wide), EncodingKind::Unicode).text, Utf16ToUtf8(wide));
        }
    }
}

struct UnrepresentableCase {
    const char* name;
    std::u16string_view text;
    EncodingKind kind;
    CodePage page;
    std::size_t count;
    std::size_t firstOffset; // in UTF-16 units
    // Line and column of the first problem, with columns in UTF-16 units.
    TextPos firstPos;
    std::string_view lossy; // what --lossy writes (CR LF line ends)
};

// In 1252, é and € map to E9 and 80, the emoji at unit offset 2 and the Cyrillic letter become
// '?', giving count 2; in 1251, é at offset 0 fails, € is 88 and the letter is C6.
const UnrepresentableCase kUnrepresentable[] = {
    { "EmojiAndCyrillicIn1252", u"\u00E9\u20AC\U0001F600\n\u0416", EncodingKind::Ansi, CodePage::Windows1252,
        2, 2, { 0, 2 }, "\xE9\x80?\r\n?"sv },
    { "LatinIn1251", u"\u00E9\u20AC\U0001F600\n\u0416", EncodingKind::Ansi, CodePage::Windows1251, 2, 0,
        { 0, 0 }, "?\x88?\r\n\xC6"sv },
    { "PositionOnLaterLine", u"ab\r\ncd\r\nx\u4E2D", EncodingKind::Ansi, CodePage::Windows1252, 1, 9,
        { 2, 1 }, "ab\r\ncd\r\nx?"sv },
    { "LoneSurrogateInUtf8",
        u"a\xD800"
        u"b",
        EncodingKind::Utf8, CodePage::Windows1252, 1, 1, { 0, 1 }, "a?b"sv },
    { "LoneLowSurrogateInUtf8", u"a\xDC00", EncodingKind::Utf8, CodePage::Windows1252, 1, 1, { 0, 1 },
        "a?"sv },
    { "LoneSurrogateKeptInUtf16", u"a\xD800", EncodingKind::Unicode, CodePage::Windows1252, 0,
        CodecIssues::npos, { 0, 0 }, "a\0\0\xD8"sv },
};

class UnrepresentableTest : public testing::TestWithParam<UnrepresentableCase>
{
};

TEST_P(UnrepresentableTest, IsReportedNeverSilentlyReplaced)
{
    const auto& c = GetParam();
    EncodeOptions options { { c.kind, false, LineEndMode::CrLf }, c.page };
    const auto strict = EncodeFromUtf16(c.text, options);
    EXPECT_EQ(strict.unrepresentable.count, c.count);
    EXPECT_EQ(strict.unrepresentable.firstOffset, c.firstOffset);
    EXPECT_EQ(strict.firstPos, c.firstPos);
    // Without lossy, any unrepresentable character leaves the bytes empty; only a clean case
    // writes its output.
    EXPECT_EQ(strict.bytes, c.count == 0 ? std::string(c.lossy) : std::string());
    options.lossy = true;
    const auto lossy = EncodeFromUtf16(c.text, options);
    EXPECT_EQ(lossy.unrepresentable.count, c.count);
    EXPECT_EQ(lossy.bytes, c.lossy);
}

INSTANTIATE_TEST_SUITE_P(Texts, UnrepresentableTest, testing::ValuesIn(kUnrepresentable),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Encode, Utf8TextReportsByteOffsetsAndUtf16Columns)
{
    // "é😀" then the emoji again on the next line: offsets count UTF-8 bytes, columns UTF-16 units.
    const std::string text = "\xC3\xA9\xF0\x9F\x98\x80\n\xF0\x9F\x98\x80";
    // The emoji starts at byte 2 after the two-byte é, but at column 1 because é is one UTF-16
    // unit; both emoji are counted.
    const auto result = EncodeFromUtf8(text, { { EncodingKind::Ansi } });
    EXPECT_EQ(result.unrepresentable.count, 2u);
    EXPECT_EQ(result.unrepresentable.firstOffset, 2u);
    EXPECT_EQ(result.firstPos, (TextPos { 0, 1 }));
    EXPECT_TRUE(result.bytes.empty());
    EXPECT_EQ(PositionOfOffset(text, 7), (TextPos { 1, 0 }));
    EXPECT_EQ(PositionOfOffset(text, 11), (TextPos { 1, 2 }));
    EXPECT_EQ(PositionOfOffset(u"\U0001F600x", 2), (TextPos { 0, 2 }));
}

TEST(Encode, IllFormedUtf8TextIsUnrepresentableEverywhere)
{
    for (const auto kind : { EncodingKind::Ansi, EncodingKind::Unicode, EncodingKind::Utf8 }) {
        // 0xFF at byte 2 is reported for every target, UTF-8 included: ill-formed input is never
        // passed through.
        const auto result = EncodeFromUtf8("ok\xFF", { { kind } });
        EXPECT_EQ(result.unrepresentable.count, 1u);
        EXPECT_EQ(result.unrepresentable.firstOffset, 2u);
    }
}

// ---- The round-trip promise: open and save without edits gives back the same bytes.

std::vector<EncodingState> AllStates()
{
    std::vector<EncodingState> states;
    // 3 kinds by 2 BOM choices by 3 line ends gives 18 states.
    for (const auto kind : { EncodingKind::Ansi, EncodingKind::Unicode, EncodingKind::Utf8 })
        for (const bool bom : { false, true })
            for (const auto eol : { LineEndMode::CrLf, LineEndMode::Cr, LineEndMode::Lf })
                states.push_back({ kind, bom, eol });
    return states;
}

class RoundTripTest : public testing::TestWithParam<EncodingState>
{
};

// Opens the bytes as the editor does and saves them with the detected state, through both text forms.
void ExpectReopenGivesSameBytes(const std::string& bytes, EncodingState expectedState)
{
    // Same path as opening: classify, map the nature to an encoding kind, then read the first
    // break with the default fallback.
    const FileClass cls = PreFilterFile(bytes);
    const auto kind = EncodingKindOf(cls.nature);
    // A nature with no encoding kind, such as NotText, would leave nothing to decode, so the check
    // stops here.
    ASSERT_TRUE(kind.has_value());
    const EncodingState detected { *kind, cls.bom, DetectLineEnd(bytes, cls.nature) };
    if (expectedState.kind == EncodingKind::Ansi) expectedState.bom = false; // ANSI files have no BOM
    EXPECT_EQ(detected, expectedState);

    // Both decoders must be clean and both encoders must give the original bytes for the state to
    // round-trip.
    const auto wide = DecodeToUtf16(bytes, detected.kind);
    const auto utf8 = DecodeToUtf8(bytes, detected.kind);
    ASSERT_EQ(wide.invalid.count + utf8.invalid.count, 0u);
    EXPECT_EQ(EncodeFromUtf16(wide.text, { detected }).bytes, bytes);
    EXPECT_EQ(EncodeFromUtf8(utf8.text, { detected }).bytes, bytes);
}

TEST_P(RoundTripTest, SavingAnOpenedFileGivesItBack)
{
    const EncodingState state = GetParam();
    // Both texts hold non-ASCII characters, so a BOM-less UTF-8 save is still recognised as UTF-8
    // and not as ANSI.
    const std::u16string full = u"Caf\u00E9 costs 5\u20AC \U0001F600\n\u0416 second line\nthird\n";
    const std::u16string ansi = u"Caf\u00E9 costs 5\u20AC\nsecond line \u0178\nthird\n";
    if (state.kind == EncodingKind::Ansi) {
        const auto refused = EncodeFromUtf16(full, { state });
        EXPECT_EQ(refused.unrepresentable.count, 2u); // the emoji and the Cyrillic letter
        // C a f é, space, c o s t s, space, 5, €, space take columns 0 to 13, so the emoji sits at
        // column 14.
        EXPECT_EQ(refused.firstPos, (TextPos { 0, 14 }));
    }
    const auto& text = state.kind == EncodingKind::Ansi ? ansi : full;
    const auto saved = EncodeFromUtf16(text, { state });
    ASSERT_TRUE(saved.Ok());
    // The texts use LF, but the encoder writes the state's line end and detection reads it back
    // from the first break, so no fallback is involved.
    ExpectReopenGivesSameBytes(saved.bytes, state);
}

std::string StateName(const testing::TestParamInfo<EncodingState>& info)
{
    // Both arrays are indexed by enum value, so Ansi, Unicode and Utf8 must be 1 to 3 and CrLf,
    // Cr, Lf 0 to 2; e.g. {Utf8, true, Lf} becomes "Utf8BomLf".
    constexpr std::string_view kinds[] = { "", "Ansi", "Unicode", "Utf8" };
    constexpr std::string_view eols[] = { "CrLf", "Cr", "Lf" };
    const auto& s = info.param;
    return std::string(kinds[static_cast<int>(s.kind)]) + (s.bom ? "Bom" : "NoBom")
        + std::string(eols[static_cast<int>(s.lineEnd)]);
}

INSTANTIATE_TEST_SUITE_P(States, RoundTripTest, testing::ValuesIn(AllStates()), StateName);

} // namespace
} // namespace nw
