// The Insert Entity tool under a real display: its entries, sizes, drawing, and what choosing inserts.
#include "html/ui/InsertEntityTool.h"

#include "base/core/MemoryTextBuffer.h"
#include "base/ui/WxString.h"
#include "html/HtmlTestSupport.h"
#include "html/core/Entities.h"
#include "html/core/EntityCommands.h"
#include "html/core/HtmlCommands.h"
#include "support/WxTestEnvironment.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/vlbox.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace nw::html::ui
{
namespace
{

// The drawing steps are the toolkit's callbacks; the probe lets the test call them on a bitmap.
class ProbeTool final : public InsertEntityTool
{
public:
    using InsertEntityTool::InsertEntityTool;
    using InsertEntityTool::OnDrawBackground;
    using InsertEntityTool::OnDrawItem;
};

class InsertEntityToolTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "entities");
        // A panel between: a frame stretches its only child over its whole client area.
        m_panel = new wxPanel(m_frame);
        m_tool = new ProbeTool(m_panel, [this](std::u16string_view e) { m_inserted.emplace_back(e); });
        m_frame->Show();
    }
    void TearDown() override { m_frame->Destroy(); }

    // Sends what the list sends when the user picks an entry.
    void Choose(int item)
    {
        m_tool->SetSelection(item);
        wxCommandEvent event(wxEVT_COMBOBOX, m_tool->GetId());
        event.SetEventObject(m_tool);
        event.SetInt(item);
        event.SetString(m_tool->GetString(static_cast<unsigned>(item)));
        m_tool->GetEventHandler()->ProcessEvent(event);
    }

    wxFrame* m_frame = nullptr;
    wxPanel* m_panel = nullptr;
    ProbeTool* m_tool = nullptr;
    std::vector<std::u16string> m_inserted;
};

TEST_F(InsertEntityToolTest, HoldsTheEntriesOnceInListOrder)
{
    const auto entries = EntityListEntries();
    ASSERT_EQ(m_tool->GetCount(), entries.size());
    for (unsigned i = 0; i < m_tool->GetCount(); ++i) {
        EXPECT_EQ(nw::ui::FromWx(m_tool->GetString(i)),
            std::u16string(entries[i].glyph) + u"\t" + std::u16string(entries[i].entity))
            << i;
        EXPECT_EQ(InsertEntityTool::EntityAt(static_cast<int>(i)), entries[i].entity) << i;
    }
    EXPECT_EQ(nw::ui::FromWx(m_tool->GetString(10)), u"SPACE\t&nbsp;");
    EXPECT_TRUE(InsertEntityTool::EntityAt(-1).empty());
    EXPECT_TRUE(InsertEntityTool::EntityAt(122).empty());
    EXPECT_EQ(m_tool->GetId(), cmd::InsertEntity.value);
    EXPECT_GE(m_tool->GetSize().x, m_frame->FromDIP(112));
    EXPECT_EQ(m_tool->GlyphColumnWidth(), m_tool->GetTextExtent("SPACE ").x);
}

// The face shows any chosen entry whole ("&thetasym;" was cut to "&the"), and says what the tool is while
// nothing is chosen, so it does not pass for a search field.
TEST_F(InsertEntityToolTest, FaceFitsEveryEntryAndExplainsItself)
{
    const int room = m_tool->GetTextRect().width;
    for (const auto& e : EntityListEntries())
        EXPECT_LE(m_tool->GlyphColumnWidth() + 2 + m_tool->GetTextExtent(nw::ui::ToWx(e.entity)).x, room)
            << nw::ui::ToWx(e.entity);
    EXPECT_EQ(m_tool->GetToolTipText(), "Insert entity");
    EXPECT_FALSE(m_tool->GetHint().empty());
}

TEST_F(InsertEntityToolTest, ChoosingAnEntryInsertsItsEntityThroughTheView)
{
    // The program passes the entity to the active view's command; here a buffer stands for the view.
    test::ScriptedViewServices services;
    auto buffer = test::MakeBuffer(u"price: «EUR»");
    auto* tool = new InsertEntityTool(m_panel, [&](std::u16string_view entity) {
        RunViewCommand(
            buffer, services, cmd::InsertEntity, { { std::string(kEntityParam), std::u16string(entity) } });
    });
    int seenByParent = -1;
    m_frame->Bind(
        wxEVT_COMBOBOX, [&](wxCommandEvent& e) { seenByParent = e.GetSelection(); }, tool->GetId());

    tool->SetSelection(16);
    wxCommandEvent event(wxEVT_COMBOBOX, tool->GetId());
    event.SetEventObject(tool);
    event.SetInt(16);
    tool->GetEventHandler()->ProcessEvent(event);

    EXPECT_EQ(test::Show(test::Render(buffer)), test::Show(u"price: &euro;‸"));
    EXPECT_EQ(seenByParent, 16); // the frame may still hear of the choice
}

TEST_F(InsertEntityToolTest, EachChoiceGivesTheTextAfterTheTab)
{
    for (const int item : { 0, 10, 19, 44, 121 })
        Choose(item);
    EXPECT_EQ(m_inserted,
        (std::vector<std::u16string> { u"&quot;", u"&nbsp;", u"&times;", u"&Agrave;", u"&Dagger;" }));
}

TEST_F(InsertEntityToolTest, ListItemsAreOneLinePlusTwoPixelsAndTheListTwentyLines)
{
    m_tool->Popup();
    for (int i = 0; i < 20 && !m_tool->IsPopupShown(); ++i)
        wxYield();
    ASSERT_TRUE(m_tool->IsPopupShown());
    auto* list = dynamic_cast<wxVListBox*>(m_tool->GetPopupControl()->GetControl());
    ASSERT_NE(list, nullptr);
    const int line = m_tool->GetCharHeight();
    EXPECT_EQ(list->GetItemRect(0).height, line + 2);
    EXPECT_EQ(list->GetItemRect(1).height, line + 2);
    EXPECT_LE(m_tool->GetPopupWindow()->GetSize().y, 20 * line + 2 + 4); // a border of up to 2 px a side
    EXPECT_GT(m_tool->GetPopupWindow()->GetSize().y, 10 * line);
    m_tool->Dismiss();
}

// Pixels of one item drawn as the list draws it.
struct DrawnItem {
    wxImage image;
    int glyphWidth = 0;
};
DrawnItem DrawItem(const ProbeTool& tool, int item, bool selected)
{
    const wxRect rect(0, 0, 112, tool.GetCharHeight() + 2);
    wxBitmap bitmap(rect.width, rect.height);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        const int flags = selected ? wxODCB_PAINTING_SELECTED : 0;
        tool.OnDrawBackground(dc, rect, item, flags);
        tool.OnDrawItem(dc, rect, item, flags);
    }
    return { bitmap.ConvertToImage(), tool.GlyphColumnWidth() };
}

wxColour PixelAt(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// The number of pixels in columns [from, to) that differ from `background`.
int InkBetween(const wxImage& image, int from, int to, const wxColour& background)
{
    int ink = 0;
    for (int x = from; x < to; ++x)
        for (int y = 0; y < image.GetHeight() - 1; ++y)
            if (PixelAt(image, x, y) != background) ++ink;
    return ink;
}

TEST_F(InsertEntityToolTest, ItemsShowTheGlyphAndTheEntityBetweenShadowLines)
{
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW);
    const wxColour listBack = wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX);
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    const auto drawn = DrawItem(*m_tool, 21, false); // "©", "&copy;"
    const auto& image = drawn.image;
    const int bottom = image.GetHeight() - 1;
    EXPECT_EQ(PixelAt(image, 1, 1), listBack);
    // A one-pixel line under the item and one between the columns.
    EXPECT_EQ(PixelAt(image, 3, bottom), shadow);
    EXPECT_EQ(PixelAt(image, 100, bottom), shadow);
    EXPECT_EQ(PixelAt(image, drawn.glyphWidth, 1), shadow);
    EXPECT_EQ(PixelAt(image, drawn.glyphWidth, bottom - 1), shadow);
    // Ink in both columns: the glyph centred in its own, the entity text after it.
    const int half = drawn.glyphWidth / 2;
    EXPECT_GT(InkBetween(image, half - 4, half + 4, listBack), 0);
    EXPECT_EQ(InkBetween(image, 0, half - 8, listBack), 0); // centred: nothing at the column's left edge
    EXPECT_GT(InkBetween(image, drawn.glyphWidth + 1, 112, listBack), 0);

    const auto chosen = DrawItem(*m_tool, 21, true);
    EXPECT_EQ(PixelAt(chosen.image, 1, 1), highlight);
    EXPECT_GT(InkBetween(chosen.image, chosen.glyphWidth + 1, 112, highlight), 0);
}

TEST_F(InsertEntityToolTest, TheSpaceEntryFillsTheGlyphColumn)
{
    const auto drawn = DrawItem(*m_tool, 10, false);
    const wxColour listBack = wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX);
    // "SPACE" spans nearly the whole column that "SPACE " measures.
    EXPECT_GT(InkBetween(drawn.image, 0, drawn.glyphWidth / 4, listBack), 0);
    EXPECT_GT(InkBetween(drawn.image, drawn.glyphWidth * 3 / 4, drawn.glyphWidth, listBack), 0);
}

} // namespace
} // namespace nw::html::ui
