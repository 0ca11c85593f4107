// Reading and writing the editor component's options.
#include "documents/core/EditorOptions.h"

namespace nw::documents
{
namespace
{

// Reads an integer setting and falls back to the key's default when the stored value lies outside
// low..high inclusive; for example, a stored tab size of 0 against the range 1..16 reads as the
// default 4.
std::int32_t ReadInRange(
    const ISettingsStore& store, const SettingKey<std::int32_t>& key, std::int32_t low, std::int32_t high)
{
    const auto value = Read(store, key);
    return value >= low && value <= high ? value : key.defaultValue;
}

// A negative stored value, including the default -1, or one above 0xFFFFFF yields nothing, meaning
// the component's own colour; anything else is returned as 0xRRGGBB unchanged.
std::optional<std::uint32_t> ReadColour(const ISettingsStore& store, const SettingKey<std::int32_t>& key)
{
    const auto value = Read(store, key);
    if (value < 0 || value > 0xFFFFFF) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// Nothing is stored as -1, and a colour is masked to its low 24 bits so whatever is written reads
// back through ReadColour as a colour.
std::int32_t StoredColour(const std::optional<std::uint32_t>& colour)
{
    return colour ? static_cast<std::int32_t>(*colour & 0xFFFFFF) : -1;
}

} // namespace

EditorOptions ReadEditorOptions(const ISettingsStore& store)
{
    EditorOptions options;
    options.fontFace = Read(store, keys::EditorFontFace);
    options.fontSize = ReadInRange(store, keys::EditorFontSize, kMinEditorFontSize, kMaxEditorFontSize);
    options.tabWidth = ReadInRange(store, keys::TabSize, 1, kMaxTabWidth);
    options.useTabs = Read(store, keys::UseTabs) != 0;
    // Indentation may be 0, meaning the tab width, whereas tabWidth's range starts at 1.
    options.indentSize = ReadInRange(store, keys::IndentSize, 0, kMaxTabWidth);
    options.wordWrap = Read(store, keys::WordWrap) != 0;
    options.lineNumbers = Read(store, keys::LineNumbers) != 0;
    options.showWhitespace = Read(store, keys::ShowWhitespace) != 0;
    options.caretColour = ReadColour(store, keys::CaretColour);
    options.selectionColour = ReadColour(store, keys::SelectionColour);
    return options;
}

// Fields are written as given without range checks; out-of-range values are only replaced by
// defaults on the next ReadEditorOptions.
void WriteEditorOptions(ISettingsStore& store, const EditorOptions& options)
{
    Write(store, keys::EditorFontFace, options.fontFace);
    Write(store, keys::EditorFontSize, options.fontSize);
    Write(store, keys::TabSize, options.tabWidth);
    Write(store, keys::UseTabs, options.useTabs ? 1 : 0);
    Write(store, keys::IndentSize, options.indentSize);
    Write(store, keys::WordWrap, options.wordWrap ? 1 : 0);
    Write(store, keys::LineNumbers, options.lineNumbers ? 1 : 0);
    Write(store, keys::ShowWhitespace, options.showWhitespace ? 1 : 0);
    Write(store, keys::CaretColour, StoredColour(options.caretColour));
    Write(store, keys::SelectionColour, StoredColour(options.selectionColour));
}

} // namespace nw::documents
