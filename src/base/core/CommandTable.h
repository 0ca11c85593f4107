// Command tables: every command declared once with its number, menu text, key and enable rule.
#pragma once

#include "base/core/StringTable.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nw
{

// A command's number is its identity everywhere: menus, toolbars, keys, prompts, tests.
struct CmdId {
    std::int32_t value = 0;
    friend constexpr bool operator==(CmdId, CmdId) = default;
    friend constexpr auto operator<=>(CmdId, CmdId) = default;
};

// When a command is available. Rules are predicates that the UI evaluates at idle time through core
// functions; subsystems add their rules here so that every table speaks one vocabulary.
enum class EnableRule : std::int32_t {
    Always = 0,
    HasDocument = 1, // a document is open
    HasSelection = 2, // the active view has a non-empty selection
    IsModified = 3, // the active document has unsaved changes
    IsHtml = 4, // the active document is HTML
    HasPath = 5, // the active document has a file path
    Custom = 100, // the handler's own update function decides
};

// How a command's menu item shows its state. A radio row is one choice of a set (line ends,
// encodings); its update handler marks the current choice.
enum class CommandKind : std::uint8_t { Normal = 0, Check = 1, Radio = 2 };

// Where a key binding applies; one key may be bound once per scope.
enum class KeyScope : std::int32_t { Frame = 0, View = 1, Output = 2 };

// wx rejects menu ids of 32767 and above, so such commands name an alternative id for the toolkit.
inline constexpr std::int32_t kMaxMenuId = 32766;

struct CommandInfo {
    CmdId id;
    std::u16string_view menuText;
    std::u16string_view key; // "Ctrl+Shift+B", "F5", "Alt+Left"; empty for none
    EnableRule enable = EnableRule::Always;
    KeyScope scope = KeyScope::View;
    std::int32_t menuId = 0; // the toolkit id when id.value > kMaxMenuId; 0 otherwise
    CommandKind kind = CommandKind::Normal;
};

using CommandTableView = std::span<const CommandInfo>;

// The id the toolkit uses for a command: its own number when allowed, else the row's alternative;
// 0 when neither is usable.
[[nodiscard]] std::int32_t ToolkitIdOf(const CommandInfo& info) noexcept;

// "ctrl+shift+b" and "Shift+Ctrl+B" are one key: modifiers sorted, names in canonical case.
[[nodiscard]] std::u16string NormalizeKey(std::u16string_view key);

// One named table for the checker's messages.
struct NamedCommandTable {
    std::u16string_view name;
    CommandTableView rows;
};

// Checks tables together: duplicate ids, duplicate keys within one scope, commands without a prompt
// string (when requirePrompt), and ids the toolkit can't use. Returns one readable line per problem.
[[nodiscard]] std::vector<std::u16string> CheckCommandTables(
    std::span<const NamedCommandTable> tables, const StringTable& strings, bool requirePrompt = true);

} // namespace nw
