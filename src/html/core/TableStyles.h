// Table styles: colour values with their marks, the style record, the built-in styles and Tables.ini.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nw::html
{

class IniFile;

// A colour value: red in the lowest byte, then green and blue. The top byte marks values that are no
// colour at all: default (no attribute is written), hide control (a style without that colour: the
// dialog hides its button) and keep the user's choice.
using ColourValue = std::uint32_t;
inline constexpr ColourValue kColourDefault = 0xFF000000u;
inline constexpr ColourValue kColourHideMark = 0xFE000000u;
inline constexpr ColourValue kColourKeepMark = 0xFD000000u;

[[nodiscard]] constexpr bool IsRealColour(ColourValue c) noexcept
{
    return (c & 0xFF000000u) == 0;
}
[[nodiscard]] constexpr bool IsDefaultColour(ColourValue c) noexcept
{
    return (c & 0xFF000000u) == kColourDefault;
}
[[nodiscard]] constexpr bool IsHiddenColour(ColourValue c) noexcept
{
    return (c & 0xFF000000u) == kColourHideMark;
}
[[nodiscard]] constexpr bool IsKeptColour(ColourValue c) noexcept
{
    return (c & 0xFF000000u) == kColourKeepMark;
}
[[nodiscard]] constexpr ColourValue MakeColour(
    std::uint8_t red, std::uint8_t green, std::uint8_t blue) noexcept
{
    return static_cast<ColourValue>(red) | (static_cast<ColourValue>(green) << 8)
        | (static_cast<ColourValue>(blue) << 16);
}

// "RRGGBB" in upper-case hexadecimal, without the "#".
[[nodiscard]] std::u16string ColourHex(ColourValue c);
// A style file's colour text: "CLR_DEFAULT" (any case) or empty is default; otherwise leading
// characters that are no hexadecimal digits ("#") are skipped, up to six hexadecimal digits are the
// number (red in its lowest byte), and ",HideControl" or ",NoChangeUserSel" may follow.
[[nodiscard]] ColourValue ParseStyleColour(std::u16string_view text);
// The text ParseStyleColour reads back as the same value.
[[nodiscard]] std::u16string StyleColourText(ColourValue c);
// A colour as a command parameter: "default", "hide", "keep", or six hexadecimal digits RRGGBB in
// the order people write them (an optional "#" in front). False for anything else.
[[nodiscard]] bool ParseColourParam(std::u16string_view text, ColourValue& out);
[[nodiscard]] std::u16string ColourParamText(ColourValue c);

enum class RowAlign : std::int32_t { None = 0, Left = 1, Center = 2, Right = 3 };

struct TableStyleRecord {
    std::u16string name;
    ColourValue tableBg = kColourDefault;
    ColourValue evenRow = kColourDefault; // every row, or the even rows when rows alternate
    ColourValue oddRow = kColourDefault;
    ColourValue text = kColourDefault;
    ColourValue headText = kColourDefault;
    ColourValue headBg = kColourDefault;
    std::int32_t cellPadding = -1; // negative: no cellpadding attribute
    std::int32_t cellSpacing = -1; // read and kept; the output does not use it
    std::int32_t border = 0;
    bool borderAsSpacing = false;
    bool alternateRows = false;
    RowAlign align = RowAlign::None;
    // Working flags of one conversion.
    bool firstRowHeader = false;
    bool forceBold = false;
    bool inHeaderRow = false;
    friend bool operator==(const TableStyleRecord&, const TableStyleRecord&) = default;
};

// The six styles used when Tables.ini has no section.
[[nodiscard]] std::vector<TableStyleRecord> BuiltInTableStyles();
// Every section of the file is one style, in file order; no section: the built-in styles.
[[nodiscard]] std::vector<TableStyleRecord> LoadTableStyles(const IniFile& file);
// The file's text for a list of styles, one section each, read back by LoadTableStyles as the same.
[[nodiscard]] std::string TableStylesFileText(const std::vector<TableStyleRecord>& styles);

} // namespace nw::html
