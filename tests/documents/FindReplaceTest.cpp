// Find and Replace over a buffer: directions, wrap-around, scopes, patterns with groups, undo.
#include "documents/core/FindReplace.h"

#include "base/core/MemoryTextBuffer.h"

#include <gtest/gtest.h>

namespace nw::documents
{
namespace
{

// Sets only the search text; the tests rely on the other fields' defaults searching forward,
// wrapping, and taking the text literally, and change them one at a time where a case needs it.
FindOptions Plain(std::u16string_view what)
{
    FindOptions o;
    o.what = what;
    return o;
}

TEST(FindNextTest, ForwardFromTheCaretThenWrapsToTheStart)
{
    MemoryTextBuffer b(u"one two\none two\n");
    b.GotoTextXY(0, 1);
    auto r = FindAndSelect(b, Plain(u"one"));
    EXPECT_EQ(r.outcome, FindOutcome::Found);
    EXPECT_EQ(b.GetSel(), (TextSelection { { 1, 0 }, { 1, 3 } }));
    // A text that occurs only above the caret is found by going on from the start.
    r = FindAndSelect(b, Plain(u"one"));
    // Wrapped rather than Found tells the caller that the search went past the end and came round
    // from the start.
    EXPECT_EQ(r.outcome, FindOutcome::Wrapped);
    EXPECT_EQ(b.GetSel(), (TextSelection { { 0, 0 }, { 0, 3 } }));
}

TEST(FindNextTest, WithoutWrapNothingIsFoundAboveTheCaret)
{
    MemoryTextBuffer b(u"one\ntwo", LineEndMode::Lf);
    b.GotoTextXY(1, 0);
    auto o = Plain(u"one");
    o.wrap = false;
    EXPECT_EQ(FindAndSelect(b, o).outcome, FindOutcome::NotFound);
    // A failed search leaves the caret where it was.
    EXPECT_EQ(b.Caret(), (TextPos { 1, 0 }));
}

TEST(FindNextTest, BackwardFindsTheMatchBeforeTheSelection)
{
    MemoryTextBuffer b(u"ab ab ab");
    // The last "ab" (columns 6 to 8) is selected, so a backward search starts before it and finds
    // columns 3 to 5, then 0 to 2, and the third search wraps round to 6 to 8.
    b.SetSel({ 0, 6 }, { 0, 8 });
    auto o = Plain(u"ab");
    o.forward = false;
    EXPECT_EQ(FindAndSelect(b, o).outcome, FindOutcome::Found);
    EXPECT_EQ(b.GetSel().Band(), (TEXTBAND { 0, 3, 0, 5 }));
    FindAndSelect(b, o);
    FindAndSelect(b, o);
    EXPECT_EQ(b.GetSel().Band(), (TEXTBAND { 0, 6, 0, 8 })); // wrapped to the last one
}

TEST(FindNextTest, CaseAndWholeWord)
{
    // Only the last word passes both tests: "Item" and "ITEM" differ in case, and "items" is not a
    // whole word.
    MemoryTextBuffer b(u"Item items ITEM item");
    auto o = Plain(u"item");
    o.matchCase = true;
    o.wholeWord = true;
    FindAndSelect(b, o);
    EXPECT_EQ(b.GetSel().Band(), (TEXTBAND { 0, 16, 0, 20 }));
}

TEST(FindNextTest, InvalidPatternAndEmptyText)
{
    MemoryTextBuffer b(u"abc");
    // An unclosed group is reported as a bad pattern, and an empty search text has its own
    // outcome, so neither case becomes NotFound.
    auto o = Plain(u"(a");
    o.pattern = true;
    EXPECT_EQ(FindAndSelect(b, o).outcome, FindOutcome::InvalidPattern);
    EXPECT_EQ(FindAndSelect(b, Plain(u"")).outcome, FindOutcome::EmptyText);
}

TEST(FindNextTest, AnEmptyMatchDoesNotStickAtTheCaret)
{
    MemoryTextBuffer b(u"a\nb\nc");
    auto o = Plain(u"^");
    o.pattern = true;
    FindAndSelect(b, o);
    EXPECT_EQ(b.Caret(), (TextPos { 1, 0 }));
    FindAndSelect(b, o);
    EXPECT_EQ(b.Caret(), (TextPos { 2, 0 }));
}

TEST(FindNextTest, InSelectionStaysInsideTheScope)
{
    MemoryTextBuffer b(u"x1\nx2\nx3\nx4");
    const TEXTBAND scope { 1, 0, 2, 2 };
    b.GotoTextXY(1, 0);
    auto o = Plain(u"x");
    FindAndSelect(b, o, scope);
    EXPECT_EQ(b.GetSel().Band(), (TEXTBAND { 1, 0, 1, 1 }));
    FindAndSelect(b, o, scope);
    EXPECT_EQ(b.GetSel().Band(), (TEXTBAND { 2, 0, 2, 1 }));
    EXPECT_EQ(FindAndSelect(b, o, scope).outcome, FindOutcome::Wrapped);
    EXPECT_EQ(b.GetSel().Band(), (TEXTBAND { 1, 0, 1, 1 }));
}

TEST(ReplaceTest, ReplacesOnlyASelectedMatchThenMovesOn)
{
    MemoryTextBuffer b(u"cat cat cat");
    auto o = Plain(u"cat");
    o.replaceWith = u"dog";
    std::optional<TEXTBAND> scope;
    // It starts true so that the test shows the call setting it back to false when nothing was
    // replaced.
    bool replaced = true;
    // Nothing selected yet: the first Replace only finds.
    ReplaceAndFindNext(b, o, replaced, scope);
    EXPECT_FALSE(replaced);
    EXPECT_EQ(b.GetSel().Band(), (TEXTBAND { 0, 0, 0, 3 }));
    // The first call left the first "cat" selected, so this call replaces it and then selects the
    // next match at columns 4 to 7.
    ReplaceAndFindNext(b, o, replaced, scope);
    EXPECT_TRUE(replaced);
    EXPECT_EQ(b.ToString(), u"dog cat cat");
    EXPECT_EQ(b.GetSel().Band(), (TEXTBAND { 0, 4, 0, 7 }));
    EXPECT_TRUE(b.Undo());
    EXPECT_EQ(b.ToString(), u"cat cat cat");
}

TEST(ReplaceTest, PatternGroupsInTheReplacement)
{
    MemoryTextBuffer b(u"width=10 height=20");
    auto o = Plain(u"(\\w+)=(\\d+)");
    o.pattern = true;
    // In the C++ literal this reads \2:\1\\, which swaps the two groups and turns the doubled
    // backslash into one, so "width=10" becomes "10:width\".
    o.replaceWith = u"\\2:\\1\\\\";
    const auto r = ReplaceAll(b, o);
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(b.ToString(), u"10:width\\ 20:height\\");
}

TEST(ReplaceAllTest, OneUndoStepWithTheCount)
{
    // The dot is literal without pattern mode, so "xa.bx" matches in the middle. The CRLF line
    // ends are kept in the output.
    MemoryTextBuffer b(u"a.b\r\nxa.bx\r\nnone\r\na.b", LineEndMode::CrLf);
    auto o = Plain(u"a.b");
    o.replaceWith = u"[ok]";
    const auto r = ReplaceAll(b, o);
    EXPECT_EQ(r.outcome, FindOutcome::Found);
    EXPECT_EQ(r.count, 3);
    EXPECT_EQ(b.ToString(), u"[ok]\r\nx[ok]x\r\nnone\r\n[ok]");
    // A single Undo restores all three replacements, and CanUndo is false afterwards, so
    // ReplaceAll recorded exactly one undo step.
    EXPECT_TRUE(b.Undo());
    EXPECT_EQ(b.ToString(), u"a.b\r\nxa.bx\r\nnone\r\na.b");
    EXPECT_FALSE(b.CanUndo());
}

TEST(ReplaceAllTest, PlainTextIsLiteralAndWholeWordsCount)
{
    MemoryTextBuffer b(u"(x) x xx (x)");
    auto o = Plain(u"(x)");
    // Outside pattern mode the parentheses in the search text and the "\1" in the replacement are
    // both plain characters.
    o.replaceWith = u"\\1";
    EXPECT_EQ(ReplaceAll(b, o).count, 2);
    EXPECT_EQ(b.ToString(), u"\\1 x xx \\1"); // no group expansion outside patterns
    auto w = Plain(u"x");
    w.wholeWord = true;
    w.replaceWith = u"y";
    // After the first pass only the lone "x" is a whole word; "xx" is not, and the "\1" remnants
    // contain no x.
    EXPECT_EQ(ReplaceAll(b, w).count, 1);
    EXPECT_EQ(b.ToString(), u"\\1 y xx \\1");
}

TEST(ReplaceAllTest, InSelectionKeepsTheScopeSelected)
{
    MemoryTextBuffer b(u"aa\naa\naa", LineEndMode::Lf);
    b.SetSel({ 0, 1 }, { 1, 1 });
    auto o = Plain(u"a");
    o.replaceWith = u"bbb";
    const auto r = ReplaceAll(b, o, b.GetSel().Band());
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(b.ToString(), u"abbb\nbbba\naa");
    // The scope's end moves from column 1 to column 3 because the "a" before it became "bbb", so
    // the selection still covers exactly the changed text.
    EXPECT_EQ(b.GetSel().Band(), (TEXTBAND { 0, 1, 1, 3 }));
}

TEST(ReplaceAllTest, EmptyPatternMatchesInsertAtEveryLineStart)
{
    MemoryTextBuffer b(u"one\ntwo", LineEndMode::Lf);
    auto o = Plain(u"^");
    o.pattern = true;
    o.replaceWith = u"> ";
    // Each empty line-start match counts as one replacement and receives the insertion once.
    EXPECT_EQ(ReplaceAll(b, o).count, 2);
    EXPECT_EQ(b.ToString(), u"> one\n> two");
}

TEST(ReplaceAllTest, NothingFoundChangesNothing)
{
    MemoryTextBuffer b(u"abc");
    auto o = Plain(u"zzz");
    EXPECT_EQ(ReplaceAll(b, o).outcome, FindOutcome::NotFound);
    // A search with no match records no undo step.
    EXPECT_FALSE(b.CanUndo());
}

TEST(InitialFindTextTest, SelectionOnOneLineOrWordAtCaret)
{
    MemoryTextBuffer b(u"hello world\nnext");
    // With the caret at column 8, inside "world", the word around the caret is offered.
    b.GotoTextXY(0, 8);
    EXPECT_EQ(InitialFindText(b), u"world");
    b.SetSel({ 0, 0 }, { 0, 4 });
    EXPECT_EQ(InitialFindText(b), u"hell");
    // A selection that spans lines offers nothing, while a selection on one line offers its own
    // text.
    b.SetSel({ 0, 0 }, { 1, 2 });
    EXPECT_EQ(InitialFindText(b), u"");
}

} // namespace
} // namespace nw::documents
