// Plain styling: ordinary lines keep the default style, a huge line alternates with its identical copy, and
// the styling follows edits through the editor's style requests.
#include "base/ui/StcPlainStyling.h"

#include "support/WxTestEnvironment.h"

#include <wx/frame.h>
#include <wx/stc/stc.h>

#include <string>

namespace
{

using namespace nw;

class StcPlainStylingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "test", wxDefaultPosition, wxSize(600, 400));
        m_editor = new wxStyledTextCtrl(m_frame);
        m_editor->SetCodePage(wxSTC_CP_UTF8);
        m_editor->StyleClearAll();
        m_frame->Show();
    }
    void TearDown() override { m_frame->Destroy(); }
    void Load(const std::string& text)
    {
        m_editor->ClearAll();
        m_editor->AddTextRaw(text.data(), static_cast<int>(text.size()));
    }
    // The editor asks for styling when it paints.
    void Paint()
    {
        m_editor->Refresh();
        m_editor->Update();
        wxYield();
    }

    wxFrame* m_frame = nullptr;
    wxStyledTextCtrl* m_editor = nullptr;
};

std::string HugeLine()
{
    std::string line;
    for (int n = 0; line.size() < ui::kHugeLineBytes + 10; ++n)
        line += "{\"id\":" + std::to_string(n) + ",\"n\":\"\xc3\xa9\"},";
    return line;
}

TEST_F(StcPlainStylingTest, HugeLinesAlternateAndOrdinaryLinesKeepTheDefaultStyle)
{
    const std::string huge = HugeLine();
    Load("short line\n" + huge + "\nlast\n");
    ui::UsePlainStyling(*m_editor);
    EXPECT_EQ(m_editor->GetLexer(), wxSTC_LEX_CONTAINER);
    ui::StylePlainText(*m_editor, 0, m_editor->GetLength());
    const int hugeStart = m_editor->PositionFromLine(1);
    const int hugeEnd = hugeStart + static_cast<int>(huge.size());
    for (int pos : { 0, 5, hugeEnd + 1, m_editor->GetLength() - 1 })
        EXPECT_EQ(m_editor->GetStyleAt(pos), 0) << pos;
    int wrong = 0;
    for (int pos = hugeStart; pos < hugeEnd; ++pos)
        wrong += m_editor->GetStyleAt(pos) != (pos & 1);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(
        m_editor->StyleGetFont(1).GetNativeFontInfoDesc(), m_editor->StyleGetFont(0).GetNativeFontInfoDesc());
    EXPECT_EQ(m_editor->StyleGetForeground(1), m_editor->StyleGetForeground(0));
}

TEST_F(StcPlainStylingTest, EditsAreStyledWhenTheEditorPaints)
{
    const std::string huge = HugeLine();
    Load(huge + "\nshort\n");
    ui::UsePlainStyling(*m_editor);
    Paint();
    EXPECT_EQ(m_editor->GetStyleAt(1), 1);
    // Typing three characters at the start shifts the rest; the repaint styles the visible text again.
    m_editor->InsertText(0, "abc");
    Paint();
    EXPECT_GE(m_editor->GetEndStyled(), 200);
    int wrong = 0;
    for (int pos = 0; pos < 200; ++pos)
        wrong += m_editor->GetStyleAt(pos) != (pos & 1);
    EXPECT_EQ(wrong, 0);
}

TEST_F(StcPlainStylingTest, APieceRestyledFromInsideALineKeepsItsNeighboursPattern)
{
    const std::string huge = HugeLine();
    Load("ab\n" + huge);
    ui::UsePlainStyling(*m_editor);
    ui::StylePlainText(*m_editor, 0, m_editor->GetLength());
    for (const int from : { 1001, 2000 }) {
        m_editor->StartStyling(from);
        m_editor->SetStyling(500, 7);
        ui::StylePlainText(*m_editor, from, from + 500);
        int wrong = 0;
        for (int pos = 900; pos < 2600; ++pos)
            wrong += m_editor->GetStyleAt(pos) != (pos & 1);
        EXPECT_EQ(wrong, 0) << from;
    }
    EXPECT_EQ(m_editor->GetStyleAt(0), 0);
    EXPECT_EQ(m_editor->GetStyleAt(1), 0);
}

} // namespace
