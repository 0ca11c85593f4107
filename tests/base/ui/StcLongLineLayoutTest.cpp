// The text component lays a long line out again only where an edit changed it and moves the rest. Every
// character must end up where a fresh layout of the same text puts it: an editor that kept its layout
// through the edit is compared with one that lays the final text out from scratch.
#include "support/WxTestEnvironment.h"

#include <wx/frame.h>
#include <wx/stc/stc.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace
{

// Styles that measure differently, so a position off by a segment shows.
void SetUpStyles(wxStyledTextCtrl& editor)
{
    editor.SetCodePage(wxSTC_CP_UTF8);
    editor.StyleClearAll();
    editor.StyleSetBold(1, true);
    editor.StyleSetItalic(2, true);
    editor.StyleSetSize(3, 15);
    editor.SetLexer(wxSTC_LEX_CONTAINER);
    editor.SetLayoutCache(wxSTC_CACHE_DOCUMENT);
    editor.SetWrapMode(wxSTC_WRAP_NONE);
}

class StcLongLineLayoutTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "test", wxDefaultPosition, wxSize(700, 300));
        m_edited = new wxStyledTextCtrl(m_frame);
        SetUpStyles(*m_edited);
        m_frame->Show();
    }
    void TearDown() override { m_frame->Destroy(); }

    // Loads text whose styles change in runs of different lengths, one of them long enough to be measured
    // in pieces, and lays it out once.
    void Load(const std::string& text)
    {
        m_edited->ClearAll();
        m_edited->AddTextRaw(text.data(), static_cast<int>(text.size()));
        Restyle(0, m_edited->GetLength(), 0);
        m_edited->SetXOffset(0);
        (void)m_edited->PointFromPosition(m_edited->GetLineEndPosition(0));
    }
    // Styles [from, to) in runs; `seed` varies the runs.
    void Restyle(int from, int to, unsigned seed)
    {
        std::minstd_rand random(seed + 1);
        to = std::min(to, m_edited->GetLength());
        m_edited->StartStyling(from);
        for (int pos = from; pos < to;) {
            const int run = std::min<int>(to - pos, random() % 7 == 0 ? 400 : 1 + random() % 9);
            m_edited->SetStyling(run, static_cast<int>(random() % 4));
            pos += run;
        }
    }

    // Positions whose x differs between the edited editor and a fresh one holding the same styled text,
    // checked at every `step`th position and around `near`.
    std::vector<int> Misplaced(int near, int step)
    {
        auto* fresh = new wxStyledTextCtrl(m_frame);
        SetUpStyles(*fresh);
        const int length = m_edited->GetLength();
        fresh->AddStyledText(m_edited->GetStyledText(0, length));
        m_edited->SetXOffset(0);
        fresh->SetXOffset(0);
        std::vector<int> misplaced;
        auto check = [&](int pos) {
            if (pos < 0 || pos > length) return;
            if (m_edited->PointFromPosition(pos) != fresh->PointFromPosition(pos)) misplaced.push_back(pos);
        };
        for (int pos = 0; pos <= length; pos += step)
            check(pos);
        for (int pos = near - 600; pos < near + 600; ++pos)
            check(pos);
        check(length);
        check(m_edited->GetLineEndPosition(0));
        fresh->Destroy();
        return misplaced;
    }

    wxFrame* m_frame = nullptr;
    wxStyledTextCtrl* m_edited = nullptr;
};

std::string LongLine(const std::string& extra = {})
{
    std::string line;
    for (int n = 0; line.size() < 60000; ++n) {
        line += "{\"id\":" + std::to_string(n)
            + ",\"name\":\"Gr\xc3\xbc\xc3\x9f"
              "e \xd0\x9f\xd1\x80\xd0\xb8\"}, ";
        if (n == 1000) line += extra; // about 45,000 bytes in
    }
    return line;
}

TEST_F(StcLongLineLayoutTest, EditsInALongLineLeaveEveryCharacterWhereAFreshLayoutPutsIt)
{
    struct Edit {
        const char* name;
        int at; // negative: from the end of the first line
        const char* insert;
        int remove;
        bool restyle; // the inserted text gets styles of its own
    };
    const Edit edits[] = {
        { "a character inside", 30001, "x", 0, false },
        { "a word in another style", 30001, "word", 0, true },
        { "at the line's start", 0, "ab", 0, true },
        { "at the line's end", -1, "yz", 0, true },
        { "one removed", 20000, "", 1, false },
        { "a range over style changes removed", 20000, "", 37, false },
        { "the line's start removed", 0, "", 5, false },
        { "the line's end removed", -3, "", 3, false },
        { "a multi-byte character", 25000, "\xc3\xa9", 0, true },
        { "a control character", 25000, "\x01", 0, false },
        { "styles only", 40000, "", 0, true },
        { "the line split near its end", -50, "\n", 0, false },
    };
    for (const bool tabAfter : { false, true }) {
        for (const auto& edit : edits) {
            SCOPED_TRACE(std::string(edit.name) + (tabAfter ? ", tab in the line" : ""));
            Load(LongLine(tabAfter ? "\tx\t" : "") + "\nsecond line\n");
            const int lineEnd = m_edited->GetLineEndPosition(0);
            const int at = edit.at < 0 ? lineEnd + edit.at : edit.at;
            if (edit.remove > 0) m_edited->DeleteRange(at, edit.remove);
            const int inserted = static_cast<int>(std::string(edit.insert).size());
            if (inserted > 0) m_edited->InsertTextRaw(at, edit.insert);
            if (edit.restyle) Restyle(at, at + std::max(inserted, 20), 99);
            EXPECT_EQ(Misplaced(at, 97), std::vector<int> {});
        }
    }
}

// Many edits one after another, each compared with a fresh layout: a shift that is a little off adds up.
TEST_F(StcLongLineLayoutTest, ASeriesOfEditsStaysInPlace)
{
    Load(LongLine() + "\n");
    std::minstd_rand random(7);
    for (int edit = 0; edit < 40; ++edit) {
        const int lineEnd = m_edited->GetLineEndPosition(0);
        int at = static_cast<int>(random() % lineEnd);
        while (at > 0 && (m_edited->GetCharAt(at) & 0xC0) == 0x80)
            --at;
        SCOPED_TRACE("edit " + std::to_string(edit) + " at " + std::to_string(at));
        if (edit % 3 == 2) {
            m_edited->DeleteRange(at, 1 + static_cast<int>(random() % 3));
        } else {
            m_edited->InsertTextRaw(at, edit % 2 ? "q" : "\xc3\xa4\xc3\xa4");
            Restyle(at, at + 4, edit);
        }
        (void)m_edited->PointFromPosition(at);
        ASSERT_EQ(Misplaced(at, 211), std::vector<int> {});
    }
}

} // namespace
