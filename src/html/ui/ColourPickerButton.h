// A colour button of the table dialog: a swatch with a menu of "Default", common colours and a custom one.
#pragma once

#include "html/core/TableStyles.h"

#include <wx/button.h>

namespace nw::html::ui
{

// Holds a colour value with its marks: a real colour shows as a swatch, default as "Default". The
// marks of a style (hide control, keep the user's choice) are kept as they are until the user picks.
class ColourPickerButton final : public wxButton
{
public:
    ColourPickerButton(wxWindow* parent, wxWindowID id, ColourValue value);

    [[nodiscard]] ColourValue Value() const noexcept { return m_value; }
    void SetValue(ColourValue value);
    // What choosing a menu item does; the menu's own items call it. `custom` opens the colour dialog.
    void Choose(ColourValue value);

private:
    void OnClick(wxCommandEvent& event);
    void ShowValue();

    ColourValue m_value;
};

} // namespace nw::html::ui
