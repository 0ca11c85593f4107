// User tools: the stored list, the Tool List menu items and the argument vector a tool runs with.
#pragma once

#include "app/core/OutputNavigation.h"
#include "base/core/CommandTable.h"
#include "base/core/Settings.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nw::app
{

// A program the user runs from the Tools menu. `arguments` is one line split into words as
// SplitArguments says; placeholders are expanded inside each word afterwards (ExpandPlaceholders), so
// a path with blanks stays one argument. Nothing ever passes through a shell.
struct UserTool {
    std::u16string name;
    std::u16string program;
    std::u16string arguments;
    std::u16string folder; // working folder, placeholders allowed; empty: the document's folder
    bool captureOutput = true; // stdout and stderr go to the output pane
    std::u16string pattern; // output lines to follow (the editor's pattern dialect); may be empty
    std::int32_t fileGroup = 0; // groups counted from 0; -1: none
    std::int32_t lineGroup = 1;
    std::int32_t columnGroup = 2;
    friend bool operator==(const UserTool&, const UserTool&) = default;
};

// The Tool List commands are 30246-30256; 30257 already belongs to another command, so at most
// eleven tools can have a menu item.
inline constexpr std::size_t kMaxUserTools = 11;
// Longest stored text of one field; longer values are cut when read.
inline constexpr std::size_t kMaxToolFieldLength = 4096;

// Storage: section "Tools", value Count and one readable value per field and tool:
// Tool1Name, Tool1Program, Tool1Arguments, Tool1Folder, Tool1Capture (0/1), Tool1Pattern,
// Tool1FileGroup, Tool1LineGroup, Tool1ColumnGroup; then Tool2..., up to Tool11.
inline constexpr std::u16string_view kToolsSection = u"Tools";

// Reads at most kMaxUserTools tools; tools without a program are skipped, group numbers outside
// -1..kMaxOutputGroup become -1, fields are cut to kMaxToolFieldLength.
[[nodiscard]] std::vector<UserTool> LoadUserTools(const ISettingsStore& store);
// Replaces the whole section (stale entries of removed tools go), writing at most kMaxUserTools.
void SaveUserTools(ISettingsStore& store, std::span<const UserTool> tools);

// A problem that keeps the tool from being stored, for the configuration dialog; nothing when fine.
[[nodiscard]] std::optional<std::u16string> ValidateUserTool(const UserTool& tool);

// Editing the list in the configuration dialog. Adding refuses a twelfth tool; removing gives the
// index to select next (nothing when the list is now empty); moving clamps at both ends and gives
// the tool's new index.
[[nodiscard]] std::optional<std::size_t> AddUserTool(std::vector<UserTool>& tools, UserTool tool);
[[nodiscard]] std::optional<std::size_t> RemoveUserTool(std::vector<UserTool>& tools, std::size_t index);
[[nodiscard]] std::size_t MoveUserTool(std::vector<UserTool>& tools, std::size_t index, int delta);
// The first tool ValidateUserTool refuses, with its problem.
struct ToolProblem {
    std::size_t index = 0;
    std::u16string text;
};
[[nodiscard]] std::optional<ToolProblem> FirstToolProblem(std::span<const UserTool> tools);

// Menu commands of the tools: index n runs with command 30246 + n.
[[nodiscard]] std::optional<CmdId> ToolCommandId(std::size_t index) noexcept;
[[nodiscard]] std::optional<std::size_t> ToolIndexOf(CmdId id) noexcept;

struct ToolMenuItem {
    CmdId id;
    std::u16string text;
    bool enabled = true;
};
// The items that replace the Tool List range of the menu: one per tool (at most kMaxUserTools), or,
// with no tools or while the menus are being customised, one disabled "(User Tool List)".
[[nodiscard]] std::vector<ToolMenuItem> ToolMenuItems(std::span<const UserTool> tools, bool customizing);

// What the placeholders stand for, taken from the active document when the tool starts.
// Line and column are 1-based; 0 when there is no document.
struct ToolContext {
    std::filesystem::path filePath; // empty for an untitled document or none
    std::int32_t line = 0;
    std::int32_t column = 0;
    std::u16string selectedText;
};

// The placeholders, each replaced inside a word:
//   $(FilePath) full path   $(FileDir) its folder   $(FileName) name with extension
//   $(FileTitle) name without extension   $(FileExt) extension without the dot
//   $(Line) $(Column) caret position from 1   $(SelText) the selection
// An unknown $(...) stays as written; without a document the file placeholders give "".
[[nodiscard]] std::u16string ExpandPlaceholders(std::u16string_view text, const ToolContext& context);

// Splits an argument line into words: blanks separate, a double quote starts or ends a quoted part
// (so "" is an empty word), and \" is a literal quote. Any other backslash stays as it is, so
// Windows-style paths need no doubling.
[[nodiscard]] std::vector<std::u16string> SplitArguments(std::u16string_view line);

// What a run starts with: the program, its arguments (argv[0] is the program), the working folder.
struct ToolLaunch {
    std::vector<std::u16string> argv;
    std::filesystem::path folder;
};
// Expands the program, the arguments and the folder. An empty folder becomes the document's
// folder, or `fallbackFolder` without a document.
[[nodiscard]] ToolLaunch BuildToolLaunch(
    const UserTool& tool, const ToolContext& context, const std::filesystem::path& fallbackFolder);

// The tool as the output pane sees it: its pattern and the folder that relative names come from.
[[nodiscard]] OutputTool OutputToolOf(const UserTool& tool, const std::filesystem::path& workingFolder);

} // namespace nw::app
