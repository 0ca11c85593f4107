// The editor's text commands through the dispatcher: selections, one undo step, panes, settings.
#include "documents/core/EditorCommands.h"

#include "base/core/MemoryTextBuffer.h"
#include "base/core/SearchHistory.h"

#include <gtest/gtest.h>

namespace nw::documents
{
namespace
{

// One table row: a command run on a text with a selection before, and the text and selection
// expected after. Selections are anchor then caret, each a zero-based {line, column} pair.
struct CommandCase {
    const char* name;
    CmdId id;
    std::u16string_view text;
    TextSelection before;
    std::u16string_view expected;
    TextSelection after;
};

// clang-format off
const CommandCase kCases[] = {
    {"UpperOfSelection", cmd::ToUpper, u"one two", {{0, 0}, {0, 3}}, u"ONE two", {{0, 0}, {0, 3}}},
    {"LowerOfWordAtCaret", cmd::ToLower, u"ONE TWO", {{0, 5}, {0, 5}}, u"ONE two", {{0, 5}, {0, 5}}},
    {"CapitalizeOverLines", cmd::Capitalize, u"one\ntwo three", {{0, 0}, {1, 5}}, u"One\nTwo Three", {{0, 0}, {1, 5}}},
    {"InvertCase", cmd::InvertCase, u"aBc", {{0, 0}, {0, 3}}, u"AbC", {{0, 0}, {0, 3}}},
    {"DuplicateLine", cmd::DuplicateLine, u"a\nbc\nd", {{1, 1}, {1, 1}}, u"a\nbc\nbc\nd", {{2, 1}, {2, 1}}},
    {"DuplicateLastLine", cmd::DuplicateLine, u"a\nbc", {{1, 0}, {1, 0}}, u"a\nbc\nbc", {{2, 0}, {2, 0}}},
    {"JoinCaretLineWithNext", cmd::JoinLines, u"one\n  two\nthree", {{0, 1}, {0, 1}}, u"one two\nthree", {{0, 3}, {0, 3}}},
    {"JoinSelectedLines", cmd::JoinLines, u"a\nb\nc\nd", {{0, 0}, {2, 1}}, u"a b c\nd", {{0, 0}, {0, 5}}},
    {"IndentSelectedLinesNotTheOneEndingAtColumnZero", cmd::Indent, u"a\nb\nc", {{0, 0}, {2, 0}}, u"\ta\n\tb\nc", {{0, 0}, {1, 2}}},
    {"UnindentCaretLine", cmd::Unindent, u"\t\ta", {{0, 2}, {0, 2}}, u"\ta", {{0, 2}, {0, 2}}},
    {"TabsToSpaces", cmd::TabsToSpaces, u"\ta\n\tb", {{0, 0}, {1, 2}}, u"    a\n    b", {{0, 0}, {1, 5}}},
    {"SpacesToTabs", cmd::SpacesToTabs, u"        x", {{0, 0}, {0, 0}}, u"\t\tx", {{0, 0}, {0, 0}}},
    {"Transliterate", cmd::Transliterate, u"say ghbdtn", {{0, 4}, {0, 10}}, u"say привет", {{0, 4}, {0, 10}}},
    // Format includes the last line of the selection even when only part of it is selected.
    {"JoinAndFormatIncludesThePartlySelectedLastLine", cmd::JoinAndFormat, u"aa bb\ncc dd\nee\nff",
        {{0, 0}, {2, 1}}, u"aa bb cc dd ee\nff", {{0, 0}, {0, 14}}},
    {"SortSelectedLinesUpToColumnZero", cmd::SortText, u"z\nb\na\nc\n", {{1, 0}, {3, 0}}, u"z\na\nb\nc\n", {{1, 0}, {2, 1}}},
    {"AnsiToOemLeavesAscii", cmd::AnsiToOem, u"abc", {{0, 0}, {0, 3}}, u"abc", {{0, 0}, {0, 3}}},
};
// clang-format on

class EditorCommandTest : public testing::TestWithParam<CommandCase>
{
};
// Each row runs once. A command that changes the text must leave exactly one undo step: one Undo
// restores the original, and nothing further can be undone. Rows whose text stays the same, such
// as AnsiToOem on ASCII, skip the undo check.
TEST_P(EditorCommandTest, RunsAsOneUndoStep)
{
    const auto& c = GetParam();
    // The buffer uses LF line ends, matching the \n separators in the table's texts.
    MemoryTextBuffer buffer(c.text, LineEndMode::Lf);
    buffer.SetSel(c.before.anchor, c.before.caret);
    MemorySettingsStore settings;
    // The settings store is empty, so every row runs with nothing stored.
    const auto result = RunEditorCommand(buffer, settings, c.id);
    EXPECT_EQ(result.status, EditorStatus::Done);
    EXPECT_EQ(buffer.ToString(), c.expected);
    EXPECT_EQ(buffer.GetSel(), c.after);
    // Comparing with the original text decides whether an undo step should exist at all.
    if (buffer.ToString() != c.text) {
        EXPECT_TRUE(buffer.Undo());
        EXPECT_EQ(buffer.ToString(), c.text);
        EXPECT_FALSE(buffer.CanUndo());
    }
}
INSTANTIATE_TEST_SUITE_P(Commands, EditorCommandTest, testing::ValuesIn(kCases),
    [](const auto& row) { return std::string(row.param.name); });

// Sort needs at least two lines. A selection ending in column 0 does not count that line, so here
// only one line is selected. The command is then reported disabled, both by the query and by the
// run, and the text is left untouched.
TEST(EditorCommandsTest, SortOfOneLineIsDisabled)
{
    MemoryTextBuffer buffer(u"b\na", LineEndMode::Lf);
    buffer.SetSel({ 0, 0 }, { 1, 0 }); // ends in column 0: only line 1 is selected
    MemorySettingsStore settings;
    EXPECT_FALSE(IsEditorCommandEnabled(buffer, cmd::SortText));
    EXPECT_EQ(RunEditorCommand(buffer, settings, cmd::SortText).status, EditorStatus::Disabled);
    EXPECT_EQ(buffer.ToString(), u"b\na");
}

// The sort options come from the stored SortText value in the Settings section. Plain character
// order would rank x10 < x100 < x9, so descending it would give x9, x100, x10. The expected result
// differs from that.
TEST(EditorCommandsTest, SortReadsTheStoredSettings)
{
    MemoryTextBuffer buffer(u"x10\nx9\nx100", LineEndMode::Lf);
    buffer.SetSel({ 0, 0 }, { 2, 4 });
    MemorySettingsStore settings;
    settings.Set(
        u"Settings", u"SortText", SettingValue { std::u16string(u"1(1:0:2:1),2(0:0:0:0),3(0:0:0:0),(1:0)") });
    ASSERT_EQ(RunEditorCommand(buffer, settings, cmd::SortText).status, EditorStatus::Done);
    EXPECT_EQ(buffer.ToString(), u"x100\nx10\nx9"); // logical, descending
}

// FormatMargin 8 in the View section sets the wrap width. "one two" is 7 characters, and adding "
// three" would pass 8, so three moves to a new line.
TEST(EditorCommandsTest, FormatMarginComesFromTheSettings)
{
    MemoryTextBuffer buffer(u"one two three", LineEndMode::Lf);
    MemorySettingsStore settings;
    settings.Set(u"View", u"FormatMargin", SettingValue { std::int32_t { 8 } });
    ASSERT_EQ(RunEditorCommand(buffer, settings, cmd::FormatLongLines).status, EditorStatus::Done);
    EXPECT_EQ(buffer.ToString(), u"one two\nthree");
}

// GoToLine needs a "line" parameter, and without it the result names the missing one. The number
// is one-based: 2 gives line index 1. It is clamped to the last line: 99 on three lines gives
// index 2. Text that is not a number fails. ParseGoToLine accepts surrounding blanks and reads 0
// as 1.
TEST(EditorCommandsTest, GoToLineClampsAndNeedsALine)
{
    MemoryTextBuffer buffer(u"a\nb\nc");
    MemorySettingsStore settings;
    EXPECT_EQ(RunEditorCommand(buffer, settings, cmd::GoToLine).missingParam, "line");
    ASSERT_EQ(
        RunEditorCommand(buffer, settings, cmd::GoToLine, { { "line", u"2" } }).status, EditorStatus::Done);
    EXPECT_EQ(buffer.Caret(), (TextPos { 1, 0 }));
    (void)RunEditorCommand(buffer, settings, cmd::GoToLine, { { "line", u"99" } });
    EXPECT_EQ(buffer.Caret(), (TextPos { 2, 0 }));
    EXPECT_EQ(
        RunEditorCommand(buffer, settings, cmd::GoToLine, { { "line", u"x" } }).status, EditorStatus::Failed);
    EXPECT_EQ(ParseGoToLine(u" 0 ", 5), 1);
}

// With pattern set to 1, the find text is matched as a regular expression. \2\1 swaps the two
// groups, so each a-b becomes ba. The message counts both replacements.
TEST(EditorCommandsTest, ReplaceAllReportsTheCount)
{
    MemoryTextBuffer buffer(u"a-b a-b");
    MemorySettingsStore settings;
    const auto result = RunEditorCommand(buffer, settings, cmd::Replace,
        { { "find", u"(a)-(b)" }, { "replace", u"\\2\\1" }, { "pattern", u"1" } });
    EXPECT_EQ(result.status, EditorStatus::Done);
    EXPECT_EQ(result.message, u"2 occurrence(s) replaced");
    EXPECT_EQ(buffer.ToString(), u"ba ba");
}

TEST(EditorCommandsTest, FindReportsWrapAndNotFound)
{
    MemoryTextBuffer buffer(u"needle\nhay");
    buffer.GotoTextXY(1, 0);
    MemorySettingsStore settings;
    auto result = RunEditorCommand(buffer, settings, cmd::FindNext, { { "find", u"needle" } });
    EXPECT_EQ(result.message, u"Passed the end of the document; continued from the start");
    result = RunEditorCommand(buffer, settings, cmd::FindNext, { { "find", u"pin" } });
    EXPECT_EQ(result.message, u"Cannot find the string \"pin\"");
}

// Commands are found by a hyphenated name, by an underscore name or by a number string. 27017
// finds SortText, while 30017 finds nothing.
TEST(EditorCommandsTest, NamesAndNumbers)
{
    ASSERT_NE(FindEditorCommandByName(u"to-upper"), nullptr);
    EXPECT_EQ(FindEditorCommandByName(u"to-upper")->id, cmd::ToUpper);
    EXPECT_EQ(FindEditorCommandByName(u"30017"), nullptr);
    EXPECT_EQ(FindEditorCommandByName(u"27017")->id, cmd::SortText);
    EXPECT_EQ(FindEditorCommandByName(u"sort_text")->id, cmd::SortText);
}

// Pane texts start with a tab. The character code is upper-case hexadecimal without leading zeros,
// and 0 stays 0.
TEST(EditorPanesTest, PositionAndCharacterCode)
{
    EXPECT_EQ(PositionPaneText(12, 340, 7), u"\tLn 12:340 : Col 7");
    EXPECT_EQ(CharCodePaneText(u'A'), u"\t41");
    EXPECT_EQ(CharCodePaneText(0), u"\t0");
    EXPECT_EQ(CharCodePaneText(u'\u044F'), u"\t44F");
    EXPECT_EQ(CharCodePaneText(0xFFFD), u"\tFFFD");
}

// AutoIndentText returns the run of leading tabs and spaces. A line of blanks only is returned
// whole, and a line starting with text gives an empty string.
TEST(AutoIndentTest, TakesTheLeadingBlanks)
{
    EXPECT_EQ(AutoIndentText(u"\t  <li>x"), u"\t  ");
    EXPECT_EQ(AutoIndentText(u"x"), u"");
    EXPECT_EQ(AutoIndentText(u"   "), u"   ");
}

// The find history that the find tools share.
TEST(SearchHistoryTest, ConfirmingTextsKeepsCaseAndPlace)
{
    // Add compares with case, so Foo and foo are both kept, newest first. Adding Foo again leaves
    // the order unchanged. Empty text is refused, and Add returns false for it.
    SearchHistory h;
    h.Add(u"Foo");
    h.Add(u"foo");
    EXPECT_EQ(h.Entries(), (std::vector<std::u16string> { u"foo", u"Foo" }));
    h.Add(u"Foo"); // already held: it keeps its place
    EXPECT_EQ(h.Entries().front(), u"foo");
    EXPECT_FALSE(h.Add(u""));
}

// Sixteen entries is the limit. The seventeenth Add puts new at the front and drops the oldest,
// ta, which leaves tb at the back.
TEST(SearchHistoryTest, SixteenEntriesDropTheOldest)
{
    SearchHistory h;
    for (int i = 0; i < 16; ++i)
        h.Add(u"t" + std::u16string(1, static_cast<char16_t>(u'a' + i)));
    h.Add(u"new");
    ASSERT_EQ(h.Entries().size(), 16u);
    EXPECT_EQ(h.Entries().front(), u"new");
    EXPECT_EQ(h.Entries().back(), u"tb");
}

// Save writes the entries newest first as values named 0, 1 and so on, plus Count, in the
// FindComboBoxTool section. Load reads only Count values. Promote moves an entry already held to
// the front.
TEST(SearchHistoryTest, StoredAsNumberedValuesWithCount)
{
    SearchHistory h;
    h.Add(u"old");
    h.Add(u"new");
    MemorySettingsStore store;
    h.Save(store, kFindHistorySection);
    EXPECT_EQ(store.GetString(u"FindComboBoxTool", u"0"), u"new");
    EXPECT_EQ(store.GetString(u"FindComboBoxTool", u"1"), u"old");
    EXPECT_EQ(store.GetInt(u"FindComboBoxTool", u"Count"), 2);
    // Values past Count, left by a longer history, are ignored.
    store.Set(u"FindComboBoxTool", u"2", SettingValue { std::u16string(u"stale") });
    SearchHistory loaded;
    loaded.Load(store, kFindHistorySection);
    EXPECT_EQ(loaded.Entries(), h.Entries());
    h.Promote(u"old");
    EXPECT_EQ(h.Entries().front(), u"old");
}

} // namespace
} // namespace nw::documents

#include "documents/core/PrintSettings.h"

namespace nw::documents
{
namespace
{

// ExpandPrintCodes fills three parts, left, centre and right. &L, &C and &R switch between them,
// and text before any switch goes left. &F, &P, &D and &T insert the file name, page, date and
// time. The codes also work in lower case. && gives one &, and an unknown or trailing & stays as
// typed.
TEST(PrintCodesTest, PlacesAndInsertions)
{
    const PrintFacts facts { u"index.htm", u"2026-12-13", u"09:30", 3 };
    EXPECT_EQ(ExpandPrintCodes(u"&F", facts), (PrintLine { u"index.htm", u"", u"" }));
    EXPECT_EQ(ExpandPrintCodes(u"&LFile: &F&CPage &P&R&D &T", facts),
        (PrintLine { u"File: index.htm", u"Page 3", u"2026-12-13 09:30" }));
    EXPECT_EQ(ExpandPrintCodes(u"A && B &x&", facts), (PrintLine { u"A & B &x&", u"", u"" }));
    EXPECT_EQ(ExpandPrintCodes(u"&c&p", facts), (PrintLine { u"", u"3", u"" }));
}

// An empty store gives the header &F, and changed fields survive a write and a read. A margin
// converts to millimetres by integer division by 100, so 1550 gives 15. 100 is the largest valid
// value, and negative values are refused.
TEST(PrintCodesTest, PageSetupRoundTripsAndMarginsShowInMillimetres)
{
    MemorySettingsStore store;
    auto setup = ReadPageSetup(store);
    EXPECT_EQ(setup.header, u"&F");
    setup.header = u"&CTitle";
    setup.left = 1550;
    WritePageSetup(store, setup);
    EXPECT_EQ(ReadPageSetup(store), setup);
    EXPECT_EQ(MarginToMillimetres(1550), 15); // integer division
    EXPECT_TRUE(IsValidMarginMillimetres(100));
    EXPECT_FALSE(IsValidMarginMillimetres(101));
    EXPECT_FALSE(IsValidMarginMillimetres(-1));
}

} // namespace
} // namespace nw::documents
