// The main frame's decisions: title, status prompts of command ranges, full-screen bars, tray clicks.
#pragma once

#include "base/core/CommandTable.h"
#include "base/core/StringTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nw::app
{

// "Nimbra Writer" alone, or "Nimbra Writer - {name}" / "Nimbra Writer - {name *}" with the file-name
// part of the workspace or project path.
[[nodiscard]] std::u16string MainTitle(std::u16string_view appName, std::u16string_view path, bool changed);

// Settings/AutosavePeriod in minutes, held to 1..60.
[[nodiscard]] std::int32_t ClampAutosavePeriod(std::int32_t minutes) noexcept;

// Commands of a numbered family share one status prompt: the string to look up for a command.
[[nodiscard]] StrId PromptStringFor(CmdId id) noexcept;

// A docking bar as full screen sees it.
struct BarState {
    std::int32_t id = 0;
    bool visible = false;
    bool floating = false;
    bool isMenuBar = false;
};

// Entering full screen: every bar that is not floating is remembered with its visibility and hidden,
// except the menu bar. Leaving shows exactly the remembered bars that were visible.
struct FullScreenState {
    std::vector<std::pair<std::int32_t, bool>> hiddenBars; // (bar id, was visible)
};
[[nodiscard]] FullScreenState EnterFullScreen(const std::vector<BarState>& bars);
// The visibility each remembered bar gets back.
[[nodiscard]] std::vector<std::pair<std::int32_t, bool>> LeaveFullScreen(FullScreenState& state);

// The tray: 0 tray only, 1 taskbar only, 2 both.
enum class TrayMode : std::int32_t { TrayOnly = 0, TaskbarOnly = 1, Both = 2 };
[[nodiscard]] TrayMode TrayModeFromSetting(std::int32_t value) noexcept;
[[nodiscard]] bool TrayIconWanted(TrayMode mode) noexcept;

// What a left click on the tray icon does with the main window.
enum class TrayClickAction { RestoreAndRaise, Minimise, ShowFromTray, HideToTray, Raise, Nothing };
struct WindowState {
    bool visible = true;
    bool minimised = false;
    bool inFront = true;
};
[[nodiscard]] TrayClickAction OnTrayClick(TrayMode mode, const WindowState& window) noexcept;
// Minimising in tray-only mode hides the window in the tray instead.
[[nodiscard]] bool MinimiseHidesToTray(TrayMode mode) noexcept;

// Keys that switch between open documents: Ctrl+Tab and Ctrl+PgDn go to the next, Ctrl+Shift+Tab and
// Ctrl+PgUp to the previous; +1, -1, or 0 for any other key or modifier combination.
enum class SwitchKey : std::int32_t { Other = 0, Tab = 1, PageDown = 2, PageUp = 3 };
[[nodiscard]] int DocumentSwitchStep(SwitchKey key, bool ctrl, bool shift, bool alt) noexcept;

} // namespace nw::app
