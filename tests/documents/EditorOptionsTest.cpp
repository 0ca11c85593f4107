// The editor's options and the new documents' encoding as read from the settings.
#include "documents/core/EditorOptions.h"

#include "base/core/Utf16.h"
#include "documents/core/DocumentSettings.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{

using namespace nw;
using namespace nw::documents;

// Each field is set away from its default, so a round trip through the store shows that every key
// is both written and read.
TEST(EditorOptionsTest, WrittenOptionsReadBack)
{
    EditorOptions o;
    o.fontFace = u"DejaVu Sans Mono";
    o.fontSize = 13;
    o.tabWidth = 8;
    o.useTabs = false;
    o.indentSize = 2;
    o.wordWrap = true;
    o.lineNumbers = false;
    o.showWhitespace = true;
    o.caretColour = 0xFF0000;
    MemorySettingsStore store;
    WriteEditorOptions(store, o);
    EXPECT_EQ(ReadEditorOptions(store), o);
    // No caret colour of our own is stored as -1, not as black.
    o.caretColour.reset();
    WriteEditorOptions(store, o);
    EXPECT_EQ(Read(store, keys::CaretColour), -1);
    EXPECT_FALSE(ReadEditorOptions(store).caretColour);
}

// One key and the raw number to store under it.
struct OutOfRange {
    const SettingKey<std::int32_t>* key;
    std::int32_t stored;
};

// A hand-edited file can't give a view a font of 0 or 5000 points or a tab width of 0.
TEST(EditorOptionsTest, ValuesOutOfRangeReadAsDefaults)
{
    // Each case stores one bad value alone in a fresh store. The whole read must then equal
    // default options, so one bad key falls back to its default without disturbing the others. The
    // cases cover font size 0 and 5000, tab size 0 and 17, indent -1, and a selection colour above
    // 0xFFFFFF.
    const OutOfRange cases[]
        = { { &keys::EditorFontSize, 0 }, { &keys::EditorFontSize, 5000 }, { &keys::TabSize, 0 },
              { &keys::TabSize, 17 }, { &keys::IndentSize, -1 }, { &keys::SelectionColour, 0x1000000 } };
    for (const auto& c : cases) {
        MemorySettingsStore store;
        Write(store, *c.key, c.stored);
        EXPECT_EQ(ReadEditorOptions(store), EditorOptions {}) << Utf16ToUtf8(c.key->name) << "=" << c.stored;
    }
}

// An unset optional means nothing is written for that key.
struct NewEncodingCase {
    std::optional<int> encoding, lineEnds;
    EncodingState expected;
};

// Encoding numbers 1, 2 and 3 give UTF-8 with a mark, ANSI, and Unicode with a mark. Line-end
// numbers 0, 1 and 2 give CRLF, CR and LF. An unknown encoding (9) or 0 gives UTF-8 without a
// mark. An unknown line-end number (7) gives the key's default.
TEST(NewDocumentEncodingTest, StoredNumbersGiveTheEncodingAndLineEnds)
{
    const NewEncodingCase cases[] = {
        { std::nullopt, std::nullopt,
            { EncodingKind::Utf8, false, static_cast<LineEndMode>(keys::NewDocLineEnds.defaultValue) } },
        { 1, 0, { EncodingKind::Utf8, true, LineEndMode::CrLf } },
        { 2, 1, { EncodingKind::Ansi, false, LineEndMode::Cr } },
        { 3, 2, { EncodingKind::Unicode, true, LineEndMode::Lf } },
        { 9, 0, { EncodingKind::Utf8, false, LineEndMode::CrLf } }, // unknown encoding: the default
        { 0, 7, { EncodingKind::Utf8, false, static_cast<LineEndMode>(keys::NewDocLineEnds.defaultValue) } },
    };
    for (const auto& c : cases) {
        MemorySettingsStore store;
        if (c.encoding) Write(store, keys::NewDocEncoding, *c.encoding);
        if (c.lineEnds) Write(store, keys::NewDocLineEnds, *c.lineEnds);
        EXPECT_EQ(ReadNewDocumentEncoding(store), c.expected)
            << c.encoding.value_or(-1) << "/" << c.lineEnds.value_or(-1);
    }
}

} // namespace
