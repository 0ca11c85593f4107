// Status panes written only on change: the idle handler calls them at every pass.
#include "app/ui/DocumentStatusPanes.h"

#include "base/ui/WxString.h"
#include "documents/core/DocumentCommands.h"
#include "documents/ui/EditorViewCommands.h"
#include "documents/ui/HtmEditDoc.h"

#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/statusbr.h>

#include <algorithm>
#include <vector>

namespace nw::app::ui
{
namespace
{

// Small drawn icons for the origin pane: a disk for local files, a globe for remote ones.
wxBitmap OriginIcon(bool remote)
{
    wxBitmap bitmap(16, 16);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    if (remote) {
        dc.SetPen(wxPen(wxColour(20, 80, 160)));
        dc.SetBrush(wxBrush(wxColour(120, 180, 240)));
        dc.DrawCircle(8, 8, 6);
        dc.DrawLine(2, 8, 14, 8);
        dc.DrawLine(8, 2, 8, 14);
    } else {
        dc.SetPen(wxPen(wxColour(60, 60, 60)));
        dc.SetBrush(wxBrush(wxColour(170, 170, 170)));
        dc.DrawRectangle(2, 5, 12, 7);
        dc.SetBrush(wxBrush(wxColour(40, 200, 40)));
        dc.DrawRectangle(10, 9, 2, 2);
    }
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// The blanks leave room for the icon, which is drawn over the start of the field.
wxString OriginText(bool remote)
{
    return "      "
        + nw::ui::ToWx(nw::documents::DocumentText(nw::documents::OriginIndicatorFor(remote).text));
}

// What a status field takes besides its text: the space left of and right of the text, and a little
// more for the field's borders.
constexpr int kFieldMargins = 2 * 5 + 6;

} // namespace

DocumentStatusPanes::DocumentStatusPanes(
    wxStatusBar& bar, int encodingField, int originField, int positionField, int charCodeField)
    : m_bar(bar)
    , m_encodingField(encodingField)
    , m_originField(originField)
    , m_positionField(positionField)
    , m_charCodeField(charCodeField)
    , m_originIcon(new wxStaticBitmap(&bar, wxID_ANY, wxNullBitmap))
{
    m_originIcon->Hide();
    FitOriginField();
    // The fields move when the window is resized: the icon goes with its field.
    m_bar.Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        PlaceIcon();
        event.Skip();
    });
}

void DocumentStatusPanes::FitOriginField()
{
    // As wide as the longer of its two texts after the icon's room, plus the field's own margins.
    int text = 0;
    for (const bool remote : { false, true })
        text = std::max(text, m_bar.GetTextExtent(OriginText(remote)).x);
    const int fields = m_bar.GetFieldsCount();
    if (m_originField < 0 || m_originField >= fields) return;
    std::vector<int> widths(static_cast<std::size_t>(fields));
    for (int i = 0; i < fields; ++i)
        widths[static_cast<std::size_t>(i)] = m_bar.GetStatusWidth(i);
    // The last field also makes room for the size grip, which the bar draws over its end (as wide as
    // the bar is high).
    const bool last = m_originField == fields - 1;
    const int grip = last && m_bar.HasFlag(wxSTB_SIZEGRIP)
        ? std::max(m_bar.GetClientSize().y, m_bar.GetCharHeight() + m_bar.FromDIP(8))
        : 0;
    widths[static_cast<std::size_t>(m_originField)] = text + m_bar.FromDIP(kFieldMargins) + grip;
    m_bar.SetStatusWidths(fields, widths.data());
}

void DocumentStatusPanes::WidenFieldFor(int field, const wxString& text)
{
    const int fields = m_bar.GetFieldsCount();
    if (field < 0 || field >= fields || m_bar.GetStatusWidth(field) < 0) return;
    // The bar draws a tab as spaces.
    wxString shown = text;
    shown.Replace("\t", wxString(' ', 8));
    const int need = m_bar.GetTextExtent(shown).x + m_bar.FromDIP(kFieldMargins);
    if (need <= m_bar.GetStatusWidth(field)) return;
    std::vector<int> widths(static_cast<std::size_t>(fields));
    for (int i = 0; i < fields; ++i)
        widths[static_cast<std::size_t>(i)] = m_bar.GetStatusWidth(i);
    widths[static_cast<std::size_t>(field)] = need;
    m_bar.SetStatusWidths(fields, widths.data());
    PlaceIcon();
}

void DocumentStatusPanes::PlaceIcon()
{
    wxRect field;
    if (m_originIcon->IsShown() && m_bar.GetFieldRect(m_originField, field))
        m_originIcon->SetPosition(wxPoint(field.x + 2, field.y + (field.height - 16) / 2));
}

void DocumentStatusPanes::UpdateCaret(wxStyledTextCtrl* editor)
{
    const wxString position = editor ? nw::documents::ui::PositionPaneText(*editor) : wxString();
    const wxString code = editor ? nw::documents::ui::CharCodePaneText(*editor) : wxString();
    if (m_positionField >= 0 && position != m_lastPositionText) {
        m_lastPositionText = position;
        WidenFieldFor(m_positionField, position);
        m_bar.SetStatusText(position, m_positionField);
    }
    if (m_charCodeField >= 0 && code != m_lastCharCodeText) {
        m_lastCharCodeText = code;
        m_bar.SetStatusText(code, m_charCodeField);
    }
}

void DocumentStatusPanes::Update(const CHtmEditDoc* doc)
{
    const wxString encoding = doc ? nw::ui::ToWx(doc->EncodingPaneText()) : wxString();
    const bool remote = doc && doc->IsRemote();
    const wxString origin = doc ? OriginText(remote) : wxString();
    if (encoding != m_lastEncodingText) {
        m_lastEncodingText = encoding;
        m_bar.SetStatusText(encoding, m_encodingField);
    }
    if (origin == m_lastOriginText && (!doc || remote == m_originRemote)) return;
    m_lastOriginText = origin;
    // The icon sits at the left of the pane, the text after it.
    m_bar.SetStatusText(origin, m_originField);
    wxRect field;
    if (doc && m_bar.GetFieldRect(m_originField, field)) {
        if (remote != m_originRemote || !m_originIcon->GetBitmap().IsOk())
            m_originIcon->SetBitmap(OriginIcon(remote));
        m_originRemote = remote;
        m_originIcon->Show();
        PlaceIcon();
    } else {
        m_originIcon->Hide();
    }
}

} // namespace nw::app::ui
