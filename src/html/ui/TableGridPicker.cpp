// The grid picker of an empty table: a pop-up grid that grows as the mouse moves, up to 16 by 16.
#include "html/ui/TableGridPicker.h"

#include "base/core/StringTable.h"
#include "base/ui/WxString.h"
#include "html/core/StructureCommands.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>

namespace nw::html::ui
{

TableGridPicker::TableGridPicker(wxWindow* parent, const wxPoint& screenTopLeft)
    : wxDialog(parent, wxID_ANY, wxEmptyString, screenTopLeft, wxDefaultSize, wxBORDER_SIMPLE | wxSTAY_ON_TOP)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Resize();
    Move(screenTopLeft);
    Bind(wxEVT_PAINT, &TableGridPicker::OnPaint, this);
    Bind(wxEVT_MOTION, &TableGridPicker::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &TableGridPicker::OnLeftUp, this);
    Bind(wxEVT_CHAR_HOOK, &TableGridPicker::OnKey, this);
    Bind(wxEVT_ACTIVATE, &TableGridPicker::OnActivate, this);
    Bind(wxEVT_KEY_DOWN, &TableGridPicker::OnKey, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &TableGridPicker::OnCaptureLost, this);
    // A modal dialog is centred when it is shown; the picker belongs under the point it was given.
    Bind(wxEVT_SHOW, [this, screenTopLeft](wxShowEvent& event) {
        event.Skip();
        if (!event.IsShown()) return;
        // The toolkit places it once it is mapped; moving and raising it after that sticks.
        CallAfter([this, screenTopLeft] {
            if (m_finished) return;
            Move(screenTopLeft);
            Raise();
            SetFocus();
            // A click anywhere else must reach the picker, to end it without a choice, even where
            // no window manager tells it that it lost the focus.
            if (!HasCapture()) CaptureMouse();
        });
    });
}

wxString TableGridPicker::StatusText() const
{
    if (m_hotColumns == 0 || m_hotRows == 0) return nw::ui::ToWx(StructureString(str::GridCancel));
    return nw::ui::ToWx(FormatPrintf(StructureString(str::GridTableOf),
        { static_cast<std::int64_t>(m_hotColumns), static_cast<std::int64_t>(m_hotRows) }));
}

void TableGridPicker::Resize()
{
    // The sizes are the grid's own pixels: the cells are what the user counts, at any scale.
    SetClientSize(m_gridColumns * kCell + 4, m_gridRows * kCell + 24);
    Refresh();
}

void TableGridPicker::MouseAt(const wxPoint& client)
{
    const int column = client.x < 2 ? 0 : (client.x - 2) / kCell + 1;
    const int row = client.y < 2 ? 0 : (client.y - 2) / kCell + 1;
    const bool inside = client.x >= 2 && client.y >= 2 && column <= m_gridColumns && row <= m_gridRows;
    m_hotColumns = inside ? column : 0;
    m_hotRows = inside ? row : 0;
    // Reaching the last column or row opens one more, up to the largest grid.
    bool grow = false;
    if (inside && column == m_gridColumns && m_gridColumns < kMaxCells) {
        ++m_gridColumns;
        grow = true;
    }
    if (inside && row == m_gridRows && m_gridRows < kMaxCells) {
        ++m_gridRows;
        grow = true;
    }
    if (grow)
        Resize();
    else
        Refresh();
}

void TableGridPicker::ReleaseAt(const wxPoint& client)
{
    MouseAt(client);
    Finish(m_hotColumns > 0 && m_hotRows > 0);
}

void TableGridPicker::Finish(bool chosen)
{
    if (m_finished) return;
    m_finished = true;
    if (HasCapture()) ReleaseMouse();
    if (chosen) m_choice = std::pair { m_hotColumns, m_hotRows };
    if (IsModal()) EndModal(chosen ? wxID_OK : wxID_CANCEL);
}

void TableGridPicker::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.Clear();
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT)));
    for (int r = 0; r < m_gridRows; ++r)
        for (int c = 0; c < m_gridColumns; ++c) {
            const bool hot = c < m_hotColumns && r < m_hotRows;
            dc.SetBrush(hot ? wxBrush(highlight) : *wxWHITE_BRUSH);
            dc.DrawRectangle(2 + c * kCell + 1, 2 + r * kCell + 1, kCell - 2, kCell - 2);
        }
    // The sunken text below the grid.
    const wxRect text(2, m_gridRows * kCell + 3, m_gridColumns * kCell, 19);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.DrawRectangle(text);
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    dc.SetFont(GetFont());
    dc.DrawLabel(StatusText(), text, wxALIGN_CENTER);
}

void TableGridPicker::OnMotion(wxMouseEvent& event)
{
    MouseAt(event.GetPosition());
}

void TableGridPicker::OnLeftUp(wxMouseEvent& event)
{
    ReleaseAt(event.GetPosition());
}

void TableGridPicker::OnKey(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    auto hot = [this](int columns, int rows) {
        MouseAt({ 2 + (std::clamp(columns, 1, kMaxCells) - 1) * kCell + kCell / 2,
            2 + (std::clamp(rows, 1, kMaxCells) - 1) * kCell + kCell / 2 });
    };
    const int columns = std::max(1, m_hotColumns), rows = std::max(1, m_hotRows);
    switch (key) {
    case WXK_ESCAPE:
        Finish(false);
        return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
    case WXK_SPACE:
        if (m_hotColumns == 0) hot(1, 1);
        Finish(true);
        return;
    case WXK_RIGHT:
        hot(m_hotColumns == 0 ? 1 : columns + 1, rows);
        return;
    case WXK_LEFT:
        hot(columns - 1, rows);
        return;
    case WXK_DOWN:
        hot(columns, m_hotRows == 0 ? 1 : rows + 1);
        return;
    case WXK_UP:
        hot(columns, rows - 1);
        return;
    default:
        event.Skip();
    }
}

void TableGridPicker::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    Finish(false);
}

void TableGridPicker::OnActivate(wxActivateEvent& event)
{
    event.Skip();
    // Clicking anywhere else closes the picker without a choice.
    if (event.GetActive())
        m_wasActive = true;
    else if (m_wasActive)
        Finish(false);
}

} // namespace nw::html::ui
