// The application's own descriptor and the one list of every subsystem of the program, from which the
// menus, toolbars, command tables, string registration and the settings check derive.
#pragma once

#include "base/core/Subsystem.h"

#include <span>
#include <string_view>
#include <vector>

namespace nw::app
{

[[nodiscard]] const SubsystemDescriptor& Descriptor();

// Every subsystem of the program, the application first.
[[nodiscard]] SubsystemList AllSubsystems();

// Registers the texts of every subsystem with the shared table; once at start-up (and in tests).
void RegisterSubsystemStrings();

// The menu bar as the main window shows it, labels and prompts resolved (register the strings first).
[[nodiscard]] std::vector<Menu> MainMenuLayout(std::vector<MenuProblem>* problems = nullptr);

// A toolbar's buttons ("standard", "html") in order; a separator is an entry without command or slot.
[[nodiscard]] std::vector<ToolbarContribution> MainToolbar(std::string_view toolbar);

// The label a command row shows in the main window's menus (without its key).
[[nodiscard]] std::u16string MenuTextOf(const CommandInfo& row);

} // namespace nw::app
