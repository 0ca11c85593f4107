// Colour themes: named palettes of 36 colours read from the user's ColourThemes.cfg, the colour texts a
// swatch drags into a document, the tile geometry of the themes pane and its stored view state.
#pragma once

#include "base/core/Settings.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nw::workspace
{

// Red in the low byte, then green, then blue; the top byte is 0.
using ColourValue = std::uint32_t;
// No swatch was picked.
inline constexpr ColourValue kNoColour = 0xFF000000u;
inline constexpr int kSwatchCount = 36;
inline constexpr int kSwatchColumns = 6;

[[nodiscard]] constexpr ColourValue MakeColour(
    std::uint8_t red, std::uint8_t green, std::uint8_t blue) noexcept
{
    return static_cast<ColourValue>(red) | (static_cast<ColourValue>(green) << 8)
        | (static_cast<ColourValue>(blue) << 16);
}
[[nodiscard]] constexpr std::uint8_t RedOf(ColourValue c) noexcept
{
    return c & 0xFF;
}
[[nodiscard]] constexpr std::uint8_t GreenOf(ColourValue c) noexcept
{
    return (c >> 8) & 0xFF;
}
[[nodiscard]] constexpr std::uint8_t BlueOf(ColourValue c) noexcept
{
    return (c >> 16) & 0xFF;
}

struct ColourTheme {
    std::u16string Name;
    // Places after the last colour a line gives are black.
    std::array<ColourValue, kSwatchCount> Colours {};
    friend bool operator==(const ColourTheme&, const ColourTheme&) = default;
};

// The file's name in the user-data folder.
inline constexpr std::u16string_view kColourThemesFileName = u"ColourThemes.cfg";
// Characters of a value that count (the rest of a longer value is ignored).
inline constexpr std::size_t kThemeValueLimit = 511;

// One value of the file, "[Name]#RRGGBB;#RGB;r-g-b;...": nothing when it has no name.
[[nodiscard]] std::optional<ColourTheme> ParseThemeValue(std::u16string_view value);

// The themes of a whole file: keys "1", "2", ... of section [ColourThemes], read in order up to the first
// key that is missing or empty. The bytes may be UTF-8 (with or without a byte-order mark) or UTF-16LE
// with its mark; anything else is read as Latin-1. Damaged input gives fewer themes, never an error.
[[nodiscard]] std::vector<ColourTheme> ReadColourThemes(std::string_view fileBytes);

// "#RRGGBB" in upper-case hex, or "RGB(r,g,b)" in decimal (the form a drag with Alt held gives).
[[nodiscard]] std::u16string FormatColour(ColourValue colour, bool rgbForm);

// Tile geometry, in pixels relative to the top left of a tile's icon rectangle.
namespace tile
{
inline constexpr int kCellWidth = 103; // the icon rectangle
inline constexpr int kCellHeight = 125;
inline constexpr int kSpacingX = 136; // from one tile to the next
inline constexpr int kSpacingY = 145;
inline constexpr int kWidth = 119; // what a tile draws
inline constexpr int kSwatch = 17;
inline constexpr int kGridLeft = 8;
inline constexpr int kGridTop = 19;
inline constexpr int kNameLeft = 10;
inline constexpr int kNameRight = 104;
inline constexpr int kNameTop = 1;
inline constexpr int kNameBottom = 17;
} // namespace tile

// The swatch under a point of a tile (tile coordinates), or nothing. The area is the icon rectangle
// shrunk by 1 and bounded by left + 7, top + 18, right - 7, bottom - 7; its right edge still belongs to
// the sixth column (the column and row are each held to 0..5).
[[nodiscard]] std::optional<int> SwatchAt(int x, int y) noexcept;

// The colour a tile offers: its colour at the current swatch index, or kNoColour when none was picked.
[[nodiscard]] ColourValue ColourAt(const ColourTheme& theme, int swatchIndex) noexcept;

namespace keys
{
inline constexpr SettingKey<std::int32_t> ThemesTopIndex { u"ColourThemeView", u"TopIndex", 0 };
// -1 when no tile was selected.
inline constexpr SettingKey<std::int32_t> ThemesSelectedItem { u"ColourThemeView", u"SelectedItem", 0 };
} // namespace keys

// What restoring the stored view state selects: a stored index outside the tiles (-1 among them)
// selects nothing.
[[nodiscard]] std::optional<int> RestoredSelection(std::int32_t stored, std::size_t tileCount) noexcept;

} // namespace nw::workspace
