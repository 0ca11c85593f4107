// Rows and texts of the workspace commands, the workspace questions and the workspace bar's tabs.
#include "workspace/core/WorkspaceStrings.h"

#include <algorithm>
#include <iterator>

namespace nw::workspace
{
namespace
{

// Each row gives the command id, its menu text, an empty key (no default key) and its enable rule
// and key scope. CloseWorkspace alone uses EnableRule::Custom; all the others use Always. Every
// command is scoped to the frame.
constexpr CommandInfo kWorkspaceCommands[] = {
    // id                          menu text                          key   enable              scope
    { cmd::OpenWorkspace, u"Open Workspace...", u"", EnableRule::Always, KeyScope::Frame },
    { cmd::SaveWorkspace, u"Save Workspace", u"", EnableRule::Always, KeyScope::Frame },
    { cmd::CloseWorkspace, u"Close Workspace", u"", EnableRule::Custom, KeyScope::Frame },
    { cmd::RecentWorkspaces, u"Recent Workspaces", u"", EnableRule::Always, KeyScope::Frame },
    { cmd::PickFilesFromWorkspace, u"Pick Files From Workspace...", u"", EnableRule::Always,
        KeyScope::Frame },
    // The pop-up items share the prompt of the first of their range.
    { cmd::RecentWorkspaceFirst, u"Recent Workspace", u"", EnableRule::Always, KeyScope::Frame },
    { cmd::PickFilesFirst, u"Recent Workspace", u"", EnableRule::Always, KeyScope::Frame },
};

// The rows are looked up by StrId, and "%1" marks where the caller puts a name or a list. The
// command rows at the end reuse each command's number as a StrId, so a command's id also finds its
// prompt. Most of those prompts hold a longer description and a short name separated by a newline.
// The last two items have only the description.
constexpr StringEntry kWorkspaceStrings[] = {
    { str::EditFiltersEntry, u"[Edit Filters...]" },
    { str::SwitchToNewWorkspace, u"Do you want to switch to the workspace you have just created?" },
    { str::WorkspaceFilesLeftOut,
        u"The selection contains one or more workspace files. Workspace files cannot be added to another "
        u"workspace." },
    { str::EmptyNewWorkspace,
        u"No files was added to the new workspace. Do you still want to create an empty workspace?" },
    { str::WorkspaceFilter, u"Workspace Files (*.nbw)|*.nbw||" },
    { str::CloseAllDocuments, u"Do you want to close all the open documents?" },
    { str::OverwriteWithEmpty,
        u"No files are currently open. You are about to overwrite an existing workspace file with an empty "
        u"workspace. Are you sure you want to proceed?" },
    { str::SaveChangedWorkspace,
        u"You have opened or closed files in the current workspace \"%1\". Do you want to save the current "
        u"state "
        u"of the workspace?" },
    { str::RevertWorkspace, u"Do you want to revert to previously saved workspace \"%1\"?" },
    { str::NotSaved, u"<not saved>" },
    { str::FilesNotLoaded,
        u"The following workspace file(s) could not be loaded:\n\n%1\n\nRemove these files from the "
        u"workspace?\n\n"
        u"Note: you can leave the files in the workspace and try to reload them later (select File -> Reload "
        u"in the "
        u"menu); until then such files are read-only.\nWith remote files, you may need to check your "
        u"Internet "
        u"connection." },
    { str::ReplaceMirror,
        u"The file\n\"%1\"\nalready exists. Do you want to replace it with a copy existing at the remote "
        u"location?" },
    { str::ReplaceMirrorAskAgain,
        u"Ask me every time an existing file is about to be overwritten while opening this workspace" },
    { str::FilesTab, u"Files" },
    { str::LibraryTab, u"Library" },
    { str::ProjectTab, u"Project" },
    { str::ThemesTab, u"Themes" },
    { str::OutlineTab, u"Outline" },
    { str::ClassicTabs, u"Classic Tabs" },
    { str::TabsOnLeft, u"Tabs on Left" },
    { str::TabsOnTop, u"Tabs on Top" },
    { str::TabsOnRight, u"Tabs on Right" },
    { str::TabsOnBottom, u"Tabs on Bottom" },
    { str::WorkspaceBar, u"Workspace" },
    { StrId { cmd::OpenWorkspace.value },
        u"Open a workspace file with its documents and layout\nOpen Workspace" },
    { StrId { cmd::SaveWorkspace.value },
        u"Save the open documents and the layout as a workspace\nSave Workspace" },
    { StrId { cmd::CloseWorkspace.value },
        u"Close the workspace and return to the default workspace\nClose Workspace" },
    { StrId { cmd::RecentWorkspaces.value }, u"Open a recently used workspace\nRecent Workspaces" },
    { StrId { cmd::PickFilesFromWorkspace.value },
        u"Open some of the files of a recently used workspace\nPick Files From Recent Workspace" },
    { StrId { cmd::RecentWorkspaceFirst.value }, u"Opens the selected workspace" },
    { StrId { cmd::PickFilesFirst.value }, u"Shows a dialog to select and open file(s) from this workspace" },
};

} // namespace

CommandTableView WorkspaceCommands()
{
    // The view refers to a constexpr array with static storage, so it stays valid for the whole
    // run.
    return kWorkspaceCommands;
}

// The view refers to the same static string table that WorkspaceText searches.
StringTableView WorkspaceStrings()
{
    return kWorkspaceStrings;
}

std::u16string_view WorkspaceText(StrId id) noexcept
{
    // The lookup goes through this file's table only; ids defined elsewhere are not found here.
    return TextIn(kWorkspaceStrings, id);
}

} // namespace nw::workspace
