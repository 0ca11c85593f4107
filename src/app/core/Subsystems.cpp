// The application's descriptor and the list of all subsystems.
#include "app/core/Subsystems.h"

#include "app/core/AppCommands.h"
#include "app/core/AppSettings.h"
#include "app/core/FrameRules.h"
#include "app/core/GeneralOptions.h"
#include "app/core/OutputPaneSettings.h"
#include "app/core/ToolCommands.h"
#include "documents/core/DocumentsDescriptor.h"
#include "html/core/HtmlDescriptor.h"
#include "inet/core/InetDescriptor.h"
#include "search/core/SearchDescriptor.h"
#include "workspace/core/WorkspaceDescriptor.h"

namespace nw::app
{
namespace
{

using Kind = MenuEntryKind;

// The entries below name these menus by the key in their first field. The numbers rise from File
// at 100 to Help at 700, in the order the menus are listed.
constexpr MenuDeclaration kMenus[] = {
    { "file", u"&File", 100 },
    { "edit", u"&Edit", 200 },
    { "view", u"&View", 400 },
    { "tools", u"&Tools", 500 },
    { "window", u"&Window", 600 },
    { "help", u"&Help", 700 },
};

// clang-format off
constexpr MenuContribution kMenuEntries[] = {
    {"file",   10, 10, Kind::Command, cmd::FileNew},
    {"file",   10, 20, Kind::Command, cmd::FileOpen},
    {"file",   10, 30, Kind::Command, cmd::FileClose},
    {"file",   10, 40, Kind::Command, cmd::TabReload},
    {"file",   20, 20, Kind::Command, cmd::FileSaveAs},
    {"file",   20, 50, Kind::Command, cmd::SaveAll},
    {"file",   20, 60, Kind::Command, cmd::CloseAll},
    // The recent files go above Exit; the window lays them out itself, since the toolkit's own list
    // would put new entries at the end of the menu, below Exit.
    {"file",   60, 10, Kind::Slot,    cmd::RecentFirst, "recent-files"},
    {"file",   60, 20, Kind::Command, cmd::AppExit},
    {"edit",   10, 10, Kind::Command, cmd::EditUndo},
    {"edit",   10, 20, Kind::Command, cmd::EditRedo},
    {"edit",   20, 10, Kind::Command, cmd::EditCut},
    {"edit",   20, 20, Kind::Command, cmd::EditCopy},
    {"edit",   20, 30, Kind::Command, cmd::EditPaste},
    {"edit",   30, 10, Kind::Command, cmd::EditSelectAll},
    {"edit",   40, 10, Kind::Command, cmd::FindInFiles},
    {"view",   10, 10, Kind::Command, cmd::WorkspaceBar},
    {"view",   10, 20, Kind::Command, cmd::DocumentSelector},
    {"view",   10, 30, Kind::Command, cmd::OutputPane},
    {"view",   10, 40, Kind::Command, cmd::BrowserPreviewPane},
    {"view",   20, 10, Kind::Command, cmd::FullScreen},
    {"view",   20, 20, Kind::Command, cmd::RestoreDefaultLayout},
    {"view",   20, 40, Kind::Command, cmd::ToolbarsTool},
    {"view",   20, 50, Kind::Command, cmd::EditorFont},
    {"tools",  20, 10, Kind::Command, cmd::ConfigureTools},
    {"tools",  30, 10, Kind::Command, cmd::ToolListFirst},
    {"tools",  90, 10, Kind::Command, cmd::Options},
    {"window", 10, 10, Kind::Command, cmd::WindowSplit},
    // The tabbed client area's own window menu (next, previous, close all) is replaced by ours, which
    // keeps these items of it.
    {"window", 20, 10, Kind::Slot,    {}, "window-tile", u"&Tile"},
    {"window", 20, 20, Kind::Slot,    {}, "window-next", u"&Next"},
    {"window", 20, 30, Kind::Slot,    {}, "window-previous", u"&Previous"},
    {"help",   10, 10, Kind::Command, cmd::HelpTopics},
    {"help",   20, 10, Kind::Command, cmd::AppAbout},
};

// The three dropDown buttons make up group 60. Each art name is given as a string in the wxWidgets
// stock art naming.
constexpr ToolbarContribution kToolbarEntries[] = {
    {.toolbar = "standard", .group = 10, .order = 10, .command = cmd::FileNew,   .art = "wxART_NEW"},
    {.toolbar = "standard", .group = 10, .order = 20, .command = cmd::FileOpen,  .art = "wxART_FILE_OPEN"},
    {.toolbar = "standard", .group = 20, .order = 10, .command = cmd::EditCut,   .art = "wxART_CUT"},
    {.toolbar = "standard", .group = 20, .order = 20, .command = cmd::EditCopy,  .art = "wxART_COPY"},
    {.toolbar = "standard", .group = 20, .order = 30, .command = cmd::EditPaste, .art = "wxART_PASTE"},
    {.toolbar = "standard", .group = 30, .order = 10, .command = cmd::EditUndo,  .art = "wxART_UNDO"},
    {.toolbar = "standard", .group = 30, .order = 20, .command = cmd::EditRedo,  .art = "wxART_REDO"},
    {.toolbar = "standard", .group = 60, .order = 10, .command = cmd::DocumentTypeTool, .art = "wxART_NORMAL_FILE", .dropDown = true},
    {.toolbar = "standard", .group = 60, .order = 20, .command = cmd::EditorFont, .art = "wxART_EDIT", .dropDown = true},
    {.toolbar = "standard", .group = 60, .order = 30, .command = cmd::ToolbarsTool, .art = "wxART_REPORT_VIEW", .dropDown = true},
};
// clang-format on

} // namespace

// Every call returns the same object.
const SubsystemDescriptor& Descriptor()
{
    // These are function-local statics, built on the first call. They live as long as the static
    // descriptor that names them.
    static const NamedCommandTable kCommands[] = {
        { u"application", AppCommands() },
        { u"tools", ToolCommands() },
    };
    // Three string tables: the application's, the tools' and the options pages'.
    static const StringTableView kStrings[] = { AppStrings(), ToolStrings(), OptionsStrings() };
    // The output pane's five keys are listed here alongside the application's own, so the
    // application descriptor carries them.
    static const SettingRow kSettings[] = {
        RowOf(keys::Path),
        RowOf(keys::AutoTerm),
        RowOf(keys::AllowMultipleInst),
        RowOf(keys::IE),
        RowOf(keys::Opera),
        RowOf(keys::Chrome),
        RowOf(keys::Mozilla),
        RowOf(keys::AutoTags),
        RowOf(keys::FirstRun),
        RowOf(keys::TrayIcon),
        RowOf(keys::AutosaveFiles),
        RowOf(keys::AutosavePeriod),
        RowOf(keys::ShowSplash),
        RowOf(keys::ReloadProject),
        RowOf(keys::ReloadProjectPath),
        RowOf(keys::WPL),
        RowOf(keys::LayoutPerspective),
        RowOf(keys::LayoutVersion),
        RowOf(keys::LayoutDocumentTabs),
        RowOf(keys::LayoutStatusBar),
        RowOf(keys::OutputFontFace),
        RowOf(keys::OutputFontSize),
        RowOf(keys::OutputTextColour),
        RowOf(keys::OutputBackColour),
        RowOf(keys::OutputFontWeight),
        RowOf(keys::FileAlreadyOpenNotify),
        RowOf(keys::HTPasteAskAlways),
        RowOf(keys::GenFTPListAskAgain),
        RowOf(keys::FileOutsideAskAgain),
    };
    // Designated initializers name each field, so any field left out keeps its default.
    static const SubsystemDescriptor descriptor {
        .name = u"application",
        .commands = kCommands,
        .strings = kStrings,
        .settings = kSettings,
        .menus = kMenus,
        .menuEntries = kMenuEntries,
        .toolbarEntries = kToolbarEntries,
    };
    return descriptor;
}

SubsystemList AllSubsystems()
{
    // This list is built once, with the application first. The menu merge, the toolbar merge and
    // the string registration below all walk this list in this order.
    static const SubsystemDescriptor* const list[] = {
        &Descriptor(),
        &documents::Descriptor(),
        &html::Descriptor(),
        &search::Descriptor(),
        &workspace::Descriptor(),
        &inet::Descriptor(),
    };
    // Returning the static array keeps what the list refers to valid after the function returns.
    return list;
}

void RegisterSubsystemStrings()
{
    // Every subsystem in the list puts its string tables into the single StringTable instance.
    RegisterStringsOf(AllSubsystems(), StringTable::Instance());
}

// Three cases are tried in turn. The About command builds its text from the format and title
// strings and appends "...". A row with its own menuText uses that text. Any other row loads the
// string whose id equals the command id and keeps its tooltip part.
std::u16string MenuTextOf(const CommandInfo& row)
{
    // "About Nimbra Writer...": the program's name comes from the string table, not from the row.
    if (row.id == cmd::AppAbout)
        return FormatString1(LoadStr(str::AboutFormat), LoadStr(str::AppTitle)) + u"...";
    // An empty menuText counts as none.
    if (!row.menuText.empty()) return std::u16string(row.menuText);
    return std::u16string(TooltipPart(LoadStr(StrId { row.id.value })));
}

std::vector<Menu> MainMenuLayout(std::vector<MenuProblem>* problems)
{
    // The merge is given functions rather than texts, so it asks for each row's label and prompt
    // through MenuTextOf and PromptStringFor.
    const MenuTexts texts { .label = &MenuTextOf, .promptString = &PromptStringFor };
    // `problems` is passed through unchanged, for MergeMenus to report into.
    return MergeMenus(AllSubsystems(), texts, problems);
}

std::vector<ToolbarContribution> MainToolbar(std::string_view toolbar)
{
    // `toolbar` selects the toolbar by its key, such as the "standard" used in kToolbarEntries.
    return MergeToolbar(AllSubsystems(), toolbar);
}

} // namespace nw::app
