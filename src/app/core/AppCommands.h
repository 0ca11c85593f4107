// The application's own commands and the menus built from them.
#pragma once

#include "base/core/CommandTable.h"
#include "base/core/StandardCommands.h"
#include "base/core/StringTable.h"

#include <span>
#include <string_view>

namespace nw::app
{

namespace cmd
{
inline constexpr const auto& FileNew = nw::stdcmd::FileNew;
inline constexpr CmdId EmptyDocument { 30072 };
inline constexpr const auto& FileOpen = nw::stdcmd::FileOpen;
inline constexpr const auto& FileClose = nw::stdcmd::FileClose;
inline constexpr const auto& FileSave = nw::stdcmd::FileSave; // its row is the document's
inline constexpr const auto& FileSaveAs = nw::stdcmd::FileSaveAs;
inline constexpr const auto& RecentFirst = nw::stdcmd::RecentFirst;
inline constexpr const auto& RecentLast = nw::stdcmd::RecentLast;
inline constexpr CmdId SaveAll { 30097 };
inline constexpr CmdId CloseAll { 30064 };
inline constexpr CmdId AppAbout { 57664 };
inline constexpr CmdId AppExit { 57665 };
inline constexpr const auto& EditCopy = nw::stdcmd::EditCopy;
inline constexpr const auto& EditCut = nw::stdcmd::EditCut;
inline constexpr const auto& EditPaste = nw::stdcmd::EditPaste;
inline constexpr const auto& EditSelectAll = nw::stdcmd::EditSelectAll;
inline constexpr const auto& EditUndo = nw::stdcmd::EditUndo;
inline constexpr const auto& EditRedo = nw::stdcmd::EditRedo;
inline constexpr CmdId BrowserPreviewPane { 30259 };
inline constexpr CmdId DocumentSelector { 30261 };
// The toolbar's drop-down tools; their commands open the tool's list (from the menu, too).
inline constexpr CmdId DocumentTypeTool { 30262 };
inline constexpr CmdId EditorFont { 30263 };
inline constexpr CmdId ToolbarsTool { 30265 };
inline constexpr CmdId FullScreen { 30267 };
inline constexpr CmdId OutputPane { 30272 };
inline constexpr CmdId RestoreDefaultLayout { 30275 };
inline constexpr CmdId WorkspaceBar { 30279 };
inline constexpr CmdId WindowSplit { 57653 };
inline constexpr CmdId HelpTopics { 57670 };
inline constexpr CmdId FindInFiles { 27016 };
inline constexpr CmdId Options { 22773 };
// Document selector bar (tab) commands.
inline constexpr CmdId TabClose { 30065 };
inline constexpr const auto& TabReload = nw::stdcmd::ReloadNow;
inline constexpr CmdId TabSave { 30099 };
inline constexpr CmdId TabOpenFolder { 30696 };
inline constexpr CmdId TabCloseOthers { 30697 };
} // namespace cmd

namespace str
{
inline constexpr StrId AppTitle { 57344 };
inline constexpr StrId IdleMessage { 57345 };
inline constexpr StrId AboutFormat { 365 };
inline constexpr StrId InitialisingGui { 30532 };
inline constexpr StrId ReloadingWorkspace { 30551 };
inline constexpr StrId DocumentNotSaved { 30518 };
inline constexpr StrId ConfigureFonts { 369 };
} // namespace str

// The toolkit's stock ids that the platform's standard commands map to; the window layer checks
// them against the toolkit's own constants at compile time.
namespace stock
{
using namespace nw::stock;
// Toolkit ids for commands whose own numbers the toolkit can't take and that have no stock id.
inline constexpr std::int32_t WindowSplit = 32001;
} // namespace stock

[[nodiscard]] CommandTableView AppCommands();
[[nodiscard]] StringTableView AppStrings();

// Every command table of the program (of every subsystem of AllSubsystems()), for the keys and the
// consistency check.
[[nodiscard]] std::span<const NamedCommandTable> AllCommandTables();
// The row of a command from the table given, or from any table of the program.
[[nodiscard]] const CommandInfo* FindCommand(CommandTableView table, CmdId id) noexcept;
[[nodiscard]] const CommandInfo* FindAnyCommand(CmdId id) noexcept;

} // namespace nw::app
