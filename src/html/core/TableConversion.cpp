// Converting selected lines to a table, and the empty table of the grid picker.
#include "html/core/TableConversion.h"

#include "base/core/Pattern.h"
#include "base/core/Utf16.h"
#include "html/core/HtmlSettings.h"
#include "html/core/StructureSettings.h"
#include "html/core/TagDefinitionStore.h"

#include <algorithm>

namespace nw::html
{
namespace
{

// Colours travel through int32 settings keys; this cast and the one in WriteColour are the only
// conversion between the two types.
ColourValue ReadColour(const ISettingsStore& s, const SettingKey<std::int32_t>& key)
{
    return static_cast<ColourValue>(Read(s, key));
}

void WriteColour(ISettingsStore& s, const SettingKey<std::int32_t>& key, ColourValue c)
{
    Write(s, key, static_cast<std::int32_t>(c));
}

// Gives an empty string for a colour that is not real, so callers can append the result
// unconditionally; the name carries its own "=", e.g. u"bgcolor=" gives ` bgcolor="#` plus the hex
// and a closing quote.
std::u16string ColourAttribute(std::u16string_view name, ColourValue c)
{
    std::u16string text;
    if (!IsRealColour(c)) return text;
    text += u' ';
    text += name;
    text += u"\"#";
    text += ColourHex(c);
    text += u'"';
    return text;
}

std::u16string Trimmed(std::u16string_view s)
{
    return std::u16string(TrimView(s));
}

} // namespace

// Border, columns, firstRowHeader and forceBold are not stored, so they keep the struct's defaults
// here.
TableConversionOptions ReadTableOptions(const ISettingsStore& s)
{
    TableConversionOptions o;
    o.style = Read(s, keys::TableStyle);
    const auto separator = Read(s, keys::TableSeparatorIdx);
    o.separator
        = separator >= 0 && separator <= 5 ? static_cast<TableSeparator>(separator) : TableSeparator::Space;
    o.otherSymbol = Read(s, keys::TableFormatChar);
    o.pattern = Read(s, keys::TableFormatRegExp);
    const auto align = Read(s, keys::TableCellAlign);
    o.align = align >= 0 && align <= 3 ? static_cast<RowAlign>(align) : RowAlign::None;
    o.headColour = ReadColour(s, keys::TableHeadColour);
    o.headTextColour = ReadColour(s, keys::TableHeadTextColour);
    o.rowColour = ReadColour(s, keys::TableEvCellColour);
    o.oddColour = ReadColour(s, keys::TableOddCellColour);
    o.textColour = ReadColour(s, keys::TableTextColour);
    o.askAgain = Read(s, keys::TableAskAgain) != 0;
    return o;
}

// Mirrors ReadTableOptions key for key; the enums are written as their numbers, which
// ReadTableOptions range-checks on the way back.
void StoreTableOptions(ISettingsStore& s, const TableConversionOptions& o)
{
    Write(s, keys::TableStyle, o.style);
    Write(s, keys::TableSeparatorIdx, static_cast<std::int32_t>(o.separator));
    Write(s, keys::TableFormatChar, o.otherSymbol);
    Write(s, keys::TableFormatRegExp, o.pattern);
    Write(s, keys::TableCellAlign, static_cast<std::int32_t>(o.align));
    WriteColour(s, keys::TableHeadColour, o.headColour);
    WriteColour(s, keys::TableHeadTextColour, o.headTextColour);
    WriteColour(s, keys::TableEvCellColour, o.rowColour);
    WriteColour(s, keys::TableOddCellColour, o.oddColour);
    WriteColour(s, keys::TableTextColour, o.textColour);
    Write(s, keys::TableAskAgain, o.askAgain ? 1 : 0);
}

// Only the whole selection is trimmed, so outer blank lines vanish but inner ones become empty
// rows: "a\r\nb\rc\n\nd" gives "a", "b", "c", "", "d". The loop runs up to i == size so the last
// row is always emitted, and an empty selection gives one empty row.
std::vector<std::u16string> TableRows(std::u16string_view selected)
{
    const auto s = TrimView(selected);
    std::vector<std::u16string> rows;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= s.size(); ++i) {
        if (i < s.size() && s[i] != u'\r' && s[i] != u'\n') continue;
        rows.emplace_back(s.substr(start, i - start));
        // Skipping the LF makes CR LF one break rather than two.
        if (i + 1 < s.size() && s[i] == u'\r' && s[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    return rows;
}

// `cut` says whether rows are split at all; the constructor sets at most one of symbol and
// pattern.
struct CellSplitter::Impl {
    bool cut = false;
    std::optional<char16_t> symbol;
    std::optional<Pattern> pattern;

    // Calls `piece` for each cell's text and returns the number of separators found.
    template <typename F> std::size_t Split(std::u16string_view row, F&& piece) const
    {
        // Every symbol counts, so adjacent separators give empty cells and the text after the last
        // one is always emitted: "a;;b" gives "a", "", "b" and a count of 2.
        std::size_t count = 0;
        std::size_t start = 0;
        if (symbol) {
            for (std::size_t i = 0; i < row.size(); ++i) {
                if (row[i] != *symbol) continue;
                piece(row.substr(start, i - start));
                start = i + 1;
                ++count;
            }
            piece(row.substr(start));
            return count;
        }
        // A pattern: the text after the last match ends the row. Empty matches are stepped over, so a
        // pattern such as "x*" cuts at its real matches and never stands still.
        PatternMatch m;
        // The text before the first match is always emitted, even when empty, but trailing text
        // only when non-empty. An empty match moves `from` past it without moving `start`, and the
        // bound on `from` ends the loop.
        std::size_t from = 0;
        while (from <= row.size() && pattern->FindFirst(row, from, PatternMatch::npos, true, m)) {
            if (m.end[0] == m.start[0]) {
                from = m.start[0] + 1;
                continue;
            }
            piece(row.substr(start, m.start[0] - start));
            start = from = m.end[0];
            ++count;
        }
        if (start < row.size()) piece(row.substr(start));
        return count;
    }
};

CellSplitter::CellSplitter(
    TableSeparator separator, std::u16string_view otherSymbol, std::u16string_view pattern)
    : m_impl(std::make_unique<Impl>())
{
    // TableSeparator::None returns at once with `cut` still false, so every row stays one cell.
    std::u16string_view text;
    switch (separator) {
    case TableSeparator::Space:
        text = u" ";
        break;
    case TableSeparator::Tab:
        text = u"\t";
        break;
    case TableSeparator::Semicolon:
        text = u";";
        break;
    case TableSeparator::OtherSymbol:
        text = otherSymbol;
        break;
    case TableSeparator::Pattern:
        text = pattern;
        break;
    case TableSeparator::None:
        return;
    }
    // Tab is let through because the Tab case itself yields a control character.
    if (text.empty() || (text[0] < u' ' && text[0] != u'\t')) return;
    if (separator == TableSeparator::Pattern) {
        // A pattern that fails to compile leaves `cut` false, so rows stay whole rather than
        // failing the conversion.
        m_impl->pattern = Pattern::Compile(text);
        m_impl->cut = m_impl->pattern.has_value();
        return;
    }
    // Only the first character counts: an other-symbol of "::" cuts at each ':'.
    m_impl->symbol = text[0];
    m_impl->cut = true;
}

// Defined here because Impl is complete only in this file, which unique_ptr's destructor needs.
CellSplitter::~CellSplitter() = default;
CellSplitter::CellSplitter(CellSplitter&&) noexcept = default;
CellSplitter& CellSplitter::operator=(CellSplitter&&) noexcept = default;

std::vector<std::u16string> CellSplitter::Cells(std::u16string_view row) const
{
    // An uncut row is returned untrimmed; cut cells are trimmed one by one.
    if (!m_impl->cut) return { std::u16string(row) };
    std::vector<std::u16string> cells;
    m_impl->Split(row, [&cells](std::u16string_view cell) { cells.push_back(Trimmed(cell)); });
    // The pattern branch can emit nothing, e.g. for an empty row, so this keeps at least one cell
    // per row.
    if (cells.empty()) cells.emplace_back();
    return cells;
}

std::size_t CellSplitter::SeparatorCount(std::u16string_view row) const
{
    if (!m_impl->cut) return 0;
    // Counting reuses Split with a no-op callback, so the count and the cells always come from the
    // same cutting.
    return m_impl->Split(row, [](std::u16string_view) {});
}

std::int32_t ComputeTableColumns(const std::vector<std::u16string>& rows, const CellSplitter& cells)
{
    std::size_t most = 0;
    for (const auto& row : rows)
        most = std::max(most, cells.SeparatorCount(row));
    // With Semicolon, the rows "a;b" and "c;d;e" give 2 + 1 = 3 columns; the min keeps the cast
    // within int32.
    return static_cast<std::int32_t>(std::min<std::size_t>(most + 1, INT32_MAX));
}

std::int32_t ComputeTableColumns(std::u16string_view selected, const TableConversionOptions& o)
{
    return ComputeTableColumns(TableRows(selected), CellSplitter(o.separator, o.otherSymbol, o.pattern));
}

TableStyleRecord ConversionStyle(const TableStyleRecord& style, const TableConversionOptions& o)
{
    // The even-row colour is replaced only when the style's is real or marked keep, so default and
    // hide markers survive. The odd colour is replaced only for alternating styles, and the border
    // only when the style's is not -1 and the options carry one.
    TableStyleRecord s = style;
    if (IsRealColour(s.evenRow) || IsKeptColour(s.evenRow)) s.evenRow = o.rowColour;
    if (s.alternateRows) s.oddRow = o.oddColour;
    s.text = o.textColour;
    s.headText = o.headTextColour;
    s.headBg = o.headColour;
    if (s.border != -1 && o.border) s.border = *o.border;
    s.align = o.align;
    s.firstRowHeader = o.firstRowHeader;
    s.forceBold = o.forceBold;
    return s;
}

std::u16string BuildTableText(std::u16string_view selected, const std::vector<TableStyleRecord>& styles,
    const TableConversionOptions& o)
{
    // Clamping in int64 keeps a negative or oversized index in range: style 7 with three styles
    // picks index 2. An empty list uses a default-constructed record.
    const auto chosen = styles.empty() ? TableStyleRecord {}
                                       : styles[static_cast<std::size_t>(std::clamp<std::int64_t>(
                                           o.style, 0, static_cast<std::int64_t>(styles.size()) - 1))];
    auto s = ConversionStyle(chosen, o);
    const auto rows = TableRows(selected);
    const CellSplitter splitter(o.separator, o.otherSymbol, o.pattern);
    // Rows with fewer cells are padded to this count; rows with more keep all of theirs.
    const auto columns = static_cast<std::size_t>(std::max(o.columns, ComputeTableColumns(rows, splitter)));

    std::u16string t = u"<table";
    // With borderAsSpacing, the border width goes to cellspacing and border is written as "0":
    // width 2 gives cellspacing="2" … border="0". Without it, a negative width writes no border
    // attribute at all.
    if (s.borderAsSpacing && s.border >= 0) t += u" cellspacing=\"" + ToU16(s.border) + u"\"";
    if (s.cellPadding >= 0) t += u" cellpadding=\"" + ToU16(s.cellPadding) + u"\"";
    if (const auto border = s.borderAsSpacing ? 0 : s.border; border >= 0)
        t += u" border=\"" + ToU16(border) + u"\"";
    t += ColourAttribute(u"bgcolor=", s.tableBg);
    t += u">\r\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The header row takes index 0, so with both a header and alternating rows, row 1 takes
        // the odd colour and row 2 the even one.
        s.inHeaderRow = s.firstRowHeader && i == 0;
        const ColourValue bg
            = s.inHeaderRow ? s.headBg : (s.alternateRows && i % 2 == 1 ? s.oddRow : s.evenRow);
        t += u"<tr" + ColourAttribute(u"bgcolor=", bg);
        if (s.align == RowAlign::Left) t += u" align=\"left\"";
        if (s.align == RowAlign::Center) t += u" align=\"center\"";
        if (s.align == RowAlign::Right) t += u" align=\"right\"";
        const ColourValue fg = s.inHeaderRow ? s.headText : s.text;
        if (IsRealColour(fg)) t += u" style=\"color:#" + ColourHex(fg) + u"\"";
        t += u">\r\n";
        auto cells = splitter.Cells(rows[i]);
        // resize adds empty strings, which become empty cells.
        if (cells.size() < columns) cells.resize(columns);
        const bool bold = s.inHeaderRow && s.forceBold;
        for (const auto& cell : cells) {
            t += s.inHeaderRow ? u"<th>" : u"<td>";
            t += bold ? u"<b>" + cell + u"</b>" : cell;
            t += s.inHeaderRow ? u"</th>\r\n" : u"</td>\r\n";
        }
        t += u"</tr>\r\n";
    }
    t += u"</table>\r\n";
    return t;
}

StyleChoiceView StyleChoiceViewOf(const TableStyleRecord& style)
{
    StyleChoiceView v;
    // rowLabelIsEven is false only when the row colour shows and the odd one does not; both shown,
    // or the row colour hidden, give true.
    v.showRowColour = !IsDefaultColour(style.evenRow) && !IsHiddenColour(style.evenRow);
    v.showOddColour = !IsDefaultColour(style.oddRow) && !IsHiddenColour(style.oddRow);
    v.rowLabelIsEven = !(v.showRowColour && !v.showOddColour);
    return v;
}

StyleChoiceView ApplyStyleChoice(const TableStyleRecord& style, TableConversionOptions& o)
{
    // Only real colours overwrite the options, but the border is always copied, so it is set even
    // when the style's is -1, which ConversionStyle then ignores.
    auto copy = [](ColourValue from, ColourValue& to) {
        if (IsRealColour(from)) to = from;
    };
    copy(style.evenRow, o.rowColour);
    copy(style.oddRow, o.oddColour);
    copy(style.text, o.textColour);
    copy(style.headText, o.headTextColour);
    copy(style.headBg, o.headColour);
    o.border = style.border;
    return StyleChoiceViewOf(style);
}

std::u16string GridTableText(
    TagDefinitionStore& tags, const ISettingsStore& settings, std::int32_t columns, std::int32_t rows)
{
    // Tags come from the store in the current tag case, with lowercase defaults when a tag is not
    // defined; lines end in a bare CR.
    const TagCase tagCase = CurrentTagCase(settings);
    auto pair = [&](std::u16string_view key, std::u16string_view open, std::u16string_view close) {
        return tags.Lookup(key, tagCase).value_or(TagPair { std::u16string(open), std::u16string(close) });
    };
    const auto table = pair(u"TABLE", u"<table border=\"0\">\r", u"</table>\r");
    const auto row = pair(u"TR", u"<tr>", u"</tr>");
    const auto cell = pair(u"TD", u"<td>", u"</td>");
    std::u16string r = table.open;
    // Rows are numbered from 1 in their comments; with rows or columns of zero or less, the loops
    // give no rows or no cells.
    for (std::int32_t i = 1; i <= rows; ++i) {
        r += u"\t" + row.open + u" <!-- Row " + ToU16(i) + u" -->\r";
        for (std::int32_t c = 0; c < columns; ++c)
            r += u"\t\t" + cell.open + cell.close + u"\r";
        r += u"\t" + row.close + u"\r";
    }
    r += table.close;
    return r;
}

} // namespace nw::html
