// A click on the tray icon restores, minimises, hides or raises the window as the core's rule says.
#include "app/ui/TrayIcon.h"

#include <wx/toplevel.h>

namespace nw::app::ui
{

CTrayIcon::CTrayIcon(wxTopLevelWindow& window, std::function<TrayMode()> mode)
    : m_window(window)
    , m_mode(std::move(mode))
{
    Bind(wxEVT_TASKBAR_LEFT_UP, &CTrayIcon::OnLeftUp, this);
}

void CTrayIcon::OnLeftUp(wxTaskBarIconEvent&)
{
    const WindowState state { m_window.IsShown(), m_window.IsIconized(), m_window.IsActive() };
    switch (OnTrayClick(m_mode(), state)) {
    case TrayClickAction::RestoreAndRaise:
    case TrayClickAction::ShowFromTray:
        m_window.Show();
        m_window.Iconize(false);
        m_window.Raise();
        break;
    case TrayClickAction::Minimise:
        m_window.Iconize(true);
        break;
    case TrayClickAction::HideToTray:
        m_window.Hide();
        break;
    case TrayClickAction::Raise:
        m_window.Raise();
        break;
    case TrayClickAction::Nothing:
        break;
    }
}

} // namespace nw::app::ui
