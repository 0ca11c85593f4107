// The HTML subsystem's descriptor.
#include "html/core/HtmlDescriptor.h"

#include "html/core/BrowserPreview.h"
#include "html/core/HtmlCommands.h"
#include "html/core/HtmlSettings.h"
#include "html/core/StructureCommands.h"
#include "html/core/StructureSettings.h"

namespace nw::html
{
namespace
{

using Kind = MenuEntryKind;

// This is the one menu the subsystem declares, under the id "html". Each menu row below gives a
// parent menu id, a group and an order within that group. Submenu rows declare a child id, such as
// "html.lists" or "view.browsers", which later rows then use as their parent. The "html-elements"
// row and the "insert-entity" toolbar row name a slot instead of a command.
constexpr MenuDeclaration kMenus[] = {
    { "html", u"&HTML", 300 },
};

// Character formatting, blocks, headings, single tags, then finding things. Comment out, Add keyword
// and Select to Bracket have no menu text: keys and the context menu reach them.
// clang-format off
constexpr MenuContribution kMenuEntries[] = {
    {"html", 10, 10, Kind::Command, cmd::Bold},
    {"html", 10, 20, Kind::Command, cmd::Italic},
    {"html", 10, 30, Kind::Command, cmd::Underline},
    {"html", 10, 40, Kind::Command, cmd::Subscript},
    {"html", 10, 50, Kind::Command, cmd::Superscript},
    {"html", 10, 60, Kind::Command, cmd::Preformatted},
    {"html", 20, 10, Kind::Command, cmd::Paragraph},
    {"html", 20, 20, Kind::Command, cmd::Quotation},
    {"html", 20, 30, Kind::Command, cmd::AlignLeft},
    {"html", 20, 40, Kind::Command, cmd::AlignRight},
    {"html", 20, 50, Kind::Command, cmd::AlignCentre},
    {"html", 20, 60, Kind::Command, cmd::AlignJustify},
    {"html", 30, 10, Kind::Command, HeadingCommand(1)},
    {"html", 30, 20, Kind::Command, HeadingCommand(2)},
    {"html", 30, 30, Kind::Command, HeadingCommand(3)},
    {"html", 30, 40, Kind::Command, HeadingCommand(4)},
    {"html", 30, 50, Kind::Command, HeadingCommand(5)},
    {"html", 30, 60, Kind::Command, HeadingCommand(6)},
    {"html", 40, 10, Kind::Command, cmd::Break},
    {"html", 40, 20, Kind::Command, cmd::HorzRule},
    {"html", 50, 10, Kind::Command, cmd::SelectTag},
    {"html", 50, 20, Kind::Command, cmd::MatchBracket},
    // Opens the "HTML Elements" page in a dialog until the options sheet hosts it.
    // Lists, tables, definition lists, forms and the table of contents.
    {"html", 55, 10, Kind::Submenu, {}, "html.lists", u"&Lists"},
    {"html", 55, 20, Kind::Submenu, {}, "html.tables", u"&Tables"},
    {"html", 55, 30, Kind::Submenu, {}, "html.deflists", u"&Definition List"},
    {"html", 55, 40, Kind::Submenu, {}, "html.forms", u"&Form Elements"},
    {"html", 55, 50, Kind::Command, cmd::CreateToc},
    {"html.lists", 10, 10, Kind::Command, cmd::BulletList},
    {"html.lists", 10, 20, Kind::Command, cmd::OrderedList},
    {"html.lists", 10, 30, Kind::Command, cmd::InsertListItem},
    {"html.tables", 10, 10, Kind::Command, cmd::ConvertToTable},
    {"html.tables", 20, 10, Kind::Command, cmd::InsertTableRow},
    {"html.tables", 20, 20, Kind::Command, cmd::InsertTableRowAndCell},
    {"html.tables", 20, 30, Kind::Command, cmd::InsertTableCell},
    {"html.deflists", 10, 10, Kind::Command, cmd::NewDefinitionList},
    {"html.deflists", 10, 20, Kind::Command, cmd::InsertDefinedTerm},
    {"html.deflists", 10, 30, Kind::Command, cmd::InsertDefinitionDescription},
    {"html.deflists", 10, 40, Kind::Command, cmd::InsertTermAndDescription},
    {"html.forms", 10, 10, Kind::Command, cmd::NewForm},
    {"html.forms", 20, 10, Kind::Command, cmd::FormTextBox},
    {"html.forms", 20, 20, Kind::Command, cmd::FormTextArea},
    {"html.forms", 20, 30, Kind::Command, cmd::FormPassword},
    {"html.forms", 20, 40, Kind::Command, cmd::FormListbox},
    {"html.forms", 20, 50, Kind::Command, cmd::FormCombobox},
    {"html.forms", 20, 60, Kind::Command, cmd::FormOption},
    {"html.forms", 30, 10, Kind::Command, cmd::FormRadioButton},
    {"html.forms", 30, 20, Kind::Command, cmd::FormCheckButton},
    {"html.forms", 30, 30, Kind::Command, cmd::FormSubmitButton},
    {"html.forms", 30, 40, Kind::Command, cmd::FormResetButton},
    {"html.forms", 30, 50, Kind::Command, cmd::FormPicture},
    {"html.forms", 30, 60, Kind::Command, cmd::FormFileBrowser},
    {"html.forms", 30, 70, Kind::Command, cmd::FormHidden},
    {"html", 60, 10, Kind::Slot, {}, "html-elements", u"HTML &Elements...", u"Edits the texts the HTML commands insert"},
    // Preview in a browser, under the panes of the View menu.
    {"view", 30, 10, Kind::Command, cmd::ViewInDefaultBrowser},
    {"view", 30, 20, Kind::Submenu, {}, "view.browsers", u"Preview In &Browser"},
    {"view.browsers", 10, 10, Kind::Command, cmd::ViewInIE},
    {"view.browsers", 10, 20, Kind::Command, cmd::ViewInFirefox},
    {"view.browsers", 10, 30, Kind::Command, cmd::ViewInOpera},
    {"view.browsers", 10, 40, Kind::Command, cmd::ViewInChrome},
};

// The entity chooser, then the formatting tags as text buttons.
constexpr ToolbarContribution kToolbarEntries[] = {
    {.toolbar = "html", .group = 10, .order = 10, .label = u"Insert Entity", .slot = "insert-entity"},
    {.toolbar = "html", .group = 20, .order = 10, .command = cmd::Bold, .label = u"B"},
    {.toolbar = "html", .group = 20, .order = 20, .command = cmd::Italic, .label = u"I"},
    {.toolbar = "html", .group = 20, .order = 30, .command = cmd::Underline, .label = u"U"},
    {.toolbar = "html", .group = 20, .order = 40, .command = cmd::Paragraph, .label = u"P"},
    {.toolbar = "html", .group = 20, .order = 50, .command = cmd::Break, .label = u"BR"},
    {.toolbar = "html", .group = 20, .order = 60, .command = cmd::Heading1, .label = u"H1"},
    {.toolbar = "html", .group = 20, .order = 70, .command = cmd::AlignCentre, .label = u"C"},
    {.toolbar = "html", .group = 20, .order = 80, .command = cmd::CommentOut, .label = u"<!>"},
    {.toolbar = "html", .group = 30, .order = 10, .command = cmd::BulletList, .label = u"UL"},
    {.toolbar = "html", .group = 30, .order = 20, .command = cmd::OrderedList, .label = u"OL"},
    {.toolbar = "html", .group = 30, .order = 30, .command = cmd::ConvertToTable, .label = u"Table"},
};
// clang-format on

} // namespace

// Built on the first call. The function-local statics are initialized once, in declaration order,
// and are kept for the program's life, so every caller receives the same object. The descriptor
// joins the menu and toolbar tables of this file with the command tables and string tables of
// three parts: html, html structure and browser preview.
const SubsystemDescriptor& Descriptor()
{
    // Each command table goes under its own name. The menu and toolbar rows reach commands from
    // all three tables by id alone.
    static const NamedCommandTable kCommands[] = { { u"html", TagCommands() },
        { u"html structure", StructureCommandTable() }, { u"browser preview", PreviewCommands() } };
    // The string tables come in the same order as the command tables: tag texts, structure texts,
    // then preview texts.
    static const StringTableView kStrings[] = { HtmlStrings(), StructureStrings(), PreviewStrings() };
    // 29 rows: the insert case and XHTML options, the list and table settings, the
    // table-of-contents settings with six template entries and its tag, and then
    // BrowseAutoSaveFile and WebServerMap. The ANSI code page that the entity commands read is a
    // shared key and is not among these rows.
    static const SettingRow kSettings[] = { RowOf(keys::InsCase), RowOf(keys::XhtmlTags),
        RowOf(keys::ListAskAgain), RowOf(keys::ListULStyle), RowOf(keys::ListOLStyle),
        RowOf(keys::ListULStart), RowOf(keys::ListOLStart), RowOf(keys::ListCompact),
        RowOf(keys::TableAskAgain), RowOf(keys::TableStyle), RowOf(keys::TableSeparatorIdx),
        RowOf(keys::TableFormatChar), RowOf(keys::TableFormatRegExp), RowOf(keys::TableCellAlign),
        RowOf(keys::TableHeadColour), RowOf(keys::TableHeadTextColour), RowOf(keys::TableEvCellColour),
        RowOf(keys::TableOddCellColour), RowOf(keys::TableTextColour), RowOf(keys::CreateTOCSettings),
        RowOf(keys::CreateTOCTemplate[0]), RowOf(keys::CreateTOCTemplate[1]),
        RowOf(keys::CreateTOCTemplate[2]), RowOf(keys::CreateTOCTemplate[3]),
        RowOf(keys::CreateTOCTemplate[4]), RowOf(keys::CreateTOCTemplate[5]), RowOf(keys::CreateTOCTocTag),
        RowOf(keys::BrowseAutoSaveFile), RowOf(keys::WebServerMap) };
    // The designated initializers leave any member not named here at its default. Every array the
    // descriptor names is either a static declared above in this function or a table at namespace
    // scope, so each one exists for as long as the descriptor does.
    static const SubsystemDescriptor descriptor {
        .name = u"html",
        .commands = kCommands,
        .strings = kStrings,
        .settings = kSettings,
        .menus = kMenus,
        .menuEntries = kMenuEntries,
        .toolbarEntries = kToolbarEntries,
    };
    // Returns a reference to the same static object on every call.
    return descriptor;
}

} // namespace nw::html
