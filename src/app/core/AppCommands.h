// The application's own commands and the menus built from them.
#pragma once

#include "base/core/CommandTable.h"
#include "base/core/StringTable.h"

#include <span>
#include <string_view>

namespace nw::app {

namespace cmd {
inline constexpr CmdId FileNew{57600};
inline constexpr CmdId EmptyDocument{30072};
inline constexpr CmdId FileOpen{57601};
inline constexpr CmdId FileClose{57602};
inline constexpr CmdId FileSave{57603}; // its row is the document's
inline constexpr CmdId FileSaveAs{57604};
inline constexpr CmdId RecentFirst{57616};
inline constexpr CmdId RecentLast{57631};
inline constexpr CmdId SaveAll{30097};
inline constexpr CmdId CloseAll{30064};
inline constexpr CmdId AppAbout{57664};
inline constexpr CmdId AppExit{57665};
inline constexpr CmdId EditCopy{57634};
inline constexpr CmdId EditCut{57635};
inline constexpr CmdId EditPaste{57637};
inline constexpr CmdId EditSelectAll{57642};
inline constexpr CmdId EditUndo{57643};
inline constexpr CmdId EditRedo{57644};
inline constexpr CmdId BrowserPreviewPane{30259};
inline constexpr CmdId DocumentSelector{30261};
inline constexpr CmdId FullScreen{30267};
inline constexpr CmdId OutputPane{30272};
inline constexpr CmdId RestoreDefaultLayout{30275};
inline constexpr CmdId WorkspaceBar{30279};
inline constexpr CmdId WindowSplit{57653};
inline constexpr CmdId HelpTopics{57670};
inline constexpr CmdId FindInFiles{27016};
// Document selector bar (tab) commands.
inline constexpr CmdId TabClose{30065};
inline constexpr CmdId TabReload{30096};
inline constexpr CmdId TabSave{30099};
inline constexpr CmdId TabOpenFolder{30696};
inline constexpr CmdId TabCloseOthers{30697};
} // namespace cmd

namespace str {
inline constexpr StrId AppTitle{57344};
inline constexpr StrId IdleMessage{57345};
inline constexpr StrId AboutFormat{365};
inline constexpr StrId InitialisingGui{30532};
inline constexpr StrId ReloadingWorkspace{30551};
inline constexpr StrId DocumentNotSaved{30518};
} // namespace str

// The toolkit's stock ids that the platform's standard commands map to; the window layer checks
// them against the toolkit's own constants at compile time.
namespace stock {
inline constexpr std::int32_t Open = 5000, Close = 5001, New = 5002, Save = 5003, SaveAs = 5004, Exit = 5006,
                              Undo = 5007, Redo = 5008, About = 5014, CloseAll = 5021, Cut = 5031, Copy = 5032,
                              Paste = 5033, SelectAll = 5037, File1 = 5051, HelpContents = 5015;
// Toolkit ids for commands whose own numbers the toolkit can't take and that have no stock id.
inline constexpr std::int32_t WindowSplit = 32001;
} // namespace stock

[[nodiscard]] CommandTableView AppCommands();
[[nodiscard]] StringTableView AppStrings();

// A menu of the menu bar: a title and its items; CmdId{0} is a separator, a negative id -n stands
// for submenu n-1 of the same menu, and the recent-file list goes where RecentFirst stands.
struct SubmenuSpec {
    std::u16string_view title;
    std::span<const CmdId> items;
};
struct MenuSpec {
    std::u16string_view title;
    std::span<const CmdId> items;
    std::span<const SubmenuSpec> submenus = {};
};
[[nodiscard]] std::span<const MenuSpec> MainMenus();

// Every command table of the program, for the menus, the keys and the consistency check.
[[nodiscard]] std::span<const NamedCommandTable> AllCommandTables();
// The row of a command from the table given, or from any table of the program.
[[nodiscard]] const CommandInfo* FindCommand(CommandTableView table, CmdId id) noexcept;
[[nodiscard]] const CommandInfo* FindAnyCommand(CmdId id) noexcept;

} // namespace nw::app
