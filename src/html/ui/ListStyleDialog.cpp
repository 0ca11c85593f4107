// The "New list style" dialog of the bullet and numbered lists.
#include "html/ui/ListStyleDialog.h"

#include "base/ui/WxString.h"
#include "html/core/StructureCommands.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace nw::html::ui
{

using nw::ui::ToWx;

// The incoming start is kept so that a bullet list, which shows no start choice, hands back the
// value it came with.
ListStyleDialog::ListStyleDialog(wxWindow* parent, ListKind kind, const ListOptions& options)
    : wxDialog(parent, wxID_ANY, _("New list style"))
    , m_kind(kind)
    , m_hiddenStart(options.start)
{
    // Two columns of labels and controls; only the control column grows when the dialog widens.
    auto* grid = new wxFlexGridSizer(2, FromDIP(wxSize(8, 8)));
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, _("List type:")), 0, wxALIGN_CENTER_VERTICAL);
    m_type = new wxChoice(this, kTypeId);
    // The type names come from one structure string split into items, with a different set for
    // bullet and numbered lists.
    for (const auto& item : SplitStringItems(
             StructureString(kind == ListKind::Bullet ? str::BulletListTypes : str::NumberedListTypes)))
        m_type->Append(ToWx(item));
    // An out-of-range stored type is clamped into the list: type 7 with 4 items selects item 3.
    m_type->SetSelection(std::clamp(options.type, 0, static_cast<int>(m_type->GetCount()) - 1));
    grid->Add(m_type, 1, wxEXPAND);
    m_startLabel = new wxStaticText(this, kStartLabelId, _("Start with:"));
    grid->Add(m_startLabel, 0, wxALIGN_CENTER_VERTICAL);
    m_start = new wxChoice(this, kStartId);
    grid->Add(m_start, 1, wxEXPAND);

    m_compact = new wxCheckBox(this, kCompactId, _("Compact"));
    m_compact->SetValue(options.compact);
    m_askAgain = new wxCheckBox(this, kAskAgainId, _("Ask again"));
    m_askAgain->SetValue(options.askAgain);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 0, wxEXPAND | wxALL, FromDIP(10));
    top->Add(m_compact, 0, wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(10));
    top->Add(m_askAgain, 0, wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(10));
    top->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, FromDIP(10));
    SetSizerAndFit(top);

    if (kind == ListKind::Bullet) {
        m_startLabel->Hide();
        m_start->Hide();
    } else {
        m_compact->Hide();
        // The start items depend on the type, so they are filled only after the type selection is
        // set.
        FillStart(options.start);
    }
    m_type->Bind(wxEVT_CHOICE, &ListStyleDialog::OnType, this);
    // The hidden controls give their room back.
    GetSizer()->SetSizeHints(this);
    CentreOnParent();
    m_type->SetFocus();
}

void ListStyleDialog::FillStart(int selection)
{
    m_start->Clear();
    for (const auto& item : ListStartItems(m_type->GetSelection()))
        m_start->Append(ToWx(item));
    // The start items differ per type, so a stored selection is clamped into the new list.
    m_start->SetSelection(std::clamp(selection, 0, static_cast<int>(m_start->GetCount()) - 1));
}

void ListStyleDialog::OnType(wxCommandEvent&)
{
    // A new type brings new start items, so the start choice returns to the first. A bullet list
    // has no start list to refill.
    if (m_kind == ListKind::Numbered) FillStart(0);
}

ListOptions ListStyleDialog::Options() const
{
    ListOptions o;
    // max turns wxNOT_FOUND (-1) from an empty choice into 0.
    o.type = std::max(0, m_type->GetSelection());
    // Only a numbered list reads the start control; a bullet list returns its start unchanged.
    o.start = m_kind == ListKind::Numbered ? std::max(0, m_start->GetSelection()) : m_hiddenStart;
    o.compact = m_compact->GetValue();
    o.askAgain = m_askAgain->GetValue();
    return o;
}

} // namespace nw::html::ui
