// Rows of the application's commands, their prompts, and the main menu layout.
#include "app/core/AppCommands.h"

#include "app/core/Subsystems.h"
#include "app/core/ToolCommands.h"
#include "documents/core/DocumentCommands.h"
#include "documents/core/LifecycleCommands.h"
#include "html/core/HtmlCommands.h"

namespace nw::app
{
namespace
{

// Rows of this program's own commands. FindCommand scans them in order and returns the first row
// whose id matches. FileNew and EmptyDocument share their menu text, but only FileNew has a key
// and a toolkit id. The edit commands are the only rows scoped to KeyScope::View; every other row
// uses KeyScope::Frame. Check rows give 0 as the toolkit id explicitly because the kind comes
// after it in the row.
constexpr CommandInfo kAppCommands[] = {
    // id                 menu text              key             enable                    scope toolkit id
    { cmd::FileNew, u"&Empty document", u"Ctrl+N", EnableRule::Always, KeyScope::Frame, stock::New },
    { cmd::EmptyDocument, u"&Empty document", u"", EnableRule::Always, KeyScope::Frame },
    { cmd::FileOpen, u"&Open...", u"Ctrl+O", EnableRule::Always, KeyScope::Frame, stock::Open },
    { cmd::FileClose, u"&Close", u"Ctrl+F4", EnableRule::HasDocument, KeyScope::Frame, stock::Close },
    { cmd::FileSaveAs, u"Save &As...", u"", EnableRule::HasDocument, KeyScope::Frame, stock::SaveAs },
    { cmd::SaveAll, u"Save All", u"Ctrl+Shift+S", EnableRule::Always, KeyScope::Frame },
    { cmd::CloseAll, u"Close All", u"", EnableRule::Always, KeyScope::Frame },
    { cmd::RecentFirst, u"Recent File", u"", EnableRule::Always, KeyScope::Frame, stock::File1 },
    { cmd::AppExit, u"E&xit", u"Alt+F4", EnableRule::Always, KeyScope::Frame, stock::Exit },
    { cmd::EditUndo, u"&Undo", u"Ctrl+Z", EnableRule::Custom, KeyScope::View, stock::Undo },
    { cmd::EditRedo, u"&Redo", u"Ctrl+Y", EnableRule::Custom, KeyScope::View, stock::Redo },
    { cmd::EditCut, u"Cu&t", u"Ctrl+X", EnableRule::HasSelection, KeyScope::View, stock::Cut },
    { cmd::EditCopy, u"&Copy", u"Ctrl+C", EnableRule::HasSelection, KeyScope::View, stock::Copy },
    { cmd::EditPaste, u"&Paste", u"Ctrl+V", EnableRule::Custom, KeyScope::View, stock::Paste },
    { cmd::EditSelectAll, u"Select &All", u"Ctrl+A", EnableRule::HasDocument, KeyScope::View,
        stock::SelectAll },
    { cmd::AppAbout, u"&About %AppName%...", u"", EnableRule::Always, KeyScope::Frame, stock::About },
    { cmd::HelpTopics, u"Help Topics", u"F1", EnableRule::Always, KeyScope::Frame, stock::HelpContents },
    { cmd::FindInFiles, u"Find In Files...", u"Ctrl+Shift+F", EnableRule::Always, KeyScope::Frame },
    { cmd::Options, u"&Options...", u"", EnableRule::Always, KeyScope::Frame },
    { cmd::WorkspaceBar, u"&Workspace", u"Alt+0", EnableRule::Custom, KeyScope::Frame, 0,
        CommandKind::Check },
    { cmd::DocumentSelector, u"&Document Selector", u"", EnableRule::Custom, KeyScope::Frame, 0,
        CommandKind::Check },
    { cmd::OutputPane, u"&Output", u"Alt+2", EnableRule::Custom, KeyScope::Frame, 0, CommandKind::Check },
    { cmd::BrowserPreviewPane, u"&Browser Preview", u"Alt+3", EnableRule::Custom, KeyScope::Frame, 0,
        CommandKind::Check },
    { cmd::FullScreen, u"Fullscreen", u"", EnableRule::Custom, KeyScope::Frame, 0, CommandKind::Check },
    { cmd::RestoreDefaultLayout, u"Restore default layout", u"", EnableRule::Always, KeyScope::Frame },
    { cmd::DocumentTypeTool, u"Document Type", u"", EnableRule::Always, KeyScope::Frame },
    { cmd::EditorFont, u"Editor &Font...", u"", EnableRule::Always, KeyScope::Frame },
    { cmd::ToolbarsTool, u"&Toolbars...", u"", EnableRule::Always, KeyScope::Frame },
    { cmd::WindowSplit, u"&Split", u"", EnableRule::HasDocument, KeyScope::Frame, stock::WindowSplit },
    { cmd::TabClose, u"Close", u"", EnableRule::Always, KeyScope::Frame },
    { cmd::TabReload, u"Reload Now", u"", EnableRule::HasPath, KeyScope::Frame },
    { cmd::TabSave, u"Save", u"", EnableRule::Always, KeyScope::Frame },
    { cmd::TabOpenFolder, u"Open File Folder...", u"", EnableRule::Always, KeyScope::Frame },
    { cmd::TabCloseOthers, u"Close Other Files", u"", EnableRule::Always, KeyScope::Frame },
};

// Strings by id. Command prompts are stored under the command's own number through StrId {
// cmd.value }, so a command's prompt is found by its id. In most prompts the text before '\n' is a
// sentence and the part after it repeats the menu name without the & marker; the RecentFirst
// prompt has no '\n' part. The plain string ids (title, idle message, about format and others)
// share this table with the prompts.
constexpr StringEntry kAppStrings[] = {
    { str::AppTitle, u"Nimbra Writer" },
    { str::IdleMessage, u"Ready; Alt+Left click select a tag or tag scope in HTML files." },
    { str::AboutFormat, u"About %1" },
    { str::InitialisingGui, u"Initialising GUI..." },
    { str::ReloadingWorkspace, u"Reloading workspace..." },
    { str::ConfigureFonts, u"Configure Fonts..." },
    { StrId { cmd::DocumentTypeTool.value }, u"Change the type of the active document\nDocument Type" },
    { StrId { cmd::EditorFont.value }, u"Choose the font of the editor\nEditor Font" },
    { StrId { cmd::ToolbarsTool.value }, u"Show or hide the toolbars and panes\nToolbars" },
    { StrId { cmd::FileNew.value }, u"Create a new empty document\nNew" },
    { StrId { cmd::EmptyDocument.value }, u"Create a new empty document\nEmpty document" },
    { StrId { cmd::FileOpen.value }, u"Open an existing document\nOpen" },
    { StrId { cmd::FileClose.value }, u"Close the active document\nClose" },
    { StrId { cmd::FileSaveAs.value }, u"Save the active document with a new name\nSave As" },
    { StrId { cmd::SaveAll.value }, u"Save all modified documents\nSave All" },
    { StrId { cmd::CloseAll.value }, u"Close all documents\nClose All" },
    { StrId { cmd::RecentFirst.value }, u"Open this document" },
    { StrId { cmd::AppExit.value }, u"Quit the application; prompts to save documents\nExit" },
    { StrId { cmd::EditUndo.value }, u"Undo the last action\nUndo" },
    { StrId { cmd::EditRedo.value }, u"Redo the previously undone action\nRedo" },
    { StrId { cmd::EditCut.value }, u"Cut the selection and put it on the Clipboard\nCut" },
    { StrId { cmd::EditCopy.value }, u"Copy the selection and put it on the Clipboard\nCopy" },
    { StrId { cmd::EditPaste.value }, u"Insert Clipboard contents\nPaste" },
    { StrId { cmd::EditSelectAll.value }, u"Select the entire document\nSelect All" },
    { StrId { cmd::AppAbout.value }, u"Display program information, version number and copyright\nAbout" },
    { StrId { cmd::HelpTopics.value }, u"List Help topics\nHelp Topics" },
    { StrId { cmd::FindInFiles.value }, u"Search for text in many files\nFind In Files" },
    { StrId { cmd::Options.value }, u"Change the program's settings\nOptions" },
    { StrId { cmd::WorkspaceBar.value }, u"Show or hide the workspace bar\nWorkspace" },
    { StrId { cmd::DocumentSelector.value }, u"Show or hide the document selector\nDocument Selector" },
    { StrId { cmd::OutputPane.value }, u"Show or hide the output pane\nOutput" },
    { StrId { cmd::BrowserPreviewPane.value }, u"Show or hide the browser preview\nBrowser Preview" },
    { StrId { cmd::FullScreen.value }, u"Switch full screen mode on or off\nFullscreen" },
    { StrId { cmd::RestoreDefaultLayout.value },
        u"Restore the default layout of bars and panes\nRestore default layout" },
    { StrId { cmd::WindowSplit.value }, u"Split the active window into panes\nSplit" },
    { StrId { cmd::TabClose.value }, u"Close the document\nClose" },
    { StrId { cmd::TabReload.value }, u"Reload the document from its file\nReload Now" },
    { StrId { cmd::TabSave.value }, u"Save the document\nSave" },
    { StrId { cmd::TabOpenFolder.value }, u"Open the folder of the document\nOpen File Folder" },
    { StrId { cmd::TabCloseOthers.value }, u"Close all other documents\nClose Other Files" },
    { str::DocumentNotSaved, u"Cannot complete operation because the document has not been saved." },
};

} // namespace

// Returns a view over the static array above, valid for the whole program.
CommandTableView AppCommands()
{
    return kAppCommands;
}

// Returns a view over the static string array, likewise valid for the whole program.
StringTableView AppStrings()
{
    return kAppStrings;
}

// A linear scan in table order: the first row with a matching id wins, and nullptr means the table
// has no such row. The cost grows with the table's length.
const CommandInfo* FindCommand(CommandTableView table, CmdId id) noexcept
{
    for (const auto& row : table)
        if (row.id == id) return &row;
    return nullptr;
}

// Built once, on the first call, from every subsystem; the static initialization is thread-safe.
// Later calls return a span over the same vector, which stays valid for the rest of the run.
std::span<const NamedCommandTable> AllCommandTables()
{
    static const std::vector<NamedCommandTable> tables = CommandTablesOf(AllSubsystems());
    return tables;
}

const CommandInfo* FindAnyCommand(CmdId id) noexcept
{
    // Goes through FindCommandIn on AllSubsystems() directly, rather than through the vector
    // cached by AllCommandTables.
    return FindCommandIn(AllSubsystems(), id);
}

} // namespace nw::app
