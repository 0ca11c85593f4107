// The Outline Options dialog: click style, marking of the current entry, colours and update timing.
#pragma once

#include "documents/core/OutlineView.h"

#include <wx/dialog.h>

class wxCheckBox;
class wxColourPickerCtrl;
class wxSpinCtrl;

namespace nw::documents::ui
{

class OutlineOptionsDialog final : public wxDialog
{
public:
    static constexpr int kDialogId = 272;
    OutlineOptionsDialog(wxWindow* parent, const OutlineOptions& options);

    // The values confirmed with OK.
    [[nodiscard]] const OutlineOptions& Options() const noexcept { return m_options; }
    // The values as the controls hold them now.
    [[nodiscard]] OutlineOptions Edited() const;
    // A failed check keeps the dialog open with the focus in the box at fault, without a message.
    bool TransferDataFromWindow() override;

private:
    void EnableTimings();

    OutlineOptions m_options;
    wxCheckBox* m_singleClick = nullptr;
    wxCheckBox* m_bold = nullptr;
    wxColourPickerCtrl* m_background = nullptr;
    wxCheckBox* m_defaultBackground = nullptr;
    wxCheckBox* m_showExtra = nullptr;
    wxColourPickerCtrl* m_extraColour = nullptr;
    wxCheckBox* m_defaultExtraColour = nullptr;
    wxCheckBox* m_manual = nullptr;
    wxSpinCtrl* m_interval1 = nullptr;
    wxSpinCtrl* m_interval2 = nullptr;
    wxSpinCtrl* m_threshold1 = nullptr;
    wxSpinCtrl* m_threshold2 = nullptr;
    wxSpinCtrl* m_threshold3 = nullptr;
};

// The dialog over the stored outline options (the options sheet's "Outline Options" button): OK writes
// them and tells the windows that the options changed. True when confirmed.
bool ShowOutlineOptions(wxWindow* parent);

} // namespace nw::documents::ui
