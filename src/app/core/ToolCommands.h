// The commands and texts of user tools and the output pane (Help Topics is an application command).
#pragma once

#include "base/core/CommandTable.h"
#include "base/core/StringTable.h"

namespace nw::app
{

namespace cmd
{
inline constexpr CmdId ConfigureTools { 30242 };
inline constexpr CmdId ToolListFirst { 30246 }; // "Tool List": the first tool, and the menu's placeholder
inline constexpr CmdId ToolListLast { 30256 };
} // namespace cmd

namespace str
{
inline constexpr StrId UserToolList { 30570 };
} // namespace str

[[nodiscard]] CommandTableView ToolCommands();
[[nodiscard]] StringTableView ToolStrings();

// Texts of the tool runner and the output pane that have no number of their own.
namespace text
{
inline constexpr std::u16string_view ToolStarted = u"> %1"; // the command line shown
inline constexpr std::u16string_view ToolExited = u"> Exit code %1";
inline constexpr std::u16string_view ToolStopped = u"> Stopped";
inline constexpr std::u16string_view ToolFailedToStart = u"> Could not start \"%1\"";
inline constexpr std::u16string_view ToolBusy = u"A tool is still running. Stop it before starting another.";
} // namespace text

} // namespace nw::app
