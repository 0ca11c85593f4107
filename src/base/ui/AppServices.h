// Process-wide services of the window program that UI code of every subsystem reaches.
#pragma once

#include "base/core/Settings.h"

namespace nw::ui
{

// The program's settings store; until the program installs one, a private in-memory store (tests).
[[nodiscard]] ISettingsStore& AppSettings();
void SetAppSettings(ISettingsStore* store);

} // namespace nw::ui
