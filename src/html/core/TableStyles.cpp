// Table styles: colour values with their marks, the style record, the built-in styles and Tables.ini.
#include "html/core/TableStyles.h"

#include "base/core/Utf16.h"
#include "html/core/IniFile.h"

namespace nw::html
{
namespace
{

// Passed as the last argument of each colour GetString call in LoadTableStyles.
constexpr std::size_t kColourTextBuffer = 128;

// Gives the digit's value from 0 to 15, or -1 for any other character. ParseStyleColour uses the
// negative result both to skip leading characters and to stop reading digits.
int HexValue(char16_t c) noexcept
{
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Two upper-case digits of the low byte, for example 0xA6 gives "A6". Callers shift the byte they
// want down first.
std::u16string Hex2(std::uint32_t byte)
{
    constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    return { kDigits[(byte >> 4) & 0xF], kDigits[byte & 0xF] };
}

// A missing key reads as "no", so only a value that trims to "yes" in any case gives true: "Yes "
// is true, "1" is false.
bool YesValue(const IniFile& file, std::u16string_view section, std::u16string_view key)
{
    return EqualsNoCase(TrimView(file.GetString(section, key, u"no")), u"yes");
}

// Empty or unknown text gives None, which AlignText writes as "None" and which reads back as None.
RowAlign AlignOf(std::u16string_view text)
{
    text = TrimView(text);
    if (EqualsNoCase(text, u"Left")) return RowAlign::Left;
    if (EqualsNoCase(text, u"Center")) return RowAlign::Center;
    if (EqualsNoCase(text, u"Right")) return RowAlign::Right;
    return RowAlign::None;
}

std::u16string_view AlignText(RowAlign a)
{
    switch (a) {
    case RowAlign::Left:
        return u"Left";
    case RowAlign::Center:
        return u"Center";
    case RowAlign::Right:
        return u"Right";
    default:
        return u"None";
    }
}

} // namespace

// Red sits in the lowest byte, so it is written first: 0x00332211 gives "112233". The mark byte is
// dropped.
std::u16string ColourHex(ColourValue c)
{
    return Hex2(c & 0xFF) + Hex2((c >> 8) & 0xFF) + Hex2((c >> 16) & 0xFF);
}

// Example: "#0000FF,HideControl" skips "#", reads 0x0000FF (red, since the file writes blue
// first), then ORs in the hide mark for 0xFE0000FF.
ColourValue ParseStyleColour(std::u16string_view text)
{
    text = TrimView(text);
    if (text.empty() || EqualsNoCase(text, u"CLR_DEFAULT")) return kColourDefault;
    std::size_t i = 0;
    // Text without any hexadecimal digit skips to its end and reads as 0.
    while (i < text.size() && HexValue(text[i]) < 0)
        ++i;
    ColourValue value = 0;
    // At most six digits are read, so "1234567" stops before the "7", and "123" gives 0x123.
    for (int digits = 0; digits < 6 && i < text.size() && HexValue(text[i]) >= 0; ++digits, ++i)
        value = (value << 4) | static_cast<ColourValue>(HexValue(text[i]));
    // The comma is looked for from where the digits stopped, and the whole trimmed rest after it
    // must equal one mark word.
    const auto comma = text.find(u',', i);
    if (comma != std::u16string_view::npos) {
        const auto word = TrimView(text.substr(comma + 1));
        if (EqualsNoCase(word, u"HideControl")) value |= kColourHideMark;
        if (EqualsNoCase(word, u"NoChangeUserSel")) value |= kColourKeepMark;
    }
    return value;
}

std::u16string StyleColourText(ColourValue c)
{
    // A default value is written as the word alone, so its low three bytes are lost.
    if (IsDefaultColour(c)) return u"CLR_DEFAULT";
    // The file writes the number itself: blue first, red last.
    std::u16string text = Hex2((c >> 16) & 0xFF) + Hex2((c >> 8) & 0xFF) + Hex2(c & 0xFF);
    // A hidden value keeps its digits: Simple's white with the hide mark becomes
    // "FFFFFF,HideControl".
    if (IsHiddenColour(c)) text += u",HideControl";
    if (IsKeptColour(c)) text += u",NoChangeUserSel";
    return text;
}

// The digits come in RRGGBB order and are split into MakeColour: "#FF8000" gives red 0xFF, green
// 0x80, blue 0, so the value is 0x0080FF. "hide" and "keep" give the mark with zero colour bytes.
bool ParseColourParam(std::u16string_view text, ColourValue& out)
{
    text = TrimView(text);
    if (EqualsNoCase(text, u"default")) {
        out = kColourDefault;
        return true;
    }
    if (EqualsNoCase(text, u"hide")) {
        out = kColourHideMark;
        return true;
    }
    if (EqualsNoCase(text, u"keep")) {
        out = kColourKeepMark;
        return true;
    }
    if (!text.empty() && text.front() == u'#') text.remove_prefix(1);
    // After the optional "#", exactly six characters must remain. On any failure `out` is left
    // unchanged.
    if (text.size() != 6) return false;
    std::uint32_t rgb = 0;
    for (const char16_t c : text) {
        const int v = HexValue(c);
        if (v < 0) return false;
        rgb = (rgb << 4) | static_cast<std::uint32_t>(v);
    }
    out = MakeColour(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
        static_cast<std::uint8_t>(rgb));
    return true;
}

std::u16string ColourParamText(ColourValue c)
{
    // The marks are tested in the same order ParseColourParam reads them. A hidden colour becomes
    // just "hide" here and loses its colour bytes.
    if (IsDefaultColour(c)) return u"default";
    if (IsHiddenColour(c)) return u"hide";
    if (IsKeptColour(c)) return u"keep";
    return ColourHex(c);
}

// Fields that `make` does not set (text, head colours, align, working flags) keep the record's
// defaults.
std::vector<TableStyleRecord> BuiltInTableStyles()
{
    constexpr ColourValue kBlack = 0x000000;
    constexpr ColourValue kWhite = 0xFFFFFF;
    auto make = [](std::u16string_view name, ColourValue bg, ColourValue even, ColourValue odd, int padding,
                    int spacing, int border, bool asSpacing, bool alternate) {
        TableStyleRecord s;
        s.name = std::u16string(name);
        s.tableBg = bg;
        s.evenRow = even;
        s.oddRow = odd;
        s.cellPadding = padding;
        s.cellSpacing = spacing;
        s.border = border;
        s.borderAsSpacing = asSpacing;
        s.alternateRows = alternate;
        return s;
    };
    constexpr ColourValue D = kColourDefault;
    return {
        make(u"None", D, D, D, -1, -1, 0, false, false),
        make(u"Standard HTML 3D", D, D, D, -1, -1, 1, false, false),
        make(u"Simple", kBlack, kWhite | kColourHideMark, D, 1, 1, 1, true, false),
        make(u"Flat", 0xA6A6A6, kBlack, D, 2, 1, 2, true, false),
        make(u"Modern", kWhite, kBlack, D, 1, 1, 3, true, false),
        make(u"Modern Alt Colour", kWhite, kBlack, kBlack, 3, 0, 0, true, true),
    };
}

// Missing keys give default colours and 0 for the numbers. A section without CellPadding therefore
// gets 0, not the record's -1. Styles come in the order SectionNames returns.
std::vector<TableStyleRecord> LoadTableStyles(const IniFile& file)
{
    std::vector<TableStyleRecord> styles;
    for (const auto& name : file.SectionNames(IniFile::kSectionNamesBuffer)) {
        TableStyleRecord s;
        s.name = name;
        auto colour = [&](std::u16string_view key) {
            return ParseStyleColour(file.GetString(name, key, u"CLR_DEFAULT", kColourTextBuffer));
        };
        s.tableBg = colour(u"TableBgColour");
        s.evenRow = colour(u"EvenRowColour");
        s.oddRow = colour(u"OddRowColour");
        s.text = colour(u"TextColour");
        s.headText = colour(u"HeadTextColour");
        s.headBg = colour(u"HeadBgColour");
        s.cellPadding = file.GetInt(name, u"CellPadding", 0);
        s.cellSpacing = file.GetInt(name, u"CellSpacing", 0);
        s.border = file.GetInt(name, u"Border", 0);
        s.borderAsSpacing = YesValue(file, name, u"BorderAsSpacing");
        s.alternateRows = YesValue(file, name, u"AlternateRowColours");
        s.align = AlignOf(file.GetString(name, u"Align", u""));
        styles.push_back(std::move(s));
    }
    // A file with no section falls back to the built-ins, so writing an empty list reads back as
    // the six built-in styles.
    if (styles.empty()) return BuiltInTableStyles();
    return styles;
}

// Each style is written with all twelve keys on CRLF lines. The working flags are not written.
std::string TableStylesFileText(const std::vector<TableStyleRecord>& styles)
{
    std::u16string text;
    auto line = [&text](std::u16string_view key, std::u16string_view value) {
        text += key;
        text += u'=';
        text += value;
        text += u"\r\n";
    };
    for (const auto& s : styles) {
        // A blank line separates sections. None precedes the first section, because the text is
        // still empty then.
        if (!text.empty()) text += u"\r\n";
        text += u"[" + s.name + u"]\r\n";
        line(u"TableBgColour", StyleColourText(s.tableBg));
        line(u"EvenRowColour", StyleColourText(s.evenRow));
        line(u"OddRowColour", StyleColourText(s.oddRow));
        line(u"TextColour", StyleColourText(s.text));
        line(u"HeadTextColour", StyleColourText(s.headText));
        line(u"HeadBgColour", StyleColourText(s.headBg));
        line(u"CellPadding", ToU16(s.cellPadding));
        line(u"CellSpacing", ToU16(s.cellSpacing));
        line(u"Border", ToU16(s.border));
        line(u"BorderAsSpacing", s.borderAsSpacing ? u"yes" : u"no");
        line(u"AlternateRowColours", s.alternateRows ? u"yes" : u"no");
        line(u"Align", AlignText(s.align));
    }
    // The text is built in UTF-16 and returned as UTF-8 for the file.
    return Utf16ToUtf8(text);
}

} // namespace nw::html
