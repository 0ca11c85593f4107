// Lists, definition lists, forms, the grid table and the item-block builder, through the dispatcher.
#include "html/core/StructureCommands.h"
#include "html/core/ListCommands.h"
#include "html/core/StructureSettings.h"

#include "HtmlTestSupport.h"

#include <gtest/gtest.h>

namespace nw::html
{
namespace
{

using test::MakeBuffer;
using test::Render;
using test::Show;

// Each case runs one command through RunViewCommand. The settings are stored before the run, each
// path split at its first "/" into section and name. Params stand for the dialog's answers.
struct RunCase {
    const char* name;
    CmdId id;
    std::u16string_view before; // marked as MakeBuffer reads it
    std::u16string_view after;
    CommandParams params = {};
    std::vector<std::pair<std::u16string, std::int32_t>> settings = {}; // "Section/Name", value
};

// Render writes every line break as "\n", so the expected texts use it whatever line ends the
// buffer holds. A "type" parameter stands for the list dialog's answer. Without it, or without a
// stored AskAgain of 0, a list command asks for its dialog, as a later test shows. The
// "gridColumns" and "gridRows" parameters are the grid picker's answers, and 0 columns leaves the
// text as it was.
const RunCase kRunCases[] = {
    // Default bullet list: the list tags keep the key's upper case; each item line ends CR CR LF.
    { "BulletDefaults", cmd::BulletList, u"«one\ntwo»",
        u"<UL>\n\t<li>one</li>\n\n\t<li>two</li>\n\n</UL>\n\n‸", { { "type", u"0" } } },
    { "BulletStoredOptionsWithoutDialog", cmd::BulletList, u"«a»",
        u"<UL compact=\"compact\" TYPE=\"square\">\n\t<li>a</li>\n\n</UL>\n\n‸", {},
        { { u"AskAgain/ListAskAgain", 0 }, { u"Settings/ListULStyle", 3 }, { u"Settings/ListCompact", 1 } } },
    // Type "A" and start item "C" (the third letter).
    { "NumberedTypeAStartC", cmd::OrderedList, u"«x»",
        u"<OL START=\"3\" TYPE=\"A\">\n\t<li>x</li>\n\n</OL>\n\n‸", { { "type", u"2" }, { "start", u"3" } } },
    // Blank lines give no items; leading blanks of a line go.
    { "BlankLinesGiveNoItems", cmd::BulletList, u"«one\n\n   \ttwo\n»",
        u"<UL>\n\t<li>one</li>\n\n\t<li>two</li>\n\n</UL>\n\n‸", { { "type", u"0" } } },
    // Without a selection the caret lands inside the single empty item.
    { "EmptyListCaretInItem", cmd::BulletList, u"‸", u"<UL>\n\t<li>‸</li>\n\n</UL>\n", { { "type", u"0" } } },
    // The indent of the anchor's line leads every line; with a tab width of 4 four spaces are a tab.
    { "IndentFromAnchorLine", cmd::BulletList, u"    «a\n    b»",
        u"    \t<UL>\n\t\t<li>a</li>\n\n\t\t<li>b</li>\n\n\t</UL>\n\n‸", { { "type", u"0" } } },
    // A tab width of 0 keeps the indent as it is instead of never ending.
    { "TabWidthZeroKeepsIndent", cmd::BulletList, u"  «a»", u"    <UL>\n  \t<li>a</li>\n\n  </UL>\n\n‸",
        { { "type", u"0" }, { "tabWidth", u"0" } } },
    // Definition list: term, description, term, and an empty description for the odd count.
    { "DefinitionListThreeLines", cmd::NewDefinitionList, u"«t1\nd1\nt2»",
        u"<dl>\n\t<dt>t1</dt>\n\t\t<dd>d1</dd>\n\t<dt>t2</dt>\n\t\t<dd></dd>\n</dl>\n‸" },
    { "DefinitionListBlankLines", cmd::NewDefinitionList, u"«t\n\nd»",
        u"<dl>\n\t<dt>t</dt>\n\t\t<dd>d</dd>\n</dl>\n‸" },
    { "TermAndDescriptionLower", cmd::InsertTermAndDescription, u"«word»", u"<dt>word</dt>\n\t<dd>‸</dd>" },
    { "TermAndDescriptionUpper", cmd::InsertTermAndDescription, u"‸", u"<DT></DT>\n\t<DD>‸</DD>", {},
        { { u"View/InsCase", 0 } } },
    { "NewFormCaretOnEmptyLine", cmd::NewForm, u"‸", u"<form method=post action=\"\">\n‸\n</form>\n" },
    { "TextBox", cmd::FormTextBox, u"‸", u"<input type=\"text\" name=\"\" />\n‸" },
    { "CheckButtonUpper", cmd::FormCheckButton, u"‸", u"<INPUT TYPE=\"CHECKBOX\" NAME=\"\">‸", {},
        { { u"View/InsCase", 0 }, { u"View/XHTMLTags", 0 } } },
    { "OptionWrapsSelection", cmd::FormOption, u"«one»", u"«\t<option>one</option>»" },
    // Listbox without definitions in Tags.dat does nothing.
    { "ListboxWithoutDefinitions", cmd::FormListbox, u"«a»", u"«a»" },
    { "TableRowAndCell", cmd::InsertTableRowAndCell, u"«x»", u"«<tr><td>x</td></tr>»" },
    // The grid picker's 2 by 2: each row with its comment and two empty cells.
    { "GridTwoByTwo", cmd::ConvertToTable, u"‸",
        u"<table border=\"0\">\n\t<tr> <!-- Row 1 -->\n\t\t<td></td>\n\t\t<td></td>\n\t</tr>\n\t<tr> <!-- "
        u"Row 2 "
        u"-->\n\t\t<td></td>\n\t\t<td></td>\n\t</tr>\n</table>\n‸",
        { { "gridColumns", u"2" }, { "gridRows", u"2" } } },
    { "GridNothingChosen", cmd::ConvertToTable, u"a‸", u"a‸",
        { { "gridColumns", u"0" }, { "gridRows", u"3" } } },
};

class StructureRunTest : public testing::TestWithParam<RunCase>
{
};

TEST_P(StructureRunTest, GivesTheExpectedText)
{
    const auto& c = GetParam();
    test::ScriptedViewServices services;
    for (const auto& [path, value] : c.settings) {
        // "AskAgain/ListAskAgain" splits into section "AskAgain" and name "ListAskAgain".
        const auto slash = path.find(u'/');
        services.settings.Set(path.substr(0, slash), path.substr(slash + 1), value);
    }
    auto buffer = MakeBuffer(c.before);
    const auto result = RunViewCommand(buffer, services, c.id, c.params);
    // The command's message is printed when the status is wrong.
    EXPECT_EQ(result.status, CommandStatus::Done) << Show(result.message);
    EXPECT_EQ(Show(Render(buffer)), Show(c.after));
}

INSTANTIATE_TEST_SUITE_P(Cases, StructureRunTest, testing::ValuesIn(kRunCases),
    [](const testing::TestParamInfo<RunCase>& row) { return std::string(row.param.name); });

// Fresh settings leave every dialog command asking for its dialog. Each reports the missing
// parameter instead of editing.
TEST(StructureCommandsTest, DialogCommandsAskForTheirDialogUntilItIsSwitchedOff)
{
    test::ScriptedViewServices services;
    auto buffer = MakeBuffer(u"«a;b»");
    for (const auto& [id, missing] : { std::pair { cmd::BulletList, kNeedsListDialog },
             std::pair { cmd::ConvertToTable, kNeedsTableDialog },
             std::pair { cmd::CreateToc, kNeedsTocDialog } }) {
        const auto r = RunViewCommand(buffer, services, id);
        EXPECT_EQ(r.status, CommandStatus::NeedsInput) << id.value;
        EXPECT_EQ(r.missingParam, missing);
    }
    auto empty = MakeBuffer(u"‸");
    // With no selection, ConvertToTable asks for the grid picker instead of the table dialog.
    EXPECT_EQ(RunViewCommand(empty, services, cmd::ConvertToTable).missingParam, kNeedsGridPicker);
    // The buffer was shared by all three commands, so its unchanged text shows that none of them
    // edited it.
    EXPECT_EQ(Render(buffer), u"«a;b»");
}

TEST(StructureCommandsTest, GivenDialogResultsAreStoredAsTheDialogsOkStoresThem)
{
    test::ScriptedViewServices services;
    auto buffer = MakeBuffer(u"«x»");
    // The given answers are stored as the dialog's OK would store them: type 5, start 2 and
    // askAgain 0.
    ASSERT_TRUE(RunViewCommand(
        buffer, services, cmd::OrderedList, { { "type", u"5" }, { "start", u"2" }, { "askAgain", u"0" } })
                    .Ok());
    EXPECT_EQ(Read(services.settings, keys::ListOLStyle), 5);
    EXPECT_EQ(Read(services.settings, keys::ListOLStart), 2);
    EXPECT_EQ(Read(services.settings, keys::ListAskAgain), 0);
    // The bullet style is not touched by a numbered list and keeps its value of 0.
    EXPECT_EQ(Read(services.settings, keys::ListULStyle), 0);
}

TEST(StructureCommandsTest, BadParametersFailWithoutChangingTheText)
{
    test::ScriptedViewServices services;
    // A type of 9, a type that is not a number, and a start of 27 are each rejected.
    const CommandParams bad[] = { { { "type", u"9" } }, { { "type", u"x" } }, { { "start", u"27" } } };
    for (const auto& params : bad) {
        auto buffer = MakeBuffer(u"«x»");
        // Each set of bad parameters runs on a new buffer, so a failure cannot hide behind an edit
        // left by an earlier run.
        const auto r = RunViewCommand(buffer, services, cmd::OrderedList, params);
        EXPECT_EQ(r.status, CommandStatus::Failed);
        EXPECT_FALSE(r.message.empty());
        EXPECT_EQ(Render(buffer), u"«x»");
    }
}

TEST(StructureCommandsTest, SelectionListUsesBothDefinitions)
{
    test::TempFolder folder;
    const auto file = folder.Path() / "Tags.dat";
    // In the file, "\\r" and "\\t" are a literal backslash followed by a letter. The rendered
    // result shows that the store turns them into a line break and a tab.
    test::WriteFile(file,
        "[INPUT.SELECT.LIST]\nOpenTag=<select "
        "size=\"3\">\\r\nCloseTag=</select>\\r\n[INPUT.SELECT.OPTION]\nOpenTag=\\t<option>\nCloseTag=</"
        "option>\n");
    test::ScriptedViewServices services;
    services.tags = TagDefinitionStore(file);
    auto buffer = MakeBuffer(u"‸");
    ASSERT_TRUE(RunViewCommand(buffer, services, cmd::FormListbox).Ok());
    // The list's open and close tags surround one option, with the caret between the option tags.
    EXPECT_EQ(Show(Render(buffer)), Show(u"<select size=\"3\">\n\t<option>‸</option>\n</select>\n"));
}

TEST(StructureCommandsTest, ListStartItemsFollowTheNumberedType)
{
    // The numbered type decides the start items. Type 1 offers 10.
    EXPECT_EQ(ListStartItems(1).size(), 10u);
    // Index 3 of type 2 is "C", matching start 3 in the NumberedTypeAStartC row.
    EXPECT_EQ(ListStartItems(2)[3], u"C");
    EXPECT_EQ(ListStartItems(3)[26], u"z");
    EXPECT_EQ(ListStartItems(0)[1], u"a");
    EXPECT_EQ(ListStartItems(5).back(), u"9");
}

TEST(StructureCommandsTest, ListOpenTextTidiesSpaces)
{
    ListOptions o;
    // An empty "%fmt%" leaves no extra space before ">" and no doubled space. The trailing CR is
    // kept.
    EXPECT_EQ(ListOpenText(u"<UL %fmt%>\r", ListKind::Bullet, o), u"<UL>\r");
    EXPECT_EQ(ListOpenText(u"<ul  class=\"x\" %fmt% >", ListKind::Bullet, o), u"<ul class=\"x\">");
    o.type = 1;
    o.start = 4;
    // With type 1 and start 4, START comes before TYPE in the open text.
    EXPECT_EQ(ListOpenText(u"<OL %fmt%>", ListKind::Numbered, o), u"<OL START=\"4\" TYPE=\"1\">");
}

TEST(StructureCommandsTest, BlockIndentRules)
{
    // In these cases the first N characters of the line are kept as blanks, N being the second
    // argument. A tab stays a tab, and a space stays a space.
    EXPECT_EQ(BlockIndent(u"\t  x", 3, 4), u"\t  ");
    // The two letters count as columns. Four columns become one tab at a width of 4 and two tabs
    // at a width of 2.
    EXPECT_EQ(BlockIndent(u"ab  x", 4, 4), u"\t");
    EXPECT_EQ(BlockIndent(u"ab  x", 4, 2), u"\t\t");
    // At a tab width of 0 the tab is kept as it is.
    EXPECT_EQ(BlockIndent(u"\tx", 1, 0), u"\t");
    // A count past the line's end stops at its 3 characters, giving three spaces.
    EXPECT_EQ(BlockIndent(u"abc", 9, 4), u"   ");
}

TEST(StructureCommandsTest, EveryCommandHasARowAPromptAndAName)
{
    for (const auto& c : StructureViewCommands()) {
        // Each command needs an info row and a nonempty prompt part in its string, which shares
        // the command's id value. Looking the command up by its name must return the very entry
        // found by id.
        EXPECT_NE(FindViewCommandInfo(c.id), nullptr) << c.id.value;
        EXPECT_FALSE(PromptPart(StructureString(StrId { c.id.value })).empty()) << c.id.value;
        EXPECT_EQ(FindViewCommandByName(c.name), &*FindViewCommand(c.id)) << c.id.value;
    }
    // The command table and the command list must have the same number of entries.
    EXPECT_EQ(StructureCommandTable().size(), StructureViewCommands().size());
}

} // namespace
} // namespace nw::html
