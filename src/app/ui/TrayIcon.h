// The notification-area icon of the main window and what a click on it does.
#pragma once

#include "app/core/FrameRules.h"

#include <wx/taskbar.h>

#include <functional>

class wxTopLevelWindow;

namespace nw::app::ui
{

class CTrayIcon final : public wxTaskBarIcon
{
public:
    // `mode` tells the icon the window's current tray mode when it is clicked.
    CTrayIcon(wxTopLevelWindow& window, std::function<TrayMode()> mode);

private:
    void OnLeftUp(wxTaskBarIconEvent& event);

    wxTopLevelWindow& m_window;
    std::function<TrayMode()> m_mode;
};

} // namespace nw::app::ui
