// UTF-8/UTF-16 conversion, case mapping and character classes without any platform locale.
#include "base/core/Utf16.h"

#include "base/core/Utf8.h"

#include <algorithm>
#include <array>

namespace nw
{
namespace
{

// Written once for each ill-formed UTF-8 subpart and once for each lone surrogate, so bad input is
// replaced and conversion never stops.
constexpr char16_t kReplacement = 0xFFFD;

// Code points from 0x10000 up become a surrogate pair. For U+1F600, cp - 0x10000 = 0xF600; its top
// ten bits, 0x3D, give 0xD83D and its low ten bits, 0x200, give 0xDE00. Callers pass no value
// above U+10FFFF, so the high half stays within D800..DBFF.
void PutUtf16(char32_t cp, std::u16string& out)
{
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// The branch is chosen by the size of cp. U+20AC, for example, takes the three-byte branch:
// 0xE0|2, 0x80|0x02 and 0x80|0x2C give E2 82 AC. Its caller has already turned lone surrogates
// into U+FFFD, so no surrogate is encoded.
void PutUtf8(char32_t cp, std::string& out)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

struct CaseRange {
    char16_t first, last; // inclusive range of upper-case letters
    std::int16_t delta; // lower = upper + delta
    bool alternating; // pairs: upper at even offsets from first, lower right after
};

// Simple case pairs of the BMP; the alternating rows list the upper-case member's range.
constexpr CaseRange kCaseRanges[] = {
    { u'A', u'Z', 32, false },
    { 0x00C0, 0x00D6, 32, false },
    { 0x00D8, 0x00DE, 32, false },
    { 0x0100, 0x012E, 1, true },
    { 0x0132, 0x0136, 1, true },
    { 0x0139, 0x0147, 1, true },
    { 0x014A, 0x0176, 1, true },
    { 0x0179, 0x017D, 1, true },
    { 0x01CD, 0x01DB, 1, true },
    { 0x01DE, 0x01EE, 1, true },
    { 0x01F8, 0x021E, 1, true },
    { 0x0222, 0x0232, 1, true },
    { 0x0246, 0x024E, 1, true },
    { 0x0386, 0x0386, 38, false },
    { 0x0388, 0x038A, 37, false },
    { 0x038C, 0x038C, 64, false },
    { 0x038E, 0x038F, 63, false },
    { 0x0391, 0x03A1, 32, false },
    { 0x03A3, 0x03AB, 32, false },
    { 0x03D8, 0x03EE, 1, true },
    { 0x0400, 0x040F, 80, false },
    { 0x0410, 0x042F, 32, false },
    { 0x0460, 0x0480, 1, true },
    { 0x048A, 0x04BE, 1, true },
    { 0x04C1, 0x04CD, 1, true },
    { 0x04D0, 0x052E, 1, true },
    { 0x0531, 0x0556, 48, false },
    { 0x1E00, 0x1E94, 1, true },
    { 0x1EA0, 0x1EFE, 1, true },
    { 0xFF21, 0xFF3A, 32, false },
};

struct Pair {
    char16_t upper, lower;
};
// Pairs that no range above describes.
constexpr Pair kCaseSingles[] = {
    { 0x0178, 0x00FF },
    { 0x0130, u'i' },
    { 0x04C0, 0x04CF },
    { 0x0187, 0x0188 },
    { 0x018B, 0x018C },
    { 0x0191, 0x0192 },
    { 0x0198, 0x0199 },
    { 0x01A0, 0x01A1 },
    { 0x01A2, 0x01A3 },
    { 0x01A4, 0x01A5 },
    { 0x01A7, 0x01A8 },
    { 0x01AC, 0x01AD },
    { 0x01AF, 0x01B0 },
    { 0x01B3, 0x01B4 },
    { 0x01B5, 0x01B6 },
    { 0x01B8, 0x01B9 },
    { 0x01BC, 0x01BD },
    { 0x01C4, 0x01C6 },
    { 0x01C7, 0x01C9 },
    { 0x01CA, 0x01CC },
    { 0x01F1, 0x01F3 },
    { 0x01F4, 0x01F5 },
};
// Lower-case letters whose upper case is not the reverse of a row above.
constexpr Pair kUpperOnly[] = { { u'I', 0x0131 }, { 0x03A3, 0x03C2 }, { u'S', 0x017F }, { 0x039C, 0x00B5 } };

// An alternating row lists both members of each pair, so only even offsets from first are upper
// case. With first 0x0100, 0x0102 matches, while 0x0101, its lower case, does not.
bool InRange(const CaseRange& r, char16_t c) noexcept
{
    return c >= r.first && c <= r.last && (!r.alternating || ((c - r.first) % 2) == 0);
}

struct LetterRange {
    char16_t first, last;
};
constexpr LetterRange kLetters[] = {
    { u'A', u'Z' },
    { u'a', u'z' },
    { 0x00AA, 0x00AA },
    { 0x00B5, 0x00B5 },
    { 0x00BA, 0x00BA },
    { 0x00C0, 0x00D6 },
    { 0x00D8, 0x00F6 },
    { 0x00F8, 0x02C1 },
    { 0x02C6, 0x02D1 },
    { 0x02E0, 0x02E4 },
    { 0x0370, 0x0373 },
    { 0x0376, 0x0377 },
    { 0x037B, 0x037D },
    { 0x0386, 0x0386 },
    { 0x0388, 0x03F5 },
    { 0x03F7, 0x0481 },
    { 0x048A, 0x052F },
    { 0x0531, 0x0556 },
    { 0x0561, 0x0587 },
    { 0x05D0, 0x05EA },
    { 0x0620, 0x064A },
    { 0x0671, 0x06D3 },
    { 0x0904, 0x0939 },
    { 0x0E01, 0x0E30 },
    { 0x10A0, 0x10FF },
    { 0x1E00, 0x1FBC },
    { 0x3041, 0x3096 },
    { 0x30A1, 0x30FA },
    { 0x3400, 0x4DBF },
    { 0x4E00, 0x9FFF },
    { 0xAC00, 0xD7A3 },
    { 0xF900, 0xFAFF },
    { 0xFF21, 0xFF3A },
    { 0xFF41, 0xFF5A },
};

} // namespace

void AppendUtf8AsUtf16(std::string_view bytes, std::u16string& out)
{
    // Each UTF-8 byte yields at most one UTF-16 unit, and a four-byte sequence yields two. So
    // bytes.size() is an upper bound on the growth, and the pushes below stay within the reserved
    // capacity.
    out.reserve(out.size() + bytes.size());
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        // ASCII runs dominate source code: copy them without decoding.
        while (i < n && static_cast<unsigned char>(bytes[i]) < 0x80)
            out.push_back(static_cast<char16_t>(bytes[i++]));
        if (i >= n) break;
        char32_t cp = 0;
        std::size_t bad = 0;
        const std::size_t len = utf8::DecodeOne(bytes.data() + i, n - i, cp, bad);
        // DecodeOne reports bad as at least 1, so i always advances. For "E2 41", bad is 1: one
        // U+FFFD is written, and the 'A' is then copied by the ASCII run.
        if (len == 0) {
            out.push_back(kReplacement);
            i += bad;
        } else {
            PutUtf16(cp, out);
            i += len;
        }
    }
}

std::u16string Utf8ToUtf16(std::string_view utf8)
{
    std::u16string out;
    AppendUtf8AsUtf16(utf8, out);
    return out;
}

void AppendUtf16AsUtf8(std::u16string_view s, std::string& out)
{
    // Each UTF-16 unit becomes at least one byte, so s.size() is only a lower bound; non-ASCII
    // text grows past it.
    out.reserve(out.size() + s.size());
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n; ++i) {
        char32_t c = s[i];
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        // A high surrogate followed by a low one consumes both units. D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = U+1F600. A high surrogate at the end or before a non-low unit,
        // and any low surrogate, take the next branch.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        PutUtf8(c, out);
    }
}

std::string Utf16ToUtf8(std::u16string_view utf16)
{
    std::string out;
    AppendUtf16AsUtf8(utf16, out);
    return out;
}

bool IsValidUtf8(std::string_view bytes) noexcept
{
    return utf8::IsWellFormed(bytes);
}

std::u16string AsciiToUtf16(std::string_view ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

char16_t ToLower(char16_t c) noexcept
{
    // Ranges are scanned before the singles, and the first match wins.
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    for (const auto& r : kCaseRanges)
        if (InRange(r, c)) return static_cast<char16_t>(c + r.delta);
    for (const auto& p : kCaseSingles)
        if (p.upper == c) return p.lower;
    return c;
}

char16_t ToUpper(char16_t c) noexcept
{
    if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
    for (const auto& r : kCaseRanges) {
        // Each row is reversed by subtracting its delta and asking whether the result is an
        // upper-case member of that same row. 0x0101 - 1 = 0x0100 lies at an even offset of the
        // 0x0100 row, so it maps there. u is an int, so a code unit below the delta goes negative
        // and is skipped instead of wrapping.
        const int u = c - r.delta;
        if (u >= 0 && InRange(r, static_cast<char16_t>(u))) return static_cast<char16_t>(u);
    }
    // Singles are matched on their lower member, which is how 0x00FF, outside every row, finds
    // 0x0178.
    for (const auto& p : kCaseSingles)
        if (p.lower == c && p.upper != 0x0130) return p.upper;
    // Checked last. Each of these lower-case forms has an upper case whose ToLower gives a
    // different letter, so no reverse lookup above finds them. For example, 0x03C2 maps to 0x03A3,
    // but ToLower(0x03A3) is 0x03C3.
    for (const auto& p : kUpperOnly)
        if (p.lower == c) return p.upper;
    return c;
}

std::u16string ToLower(std::u16string_view s)
{
    // The mapping works unit by unit, so surrogate halves pass through unchanged and the result
    // has the length of s.
    std::u16string out(s);
    for (auto& c : out)
        c = ToLower(c);
    return out;
}

std::u16string ToUpper(std::u16string_view s)
{
    std::u16string out(s);
    for (auto& c : out)
        c = ToUpper(c);
    return out;
}

bool IsLetter(char16_t c) noexcept
{
    // OR-ing 0x20 folds A-Z onto a-z, so one range test covers both cases: 'A' (0x41) becomes
    // 0x61.
    if (c < 0x80) return (c | 0x20) >= u'a' && (c | 0x20) <= u'z';
    return std::any_of(std::begin(kLetters), std::end(kLetters),
        [c](const LetterRange& r) { return c >= r.first && c <= r.last; });
}

bool IsDigit(char16_t c) noexcept
{
    return c >= u'0' && c <= u'9';
}
bool IsAlnum(char16_t c) noexcept
{
    return IsDigit(c) || IsLetter(c);
}
bool IsWordChar(char16_t c) noexcept
{
    return c == u'_' || IsAlnum(c);
}

bool IsSpace(char16_t c) noexcept
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0x0B || c == 0x0C || c == 0x00A0;
}

int CompareNoCase(std::u16string_view a, std::u16string_view b) noexcept
{
    // Lower-cased code units are compared by value, with no locale. When one string is a prefix of
    // the other, the shorter sorts first, so "ab" against "ABC" gives -1.
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t x = ToLower(a[i]), y = ToLower(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::u16string_view::size_type FindNoCase(
    std::u16string_view hay, std::u16string_view needle, std::u16string_view::size_type from) noexcept
{
    // An empty needle matches at from itself, so FindNoCase(u"abc", u"", 3) is 3, and a from past
    // the end gives npos.
    if (needle.empty()) return from <= hay.size() ? from : std::u16string_view::npos;
    if (needle.size() > hay.size()) return std::u16string_view::npos;
    // A plain scan that lower-cases both units on every comparison. A from beyond the last
    // possible start ends the loop at once.
    for (std::size_t i = from; i + needle.size() <= hay.size(); ++i) {
        std::size_t k = 0;
        while (k < needle.size() && ToLower(hay[i + k]) == ToLower(needle[k]))
            ++k;
        if (k == needle.size()) return i;
    }
    return std::u16string_view::npos;
}

std::u16string ToU16(std::int64_t value)
{
    return AsciiToUtf16(std::to_string(value));
}

bool ParseInt(std::u16string_view text, std::int64_t& value) noexcept
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    const std::size_t start = i;
    std::int64_t v = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        // The check keeps v * 10 + 9 within INT64_MAX, so false comes back before anything could
        // overflow, and value is left untouched.
        if (v > (INT64_MAX - 9) / 10) return false;
        v = v * 10 + (text[i] - u'0');
    }
    // Digits must follow the sign at once. Text after them is ignored, so "12px" yields 12 and
    // true, while "-" or "px" yields false.
    if (i == start) return false;
    value = negative ? -v : v;
    return true;
}

std::u16string_view TrimView(std::u16string_view s) noexcept
{
    // IsSpace characters are trimmed from both ends, NBSP included. An empty or all-space view
    // gives an empty view.
    std::size_t b = 0, e = s.size();
    while (b < e && IsSpace(s[b]))
        ++b;
    while (e > b && IsSpace(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

} // namespace nw
