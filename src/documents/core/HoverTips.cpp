// Hover tips and the help term.
#include "documents/core/HoverTips.h"

#include "base/core/TextBufferOps.h"
#include "base/core/Utf16.h"

#include <algorithm>

namespace nw::documents
{
namespace
{

// Gives the value 0 to 15 of an ASCII hex digit and -1 for any other character, so callers reject
// a character by testing for a negative result.
int HexValue(char16_t c) noexcept
{
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

} // namespace

// Every digit is checked before any is converted, so the lambda never sees -1. In the short form
// each digit is multiplied by 17 to repeat it: "#f80" gives 15*17=255, 8*17=136 and 0, the same
// colour as "#ff8800".
std::optional<Rgb> ParseHexColour(std::u16string_view text)
{
    if (text.empty() || text.front() != u'#') return std::nullopt;
    const auto digits = text.substr(1);
    if (digits.size() != 3 && digits.size() != 6) return std::nullopt;
    for (const char16_t c : digits)
        if (HexValue(c) < 0) return std::nullopt;
    auto at = [&](std::size_t i) {
        if (digits.size() == 3) return static_cast<std::uint8_t>(HexValue(digits[i]) * 17);
        return static_cast<std::uint8_t>(HexValue(digits[2 * i]) * 16 + HexValue(digits[2 * i + 1]));
    };
    return Rgb { at(0), at(1), at(2) };
}

// Lightness is (max+min)/2 scaled from 0..255 to 0..240, and the +255 rounds to nearest. White
// gives (510*240+255)/510 = 240, black gives 0, and pure red gives 61455/510 = 120.
int Luminance(const Rgb& c) noexcept
{
    const int high = std::max({ c.r, c.g, c.b }), low = std::min({ c.r, c.g, c.b });
    return ((high + low) * 240 + 255) / (2 * 255);
}

std::optional<std::u16string> HoverToken(const ITextBuffer& buffer, TextPos pos)
{
    const auto token = GetTokenizedSelection(buffer, pos, u"#'\"<{=:>; \t", u"'\">};<= \t", 32, true);
    if (!token) return std::nullopt;
    // Trimming a token of only blanks leaves nothing, and that counts as no token.
    auto text = std::u16string(TrimView(token->text));
    if (text.empty()) return std::nullopt;
    return text;
}

std::optional<HoverTip> TipForToken(std::u16string_view token, bool colourTips, bool tagTips, bool isHtml)
{
    if (token.empty()) return std::nullopt;
    // Any short '#' token whose second character is a hex digit takes this branch. "#define"
    // enters it, fails ParseHexColour on 'i' and gets no tip at all, rather than being tried as a
    // tag.
    if (token.front() == u'#' && colourTips && token.size() < 8 && token.size() > 1
        && HexValue(token[1]) >= 0) {
        const auto colour = ParseHexColour(token);
        if (!colour) return std::nullopt;
        // Below 120, the middle of the 0..240 scale, the text turns white. Pure red sits at
        // exactly 120, so it keeps dark text.
        return HoverTip { std::u16string(token), colour, Luminance(*colour) < 120 };
    }
    if (!tagTips || !isHtml || token.front() != u'<') return std::nullopt;
    auto name = token.substr(1);
    // "</div" names the same element as "<div", so one '/' is dropped. "<" or "</" alone leaves an
    // empty name and no tip.
    if (!name.empty() && name.front() == u'/') name.remove_prefix(1);
    if (name.empty()) return std::nullopt;
    return HoverTip { std::u16string(name), std::nullopt, false };
}

std::u16string HelpTermAt(const ITextBuffer& buffer)
{
    // A selection is returned as it stands, untrimmed.
    if (buffer.HasSelection()) return buffer.GetSelectedText();
    const auto token
        = GetTokenizedSelection(buffer, buffer.Caret(), u"%.<>(){}= \t\"'", u"%.<>{}()=: \t\"'", 24, false);
    if (!token) return {};
    const auto trimmed = TrimView(token->text);
    std::size_t start = 0;
    // Leading punctuation is skipped, so "#include" becomes "include".
    while (start < trimmed.size() && !IsAlnum(trimmed[start]))
        ++start;
    // When no letter or digit remains, the trimmed token is returned whole rather than emptied.
    // For example, "--" stays "--".
    return std::u16string(start < trimmed.size() ? trimmed.substr(start) : trimmed);
}

} // namespace nw::documents
