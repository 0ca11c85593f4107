// The window-placement record applied to and taken from a toolkit window.
#include "base/ui/WxPlacement.h"

#include "base/core/WindowPlacement.h"

#include <wx/display.h>
#include <wx/toplevel.h>

namespace nw::ui
{

void SaveWindowPlacement(const wxTopLevelWindow& window, ISettingsStore& store, std::u16string_view section,
    std::u16string_view name)
{
    WindowPlacement p;
    const wxRect rect = window.GetRect();
    p.left = rect.x;
    p.top = rect.y;
    p.right = rect.GetRight() + 1;
    p.bottom = rect.GetBottom() + 1;
    p.show = window.IsIconized() ? ShowState::Minimised
        : window.IsMaximized()   ? ShowState::Maximised
                                 : ShowState::Normal;
    // A minimised window comes back maximised.
    if (window.IsIconized()) p.flags |= WindowPlacement::kFlagRestoreToMaximised;
    SavePlacement(store, section, name, p);
}

bool RestoreWindowPlacement(wxTopLevelWindow& window, const ISettingsStore& store,
    std::u16string_view section, std::u16string_view name, wxSize minimum)
{
    const auto stored = LoadPlacement(store, section, name);
    if (!stored) return false;
    const auto p = PlacementForRestore(*stored);
    wxRect rect(p.left, p.top, p.right - p.left, p.bottom - p.top);
    if (rect.width < minimum.x || rect.height < minimum.y) return false;
    // A monitor may have gone since: keep the window on a display that exists.
    if (wxDisplay::GetFromPoint(rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2)) == wxNOT_FOUND)
        rect = rect.CentreIn(wxDisplay(0u).GetClientArea());
    window.SetSize(rect);
    if (p.show == ShowState::Maximised) window.Maximize(true);
    return true;
}

} // namespace nw::ui
