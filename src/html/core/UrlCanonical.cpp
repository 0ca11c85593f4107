// Percent-encoding of URL text and its reverse, for the Canonicalize and Un-canonicalize commands.
#include "html/core/UrlCanonical.h"

#include "base/core/Utf16.h"
#include "base/core/Utf8.h"

#include <string>

namespace nw::html
{
namespace
{

// Upper-case digits, so every escape this file writes has the form "%XX" in capitals.
constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

// The listed punctuation and the space need escaping. The range test catches every control below
// the space, DEL, and every unit above it, surrogates included. "%" is not in the list, so escapes
// already in the text pass through unchanged.
bool NeedsEscape(char16_t c) noexcept
{
    if (c < 0x20 || c >= 0x7F) return true;
    return std::u16string_view(u" \"<>\\^`{|}").find(c) != std::u16string_view::npos;
}

// High nibble first: byte 0xC3 gives "%C3".
void AppendEscaped(unsigned char byte, std::u16string& out)
{
    out += u'%';
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0x0F];
}

// Returns -1 for anything but a hex digit, which the caller tests with ">= 0". Either case is
// accepted.
int HexValue(char16_t c) noexcept
{
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

std::u16string Encode(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    for (; i < text.size() && text[i] != u'#' && text[i] != u'?'; ++i) {
        const char16_t c = text[i];
        if (!NeedsEscape(c)) {
            out += c;
            continue;
        }
        // A surrogate pair is one character and encodes as one four-byte sequence.
        std::size_t units = 1;
        // A high surrogate followed by a low one is converted as a pair. For example, U+1F600
        // yields four "%XX" escapes rather than two broken halves.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            units = 2;
        for (const char byte : Utf16ToUtf8(text.substr(i, units)))
            AppendEscaped(static_cast<unsigned char>(byte), out);
        // The loop's own ++i steps over the last unit.
        i += units - 1;
    }
    out += text.substr(i);
    return out;
}

// ASCII bytes go straight out. Otherwise one UTF-8 sequence is tried at i. When DecodeOne returns
// 0, only that single byte is mapped through the code page, and decoding resumes at the next byte.
// "%C3%A9" thus gives "é", while a lone "%E9" gives the page's character for 0xE9.
void AppendDecodedBytes(std::string_view bytes, const CodePageTable& page, std::u16string& out)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            out += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        char32_t cp;
        std::size_t bad;
        if (const std::size_t length = utf8::DecodeOne(bytes.data() + i, bytes.size() - i, cp, bad)) {
            AppendUtf8AsUtf16(bytes.substr(i, length), out);
            i += length;
            continue;
        }
        out += page.toUnicode[lead];
        ++i;
    }
}

std::u16string Decode(std::u16string_view text, CodePage ansiPage)
{
    const CodePageTable& page = TableFor(ansiPage);
    std::u16string out;
    out.reserve(text.size());
    std::string run; // the bytes of consecutive escapes, decoded together
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == u'%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0
            && HexValue(text[i + 2]) >= 0) {
            run += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 3;
            continue;
        }
        // A plain character ends the run. The run is flushed before that character is appended, so
        // the output keeps its order.
        if (!run.empty()) {
            AppendDecodedBytes(run, page, out);
            run.clear();
        }
        out += text[i++];
    }
    // Flushes a run that reaches the end of the text. An empty run appends nothing.
    AppendDecodedBytes(run, page, out);
    return out;
}

} // namespace

std::u16string CanonicalizeUrlText(std::u16string_view text, UrlCanonicalMode mode, CodePage ansiPage)
{
    return mode == UrlCanonicalMode::Encode ? Encode(text) : Decode(text, ansiPage);
}

} // namespace nw::html
