// The output pane's font and colours as kept in the settings.
#pragma once

#include "base/core/Settings.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace nw::app
{

namespace keys
{
// Empty face: the system's fixed-width font. Colours are 0xRRGGBB.
inline constexpr SettingKey<std::u16string_view> OutputFontFace { u"OutputPane", u"FontFace", u"" };
inline constexpr SettingKey<std::int32_t> OutputFontSize { u"OutputPane", u"FontSize", 10 };
inline constexpr SettingKey<std::int32_t> OutputTextColour { u"OutputPane", u"TextColour", 0x000000 };
inline constexpr SettingKey<std::int32_t> OutputBackColour { u"OutputPane", u"BackColour", 0xFFFFFF };
// 0: any weight (the face's normal one); else 1..1000, 700 being bold.
inline constexpr SettingKey<std::int32_t> OutputFontWeight { u"OutputPane", u"FontWeight", 0 };
} // namespace keys

inline constexpr std::int32_t kMinOutputFontSize = 6;
inline constexpr std::int32_t kMaxOutputFontSize = 72;

struct OutputPaneStyle {
    std::u16string fontFace;
    std::int32_t fontSize = 10;
    std::uint32_t textColour = 0x000000;
    std::uint32_t backColour = 0xFFFFFF;
    std::int32_t fontWeight = 0;
    friend bool operator==(const OutputPaneStyle&, const OutputPaneStyle&) = default;
};

// Sizes outside 6..72 are clamped, and 0 (no size given) is the default size; a colour outside
// 0..0xFFFFFF and a weight outside 0..1000 take their defaults.
[[nodiscard]] OutputPaneStyle ReadOutputPaneStyle(const ISettingsStore& store);
void WriteOutputPaneStyle(ISettingsStore& store, const OutputPaneStyle& style);

// The output pane's font and colours as the options page and the internet library see them.
struct OutputPaneFont {
    std::u16string face; // at most 32 characters
    std::int32_t size = 10; // points; 0: the default size
    std::int32_t weight = 0; // 0: any weight; 700: bold
    friend bool operator==(const OutputPaneFont&, const OutputPaneFont&) = default;
};
[[nodiscard]] OutputPaneFont ZELGetOutputPaneFont(const ISettingsStore& store);
void ZELSetOutputPaneFont(ISettingsStore& store, const OutputPaneFont& font);
// Background and text colours, 0xRRGGBB.
[[nodiscard]] std::pair<std::uint32_t, std::uint32_t> ZELGetOutputPaneColour(const ISettingsStore& store);
void ZELSetOutputPaneColour(ISettingsStore& store, std::uint32_t background, std::uint32_t text);

// The Output Pane page's rules. A size typed into the box is a whole number: below 0 it becomes 0,
// above 71 it becomes 72. Text that is no number reads as 0.
[[nodiscard]] std::int32_t CorrectTypedFontSize(std::u16string_view typed);
// "Bold" shows checked for any weight above 100, and OK stores 700 for a checked box, 0 otherwise.
[[nodiscard]] constexpr bool ShowsBold(std::int32_t weight) noexcept
{
    return weight > 100;
}
[[nodiscard]] constexpr std::int32_t WeightOfBold(bool bold) noexcept
{
    return bold ? 700 : 0;
}
inline constexpr std::size_t kMaxFontFaceLength = 32;

} // namespace nw::app
