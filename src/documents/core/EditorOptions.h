// The editor component's options: font, tabs and indentation, word wrap, margins and colours of a view.
#pragma once

#include "base/core/Settings.h"
#include "documents/core/EditorCommands.h"

#include <cstdint>
#include <optional>
#include <string>

namespace nw::documents
{

namespace keys
{
// Empty face: the system's fixed-width font.
inline constexpr SettingKey<std::u16string_view> EditorFontFace { u"View", u"EditorFontFace", u"" };
inline constexpr SettingKey<std::int32_t> EditorFontSize { u"View", u"EditorFontSize", 10 };
// 1: indentation uses tab characters; 0: spaces.
inline constexpr SettingKey<std::int32_t> UseTabs { u"View", u"UseTabs", 1 };
// Columns of one indentation step; 0: the tab width.
inline constexpr SettingKey<std::int32_t> IndentSize { u"View", u"IndentSize", 0 };
inline constexpr SettingKey<std::int32_t> WordWrap { u"View", u"WordWrap", 0 };
inline constexpr SettingKey<std::int32_t> LineNumbers { u"View", u"LineNumbers", 1 };
inline constexpr SettingKey<std::int32_t> ShowWhitespace { u"View", u"ShowWhitespace", 0 };
// 0xRRGGBB; -1: the component's own colour.
inline constexpr SettingKey<std::int32_t> CaretColour { u"View", u"CaretColour", -1 };
inline constexpr SettingKey<std::int32_t> SelectionColour { u"View", u"SelectionColour", -1 };
} // namespace keys

inline constexpr std::int32_t kMinEditorFontSize = 6;
inline constexpr std::int32_t kMaxEditorFontSize = 72;
inline constexpr std::int32_t kMaxTabWidth = 16;

struct EditorOptions {
    std::u16string fontFace;
    std::int32_t fontSize = 10;
    std::int32_t tabWidth = 4;
    bool useTabs = true;
    std::int32_t indentSize = 0; // 0: the tab width
    bool wordWrap = false;
    bool lineNumbers = true;
    bool showWhitespace = false;
    std::optional<std::uint32_t> caretColour; // nothing: the component's own
    std::optional<std::uint32_t> selectionColour;
    friend bool operator==(const EditorOptions&, const EditorOptions&) = default;
};

// Values outside their ranges (sizes 6..72, tab width 1..16, indentation 0..16, colours 0..0xFFFFFF)
// read as their defaults, so a hand-edited file can't give a view a width of 0 or a font of 5000 points.
[[nodiscard]] EditorOptions ReadEditorOptions(const ISettingsStore& store);
void WriteEditorOptions(ISettingsStore& store, const EditorOptions& options);

} // namespace nw::documents
