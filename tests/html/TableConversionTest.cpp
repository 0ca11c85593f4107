// Table conversion: rows and cells, separators and patterns, styles and Tables.ini, the built table.
#include "html/core/TableConversion.h"

#include "html/core/IniFile.h"
#include "html/core/StructureCommands.h"
#include "html/core/StructureSettings.h"

#include "HtmlTestSupport.h"

#include <gtest/gtest.h>

namespace nw::html
{
namespace
{

using test::Show;

// Every LF becomes CR LF and every other character is copied, so u"a\nb" gives u"a\r\nb"; a CR
// already in the input is kept, so u"\r\n" would give CR CR LF.
std::u16string Crlf(std::u16string_view lines) // "\n" in the expectation stands for CR LF
{
    std::u16string out;
    for (const char16_t c : lines)
        out += c == u'\n' ? std::u16string(u"\r\n") : std::u16string(1, c);
    return out;
}

// One row of the splitter table: the separator kind, the one text used as both symbol and pattern,
// the row, and the cells and separator count expected for it.
struct CellCase {
    const char* name;
    TableSeparator separator;
    std::u16string_view symbolOrPattern;
    std::u16string_view row;
    std::vector<std::u16string> cells;
    // This is not always the cell count minus one: in PatternAtEndAddsNothing the row "a,b," gives
    // two cells but two separators.
    std::size_t separators;
};

// Space, Semicolon, Tab and a compiled pattern give trimmed cells. None, an empty or control
// symbol, and a pattern that fails to compile all give the whole row as one untrimmed cell with no
// separators.
const CellCase kCellCases[] = {
    { "SpaceAdjacentGivesEmpty", TableSeparator::Space, u"", u"a  b", { u"a", u"", u"b" }, 2 },
    { "TrailingSeparatorGivesEmptyCell", TableSeparator::Semicolon, u"", u"a; b ;", { u"a", u"b", u"" }, 2 },
    { "TabCellsTrimmed", TableSeparator::Tab, u"", u" a \t b", { u"a", u"b" }, 1 },
    { "OtherSymbol", TableSeparator::OtherSymbol, u"|", u"a|b|c", { u"a", u"b", u"c" }, 2 },
    { "EmptySymbolIsOneUntrimmedCell", TableSeparator::OtherSymbol, u"", u" a|b ", { u" a|b " }, 0 },
    { "ControlSymbolIsOneCell", TableSeparator::OtherSymbol, u"\x01", u"a\x01b", { u"a\x01b" }, 0 },
    { "NoneIsOneUntrimmedCell", TableSeparator::None, u"", u" a;b ", { u" a;b " }, 0 },
    { "PatternCuts", TableSeparator::Pattern, u"\\s*,\\s*", u"a , b,c", { u"a", u"b", u"c" }, 2 },
    // The text after the last match ends the row; a match at the end adds nothing.
    { "PatternAtEndAddsNothing", TableSeparator::Pattern, u",", u"a,b,", { u"a", u"b" }, 2 },
    // A pattern that can match the empty string cuts at its real matches and does not loop.
    { "PatternMatchingEmptyIsStepped", TableSeparator::Pattern, u"x*", u"axxbxc", { u"a", u"b", u"c" }, 2 },
    { "PatternOnlyEmptyMatches", TableSeparator::Pattern, u"q?", u"abc", { u"abc" }, 0 },
    { "PatternThatDoesNotCompile", TableSeparator::Pattern, u"(a", u" a(b ", { u" a(b " }, 0 },
};

class CellSplitterTest : public testing::TestWithParam<CellCase>
{
};

TEST_P(CellSplitterTest, CutsTheRow)
{
    const auto& c = GetParam();
    // The same text fills both the symbol and the pattern slot, so each case needs only one string
    // whatever kind it picks.
    const CellSplitter splitter(c.separator, c.symbolOrPattern, c.symbolOrPattern);
    EXPECT_EQ(splitter.Cells(c.row), c.cells);
    // The separator count is checked on its own because the column count is built from it, not
    // from the cells.
    EXPECT_EQ(splitter.SeparatorCount(c.row), c.separators);
}

// Each instance is named after its case, so a failure names the rule that broke.
INSTANTIATE_TEST_SUITE_P(Rules, CellSplitterTest, testing::ValuesIn(kCellCases),
    [](const testing::TestParamInfo<CellCase>& row) { return std::string(row.param.name); });

TEST(TableConversionTest, RowsAreTrimmedAndCutAtEveryLineBreakKind)
{
    // CR LF, a lone CR and a lone LF each end a row, and each row is trimmed. No row comes from
    // the leading and trailing breaks, but the empty line between c and d stays as an empty row.
    EXPECT_EQ(
        TableRows(u"\n a\r\nb\rc\n\nd  \n"), (std::vector<std::u16string> { u"a", u"b", u"c", u"", u"d" }));
    // Text that is only blanks still gives one empty row, not none.
    EXPECT_EQ(TableRows(u"  "), (std::vector<std::u16string> { u"" }));
}

TEST(TableConversionTest, ColumnsAreOneMoreThanTheMostSeparators)
{
    TableConversionOptions o;
    o.separator = TableSeparator::Semicolon;
    // The rows have 1, 2 and 0 separators; the most is 2, so there are 3 columns.
    EXPECT_EQ(ComputeTableColumns(u"a;b\nc;d;e\nf", o), 3);
    o.separator = TableSeparator::None;
    // With no separator the semicolons are plain text, so there is one column.
    EXPECT_EQ(ComputeTableColumns(u"a;b;c", o), 1);
}

TEST(TableConversionTest, StyleNoneSemicolonWithStoredBlackText)
{
    TableConversionOptions o;
    o.separator = TableSeparator::Semicolon;
    // The default style writes border="0", and the stored black text colour goes on each row as a
    // style. The short row "c" is padded with an empty cell up to the two columns of the widest
    // row. Every line ends in CR LF.
    EXPECT_EQ(Show(BuildTableText(u"a;b\nc", BuiltInTableStyles(), o)),
        Show(Crlf(u"<table border=\"0\">\n<tr style=\"color:#000000\">\n<td>a</td>\n<td>b</td>\n</tr>\n"
                  u"<tr style=\"color:#000000\">\n<td>c</td>\n<td></td>\n</tr>\n</table>\n")));
}

TEST(TableConversionTest, HeaderRowWithForceBold)
{
    TableConversionOptions o;
    o.separator = TableSeparator::Space;
    // Both header and bold are set, so the first row's cells become th, each wrapped in b. Later
    // rows stay plain td.
    o.firstRowHeader = o.forceBold = true;
    // Default colours write nothing, so the only colour attribute left is the header's bgcolor.
    o.textColour = o.headTextColour = kColourDefault;
    o.headColour = MakeColour(0xFF, 0, 0);
    // The alignment goes on every row, header included.
    o.align = RowAlign::Center;
    EXPECT_EQ(Show(BuildTableText(u"h1 h2\nx y", BuiltInTableStyles(), o)),
        Show(Crlf(u"<table border=\"0\">\n<tr bgcolor=\"#FF0000\" "
                  u"align=\"center\">\n<th><b>h1</b></th>\n<th><b>h2</b></th>\n</tr>\n"
                  u"<tr align=\"center\">\n<td>x</td>\n<td>y</td>\n</tr>\n</table>\n")));
}

TEST(TableConversionTest, AlternatingStyleTakesTheDialogsColoursAndSpacing)
{
    TableConversionOptions o;
    o.style = 5; // Modern Alt Colour
    o.separator = TableSeparator::None;
    o.rowColour = MakeColour(0x11, 0x22, 0x33);
    o.oddColour = MakeColour(0xAA, 0xBB, 0xCC);
    o.textColour = kColourDefault;
    o.border = 4;
    // Rows 0 and 2 take rowColour and row 1 takes oddColour. The dialog's border of 4 is written
    // as cellspacing while the border attribute stays "0". The cellpadding and white table
    // background come from the style.
    EXPECT_EQ(Show(BuildTableText(u"r0\nr1\nr2", BuiltInTableStyles(), o)),
        Show(Crlf(
            u"<table cellspacing=\"4\" cellpadding=\"3\" border=\"0\" bgcolor=\"#FFFFFF\">\n"
            u"<tr bgcolor=\"#112233\">\n<td>r0</td>\n</tr>\n<tr bgcolor=\"#AABBCC\">\n<td>r1</td>\n</tr>\n"
            u"<tr bgcolor=\"#112233\">\n<td>r2</td>\n</tr>\n</table>\n")));
}

TEST(TableConversionTest, ColumnsGivenRaiseTheCellCountButNeverLowerIt)
{
    TableConversionOptions o;
    o.separator = TableSeparator::Semicolon;
    o.textColour = kColourDefault;
    o.columns = 3;
    // Three columns are asked for and the text has one cell, so two empty cells are added.
    EXPECT_EQ(Show(BuildTableText(u"a", BuiltInTableStyles(), o)),
        Show(Crlf(u"<table border=\"0\">\n<tr>\n<td>a</td>\n<td></td>\n<td></td>\n</tr>\n</table>\n")));
    o.columns = 1;
    // Asking for one column does not drop the second cell that the text holds.
    EXPECT_NE(BuildTableText(u"a;b", BuiltInTableStyles(), o).find(u"<td>b</td>"), std::u16string::npos);
}

TEST(TableConversionTest, HiddenAndDefaultRowColoursAreNotWritten)
{
    TableConversionOptions o;
    o.style = 2; // Simple: white row colour marked hide control
    o.separator = TableSeparator::None;
    o.textColour = kColourDefault;
    o.rowColour = MakeColour(1, 2, 3);
    const auto text = BuildTableText(u"a", BuiltInTableStyles(), o);
    // The style's row colour is marked hidden, so rowColour 1,2,3 is never written and the row tag
    // has no attribute. The table's spacing, padding and black background still come from the
    // style.
    EXPECT_EQ(Show(text.substr(0, text.find(u"<td>"))),
        Show(Crlf(u"<table cellspacing=\"1\" cellpadding=\"1\" border=\"0\" bgcolor=\"#000000\">\n<tr>\n")));
}

TEST(TableConversionTest, StyleChoiceShowsAndLabelsTheRowColours)
{
    const auto styles = BuiltInTableStyles();
    TableConversionOptions o;
    o.rowColour = MakeColour(9, 9, 9);
    // ApplyStyleChoice both returns which colour fields to show and writes the style's values into
    // o. The same o is passed on to each later call, so the values carry over.
    auto view = ApplyStyleChoice(styles[0], o); // None: no row colour at all
    EXPECT_FALSE(view.showRowColour);
    EXPECT_FALSE(view.showOddColour);
    EXPECT_EQ(o.rowColour, MakeColour(9, 9, 9));
    EXPECT_EQ(o.border, 0);
    // A hidden row colour leaves the user's colour in o untouched.
    view = ApplyStyleChoice(styles[2], o); // Simple: hidden row colour, left as the user had it
    EXPECT_FALSE(view.showRowColour);
    EXPECT_EQ(o.rowColour, MakeColour(9, 9, 9));
    view = ApplyStyleChoice(styles[4], o); // Modern: one row colour, "Cell Color:"
    EXPECT_TRUE(view.showRowColour);
    EXPECT_FALSE(view.showOddColour);
    EXPECT_FALSE(view.rowLabelIsEven);
    // Modern puts its own row colour 0 and border 3 into o.
    EXPECT_EQ(o.rowColour, 0u);
    EXPECT_EQ(o.border, 3);
    view = ApplyStyleChoice(styles[5], o); // alternating: both, "Even Row Color:"
    EXPECT_TRUE(view.showOddColour);
    EXPECT_TRUE(view.rowLabelIsEven);
}

struct ColourCase {
    std::u16string_view text;
    ColourValue value;
};
// An empty text and CLR_DEFAULT in any letter case give the default colour. The hex number is read
// as written and stored with red in the low byte. HideControl and NoChangeUserSel set the top byte
// to FE and FD, matched in any case with blanks around the comma. Only the first six digits are
// read, and text that is not hex gives 0.
const ColourCase kColourCases[] = {
    { u"CLR_DEFAULT", kColourDefault },
    { u"clr_default", kColourDefault },
    { u"", kColourDefault },
    { u"#563412", MakeColour(0x12, 0x34, 0x56) }, // the number is blue-green-red
    { u"FFFFFF,HideControl", 0xFEFFFFFF },
    { u"0000ff , nochangeusersel", 0xFD0000FF },
    { u"ABCDEF12", 0xABCDEF }, // at most six digits
    { u"xyz", 0 },
};

TEST(TableStylesTest, ColourTextsOfTheStyleFile)
{
    for (const auto& c : kColourCases) {
        EXPECT_EQ(ParseStyleColour(c.text), c.value) << Show(c.text);
        // Each value written back as style text parses to the same value, flags included.
        EXPECT_EQ(ParseStyleColour(StyleColourText(c.value)), c.value) << Show(c.text);
    }
    // Unlike the style file, this hex text is red, green, blue: red 0x12 comes first.
    EXPECT_EQ(ColourHex(MakeColour(0x12, 0xAB, 0x0F)), u"12AB0F");
    ColourValue v = 0;
    EXPECT_TRUE(ParseColourParam(u"#12AB0F", v));
    EXPECT_EQ(v, MakeColour(0x12, 0xAB, 0x0F));
    // Five digits or a colour name are refused; v is not checked after a refusal.
    EXPECT_FALSE(ParseColourParam(u"12AB0", v));
    EXPECT_FALSE(ParseColourParam(u"red", v));
}

TEST(TableStylesTest, ShippedFileHoldsTheBuiltInStyles)
{
    // The shipped file is found two folders above the test data folder, under resources.
    const auto read
        = IniFile::Read(std::filesystem::path(NW_TEST_DATA_DIR) / ".." / ".." / "resources" / "Tables.ini");
    ASSERT_EQ(read.status, IniFile::ReadStatus::Ok);
    EXPECT_EQ(LoadTableStyles(read.file), BuiltInTableStyles());
    EXPECT_EQ(
        LoadTableStyles(IniFile::FromBytes(TableStylesFileText(BuiltInTableStyles()))), BuiltInTableStyles());
    const auto names = SplitStringItems(StructureString(str::TableStyleNames));
    ASSERT_EQ(names.size(), 6u);
    // The six built-in styles are in the same order as the display names, so a style index means
    // the same in both.
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(BuiltInTableStyles()[i].name, names[i]);
}

TEST(TableStylesTest, FileWithoutSectionsGivesBuiltInsAndKeysDefault)
{
    // A file with no sections falls back to the built-ins.
    EXPECT_EQ(LoadTableStyles(IniFile::FromBytes("; nothing\n")), BuiltInTableStyles());
    const auto styles
        = LoadTableStyles(IniFile::FromBytes("[Mine]\nAlign=cEnTeR\nBorderAsSpacing=YES\n[Two]\n"));
    ASSERT_EQ(styles.size(), 2u);
    EXPECT_EQ(styles[0].name, u"Mine");
    EXPECT_EQ(styles[0].align, RowAlign::Center);
    EXPECT_TRUE(styles[0].borderAsSpacing);
    // Keys that a section leaves out take their defaults: padding 0 and the default table
    // background.
    EXPECT_EQ(styles[1].cellPadding, 0);
    EXPECT_EQ(styles[1].tableBg, kColourDefault);
}

TEST(TableConversionTest, DialogResultAsParametersGivesTheSameTable)
{
    TableConversionOptions o;
    o.style = 5;
    o.separator = TableSeparator::Pattern;
    o.pattern = u"\\s*\\|\\s*";
    o.columns = 4;
    o.border = 2;
    o.align = RowAlign::Right;
    o.rowColour = MakeColour(1, 2, 3);
    o.oddColour = kColourKeepMark;
    o.headColour = MakeColour(9, 8, 7);
    o.textColour = kColourDefault;
    o.firstRowHeader = o.forceBold = true;
    o.askAgain = false;
    test::ScriptedViewServices services;
    // The marked text is what the command converts.
    auto buffer = test::MakeBuffer(u"«a | b\nc|d|e»");
    ASSERT_TRUE(RunViewCommand(buffer, services, cmd::ConvertToTable, TableParams(o)).Ok());
    // The buffer is read with CR LF breaks to match the CR LF that BuildTableText writes.
    EXPECT_EQ(Show(buffer.GetTextRange(TEXTBAND::WholeDocument(), u"\r\n")),
        Show(BuildTableText(u"a | b\nc|d|e", BuiltInTableStyles(), o)));
    // Running the command also stores its options, including the pattern, the keep-mark odd colour
    // and askAgain.
    const auto stored = ReadTableOptions(services.settings);
    EXPECT_EQ(stored.pattern, o.pattern);
    EXPECT_EQ(stored.oddColour, kColourKeepMark);
    EXPECT_FALSE(stored.askAgain);
}

TEST(TableConversionTest, HeaderAndBoldLastChosenHoldWithoutTheDialog)
{
    test::ScriptedViewServices services;
    auto first = test::MakeBuffer(u"«a»");
    // askAgain 0 lets the next run go ahead without the dialog, using the last choices.
    ASSERT_TRUE(RunViewCommand(first, services, cmd::ConvertToTable,
        { { "separator", u"none" }, { "header", u"1" }, { "bold", u"1" }, { "askAgain", u"0" } })
            .Ok());
    auto second = test::MakeBuffer(u"«h\nx»");
    // No parameters are given here, yet the header and bold chosen before still apply.
    ASSERT_TRUE(RunViewCommand(second, services, cmd::ConvertToTable).Ok());
    EXPECT_NE(test::Render(second).find(u"<th><b>h</b></th>"), std::u16string::npos);
    // The flags live outside services, so they are cleared here so that later tests do not start
    // with header and bold set.
    TableFlagsOfProcess() = {};
}

TEST(TableConversionTest, StyleIndexOutsideTheListIsClamped)
{
    test::ScriptedViewServices services;
    auto buffer = test::MakeBuffer(u"«a»");
    ASSERT_TRUE(RunViewCommand(
        buffer, services, cmd::ConvertToTable, { { "style", u"99" }, { "separator", u"none" } })
                    .Ok());
    // Index 99 is past the six styles and becomes 5, the last one. With the default border 0
    // written as spacing, that style gives cellspacing 0 and cellpadding 3.
    EXPECT_NE(test::Render(buffer).find(u"cellspacing=\"0\" cellpadding=\"3\""), std::u16string::npos);
    EXPECT_EQ(Read(services.settings, keys::TableStyle), 5);
}

} // namespace
} // namespace nw::html
