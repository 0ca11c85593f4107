// The editor-buffer rules (positions, ranges, line breaks, selection, undo) on the in-memory buffer.
#include "base/core/MemoryTextBuffer.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace nw
{

// Readable failures; static so that other test files may print these types their own way.
static void PrintTo(TextPos p, std::ostream* os)
{
    *os << '(' << p.line << ',' << p.col << ')';
}
// Prints the anchor, then "->", then the caret, so a failed selection check reads like
// (0,1)->(0,3) and shows which end is the caret.
static void PrintTo(const TextSelection& s, std::ostream* os)
{
    PrintTo(s.anchor, os);
    *os << "->";
    PrintTo(s.caret, os);
}
// Prints the band through Start() and End() as two positions joined by '-'.
static void PrintTo(const TEXTBAND& b, std::ostream* os)
{
    PrintTo(b.Start(), os);
    *os << '-';
    PrintTo(b.End(), os);
}

namespace
{

// Joins every line with "|" instead of the stored breaks, so expectations do not depend on the
// line-end mode; "ab\ncd" reads back as "ab|cd".
std::u16string Lines(const ITextBuffer& buffer)
{
    return buffer.GetTextRange(TEXTBAND::WholeDocument(), u"|");
}

struct MoveCase {
    const char* name;
    std::u16string_view text;
    TextPos from;
    std::int64_t count;
    TextPos expected;
};
// Each line break is one position whatever units it is stored in. So in "ab\r\ncd" one step from
// (0,2) lands on (1,0) and two land on (1,1). A start past the line's end is clamped before
// moving, so (0,9) first becomes (0,2) and then +1 gives (1,0). Moves past either end stop at
// (0,0) or at the document end.
const MoveCase kMoveCases[] = {
    { "ForwardOverCrLfCountsOne", u"ab\r\ncd", { 0, 2 }, 1, { 1, 0 } },
    { "ForwardIntoNextLine", u"ab\r\ncd", { 0, 2 }, 2, { 1, 1 } },
    { "BackwardOverCrLfCountsOne", u"ab\r\ncd", { 1, 0 }, -1, { 0, 2 } },
    { "EmptyLineIsOnePosition", u"ab\n\ncd", { 0, 1 }, 3, { 2, 0 } },
    { "LoneCrIsALineBreak", u"ab\rcd", { 0, 0 }, 3, { 1, 0 } },
    { "ClampedAtDocumentEnd", u"ab\r\ncd", { 1, 1 }, 10, { 1, 2 } },
    { "ClampedAtDocumentStart", u"ab\r\ncd", { 1, 1 }, -10, { 0, 0 } },
    { "SurrogatePairIsTwoColumns", u"\U0001F600x", { 0, 0 }, 2, { 0, 2 } },
    { "OutOfRangeStartIsClampedFirst", u"ab\r\ncd", { 0, 9 }, 1, { 1, 0 } },
};
class MoveByTest : public testing::TestWithParam<MoveCase>
{
};
TEST_P(MoveByTest, MovesAndConvertsOffsets)
{
    const MoveCase& c = GetParam();
    const MemoryTextBuffer buffer(c.text);
    const TextPos moved = buffer.MoveBy(c.from, c.count);
    EXPECT_EQ(moved, c.expected);
    // Offsets are the same arithmetic from the document's start.
    EXPECT_EQ(buffer.FromOffset(buffer.ToOffset(moved)), moved);
    // Moving from the document start by the result's offset must reach the same place, so MoveBy
    // and ToOffset count positions the same way.
    EXPECT_EQ(buffer.MoveBy({ 0, 0 }, buffer.ToOffset(moved)), moved);
}
// The lambda turns each case's name into the suffix of its test's name, so a failure names the
// case.
INSTANTIATE_TEST_SUITE_P(
    Positions, MoveByTest, testing::ValuesIn(kMoveCases), [](const auto& p) { return p.param.name; });

TEST(TextBufferTest, OffsetsCountOneLineBreakAsOne)
{
    const MemoryTextBuffer buffer(u"ab\r\ncd\r\n");
    // 'a' and 'b' are 2, the CR LF counts 1 and 'c' counts 1, giving 4.
    EXPECT_EQ(buffer.ToOffset({ 1, 1 }), 4);
    // DocEnd is (2,0), after the trailing break: 2 + 1 + 2 + 1 = 6.
    EXPECT_EQ(buffer.ToOffset(buffer.DocEnd()), 6);
    EXPECT_EQ(buffer.FromOffset(6), (TextPos { 2, 0 }));
    // An offset past the end is clamped to the document end.
    EXPECT_EQ(buffer.FromOffset(99), (TextPos { 2, 0 }));
}

TEST(TextBufferTest, ColumnAfterAnAstralCharacterIsTwo)
{
    MemoryTextBuffer buffer;
    const TEXTBAND inserted = buffer.InsertAtPosition({ 0, 0 }, u"\U0001F600");
    // Columns count UTF-16 units, and the inserted character is a surrogate pair, so the returned
    // band ends at column 2.
    EXPECT_EQ(inserted.End(), (TextPos { 0, 2 }));
    EXPECT_EQ(buffer.LineLength(0), 2);
}

struct RangeCase {
    const char* name;
    TEXTBAND band;
    std::u16string_view expected;
};
// Bands are written as start line, start column, end line, end column. An end of (-1,-1) or a line
// past the last one means the document end, a backwards band is turned round, and a column past
// the line's end is clamped. For example, (1,1) to the end reads "d\r\nef".
const RangeCase kRangeCases[] = {
    { "EndMinusOneIsDocumentEnd", { 1, 1, -1, -1 }, u"d\r\nef" },
    { "WholeDocument", TEXTBAND::WholeDocument(), u"ab\r\ncd\r\nef" },
    { "BackwardsRangeTurnedRound", { 2, 1, 0, 1 }, u"b\r\ncd\r\ne" },
    { "ColumnsClampedToLine", { 0, 1, 1, 99 }, u"b\r\ncd" },
    { "LineBeyondEndIsDocumentEnd", { 2, 0, 7, 0 }, u"ef" },
    { "WithinOneLine", { 1, 0, 1, 1 }, u"c" },
    { "EmptyAtEnd", { 2, 2, -1, -1 }, u"" },
};
class TextRangeTest : public testing::TestWithParam<RangeCase>
{
};
TEST_P(TextRangeTest, ReadsRange)
{
    // The constructor stores each lone LF as CR LF in this mode, so every expected text carries
    // "\r\n".
    const MemoryTextBuffer buffer(u"ab\ncd\nef", LineEndMode::CrLf);
    EXPECT_EQ(buffer.GetTextRange(GetParam().band), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    Ranges, TextRangeTest, testing::ValuesIn(kRangeCases), [](const auto& p) { return p.param.name; });

TEST(TextBufferTest, DeleteToMinusOneEndRemovesTheRest)
{
    MemoryTextBuffer buffer(u"ab\ncd\nef");
    // The band runs from after 'a' to the document end, so "b", both breaks and the last two lines
    // go and one line is left.
    buffer.DeleteRange({ 0, 1, -1, -1 });
    EXPECT_EQ(Lines(buffer), u"a");
    EXPECT_EQ(buffer.LineCount(), 1);
}

struct ModeCase {
    LineEndMode mode;
    std::u16string_view whole;
};
const ModeCase kModeCases[] = {
    { LineEndMode::CrLf, u"xa\r\nb\r\nc\r\n\r\ndy" },
    { LineEndMode::Cr, u"xa\rb\rc\r\rdy" },
    { LineEndMode::Lf, u"xa\nb\nc\n\ndy" },
};
class LineEndModeTest : public testing::TestWithParam<ModeCase>
{
};
TEST_P(LineEndModeTest, InsertedBreaksTakeTheDocumentsMode)
{
    MemoryTextBuffer buffer(u"xy", GetParam().mode);
    // CR, LF, CR LF and CR followed by CR LF: four breaks, each one line break of the document.
    const TEXTBAND inserted = buffer.InsertAtPosition({ 0, 1 }, u"a\rb\nc\r\r\nd");
    EXPECT_EQ(buffer.ToString(), GetParam().whole);
    EXPECT_EQ(buffer.LineCount(), 5);
    // Inserting at (0,1) splits "xy" into "xa", "b", "c", "" and "dy", so the inserted text ends
    // after 'd' at (4,1).
    EXPECT_EQ(inserted, (TEXTBAND { 0, 1, 4, 1 }));
    // Eight positions: a, break, b, break, c, break, break, d. Each stored break counts as one
    // even where it takes two units.
    EXPECT_EQ(buffer.ToOffset(inserted.End()) - buffer.ToOffset(inserted.Start()), 8);
}
INSTANTIATE_TEST_SUITE_P(Modes, LineEndModeTest, testing::ValuesIn(kModeCases));

TEST(TextBufferTest, ChangingTheModeRewritesEveryBreak)
{
    // The constructor rewrites the lone CR and the lone LF to the given mode.
    MemoryTextBuffer buffer(u"a\r\nb\rc\nd", LineEndMode::CrLf);
    EXPECT_EQ(buffer.ToString(), u"a\r\nb\r\nc\r\nd");
    buffer.SetLineEndMode(LineEndMode::Lf);
    EXPECT_EQ(buffer.ToString(), u"a\nb\nc\nd");
    EXPECT_EQ(buffer.GetTextRange({ 0, 0, 1, 1 }, u"\n"), u"a\nb");
}

TEST(TextBufferTest, TrailingBreakGivesAnEmptyLastLine)
{
    const MemoryTextBuffer buffer(u"a\r\n\rb\n");
    // CR LF is one break, the lone CR a second and the trailing LF a third, so there are four
    // lines and the last one is empty.
    EXPECT_EQ(buffer.LineCount(), 4);
    EXPECT_EQ(Lines(buffer), u"a||b|");
}

struct ReplaceSelCase {
    const char* name;
    TextSelection before;
    std::u16string_view text;
    bool keepSelected;
    std::u16string_view after;
    TextSelection selection;
};
// On "abcde\nfg", replacing (0,1)-(0,3), which is "bc", with "XY" either selects the new text or
// puts the caret after it at (0,3). The backwards selection (1,1)->(0,2) removes "cde\nf".
// Inserting "1\r\n2" at a caret selects (0,4)-(1,1). An empty text over (0,0)-(1,2) empties the
// document.
const ReplaceSelCase kReplaceSelCases[] = {
    { "KeepSelectedSelectsNewText", { { 0, 1 }, { 0, 3 } }, u"XY", true, u"aXYde|fg",
        { { 0, 1 }, { 0, 3 } } },
    { "NotKeptLeavesCaretAfter", { { 0, 1 }, { 0, 3 } }, u"XY", false, u"aXYde|fg", { { 0, 3 }, { 0, 3 } } },
    { "BackwardsSelectionReplaced", { { 1, 1 }, { 0, 2 } }, u"-", false, u"ab-g", { { 0, 3 }, { 0, 3 } } },
    { "MultiLineTextKeptSelected", { { 0, 4 }, { 0, 4 } }, u"1\r\n2", true, u"abcd1|2e|fg",
        { { 0, 4 }, { 1, 1 } } },
    { "EmptyTextDeletesSelection", { { 0, 0 }, { 1, 2 } }, u"", false, u"", { { 0, 0 }, { 0, 0 } } },
};
class ReplaceSelTest : public testing::TestWithParam<ReplaceSelCase>
{
};
TEST_P(ReplaceSelTest, ReplacesAsOneStepAndUndoRestores)
{
    const ReplaceSelCase& c = GetParam();
    MemoryTextBuffer buffer(u"abcde\nfg");
    // SetSel takes the anchor first, so swapped arguments make a backwards selection.
    buffer.SetSel(c.before.anchor, c.before.caret);
    buffer.ReplaceSelAutoUndo(c.text, c.keepSelected);
    EXPECT_EQ(Lines(buffer), c.after);
    EXPECT_EQ(buffer.GetSel(), c.selection);
    // The whole replacement is one undo step.
    EXPECT_EQ(buffer.UndoDepth(), 1u);

    ASSERT_TRUE(buffer.Undo());
    EXPECT_EQ(Lines(buffer), u"abcde|fg");
    // Undo restores the selection exactly as it was, including which end was the caret.
    EXPECT_EQ(buffer.GetSel(), c.before);
    ASSERT_TRUE(buffer.Redo());
    EXPECT_EQ(Lines(buffer), c.after);
    EXPECT_EQ(buffer.GetSel(), c.selection);
}
INSTANTIATE_TEST_SUITE_P(
    Edits, ReplaceSelTest, testing::ValuesIn(kReplaceSelCases), [](const auto& p) { return p.param.name; });

TEST(TextBufferUndoTest, NestedGroupsUndoInOneStep)
{
    MemoryTextBuffer buffer(u"one\ntwo\nthree");
    buffer.SetSel({ 1, 0 }, { 1, 3 });
    {
        // Every edit made until this object is destroyed, including those inside the nested group
        // and the ReplaceSelAutoUndo, joins one step. The inner group adds no step of its own.
        UndoGroup outer(buffer);
        buffer.InsertAtPosition({ 0, 0 }, u"<");
        {
            UndoGroup inner(buffer);
            buffer.ReplaceRange({ 1, 1, 2, 2 }, u"X\nY");
            buffer.ReplaceSelAutoUndo(u"sel", true);
        }
        buffer.DeleteRange({ 0, 0, 0, 1 });
        EXPECT_FALSE(buffer.Undo()) << "no undo while a group is open";
    }
    const std::u16string edited = Lines(buffer);
    const TextSelection editedSel = buffer.GetSel();
    EXPECT_EQ(buffer.UndoDepth(), 1u);

    ASSERT_TRUE(buffer.Undo());
    EXPECT_EQ(Lines(buffer), u"one|two|three");
    // The one undo returns the selection that was set before the outer group opened.
    EXPECT_EQ(buffer.GetSel(), (TextSelection { { 1, 0 }, { 1, 3 } }));
    EXPECT_FALSE(buffer.CanUndo());
    ASSERT_TRUE(buffer.Redo());
    EXPECT_EQ(Lines(buffer), edited);
    EXPECT_EQ(buffer.GetSel(), editedSel);
}

TEST(TextBufferUndoTest, EditsOutsideGroupsAreSeparateSteps)
{
    MemoryTextBuffer buffer(u"ab");
    buffer.InsertAtPosition({ 0, 2 }, u"c");
    buffer.InsertAtPosition({ 0, 3 }, u"\nd");
    // Each edit made outside a group is its own step.
    EXPECT_EQ(buffer.UndoDepth(), 2u);
    ASSERT_TRUE(buffer.Undo());
    EXPECT_EQ(Lines(buffer), u"abc");
    // A new edit after an undo drops the redo branch.
    buffer.InsertAtPosition({ 0, 0 }, u"z");
    EXPECT_FALSE(buffer.CanRedo());
    ASSERT_TRUE(buffer.Undo());
    // The steps left are the insertion of "c" and the insertion of "z", so two undos reach "ab"
    // and a third finds nothing.
    ASSERT_TRUE(buffer.Undo());
    EXPECT_EQ(Lines(buffer), u"ab");
    EXPECT_FALSE(buffer.Undo());
}

TEST(TextBufferUndoTest, EmptyGroupAndNoOpEditMakeNoStep)
{
    MemoryTextBuffer buffer(u"ab");
    {
        UndoGroup group(buffer);
        buffer.SetSel({ 0, 0 }, { 0, 1 });
        // Only a selection change and an empty insert happen here, so the group closes without
        // making a step or setting the modified flag.
        buffer.InsertAtPosition({ 0, 1 }, u"");
    }
    EXPECT_FALSE(buffer.CanUndo());
    EXPECT_FALSE(buffer.IsModified());
}

TEST(TextBufferUndoTest, ModifiedFollowsTheSavePoint)
{
    MemoryTextBuffer buffer(u"ab");
    EXPECT_FALSE(buffer.IsModified());
    buffer.InsertAtPosition({ 0, 0 }, u"1");
    EXPECT_TRUE(buffer.IsModified());
    // Marks the state after inserting "1" as the save point.
    buffer.SetModified(false);
    buffer.InsertAtPosition({ 0, 0 }, u"2");
    EXPECT_TRUE(buffer.IsModified());
    ASSERT_TRUE(buffer.Undo());
    EXPECT_FALSE(buffer.IsModified()) << "undone back to the save point";
    ASSERT_TRUE(buffer.Undo());
    EXPECT_TRUE(buffer.IsModified()) << "undone past the save point";
    ASSERT_TRUE(buffer.Redo());
    EXPECT_FALSE(buffer.IsModified());

    // Once the saved state is dropped from the redo branch, nothing gets back to it.
    ASSERT_TRUE(buffer.Undo());
    buffer.InsertAtPosition({ 0, 0 }, u"3");
    ASSERT_TRUE(buffer.Undo());
    EXPECT_TRUE(buffer.IsModified());

    buffer.SetModified(false);
    // Clearing and then setting the flag leaves it set.
    buffer.SetModified(true);
    EXPECT_TRUE(buffer.IsModified());
    // Replacing the whole text clears the history and the modified flag.
    buffer.ResetText(u"new");
    EXPECT_FALSE(buffer.IsModified());
    EXPECT_FALSE(buffer.CanUndo());
}

struct SelectedLinesCase {
    const char* name;
    TextSelection selection;
    std::int32_t first, last;
};
const SelectedLinesCase kSelectedLinesCases[] = {
    { "CaretOnlyGivesItsLine", { { 1, 1 }, { 1, 1 } }, 1, 1 },
    { "EndAtColumnZeroExcludesThatLine", { { 0, 2 }, { 2, 0 } }, 0, 1 },
    { "EndInsideLineIncludesIt", { { 0, 2 }, { 2, 1 } }, 0, 2 },
    { "BackwardsSelectionSameRule", { { 2, 0 }, { 0, 0 } }, 0, 1 },
    { "ColumnZeroOnOneLineKeepsIt", { { 1, 0 }, { 1, 0 } }, 1, 1 },
};
class SelectedLinesTest : public testing::TestWithParam<SelectedLinesCase>
{
};
TEST_P(SelectedLinesTest, FollowsTheColumnZeroRule)
{
    MemoryTextBuffer buffer(u"l0\nl1\nl2\nl3");
    buffer.SetSel(GetParam().selection.anchor, GetParam().selection.caret);
    const SelectedLines lines = buffer.GetSelectedLines();
    EXPECT_EQ(lines.first, GetParam().first);
    EXPECT_EQ(lines.last, GetParam().last);
    // One text per line, from first to last inclusive.
    ASSERT_EQ(lines.lines.size(), static_cast<std::size_t>(lines.last - lines.first + 1));
    EXPECT_EQ(lines.lines.front(), buffer.LineText(lines.first));
}
INSTANTIATE_TEST_SUITE_P(Rule, SelectedLinesTest, testing::ValuesIn(kSelectedLinesCases),
    [](const auto& p) { return p.param.name; });

TEST(TextBufferTest, ReplaceLinesIsOneStepAndKeepsOtherBreaks)
{
    MemoryTextBuffer buffer(u"a  \nb\t\nc\nd", LineEndMode::Lf);
    const std::vector<std::u16string> trimmed { u"a", u"b" };
    const TEXTBAND band = buffer.ReplaceLines(0, 1, trimmed);
    EXPECT_EQ(buffer.ToString(), u"a\nb\nc\nd");
    EXPECT_EQ(band, (TEXTBAND { 0, 0, 1, 1 }));

    const std::vector<std::u16string> three { u"x", u"y", u"z" };
    // Replacing the last line with three texts inserts two breaks in the document's mode.
    buffer.ReplaceLines(3, 3, three);
    EXPECT_EQ(buffer.ToString(), u"a\nb\nc\nx\ny\nz");
    // Each ReplaceLines call is one undo step.
    EXPECT_EQ(buffer.UndoDepth(), 2u);
    ASSERT_TRUE(buffer.Undo());
    ASSERT_TRUE(buffer.Undo());
    EXPECT_EQ(buffer.ToString(), u"a  \nb\t\nc\nd");
}

struct ShiftCase {
    const char* name;
    TextPos pos, start, oldEnd, newEnd, expected;
};
const ShiftCase kShiftCases[] = {
    { "BeforeEditStays", { 0, 1 }, { 0, 2 }, { 0, 4 }, { 0, 3 }, { 0, 1 } },
    { "InsertionPointStays", { 0, 2 }, { 0, 2 }, { 0, 2 }, { 1, 1 }, { 0, 2 } },
    { "SameLineAfterFollowsText", { 0, 6 }, { 0, 2 }, { 0, 4 }, { 1, 1 }, { 1, 3 } },
    { "InsideRemovedGoesToStart", { 1, 0 }, { 0, 2 }, { 2, 1 }, { 0, 2 }, { 0, 2 } },
    { "LaterLineShiftsByLineDelta", { 3, 5 }, { 0, 2 }, { 1, 1 }, { 0, 2 }, { 2, 5 } },
    { "EndOfRemovedJoinsEdit", { 2, 1 }, { 0, 2 }, { 2, 1 }, { 0, 4 }, { 0, 4 } },
};
class ShiftForEditTest : public testing::TestWithParam<ShiftCase>
{
};
TEST_P(ShiftForEditTest, Shifts)
{
    const ShiftCase& c = GetParam();
    EXPECT_EQ(ShiftForEdit(c.pos, c.start, c.oldEnd, c.newEnd), c.expected);
}
INSTANTIATE_TEST_SUITE_P(
    Positions, ShiftForEditTest, testing::ValuesIn(kShiftCases), [](const auto& p) { return p.param.name; });

TEST(TextBufferTest, EditsMoveTheSelectionWithItsText)
{
    MemoryTextBuffer buffer(u"hello world");
    buffer.SetSel({ 0, 6 }, { 0, 11 });
    // The inserted break pushes both ends down one line; their columns stay because the edit ended
    // on an earlier line.
    buffer.InsertAtPosition({ 0, 0 }, u">>\n");
    EXPECT_EQ(buffer.GetSel(), (TextSelection { { 1, 6 }, { 1, 11 } }));
    EXPECT_EQ(buffer.GetSelectedText(), u"world");
    // The removal of (1,4)-(1,8) swallows the anchor at (1,6), which goes to (1,4). The caret at
    // (1,11) keeps its distance after the edit and lands on 11 - 4 = 7.
    buffer.DeleteRange({ 1, 4, 1, 8 });
    EXPECT_EQ(buffer.GetSel(), (TextSelection { { 1, 4 }, { 1, 7 } }));
}

TEST(TextBufferTest, SelectionIsClampedIntoTheDocument)
{
    MemoryTextBuffer buffer(u"ab\ncd");
    // A negative line clamps to the document start and a line past the last clamps to the document
    // end (1,2).
    buffer.SetSel({ -3, 0 }, { 5, 9 });
    EXPECT_EQ(buffer.GetSel(), (TextSelection { { 0, 0 }, { 1, 2 } }));
    buffer.GotoTextXY(0, 7);
    EXPECT_EQ(buffer.GetSel(), (TextSelection { { 0, 2 }, { 0, 2 } }));
}

TEST(TextBufferTest, DataTypeComesFromTheSuppliedFunction)
{
    MemoryTextBuffer buffer(u"a /* b */");
    // With no function set the data type is 0.
    EXPECT_EQ(buffer.GetCurPosDataType(), 0u);
    buffer.SetDataTypeFunction([](const MemoryTextBuffer&, TextPos p) { return p.col >= 2 ? 2u : 0u; });
    // The caret's column 4 is at least 2, so the function returns 2.
    buffer.GotoTextXY(0, 4);
    EXPECT_EQ(buffer.GetCurPosDataType(), 2u);
}

// A document as large as the ones users open: edits at its start touch only the edited lines, and
// undoing them all gives back the same text.
TEST(TextBufferTest, LargeDocumentRoundTripsThroughUndo)
{
    std::u16string text;
    for (int i = 0; i < 100000; ++i)
        text += u"line of text\n";
    MemoryTextBuffer buffer(text, LineEndMode::Lf);
    for (int i = 0; i < 200; ++i)
        buffer.ReplaceRange({ i, 0, i + 1, 0 }, u"x\ny\n");
    EXPECT_EQ(buffer.LineCount(), 100201);
    // Undoes all 200 steps, stopping when Undo reports nothing left.
    while (buffer.Undo()) { }
    EXPECT_EQ(buffer.ToString(), text);
}

} // namespace
} // namespace nw
