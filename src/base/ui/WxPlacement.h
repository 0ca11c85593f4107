// Keeping a top-level window's place (its normal rectangle and whether it was maximised) in the settings.
#pragma once

#include "base/core/Settings.h"

#include <string_view>

#include <wx/gdicmn.h>

class wxTopLevelWindow;

namespace nw::ui
{

// Stores the window's rectangle and state under section/name.
void SaveWindowPlacement(const wxTopLevelWindow& window, ISettingsStore& store, std::u16string_view section,
    std::u16string_view name);

// Gives the window its stored rectangle (moved onto a display that exists) and state; false, with the
// window untouched, when nothing usable is stored (missing, damaged, or smaller than `minimum`).
bool RestoreWindowPlacement(wxTopLevelWindow& window, const ISettingsStore& store,
    std::u16string_view section, std::u16string_view name, wxSize minimum);

} // namespace nw::ui
