// The workspace bar's tab control. The platforms' own tab controls cannot give every tab one size (GTK
// sizes each tab to its label and scrolls the row when the tabs do not fit), so the row is ours on
// every platform: the same look and the same behaviour everywhere.
#include "workspace/ui/PaneTabBook.h"

#include <wx/dcbuffer.h>
#include <wx/imaglist.h>
#include <wx/settings.h>

#include <algorithm>

namespace nw::workspace::ui
{
namespace
{

constexpr int kImageSize = 16;
constexpr int kPadding = 5; // inside a tab, before and after its content
constexpr int kNarrowPadding = 2; // the same in a tab narrower than its content
constexpr int kImageGap = 4; // between a tab's image and its text
constexpr int kAccent = 2; // the selected flat tab's marker

// The side of the strip that touches the pages.
enum class Edge { Top, Bottom, Left, Right };

Edge PageEdge(long style)
{
    switch (style & wxBK_ALIGN_MASK) {
    case wxBK_TOP:
        return Edge::Bottom;
    case wxBK_LEFT:
        return Edge::Right;
    case wxBK_RIGHT:
        return Edge::Left;
    default:
        break;
    }
    return Edge::Top;
}

} // namespace

CPaneTabStrip::CPaneTabStrip(CPaneTabBook& book)
    : wxControl(&book, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE)
    , m_book(book)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CPaneTabStrip::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CPaneTabStrip::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &CPaneTabStrip::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CPaneTabStrip::OnMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
        m_tipTab = wxNOT_FOUND;
        event.Skip();
    });
}

wxSize CPaneTabStrip::DoGetBestSize() const
{
    const wxSize tab = m_book.TabSize();
    const int count = std::max(1, static_cast<int>(m_book.GetPageCount()));
    if (m_book.IsVertical()) return { tab.x * count, tab.y };
    return { tab.x, tab.y * count };
}

wxRect CPaneTabStrip::TabRect(int position) const
{
    const int count = static_cast<int>(m_book.GetPageCount());
    if (position < 0 || position >= count) return {};
    const wxSize client = GetClientSize();
    const wxSize tab = m_book.TabSize();
    // Tabs that do not all fit at their size share the room alike.
    if (m_book.IsVertical()) {
        const int width = std::max(1, std::min(tab.x, client.x / count));
        return { position * width, 0, width, client.y };
    }
    const int height = std::max(1, std::min(tab.y, client.y / count));
    return { 0, position * height, client.x, height };
}

int CPaneTabStrip::HitTest(const wxPoint& point) const
{
    for (int position = 0; position < static_cast<int>(m_book.GetPageCount()); ++position)
        if (TabRect(position).Contains(point)) return position;
    return wxNOT_FOUND;
}

void CPaneTabStrip::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxRect client(GetClientSize());
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_3DFACE)));
    dc.Clear();
    dc.SetFont(GetFont());
    const int selected = m_book.GetSelection();
    for (int position = 0; position < static_cast<int>(m_book.GetPageCount()); ++position)
        if (position != selected) DrawTab(dc, position, TabRect(position), false);

    // The line between the strip and the pages, open where the selected tab joins its page.
    const wxRect joined = selected >= 0 ? TabRect(selected) : wxRect();
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW)));
    const auto line = [&dc](wxPoint from, wxPoint to) { dc.DrawLine(from, to); };
    switch (PageEdge(m_book.GetWindowStyleFlag())) {
    case Edge::Top:
        line({ 0, 0 }, { joined.IsEmpty() ? client.width : joined.x, 0 });
        if (!joined.IsEmpty()) line({ joined.GetRight() + 1, 0 }, { client.width, 0 });
        break;
    case Edge::Bottom:
        line({ 0, client.height - 1 }, { joined.IsEmpty() ? client.width : joined.x, client.height - 1 });
        if (!joined.IsEmpty())
            line({ joined.GetRight() + 1, client.height - 1 }, { client.width, client.height - 1 });
        break;
    case Edge::Left:
        line({ 0, 0 }, { 0, joined.IsEmpty() ? client.height : joined.y });
        if (!joined.IsEmpty()) line({ 0, joined.GetBottom() + 1 }, { 0, client.height });
        break;
    case Edge::Right:
        line({ client.width - 1, 0 }, { client.width - 1, joined.IsEmpty() ? client.height : joined.y });
        if (!joined.IsEmpty())
            line({ client.width - 1, joined.GetBottom() + 1 }, { client.width - 1, client.height });
        break;
    }
    if (selected >= 0) DrawTab(dc, selected, joined, true);
}

void CPaneTabStrip::DrawTab(wxDC& dc, int position, const wxRect& whole, bool selected) const
{
    const Edge edge = PageEdge(m_book.GetWindowStyleFlag());
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_3DFACE);
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW);
    const wxColour light = wxSystemSettings::GetColour(wxSYS_COLOUR_3DHIGHLIGHT);
    wxRect rect = whole;
    // A gap of one pixel between tabs, and on the side away from the pages.
    if (m_book.IsVertical()) {
        rect.Deflate(1, 0);
        if (edge == Edge::Top)
            rect.height -= 2;
        else
            rect.y += 2, rect.height -= 2;
    } else {
        rect.Deflate(0, 1);
        if (edge == Edge::Left)
            rect.width -= 2;
        else
            rect.x += 2, rect.width -= 2;
    }
    if (rect.width <= 0 || rect.height <= 0) return;

    if (m_book.ClassicLook()) {
        // Raised tabs: the selected one in the pages' colour, joined to them.
        dc.SetBrush(wxBrush(selected ? window : face));
        dc.SetPen(wxPen(shadow));
        dc.DrawRectangle(rect);
        dc.SetPen(wxPen(light));
        dc.DrawLine(rect.GetLeftTop() + wxPoint(1, 1), rect.GetRightTop() + wxPoint(0, 1));
        dc.DrawLine(rect.GetLeftTop() + wxPoint(1, 1), rect.GetLeftBottom() + wxPoint(1, 0));
        if (selected) {
            // Open towards the pages.
            dc.SetPen(wxPen(window));
            switch (edge) {
            case Edge::Top:
                dc.DrawLine(rect.x + 1, rect.y, rect.GetRight(), rect.y);
                break;
            case Edge::Bottom:
                dc.DrawLine(rect.x + 1, rect.GetBottom(), rect.GetRight(), rect.GetBottom());
                break;
            case Edge::Left:
                dc.DrawLine(rect.x, rect.y + 1, rect.x, rect.GetBottom());
                break;
            case Edge::Right:
                dc.DrawLine(rect.GetRight(), rect.y + 1, rect.GetRight(), rect.GetBottom());
                break;
            }
        }
    } else {
        // Flat tabs: only the selected one stands out, with a marker on its outer side.
        dc.SetPen(*wxTRANSPARENT_PEN);
        if (selected) {
            dc.SetBrush(wxBrush(window));
            dc.DrawRectangle(rect);
            wxRect accent = rect;
            switch (edge) {
            case Edge::Top:
                accent.y = rect.GetBottom() - kAccent + 1;
                accent.height = kAccent;
                break;
            case Edge::Bottom:
                accent.height = kAccent;
                break;
            case Edge::Left:
                accent.x = rect.GetRight() - kAccent + 1;
                accent.width = kAccent;
                break;
            case Edge::Right:
                accent.width = kAccent;
                break;
            }
            dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
            dc.DrawRectangle(accent);
        } else if (position + 1 != m_book.GetSelection()
            && position + 1 < static_cast<int>(m_book.GetPageCount())) {
            // A thin separator before the next tab.
            dc.SetPen(wxPen(shadow));
            if (m_book.IsVertical())
                dc.DrawLine(whole.GetRight(), rect.y + 3, whole.GetRight(), rect.GetBottom() - 2);
            else
                dc.DrawLine(rect.x + 3, whole.GetBottom(), rect.GetRight() - 2, whole.GetBottom());
        }
    }

    // The content: the image and the text when both fit; in a narrow tab the whole text alone, else
    // the image alone (the tooltip has the text); a tab without an image shortens its text.
    wxDCClipper clip(dc, rect);
    const wxImageList* images = m_book.GetImageList();
    const int image = m_book.GetPageImage(static_cast<size_t>(position));
    const bool hasImage = images && image >= 0 && image < images->GetImageCount();
    const wxString full = m_book.GetPageText(static_cast<size_t>(position));
    const int textWidth = full.empty() ? 0 : dc.GetTextExtent(full).x;
    bool showImage = hasImage;
    wxString text = full;
    if (hasImage && kImageSize + kImageGap + textWidth > rect.width - 2 * kPadding) {
        showImage = textWidth > rect.width - 2 * kNarrowPadding;
        if (showImage) text.clear();
    } else if (!hasImage && textWidth > rect.width - 2 * kNarrowPadding) {
        text = wxControl::Ellipsize(
            full, dc, wxELLIPSIZE_END, std::max(0, rect.width - 2 * kNarrowPadding), wxELLIPSIZE_FLAGS_NONE);
    }
    const wxSize extent = text.empty() ? wxSize() : dc.GetTextExtent(text);
    const int content
        = (showImage ? kImageSize : 0) + (showImage && !text.empty() ? kImageGap : 0) + extent.x;
    int x = rect.x + std::max(std::min(kNarrowPadding, rect.width / 2), (rect.width - content) / 2);
    if (showImage) {
        const_cast<wxImageList*>(images)->Draw(
            image, dc, x, rect.y + (rect.height - kImageSize) / 2, wxIMAGELIST_DRAW_TRANSPARENT);
        x += kImageSize + kImageGap;
    }
    if (!text.empty()) {
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
        dc.DrawText(text, x, rect.y + (rect.height - extent.y) / 2);
    }
}

void CPaneTabStrip::OnLeftDown(wxMouseEvent& event)
{
    const int position = HitTest(event.GetPosition());
    if (position != wxNOT_FOUND && position != m_book.GetSelection())
        m_book.SetSelection(static_cast<size_t>(position));
}

void CPaneTabStrip::OnMotion(wxMouseEvent& event)
{
    event.Skip();
    // Each tab's full text as its tooltip: a narrow bar shortens the texts.
    const int position = HitTest(event.GetPosition());
    if (position == m_tipTab) return;
    m_tipTab = position;
    if (position == wxNOT_FOUND)
        UnsetToolTip();
    else
        SetToolTip(m_book.GetPageText(static_cast<size_t>(position)));
}

CPaneTabBook::CPaneTabBook(wxWindow* parent, wxWindowID id, long style)
{
    wxBookCtrlBase::Create(parent, id, wxDefaultPosition, wxDefaultSize, style);
    SetInternalBorder(0);
    SetControlMargin(0);
    m_strip = new CPaneTabStrip(*this);
    m_bookctrl = m_strip;
    Bind(wxEVT_CHAR_HOOK, &CPaneTabBook::OnCharHook, this);
}

void CPaneTabBook::Relayout()
{
    if (!m_strip) return;
    m_strip->InvalidateBestSize();
    InvalidateBestSize();
    DoSize();
    m_strip->Refresh();
}

void CPaneTabBook::SetTabSide(long side)
{
    SetWindowStyleFlag((GetWindowStyleFlag() & ~wxBK_ALIGN_MASK) | (side & wxBK_ALIGN_MASK));
    Relayout();
}

void CPaneTabBook::SetTabSize(const wxSize& size)
{
    m_tabSize = size;
    Relayout();
}

void CPaneTabBook::SetClassicLook(bool classic)
{
    m_classic = classic;
    if (m_strip) m_strip->Refresh();
}

bool CPaneTabBook::SetFont(const wxFont& font)
{
    const bool changed = wxBookCtrlBase::SetFont(font);
    if (m_strip) m_strip->SetFont(font);
    Relayout();
    return changed;
}

bool CPaneTabBook::InsertPage(size_t n, wxWindow* page, const wxString& text, bool select, int imageId)
{
    if (!wxBookCtrlBase::InsertPage(n, page, text, select, imageId)) return false;
    m_texts.insert(m_texts.begin() + static_cast<std::ptrdiff_t>(n), text);
    m_images.insert(m_images.begin() + static_cast<std::ptrdiff_t>(n), imageId);
    // The selected page moves along when a page comes before it.
    if (m_selection != wxNOT_FOUND && static_cast<int>(n) <= m_selection) ++m_selection;
    if (!DoSetSelectionAfterInsertion(n, select)) page->Hide();
    Relayout();
    return true;
}

wxWindow* CPaneTabBook::DoRemovePage(size_t page)
{
    wxWindow* const window = wxBookCtrlBase::DoRemovePage(page);
    if (!window) return nullptr;
    m_texts.erase(m_texts.begin() + static_cast<std::ptrdiff_t>(page));
    m_images.erase(m_images.begin() + static_cast<std::ptrdiff_t>(page));
    DoSetSelectionAfterRemoval(page);
    Relayout();
    return window;
}

bool CPaneTabBook::SetPageText(size_t n, const wxString& text)
{
    if (n >= m_texts.size()) return false;
    m_texts[n] = text;
    m_strip->Refresh();
    return true;
}

wxString CPaneTabBook::GetPageText(size_t n) const
{
    return n < m_texts.size() ? m_texts[n] : wxString();
}

bool CPaneTabBook::SetPageImage(size_t n, int imageId)
{
    if (n >= m_images.size()) return false;
    m_images[n] = imageId;
    m_strip->Refresh();
    return true;
}

int CPaneTabBook::GetPageImage(size_t n) const
{
    return n < m_images.size() ? m_images[n] : NO_IMAGE;
}

int CPaneTabBook::HitTest(const wxPoint& point, long* flags) const
{
    if (flags) *flags = wxBK_HITTEST_NOWHERE;
    const wxPoint inStrip = m_strip->ScreenToClient(ClientToScreen(point));
    const int position = m_strip->HitTest(inStrip);
    if (position != wxNOT_FOUND) {
        if (flags) *flags = wxBK_HITTEST_ONITEM;
    } else if (flags && GetPageRect().Contains(point)) {
        *flags = wxBK_HITTEST_ONPAGE;
    }
    return position;
}

void CPaneTabBook::SetFocus()
{
    if (wxWindow* page = GetCurrentPage()) page->SetFocus();
}

void CPaneTabBook::DoShowPage(wxWindow* page, bool show)
{
    if (!show) {
        page->Hide();
        return;
    }
    // A page sized while hidden has not laid out its children yet (GTK sends hidden windows no size
    // events): it takes its place and lays out as it appears.
    page->SetSize(GetPageRect());
    page->Show();
    page->Layout();
}

void CPaneTabBook::UpdateSelectedPage(size_t)
{
    if (m_strip) m_strip->Refresh();
}

wxBookCtrlEvent* CPaneTabBook::CreatePageChangingEvent() const
{
    return new wxBookCtrlEvent(wxEVT_BOOKCTRL_PAGE_CHANGING, GetId());
}

void CPaneTabBook::MakeChangedEvent(wxBookCtrlEvent& event)
{
    event.SetEventType(wxEVT_BOOKCTRL_PAGE_CHANGED);
}

void CPaneTabBook::OnCharHook(wxKeyEvent& event)
{
    // Ctrl+Page Up and Ctrl+Page Down go through the tabs from anywhere in the bar.
    const int key = event.GetKeyCode();
    if (event.GetModifiers() == wxMOD_CONTROL && (key == WXK_PAGEUP || key == WXK_PAGEDOWN)
        && GetPageCount() > 1) {
        AdvanceSelection(key == WXK_PAGEDOWN);
        return;
    }
    event.Skip();
}

} // namespace nw::workspace::ui
