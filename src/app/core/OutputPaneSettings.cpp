// Reading and writing the output pane's font and colours.
#include "app/core/OutputPaneSettings.h"

#include <algorithm>

namespace nw::app
{
namespace
{

// Colours are stored as signed ints. Anything outside 0..0xFFFFFF, such as -1 or 0x1000000, falls
// back to the key's default: white for the background, black for the text.
std::uint32_t ReadColour(const ISettingsStore& store, const SettingKey<std::int32_t>& key)
{
    const auto value = Read(store, key);
    return static_cast<std::uint32_t>(value >= 0 && value <= 0xFFFFFF ? value : key.defaultValue);
}

} // namespace

OutputPaneStyle ReadOutputPaneStyle(const ISettingsStore& store)
{
    OutputPaneStyle style;
    style.fontFace = Read(store, keys::OutputFontFace);
    const auto size = Read(store, keys::OutputFontSize);
    // A stored 0 means no size was chosen and gives the default 10. Other values are clamped, so 3
    // reads as 6, -4 as 6 and 100 as 72.
    style.fontSize = size == 0 ? keys::OutputFontSize.defaultValue
                               : std::clamp(size, kMinOutputFontSize, kMaxOutputFontSize);
    style.textColour = ReadColour(store, keys::OutputTextColour);
    style.backColour = ReadColour(store, keys::OutputBackColour);
    const auto weight = Read(store, keys::OutputFontWeight);
    style.fontWeight = weight >= 0 && weight <= 1000 ? weight : keys::OutputFontWeight.defaultValue;
    return style;
}

void WriteOutputPaneStyle(ISettingsStore& store, const OutputPaneStyle& style)
{
    Write(store, keys::OutputFontFace, style.fontFace);
    // 0 is written as it is, so that "default size" survives a write and a later read instead of
    // turning into 6.
    Write(store, keys::OutputFontSize,
        style.fontSize == 0 ? 0 : std::clamp(style.fontSize, kMinOutputFontSize, kMaxOutputFontSize));
    // Only the low 24 bits are kept: 0xFF123456 is stored as 0x123456.
    Write(store, keys::OutputTextColour, static_cast<std::int32_t>(style.textColour & 0xFFFFFF));
    Write(store, keys::OutputBackColour, static_cast<std::int32_t>(style.backColour & 0xFFFFFF));
    Write(store, keys::OutputFontWeight, std::clamp(style.fontWeight, 0, 1000));
}

OutputPaneFont ZELGetOutputPaneFont(const ISettingsStore& store)
{
    const auto style = ReadOutputPaneStyle(store);
    return { style.fontFace, style.fontSize, style.fontWeight };
}

void ZELSetOutputPaneFont(ISettingsStore& store, const OutputPaneFont& font)
{
    // The whole style is read first, so the colours are written back with the new font rather than
    // lost. Any out-of-range stored colour comes back as its default.
    auto style = ReadOutputPaneStyle(store);
    style.fontFace = font.face.substr(0, kMaxFontFaceLength);
    style.fontSize = font.size;
    style.fontWeight = font.weight;
    WriteOutputPaneStyle(store, style);
}

std::pair<std::uint32_t, std::uint32_t> ZELGetOutputPaneColour(const ISettingsStore& store)
{
    const auto style = ReadOutputPaneStyle(store);
    return { style.backColour, style.textColour };
}

void ZELSetOutputPaneColour(ISettingsStore& store, std::uint32_t background, std::uint32_t text)
{
    // Only the two colour keys are written; the font face, size and weight are left as stored.
    Write(store, keys::OutputBackColour, static_cast<std::int32_t>(background & 0xFFFFFF));
    Write(store, keys::OutputTextColour, static_cast<std::int32_t>(text & 0xFFFFFF));
}

std::int32_t CorrectTypedFontSize(std::u16string_view typed)
{
    // Leading blanks and an optional sign, then digits; what follows them is ignored, as a number
    // box reads "12pt" as 12.
    std::size_t at = 0;
    while (at < typed.size() && (typed[at] == u' ' || typed[at] == u'\t'))
        ++at;
    bool negative = false;
    if (at < typed.size() && (typed[at] == u'-' || typed[at] == u'+')) negative = typed[at++] == u'-';
    std::int64_t value = 0;
    for (; at < typed.size() && typed[at] >= u'0' && typed[at] <= u'9'; ++at)
        value = std::min<std::int64_t>(value * 10 + (typed[at] - u'0'), 1000);
    if (negative || value < 0) return 0;
    // Examples: "12pt" gives 12, "  +8" gives 8, "-5" gives 0, "500" gives 72, and text without
    // leading digits gives 0.
    return value > 71 ? 72 : static_cast<std::int32_t>(value);
}

} // namespace nw::app
