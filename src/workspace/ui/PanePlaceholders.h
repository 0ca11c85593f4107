// The side panes that are not built yet: each shows a short centred text. One factory per pane, so
// that a real pane replaces its placeholder without touching the others.
#pragma once

#include <wx/panel.h>

namespace nw::workspace::ui
{

class PlaceholderPane final : public wxPanel
{
public:
    PlaceholderPane(wxWindow* parent, wxWindowID id, const wxString& text);
    [[nodiscard]] wxString Text() const;

private:
    wxString m_text;
};

// Window ids of the panes.
inline constexpr int kProjectPaneId = 22002;
inline constexpr int kThemesPaneId = 22003;
inline constexpr int kOutlinePaneId = 22005;

[[nodiscard]] wxWindow* CreateProjectPane(wxWindow* parent);
[[nodiscard]] wxWindow* CreateThemesPane(wxWindow* parent);
[[nodiscard]] wxWindow* CreateOutlinePane(wxWindow* parent);

} // namespace nw::workspace::ui
