// The view command dispatcher: the command table, look-up by name, enable rules and results.
#include "html/core/ViewCommands.h"

#include "HtmlTestSupport.h"
#include "html/core/HtmlCommands.h"
#include "html/core/StructureCommands.h"

#include <gtest/gtest.h>

#include <set>

namespace nw::html
{
namespace
{

using test::MakeBuffer;

// Both string sets are registered first because CheckCommandTables looks up each row's texts in
// the shared StringTable instance. Each problem it reports becomes a separate failure, so one run
// lists them all instead of stopping at the first.
TEST(HtmlCommandTableTest, PassesTheTableChecker)
{
    StringTable::Instance().Register(HtmlStrings());
    StringTable::Instance().Register(StructureStrings());
    const NamedCommandTable tables[]
        = { { u"html tags", TagCommands() }, { u"html structure", StructureCommandTable() } };
    const auto problems = CheckCommandTables(tables, StringTable::Instance());
    for (const auto& p : problems)
        ADD_FAILURE() << test::Show(p);
}

// Ids are collected from two sides: the rows of every view command table, and the commands the
// dispatcher lists. The two sets must be equal, so a row with no handler fails, and so does a
// handler with no row.
TEST(HtmlCommandTableTest, EveryRowIsADispatchedCommandAndBack)
{
    std::set<std::int32_t> rows, dispatched;
    for (const auto table : ViewCommandTables())
        for (const auto& row : table)
            rows.insert(row.id.value);
    for (const auto& c : ViewCommands()) {
        dispatched.insert(c.id.value);
        EXPECT_NE(FindViewCommandInfo(c.id), nullptr) << c.id.value;
        // The prompt comes from the HTML strings when they hold a text for the id, and otherwise
        // from the structure strings. Either way, its prompt part must not be empty.
        const auto prompt = HtmlString(StrId { c.id.value }).empty() ? StructureString(StrId { c.id.value })
                                                                     : HtmlString(StrId { c.id.value });
        EXPECT_FALSE(PromptPart(prompt).empty()) << c.id.value;
    }
    // std::set drops repeated ids, so this compares which ids occur on each side, not how often
    // they occur.
    EXPECT_EQ(rows, dispatched);
    // Every formatting command must also be one the dispatcher runs.
    for (const auto& f : FormattingCommands())
        EXPECT_TRUE(dispatched.contains(f.id.value)) << f.id.value;
}

// Spot-checks menu texts and keys. An empty expected string checks that the row has no menu text
// (SelectToBracket) or no key (SelectTag).
TEST(HtmlCommandTableTest, KeysAndMenuTextsOfTheCommands)
{
    struct Row {
        CmdId id;
        std::u16string_view menuText, key;
    };
    const Row kRows[] = {
        { cmd::Bold, u"Bold", u"Ctrl+B" },
        { cmd::Paragraph, u"Paragraph", u"Alt+P" },
        { cmd::AlignCentre, u"Align Centre", u"Ctrl+E" },
        { HeadingCommand(6), u"<H6>", u"Ctrl+Alt+6" },
        { cmd::Break, u"Break (<BR>)", u"Ctrl+Enter" },
        { cmd::SelectTag, u"Select HTML/XML tag (Alt+Click)", u"" },
        { cmd::MatchBracket, u"Match Bracket", u"Ctrl+]" },
        { cmd::SelectToBracket, u"", u"Ctrl+Shift+]" },
    };
    for (const auto& r : kRows) {
        const auto* info = FindViewCommandInfo(r.id);
        ASSERT_NE(info, nullptr) << r.id.value;
        EXPECT_EQ(info->menuText, r.menuText) << r.id.value;
        EXPECT_EQ(info->key, r.key) << r.id.value;
    }
    // PromptPart and TooltipPart take different parts of one table string, so both are checked
    // against known texts.
    EXPECT_EQ(FindViewCommandInfo(cmd::AddKeyword)->enable, EnableRule::HasSelection);
    EXPECT_EQ(PromptPart(HtmlString(StrId { 30191 })), u"Make the selection look as typed");
    EXPECT_EQ(TooltipPart(HtmlString(StrId { 30172 })), u"Heading <H1>");
}

// One look-up case: the text to search for and the command id expected.
struct NameCase {
    std::u16string_view text;
    std::int32_t id; // 0: not found
};
// Look-up accepts a decimal id, the command name in any case with '-' or '_' optional, or the menu
// text. "Bolder" shows that a longer text is not matched by its prefix. "12" and a number too
// large for int32 find nothing.
TEST(FindViewCommandByNameTest, NumbersNamesAndMenuTexts)
{
    const NameCase kCases[] = {
        { u"30157", 30157 },
        { u"Bold", 30157 },
        { u"bold", 30157 },
        { u"BOLD", 30157 },
        { u"align-left", 30186 },
        { u"Align Left", 30186 },
        { u"alignleft", 30186 },
        { u"Pre-formatted", 30191 },
        { u"heading_2", 30173 },
        { u"<H2>", 30173 },
        { u"Break (<BR>)", 30200 },
        { u"SelectTag", 27015 },
        { u"27012", 27012 },
        { u"Bolder", 0 },
        { u"", 0 },
        { u"99999999999", 0 },
        { u"12", 0 },
        { u"- _", 0 },
    };
    // A failed look-up counts as id 0 so it can be compared with the "not found" cases.
    for (const auto& c : kCases) {
        const auto* found = FindViewCommandByName(c.text);
        EXPECT_EQ(found ? found->id.value : 0, c.id) << test::Show(c.text);
    }
}

// An id the dispatcher does not know returns NotHandled and leaves the text alone. MakeBuffer
// strips the « » selection marks, which is why the text is "x".
TEST(RunViewCommandTest, UnknownCommandIsNotHandled)
{
    test::ScriptedViewServices services;
    auto buffer = MakeBuffer(u"«x»");
    EXPECT_EQ(RunViewCommand(buffer, services, CmdId { 57603 }).status, CommandStatus::NotHandled);
    EXPECT_EQ(buffer.ToString(), u"x");
}

// Param returns a pointer to the named value, or nullptr for a name not in the params.
TEST(RunViewCommandTest, ParametersAreReadByName)
{
    const CommandParams params { { "keyword", u"alpha" } };
    MemoryTextBuffer buffer;
    test::ScriptedViewServices services;
    ViewCommandContext context { buffer, services, cmd::Bold, params };
    ASSERT_NE(context.Param("keyword"), nullptr);
    EXPECT_EQ(*context.Param("keyword"), u"alpha");
    EXPECT_EQ(context.Param("missing"), nullptr);
}

// "‸" marks a caret with no selection. Bold runs without a selection, AddKeyword needs one because
// of its HasSelection rule, and an id outside the tables is disabled.
TEST(RunViewCommandTest, EnableRulesFollowTheBuffer)
{
    test::ScriptedViewServices services;
    auto empty = MakeBuffer(u"x‸");
    auto selected = MakeBuffer(u"«x»");
    EXPECT_TRUE(IsViewCommandEnabled(empty, services, cmd::Bold));
    EXPECT_FALSE(IsViewCommandEnabled(empty, services, cmd::AddKeyword));
    EXPECT_TRUE(IsViewCommandEnabled(selected, services, cmd::AddKeyword));
    EXPECT_FALSE(IsViewCommandEnabled(empty, services, CmdId { 1 }));
}

} // namespace
} // namespace nw::html
