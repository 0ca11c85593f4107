// Command rows, numbered texts and settings of the workspace commands and the workspace bar.
#pragma once

#include "base/core/CommandTable.h"
#include "base/core/Settings.h"
#include "base/core/SharedSettings.h"
#include "base/core/StringTable.h"

#include <cstdint>
#include <string_view>

namespace nw::workspace
{

namespace cmd
{
inline constexpr CmdId PickFilesFromWorkspace { 27034 };
inline constexpr CmdId RecentWorkspaces { 27035 };
inline constexpr CmdId OpenWorkspace { 27027 };
inline constexpr CmdId SaveWorkspace { 27028 };
inline constexpr CmdId CloseWorkspace { 27029 };
// Items of the two pop-up tools: the n-th recent workspace, n from 0 to 9.
inline constexpr CmdId RecentWorkspaceFirst { 30600 };
inline constexpr CmdId RecentWorkspaceLast { 30609 };
inline constexpr CmdId PickFilesFirst { 30610 };
inline constexpr CmdId PickFilesLast { 30619 };
} // namespace cmd

namespace str
{
inline constexpr StrId EditFiltersEntry { 318 };
inline constexpr StrId SwitchToNewWorkspace { 360 };
inline constexpr StrId WorkspaceFilesLeftOut { 363 };
inline constexpr StrId EmptyNewWorkspace { 364 };
inline constexpr StrId WorkspaceFilter { 343 };
inline constexpr StrId CloseAllDocuments { 345 };
inline constexpr StrId OverwriteWithEmpty { 347 };
inline constexpr StrId SaveChangedWorkspace { 348 };
inline constexpr StrId RevertWorkspace { 357 };
inline constexpr StrId NotSaved { 366 };
inline constexpr StrId FilesNotLoaded { 370 };
inline constexpr StrId ReplaceMirror { 371 };
inline constexpr StrId ReplaceMirrorAskAgain { 372 };
inline constexpr StrId FilesTab { 30524 };
inline constexpr StrId LibraryTab { 30565 };
inline constexpr StrId ProjectTab { 30550 };
inline constexpr StrId ThemesTab { 30512 };
inline constexpr StrId OutlineTab { 30573 };
inline constexpr StrId ClassicTabs { 30558 };
inline constexpr StrId TabsOnLeft { 30560 };
inline constexpr StrId TabsOnTop { 30561 };
inline constexpr StrId TabsOnRight { 30562 };
inline constexpr StrId TabsOnBottom { 30563 };
inline constexpr StrId WorkspaceBar { 31003 };
} // namespace str

// The default extension of the workspace file dialog.
inline constexpr std::u16string_view kWorkspaceExtension = u"nbw";

namespace keys
{
inline constexpr const auto& WorkspaceFile = nw::sharedkeys::WorkspaceFile;
inline constexpr const auto& WspFiles = nw::sharedkeys::WspFiles;
inline constexpr const auto& ReloadWsp = nw::sharedkeys::ReloadWsp;
// Save a changed named workspace without asking.
inline constexpr SettingKey<std::int32_t> AutoSaveProject { u"Workspace", u"AutoSaveProject", 0 };
inline const SettingKey<Bytes> RecentWorkspaces { u"Workspace", u"Recent Workspaces", {} };
inline const SettingKey<Bytes> RecentProjects { u"Workspace", u"Recent Projects", {} };
// Which tabs of the workspace bar exist (Files always does).
inline constexpr SettingKey<std::int32_t> ShowTags { u"Workspace", u"ShowTags", 1 };
inline constexpr SettingKey<std::int32_t> ShowProject { u"Workspace", u"ShowProject", 1 };
inline constexpr SettingKey<std::int32_t> ShowThemes { u"Workspace", u"ShowThemes", 0 };
inline constexpr SettingKey<std::int32_t> ShowOutline { u"Workspace", u"ShowOutline", 1 };
// 0 left, 1 top, 2 right, 3 bottom; written when the bar is destroyed.
inline constexpr SettingKey<std::int32_t> TabOrientation { u"Workspace", u"TabOrientation", 3 };
// The selected tab position; written when the bar is destroyed.
inline constexpr SettingKey<std::int32_t> ActiveWspPane { u"Workspace", u"ActiveWspPane", 0 };
} // namespace keys

// The section under which the Pick Files dialog keeps its size and position.
inline constexpr std::u16string_view kPickFilesPlacementName = u"WkspFileSelector";

[[nodiscard]] CommandTableView WorkspaceCommands();
[[nodiscard]] StringTableView WorkspaceStrings();
// A text of WorkspaceStrings(), found without the shared table (so core works before registration).
[[nodiscard]] std::u16string_view WorkspaceText(StrId id) noexcept;

} // namespace nw::workspace
