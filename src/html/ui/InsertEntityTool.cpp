// The Insert Entity tool: a drop-down list of HTML entities for a command bar; choosing one inserts it.
#include "html/ui/InsertEntityTool.h"

#include "base/ui/WxString.h"
#include "html/core/Entities.h"
#include "html/core/HtmlCommands.h"

#include <wx/arrstr.h>
#include <wx/dc.h>
#include <wx/settings.h>

#include <algorithm>

namespace nw::html::ui
{
namespace
{

using nw::ui::ToWx;

constexpr std::u16string_view kGlyphColumnSample = u"SPACE ";

wxArrayString EntryTexts()
{
    // Items read "glyph TAB entity", so that an item's plain text (accessibility, GetValue) says both.
    wxArrayString items;
    for (const auto& e : EntityListEntries())
        items.Add(ToWx(e.glyph) + '\t' + ToWx(e.entity));
    return items;
}

} // namespace

InsertEntityTool::InsertEntityTool(wxWindow* parent, InsertFunction insert, wxWindowID id)
    : m_insert(std::move(insert))
{
    Create(parent, id, wxEmptyString, wxDefaultPosition, wxSize(parent->FromDIP(kWidth), -1), EntryTexts(),
        wxCB_READONLY);
    SetPopupMaxHeight(kVisibleLines * GetCharHeight() + 2);
    // The design width is a minimum: in a larger font the longest entry still shows whole.
    const int width = std::max(parent->FromDIP(kWidth), GetSizeFromTextSize(LongestEntryWidth()).x);
    SetSize(width, -1);
    SetInitialSize(wxSize(width, -1));
    // Empty, the read-only face would look like a search field: the hint says what it offers.
    SetHint(_("Entity"));
    SetToolTip(ToWx(TooltipPart(HtmlString(StrId { cmd::InsertEntity.value }))));
    Bind(wxEVT_COMBOBOX, &InsertEntityTool::OnChosen, this);
}

std::u16string_view InsertEntityTool::EntityAt(int item) noexcept
{
    const auto entries = EntityListEntries();
    if (item < 0 || static_cast<std::size_t>(item) >= entries.size()) return {};
    return entries[static_cast<std::size_t>(item)].entity;
}

int InsertEntityTool::GlyphColumnWidth() const
{
    return GetTextExtent(ToWx(kGlyphColumnSample)).x;
}

int InsertEntityTool::LongestEntryWidth() const
{
    int widest = 0;
    for (const auto& e : EntityListEntries())
        widest = std::max(widest, GetTextExtent(ToWx(e.entity)).x);
    // The glyph column, the gap OnDrawItem leaves after it, and a little room at the end.
    return GlyphColumnWidth() + 2 + widest + FromDIP(4);
}

wxCoord InsertEntityTool::OnMeasureItem(size_t) const
{
    return GetCharHeight() + 2;
}

wxCoord InsertEntityTool::OnMeasureItemWidth(size_t) const
{
    return -1; // as wide as the list
}

void InsertEntityTool::OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const
{
    // The control's own face is drawn as the toolkit draws a read-only combo box.
    if (flags & wxODCB_PAINTING_CONTROL) {
        wxOwnerDrawnComboBox::OnDrawBackground(dc, rect, item, flags);
        // Nothing chosen: the toolkit leaves a read-only face blank, so the hint is drawn here.
        if (item < 0) {
            dc.SetFont(GetFont());
            dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
            dc.DrawLabel(GetHint(), rect.Deflate(FromDIP(3), 0), wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
        }
        return;
    }
    const bool selected = (flags & wxODCB_PAINTING_SELECTED) != 0;
    const wxColour back
        = wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_LISTBOX);
    dc.SetBrush(wxBrush(back));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(rect);
}

void InsertEntityTool::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const
{
    const auto entries = EntityListEntries();
    if (item < 0 || static_cast<std::size_t>(item) >= entries.size()) return;
    const auto& entry = entries[static_cast<std::size_t>(item)];
    const bool inList = (flags & wxODCB_PAINTING_CONTROL) == 0;

    // In the control the background step chose the text colour; in the list this tool does.
    if (inList) {
        const bool selected = (flags & wxODCB_PAINTING_SELECTED) != 0;
        dc.SetTextForeground(
            wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_LISTBOXTEXT));
    }
    // One font serves both columns: the toolkit's fonts cover every glyph of the list, so the glyphs
    // need no font of their own character set.
    dc.SetFont(GetFont());
    const int glyphWidth = GlyphColumnWidth();
    const wxRect glyphRect(rect.x, rect.y, glyphWidth, rect.height);
    dc.DrawLabel(ToWx(entry.glyph), glyphRect, wxALIGN_CENTER);
    const wxRect entityRect(
        rect.x + glyphWidth + 2, rect.y, std::max(0, rect.width - glyphWidth - 2), rect.height);
    dc.DrawLabel(ToWx(entry.entity), entityRect, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);

    if (inList) {
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW)));
        dc.DrawLine(rect.GetLeft(), rect.GetBottom(), rect.GetRight() + 1, rect.GetBottom());
        dc.DrawLine(rect.x + glyphWidth, rect.GetTop(), rect.x + glyphWidth, rect.GetBottom());
    }
}

void InsertEntityTool::OnChosen(wxCommandEvent& event)
{
    const auto entity = EntityAt(event.GetSelection());
    if (!entity.empty() && m_insert) m_insert(entity);
    event.Skip();
}

} // namespace nw::html::ui
