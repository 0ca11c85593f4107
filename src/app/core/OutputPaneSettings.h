// The output pane's font and colours as kept in the settings.
#pragma once

#include "base/core/Settings.h"

#include <cstdint>
#include <string>

namespace nw::app
{

namespace keys
{
// Empty face: the system's fixed-width font. Colours are 0xRRGGBB.
inline constexpr SettingKey<std::u16string_view> OutputFontFace { u"OutputPane", u"FontFace", u"" };
inline constexpr SettingKey<std::int32_t> OutputFontSize { u"OutputPane", u"FontSize", 10 };
inline constexpr SettingKey<std::int32_t> OutputTextColour { u"OutputPane", u"TextColour", 0x000000 };
inline constexpr SettingKey<std::int32_t> OutputBackColour { u"OutputPane", u"BackColour", 0xFFFFFF };
} // namespace keys

inline constexpr std::int32_t kMinOutputFontSize = 6;
inline constexpr std::int32_t kMaxOutputFontSize = 72;

struct OutputPaneStyle {
    std::u16string fontFace;
    std::int32_t fontSize = 10;
    std::uint32_t textColour = 0x000000;
    std::uint32_t backColour = 0xFFFFFF;
    friend bool operator==(const OutputPaneStyle&, const OutputPaneStyle&) = default;
};

// Sizes outside 6..72 are clamped; a colour outside 0..0xFFFFFF takes its default.
[[nodiscard]] OutputPaneStyle ReadOutputPaneStyle(const ISettingsStore& store);
void WriteOutputPaneStyle(ISettingsStore& store, const OutputPaneStyle& style);

} // namespace nw::app
