// The grid picker of an empty table: a pop-up grid that grows as the mouse moves, up to 16 by 16.
#pragma once

#include <wx/dialog.h>

#include <optional>
#include <utility>

namespace nw::html::ui
{

// Shown modal, without a caption, under the point it is given. The cells up to the mouse are drawn in
// the highlight colour and the text below names the size ("Table of 3 x 2 cells") or "Cancel".
// Releasing the left button over a cell chooses; releasing it elsewhere, Escape or losing the focus
// chooses nothing. The keyboard works too: arrows change the size, Enter chooses.
class TableGridPicker final : public wxDialog
{
public:
    static constexpr int kCell = 22;
    static constexpr int kMaxCells = 16;

    TableGridPicker(wxWindow* parent, const wxPoint& screenTopLeft);

    // Columns and rows, when chosen (after ShowModal).
    [[nodiscard]] std::optional<std::pair<int, int>> Choice() const { return m_choice; }
    [[nodiscard]] int GridColumns() const noexcept { return m_gridColumns; }
    [[nodiscard]] int GridRows() const noexcept { return m_gridRows; }
    [[nodiscard]] int HotColumns() const noexcept { return m_hotColumns; }
    [[nodiscard]] int HotRows() const noexcept { return m_hotRows; }
    [[nodiscard]] wxString StatusText() const;

    // What the mouse does at a client point; tests call these as the events would.
    void MouseAt(const wxPoint& client);
    void ReleaseAt(const wxPoint& client);
    // It takes the keys itself: it has no controls to give them to.
    bool AcceptsFocus() const override { return true; }

private:
    void Resize();
    void Finish(bool chosen);
    void OnPaint(wxPaintEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnKey(wxKeyEvent& event);
    void OnActivate(wxActivateEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    int m_gridColumns = 6;
    int m_gridRows = 4;
    int m_hotColumns = 0;
    int m_hotRows = 0;
    bool m_finished = false;
    bool m_wasActive = false;
    std::optional<std::pair<int, int>> m_choice;
};

} // namespace nw::html::ui
