// The structure commands of the HTML view: lists, definition lists, tables, forms and the table of
// contents, with their command rows, texts and dialog parameters.
#include "html/core/StructureCommands.h"

#include "base/core/Utf16.h"
#include "html/core/CommandFeedback.h"
#include "html/core/HtmlCommands.h"
#include "html/core/ListCommands.h"
#include "html/core/TableConversion.h"
#include "html/core/TagDefinitionStore.h"
#include "html/core/TocGenerator.h"

#include <algorithm>

namespace nw::html
{
namespace
{

// Used by TabWidthOf when the services offer no structure resources; a TabWidth parameter from 0
// to 64 still replaces whichever width was found.
constexpr int kDefaultTabWidth = 4;

// Every structure command is offered in every document type, as the formatting commands are; the
// table of contents reads HTML headings and so needs an HTML document.
// clang-format off
constexpr CommandInfo kStructureCommands[] = {
    // id                                  menu text                          key  enable
    {cmd::BulletList,                  u"Bullet list",                    u""},
    {cmd::OrderedList,                 u"Ordered list",                   u""},
    {cmd::InsertListItem,              u"Insert list item",               u""},
    {cmd::InsertTableRow,              u"Insert table row",               u""},
    {cmd::InsertTableRowAndCell,       u"Insert table row and cell",      u""},
    {cmd::InsertTableCell,             u"Insert table cell",              u""},
    {cmd::NewDefinitionList,           u"New Definition List",            u""},
    {cmd::InsertDefinedTerm,           u"Insert Defined Term",            u""},
    {cmd::InsertDefinitionDescription, u"Insert Definition Description",  u""},
    {cmd::InsertTermAndDescription,    u"Insert Term and Description",    u""},
    {cmd::ConvertToTable,              u"Convert to table",               u""},
    {cmd::NewForm,                     u"New form",                       u""},
    {cmd::FormTextBox,                 u"Text Box",                       u""},
    {cmd::FormTextArea,                u"Text Multiline Area",            u""},
    {cmd::FormPassword,                u"Password",                       u""},
    {cmd::FormListbox,                 u"Listbox",                        u""},
    {cmd::FormCombobox,                u"Combobox",                       u""},
    {cmd::FormOption,                  u"Option",                         u""},
    {cmd::FormRadioButton,             u"Radio button",                   u""},
    {cmd::FormCheckButton,             u"Check button",                   u""},
    {cmd::FormSubmitButton,            u"Submit button",                  u""},
    {cmd::FormResetButton,             u"Reset button",                   u""},
    {cmd::FormPicture,                 u"Picture",                        u""},
    {cmd::FormFileBrowser,             u"File browser",                   u""},
    {cmd::FormHidden,                  u"Hidden",                         u""},
    {cmd::CreateToc,                   u"Create TOC...",                  u"",  EnableRule::IsHtml},
};

// Each command's text has two parts split at the newline: a longer description, then the short
// name. The entries joined by '|' are lists that SplitStringItems can cut into their items, in the
// order the dialogs number them.
constexpr StringEntry kStructureStrings[] = {
    {StrId{cmd::BulletList.value}, u"Makes a bullet list of the selected lines\nBullet list"},
    {StrId{cmd::OrderedList.value}, u"Makes a numbered list of the selected lines\nOrdered list"},
    {StrId{cmd::InsertListItem.value}, u"Makes the selection a list item\nInsert list item"},
    {StrId{cmd::InsertTableRow.value}, u"Makes the selection a table row\nInsert table row"},
    {StrId{cmd::InsertTableRowAndCell.value}, u"Makes the selection a table row with one cell\nInsert table row and cell"},
    {StrId{cmd::InsertTableCell.value}, u"Makes the selection a table cell\nInsert table cell"},
    {StrId{cmd::NewDefinitionList.value}, u"Makes a definition list of the selected lines\nNew Definition List"},
    {StrId{cmd::InsertDefinedTerm.value}, u"Makes the selection a defined term\nInsert Defined Term"},
    {StrId{cmd::InsertDefinitionDescription.value}, u"Makes the selection a definition description\nInsert Definition Description"},
    {StrId{cmd::InsertTermAndDescription.value}, u"Inserts a term and its description\nInsert Term and Description"},
    {StrId{cmd::ConvertToTable.value}, u"Converts the selected lines to a table, or inserts an empty table\nConvert to table"},
    {StrId{cmd::NewForm.value}, u"Inserts a new form\nNew form"},
    {StrId{cmd::FormTextBox.value}, u"Inserts a text box\nText Box"},
    {StrId{cmd::FormTextArea.value}, u"Inserts a text area of several lines\nText Multiline Area"},
    {StrId{cmd::FormPassword.value}, u"Inserts a password box\nPassword"},
    {StrId{cmd::FormListbox.value}, u"Makes a list box of the selected lines\nListbox"},
    {StrId{cmd::FormCombobox.value}, u"Makes a combo box of the selected lines\nCombobox"},
    {StrId{cmd::FormOption.value}, u"Makes the selection an option of a list\nOption"},
    {StrId{cmd::FormRadioButton.value}, u"Inserts a radio button\nRadio button"},
    {StrId{cmd::FormCheckButton.value}, u"Inserts a check box\nCheck button"},
    {StrId{cmd::FormSubmitButton.value}, u"Inserts a submit button\nSubmit button"},
    {StrId{cmd::FormResetButton.value}, u"Inserts a reset button\nReset button"},
    {StrId{cmd::FormPicture.value}, u"Inserts a picture button\nPicture"},
    {StrId{cmd::FormFileBrowser.value}, u"Inserts a file chooser\nFile browser"},
    {StrId{cmd::FormHidden.value}, u"Inserts a hidden field\nHidden"},
    {StrId{cmd::CreateToc.value}, u"Creates table of contents based on Hx tags and bookmarks\nCreate TOC"},
    {str::TableStyleNames, u"None|Standard HTML 3D|Simple|Flat|Modern|Modern Alt Colour"},
    {str::GridCancel, u"Cancel"},
    {str::GridTableOf, u"Table of %u x %u cells"},
    {str::ColourDefault, u"Default"},
    {str::ColourCustom, u"Custom colour..."},
    {str::CellColour, u"Cell Color:"},
    {str::EvenRowColour, u"Even Row Color:"},
    {str::NumberedListTypes, u"(default)|1 (Numbers)|A (Uppercase letters)|a (Lowercase letters)|I (Uppercase romans)|i (Lowercase romans)"},
    {str::BulletListTypes, u"(default)|Circle|Disk|Square"},
};

// RunTagRow finds a row by command id and passes `key` with the default open and close texts to
// WrapWithTag or InsertSingleTag. Every command that the view table runs through RunTagRow has a
// row here. Rows of InsertSingleTag carry an empty close text.
constexpr FormattingCommand kTagRows[] = {
    {cmd::InsertListItem,              TagOperation::WrapWithTag,     u"LI",                  u"<li>",       u"</li>"},
    {cmd::InsertTableRow,              TagOperation::WrapWithTag,     u"TR",                  u"<tr>",       u"</tr>"},
    {cmd::InsertTableRowAndCell,       TagOperation::WrapWithTag,     u"TR_AND_TD",           u"<tr><td>",   u"</td></tr>"},
    {cmd::InsertTableCell,             TagOperation::WrapWithTag,     u"TD",                  u"<td>",       u"</td>"},
    {cmd::InsertDefinedTerm,           TagOperation::WrapWithTag,     u"DT",                  u"<dt>",       u"</dt>"},
    {cmd::InsertDefinitionDescription, TagOperation::WrapWithTag,     u"DD",                  u"<dd>",       u"</dd>"},
    {cmd::FormTextBox,      TagOperation::InsertSingleTag, u"INPUT.TEXT",     u"<input type=\"text\" name=\"\">\r\n", u""},
    {cmd::FormTextArea,     TagOperation::WrapWithTag,     u"INPUT.TEXTAREA", u"<textarea name=\"\" rows=\"\" cols=\"\">\r\n", u"</textarea>\r\n"},
    {cmd::FormPassword,     TagOperation::InsertSingleTag, u"INPUT.PASSWORD", u"<input type=\"password\" name=\"\">\r\n", u""},
    {cmd::FormOption,       TagOperation::WrapWithTag,     u"INPUT.SELECT.OPTION", u"\t<option>", u"</option>"},
    {cmd::FormRadioButton,  TagOperation::InsertSingleTag, u"INPUT.RADIO",    u"<input type=\"radio\" name=\"\">", u""},
    {cmd::FormCheckButton,  TagOperation::InsertSingleTag, u"INPUT.CHECK",    u"<input type=\"checkbox\" name=\"\">", u""},
    {cmd::FormSubmitButton, TagOperation::InsertSingleTag, u"INPUT.SUBMIT",   u"<input type=\"submit\" value=\"OK\">\r\n", u""},
    {cmd::FormResetButton,  TagOperation::InsertSingleTag, u"INPUT.RESET",    u"<input type=\"reset\" value=\"Reset\">\r\n", u""},
    {cmd::FormPicture,      TagOperation::InsertSingleTag, u"INPUT.IMAGE",    u"<input type=\"image\" src=\"\">\r\n", u""},
    {cmd::FormFileBrowser,  TagOperation::InsertSingleTag, u"INPUT.FILE",     u"<input type=\"file\" SIZE=\"30\" name=\"\" accept=\"\">\r\n", u""},
    {cmd::FormHidden,       TagOperation::InsertSingleTag, u"INPUT.HIDDEN",   u"<input type=\"hidden\" name=\"\" value=\"\">\r\n", u""},
};
// clang-format on

CommandResult Done()
{
    // A value-initialized result; ReadTableParams returns it on success and RunConvertToTable
    // checks it with Ok(), so it is the success value.
    return {};
}

// Stops the command and names the dialog or picker the caller must show first, such as
// kNeedsListDialog; nothing in the buffer changes.
CommandResult NeedsInput(std::string_view param)
{
    CommandResult r;
    r.status = CommandStatus::NeedsInput;
    r.missingParam = param;
    return r;
}

CommandResult BadParam(std::string_view name, std::u16string_view wants)
{
    CommandResult r;
    r.status = CommandStatus::Failed;
    r.messageKind = MessageKind::Error;
    // For example, BadParam("Bold", u"0 or 1") gives "The parameter Bold must be 0 or 1.".
    r.message = u"The parameter " + Utf8ToUtf16(name) + u" must be " + std::u16string(wants) + u".";
    return r;
}

// True as soon as one name is present, even with an empty value; the Run functions use this to
// tell a call with parameters from one that needs a dialog.
bool AnyParam(const ViewCommandContext& c, std::initializer_list<std::string_view> names)
{
    return std::any_of(
        names.begin(), names.end(), [&c](std::string_view n) { return c.Param(n) != nullptr; });
}

// A whole number from lo to hi; true when the parameter is missing (value unchanged) or valid.
bool IntParam(
    const ViewCommandContext& c, std::string_view name, std::int32_t lo, std::int32_t hi, std::int32_t& value)
{
    const auto* text = c.Param(name);
    // A missing parameter is not an error and leaves `value` as it was, so callers can preset the
    // value from stored options.
    if (!text) return true;
    std::int64_t v = 0;
    // The range check runs on the 64-bit value before narrowing, so text beyond the int32 range
    // fails instead of wrapping; on failure `value` is left untouched.
    if (!ParseInt(TrimView(*text), v) || v < lo || v > hi) return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

bool FlagParam(const ViewCommandContext& c, std::string_view name, bool& value)
{
    // Starting from the current value keeps it when the parameter is missing; only "0" or "1"
    // (after trimming) pass, so "2" or "yes" fail.
    std::int32_t v = value ? 1 : 0;
    if (!IntParam(c, name, 0, 1, v)) return false;
    value = v != 0;
    return true;
}

// A parameter given as one of `names` or as its index.
bool ChoiceParam(const ViewCommandContext& c, std::string_view name,
    std::span<const std::u16string_view> names, std::int32_t& value)
{
    const auto* text = c.Param(name);
    if (!text) return true;
    // Names are matched first, ignoring case and surrounding blanks; otherwise the text must be an
    // index into `names`. With kAlignNames, "Center" and "2" both give 2, while "4" fails.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (EqualsNoCase(TrimView(*text), names[i])) {
            value = static_cast<std::int32_t>(i);
            return true;
        }
    return IntParam(c, name, 0, static_cast<std::int32_t>(names.size()) - 1, value);
}

bool ColourParam(const ViewCommandContext& c, std::string_view name, ColourValue& value)
{
    const auto* text = c.Param(name);
    // Missing counts as valid and leaves `value` unchanged; otherwise the result is whatever
    // ParseColourParam reports.
    return !text || ParseColourParam(*text, value);
}

int TabWidthOf(ViewCommandContext& c)
{
    // The width is taken in three steps, each replacing the last: the default, the resources'
    // width, then the TabWidth parameter.
    std::int32_t width = kDefaultTabWidth;
    if (auto* resources = StructureResourcesOf(c.services)) width = resources->TabWidth();
    (void)IntParam(c, param::TabWidth, 0, 64, width);
    return width;
}

CommandResult RunTagRow(ViewCommandContext& c)
{
    const auto* row = std::find_if(
        std::begin(kTagRows), std::end(kTagRows), [&c](const auto& r) { return r.id == c.id; });
    // A command without a row does nothing and still reports success.
    if (row == std::end(kTagRows)) return Done();
    if (row->operation == TagOperation::WrapWithTag)
        WrapWithTag(c.buffer, c.services.Tags(), c.services.Settings(), row->key, row->defaultOpen,
            row->defaultClose);
    else
        InsertSingleTag(c.buffer, c.services.Tags(), c.services.Settings(), row->key, row->defaultOpen);
    return Done();
}

CommandResult RunList(ViewCommandContext& c)
{
    // Every command other than BulletList that reaches here is treated as a numbered list.
    const auto kind = c.id == cmd::BulletList ? ListKind::Bullet : ListKind::Numbered;
    auto& settings = c.services.Settings();
    auto o = ReadListOptions(settings, kind);
    const bool given
        = AnyParam(c, { param::ListType, param::ListStart, param::ListCompact, param::AskAgain });
    // Without parameters the dialog is asked for only while askAgain is set; once it is cleared,
    // the stored options are used directly.
    if (!given && o.askAgain) return NeedsInput(kNeedsListDialog);
    const auto types = ListTypeCount(kind);
    if (!IntParam(c, param::ListType, 0, types - 1, o.type))
        return BadParam(param::ListType, u"a list type from 0 to " + ToU16(types - 1));
    // IntParam checks only a given parameter, so a stored type outside the range is clamped here
    // as well.
    o.type = std::clamp(o.type, 0, types - 1);
    // The start bound depends on the type just read, so ListType must be read before ListStart.
    // Item 0 of the start items is "(default)", so for a letter type with "(default)" plus 26
    // letters the highest start is 26. Bullet lists take any non-negative start.
    const auto starts = kind == ListKind::Numbered
        ? static_cast<std::int32_t>(ListStartItems(o.type).size()) - 1
        : INT32_MAX;
    if (!IntParam(c, param::ListStart, 0, starts, o.start))
        return BadParam(param::ListStart, u"a start position from 0 to " + ToU16(starts));
    if (!FlagParam(c, param::ListCompact, o.compact)) return BadParam(param::ListCompact, u"0 or 1");
    if (!FlagParam(c, param::AskAgain, o.askAgain)) return BadParam(param::AskAgain, u"0 or 1");
    // Options are stored only when parameters came with the call, so a run from stored options
    // does not write them back.
    if (given) StoreListOptions(settings, kind, o);
    InsertList(c.buffer, c.services.Tags(), settings, TabWidthOf(c), kind, o);
    return Done();
}

CommandResult RunSelectionList(ViewCommandContext& c)
{
    // Without both definitions the command has nothing to insert, and says nothing.
    (void)InsertSelectionList(c.buffer, c.services.Tags(), c.services.Settings(), TabWidthOf(c),
        c.id == cmd::FormListbox ? u"INPUT.SELECT.LIST" : u"INPUT.SELECT.COMBO");
    return Done();
}

CommandResult RunDefinitionList(ViewCommandContext& c)
{
    InsertDefinitionList(c.buffer, c.services.Tags(), c.services.Settings());
    return Done();
}

CommandResult RunTermAndDescription(ViewCommandContext& c)
{
    InsertTermAndDescription(c.buffer, c.services.Settings());
    return Done();
}

CommandResult RunNewForm(ViewCommandContext& c)
{
    InsertNewForm(c.buffer);
    return Done();
}

CommandResult RunGridTable(ViewCommandContext& c)
{
    // With neither size given, the grid picker is asked for. With only one given, the other stays
    // 0 and the command ends below without any change.
    if (!AnyParam(c, { param::GridColumns, param::GridRows })) return NeedsInput(kNeedsGridPicker);
    std::int32_t columns = 0, rows = 0;
    if (!IntParam(c, param::GridColumns, 0, kMaxTableColumns, columns))
        return BadParam(param::GridColumns, u"a number of columns from 0 to 128");
    if (!IntParam(c, param::GridRows, 0, kMaxTableColumns, rows))
        return BadParam(param::GridRows, u"a number of rows from 0 to 128");
    // The picker's "nothing chosen".
    if (columns == 0 || rows == 0) return Done();
    // The table replaces the selection; RunConvertToTable reaches here only when there is no
    // selection.
    c.buffer.ReplaceSelAutoUndo(
        GridTableText(c.services.Tags(), c.services.Settings(), columns, rows), false);
    return Done();
}

// The index of each name is cast to and from TableSeparator here and in TableParams, so the order
// must match that enum's values.
constexpr std::u16string_view kSeparatorNames[]
    = { u"space", u"tab", u"semicolon", u"pattern", u"symbol", u"none" };
// Indexed by RowAlign values in both directions, like kSeparatorNames.
constexpr std::u16string_view kAlignNames[] = { u"none", u"left", u"center", u"right" };

// Writes into `o` in place: each missing parameter keeps o's value, and the first bad one returns
// its error, leaving the parameters read before it already applied.
CommandResult ReadTableParams(const ViewCommandContext& c, TableConversionOptions& o)
{
    std::int32_t style = o.style;
    // Any non-negative style passes here; RunConvertToTable clamps it to the styles that exist.
    if (!IntParam(c, param::Style, 0, INT32_MAX, style))
        return BadParam(param::Style, u"a style number from 0");
    o.style = style;
    auto separator = static_cast<std::int32_t>(o.separator);
    if (!ChoiceParam(c, param::Separator, kSeparatorNames, separator))
        return BadParam(param::Separator, u"space, tab, semicolon, pattern, symbol or none");
    o.separator = static_cast<TableSeparator>(separator);
    if (const auto* symbol = c.Param(param::Symbol)) {
        // An empty Symbol passes and is stored as empty; only two or more characters are refused.
        if (symbol->size() > 1) return BadParam(param::Symbol, u"one character");
        o.otherSymbol = *symbol;
    }
    if (const auto* pattern = c.Param(param::Pattern)) o.pattern = *pattern;
    std::int32_t columns = o.columns;
    if (!IntParam(c, param::Columns, 1, kMaxTableColumns, columns))
        return BadParam(param::Columns, u"a number of columns from 1 to 128");
    o.columns = columns;
    if (const auto* border = c.Param(param::Border)) {
        std::int32_t width = -1;
        // An empty or blank Border means no border and is kept as -1, which TableParams writes
        // back as an empty value. A missing Border leaves o.border as it was.
        if (TrimView(*border).empty())
            o.border = -1;
        else if (IntParam(c, param::Border, 0, 1000, width))
            o.border = width;
        else
            return BadParam(param::Border, u"a width in pixels from 0 to 1000, or empty for none");
    }
    auto align = static_cast<std::int32_t>(o.align);
    if (!ChoiceParam(c, param::Align, kAlignNames, align))
        return BadParam(param::Align, u"none, left, center or right");
    o.align = static_cast<RowAlign>(align);
    // The five colours are checked in this order, and the first invalid one names its own
    // parameter in the error.
    for (const auto& [name, colour] : { std::pair { param::RowColour, &o.rowColour },
             std::pair { param::OddColour, &o.oddColour }, std::pair { param::HeadColour, &o.headColour },
             std::pair { param::HeadTextColour, &o.headTextColour },
             std::pair { param::TextColour, &o.textColour } })
        if (!ColourParam(c, name, *colour)) return BadParam(name, u"default, hide, keep or a colour RRGGBB");
    if (!FlagParam(c, param::Header, o.firstRowHeader)) return BadParam(param::Header, u"0 or 1");
    if (!FlagParam(c, param::Bold, o.forceBold)) return BadParam(param::Bold, u"0 or 1");
    if (!FlagParam(c, param::AskAgain, o.askAgain)) return BadParam(param::AskAgain, u"0 or 1");
    return Done();
}

CommandResult RunConvertToTable(ViewCommandContext& c)
{
    // Without a selection the grid picker path runs instead, and the conversion parameters are not
    // read.
    if (!c.buffer.HasSelection()) return RunGridTable(c);
    auto& settings = c.services.Settings();
    auto o = ReadTableOptions(settings);
    // The header and bold choices come from the process-wide flags, not from the options just
    // read, so they carry over between conversions in one run.
    auto& flags = TableFlagsOfProcess();
    o.firstRowHeader = flags.firstRowHeader;
    o.forceBold = flags.forceBold;
    const bool given = AnyParam(c,
        { param::Style, param::Separator, param::Symbol, param::Pattern, param::Columns, param::Border,
            param::Align, param::RowColour, param::OddColour, param::HeadColour, param::HeadTextColour,
            param::TextColour, param::Header, param::Bold, param::AskAgain });
    // As with lists, the dialog is asked for only when no parameter came and askAgain is still
    // set.
    if (!given && o.askAgain) return NeedsInput(kNeedsTableDialog);
    if (auto problem = ReadTableParams(c, o); !problem.Ok()) return problem;
    auto* resources = StructureResourcesOf(c.services);
    const auto styles = resources ? resources->TableStyles() : BuiltInTableStyles();
    // max(0, size - 1) keeps the bound at 0 for an empty style list. With six styles, a style of 7
    // becomes 5.
    o.style = std::clamp<std::int32_t>(
        o.style, 0, std::max<std::int32_t>(0, static_cast<std::int32_t>(styles.size()) - 1));
    if (given) StoreTableOptions(settings, o);
    // Written back on every conversion, whether or not parameters were given.
    flags = { o.firstRowHeader, o.forceBold };
    c.buffer.ReplaceSelAutoUndo(BuildTableText(c.buffer.GetSelectedText(), styles, o), false);
    return Done();
}

CommandResult RunCreateToc(ViewCommandContext& c)
{
    auto& settings = c.services.Settings();
    auto toc = ReadTocSettings(settings);
    // The same names TocParams builds with "template" + (i + 1), so a saved parameter set reads
    // back here.
    const std::string templateNames[6]
        = { "template1", "template2", "template3", "template4", "template5", "template6" };
    bool given = AnyParam(c, { param::TocFlags, param::TocTag });
    for (const auto& name : templateNames)
        given = given || c.Param(name);
    // Unlike lists and tables, the TOC dialog has no askAgain: a call without any of these
    // parameters always asks for it.
    if (!given) return NeedsInput(kNeedsTocDialog);
    if (const auto* flags = c.Param(param::TocFlags)) ParseTocFlags(*flags, toc);
    if (const auto* tag = c.Param(param::TocTag)) toc.listTag = *tag;
    for (std::size_t i = 0; i < 6; ++i)
        if (const auto* t = c.Param(templateNames[i])) toc.templates[i] = *t;
    // The settings are saved before Seed is checked, so a bad Seed returns its error after the new
    // settings are already stored.
    StoreTocSettings(settings, toc);

    TocRandom random;
    // -1 marks "no seed given", since IntParam leaves it unchanged when Seed is missing and
    // accepts only 0 and up.
    std::int32_t seed = -1;
    if (!IntParam(c, param::Seed, 0, INT32_MAX, seed)) return BadParam(param::Seed, u"a whole number from 0");
    // A given seed makes the sequence repeatable; otherwise the resources' generator is used, and
    // without resources a clock-seeded one.
    if (seed >= 0)
        random = SeededTocRandom(static_cast<std::uint32_t>(seed));
    else if (auto* resources = StructureResourcesOf(c.services))
        random = [resources] { return resources->NextRandom(); };
    else
        random = ClockSeededTocRandom();
    std::u16string text;
    {
        // The busy scope covers only the generation; it ends at the closing brace, before the
        // selection is replaced.
        BusyScope busy(FeedbackOf(c.services), u"", false);
        text = GenerateToc(c.buffer, toc, random);
    }
    c.buffer.ReplaceSelAutoUndo(text, false);
    return Done();
}

// clang-format off
constexpr ViewCommand kStructureViewCommands[] = {
    {cmd::BulletList,                  u"BulletList",              RunList},
    {cmd::OrderedList,                 u"OrderedList",             RunList},
    {cmd::InsertListItem,              u"ListItem",                RunTagRow},
    {cmd::InsertTableRow,              u"TableRow",                RunTagRow},
    {cmd::InsertTableRowAndCell,       u"TableRowAndCell",         RunTagRow},
    {cmd::InsertTableCell,             u"TableCell",               RunTagRow},
    {cmd::NewDefinitionList,           u"DefinitionList",          RunDefinitionList},
    {cmd::InsertDefinedTerm,           u"DefinedTerm",             RunTagRow},
    {cmd::InsertDefinitionDescription, u"DefinitionDescription",   RunTagRow},
    {cmd::InsertTermAndDescription,    u"TermAndDescription",      RunTermAndDescription},
    {cmd::ConvertToTable,              u"ConvertToTable",          RunConvertToTable},
    {cmd::NewForm,                     u"NewForm",                 RunNewForm},
    {cmd::FormTextBox,                 u"FormTextBox",             RunTagRow},
    {cmd::FormTextArea,                u"FormTextArea",            RunTagRow},
    {cmd::FormPassword,                u"FormPassword",            RunTagRow},
    {cmd::FormListbox,                 u"FormListbox",             RunSelectionList},
    {cmd::FormCombobox,                u"FormCombobox",            RunSelectionList},
    {cmd::FormOption,                  u"FormOption",              RunTagRow},
    {cmd::FormRadioButton,             u"FormRadioButton",         RunTagRow},
    {cmd::FormCheckButton,             u"FormCheckButton",         RunTagRow},
    {cmd::FormSubmitButton,            u"FormSubmitButton",        RunTagRow},
    {cmd::FormResetButton,             u"FormResetButton",         RunTagRow},
    {cmd::FormPicture,                 u"FormPicture",             RunTagRow},
    {cmd::FormFileBrowser,             u"FormFileBrowser",         RunTagRow},
    {cmd::FormHidden,                  u"FormHidden",              RunTagRow},
    {cmd::CreateToc,                   u"CreateToc",               RunCreateToc},
};
// clang-format on

} // namespace

CommandTableView StructureCommandTable()
{
    return kStructureCommands;
}

StringTableView StructureStrings()
{
    return kStructureStrings;
}

std::u16string_view StructureString(StrId id) noexcept
{
    return TextIn(kStructureStrings, id);
}

std::span<const ViewCommand> StructureViewCommands() noexcept
{
    return kStructureViewCommands;
}

TableProcessFlags& TableFlagsOfProcess() noexcept
{
    // A function-local static: one instance for the whole process, made on the first call and
    // shared by every view.
    static TableProcessFlags flags;
    return flags;
}

CommandParams ListParams(const ListOptions& o)
{
    // The inverse of RunList's parameters, with flags as "0" or "1", so every value passes
    // RunList's checks when given back.
    return { { std::string(param::ListType), ToU16(o.type) },
        { std::string(param::ListStart), ToU16(o.start) },
        { std::string(param::ListCompact), o.compact ? u"1" : u"0" },
        { std::string(param::AskAgain), o.askAgain ? u"1" : u"0" } };
}

CommandParams TableParams(const TableConversionOptions& o)
{
    // Columns are clamped to ReadTableParams' range, and the separator and alignment are written
    // as names from the same tables that ReadTableParams reads.
    CommandParams p { { std::string(param::Style), ToU16(o.style) },
        { std::string(param::Separator),
            std::u16string(kSeparatorNames[static_cast<std::size_t>(o.separator)]) },
        { std::string(param::Symbol), o.otherSymbol }, { std::string(param::Pattern), o.pattern },
        { std::string(param::Columns), ToU16(std::clamp(o.columns, 1, kMaxTableColumns)) },
        { std::string(param::Align), std::u16string(kAlignNames[static_cast<std::size_t>(o.align)]) },
        { std::string(param::RowColour), ColourParamText(o.rowColour) },
        { std::string(param::OddColour), ColourParamText(o.oddColour) },
        { std::string(param::HeadColour), ColourParamText(o.headColour) },
        { std::string(param::HeadTextColour), ColourParamText(o.headTextColour) },
        { std::string(param::TextColour), ColourParamText(o.textColour) },
        { std::string(param::Header), o.firstRowHeader ? u"1" : u"0" },
        { std::string(param::Bold), o.forceBold ? u"1" : u"0" },
        { std::string(param::AskAgain), o.askAgain ? u"1" : u"0" } };
    // Border is written only when set; a negative width becomes empty text, which ReadTableParams
    // reads back as -1.
    if (o.border) p[std::string(param::Border)] = *o.border < 0 ? std::u16string() : ToU16(*o.border);
    return p;
}

CommandParams TocParams(const TocSettings& toc)
{
    CommandParams p { { std::string(param::TocFlags), TocFlagsText(toc) },
        { std::string(param::TocTag), toc.listTag } };
    for (std::size_t i = 0; i < toc.templates.size(); ++i)
        p["template" + std::to_string(i + 1)] = toc.templates[i];
    return p;
}

std::vector<std::u16string> SplitStringItems(std::u16string_view text)
{
    std::vector<std::u16string> items;
    std::size_t start = 0;
    // Cuts at every '|' without trimming. "a||b" gives "a", "", "b", a trailing bar gives a
    // trailing empty item, and empty text gives one empty item, so the result always has at least
    // one item.
    for (std::size_t bar = text.find(u'|'); bar != std::u16string_view::npos; bar = text.find(u'|', start)) {
        items.emplace_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    items.emplace_back(text.substr(start));
    return items;
}

} // namespace nw::html
