// Reading ColourThemes.cfg. The file has the form of an INI file read through the platform's profile
// reader, and each value is cut into tokens the way the C library's strtok does: runs of delimiters
// collapse, and the delimiter set may change from one token to the next.
#include "workspace/core/ColourThemes.h"

#include "base/core/Utf16.h"

#include <map>

namespace nw::workspace
{
namespace
{

// strtok over a view: leading delimiters are skipped, the token runs to the next delimiter, and that one
// delimiter is used up.
class Tokens
{
public:
    explicit Tokens(std::u16string_view text)
        : m_text(text)
    {
    }
    std::optional<std::u16string_view> Next(std::u16string_view delimiters)
    {
        while (m_pos < m_text.size() && delimiters.find(m_text[m_pos]) != std::u16string_view::npos)
            ++m_pos;
        if (m_pos >= m_text.size()) return std::nullopt;
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && delimiters.find(m_text[m_pos]) == std::u16string_view::npos)
            ++m_pos;
        const auto token = m_text.substr(start, m_pos - start);
        if (m_pos < m_text.size()) ++m_pos;
        return token;
    }

private:
    std::u16string_view m_text;
    std::size_t m_pos = 0;
};

int HexDigit(char16_t c) noexcept
{
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// "#RGB" (each digit times 17), "#RRGGBB", or shorter: single digits as they are. The length that picks
// the form counts the skipped leading characters too.
ColourValue ParseHexColour(std::u16string_view token) noexcept
{
    const std::size_t length = token.size();
    std::size_t i = 0;
    while (i < length && (token[i] == u' ' || token[i] == u'\t' || token[i] == u'#'))
        ++i;
    const int width = length > 4 ? 2 : 1;
    const unsigned factor = length == 4 ? 17 : 1;
    std::uint8_t parts[3] = { 0, 0, 0 };
    for (auto& part : parts) {
        unsigned value = 0;
        int digits = 0;
        for (; digits < width && i < length && HexDigit(token[i]) >= 0; ++digits, ++i)
            value = value * 16 + static_cast<unsigned>(HexDigit(token[i]));
        if (digits == 0) break;
        part = static_cast<std::uint8_t>(value * factor);
    }
    return MakeColour(parts[0], parts[1], parts[2]);
}

// atoi's reading (leading white space, a sign, digits; anything else reads as 0), of which only the low
// 8 bits count. Arithmetic modulo 2^32 keeps those bits right for any length of digits.
std::uint8_t ParseDecimalPart(std::u16string_view token) noexcept
{
    std::size_t i = 0;
    while (i < token.size()
        && (token[i] == u' ' || token[i] == u'\t' || token[i] == u'\n' || token[i] == u'\r'
            || token[i] == u'\v' || token[i] == u'\f'))
        ++i;
    bool negative = false;
    if (i < token.size() && (token[i] == u'+' || token[i] == u'-')) negative = token[i++] == u'-';
    std::uint32_t value = 0;
    for (; i < token.size() && token[i] >= u'0' && token[i] <= u'9'; ++i)
        value = value * 10u + static_cast<std::uint32_t>(token[i] - u'0');
    if (negative) value = 0u - value;
    return static_cast<std::uint8_t>(value & 0xFFu);
}

std::u16string DecodeFile(std::string_view bytes)
{
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF
        && static_cast<unsigned char>(bytes[1]) == 0xFE) {
        std::u16string text;
        text.reserve((bytes.size() - 2) / 2);
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            text.push_back(static_cast<char16_t>(
                static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8)));
        return text;
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    if (IsValidUtf8(bytes)) return Utf8ToUtf16(bytes);
    std::u16string text(bytes.size(), u'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        text[i] = static_cast<unsigned char>(bytes[i]);
    return text;
}

std::u16string_view Trim(std::u16string_view s) noexcept
{
    while (!s.empty() && (s.front() == u' ' || s.front() == u'\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == u' ' || s.back() == u'\t'))
        s.remove_suffix(1);
    return s;
}

// The values of the section as the profile reader sees them: names without regard to case, the first
// of two equal keys wins, blanks around a value and one pair of enclosing quotes are removed.
std::map<std::u16string, std::u16string> ReadSection(std::u16string_view text, std::u16string_view section)
{
    std::map<std::u16string, std::u16string> values;
    bool inSection = false;
    while (!text.empty()) {
        const auto end = text.find_first_of(u"\r\n");
        auto line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::u16string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == u';') continue;
        if (line.front() == u'[') {
            const auto close = line.find(u']');
            inSection = EqualsNoCase(
                Trim(line.substr(
                    1, close == std::u16string_view::npos ? std::u16string_view::npos : close - 1)),
                section);
            continue;
        }
        const auto equals = line.find(u'=');
        if (!inSection || equals == std::u16string_view::npos) continue;
        auto value = Trim(line.substr(equals + 1));
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
            && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        values.try_emplace(ToLower(Trim(line.substr(0, equals))), value);
    }
    return values;
}

} // namespace

std::optional<ColourTheme> ParseThemeValue(std::u16string_view value)
{
    // The profile reader hands over a C string of at most 511 characters.
    value = value.substr(0, std::min(value.find(u'\0'), kThemeValueLimit));
    Tokens tokens(value);
    const auto name = tokens.Next(u"[]");
    if (!name) return std::nullopt;
    ColourTheme theme;
    theme.Name = std::u16string(*name);
    int count = 0;
    for (auto token = tokens.Next(u"[]-;"); token && count < kSwatchCount; token = tokens.Next(u"-;")) {
        if (token->front() == u'#') {
            theme.Colours[static_cast<std::size_t>(count++)] = ParseHexColour(*token);
            continue;
        }
        // A decimal colour is three tokens in a row; without all three the line's colours end.
        const auto green = tokens.Next(u"-;");
        if (!green) break;
        const auto blue = tokens.Next(u"-;");
        if (!blue) break;
        theme.Colours[static_cast<std::size_t>(count++)]
            = MakeColour(ParseDecimalPart(*token), ParseDecimalPart(*green), ParseDecimalPart(*blue));
    }
    return theme;
}

std::vector<ColourTheme> ReadColourThemes(std::string_view fileBytes)
{
    const auto values = ReadSection(DecodeFile(fileBytes), u"ColourThemes");
    std::vector<ColourTheme> themes;
    for (std::int64_t key = 1;; ++key) {
        const auto found = values.find(ToU16(key));
        if (found == values.end() || found->second.empty()) break;
        if (auto theme = ParseThemeValue(found->second)) themes.push_back(std::move(*theme));
    }
    return themes;
}

std::u16string FormatColour(ColourValue colour, bool rgbForm)
{
    if (rgbForm)
        return u"RGB(" + ToU16(RedOf(colour)) + u"," + ToU16(GreenOf(colour)) + u"," + ToU16(BlueOf(colour))
            + u")";
    constexpr char16_t kHex[] = u"0123456789ABCDEF";
    std::u16string text = u"#";
    for (const std::uint8_t part : { RedOf(colour), GreenOf(colour), BlueOf(colour) }) {
        text.push_back(kHex[part >> 4]);
        text.push_back(kHex[part & 0xF]);
    }
    return text;
}

std::optional<int> SwatchAt(int x, int y) noexcept
{
    constexpr int kRight = tile::kGridLeft + kSwatchColumns * tile::kSwatch; // the frame's column
    constexpr int kBottom = tile::kGridTop + kSwatchColumns * tile::kSwatch;
    if (x < tile::kGridLeft || y < tile::kGridTop || x > kRight || y > kBottom) return std::nullopt;
    const int column = std::min((x - tile::kGridLeft) / tile::kSwatch, kSwatchColumns - 1);
    const int row = std::min((y - tile::kGridTop) / tile::kSwatch, kSwatchColumns - 1);
    return column + kSwatchColumns * row;
}

ColourValue ColourAt(const ColourTheme& theme, int swatchIndex) noexcept
{
    if (swatchIndex < 0 || swatchIndex >= kSwatchCount) return kNoColour;
    return theme.Colours[static_cast<std::size_t>(swatchIndex)];
}

std::optional<int> RestoredSelection(std::int32_t stored, std::size_t tileCount) noexcept
{
    if (stored < 0 || static_cast<std::size_t>(stored) >= tileCount) return std::nullopt;
    return stored;
}

} // namespace nw::workspace
