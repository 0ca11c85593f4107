// The Sort Lines dialog.
#include "documents/ui/SortTextDialog.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <algorithm>

namespace nw::documents::ui
{

// Trims whitespace at both ends, then parses as a long; blank or unparsable text gives 0, and the
// result is clamped to 0..1000000, so " 42 " reads 42, "-5" reads 0 and "99999999" reads 1000000.
std::int32_t ReadNumberField(const wxString& text)
{
    long value = 0;
    wxString trimmed = text;
    if (!trimmed.Trim(true).Trim(false).ToLong(&value)) return 0;
    return static_cast<std::int32_t>(std::clamp<long>(value, 0, 1000000));
}

SortTextDialog::SortTextDialog(wxWindow* parent, const SortTextSettings& settings)
    : wxDialog(parent, wxID_ANY, _("Sort Lines"))
    , m_settings(settings)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    const wxString headings[] = { _("First, sort by"), _("Then, sort by"), _("Last, sort by") };
    const wxString orders[] = { _(" Ascending"), _(" Descending") };
    const wxString modes[]
        = { _(" Case Insensitive"), _(" Case Sensitive"), _(" Logical (digits as numbers)") };
    // This one validator is handed to all six edits; the toolkit clones a validator into each
    // control, so each edit filters to digits on its own.
    wxTextValidator digits(wxFILTER_DIGITS);
    for (std::size_t k = 0; k < 3; ++k) {
        auto& row = m_rows[k];
        auto* heading = new wxStaticText(this, wxID_ANY, headings[k]);
        heading->SetFont(heading->GetFont().Bold());
        top->Add(heading, 0, wxLEFT | wxRIGHT | wxTOP, FromDIP(8));
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        auto* columnLabel = new wxStaticText(this, wxID_ANY, _("Column:"));
        row.column
            = new wxTextCtrl(this, wxID_ANY, {}, wxDefaultPosition, FromDIP(wxSize(50, -1)), 0, digits);
        auto* lengthLabel = new wxStaticText(this, wxID_ANY, _("Length:"));
        row.length
            = new wxTextCtrl(this, wxID_ANY, {}, wxDefaultPosition, FromDIP(wxSize(50, -1)), 0, digits);
        row.order = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 2, orders);
        row.mode = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, modes);
        // The controls ApplyKeyRules enables and disables together; the mode choice is not in this
        // array and is switched on its own.
        row.labels = { heading, columnLabel, lengthLabel, row.column, row.length, row.order };
        line->Add(columnLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(4));
        line->Add(row.column, 0, wxRIGHT, FromDIP(8));
        line->Add(lengthLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(4));
        line->Add(row.length, 0, wxRIGHT, FromDIP(8));
        line->Add(row.order, 0, wxRIGHT, FromDIP(8));
        line->Add(row.mode, 0);
        top->Add(line, 0, wxALL, FromDIP(8));
        // Only keys 1 and 2 get the handler, because their length decides whether the next row is
        // usable; key 3's length governs no other row.
        if (k < 2) row.length->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { ApplyKeyRules(); });
    }
    auto* parameters = new wxStaticText(this, wxID_ANY, _("Parameters"));
    parameters->SetFont(parameters->GetFont().Bold());
    top->Add(parameters, 0, wxLEFT | wxRIGHT | wxTOP, FromDIP(8));
    m_locale = new wxCheckBox(this, wxID_ANY, _("Respect Locale"));
    m_duplicates = new wxCheckBox(this, wxID_ANY, _("Remove Duplicates"));
    top->Add(m_locale, 0, wxALL, FromDIP(8));
    top->Add(m_duplicates, 0, wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(8));
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL | wxHELP), 0, wxEXPAND | wxALL, FromDIP(8));
    SetSizerAndFit(top);
}

bool SortTextDialog::TransferDataToWindow()
{
    // While m_applying is set, ApplyKeyRules returns at once, so the rules run once, after every
    // row has been filled.
    m_applying = true;
    for (std::size_t k = 0; k < 3; ++k) {
        const auto& key = m_settings.keys[k];
        auto& row = m_rows[k];
        // A length below 1 shows blank; key 1's column at least 1, the others' blank below 1.
        if (key.column < 1)
            row.column->ChangeValue(k == 0 ? "1" : "");
        else
            row.column->ChangeValue(wxString::Format("%d", key.column));
        row.length->ChangeValue(key.length < 1 ? wxString() : wxString::Format("%d", key.length));
        // A stored order or mode out of range still selects a valid entry: order 5 shows as
        // Descending (1), mode -3 as the first mode (0).
        row.order->SetSelection(std::clamp(key.order, 0, 1));
        row.mode->SetSelection(std::clamp(key.mode, 0, 2));
    }
    m_locale->SetValue(m_settings.respectLocale != 0);
    m_duplicates->SetValue(m_settings.removeDuplicates != 0);
    m_applying = false;
    // Enables the rows from the lengths just shown: with key 1's length blank, keys 2 and 3 are
    // disabled and their lengths cleared.
    ApplyKeyRules();
    return true;
}

void SortTextDialog::ApplyKeyRules()
{
    // A guard against running while the dialog is filling itself or while this method is already
    // running.
    if (m_applying) return;
    m_applying = true;
    // Row k depends on row k-1: its length must read above 0 and its edit must be enabled.
    // Example: key 1 length 5 and key 2 length blank enable key 2 but disable key 3.
    for (std::size_t k = 1; k < 3; ++k) {
        const bool enable
            = ReadNumberField(m_rows[k - 1].length->GetValue()) > 0 && m_rows[k - 1].length->IsEnabled();
        auto& row = m_rows[k];
        // A disabled row's length is cleared, so TransferDataFromWindow reads it as 0 and the row
        // takes no part in the sort.
        if (!enable) row.length->ChangeValue({});
        for (auto* w : row.labels)
            w->Enable(enable);
        row.mode->Enable(enable);
    }
    m_applying = false;
}

bool SortTextDialog::TransferDataFromWindow()
{
    // Starting from a copy keeps the record's other fields, and m_settings is replaced only once
    // every field has been read.
    SortTextSettings edited = m_settings;
    for (std::size_t k = 0; k < 3; ++k) {
        auto& key = edited.keys[k];
        key.column = ReadNumberField(m_rows[k].column->GetValue());
        key.length = ReadNumberField(m_rows[k].length->GetValue());
        // GetSelection gives -1 when nothing is selected, and max turns that into 0.
        key.order = std::max(0, m_rows[k].order->GetSelection());
        key.mode = std::max(0, m_rows[k].mode->GetSelection());
    }
    // Key 1 always gets a column of at least 1, which matches the "1" that TransferDataToWindow
    // shows for a column below 1.
    edited.keys[0].column = std::max(edited.keys[0].column, 1);
    edited.respectLocale = m_locale->GetValue() ? 1 : 0;
    edited.removeDuplicates = m_duplicates->GetValue() ? 1 : 0;
    m_settings = edited;
    return true;
}

} // namespace nw::documents::ui
