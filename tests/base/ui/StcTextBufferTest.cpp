// The Scintilla adapter keeps the buffer contract: UTF-16 columns, the document's line breaks, undo steps.
#include "base/ui/StcTextBuffer.h"

#include "base/core/Utf16.h"

#include "support/WxTestEnvironment.h"

#include <wx/frame.h>
#include <wx/stc/stc.h>

namespace
{

using namespace nw;

// Each test gets a new frame, an editor inside it and an adapter constructed over that editor;
// nothing carries over between tests.
class StcTextBufferTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "test");
        m_editor = new wxStyledTextCtrl(m_frame);
        m_buffer = std::make_unique<ui::StcTextBuffer>(*m_editor);
    }
    void TearDown() override
    {
        // The adapter is released before the frame is destroyed, so it never outlives the editor
        // it was built on.
        m_buffer.reset();
        m_frame->Destroy();
    }
    void Load(std::u16string_view text, LineEndMode mode)
    {
        m_buffer->SetLineEndMode(mode);
        m_buffer->ResetText(text);
    }
    // Reads the editor's bytes directly, not through the adapter, so tests see the UTF-8 and line
    // breaks exactly as stored.
    std::string Raw() const { return std::string(m_editor->GetCharacterPointer(), m_editor->GetLength()); }

    wxFrame* m_frame = nullptr;
    wxStyledTextCtrl* m_editor = nullptr;
    std::unique_ptr<ui::StcTextBuffer> m_buffer;
};

TEST_F(StcTextBufferTest, ColumnsCountUtf16UnitsWhateverTheUtf8Length)
{
    Load(u"a\u00e9\U0001F600z\nsecond", LineEndMode::Lf);
    EXPECT_EQ(m_buffer->LineLength(0), 5);
    EXPECT_EQ(m_buffer->LineText(0), u"a\u00e9\U0001F600z");
    // 'a' 1 byte, e-acute 2, the emoji 4 bytes but two columns.
    EXPECT_EQ(m_buffer->BytePos({ 0, 2 }), 3);
    // Column 4 falls after the emoji: 1 + 2 + 4 = byte 7, and PosOfByte maps byte 7 back to that
    // column.
    EXPECT_EQ(m_buffer->BytePos({ 0, 4 }), 7);
    EXPECT_EQ(m_buffer->PosOfByte(7), (TextPos { 0, 4 }));
    // A column past the line's end is clamped to the end; on the last line that is the document
    // length.
    EXPECT_EQ(m_buffer->BytePos({ 1, 99 }), m_editor->GetLength());
    EXPECT_EQ(m_buffer->MoveBy({ 0, 5 }, 1), (TextPos { 1, 0 }));
}

TEST_F(StcTextBufferTest, InsertedLineBreaksTakeTheDocumentsMode)
{
    // The inserted text mixes CR LF, CR and LF; every break in it comes out in the document's own
    // mode.
    const std::pair<LineEndMode, std::string> modes[] = { { LineEndMode::CrLf, "x1\r\n2\r\n3\r\n4y" },
        { LineEndMode::Cr, "x1\r2\r3\r4y" }, { LineEndMode::Lf, "x1\n2\n3\n4y" } };
    for (const auto& [mode, expected] : modes) {
        Load(u"xy", mode);
        m_buffer->InsertAtPosition({ 0, 1 }, u"1\r\n2\r3\n4");
        EXPECT_EQ(Raw(), expected);
        // "xy" split by three breaks gives four lines: "x1", "2", "3", "4y".
        EXPECT_EQ(m_buffer->LineCount(), 4);
        EXPECT_EQ(m_buffer->ToString(), Utf8ToUtf16(expected));
    }
}

TEST_F(StcTextBufferTest, ReplaceSelectionIsOneUndoStepAndKeepsOrDropsTheSelection)
{
    Load(u"one two three", LineEndMode::CrLf);
    m_buffer->SetSel({ 0, 4 }, { 0, 7 });
    // Passing true keeps the replacement selected: 4 plus the 10 units of "<b>two</b>" ends at
    // column 14.
    m_buffer->ReplaceSelAutoUndo(u"<b>two</b>", true);
    EXPECT_EQ(m_buffer->LineText(0), u"one <b>two</b> three");
    EXPECT_EQ(m_buffer->GetSel(), (TextSelection { { 0, 4 }, { 0, 14 } }));
    EXPECT_TRUE(m_buffer->IsModified());

    // Passing false leaves an empty selection just after the inserted "2", at 4 + 1 = 5.
    m_buffer->ReplaceSelAutoUndo(u"2", false);
    EXPECT_EQ(m_buffer->GetSel(), (TextSelection { { 0, 5 }, { 0, 5 } }));
    {
        // Inside the group nothing is undoable yet; when the group closes, both inserts form one
        // step that a single Undo removes.
        UndoGroup group(*m_buffer);
        m_buffer->InsertAtPosition({ 0, 0 }, u"[");
        m_buffer->InsertAtPosition(m_buffer->DocEnd(), u"]");
        EXPECT_FALSE(m_buffer->CanUndo());
    }
    EXPECT_EQ(m_buffer->LineText(0), u"[one 2 three]");
    ASSERT_TRUE(m_buffer->Undo());
    EXPECT_EQ(m_buffer->LineText(0), u"one 2 three");
    // These undo the "2" and then the tagged replacement, which returns the text to the loaded
    // state, so the buffer is no longer modified.
    ASSERT_TRUE(m_buffer->Undo());
    ASSERT_TRUE(m_buffer->Undo());
    EXPECT_EQ(m_buffer->LineText(0), u"one two three");
    EXPECT_FALSE(m_buffer->IsModified());
}

} // namespace

namespace
{

// The caret's column in long lines is counted without the editor's walk; it must match the editor's count
// for every kind of character and tab stops.
TEST_F(StcTextBufferTest, ColumnsOfLongLinesMatchTheEditorsCount)
{
    struct Case {
        const char* name;
        std::string piece; // repeated to a long line
        int tabWidth;
    };
    const Case cases[] = {
        { "ASCII", "{\"id\":1,\"n\":\"x\"},", 4 },
        { "two- and three-byte characters",
            "Gr\xc3\xbc\xc3\x9f"
            "e \xd0\x9c\xd0\xb8\xd1\x80 \xe2\x82\xac,",
            4 },
        { "four-byte characters",
            "a\xf0\x9f\x98\x80"
            "b",
            4 },
        { "tabs after text of any width", "ab\tc\t\t\xc3\xa9\tdefgh\t", 4 },
        { "tabs with another width", "x\tyz\t\xe2\x82\xac\t", 8 },
    };
    for (const auto& c : cases) {
        std::string line;
        while (line.size() < 20000)
            line += c.piece;
        // The same long line appears twice after a short one, so columns are checked on lines that
        // start at different offsets.
        const std::string text = "short\n" + line + "\n" + line;
        m_editor->SetTabWidth(c.tabWidth);
        m_editor->ClearAll();
        m_editor->AddTextRaw(text.data(), static_cast<int>(text.size()));
        for (const int line2 : { 1, 2 }) {
            const int start = m_editor->PositionFromLine(line2);
            const int end = m_editor->GetLineEndPosition(line2);
            for (const int pos : { start + 10, start + 5000, start + 12345, end - 1, end }) {
                // Stepping back and then forward moves a position that lies inside a multi-byte
                // character onto that character's start.
                const int at
                    = m_editor->PositionAfter(m_editor->PositionBefore(pos)); // on a character's start
                // The editor's own GetColumn, which counts tabs up to their stops, is the
                // reference that StcColumn must match.
                EXPECT_EQ(ui::StcColumn(*m_editor, at), m_editor->GetColumn(at))
                    << c.name << " at " << at - start;
            }
        }
    }
}

} // namespace
