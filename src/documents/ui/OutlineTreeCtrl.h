// The outline pane's tree: a list of the visible rows that we draw ourselves, so that an entry's text
// can show its extra information in a colour of its own, and so that trees of a hundred thousand entries
// stay quick to fill, scroll and clear. Items are named by wxTreeItemId like the platform's tree control.
#pragma once

#include <wx/treebase.h>
#include <wx/vlbox.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class wxImageList;

namespace nw::documents::ui
{

class COutlineTreeCtrl final : public wxVListBox
{
public:
    // Trees with more items than this are let go of in the background when cleared.
    static constexpr std::size_t kBackgroundClearItems = 99999;

    COutlineTreeCtrl(wxWindow* parent, wxWindowID id);
    ~COutlineTreeCtrl() override;

    void SetImageList(wxImageList* images) { m_images = images; }
    // The colour of the extra-information part of the texts; none draws it like the rest.
    void SetExtraInfoColour(std::optional<wxColour> colour);

    // The hidden root; every shown item is below it.
    wxTreeItemId AddRoot();
    // `text` may hold U+0001 ... U+0002 around its extra information. New items are collapsed.
    wxTreeItemId AppendItem(
        const wxTreeItemId& parent, std::u16string_view text, int image, std::int32_t data);
    void DeleteAllItems();
    [[nodiscard]] std::size_t ItemCount() const noexcept { return m_nodes.size(); }
    // How many cleared trees were handed to the background so far.
    [[nodiscard]] int BackgroundClears() const noexcept { return m_backgroundClears; }

    [[nodiscard]] wxTreeItemId GetRootItem() const;
    [[nodiscard]] wxTreeItemId GetItemParent(const wxTreeItemId& item) const;
    [[nodiscard]] wxTreeItemId GetFirstChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const;
    [[nodiscard]] wxTreeItemId GetNextChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const;
    [[nodiscard]] bool ItemHasChildren(const wxTreeItemId& item) const;
    // The text as shown: without its control characters, at most 1024 characters.
    [[nodiscard]] wxString GetItemText(const wxTreeItemId& item) const;
    [[nodiscard]] std::int32_t GetItemData(const wxTreeItemId& item) const;

    void SetItemBold(const wxTreeItemId& item, bool bold);
    [[nodiscard]] bool IsBold(const wxTreeItemId& item) const;
    void SetItemBackgroundColour(const wxTreeItemId& item, const wxColour& colour);
    [[nodiscard]] wxColour GetItemBackgroundColour(const wxTreeItemId& item) const;

    void Expand(const wxTreeItemId& item);
    void Collapse(const wxTreeItemId& item);
    void Toggle(const wxTreeItemId& item);
    [[nodiscard]] bool IsExpanded(const wxTreeItemId& item) const;
    // Whether every parent of the item is expanded (the item has a row).
    [[nodiscard]] bool IsItemShown(const wxTreeItemId& item) const;

    [[nodiscard]] wxTreeItemId GetFirstVisibleItem() const;
    // Scrolls the item's row to the top.
    void ScrollTo(const wxTreeItemId& item);
    // Scrolls as little as needed to show the item's row; nothing when it has none.
    void EnsureVisible(const wxTreeItemId& item);
    [[nodiscard]] wxTreeItemId GetSelection() const;
    void SelectItem(const wxTreeItemId& item);
    // The item at `point` and where on it (wxTREE_HITTEST_ONITEMBUTTON, ...ONITEMICON, ...ONITEMLABEL).
    [[nodiscard]] wxTreeItemId HitTest(const wxPoint& point, int& flags) const;

    [[nodiscard]] int RowHeight() const noexcept { return m_rowHeight; }
    // Draws the item's row into `dc` as the control does (for its own painting and for checks).
    void DrawRow(wxDC& dc, const wxRect& rect, const wxTreeItemId& item, bool selected) const;

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t row) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t row) const override;
    wxCoord OnMeasureItem(size_t row) const override;
    void DoThaw() override;

private:
    struct Node {
        std::u16string text; // with its extra-information marks
        std::int32_t parent = -1;
        std::int32_t firstChild = -1;
        std::int32_t lastChild = -1;
        std::int32_t nextSibling = -1;
        std::int32_t data = -1;
        std::int32_t depth = 0;
        wxColour background;
        std::int16_t image = -1;
        bool expanded = false;
        bool bold = false;
    };

    [[nodiscard]] static wxTreeItemId IdOf(std::int32_t node);
    [[nodiscard]] std::int32_t NodeOf(const wxTreeItemId& item) const;
    [[nodiscard]] int RowOf(std::int32_t node) const;
    [[nodiscard]] std::int32_t NodeAtRow(size_t row) const;
    void RowsChanged();
    void RebuildRows();
    void EnsureRows() const;
    void RefreshNode(std::int32_t node);
    [[nodiscard]] int IndentOf(const Node& node) const;
    void SendActivated(std::int32_t node);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftDoubleClick(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    std::vector<Node> m_nodes; // 0 is the hidden root
    std::vector<std::int32_t> m_rows; // the nodes that have a row, in order
    std::vector<std::int32_t> m_rowOf; // by node: its row, -1 without one
    bool m_rowsDirty = false;
    wxImageList* m_images = nullptr;
    std::optional<wxColour> m_extraColour;
    int m_rowHeight = 18;
    std::vector<std::thread> m_clearers;
    int m_backgroundClears = 0;
};

} // namespace nw::documents::ui
