// Pure rules of the main frame, kept apart from the window so they can be tested without a display.
#include "app/core/FrameRules.h"

#include <algorithm>

namespace nw::app
{

// Both '/' and '\' end a folder name. For example, "C:\w\site.nwp" with changes gives "Nimbra
// Writer - {site.nwp *}", and a path ending in a separator gives "{}".
std::u16string MainTitle(std::u16string_view appName, std::u16string_view path, bool changed)
{
    if (path.empty()) return std::u16string(appName);
    const auto slash = path.find_last_of(u"/\\");
    const std::u16string_view file = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    return std::u16string(appName) + u" - {" + std::u16string(file) + (changed ? u" *}" : u"}");
}

// For example, 0 becomes 1 and 90 becomes 60.
std::int32_t ClampAutosavePeriod(std::int32_t minutes) noexcept
{
    return std::clamp(minutes, 1, 60);
}

// Each range maps to one shared string id. For example, 30605 gives 30600 and 30080 gives 30577,
// while any id outside these ranges is its own prompt.
StrId PromptStringFor(CmdId id) noexcept
{
    const std::int32_t v = id.value;
    if ((v >= 30073 && v <= 30093) || (v >= 30577 && v <= 30597)) return StrId { 30577 };
    if (v >= 30600 && v <= 30609) return StrId { 30600 };
    if (v >= 30610 && v <= 30619) return StrId { 30610 };
    if (v >= 30620 && v <= 30679) return StrId { 30620 };
    if (v >= 30680 && v <= 30695) return StrId { 30680 };
    return StrId { v };
}

// This only records the bars; hiding them is left to the caller. Floating bars and the menu bar
// are not recorded, so leaving full screen never touches them.
FullScreenState EnterFullScreen(const std::vector<BarState>& bars)
{
    FullScreenState state;
    for (const auto& bar : bars)
        if (!bar.floating && !bar.isMenuBar) state.hiddenBars.emplace_back(bar.id, bar.visible);
    return state;
}

// The explicit clear leaves `state` empty after the move, so a second leave returns nothing and
// the state can be used for the next entry.
std::vector<std::pair<std::int32_t, bool>> LeaveFullScreen(FullScreenState& state)
{
    auto restored = std::move(state.hiddenBars);
    state.hiddenBars.clear();
    return restored;
}

// Any value other than 0 or 2, such as 1, 7 or -1, gives TaskbarOnly.
TrayMode TrayModeFromSetting(std::int32_t value) noexcept
{
    return value == 0 ? TrayMode::TrayOnly : value == 2 ? TrayMode::Both : TrayMode::TaskbarOnly;
}

bool TrayIconWanted(TrayMode mode) noexcept
{
    return mode != TrayMode::TaskbarOnly;
}

// In Both mode a click toggles between restoring and minimising. Otherwise, a hidden window is
// shown first. A visible window is hidden in TrayOnly mode, and in TaskbarOnly mode it is raised
// unless it is already in front.
TrayClickAction OnTrayClick(TrayMode mode, const WindowState& window) noexcept
{
    if (mode == TrayMode::Both) {
        if (!window.visible || window.minimised) return TrayClickAction::RestoreAndRaise;
        return TrayClickAction::Minimise;
    }
    if (!window.visible) return TrayClickAction::ShowFromTray;
    if (mode == TrayMode::TrayOnly) return TrayClickAction::HideToTray;
    return window.inFront ? TrayClickAction::Nothing : TrayClickAction::Raise;
}

bool MinimiseHidesToTray(TrayMode mode) noexcept
{
    return mode == TrayMode::TrayOnly;
}

// Alt, or a missing Ctrl, cancels every switch. With Shift only Tab moves backwards, so
// Ctrl+Shift+PgDn gives 0.
int DocumentSwitchStep(SwitchKey key, bool ctrl, bool shift, bool alt) noexcept
{
    if (!ctrl || alt) return 0;
    switch (key) {
    case SwitchKey::Tab:
        return shift ? -1 : 1;
    case SwitchKey::PageDown:
        return shift ? 0 : 1;
    case SwitchKey::PageUp:
        return shift ? 0 : -1;
    case SwitchKey::Other:
        break;
    }
    return 0;
}

} // namespace nw::app
