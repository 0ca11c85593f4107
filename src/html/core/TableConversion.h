// Converting selected lines to a table, and the empty table of the grid picker.
#pragma once

#include "base/core/Settings.h"
#include "html/core/TableStyles.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nw::html
{

class TagDefinitionStore;

enum class TableSeparator : std::int32_t {
    Space = 0,
    Tab = 1,
    Semicolon = 2,
    Pattern = 3,
    OtherSymbol = 4,
    None = 5,
};

inline constexpr std::int32_t kMaxTableColumns = 128;

// The conversion dialog's choices (what OK stores, plus the two flags kept for the process only).
struct TableConversionOptions {
    std::int32_t style = 0; // index into the style list, clamped to it
    TableSeparator separator = TableSeparator::Space;
    std::u16string otherSymbol = u",";
    std::u16string pattern;
    std::int32_t columns = 1; // at least the computed number; a smaller value gives way to it
    // Pixels; negative: none; nothing: the chosen style's own width (no dialog was shown).
    std::optional<std::int32_t> border;
    RowAlign align = RowAlign::None;
    ColourValue rowColour = 0; // every row, or the even ones
    ColourValue oddColour = 0;
    ColourValue headColour = 0;
    ColourValue headTextColour = 0;
    ColourValue textColour = 0;
    bool firstRowHeader = false;
    bool forceBold = false;
    bool askAgain = true;
};

[[nodiscard]] TableConversionOptions ReadTableOptions(const ISettingsStore& settings);
// Stores what the settings keep (not the header and bold flags, not the columns, not the border).
void StoreTableOptions(ISettingsStore& settings, const TableConversionOptions& options);

// The rows of a selection: trimmed at both ends, cut at CR LF, a lone CR or a lone LF.
[[nodiscard]] std::vector<std::u16string> TableRows(std::u16string_view selected);

// How a row is cut into cells; made once per conversion (a pattern compiles once).
class CellSplitter
{
public:
    CellSplitter(TableSeparator separator, std::u16string_view otherSymbol, std::u16string_view pattern);
    ~CellSplitter();
    CellSplitter(CellSplitter&&) noexcept;
    CellSplitter& operator=(CellSplitter&&) noexcept;

    // The cells of one row. A row that is not cut (None, an empty separator or one starting with a
    // control character other than tab, a pattern that does not compile) is one cell as it is;
    // otherwise every cell is trimmed.
    [[nodiscard]] std::vector<std::u16string> Cells(std::u16string_view row) const;
    // The number of separators in a row (for a pattern, its matches; empty matches do not count).
    [[nodiscard]] std::size_t SeparatorCount(std::u16string_view row) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// 1 for None, else 1 + the most separators found in one row.
[[nodiscard]] std::int32_t ComputeTableColumns(
    const std::vector<std::u16string>& rows, const CellSplitter& cells);
[[nodiscard]] std::int32_t ComputeTableColumns(
    std::u16string_view selected, const TableConversionOptions& options);

// The style of one conversion: a copy of the chosen style with the dialog's choices put in.
[[nodiscard]] TableStyleRecord ConversionStyle(
    const TableStyleRecord& style, const TableConversionOptions& options);
// The whole table for the selected text.
[[nodiscard]] std::u16string BuildTableText(std::u16string_view selected,
    const std::vector<TableStyleRecord>& styles, const TableConversionOptions& options);

// What choosing a style does to the dialog: its colours (but not those marked default, hide or keep)
// and border width go into the options, and the row colour buttons show or hide.
struct StyleChoiceView {
    bool showRowColour = true;
    bool showOddColour = false;
    bool rowLabelIsEven = false; // "Even Row Color:" instead of "Cell Color:"
};
StyleChoiceView ApplyStyleChoice(const TableStyleRecord& style, TableConversionOptions& options);
[[nodiscard]] StyleChoiceView StyleChoiceViewOf(const TableStyleRecord& style);

// The empty table of the grid picker: columns by rows, with a comment naming each row.
[[nodiscard]] std::u16string GridTableText(
    TagDefinitionStore& tags, const ISettingsStore& settings, std::int32_t columns, std::int32_t rows);

} // namespace nw::html
