// A subsystem's descriptor (its commands, texts, settings, menu and toolbar entries) and the merge of
// all descriptors into the program's menus and toolbars.
#pragma once

#include "base/core/CommandTable.h"
#include "base/core/Settings.h"
#include "base/core/StringTable.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nw
{

// A setting as a row of data, whatever its type: what the settings check and a settings editor see.
enum class SettingKind : std::uint8_t { Int = 0, String = 1, Binary = 2 };
struct SettingRow {
    std::u16string_view section;
    std::u16string_view name;
    SettingKind kind = SettingKind::Int;
    std::u16string defaultText; // decimal for Int, the text for String, empty for Binary
    friend bool operator==(const SettingRow&, const SettingRow&) = default;
};
[[nodiscard]] SettingRow RowOf(const SettingKey<std::int32_t>& key);
[[nodiscard]] SettingRow RowOf(const SettingKey<std::u16string_view>& key);
[[nodiscard]] SettingRow RowOf(const SettingKey<Bytes>& key);

// A menu of the menu bar. Menus are named by fixed ASCII ids ("file", "edit", ...), never by their
// (translatable) titles; `order` places them on the bar.
struct MenuDeclaration {
    std::string_view id;
    std::u16string_view title;
    std::int32_t order = 0;
};

// What a menu entry is. A window submenu is a submenu whose items the window makes (recent
// workspaces, document types); a slot is a place the window fills itself (the recent-file list, an item
// of the toolkit's own).
enum class MenuEntryKind : std::uint8_t { Command = 0, Submenu = 1, Slot = 2, WindowSubmenu = 3 };

// One entry a subsystem puts into a menu (a top-level menu or a submenu, by id). Entries are sorted
// by (group, order); a separator stands between two groups.
struct MenuContribution {
    std::string_view menu;
    std::int32_t group = 0;
    std::int32_t order = 0;
    MenuEntryKind kind = MenuEntryKind::Command;
    CmdId command {}; // Command; for a slot or submenu, the command whose prompt it shows
    std::string_view id {}; // Submenu: the id of the menu it opens; Slot, WindowSubmenu: its name
    std::u16string_view title {}; // all but Command: the label (empty: the command's menu text)
    std::u16string_view prompt {}; // Slot: a prompt of its own when it has no command
};

// A toolbar button (or a place for a control when `slot` is set), sorted like menu entries.
struct ToolbarContribution {
    std::string_view toolbar; // "standard", "html"
    std::int32_t group = 0;
    std::int32_t order = 0;
    CmdId command {};
    std::string_view art {}; // the toolkit's art id of the icon ("wxART_NEW"); empty for a text button
    std::u16string_view label {}; // the text of a text button
    bool dropDown = false; // the button also opens a menu
    std::string_view slot {}; // a control the window puts here itself
};

// Everything a subsystem brings to the program, declared once; the program keeps the list of
// descriptors in one place and derives menus, keys, the command check and string registration from it.
struct SubsystemDescriptor {
    std::u16string_view name {};
    std::span<const NamedCommandTable> commands {};
    std::span<const StringTableView> strings {};
    std::span<const SettingRow> settings {};
    std::span<const MenuDeclaration> menus {};
    std::span<const MenuContribution> menuEntries {};
    std::span<const ToolbarContribution> toolbarEntries {};
};
using SubsystemList = std::span<const SubsystemDescriptor* const>;

// The row of a command from any subsystem of the list.
[[nodiscard]] const CommandInfo* FindCommandIn(SubsystemList subsystems, CmdId id) noexcept;
// Every command table of the list, in list order.
[[nodiscard]] std::vector<NamedCommandTable> CommandTablesOf(SubsystemList subsystems);
// Registers every string table of the list once (tables already registered are skipped).
void RegisterStringsOf(SubsystemList subsystems, StringTable& table);

// The merged menus. Texts are final labels without the key; prompts are the status prompts.
enum class MenuItemKind : std::uint8_t { Command = 0, Separator = 1, Submenu = 2, Slot = 3 };
struct MenuItem {
    MenuItemKind kind = MenuItemKind::Command;
    CmdId command {};
    std::int32_t toolkitId = 0; // Command: the id the toolkit uses
    CommandKind check = CommandKind::Normal;
    std::string_view id {}; // Submenu: its menu id; Slot: the slot's name
    bool windowFilled = false; // Submenu: the window makes its items
    std::u16string text {};
    std::u16string_view key {};
    std::u16string prompt {};
    std::vector<MenuItem> items {}; // Submenu
};
struct Menu {
    std::string_view id;
    std::u16string title;
    std::vector<MenuItem> items;
};

// How labels and prompts are found; the defaults read the command's row and the string table.
struct MenuTexts {
    // The label of a command row; default: its menu text, or the tooltip half of its string when empty.
    std::u16string (*label)(const CommandInfo& row) = nullptr;
    // The string whose prompt half a command shows; default: the command's own number.
    StrId (*promptString)(CmdId id) = nullptr;
};

// A problem found while merging: an entry for an unknown command or menu, a submenu opened twice.
struct MenuProblem {
    std::u16string text {};
};

// All menus of the list, ordered; entries naming an unknown command are left out (and reported).
[[nodiscard]] std::vector<Menu> MergeMenus(
    SubsystemList subsystems, const MenuTexts& texts = {}, std::vector<MenuProblem>* problems = nullptr);

// A toolbar's buttons in order; CmdId{} with an empty slot stands for a separator.
[[nodiscard]] std::vector<ToolbarContribution> MergeToolbar(
    SubsystemList subsystems, std::string_view toolbar);

// Two rows of one (section, name), compared without regard to case as the store does, are one setting
// declared twice. Returns one readable line per problem.
[[nodiscard]] std::vector<std::u16string> CheckSettingRows(SubsystemList subsystems);

} // namespace nw
