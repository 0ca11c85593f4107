// Detection: byte-order mark, then UTF-8, then declarations, then the statistical detector.
#include "base/core/EncodingDetection.h"

#include <uchardet.h>

#include <algorithm>
#include <memory>
#include <string>

namespace nw
{
namespace
{

// Bytes beyond ASCII the detector needs before its answer counts.
constexpr std::ptrdiff_t kMinDetectorEvidence = 16;

char Lower(char c) noexcept
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only `text` is folded, so `prefix` must already be lower case, as every caller's literal is.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) noexcept
{
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (Lower(text[i]) != prefix[i]) return false;
    return true;
}

std::size_t FindNoCase(std::string_view text, std::string_view what, std::size_t from = 0) noexcept
{
    // Tries every start position. The scanned text is bounded by the callers' 1024-byte windows.
    for (std::size_t i = from; i + what.size() <= text.size(); ++i)
        if (StartsWithNoCase(text.substr(i), what)) return i;
    return std::string_view::npos;
}

bool IsSpace(char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// The value after `at` (which points just past the attribute's name): blanks, "=", blanks, then a
// quoted or bare name.
std::string_view ValueAfter(std::string_view text, std::size_t at) noexcept
{
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    if (at >= text.size() || text[at] != '=') return {};
    ++at;
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    // An opening quote is skipped and no closing quote is required. The name ends at the first
    // character outside letters, digits and "-_.:". So `charset="koi8-r"` gives "koi8-r", and
    // `charset = cp1251;` gives "cp1251".
    if (at < text.size() && (text[at] == '"' || text[at] == '\'')) ++at;
    std::size_t end = at;
    while (end < text.size()
        && ((text[end] >= 'a' && text[end] <= 'z') || (text[end] >= 'A' && text[end] <= 'Z')
            || (text[end] >= '0' && text[end] <= '9') || text[end] == '-' || text[end] == '_'
            || text[end] == '.' || text[end] == ':'))
        ++end;
    return text.substr(at, end - at);
}

std::optional<CodePage> FromHtml(std::string_view head)
{
    // Only the first 1024 bytes are searched for meta tags.
    const std::string_view start = head.substr(0, 1024);
    for (std::size_t meta = FindNoCase(start, "<meta"); meta != std::string_view::npos;
         meta = FindNoCase(start, "<meta", meta + 5)) {
        const auto close = start.find('>', meta);
        // A tag with no '>' inside the window runs to the end of the window.
        const std::string_view tag
            = start.substr(meta, close == std::string_view::npos ? start.npos : close - meta);
        // `charset=` serves both forms: the attribute and the content type's parameter.
        const auto charset = FindNoCase(tag, "charset");
        if (charset == std::string_view::npos) continue;
        // Adding 7 skips the word "charset". This covers both `charset=` and `content="text/html;
        // charset=..."`.
        const auto name = ValueAfter(tag, charset + 7);
        // The first meta with a non-empty value decides. A name that is not a supported page gives
        // nothing, and later metas are not tried.
        if (!name.empty()) return CodePageFromName(name);
    }
    return std::nullopt;
}

} // namespace

// Gives the text for messages, and an empty string for a value outside the enum.
std::string_view DetectionReasonText(DetectionReason reason) noexcept
{
    switch (reason) {
    case DetectionReason::ByteOrderMark:
        return "byte-order mark";
    case DetectionReason::Utf16Pattern:
        return "UTF-16 text without a byte-order mark";
    case DetectionReason::ValidUtf8:
        return "valid UTF-8";
    case DetectionReason::PlainAscii:
        return "plain ASCII, read as UTF-8";
    case DetectionReason::Declaration:
        return "charset declaration";
    case DetectionReason::Detector:
        return "detector";
    case DetectionReason::Setting:
        return "system code page";
    case DetectionReason::Chosen:
        return "chosen";
    case DetectionReason::NotText:
        return "not text";
    }
    return "";
}

std::optional<CodePage> DeclaredCodePage(std::string_view head)
{
    // A UTF-8 byte-order mark is skipped so that a declaration right after it is still found.
    if (head.starts_with("\xEF\xBB\xBF")) head.remove_prefix(3);
    if (StartsWithNoCase(head, "<?xml")) {
        const auto end = head.find("?>");
        // The XML declaration ends at "?>", or after 1024 bytes when "?>" is missing.
        const std::string_view declaration = head.substr(0, end == std::string_view::npos ? 1024 : end);
        const auto encoding = FindNoCase(declaration, "encoding");
        if (encoding != std::string_view::npos) {
            const auto name = ValueAfter(declaration, encoding + 8);
            // An XML encoding naming UTF-8 or an unknown page returns nothing here and skips the
            // HTML scan. Without an encoding attribute, the checks below still run.
            if (!name.empty()) return CodePageFromName(name);
        }
    }
    if (StartsWithNoCase(head, "@charset \"")) {
        // Ten bytes skip `@charset "`, and the name is looked for within the next 64.
        const std::string_view rest = head.substr(10, 64);
        const auto quote = rest.find('"');
        if (quote != std::string_view::npos) return CodePageFromName(rest.substr(0, quote));
        // A CSS charset rule without a closing quote ends detection here without scanning for
        // HTML.
        return std::nullopt;
    }
    return FromHtml(head);
}

std::optional<CodePage> GuessCodePage(std::string_view head)
{
    head = head.substr(0, kDetectionBytes);
    struct Free {
        void operator()(uchardet_t detector) const noexcept { uchardet_delete(detector); }
    };
    // The custom deleter frees the detector on every return path below.
    const std::unique_ptr<std::remove_pointer_t<uchardet_t>, Free> detector(uchardet_new());
    if (!detector) return std::nullopt;
    if (uchardet_handle_data(detector.get(), head.data(), head.size()) != 0) return std::nullopt;
    uchardet_data_end(detector.get());
    const char* name = uchardet_get_charset(detector.get());
    if (!name || !*name) return std::nullopt;
    // Detector answers that are not a supported single-byte page, UTF-8 among them, give nothing.
    const auto page = CodePageFromName(name);
    // The ISO pages leave 0x80-0x9F to control characters that real text never holds; the Windows
    // pages put punctuation there (dashes, quotes). Text with such bytes is in the Windows page.
    const bool windowsBytes = std::any_of(head.begin(), head.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0x80 && b <= 0x9F;
    });
    // For example, if the detector says ISO-8859-1 and the text holds a 0x93 byte, the result is
    // Windows-1252. Pages with no Windows counterpart listed here, such as ISO-8859-5, pass
    // through unchanged.
    if (page && windowsBytes) {
        switch (*page) {
        case CodePage::Iso8859_1:
        case CodePage::Iso8859_15:
            return CodePage::Windows1252;
        case CodePage::Iso8859_2:
            return CodePage::Windows1250;
        case CodePage::Iso8859_7:
            return CodePage::Windows1253;
        default:
            break;
        }
    }
    return page;
}

// NotText, UTF-16 and UTF-8 with a BOM are decided from the file class alone. Otherwise an ANSI
// declaration wins, then UTF-8 validity, then the detector when there is enough evidence, and
// finally the system page.
DetectedEncoding DecideEncoding(
    const FileClass& fileClass, bool wellFormedUtf8, std::string_view head, const DetectionOptions& options)
{
    DetectedEncoding result;
    result.nature = fileClass.nature;
    result.bom = fileClass.bom;
    head = head.substr(0, kDetectionBytes);
    switch (fileClass.nature) {
    case FileNature::NotText:
        result.reason = DetectionReason::NotText;
        return result;
    case FileNature::Utf16LeText:
        result.kind = EncodingKind::Unicode;
        result.reason = fileClass.bom ? DetectionReason::ByteOrderMark : DetectionReason::Utf16Pattern;
        return result;
    case FileNature::Utf8Text:
        if (fileClass.bom) {
            result.kind = EncodingKind::Utf8;
            result.reason = DetectionReason::ByteOrderMark;
            return result;
        }
        break;
    case FileNature::AnsiText:
        break;
    }
    // Turns the result into ANSI text, clearing any BOM from the file class, and returns a copy.
    const auto ansi = [&](CodePage page, DetectionReason reason) {
        result.nature = FileNature::AnsiText;
        result.kind = EncodingKind::Ansi;
        result.bom = false;
        result.page = page;
        result.reason = reason;
        return result;
    };
    // A declared ANSI page overrides even valid UTF-8 content. A declaration naming UTF-8 yields
    // nothing and falls through.
    if (const auto declared = DeclaredCodePage(head)) return ansi(*declared, DetectionReason::Declaration);
    const bool utf8 = fileClass.nature == FileNature::Utf8Text;
    // A file classed as UTF-8 counts as UTF-8 content. A file only well-formed as UTF-8 is treated
    // as plain ASCII.
    if (utf8 || wellFormedUtf8) {
        // Plain ASCII (well-formed, no multi-byte sequence) reads the same either way; UTF-8 is what
        // typing a non-ASCII character into it should give.
        if (!utf8 && options.plainAsciiIsAnsi) return ansi(options.systemPage, DetectionReason::Setting);
        result.nature = FileNature::Utf8Text;
        result.kind = EncodingKind::Utf8;
        result.bom = false;
        result.reason = utf8 ? DetectionReason::ValidUtf8 : DetectionReason::PlainAscii;
        return result;
    }
    // A few accented letters are too little for the detector to tell pages apart by their statistics
    // ("café" reads the same in 1250 and 1252): the system's page decides then.
    const auto highBytes = std::count_if(head.begin(), head.end(), [](char c) { return (c & 0x80) != 0; });
    // Ten high bytes are below the threshold of 16 and fall to the system page; 40 go to the
    // detector.
    if (highBytes >= kMinDetectorEvidence) {
        if (const auto guessed = GuessCodePage(head)) return ansi(*guessed, DetectionReason::Detector);
    }
    // Also reached when the detector fails or names an encoding outside the supported pages.
    return ansi(options.systemPage, DetectionReason::Setting);
}

} // namespace nw
