// The encoding fixtures of tests/data/encodings: how each is detected (with Windows-1252 as the
// system's page) and a word of its text, for the loader's, the saver's and Find in Files' tests.
#pragma once

#include "base/core/CodePages.h"
#include "base/core/EncodingDetection.h"
#include "base/core/TextTypes.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace nw::testsupport
{

// One file of tests/data/encodings and what detection must report for it; `word` and `line` come
// from the decoded text.
struct EncodingFixture {
    std::string_view file;
    EncodingKind kind;
    bool bom;
    // Set only for the Ansi rows; the UTF-8 and UTF-16 rows leave it empty.
    std::optional<CodePage> page;
    // The detection rule expected to decide: ascii-meta-1251.html reports Declaration because its
    // charset declaration names a single-byte page, while ascii-meta-utf8.html, also pure ASCII,
    // reports PlainAscii.
    DetectionReason reason;
    std::u16string_view word; // in the file's text, found by Find in Files
    std::u16string_view line; // the start of the (trimmed) line the word is on
};

// The two Russian files share word and line: the same text in two code pages, told apart only by
// detection. The last three rows are ASCII files with mixed line ends, an embedded NUL or a lone
// CR at the end, all still expected as PlainAscii UTF-8.
inline constexpr EncodingFixture kEncodingFixtures[] = {
    { "ascii.html", EncodingKind::Utf8, false, {}, DetectionReason::PlainAscii, u"Only",
        u"<body><p>Only ASCII" },
    { "ascii-meta-utf8.html", EncodingKind::Utf8, false, {}, DetectionReason::PlainAscii, u"ASCII.",
        u"<body><p>ASCII." },
    { "ascii-meta-1251.html", EncodingKind::Ansi, false, CodePage::Windows1251, DetectionReason::Declaration,
        u"ASCII", u"<body>ASCII" },
    { "ascii-xml-koi8.xml", EncodingKind::Ansi, false, CodePage::Koi8R, DetectionReason::Declaration,
        u"ascii", u"<root>ascii" },
    { "ascii-charset-1250.css", EncodingKind::Ansi, false, CodePage::Windows1250,
        DetectionReason::Declaration, u"color", u"body { color" },
    { "utf8.txt", EncodingKind::Utf8, false, {}, DetectionReason::ValidUtf8, u"na\u00efve",
        u"caf\u00e9 \u2014" },
    { "utf8-bom.txt", EncodingKind::Utf8, true, {}, DetectionReason::ByteOrderMark, u"na\u00efve",
        u"caf\u00e9" },
    { "utf16le-bom.txt", EncodingKind::Unicode, true, {}, DetectionReason::ByteOrderMark, u"\u4e2d",
        u"UTF-16 text \u00e9\u4e2d" },
    { "utf16le.txt", EncodingKind::Unicode, false, {}, DetectionReason::Utf16Pattern, u"pattern",
        u"UTF-16 text without mark" },
    { "russian-1251.txt", EncodingKind::Ansi, false, CodePage::Windows1251, DetectionReason::Detector,
        u"\u0431\u0443\u043b\u043e\u043a", u"\u0421\u044a\u0435\u0448\u044c" },
    { "russian-koi8r.txt", EncodingKind::Ansi, false, CodePage::Koi8R, DetectionReason::Detector,
        u"\u0431\u0443\u043b\u043e\u043a", u"\u0421\u044a\u0435\u0448\u044c" },
    { "french-1252.txt", EncodingKind::Ansi, false, CodePage::Windows1252, DetectionReason::Detector,
        u"ch\u00e2teau", u"\u00c7a a \u00e9t\u00e9" },
    { "czech-1250.txt", EncodingKind::Ansi, false, CodePage::Windows1250, DetectionReason::Detector,
        u"\u017elu\u0165ou\u010dk\u00fd", u"P\u0159\u00edli\u0161" },
    { "polish-1250.txt", EncodingKind::Ansi, false, CodePage::Windows1250, DetectionReason::Detector,
        u"g\u0119\u015bl\u0105", u"Za\u017c\u00f3\u0142\u0107" },
    { "greek-1253.txt", EncodingKind::Ansi, false, CodePage::Windows1253, DetectionReason::Detector,
        u"\u03b1\u03bb\u03b5\u03c0\u03bf\u03cd", u"\u039e\u03b5\u03c3\u03ba\u03b5\u03c0\u03ac\u03b6\u03c9" },
    { "mixed-line-ends.txt", EncodingKind::Utf8, false, {}, DetectionReason::PlainAscii, u"three", u"three" },
    { "nul-in-middle.txt", EncodingKind::Utf8, false, {}, DetectionReason::PlainAscii, u"after",
        u"before the NUL" },
    { "lone-cr-at-end.txt", EncodingKind::Utf8, false, {}, DetectionReason::PlainAscii, u"lone",
        u"text that ends" },
};

inline std::filesystem::path EncodingFixturePath(std::string_view file)
{
    // NW_TEST_DATA_DIR must be defined by the build; the path is only joined, and whether the file
    // exists is not checked.
    return std::filesystem::path(NW_TEST_DATA_DIR) / "encodings" / file;
}

} // namespace nw::testsupport
