// The settings that the HTML authoring commands read, declared once with their defaults.
#pragma once

#include "base/core/Settings.h"

#include <cstdint>

namespace nw::html
{

namespace keys
{
// No page of the program writes these two: users set them in the settings file.
inline constexpr SettingKey<std::int32_t> InsCase { u"View", u"InsCase", 1 }; // 0 upper case, else lower
inline constexpr SettingKey<std::int32_t> XhtmlTags { u"View", u"XHTMLTags",
    1 }; // non-zero: close empty tags
} // namespace keys

enum class TagCase : std::int32_t { Upper = 0, Lower = 1 };

[[nodiscard]] inline TagCase CurrentTagCase(const ISettingsStore& s)
{
    return Read(s, keys::InsCase) != 0 ? TagCase::Lower : TagCase::Upper;
}

[[nodiscard]] inline bool XhtmlTagsEnabled(const ISettingsStore& s)
{
    return Read(s, keys::XhtmlTags) != 0;
}

} // namespace nw::html
