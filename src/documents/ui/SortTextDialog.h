// The Sort Lines dialog: three sort keys and the parameters; it only edits the settings record.
#pragma once

#include "documents/core/SortText.h"

#include <wx/dialog.h>

#include <array>

class wxCheckBox;
class wxChoice;
class wxStaticText;
class wxTextCtrl;

namespace nw::documents::ui
{

class SortTextDialog final : public wxDialog
{
public:
    SortTextDialog(wxWindow* parent, const SortTextSettings& settings);
    [[nodiscard]] const SortTextSettings& Settings() const noexcept { return m_settings; }

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

private:
    struct KeyRow {
        std::array<wxWindow*, 6> labels {};
        wxTextCtrl* column = nullptr;
        wxTextCtrl* length = nullptr;
        wxChoice* order = nullptr;
        wxChoice* mode = nullptr;
    };
    // Key 2 only while key 1 has a length, key 3 only while key 2 has one.
    void ApplyKeyRules();

    SortTextSettings m_settings;
    std::array<KeyRow, 3> m_rows {};
    wxCheckBox* m_locale = nullptr;
    wxCheckBox* m_duplicates = nullptr;
    bool m_applying = false;
};

// A number from an edit: blank (or not a number) reads as 0.
[[nodiscard]] std::int32_t ReadNumberField(const wxString& text);

} // namespace nw::documents::ui
