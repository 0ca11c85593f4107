// The "Create TOC" dialog: the sources, one line template per heading level and the list element.
#include "html/ui/TocDialog.h"

#include "base/ui/WxString.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace nw::html::ui
{

using nw::ui::FromWx;
using nw::ui::ToWx;

// Resizable dialog; m_settings keeps the given settings as the base that Settings() copies.
TocDialog::TocDialog(wxWindow* parent, const TocSettings& settings)
    : wxDialog(parent, wxID_ANY, _("Create TOC"), wxDefaultPosition, wxDefaultSize,
        wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
    , m_settings(settings)
{
    const int gap = FromDIP(6);
    // The white band at the top with the heading and what the dialog is for.
    auto* band = new wxPanel(this);
    band->SetBackgroundColour(*wxWHITE);
    auto* title = new wxStaticText(band, 1364, _("HTML TOC Generator"));
    title->SetFont(title->GetFont().Bold().Larger());
    title->SetForegroundColour(*wxBLACK);
    auto* explain = new wxStaticText(band, 1380,
        _("Please select headings and/or anchors on which to build the TOC.\nYou can select the tag that "
          "will "
          "enclose the TOC, or choose to not use any list tag."));
    explain->SetForegroundColour(*wxBLACK);
    auto* bandSizer = new wxBoxSizer(wxVERTICAL);
    bandSizer->Add(title, 0, wxALL, FromDIP(10));
    bandSizer->Add(explain, 0, wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(10));
    band->SetSizer(bandSizer);

    m_headings = new wxCheckBox(this, kIncludeHeadingsId, _("Include headings (<Hx> tags):"));
    m_headings->SetValue(m_settings.includeHeadings);
    auto* grid = new wxFlexGridSizer(3, wxSize(gap, gap));
    grid->AddGrowableCol(2);
    // Row n is heading level n + 1, and its three controls get consecutive ids starting at their
    // first-id constants.
    for (int n = 0; n < 6; ++n) {
        const auto i = static_cast<std::size_t>(n);
        m_levels[i] = new wxCheckBox(this, kFirstLevelId + n, wxString::Format("<H%d>", n + 1));
        m_levels[i]->SetValue(m_settings.levels[i]);
        m_labels[i] = new wxStaticText(
            this, kFirstTemplateLabelId + n, wxString::FromUTF8("\xE2\x80\x93>  use template:"));
        m_templates[i] = new wxTextCtrl(this, kFirstTemplateId + n, ToWx(m_settings.templates[i]));
        // Keeps the template fields wide enough for a line template.
        m_templates[i]->SetMinSize(wxSize(FromDIP(340), -1));
        grid->Add(m_levels[i], 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(m_labels[i], 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(m_templates[i], 1, wxEXPAND);
        // Checking a level enables its label and template field.
        m_levels[i]->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateEnabling(); });
    }
    // Every listed heading gets an anchor: the box keeps its stored value but is not offered.
    m_addAnchors = new wxCheckBox(this, kAddAnchorsId, _("add bookmarks (<A NAME>) to selected headings"));
    m_addAnchors->SetValue(m_settings.addAnchors);
    // Hidden and disabled, yet Settings() still reads it, so the stored value is returned
    // unchanged.
    m_addAnchors->Hide();
    m_addAnchors->Disable();
    m_anchors = new wxCheckBox(this, kIncludeAnchorsId, _("Include bookmarks (<A NAME>)"));
    m_anchors->SetValue(m_settings.includeAnchors);

    auto* tagLine = new wxBoxSizer(wxHORIZONTAL);
    tagLine->Add(
        new wxStaticText(this, wxID_ANY, _("List tag for TOC:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    // The box can be typed into, so these entries are offered choices; the stored tag is shown
    // even if it is not one of them.
    const wxString tags[] = { "menu", "dir", "ul", "ol", "(none)" };
    m_listTag = new wxComboBox(
        this, kListTagId, ToWx(m_settings.listTag), wxDefaultPosition, wxDefaultSize, 5, tags);
    tagLine->Add(m_listTag, 1);

    auto* buttons = new wxStdDialogButtonSizer();
    auto* create = new wxButton(this, wxID_OK, _("Create"));
    create->SetDefault();
    buttons->AddButton(create);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _("Cancel")));
    buttons->Realize();

    auto* body = new wxBoxSizer(wxVERTICAL);
    body->Add(m_headings, 0, wxBOTTOM, gap);
    body->Add(grid, 0, wxEXPAND | wxLEFT | wxBOTTOM, FromDIP(16));
    body->Add(m_addAnchors);
    body->Add(m_anchors, 0, wxBOTTOM, gap);
    body->Add(tagLine, 0, wxEXPAND);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(band, 0, wxEXPAND);
    top->Add(body, 1, wxEXPAND | wxALL, FromDIP(10));
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(10));
    // Sizes the dialog to fit its content; that size also becomes its minimum.
    SetSizerAndFit(top);

    m_headings->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { HeadingsClicked(); });
    m_anchors->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { AnchorsClicked(); });
    // Applies the enabling for the stored checkbox states before the dialog is shown.
    UpdateEnabling();
    CentreOnParent();
    // Creating is the default action, and the focus starts on its button.
    create->SetFocus();
}

// At least one source stays checked: clearing headings while bookmarks are off turns bookmarks on.
void TocDialog::HeadingsClicked()
{
    if (!m_headings->GetValue() && !m_anchors->GetValue()) m_anchors->SetValue(true);
    UpdateEnabling();
}

// The mirror of HeadingsClicked: clearing bookmarks while headings are off turns headings on.
void TocDialog::AnchorsClicked()
{
    if (!m_anchors->GetValue() && !m_headings->GetValue()) m_headings->SetValue(true);
    UpdateEnabling();
}

// Level boxes follow the headings box. A label and template are enabled only when both headings
// and that level are checked, so a level's stored template survives while it is off.
void TocDialog::UpdateEnabling()
{
    const bool headings = m_headings->GetValue();
    for (std::size_t i = 0; i < 6; ++i) {
        m_levels[i]->Enable(headings);
        const bool on = headings && m_levels[i]->GetValue();
        m_labels[i]->Enable(on);
        m_templates[i]->Enable(on);
    }
}

// Reads every control, including the hidden bookmark box. The list tag is the box's text exactly
// as typed, so "(none)" is passed on as that string.
TocSettings TocDialog::Settings() const
{
    TocSettings s = m_settings;
    s.includeHeadings = m_headings->GetValue();
    for (std::size_t i = 0; i < 6; ++i) {
        s.levels[i] = m_levels[i]->GetValue();
        s.templates[i] = FromWx(m_templates[i]->GetValue());
    }
    s.addAnchors = m_addAnchors->GetValue();
    s.includeAnchors = m_anchors->GetValue();
    s.listTag = FromWx(m_listTag->GetValue());
    return s;
}

} // namespace nw::html::ui
