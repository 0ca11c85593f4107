// Reading and writing the output pane's font and colours.
#include "app/core/OutputPaneSettings.h"

#include <algorithm>

namespace nw::app
{
namespace
{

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
    style.fontSize = std::clamp(Read(store, keys::OutputFontSize), kMinOutputFontSize, kMaxOutputFontSize);
    style.textColour = ReadColour(store, keys::OutputTextColour);
    style.backColour = ReadColour(store, keys::OutputBackColour);
    return style;
}

void WriteOutputPaneStyle(ISettingsStore& store, const OutputPaneStyle& style)
{
    Write(store, keys::OutputFontFace, style.fontFace);
    Write(store, keys::OutputFontSize, std::clamp(style.fontSize, kMinOutputFontSize, kMaxOutputFontSize));
    Write(store, keys::OutputTextColour, static_cast<std::int32_t>(style.textColour & 0xFFFFFF));
    Write(store, keys::OutputBackColour, static_cast<std::int32_t>(style.backColour & 0xFFFFFF));
}

} // namespace nw::app
