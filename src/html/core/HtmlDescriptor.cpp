// The HTML subsystem's descriptor.
#include "html/core/HtmlDescriptor.h"

#include "html/core/HtmlCommands.h"
#include "html/core/HtmlSettings.h"

namespace nw::html
{
namespace
{

using Kind = MenuEntryKind;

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
    {"html", 60, 10, Kind::Slot, {}, "html-elements", u"HTML &Elements...", u"Edits the texts the HTML commands insert"},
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
};
// clang-format on

} // namespace

const SubsystemDescriptor& Descriptor()
{
    static const NamedCommandTable kCommands[] = { { u"html", TagCommands() } };
    static const StringTableView kStrings[] = { HtmlStrings() };
    static const SettingRow kSettings[] = { RowOf(keys::InsCase), RowOf(keys::XhtmlTags) };
    static const SubsystemDescriptor descriptor {
        .name = u"html",
        .commands = kCommands,
        .strings = kStrings,
        .settings = kSettings,
        .menus = kMenus,
        .menuEntries = kMenuEntries,
        .toolbarEntries = kToolbarEntries,
    };
    return descriptor;
}

} // namespace nw::html
