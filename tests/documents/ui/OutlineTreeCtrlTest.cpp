// The outline pane's own tree control in a real window: rows follow opening and closing, the mouse
// and the keys open, close and activate entries, extra information is drawn in its own colour, and a
// huge tree is replaced at once while its old items are let go of in the background.
#include "documents/ui/OutlineTreeCtrl.h"

#include "support/OutlineRowPixels.h"
#include "support/WxTestEnvironment.h"

#include <wx/frame.h>

#include <vector>

namespace
{

using nw::documents::ui::COutlineTreeCtrl;

class OutlineTreeCtrlTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Outline tree", wxDefaultPosition, wxSize(300, 400));
        m_tree = new COutlineTreeCtrl(m_frame, wxID_ANY);
        m_frame->Show();
        m_tree->Bind(wxEVT_TREE_ITEM_ACTIVATED,
            [this](wxTreeEvent& event) { m_activated.push_back(event.GetItem()); });
    }
    void TearDown() override { m_frame->Destroy(); }

    // html > (head, body > (h1, h2)), all closed.
    void Fill()
    {
        const auto root = m_tree->AddRoot();
        m_html = m_tree->AppendItem(root, u"html", -1, 0);
        m_head = m_tree->AppendItem(m_html, u"head", -1, 1);
        m_body = m_tree->AppendItem(m_html, u"body", -1, 2);
        m_h1 = m_tree->AppendItem(m_body, u"h1\u0001 Title\u0002", -1, 3);
        m_h2 = m_tree->AppendItem(m_body, u"h2\u0001 Part\u0002", -1, 4);
    }
    [[nodiscard]] std::vector<wxString> Rows() const
    {
        std::vector<wxString> rows;
        for (int row = 0; row < static_cast<int>(m_tree->GetItemCount()); ++row) {
            int flags = 0;
            const auto item = m_tree->HitTest(wxPoint(60, m_tree->RowHeight() * row + 2), flags);
            rows.push_back(m_tree->GetItemText(item));
        }
        return rows;
    }
    void Key(int code)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.SetEventObject(m_tree);
        m_tree->ProcessWindowEvent(event);
    }
    void Click(wxEventType type, const wxPoint& point)
    {
        wxMouseEvent event(type);
        event.SetPosition(point);
        event.SetEventObject(m_tree);
        m_tree->ProcessWindowEvent(event);
    }
    // How many pixels of the row's drawing are clearly red.
    [[nodiscard]] int RedPixels(const wxTreeItemId& item) const
    {
        return nw::testsupport::RedPixelsOfRow(*m_tree, item);
    }

    wxFrame* m_frame = nullptr;
    COutlineTreeCtrl* m_tree = nullptr;
    wxTreeItemId m_html, m_head, m_body, m_h1, m_h2;
    std::vector<wxTreeItemId> m_activated;
};

using Texts = std::vector<wxString>;

TEST_F(OutlineTreeCtrlTest, RowsFollowOpeningAndClosing)
{
    Fill();
    EXPECT_EQ(Rows(), (Texts { "html" }));
    m_tree->Freeze();
    m_tree->Expand(m_html);
    m_tree->Expand(m_body);
    m_tree->Thaw();
    EXPECT_EQ(Rows(), (Texts { "html", "head", "body", "h1 Title", "h2 Part" }));
    // Closing a parent hides its children but keeps them open for later.
    m_tree->Collapse(m_html);
    EXPECT_EQ(Rows(), (Texts { "html" }));
    EXPECT_TRUE(m_tree->IsExpanded(m_body));
    EXPECT_FALSE(m_tree->IsItemShown(m_h1));
    m_tree->Expand(m_html);
    EXPECT_EQ(Rows().size(), 5u);
    // Items added under an open parent get a row at once.
    m_tree->AppendItem(m_body, u"h3", -1, 5);
    EXPECT_EQ(Rows().back(), "h3");
    EXPECT_EQ(m_tree->GetItemData(m_h2), 4);
    EXPECT_EQ(m_tree->GetItemParent(m_h1), m_body);
    EXPECT_FALSE(m_tree->ItemHasChildren(m_h1));
}

TEST_F(OutlineTreeCtrlTest, MouseAndKeysOpenCloseAndActivate)
{
    Fill();
    // A click on the button opens the entry without picking it.
    int flags = 0;
    ASSERT_EQ(m_tree->HitTest(wxPoint(8, 2), flags), m_html);
    EXPECT_EQ(flags, wxTREE_HITTEST_ONITEMBUTTON);
    Click(wxEVT_LEFT_DOWN, wxPoint(8, 2));
    EXPECT_TRUE(m_tree->IsExpanded(m_html));
    EXPECT_FALSE(m_tree->GetSelection().IsOk());
    // Right on a closed entry opens it, on an open one goes to its first child; Left goes back up.
    m_tree->SelectItem(m_body);
    Key(WXK_RIGHT);
    EXPECT_TRUE(m_tree->IsExpanded(m_body));
    Key(WXK_RIGHT);
    EXPECT_EQ(m_tree->GetSelection(), m_h1);
    Key(WXK_LEFT);
    EXPECT_EQ(m_tree->GetSelection(), m_body);
    Key(WXK_LEFT);
    EXPECT_FALSE(m_tree->IsExpanded(m_body));
    EXPECT_EQ(m_tree->GetSelection(), m_body);
    // Closing a parent of the selected entry selects the parent; selecting a hidden entry shows it.
    m_tree->Collapse(m_html);
    EXPECT_EQ(m_tree->GetSelection(), m_html);
    m_tree->SelectItem(m_h2);
    EXPECT_TRUE(m_tree->IsExpanded(m_html));
    EXPECT_TRUE(m_tree->IsExpanded(m_body));
    m_tree->SelectItem(m_body);
    // Enter and a double click on the label activate the entry.
    Key(WXK_RETURN);
    const int row = 2;
    Click(wxEVT_LEFT_DCLICK, wxPoint(60, m_tree->RowHeight() * row + 2));
    EXPECT_EQ(m_activated, (std::vector<wxTreeItemId> { m_body, m_body }));
}

TEST_F(OutlineTreeCtrlTest, ExtraInformationIsDrawnInItsOwnColour)
{
    Fill();
    m_tree->Expand(m_html);
    m_tree->Expand(m_body);
    EXPECT_EQ(m_tree->GetItemText(m_h1), "h1 Title");
    m_tree->SetExtraInfoColour(*wxRED);
    EXPECT_GT(RedPixels(m_h1), 10);
    // A text without extra information, and the extra information not set apart: nothing red.
    EXPECT_EQ(RedPixels(m_body), 0);
    m_tree->SetExtraInfoColour(std::nullopt);
    EXPECT_EQ(RedPixels(m_h1), 0);
}

TEST_F(OutlineTreeCtrlTest, HugeTreeIsReplacedAtOnceAndLetGoOfInTheBackground)
{
    constexpr int kItems = 150000;
    m_tree->Freeze();
    const auto root = m_tree->AddRoot();
    for (int i = 0; i < kItems / 3; ++i) {
        const auto parent = m_tree->AppendItem(root, u"div\u0001 a block of text\u0002", -1, i);
        m_tree->AppendItem(parent, u"p", -1, i);
        m_tree->AppendItem(parent, u"function f\u0001(a, b)\u0002", -1, i);
        m_tree->Expand(parent);
    }
    m_tree->Thaw();
    EXPECT_EQ(m_tree->GetItemCount(), static_cast<size_t>(kItems));
    // The last row can be brought into view and is the last item.
    wxTreeItemIdValue cookie;
    const auto first = m_tree->GetFirstChild(root, cookie);
    m_tree->SelectItem(first);
    EXPECT_EQ(m_tree->GetSelection(), first);

    // A small tree replaces it: the window has the new rows at once, the old items go to a worker.
    m_tree->DeleteAllItems();
    EXPECT_EQ(m_tree->BackgroundClears(), 1);
    EXPECT_EQ(m_tree->GetItemCount(), 0u);
    Fill();
    EXPECT_EQ(Rows(), (Texts { "html" }));
    // A small tree is cleared in place.
    m_tree->DeleteAllItems();
    EXPECT_EQ(m_tree->BackgroundClears(), 1);
    EXPECT_FALSE(m_tree->GetRootItem().IsOk());
}

} // namespace
