// Lists, definition lists and the selection-list form controls: their texts and how they replace the
// selection.
#pragma once

#include "base/core/Settings.h"
#include "base/core/TextBuffer.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nw::html
{

class TagDefinitionStore;

// The pieces of a selection that become items: the text is cut at every CR and every LF, pieces that are
// empty or only tabs and spaces are dropped and each keeps its text after its leading tabs and spaces.
// No piece gives one empty item.
[[nodiscard]] std::vector<std::u16string> SplitItems(std::u16string_view selected);

// The indent of a block built at the selection anchor's line: `length` characters from the line's
// start, every character but a tab as a space; then tabs become tabWidth spaces and each run of
// tabWidth spaces one tab. A tab width below 1 leaves the characters as they are (a width of 0 would
// otherwise never end replacing empty runs).
[[nodiscard]] std::u16string BlockIndent(std::u16string_view line, std::size_t length, int tabWidth);

struct ItemBlock {
    std::u16string text;
    std::int64_t caretCorrection = 0; // the indent's length times 1 or 2
};
// The block of BuildItemBlock for a given selection: open, one line per item, close.
[[nodiscard]] ItemBlock BuildItemBlockText(std::u16string_view selected, bool hasSelection,
    std::u16string_view indent, std::u16string_view open, std::u16string_view close,
    std::u16string_view itemOpen, std::u16string_view itemClose);
// Replaces the selection by the block built from it; the caret goes after it. Returns the caret
// correction.
std::int64_t BuildItemBlock(ITextBuffer& buffer, int tabWidth, std::u16string_view open,
    std::u16string_view close, std::u16string_view itemOpen, std::u16string_view itemClose);

enum class ListKind : std::int32_t { Bullet = 0, Numbered = 1 };

// The list dialog's choices. Type: bullet 0 (default), 1 circle, 2 disk, 3 square; numbered
// 0 (default), 1 "1", 2 "A", 3 "a", 4 "I", 5 "i". Start: 0 (default) or the position of the chosen
// start item ("C" is 3).
struct ListOptions {
    std::int32_t type = 0;
    std::int32_t start = 0;
    bool compact = false;
    bool askAgain = true;
};
[[nodiscard]] std::int32_t ListTypeCount(ListKind kind) noexcept;
// The items of "Start with:" for a numbered type: "(default)", then 1-9, A-Z or a-z.
[[nodiscard]] std::vector<std::u16string> ListStartItems(std::int32_t numberedType);
[[nodiscard]] ListOptions ReadListOptions(const ISettingsStore& settings, ListKind kind);
void StoreListOptions(ISettingsStore& settings, ListKind kind, const ListOptions& options);
// The list's open text: the definition's "%fmt%" replaced by the attributes, double spaces made
// single (one pass) and " >" made ">".
[[nodiscard]] std::u16string ListOpenText(
    std::u16string_view open, ListKind kind, const ListOptions& options);
// Bullet or numbered list from the selected lines, one undo step.
void InsertList(ITextBuffer& buffer, TagDefinitionStore& tags, const ISettingsStore& settings, int tabWidth,
    ListKind kind, const ListOptions& options);

// Listbox and combobox: false, and nothing changes, unless both keys are defined.
bool InsertSelectionList(ITextBuffer& buffer, TagDefinitionStore& tags, const ISettingsStore& settings,
    int tabWidth, std::u16string_view listKey);

// Definition list from the selected lines: terms and descriptions by turns.
void InsertDefinitionList(ITextBuffer& buffer, TagDefinitionStore& tags, const ISettingsStore& settings);
[[nodiscard]] std::u16string DefinitionListText(std::u16string_view selected, std::u16string_view dlOpen,
    std::u16string_view dlClose, std::u16string_view dtOpen, std::u16string_view dtClose,
    std::u16string_view ddOpen, std::u16string_view ddClose);
// Term tags around the selection (or empty ones), a line break, then empty description tags with the
// caret between them.
void InsertTermAndDescription(ITextBuffer& buffer, const ISettingsStore& settings);
// An empty form with the caret on its empty middle line.
void InsertNewForm(ITextBuffer& buffer);

} // namespace nw::html
