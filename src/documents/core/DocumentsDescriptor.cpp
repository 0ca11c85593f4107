// The documents subsystem's descriptor.
#include "documents/core/DocumentsDescriptor.h"
#include "documents/core/EditorOptions.h"

#include "documents/core/DocumentCommands.h"
#include "documents/core/DocumentSettings.h"
#include "documents/core/DocumentTypes.h"
#include "documents/core/EditorCommands.h"
#include "documents/core/FilePairs.h"
#include "documents/core/FilePairsPage.h"
#include "documents/core/LifecycleCommands.h"
#include "documents/core/OutlineView.h"
#include "documents/core/PrintSettings.h"
#include "documents/core/SaveAsTemplate.h"

namespace nw::documents
{
namespace
{

using Kind = MenuEntryKind;

// clang-format off
constexpr MenuContribution kMenuEntries[] = {
    // menu             group order kind            command
    {"file",            10,   50,   Kind::Command,  cmd::OpenPairFile},
    {"file",            20,   10,   Kind::Command,  cmd::FileSave},
    {"file",            20,   30,   Kind::Command,  cmd::SaveAsToFtp},
    {"file",            20,   40,   Kind::Command,  cmd::SaveAsTemplate},
    {"file",            40,   10,   Kind::Command,  cmd::UploadCurrentFile},
    {"file",            40,   20,   Kind::Command,  cmd::BrowseFileFolder},
    {"file",            50,   10,   Kind::Submenu,  {}, "file.encoding", u"&Encoding"},
    {"file",            50,   20,   Kind::Submenu,  {}, "file.lineends", u"&Line Ends"},
    {"file.encoding",   10,    5,   Kind::Command,  cmd::EncodingForSaving},
    {"file.encoding",   10,   10,   Kind::Command,  cmd::EncodingAnsi},
    {"file.encoding",   10,   20,   Kind::Command,  cmd::EncodingUnicode},
    {"file.encoding",   10,   30,   Kind::Command,  cmd::EncodingUtf8},
    {"file.encoding",   10,   40,   Kind::Command,  cmd::EncodingUtf8NoBom},
    {"file.encoding",   20,   10,   Kind::Submenu,  {}, "file.encoding.reopen", u"&Reopen With Encoding"},
    {"file.encoding.reopen", 10, 10, Kind::Command, cmd::ReopenUtf8},
    {"file.encoding.reopen", 10, 20, Kind::Command, cmd::ReopenUtf16},
    {"file.encoding.reopen", 20,  0, Kind::Command, CmdId{cmd::ReopenFirstPage.value + 0}},
    {"file.encoding.reopen", 20,  1, Kind::Command, CmdId{cmd::ReopenFirstPage.value + 1}},
    {"file.encoding.reopen", 20,  2, Kind::Command, CmdId{cmd::ReopenFirstPage.value + 2}},
    {"file.encoding.reopen", 20,  3, Kind::Command, CmdId{cmd::ReopenFirstPage.value + 3}},
    {"file.encoding.reopen", 20,  4, Kind::Command, CmdId{cmd::ReopenFirstPage.value + 4}},
    {"file.encoding.reopen", 20,  5, Kind::Command, CmdId{cmd::ReopenFirstPage.value + 5}},
    {"file.encoding.reopen", 20,  6, Kind::Command, CmdId{cmd::ReopenFirstPage.value + 6}},
    {"file.encoding.reopen", 20,  7, Kind::Command, CmdId{cmd::ReopenFirstPage.value + 7}},
    {"file.encoding.reopen", 20,  8, Kind::Command, CmdId{cmd::ReopenFirstPage.value + 8}},
    {"file.encoding.reopen", 20,  9, Kind::Command, CmdId{cmd::ReopenFirstPage.value + 9}},
    {"file.encoding.reopen", 20, 10, Kind::Command, CmdId{cmd::ReopenFirstPage.value + 10}},
    {"file.encoding.reopen", 20, 11, Kind::Command, CmdId{cmd::ReopenFirstPage.value + 11}},
    {"file.encoding.reopen", 20, 12, Kind::Command, CmdId{cmd::ReopenFirstPage.value + 12}},
    {"file.lineends",   10,   10,   Kind::Command,  cmd::LineEndCrLf},
    {"file.lineends",   10,   20,   Kind::Command,  cmd::LineEndCr},
    {"file.lineends",   10,   30,   Kind::Command,  cmd::LineEndLf},
    // One check item per listed type, built from the language templates when they are (re)loaded.
    {"view",            20,   30,   Kind::WindowSubmenu, {}, "document-types", u"Document Type"},
    {"tools",           10,   10,   Kind::Command,  cmd::HtmlTidy},
    {"tools",           10,   20,   Kind::Command,  cmd::UpdateOutline},
    {"tools",           10,   30,   Kind::Command,  cmd::RecompileLexerTemplates},
    // The editor's own commands.
    {"file",            55,   10,   Kind::Command,  cmd::PageSetup},
    {"file",            55,   20,   Kind::Command,  cmd::PrintPreview},
    {"file",            55,   30,   Kind::Command,  cmd::Print},
    {"file",            55,   40,   Kind::Command,  cmd::PrintDirect},
    {"edit",            35,   10,   Kind::Command,  cmd::Find},
    {"edit",            35,   20,   Kind::Command,  cmd::Replace},
    {"edit",            35,   30,   Kind::Command,  cmd::FindNext},
    {"edit",            35,   40,   Kind::Command,  cmd::FindPrevious},
    {"edit",            35,   50,   Kind::Command,  cmd::IncrementalSearch},
    {"edit",            35,   60,   Kind::Command,  cmd::ActivateFindTool},
    {"edit",            35,   70,   Kind::Command,  cmd::CopyToFindTool},
    {"edit",            36,   10,   Kind::Command,  cmd::GoToLine},
    {"edit",            36,   20,   Kind::Submenu,  {}, "edit.bookmarks", u"&Bookmarks"},
    {"edit.bookmarks",  10,   10,   Kind::Command,  cmd::ToggleBookmark},
    {"edit.bookmarks",  10,   20,   Kind::Command,  cmd::NextBookmark},
    {"edit.bookmarks",  10,   30,   Kind::Command,  cmd::PreviousBookmark},
    {"edit.bookmarks",  20,   10,   Kind::Command,  cmd::BookmarkList},
    {"edit",            45,   10,   Kind::Submenu,  {}, "edit.case", u"Change &Case"},
    {"edit.case",       10,   10,   Kind::Command,  cmd::ToLower},
    {"edit.case",       10,   20,   Kind::Command,  cmd::ToUpper},
    {"edit.case",       10,   30,   Kind::Command,  cmd::Capitalize},
    {"edit.case",       10,   40,   Kind::Command,  cmd::InvertCase},
    {"edit",            45,   20,   Kind::Submenu,  {}, "edit.lines", u"&Lines"},
    {"edit.lines",      10,   10,   Kind::Command,  cmd::Indent},
    {"edit.lines",      10,   20,   Kind::Command,  cmd::Unindent},
    {"edit.lines",      20,   10,   Kind::Command,  cmd::DuplicateLine},
    {"edit.lines",      20,   20,   Kind::Command,  cmd::JoinLines},
    {"edit.lines",      20,   30,   Kind::Command,  cmd::JoinAndFormat},
    {"edit.lines",      20,   40,   Kind::Command,  cmd::FormatLongLines},
    {"edit.lines",      20,   50,   Kind::Command,  cmd::SortText},
    {"edit.lines",      30,   10,   Kind::Command,  cmd::TabsToSpaces},
    {"edit.lines",      30,   20,   Kind::Command,  cmd::SpacesToTabs},
    {"edit",            45,   30,   Kind::Submenu,  {}, "edit.convert", u"Con&vert"},
    {"edit.convert",    10,   10,   Kind::Command,  cmd::OemToAnsi},
    {"edit.convert",    10,   20,   Kind::Command,  cmd::AnsiToOem},
    {"edit.convert",    10,   30,   Kind::Command,  cmd::Transliterate},
    {"edit",            50,   10,   Kind::Command,  cmd::OpenFileAtCaret},
    {"edit",            50,   20,   Kind::Command,  cmd::CopyFileTo},
    {"view",            25,   10,   Kind::Command,  cmd::WordWrap},
    {"view",            25,   20,   Kind::Command,  cmd::LineNumbers},
    {"view",            25,   30,   Kind::Command,  cmd::ShowWhitespace},
    {"help",            15,   10,   Kind::Command,  cmd::HelpLookup},
    {"tools",           15,   10,   Kind::Command,  cmd::ImageMapper},
    {"tools",           15,   20,   Kind::Command,  cmd::GradientTextMaker},
};
// clang-format on

constexpr ToolbarContribution kToolbarEntries[] = {
    { "standard", 10, 30, cmd::FileSave, "wxART_FILE_SAVE" },
    { .toolbar = "standard", .group = 45, .order = 10, .command = cmd::Find, .art = "wxART_FIND" },
    { .toolbar = "standard",
        .group = 45,
        .order = 20,
        .command = cmd::Replace,
        .art = "wxART_FIND_AND_REPLACE" },
    { .toolbar = "standard", .group = 45, .order = 30, .command = cmd::Print, .art = "wxART_PRINT" },
};

} // namespace

// Every call returns the same function-local static descriptor, which is built on the first call;
// C++ makes that first initialisation happen once even with concurrent callers. The menu and
// toolbar tables are constexpr at namespace scope and so are constant-initialised. The command,
// string and setting tables come from calls into other files and are therefore built here. All of
// them sit in static storage, so whatever view of them the descriptor keeps stays valid for the
// rest of the program. Nothing in this function reads settings or templates.
const SubsystemDescriptor& Descriptor()
{
    // Built on first use: the rows read keys of other files, whose initialisation order is not ours.
    static const NamedCommandTable kCommands[] = {
        { u"document", DocumentCommands() },
        { u"lifecycle", LifecycleCommands() },
        { u"editor", EditorCommands() },
    };
    // There are four string tables but only three command tables. FilePairsPage contributes texts
    // without a command table of its own here. EditorStrings includes the status-pane strings and
    // the find and replace messages, not only the menu prompts.
    static const StringTableView kStrings[]
        = { DocumentStrings(), LifecycleStrings(), EditorStrings(), FilePairsPageStrings() };
    // Each row is built from a key declared elsewhere, together with its default. NewDocLineEnds
    // therefore carries whichever platform default the build chose: 0 under _WIN32 and 2
    // otherwise. AnsiCodePage is the shared key from sharedkeys, so this row and the application's
    // describe the same stored value. The keys come from several of this subsystem's headers:
    // document settings, document types, file pairs, templates, the editor, printing and the
    // outline pane. A key read by one of them but left out of this list is not described by this
    // subsystem.
    static const SettingRow kSettings[] = {
        RowOf(keys::BackupMode),
        RowOf(keys::LockOpenFiles),
        RowOf(keys::ShowFullPath),
        RowOf(keys::MRUCount),
        RowOf(keys::AnsiCodePage),
        RowOf(keys::PlainAsciiAsAnsi),
        RowOf(keys::URLFileDlgFilter),
        RowOf(keys::LargeFileThreshold),
        RowOf(keys::NewDocEncoding),
        RowOf(keys::NewDocLineEnds),
        RowOf(keys::DefDocType),
        RowOf(keys::FilePairsEntries),
        RowOf(keys::TemplatesFolder),
        RowOf(keys::SortText),
        RowOf(keys::AutoIndent),
        RowOf(keys::FormatMargin),
        RowOf(keys::TabSize),
        RowOf(keys::EditorFontFace),
        RowOf(keys::EditorFontSize),
        RowOf(keys::UseTabs),
        RowOf(keys::IndentSize),
        RowOf(keys::WordWrap),
        RowOf(keys::LineNumbers),
        RowOf(keys::ShowWhitespace),
        RowOf(keys::CaretColour),
        RowOf(keys::SelectionColour),
        RowOf(keys::ExtHelpFile),
        RowOf(keys::FindMatchCase),
        RowOf(keys::FindWholeWord),
        RowOf(keys::FindPattern),
        RowOf(keys::FindWrap),
        RowOf(keys::ColourTips),
        RowOf(keys::TagTips),
        RowOf(keys::CurrentDirectoryFollowsDoc),
        RowOf(keys::PrintHeader),
        RowOf(keys::PrintFooter),
        RowOf(keys::PrintMarginTop),
        RowOf(keys::PrintMarginLeft),
        RowOf(keys::PrintMarginRight),
        RowOf(keys::PrintMarginBottom),
        RowOf(keys::OutlineSingleClick),
        RowOf(keys::OutlineBoldCurrent),
        RowOf(keys::OutlineBackground),
        RowOf(keys::OutlineShowExtraInfo),
        RowOf(keys::OutlineExtraInfoText),
        RowOf(keys::OutlineInterval1),
        RowOf(keys::OutlineInterval2),
        RowOf(keys::OutlineThresholdSize1),
        RowOf(keys::OutlineThresholdSize2),
        RowOf(keys::OutlineThresholdSize3),
        RowOf(keys::OutlineManualUpdate),
    };
    // The designated initialisers must follow the member order of SubsystemDescriptor, as C++20
    // requires. An empty .menus means no new top-level menus. Every entry lands in the "file",
    // "edit", "view", "tools" or "help" menus, or in a submenu that kMenuEntries itself opens:
    // file.encoding, file.lineends, file.encoding.reopen, edit.bookmarks, edit.case, edit.lines,
    // edit.convert and document-types. Entries sort by group, then by order. For example, the
    // thirteen reopen-with-code-page commands, ReopenFirstPage+0 to +12, share group 20 with
    // orders 0 to 12. Toolbar entries name their images by wxWidgets art ids.
    static const SubsystemDescriptor descriptor {
        .name = u"documents",
        .commands = kCommands,
        .strings = kStrings,
        .settings = kSettings,
        .menus = {},
        .menuEntries = kMenuEntries,
        .toolbarEntries = kToolbarEntries,
    };
    // A reference to the static is returned, so callers may keep it for the program's lifetime.
    return descriptor;
}

} // namespace nw::documents
