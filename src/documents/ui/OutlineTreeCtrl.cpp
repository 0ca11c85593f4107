// The outline tree: the nodes in one array, the visible ones in a second, and a list box that draws
// the visible rows. Opening or closing an entry rebuilds the rows in one pass; while the control is
// frozen that waits for the thaw, so filling a large tree stays linear.
#include "documents/ui/OutlineTreeCtrl.h"

#include "base/ui/WxString.h"
#include "documents/core/OutlineView.h"

#include <wx/dc.h>
#include <wx/imaglist.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>
#include <utility>

namespace nw::documents::ui
{
namespace
{

constexpr int kIndent = 16; // per level, and the width of the expand button's place
constexpr int kImageSize = 16;
constexpr int kGap = 3; // between the image and the text
// The hidden root is always node 0 and never gets a row; its children are the top-level entries.
constexpr std::int32_t kRoot = 0;

} // namespace

COutlineTreeCtrl::COutlineTreeCtrl(wxWindow* parent, wxWindowID id)
    : wxVListBox(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxWANTS_CHARS)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX));
    // The row fits both the image and the text, e.g. a character height of 13 gives max(18, 17) =
    // 18 pixels.
    m_rowHeight = std::max(kImageSize + 2, GetCharHeight() + 4);
    Bind(wxEVT_LEFT_DOWN, &COutlineTreeCtrl::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &COutlineTreeCtrl::OnLeftDoubleClick, this);
    Bind(wxEVT_KEY_DOWN, &COutlineTreeCtrl::OnKeyDown, this);
}

COutlineTreeCtrl::~COutlineTreeCtrl()
{
    // A std::thread still joinable when destroyed ends the program, so each background clearer is
    // joined here, waiting for any that are still freeing a tree.
    for (auto& clearer : m_clearers)
        if (clearer.joinable()) clearer.join();
}

void COutlineTreeCtrl::SetExtraInfoColour(std::optional<wxColour> colour)
{
    // The colour affects the text of every row, so the whole control is repainted.
    m_extraColour = std::move(colour);
    Refresh();
}

wxTreeItemId COutlineTreeCtrl::IdOf(std::int32_t node)
{
    // Node n is id n + 1: a null id is "no item".
    if (node < 0) return {};
    // For example, node 5 becomes the pointer value 6; NodeOf subtracts the 1 again.
    return wxTreeItemId(reinterpret_cast<void*>(static_cast<std::uintptr_t>(node) + 1));
}

std::int32_t COutlineTreeCtrl::NodeOf(const wxTreeItemId& item) const
{
    if (!item.IsOk()) return -1;
    // The comparison is unsigned, so an id beyond the current node count, e.g. one left from a
    // cleared tree, gives -1.
    const auto value = reinterpret_cast<std::uintptr_t>(item.GetID()) - 1;
    return value < m_nodes.size() ? static_cast<std::int32_t>(value) : -1;
}

wxTreeItemId COutlineTreeCtrl::AddRoot()
{
    // Any old tree is cleared first, so the root always lands at index 0.
    DeleteAllItems();
    m_nodes.emplace_back();
    RowsChanged();
    return IdOf(kRoot);
}

wxTreeItemId COutlineTreeCtrl::AppendItem(
    const wxTreeItemId& parent, std::u16string_view text, int image, std::int32_t data)
{
    const std::int32_t parentNode = NodeOf(parent);
    // An invalid or stale parent id adds nothing and returns a null id.
    if (parentNode < 0) return {};
    const auto node = static_cast<std::int32_t>(m_nodes.size());
    Node added;
    added.text = std::u16string(text);
    added.parent = parentNode;
    added.data = data;
    added.image = static_cast<std::int16_t>(image);
    // Children of the hidden root have depth 0, so top-level entries start at the left edge.
    added.depth = parentNode == kRoot ? 0 : m_nodes[static_cast<std::size_t>(parentNode)].depth + 1;
    m_nodes.push_back(std::move(added));
    auto& up = m_nodes[static_cast<std::size_t>(parentNode)];
    // Linking through the parent's last child keeps each append constant time and keeps children
    // in the order they were appended.
    if (up.lastChild >= 0)
        m_nodes[static_cast<std::size_t>(up.lastChild)].nextSibling = node;
    else
        up.firstChild = node;
    up.lastChild = node;
    // Only an item under an open parent gets a row.
    if (parentNode == kRoot || (up.expanded && IsItemShown(parent)))
        RowsChanged();
    else if (up.firstChild == node)
        RefreshNode(parentNode); // its expand button appears
    return IdOf(node);
}

void COutlineTreeCtrl::DeleteAllItems()
{
    // Finished clearers are joined here; one still at work keeps going.
    if (m_nodes.size() > kBackgroundClearItems) {
        // Letting go of every text of a large tree takes a while: a worker does it while the window
        // goes on with the new tree.
        m_clearers.emplace_back([old = std::move(m_nodes)]() mutable {
            // The old nodes and their texts are destroyed on the worker thread, not on the
            // window's thread.
            old.clear();
            old.shrink_to_fit();
        });
        ++m_backgroundClears;
    }
    // A moved-from vector is valid but unspecified; clearing it makes it empty either way, and
    // also empties small trees that were not moved.
    m_nodes.clear();
    m_rows.clear();
    m_rowOf.clear();
    // With no nodes there are no rows to rebuild, so nothing is pending.
    m_rowsDirty = false;
    SetItemCount(0);
    Refresh();
}

void COutlineTreeCtrl::RowsChanged()
{
    m_rowsDirty = true;
    // While frozen, appends only mark the rows dirty; DoThaw or the next query rebuilds them once,
    // so filling n entries costs one pass instead of n.
    if (!IsFrozen()) RebuildRows();
}

void COutlineTreeCtrl::DoThaw()
{
    // The rows are rebuilt before the base thaw, so the repaint it triggers sees the new rows.
    if (m_rowsDirty) RebuildRows();
    wxVListBox::DoThaw();
}

void COutlineTreeCtrl::EnsureRows() const
{
    // Const queries can arrive while rows are dirty (e.g. during a freeze); they rebuild the
    // cached rows first, which needs the const_cast.
    if (m_rowsDirty) const_cast<COutlineTreeCtrl*>(this)->RebuildRows();
}

void COutlineTreeCtrl::RebuildRows()
{
    // Selection and scroll position are captured as nodes before m_rows is replaced, because the
    // same node may land on a different row afterwards.
    std::int32_t selected = GetSelection().IsOk() ? NodeOf(GetSelection()) : -1;
    const std::int32_t first = m_rows.empty() ? -1 : NodeAtRow(GetVisibleRowsBegin());
    m_rowsDirty = false;
    m_rows.clear();
    // Every node starts with no row; the root keeps -1 because it is never pushed.
    m_rowOf.assign(m_nodes.size(), -1);
    if (!m_nodes.empty()) {
        // Depth first: a node, then its children when it is open.
        std::vector<std::int32_t> stack;
        // The root's children are collected and reversed, so the first child is popped first.
        for (std::int32_t child = m_nodes[kRoot].firstChild; child >= 0;
             child = m_nodes[static_cast<std::size_t>(child)].nextSibling)
            stack.push_back(child);
        std::reverse(stack.begin(), stack.end());
        std::vector<std::int32_t> children;
        while (!stack.empty()) {
            const std::int32_t node = stack.back();
            stack.pop_back();
            m_rowOf[static_cast<std::size_t>(node)] = static_cast<std::int32_t>(m_rows.size());
            m_rows.push_back(node);
            const auto& at = m_nodes[static_cast<std::size_t>(node)];
            if (!at.expanded) continue;
            children.clear();
            for (std::int32_t child = at.firstChild; child >= 0;
                 child = m_nodes[static_cast<std::size_t>(child)].nextSibling)
                children.push_back(child);
            // Children are pushed in reverse so the first child is visited next, giving a
            // preorder: A open with children B and C, then D, gives rows A, B, C, D.
            stack.insert(stack.end(), children.rbegin(), children.rend());
        }
    }
    // The list box learns the new row count here; OnDrawItem maps each row back through m_rows.
    SetItemCount(m_rows.size());
    // A selected entry inside a closed one hands the selection to that one.
    while (selected > kRoot && m_rowOf[static_cast<std::size_t>(selected)] < 0)
        selected = m_nodes[static_cast<std::size_t>(selected)].parent;
    // The same entries stay selected and first in view where they still have a row.
    SetSelection(selected >= 0 ? RowOf(selected) : wxNOT_FOUND);
    // The node that was first in view stays first in view when it still has a row.
    if (first >= 0 && RowOf(first) >= 0) ScrollToRow(static_cast<size_t>(RowOf(first)));
    Refresh();
}

int COutlineTreeCtrl::RowOf(std::int32_t node) const
{
    EnsureRows();
    // Out-of-range nodes return wxNOT_FOUND; the root returns -1 from the table.
    if (node < 0 || static_cast<std::size_t>(node) >= m_rowOf.size()) return wxNOT_FOUND;
    return m_rowOf[static_cast<std::size_t>(node)];
}

std::int32_t COutlineTreeCtrl::NodeAtRow(size_t row) const
{
    return row < m_rows.size() ? m_rows[row] : -1;
}

void COutlineTreeCtrl::RefreshNode(std::int32_t node)
{
    // A pending rebuild repaints everything anyway, so a single row is not refreshed then.
    if (m_rowsDirty || IsFrozen()) return;
    if (const int row = RowOf(node); row >= 0) RefreshRow(static_cast<size_t>(row));
}

wxTreeItemId COutlineTreeCtrl::GetRootItem() const
{
    // An empty tree has no root, not even the hidden one.
    return m_nodes.empty() ? wxTreeItemId() : IdOf(kRoot);
}

wxTreeItemId COutlineTreeCtrl::GetItemParent(const wxTreeItemId& item) const
{
    const std::int32_t node = NodeOf(item);
    // The root's parent is -1, which IdOf turns into a null id.
    return node < 0 ? wxTreeItemId() : IdOf(m_nodes[static_cast<std::size_t>(node)].parent);
}

wxTreeItemId COutlineTreeCtrl::GetFirstChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const
{
    const std::int32_t node = NodeOf(item);
    const wxTreeItemId child
        = node < 0 ? wxTreeItemId() : IdOf(m_nodes[static_cast<std::size_t>(node)].firstChild);
    // The cookie carries the child's id, so GetNextChild needs nothing but the cookie.
    cookie = child.GetID();
    return child;
}

wxTreeItemId COutlineTreeCtrl::GetNextChild(const wxTreeItemId&, wxTreeItemIdValue& cookie) const
{
    // The parent argument is not used: the next sibling comes from the node stored in the cookie.
    const std::int32_t node = NodeOf(wxTreeItemId(cookie));
    const wxTreeItemId next
        = node < 0 ? wxTreeItemId() : IdOf(m_nodes[static_cast<std::size_t>(node)].nextSibling);
    cookie = next.GetID();
    return next;
}

bool COutlineTreeCtrl::ItemHasChildren(const wxTreeItemId& item) const
{
    const std::int32_t node = NodeOf(item);
    return node >= 0 && m_nodes[static_cast<std::size_t>(node)].firstChild >= 0;
}

wxString COutlineTreeCtrl::GetItemText(const wxTreeItemId& item) const
{
    const std::int32_t node = NodeOf(item);
    if (node < 0) return {};
    // Only the returned copy is passed through OutlineDisplayText; the stored text keeps its marks
    // for drawing the runs.
    return nw::ui::ToWx(OutlineDisplayText(m_nodes[static_cast<std::size_t>(node)].text));
}

std::int32_t COutlineTreeCtrl::GetItemData(const wxTreeItemId& item) const
{
    const std::int32_t node = NodeOf(item);
    return node < 0 ? -1 : m_nodes[static_cast<std::size_t>(node)].data;
}

void COutlineTreeCtrl::SetItemBold(const wxTreeItemId& item, bool bold)
{
    const std::int32_t node = NodeOf(item);
    // An unchanged flag costs no repaint.
    if (node < 0 || m_nodes[static_cast<std::size_t>(node)].bold == bold) return;
    m_nodes[static_cast<std::size_t>(node)].bold = bold;
    RefreshNode(node);
}

bool COutlineTreeCtrl::IsBold(const wxTreeItemId& item) const
{
    const std::int32_t node = NodeOf(item);
    return node >= 0 && m_nodes[static_cast<std::size_t>(node)].bold;
}

void COutlineTreeCtrl::SetItemBackgroundColour(const wxTreeItemId& item, const wxColour& colour)
{
    const std::int32_t node = NodeOf(item);
    if (node < 0) return;
    m_nodes[static_cast<std::size_t>(node)].background = colour;
    RefreshNode(node);
}

wxColour COutlineTreeCtrl::GetItemBackgroundColour(const wxTreeItemId& item) const
{
    const std::int32_t node = NodeOf(item);
    return node < 0 ? wxColour() : m_nodes[static_cast<std::size_t>(node)].background;
}

void COutlineTreeCtrl::Expand(const wxTreeItemId& item)
{
    const std::int32_t node = NodeOf(item);
    // The root cannot be opened or closed; its children have rows regardless of its flag.
    if (node <= kRoot) return;
    auto& at = m_nodes[static_cast<std::size_t>(node)];
    if (at.expanded) return;
    at.expanded = true;
    // For a leaf only the flag changes; no rows change, but AppendItem reads the flag when
    // children arrive later.
    if (at.firstChild >= 0) RowsChanged();
}

void COutlineTreeCtrl::Collapse(const wxTreeItemId& item)
{
    const std::int32_t node = NodeOf(item);
    if (node <= kRoot) return;
    auto& at = m_nodes[static_cast<std::size_t>(node)];
    if (!at.expanded) return;
    at.expanded = false;
    // The same as Expand: rows are rebuilt only when the entry has children to hide.
    if (at.firstChild >= 0) RowsChanged();
}

void COutlineTreeCtrl::Toggle(const wxTreeItemId& item)
{
    if (IsExpanded(item))
        Collapse(item);
    else
        Expand(item);
}

bool COutlineTreeCtrl::IsExpanded(const wxTreeItemId& item) const
{
    const std::int32_t node = NodeOf(item);
    return node >= 0 && m_nodes[static_cast<std::size_t>(node)].expanded;
}

bool COutlineTreeCtrl::IsItemShown(const wxTreeItemId& item) const
{
    std::int32_t node = NodeOf(item);
    // The root and invalid ids are never shown.
    if (node <= kRoot) return false;
    // Each ancestor up to, but not including, the root must be open.
    for (node = m_nodes[static_cast<std::size_t>(node)].parent; node > kRoot;
         node = m_nodes[static_cast<std::size_t>(node)].parent)
        if (!m_nodes[static_cast<std::size_t>(node)].expanded) return false;
    return true;
}

wxTreeItemId COutlineTreeCtrl::GetFirstVisibleItem() const
{
    // Rows are brought up to date before the first visible row is read.
    EnsureRows();
    return IdOf(NodeAtRow(GetVisibleRowsBegin()));
}

void COutlineTreeCtrl::ScrollTo(const wxTreeItemId& item)
{
    // An item inside a closed entry has no row, so nothing scrolls.
    if (const int row = RowOf(NodeOf(item)); row >= 0) ScrollToRow(static_cast<size_t>(row));
}

void COutlineTreeCtrl::EnsureVisible(const wxTreeItemId& item)
{
    const int row = RowOf(NodeOf(item));
    if (row < 0 || IsRowVisible(static_cast<size_t>(row))) return;
    // Into the middle of the view rather than at its edge: the rows around it give context.
    const int shown = std::max(1, GetClientSize().y / m_rowHeight);
    ScrollToRow(static_cast<size_t>(std::max(0, row - shown / 2)));
}

wxTreeItemId COutlineTreeCtrl::GetSelection() const
{
    const int row = wxVListBox::GetSelection();
    // The list box's selected row is mapped back to its node.
    return row < 0 ? wxTreeItemId() : IdOf(NodeAtRow(static_cast<size_t>(row)));
}

void COutlineTreeCtrl::SelectItem(const wxTreeItemId& item)
{
    // A hidden item is shown first: its closed parents open.
    const std::int32_t node = NodeOf(item);
    // Closed ancestors are opened directly and marked dirty, so one rebuild covers all of them
    // instead of one per ancestor.
    for (std::int32_t up = node < 0 ? -1 : m_nodes[static_cast<std::size_t>(node)].parent; up > kRoot;
         up = m_nodes[static_cast<std::size_t>(up)].parent)
        if (!m_nodes[static_cast<std::size_t>(up)].expanded) {
            m_nodes[static_cast<std::size_t>(up)].expanded = true;
            m_rowsDirty = true;
        }
    // While frozen, RowOf below still rebuilds the rows through EnsureRows, so the selection lands
    // on a real row.
    if (m_rowsDirty && !IsFrozen()) RebuildRows();
    SetSelection(RowOf(node));
}

int COutlineTreeCtrl::IndentOf(const Node& node) const
{
    // For example, depth 0 indents 2 pixels and depth 2 indents 34.
    return 2 + node.depth * kIndent;
}

wxTreeItemId COutlineTreeCtrl::HitTest(const wxPoint& point, int& flags) const
{
    flags = wxTREE_HITTEST_NOWHERE;
    EnsureRows();
    // VirtualHitTest maps the y position to a row, -1 below the last row.
    const int row = VirtualHitTest(point.y);
    const std::int32_t node = row < 0 ? -1 : NodeAtRow(static_cast<size_t>(row));
    if (node < 0) return {};
    const auto& at = m_nodes[static_cast<std::size_t>(node)];
    // x is measured from the indent: at depth 1 (indent 18), a click at 10 is on the indent, at 25
    // on the button when the entry has children, at 40 on the icon when it has an image, otherwise
    // on the label.
    const int x = point.x - IndentOf(at);
    if (x < 0)
        flags = wxTREE_HITTEST_ONITEMINDENT;
    else if (x < kIndent)
        flags = at.firstChild >= 0 ? wxTREE_HITTEST_ONITEMBUTTON : wxTREE_HITTEST_ONITEMINDENT;
    else if (at.image >= 0 && x < kIndent + kImageSize)
        flags = wxTREE_HITTEST_ONITEMICON;
    else
        flags = wxTREE_HITTEST_ONITEMLABEL;
    return IdOf(node);
}

wxCoord COutlineTreeCtrl::OnMeasureItem(size_t) const
{
    // All rows share one height, fixed when the control is made.
    return m_rowHeight;
}

void COutlineTreeCtrl::OnDrawBackground(wxDC& dc, const wxRect& rect, size_t row) const
{
    const std::int32_t node = NodeAtRow(row);
    // Selected rows and rows without a node get the list box's own background, so the selection
    // colour shows.
    if (IsSelected(row) || node < 0) {
        wxVListBox::OnDrawBackground(dc, rect, row);
        return;
    }
    // The current entry's own background behind the whole row.
    const wxColour& background = m_nodes[static_cast<std::size_t>(node)].background;
    // Without a colour of its own the row keeps the control's background.
    if (!background.IsOk()) return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(background));
    dc.DrawRectangle(rect);
}

void COutlineTreeCtrl::OnDrawItem(wxDC& dc, const wxRect& rect, size_t row) const
{
    const std::int32_t node = NodeAtRow(row);
    if (node >= 0) DrawRow(dc, rect, IdOf(node), IsSelected(row));
}

void COutlineTreeCtrl::DrawRow(wxDC& dc, const wxRect& rect, const wxTreeItemId& item, bool selected) const
{
    const std::int32_t node = NodeOf(item);
    // The hidden root has no row and is never drawn.
    if (node <= kRoot) return;
    const auto& at = m_nodes[static_cast<std::size_t>(node)];
    // The clipper keeps long texts and the button inside the row's rectangle.
    wxDCClipper clip(dc, rect);
    int x = rect.x + IndentOf(at);
    if (at.firstChild >= 0) {
        // The button is centred vertically, e.g. a row of 18 pixels puts it 1 pixel below the
        // row's top.
        const wxRect button(x, rect.y + (rect.height - kIndent) / 2, kIndent, kIndent);
        wxRendererNative::Get().DrawTreeItemButton(
            const_cast<COutlineTreeCtrl*>(this), dc, button, at.expanded ? int { wxCONTROL_EXPANDED } : 0);
    }
    x += kIndent;
    // The image index is checked against the list, so a missing list or an out-of-range index only
    // skips the image and its gap.
    if (m_images && at.image >= 0 && at.image < m_images->GetImageCount()) {
        m_images->Draw(
            at.image, dc, x, rect.y + (rect.height - kImageSize) / 2, wxIMAGELIST_DRAW_TRANSPARENT);
        x += kImageSize + kGap;
    }

    // The row's own copy of the font is made bold, so other rows keep the normal weight.
    wxFont font = GetFont();
    if (at.bold) font.MakeBold();
    dc.SetFont(font);
    // On the selection's background the whole text takes the selection's text colour.
    const wxColour normal
        = wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_LISTBOXTEXT);
    // Run by run: the extra information switches to its colour and back.
    for (const auto& run : OutlineTextRuns(at.text)) {
        const wxString text = nw::ui::ToWx(run.text);
        // On a selected row the extra information is drawn in the highlight text colour like the
        // rest.
        const bool own = run.extra && m_extraColour && !selected;
        dc.SetTextForeground(own ? *m_extraColour : normal);
        const wxSize extent = dc.GetTextExtent(text);
        dc.DrawText(text, x, rect.y + (rect.height - extent.y) / 2);
        x += extent.x;
        // Runs past the right edge are not measured or drawn; the clipper would hide them anyway.
        if (x >= rect.GetRight()) break;
    }
}

void COutlineTreeCtrl::SendActivated(std::int32_t node)
{
    // The hidden root is never activated.
    if (node <= kRoot) return;
    wxTreeEvent event(wxEVT_TREE_ITEM_ACTIVATED, GetId());
    event.SetItem(IdOf(node));
    event.SetEventObject(this);
    // ProcessWindowEvent lets the pane handle activation as it would from a platform tree control.
    ProcessWindowEvent(event);
}

void COutlineTreeCtrl::OnLeftDown(wxMouseEvent& event)
{
    int flags = 0;
    const wxTreeItemId item = HitTest(event.GetPosition(), flags);
    // A click on the button only toggles; any other click is skipped, so the list box selects the
    // row.
    if (item.IsOk() && flags == wxTREE_HITTEST_ONITEMBUTTON) {
        // The button opens or closes the entry without picking it.
        SetFocus();
        Toggle(item);
        return;
    }
    event.Skip();
}

void COutlineTreeCtrl::OnLeftDoubleClick(wxMouseEvent& event)
{
    int flags = 0;
    const wxTreeItemId item = HitTest(event.GetPosition(), flags);
    // A double click below the last row does nothing.
    if (!item.IsOk()) return;
    // A double click on the button toggles again instead of activating the entry.
    if (flags == wxTREE_HITTEST_ONITEMBUTTON) {
        Toggle(item);
        return;
    }
    SendActivated(NodeOf(item));
}

void COutlineTreeCtrl::OnKeyDown(wxKeyEvent& event)
{
    const std::int32_t node = NodeOf(GetSelection());
    // Without a selection, or with a modifier key held, the list box handles the key.
    if (node <= kRoot || event.HasAnyModifiers()) {
        event.Skip();
        return;
    }
    const auto& at = m_nodes[static_cast<std::size_t>(node)];
    switch (event.GetKeyCode()) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        SendActivated(node);
        return;
    case WXK_RIGHT:
    case WXK_NUMPAD_ADD:
    case '+':
        // Opens the entry, or goes to its first child when it is open.
        if (at.firstChild >= 0 && !at.expanded)
            Expand(IdOf(node));
        else if (at.firstChild >= 0 && event.GetKeyCode() == WXK_RIGHT)
            SetSelection(RowOf(at.firstChild));
        break;
    case WXK_LEFT:
    case WXK_NUMPAD_SUBTRACT:
    case '-':
        // Closes the entry, or goes to its parent when it is closed.
        if (at.firstChild >= 0 && at.expanded)
            Collapse(IdOf(node));
        else if (at.parent > kRoot && event.GetKeyCode() == WXK_LEFT)
            SetSelection(RowOf(at.parent));
        break;
    default:
        event.Skip();
        return;
    }
    // After any handled key, the selected row is scrolled into view.
    EnsureVisible(GetSelection());
}

} // namespace nw::documents::ui
