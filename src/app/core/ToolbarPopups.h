// What the toolbar drop-downs list: the editor fonts to switch to, and the window's bars.
#pragma once

#include "base/core/StringTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nw::app
{

// The editor-font list: fonts as items 1000 onwards, then "Configure Fonts..." apart from them.
inline constexpr int kFirstUserFontItem = 1000;
inline constexpr std::size_t kMaxUserFonts = 6;
inline constexpr int kConfigureFontsItem = 1006;

struct UserFontItem {
    int id = 0;
    std::u16string face; // what View/EditorFontFace takes; empty: the default fixed-width font
    std::u16string text;
    bool checked = false;
    friend bool operator==(const UserFontItem&, const UserFontItem&) = default;
};

// The fonts the editor-font button offers: the default fixed-width font (shown by `defaultFace`, the
// face it stands for here) first, then the installed fixed-width faces in alphabetical order, at most
// six entries; the configured face `current` is always among them (after them, or in the last place
// when the list is full) and is the one checked.
[[nodiscard]] std::vector<UserFontItem> EditorFontMenu(
    std::u16string_view current, std::u16string_view defaultFace, std::vector<std::u16string> installed);

// A bar of the main window as the toolbars drop-down lists it: its id and caption, and whether it shows.
struct CommandBarItem {
    int barId = 0;
    std::u16string caption;
    bool shown = false;
};

} // namespace nw::app
