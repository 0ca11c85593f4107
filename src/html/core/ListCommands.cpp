// Lists, definition lists and the selection-list form controls: their texts and how they replace the
// selection.
#include "html/core/ListCommands.h"

#include "base/core/Utf16.h"
#include "html/core/HtmlSettings.h"
#include "html/core/StructureSettings.h"
#include "html/core/TagDefinitionStore.h"
#include "html/core/TagInsertion.h"
#include "html/core/TagText.h"

#include <algorithm>
#include <span>

namespace nw::html
{
namespace
{

// Index 0 stands for "no TYPE attribute"; ListOpenText uses only indexes above 0.
constexpr std::u16string_view kBulletTypes[] = { u"", u"circle", u"disk", u"square" };
constexpr std::u16string_view kNumberedTypes[] = { u"", u"1", u"A", u"a", u"I", u"i" };

// The stored definition in the current tag case, else the given texts exactly as written.
TagPair PairOr(TagDefinitionStore& tags, const ISettingsStore& settings, std::u16string_view key,
    std::u16string_view open, std::u16string_view close)
{
    return tags.Lookup(key, CurrentTagCase(settings))
        .value_or(TagPair { std::u16string(open), std::u16string(close) });
}

// Moves the caret count positions back and collapses the selection there.
void MoveCaretBack(ITextBuffer& buffer, std::int64_t count)
{
    const TextPos caret = buffer.MoveBy(buffer.Caret(), -count);
    buffer.SetSel(caret, caret);
}

} // namespace

std::vector<std::u16string> SplitItems(std::u16string_view selected)
{
    std::vector<std::u16string> items;
    std::size_t start = 0;
    // The scan runs one past the end so that the last line ends its piece too; between CR and LF
    // an empty piece arises and is dropped as blank.
    for (std::size_t i = 0; i <= selected.size(); ++i) {
        if (i < selected.size() && selected[i] != u'\r' && selected[i] != u'\n') continue;
        const auto piece = selected.substr(start, i - start);
        start = i + 1;
        // A line of blanks looks as empty as an empty one and gives no item either.
        const auto first = piece.find_first_not_of(u" \t");
        if (first == std::u16string_view::npos) continue;
        // Leading blanks are removed, trailing ones kept.
        items.emplace_back(piece.substr(first));
    }
    // There is always at least one item, an empty one when nothing was selected, so that the list
    // gets an item to type into.
    if (items.empty()) items.emplace_back();
    return items;
}

// Every character before the column becomes a space unless it is a tab, then the width is rebuilt
// as tabs plus spaces. Example: "\t  x" with length 3 and tab width 4 spans 4 + 2 = 6 columns,
// giving one tab and two spaces. A tab width below 1 keeps the mixed form.
std::u16string BlockIndent(std::u16string_view line, std::size_t length, int tabWidth)
{
    std::u16string indent(line.substr(0, std::min(length, line.size())));
    for (auto& c : indent)
        if (c != u'\t') c = u' ';
    if (tabWidth < 1) return indent;
    const auto width = static_cast<std::size_t>(tabWidth);
    std::size_t columns = 0;
    for (const char16_t c : indent)
        columns += c == u'\t' ? width : 1;
    return std::u16string(columns / width, u'\t') + std::u16string(columns % width, u' ');
}

ItemBlock BuildItemBlockText(std::u16string_view selected, bool hasSelection, std::u16string_view indent,
    std::u16string_view open, std::u16string_view close, std::u16string_view itemOpen,
    std::u16string_view itemClose)
{
    ItemBlock block;
    auto& r = block.text;
    // Only with a selection does the block start with the indent.
    if (hasSelection) r += indent;
    r += open;
    // Without a selection the text is ignored and SplitItems yields the single empty item.
    for (const auto& item : SplitItems(hasSelection ? selected : std::u16string_view {})) {
        r += indent;
        r += itemOpen;
        r += item;
        r += itemClose;
        r += u"\r\n";
    }
    r += indent;
    r += close;
    std::int64_t factor = 1;
    // caretCorrection counts the indent characters at the end: one indent before the close, and a
    // second one that follows the close when no selection was made and the close ends in a line
    // break. Example: indent "\t" with close "</UL>\r" gives 2.
    if (hasSelection) {
        r += u"\r\n";
    } else if (!r.empty() && (r.back() == u'\r' || r.back() == u'\n')) {
        r += indent;
        factor = 2;
    }
    block.caretCorrection = static_cast<std::int64_t>(indent.size()) * factor;
    return block;
}

std::int64_t BuildItemBlock(ITextBuffer& buffer, int tabWidth, std::u16string_view open,
    std::u16string_view close, std::u16string_view itemOpen, std::u16string_view itemClose)
{
    const TextSelection sel = buffer.GetSel();
    const bool hasSelection = !sel.Empty();
    const std::u16string line = buffer.LineText(sel.anchor.line);
    // The indent runs up to the anchor's column; a negative column counts as 0.
    auto length = static_cast<std::size_t>(std::max(0, sel.anchor.col));
    // A selection starting at column 0 takes the line's leading blanks as indent, or the whole
    // line when it holds nothing else.
    if (length == 0 && hasSelection) {
        const auto first = line.find_first_not_of(u" \t");
        length = first == std::u16string::npos ? line.size() : first;
    }
    const auto indent = BlockIndent(line, length, tabWidth);
    const auto block = BuildItemBlockText(
        buffer.GetSelectedText(), hasSelection, indent, open, close, itemOpen, itemClose);
    buffer.ReplaceSelAutoUndo(block.text, false);
    return block.caretCorrection;
}

std::int32_t ListTypeCount(ListKind kind) noexcept
{
    return kind == ListKind::Bullet ? static_cast<std::int32_t>(std::size(kBulletTypes))
                                    : static_cast<std::int32_t>(std::size(kNumberedTypes));
}

std::vector<std::u16string> ListStartItems(std::int32_t numberedType)
{
    std::vector<std::u16string> items { u"(default)" };
    // Types 1, 4 and 5 offer the digits 1 to 9, type 2 the letters A to Z, and every other type a
    // to z.
    if (numberedType == 1 || numberedType == 4 || numberedType == 5) {
        for (char16_t c = u'1'; c <= u'9'; ++c)
            items.emplace_back(1, c);
    } else {
        const char16_t first = numberedType == 2 ? u'A' : u'a';
        for (char16_t c = first; c < first + 26; ++c)
            items.emplace_back(1, c);
    }
    return items;
}

ListOptions ReadListOptions(const ISettingsStore& settings, ListKind kind)
{
    const bool bullet = kind == ListKind::Bullet;
    ListOptions o;
    o.type = Read(settings, bullet ? keys::ListULStyle : keys::ListOLStyle);
    o.start = Read(settings, bullet ? keys::ListULStart : keys::ListOLStart);
    o.compact = Read(settings, keys::ListCompact) != 0;
    o.askAgain = Read(settings, keys::ListAskAgain) != 0;
    return o;
}

void StoreListOptions(ISettingsStore& settings, ListKind kind, const ListOptions& o)
{
    const bool bullet = kind == ListKind::Bullet;
    // Writes the same four settings that ReadListOptions reads.
    Write(settings, keys::ListAskAgain, o.askAgain ? 1 : 0);
    Write(settings, bullet ? keys::ListULStart : keys::ListOLStart, o.start);
    Write(settings, bullet ? keys::ListULStyle : keys::ListOLStyle, o.type);
    Write(settings, keys::ListCompact, o.compact ? 1 : 0);
}

std::u16string ListOpenText(std::u16string_view open, ListKind kind, const ListOptions& o)
{
    std::u16string attributes;
    // A start of 0 or less adds no START attribute.
    if (kind == ListKind::Numbered && o.start > 0) attributes += u" START=\"" + ToU16(o.start) + u"\"";
    if (kind == ListKind::Bullet && o.compact) attributes += u" compact=\"compact\"";
    const auto types = kind == ListKind::Bullet ? std::span<const std::u16string_view>(kBulletTypes)
                                                : std::span<const std::u16string_view>(kNumberedTypes);
    // A type outside the table adds no TYPE attribute.
    if (o.type > 0 && static_cast<std::size_t>(o.type) < types.size())
        attributes += u" TYPE=\"" + std::u16string(types[static_cast<std::size_t>(o.type)]) + u"\"";

    std::u16string text(open);
    // Every "%fmt%" in the opening text is replaced.
    for (auto at = text.find(u"%fmt%"); at != std::u16string::npos;
         at = text.find(u"%fmt%", at + attributes.size())) {
        text.replace(at, 5, attributes);
    }
    std::u16string single;
    // Each pair of adjacent spaces becomes one.
    for (std::size_t i = 0; i < text.size(); ++i) {
        single += text[i];
        if (text[i] == u' ' && i + 1 < text.size() && text[i + 1] == u' ') ++i;
    }
    std::u16string out;
    for (std::size_t i = 0; i < single.size(); ++i) {
        // With no attributes, "<UL %fmt%>" becomes "<UL >" and then "<UL>" once this drops the
        // space before '>'.
        if (single[i] == u' ' && i + 1 < single.size() && single[i + 1] == u'>') continue;
        out += single[i];
    }
    return out;
}

void InsertList(ITextBuffer& buffer, TagDefinitionStore& tags, const ISettingsStore& settings, int tabWidth,
    ListKind kind, const ListOptions& options)
{
    const std::u16string key = kind == ListKind::Bullet ? u"UL" : u"OL";
    // The list tags keep the key's upper case: no tag case applies to these defaults.
    const auto list = PairOr(tags, settings, key, u"<" + key + u" %fmt%>\r", u"</" + key + u">\r");
    const auto item = PairOr(tags, settings, u"LI", u"<li>", u"</li>\r");
    const bool hadSelection = buffer.HasSelection();
    const auto h = BuildItemBlock(
        buffer, tabWidth, ListOpenText(list.open, kind, options), list.close, u"\t" + item.open, item.close);
    // Back into the single empty item. Lengths count caret positions, so that a definition written
    // with CR LF still lands between the item's tags.
    if (!hadSelection) MoveCaretBack(buffer, CaretLength(list.close) + 1 + CaretLength(item.close) + h);
}

bool InsertSelectionList(ITextBuffer& buffer, TagDefinitionStore& tags, const ISettingsStore& settings,
    int tabWidth, std::u16string_view listKey)
{
    const TagCase tagCase = CurrentTagCase(settings);
    const auto list = tags.Lookup(listKey, tagCase);
    const auto option = tags.Lookup(u"INPUT.SELECT.OPTION", tagCase);
    // When either definition is missing, the buffer stays untouched.
    if (!list || !option) return false;
    const bool hadSelection = buffer.HasSelection();
    const auto h = BuildItemBlock(buffer, tabWidth, CloseXhtmlEmptyTags(list->open, settings, tags),
        list->close, CloseXhtmlEmptyTags(option->open, settings, tags), option->close);
    // The same walk back as in InsertList, with the option's close in place of the item's close.
    if (!hadSelection) MoveCaretBack(buffer, 1 + CaretLength(option->close) + CaretLength(list->close) + h);
    return true;
}

std::u16string DefinitionListText(std::u16string_view selected, std::u16string_view dlOpen,
    std::u16string_view dlClose, std::u16string_view dtOpen, std::u16string_view dtClose,
    std::u16string_view ddOpen, std::u16string_view ddClose)
{
    std::u16string r(dlOpen);
    const auto items = SplitItems(selected);
    auto line = [&r](std::u16string_view lead, std::u16string_view open, std::u16string_view item,
                    std::u16string_view close) {
        r += lead;
        r += open;
        r += item;
        r += close;
        // These lines end in a bare CR, while the item blocks end theirs in CR LF.
        r += u'\r';
    };
    // Items alternate between term and description: three lines give a term, a description, a term
    // and an empty description.
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (k % 2 == 0)
            line(u"\t", dtOpen, items[k], dtClose);
        else
            line(u"\t\t", ddOpen, items[k], ddClose);
    }
    if (items.size() % 2 == 1) line(u"\t\t", ddOpen, u"", ddClose);
    r += dlClose;
    return r;
}

void InsertDefinitionList(ITextBuffer& buffer, TagDefinitionStore& tags, const ISettingsStore& settings)
{
    const auto dl = PairOr(tags, settings, u"DL", u"<dl>\r", u"</dl>\r");
    const auto dt = PairOr(tags, settings, u"DT", u"<dt>", u"</dt>");
    const auto dd = PairOr(tags, settings, u"DD", u"<dd>", u"</dd>");
    buffer.ReplaceSelAutoUndo(
        DefinitionListText(buffer.GetSelectedText(), dl.open, dl.close, dt.open, dt.close, dd.open, dd.close),
        false);
}

void InsertTermAndDescription(ITextBuffer& buffer, const ISettingsStore& settings)
{
    // These fixed tags follow only the tag case; the definition store is not consulted.
    const bool lower = CurrentTagCase(settings) == TagCase::Lower;
    const std::u16string_view dtOpen = lower ? u"<dt>" : u"<DT>";
    const std::u16string_view dtClose = lower ? u"</dt>" : u"</DT>";
    const std::u16string_view ddOpen = lower ? u"\t<dd>" : u"\t<DD>";
    const std::u16string_view ddClose = lower ? u"</dd>" : u"</DD>";
    // The selection becomes the term; without one, an empty term pair is inserted.
    if (buffer.HasSelection())
        WrapSelection(buffer, dtOpen, dtClose, false);
    else
        buffer.ReplaceSelAutoUndo(std::u16string(dtOpen) + std::u16string(dtClose), false);
    // The break puts the description on the next line.
    buffer.ReplaceSelAutoUndo(u"\r\n", false);
    InsertAround(buffer, ddOpen, ddClose, 4, -5);
}

void InsertNewForm(ITextBuffer& buffer)
{
    buffer.ReplaceSelAutoUndo(u"<form method=post action=\"\">\r\n\r\n</form>\r\n", false);
    const TextPos caret = buffer.Caret();
    // The inserted text holds three line breaks, so the caret ends two lines below the empty line
    // between the form tags and is sent back there; the max keeps the line at 0 or above.
    buffer.GotoTextXY(std::max(0, caret.line - 2), 0);
}

} // namespace nw::html
