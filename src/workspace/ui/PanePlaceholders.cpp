// Placeholder panes of the workspace bar.
#include "workspace/ui/PanePlaceholders.h"

#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace nw::workspace::ui
{

PlaceholderPane::PlaceholderPane(wxWindow* parent, wxWindowID id, const wxString& text)
    : wxPanel(parent, id)
    , m_text(text)
{
    auto* label
        = new wxStaticText(this, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    label->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->AddStretchSpacer();
    sizer->Add(label, 0, wxALIGN_CENTRE_HORIZONTAL | wxLEFT | wxRIGHT, FromDIP(12));
    sizer->AddStretchSpacer();
    SetSizer(sizer);
    // Wrapped to the pane's width so that a narrow bar still shows the whole text.
    Bind(wxEVT_SIZE, [this, label](wxSizeEvent& event) {
        // The pane's width less the 12-DIP margins on both sides that the sizer gives the label; a
        // pane 200 pixels wide at 100% scale leaves 176.
        const int width = event.GetSize().GetWidth() - 2 * FromDIP(12);
        // At 40 pixels or less the label keeps its last wrapping.
        if (width > 40) {
            // Restoring the stored text first removes the line breaks an earlier Wrap put into the
            // label, so each resize wraps the unbroken text.
            label->SetLabel(m_text);
            label->Wrap(width);
        }
        // Skipping lets the default size handling still lay out the sizer.
        event.Skip();
    });
}

wxString PlaceholderPane::Text() const
{
    // The unwrapped text, not the label's current lines.
    return m_text;
}

wxWindow* CreateProjectPane(wxWindow* parent)
{
    return new PlaceholderPane(parent, kProjectPaneId, _("No project is open."));
}

wxWindow* CreateThemesPane(wxWindow* parent)
{
    return new PlaceholderPane(parent, kThemesPaneId, _("The colour themes appear here."));
}

wxWindow* CreateOutlinePane(wxWindow* parent)
{
    return new PlaceholderPane(parent, kOutlinePaneId, _("The outline of the active document appears here."));
}

} // namespace nw::workspace::ui
