// The Insert Entity tool: a drop-down list of HTML entities for a command bar; choosing one inserts it.
#pragma once

#include <wx/odcombo.h>

#include <functional>
#include <string_view>

namespace nw::html::ui
{

// An owner-drawn, read-only combo box of the 122 entities, each shown as its glyph centred in a
// column as wide as "SPACE " and its entity text after it. Add it to a tool bar (wxAuiToolBar::AddControl)
// or to any panel; its window id is the command's number (23000) unless told otherwise.
class InsertEntityTool : public wxOwnerDrawnComboBox
{
public:
    // Receives the entity text of the chosen entry ("&euro;"); the program passes it to the active
    // view's Insert Entity command, which replaces the selection by it.
    using InsertFunction = std::function<void(std::u16string_view entity)>;

    InsertEntityTool(wxWindow* parent, InsertFunction insert, wxWindowID id = kDefaultId);

    // The entity text of a list entry; empty for an index outside the list.
    [[nodiscard]] static std::u16string_view EntityAt(int item) noexcept;
    // The width of the glyph column in this tool's font.
    [[nodiscard]] int GlyphColumnWidth() const;
    // The width an entry needs in the control's face: the glyph column, then its entity text.
    [[nodiscard]] int LongestEntryWidth() const;

    static constexpr wxWindowID kDefaultId = 23000;
    static constexpr int kWidth = 112; // pixels at 96 dpi; wider when the longest entry needs more
    static constexpr int kVisibleLines = 20;

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;
    wxCoord OnMeasureItemWidth(size_t item) const override;

private:
    void OnChosen(wxCommandEvent& event);

    InsertFunction m_insert;
};

} // namespace nw::html::ui
