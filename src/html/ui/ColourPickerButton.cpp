// A colour button of the table dialog: a swatch with a menu of "Default", common colours and a custom one.
#include "html/ui/ColourPickerButton.h"

#include "base/ui/WxString.h"
#include "html/core/StructureCommands.h"

#include <wx/bitmap.h>
#include <wx/colordlg.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>

namespace nw::html::ui
{
namespace
{

struct NamedColour {
    const char* name;
    ColourValue value;
};

// The order of the entries matters: each colour's menu id is kFirstColourItem plus its index, so
// "Red" at index 4 gets id 104.
constexpr NamedColour kColours[] = {
    { "Black", MakeColour(0, 0, 0) },
    { "White", MakeColour(0xFF, 0xFF, 0xFF) },
    { "Silver", MakeColour(0xC0, 0xC0, 0xC0) },
    { "Grey", MakeColour(0x80, 0x80, 0x80) },
    { "Red", MakeColour(0xFF, 0, 0) },
    { "Maroon", MakeColour(0x80, 0, 0) },
    { "Yellow", MakeColour(0xFF, 0xFF, 0) },
    { "Olive", MakeColour(0x80, 0x80, 0) },
    { "Lime", MakeColour(0, 0xFF, 0) },
    { "Green", MakeColour(0, 0x80, 0) },
    { "Aqua", MakeColour(0, 0xFF, 0xFF) },
    { "Teal", MakeColour(0, 0x80, 0x80) },
    { "Blue", MakeColour(0, 0, 0xFF) },
    { "Navy", MakeColour(0, 0, 0x80) },
    { "Fuchsia", MakeColour(0xFF, 0, 0xFF) },
    { "Purple", MakeColour(0x80, 0, 0x80) },
};

// Reads red from bits 0–7, green from bits 8–15 and blue from bits 16–23, and drops every higher
// bit. For example, 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
wxColour ToColour(ColourValue v)
{
    return wxColour(static_cast<unsigned char>(v & 0xFF), static_cast<unsigned char>((v >> 8) & 0xFF),
        static_cast<unsigned char>((v >> 16) & 0xFF));
}

// Clears the bitmap to white, then fills the whole bitmap with the colour inside a black one-pixel
// outline.
wxBitmap Swatch(const wxColour& colour, const wxSize& size)
{
    wxBitmap bitmap(size);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(0, 0, size.x, size.y);
    // Deselects the bitmap from the memory DC so that the bitmap can be used as a button or menu
    // image after it is returned.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// The ranges do not overlap: Default is 1, Custom is 2, and the 16 colours take ids 100 to 115.
constexpr int kDefaultItem = 1;
constexpr int kCustomItem = 2;
constexpr int kFirstColourItem = 100;

} // namespace

ColourPickerButton::ColourPickerButton(wxWindow* parent, wxWindowID id, ColourValue value)
    : wxButton(parent, id, wxEmptyString)
    , m_value(value)
{
    Bind(wxEVT_BUTTON, &ColourPickerButton::OnClick, this);
    // Called here as well so that the label and swatch match the initial value before any click.
    ShowValue();
}

void ColourPickerButton::SetValue(ColourValue value)
{
    m_value = value;
    ShowValue();
}

// Only stores and shows the value; no event is sent to the parent.
void ColourPickerButton::Choose(ColourValue value)
{
    SetValue(value);
}

void ColourPickerButton::ShowValue()
{
    // A real colour shows as "#" plus its hex text with a 16×12 DIP swatch. Anything else shows
    // the default text and no bitmap.
    if (IsRealColour(m_value)) {
        SetLabel(wxString::Format("#%s", nw::ui::ToWx(ColourHex(m_value))));
        SetBitmap(Swatch(ToColour(m_value), FromDIP(wxSize(16, 12))));
    } else {
        SetLabel(nw::ui::ToWx(StructureString(str::ColourDefault)));
        SetBitmap(wxNullBitmap);
    }
}

void ColourPickerButton::OnClick(wxCommandEvent&)
{
    wxMenu menu;
    menu.Append(kDefaultItem, nw::ui::ToWx(StructureString(str::ColourDefault)));
    menu.AppendSeparator();
    for (std::size_t i = 0; i < std::size(kColours); ++i) {
        auto* item = new wxMenuItem(&menu, kFirstColourItem + static_cast<int>(i), kColours[i].name);
        item->SetBitmap(Swatch(ToColour(kColours[i].value), FromDIP(wxSize(16, 12))));
        menu.Append(item);
    }
    menu.AppendSeparator();
    menu.Append(kCustomItem, nw::ui::ToWx(StructureString(str::ColourCustom)));
    // The menu opens at the button's bottom-left corner. A dismissed menu returns an id that
    // matches none of the branches below, so the value stays as it was.
    const int chosen = GetPopupMenuSelectionFromUser(menu, wxPoint(0, GetSize().y));
    if (chosen == kDefaultItem) {
        Choose(kColourDefault);
    } else if (chosen >= kFirstColourItem
        && chosen < kFirstColourItem + static_cast<int>(std::size(kColours))) {
        // For example, a chosen id of 104 gives index 4, which is Red.
        Choose(kColours[chosen - kFirstColourItem].value);
    } else if (chosen == kCustomItem) {
        wxColourData data;
        // The dialog starts from the current colour only when that colour is real; otherwise it
        // keeps its own initial colour.
        if (IsRealColour(m_value)) data.SetColour(ToColour(m_value));
        wxColourDialog dialog(this, &data);
        if (dialog.ShowModal() == wxID_OK) {
            const auto c = dialog.GetColourData().GetColour();
            // The new value is built from RGB alone, so any marks the old value carried are
            // dropped.
            Choose(MakeColour(c.Red(), c.Green(), c.Blue()));
        }
    }
}

} // namespace nw::html::ui
