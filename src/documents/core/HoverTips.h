// What the editor's hover tip says about the token under the mouse: a colour swatch for "#rrggbb",
// the element name for a tag; and the help term at the caret.
#pragma once

#include "base/core/TextBuffer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nw::documents
{

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct HoverTip {
    std::u16string text;
    std::optional<Rgb> background; // a colour tip's colour; nothing: the system's tip colours
    bool whiteText = false; // on a dark colour
};

// "#rgb" or "#rrggbb" (hex digits in either case); nothing otherwise.
[[nodiscard]] std::optional<Rgb> ParseHexColour(std::u16string_view text);
// Luminance on the 0..240 hue-luminance-saturation scale.
[[nodiscard]] int Luminance(const Rgb& colour) noexcept;

// The token at a position for a tip: from the nearest of # ' " < { = : > ; space or tab before it (that
// character included) to the nearest of ' " > } ; < = space or tab after it, at most 32 characters,
// trimmed.
[[nodiscard]] std::optional<std::u16string> HoverToken(const ITextBuffer& buffer, TextPos pos);

// The tip for a token: a colour tip when colour tips are on and the token is a short "#" colour; a tag
// tip (the element name) when tag tips are on, the document is HTML and the token starts a tag.
[[nodiscard]] std::optional<HoverTip> TipForToken(
    std::u16string_view token, bool colourTips, bool tagTips, bool isHtml);

// The help term: the selection, or the token around the caret without leading characters that are
// not letters or digits.
[[nodiscard]] std::u16string HelpTermAt(const ITextBuffer& buffer);

} // namespace nw::documents
