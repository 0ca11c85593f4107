// The workspace subsystem's descriptor.
#include "workspace/core/WorkspaceDescriptor.h"

#include "workspace/core/ColourThemes.h"

#include "workspace/core/WorkspaceStrings.h"

namespace nw::workspace
{
namespace
{

using Kind = MenuEntryKind;

// The workspace group of the File menu sits between the save group and the upload group. The two
// recent-workspace lists are submenus the window fills when they open.
// clang-format off
constexpr MenuContribution kMenuEntries[] = {
    {"file", 30, 10, Kind::Command, cmd::OpenWorkspace},
    {"file", 30, 20, Kind::Command, cmd::SaveWorkspace},
    {"file", 30, 30, Kind::Command, cmd::CloseWorkspace},
    {"file", 30, 40, Kind::WindowSubmenu, cmd::RecentWorkspaces, "recent-workspaces"},
    {"file", 30, 50, Kind::WindowSubmenu, cmd::PickFilesFromWorkspace, "pick-files-from-workspace", u"Pick Files From Recent Workspace"},
};

// Pop-up tools: each opens its list of recent workspaces under the button.
constexpr ToolbarContribution kToolbarEntries[] = {
    {.toolbar = "standard", .group = 40, .order = 10, .command = cmd::RecentWorkspaces, .art = "wxART_FOLDER_OPEN", .dropDown = true},
    {.toolbar = "standard", .group = 40, .order = 20, .command = cmd::PickFilesFromWorkspace, .art = "wxART_LIST_VIEW", .dropDown = true},
};
// clang-format on

} // namespace

const SubsystemDescriptor& Descriptor()
{
    static const NamedCommandTable kCommands[] = { { u"workspace", WorkspaceCommands() } };
    static const StringTableView kStrings[] = { WorkspaceStrings() };
    static const SettingRow kSettings[] = {
        RowOf(keys::WorkspaceFile),
        RowOf(keys::WspFiles),
        RowOf(keys::ReloadWsp),
        RowOf(keys::AutoSaveProject),
        RowOf(keys::RecentWorkspaces),
        RowOf(keys::RecentProjects),
        RowOf(keys::ShowTags),
        RowOf(keys::ShowProject),
        RowOf(keys::ShowThemes),
        RowOf(keys::ShowOutline),
        RowOf(keys::TabOrientation),
        RowOf(keys::ActiveWspPane),
        RowOf(keys::ThemesTopIndex),
        RowOf(keys::ThemesSelectedItem),
    };
    static const SubsystemDescriptor descriptor {
        .name = u"workspace",
        .commands = kCommands,
        .strings = kStrings,
        .settings = kSettings,
        .menus = {},
        .menuEntries = kMenuEntries,
        .toolbarEntries = kToolbarEntries,
    };
    return descriptor;
}

} // namespace nw::workspace
