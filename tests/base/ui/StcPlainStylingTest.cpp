// Plain styling: ordinary lines keep the default style, a huge line alternates with its identical copy, and
// the styling follows edits through the editor's style requests.
#include "base/ui/StcPlainStyling.h"

#include "support/WxTestEnvironment.h"

#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/stc/stc.h>
#include <wx/stopwatch.h>

#include <string>

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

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

// Characters of [from, to) whose style is not one of the three identical ones or equals the previous one's:
// each is a run the editor would measure together with its neighbour.
int Clashes(wxStyledTextCtrl& editor, int from, int to)
{
    int clashes = 0;
    for (int pos = from; pos < to; ++pos) {
        const int style = editor.GetStyleAt(pos);
        clashes += style > 2 || (pos > from && style == editor.GetStyleAt(pos - 1));
    }
    return clashes;
}

// A key as the toolkit delivers it to the editor.
wxKeyEvent Key(wxStyledTextCtrl& editor, wxEventType type, int code, wxChar unicode)
{
    wxKeyEvent event(type);
    event.SetEventObject(&editor);
    event.m_keyCode = code;
    event.m_uniChar = unicode;
    return event;
}

// A plain character typed: its key goes down, then comes as a character.
void Type(wxStyledTextCtrl& editor, wxChar c)
{
    auto down = Key(editor, wxEVT_KEY_DOWN, c, c);
    editor.GetEventHandler()->ProcessEvent(down);
    auto ch = Key(editor, wxEVT_CHAR, c, c);
    editor.GetEventHandler()->ProcessEvent(ch);
}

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
    EXPECT_EQ(Clashes(*m_editor, 0, 200), 0);
}

// Edits in a huge line leave every character in a style of its own among its neighbours, and the styles
// away from the edits are kept (restyling the rest of the line would make the editor measure it again).
TEST_F(StcPlainStylingTest, EditsInAHugeLineAreMendedWhereTheyHappened)
{
    struct Edit {
        const char* name;
        int at;
        const char* insert; // inserted at `at`, or
        int remove; // characters removed at `at`
        int second; // a second edit before the styling runs: the same at this position, or -1
    };
    const Edit edits[] = {
        { "one character inside", 5000, "x", 0, -1 },
        { "a word inside", 5001, "word", 0, -1 },
        { "at the line's start", 3, "ab", 0, -1 },
        { "before the line's end", -2, "yz", 0, -1 },
        { "one character removed", 5000, "", 1, -1 },
        { "two removed", 7000, "", 2, -1 },
        { "two places at once", 4000, "xy", 0, 900000 },
        { "a multi-byte character", 6000, "\xc3\xa9", 0, -1 },
    };
    const std::string huge = HugeLine();
    for (const auto& edit : edits) {
        Load("ab\n" + huge + "\nend\n");
        ui::UsePlainStyling(*m_editor);
        m_editor->Colourise(0, -1);
        const int lineEnd = m_editor->GetLineEndPosition(1);
        const int at = edit.at < 0 ? lineEnd + edit.at : edit.at;
        const int farAway = at + 100000;
        const int farStyle = m_editor->GetStyleAt(farAway);
        for (const int where : { edit.second, at }) {
            if (where < 0) continue;
            if (edit.remove > 0)
                m_editor->DeleteRange(where, edit.remove);
            else
                m_editor->InsertTextRaw(where, edit.insert);
        }
        const int shift = static_cast<int>(std::string(edit.insert).size()) - edit.remove;
        ui::MendPlainStyling(*m_editor, m_editor->GetEndStyled(), m_editor->GetLength());
        EXPECT_EQ(m_editor->GetEndStyled(), m_editor->GetLength()) << edit.name;
        EXPECT_EQ(Clashes(*m_editor, m_editor->PositionFromLine(1), m_editor->GetLineEndPosition(1) + 1), 0)
            << edit.name;
        if (edit.second < 0 && farAway < lineEnd) {
            EXPECT_EQ(m_editor->GetStyleAt(farAway + shift), farStyle) << edit.name;
        }
    }
}

// Plain characters typed into a huge line go in together once the queued keys are handled; any other key
// puts them in first, so the order of keys holds. Short lines take each character at once.
TEST_F(StcPlainStylingTest, TypingInAHugeLineKeepsTheOrderOfKeysAndUndoesAsTyping)
{
    const std::string huge = HugeLine();
    Load(huge + "\nshort\n");
    ui::UsePlainStyling(*m_editor);
    m_editor->SetFocus();
    Paint();
    m_editor->EmptyUndoBuffer();
    m_editor->GotoPos(5);
    Type(*m_editor, 'a');
    Type(*m_editor, 'b');
    // The caret moves left between the keys: "ab" must be in before the move.
    auto left = Key(*m_editor, wxEVT_KEY_DOWN, WXK_LEFT, WXK_NONE);
    m_editor->GetEventHandler()->ProcessEvent(left);
    Type(*m_editor, 'c');
    wxYield();
    Paint();
    EXPECT_EQ(m_editor->GetTextRange(5, 8), "acb");
    EXPECT_EQ(m_editor->GetCurrentPos(), 7);
    EXPECT_EQ(Clashes(*m_editor, 0, m_editor->GetLineEndPosition(0)), 0);
    // Undone as typing is: the characters typed in a row in one step.
    m_editor->Undo();
    EXPECT_EQ(m_editor->GetTextRange(5, 7), "ab");
    m_editor->Undo();
    EXPECT_EQ(m_editor->GetTextRange(0, 10), wxString::FromUTF8(huge.substr(0, 10)));

    const int shortLine = m_editor->PositionFromLine(1);
    m_editor->GotoPos(shortLine);
    Type(*m_editor, 'z');
    EXPECT_EQ(m_editor->GetTextRange(shortLine, shortLine + 6), "zshort");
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

// Whether the caret shows on screen: a dark pixel where it stands, halfway down its line, as the display
// has it. Only for a caret with nothing drawn next to it.
bool CaretShows(wxStyledTextCtrl& editor)
{
#ifdef __WXGTK3__
    const wxPoint at = editor.PointFromPosition(editor.GetCurrentPos());
    const wxPoint inside(at.x - 1, at.y + editor.TextHeight(editor.GetCurrentLine()) / 2);
    EXPECT_TRUE(
        editor.GetClientRect().Contains(inside) && editor.GetClientRect().Contains(inside + wxSize(3, 0)))
        << "the caret is out of view";
    const wxPoint screen = editor.ClientToScreen(inside);
    GdkPixbuf* strip = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), screen.x, screen.y, 3, 1);
    if (!strip) return false;
    const guchar* pixels = gdk_pixbuf_get_pixels(strip);
    const int step = gdk_pixbuf_get_n_channels(strip);
    bool dark = false;
    for (int x = 0; x < 3 && !dark; ++x) {
        const guchar* p = pixels + x * step;
        dark = p[0] < 96 && p[1] < 96 && p[2] < 96;
    }
    g_object_unref(strip);
    return dark;
#else
    return false;
#endif
}

// Typing shows the caret at once, as everywhere else, wherever its blink stood: keys come at times spread
// over two blinks, so about half of them come while the caret is off.
TEST_F(StcPlainStylingTest, TypingInAHugeLineShowsTheCaretAtOnce)
{
#ifndef __WXGTK3__
    GTEST_SKIP() << "the caret is read back from the display through GTK";
#endif
    const std::string line = HugeLine();
    const int huge = static_cast<int>(line.size());
    Load(line + "\nshort\n");
    ui::UsePlainStyling(*m_editor);
    m_editor->SetCaretWidth(3);
    m_editor->SetCaretPeriod(400);
    m_editor->SetFocus();
    m_editor->GotoPos(huge);
    // Room right of the caret, with nothing drawn there but the caret.
    m_editor->SetXOffset(m_editor->GetXOffset() + 300);
    // The window paints and the caret blinks while events run, in a running event loop.
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    const auto runFor = [&loop](long milliseconds) {
        const wxStopWatch clock;
        while (clock.Time() < milliseconds) {
            loop.DispatchTimeout(5);
            wxTheApp->ProcessPendingEvents();
        }
    };
    Type(*m_editor, ' ');
    runFor(60);
    // The caret blinks while nothing is typed, or what follows proves nothing.
    int on = 0;
    for (int i = 0; i < 12; ++i) {
        runFor(100);
        on += CaretShows(*m_editor);
    }
    ASSERT_GT(on, 0);
    ASSERT_LT(on, 12);

    int hidden = 0;
    for (int key = 0; key < 8; ++key) {
        runFor(key * 97);
        Type(*m_editor, ' ');
        runFor(60);
        hidden += !CaretShows(*m_editor);
    }
    EXPECT_EQ(hidden, 0) << "keys after which the caret stayed hidden";
    EXPECT_EQ(m_editor->GetLineEndPosition(0), huge + 9);
}

} // namespace
