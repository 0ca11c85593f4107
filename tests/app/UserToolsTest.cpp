// User tools: stored list and its bounds, menu items and the 11-tool cap, argument vectors.
#include "app/core/UserTools.h"

#include "app/core/AppCommands.h"
#include "app/core/ToolCommands.h"

#include "base/core/Utf16.h"

#include <gtest/gtest.h>

namespace
{

using namespace nw;
using namespace nw::app;

// Sets only the name and program; every other field keeps UserTool's defaults.
UserTool MakeTool(std::u16string name, std::u16string program)
{
    UserTool tool;
    tool.name = std::move(name);
    tool.program = std::move(program);
    return tool;
}

TEST(UserToolsStorage, RoundTripKeepsEveryField)
{
    // Non-ASCII text, quotes, dollar placeholders and blanks must all survive the round trip
    // exactly.
    UserTool lint = MakeTool(u"Lint \u00e9 \"x\"", u"/usr/bin/tidy");
    lint.arguments = u"-q -e \"$(FilePath)\"";
    lint.folder = u"$(FileDir)/sub dir";
    lint.captureOutput = true;
    lint.pattern = u"(.#)\\: line (\\d+) column (\\d+)";
    UserTool viewer = MakeTool(u"Viewer", u"xdg-open");
    viewer.captureOutput = false;
    // Group numbers, including 0 and -1, must come back as saved.
    viewer.fileGroup = 2;
    viewer.lineGroup = 0;
    viewer.columnGroup = -1;
    const std::vector<UserTool> tools { lint, viewer };

    MemorySettingsStore store;
    SaveUserTools(store, tools);
    // Whole-vector equality compares every field through UserTool's operator==.
    EXPECT_EQ(LoadUserTools(store), tools);
}

TEST(UserToolsStorage, SavingFewerToolsRemovesTheOldOnes)
{
    MemorySettingsStore store;
    std::vector<UserTool> tools { MakeTool(u"a", u"a"), MakeTool(u"b", u"b"), MakeTool(u"c", u"c") };
    SaveUserTools(store, tools);
    tools.resize(1);
    SaveUserTools(store, tools);
    EXPECT_EQ(LoadUserTools(store), tools);
    // Keys are "Tool<n><Field>" with n counted from 1. After saving one tool in place of three,
    // slot 3's key must be gone, so the default comes back.
    EXPECT_EQ(ReadString(store, kToolsSection, u"Tool3Program", u"gone"), u"gone");
}

TEST(UserToolsStorage, ReadingIsBounded)
{
    MemorySettingsStore store;
    // The count claims 50 tools; only eleven stored slots are read.
    store.Set(kToolsSection, u"Count", std::int32_t { 50 });
    for (int i = 1; i <= 13; ++i) {
        const auto n = ToU16(i);
        store.Set(kToolsSection, u"Tool" + n + u"Name", u"tool " + n);
        store.Set(kToolsSection, u"Tool" + n + u"Program", u"prog" + n);
    }
    store.Set(kToolsSection, u"Tool2Program", std::u16string()); // a tool without a program is skipped
    store.Set(kToolsSection, u"Tool1FileGroup", std::int32_t { 99 }); // out of range: no group
    store.Set(kToolsSection, u"Tool1LineGroup", std::int32_t { -7 });
    store.Set(kToolsSection, u"Tool1Arguments", std::u16string(5000, u'a'));

    const auto tools = LoadUserTools(store);
    // Slots 1 to 11 are read. Slot 2 is skipped for its empty program, leaving ten, so tools[1] is
    // "tool 3" and slots 12 and 13 are never reached.
    ASSERT_EQ(tools.size(), kMaxUserTools - 1); // eleven stored slots read, one of them empty
    // Both 99 and -7 read as -1. The unset column group reads as 2.
    EXPECT_EQ(tools[0].fileGroup, -1);
    EXPECT_EQ(tools[0].lineGroup, -1);
    EXPECT_EQ(tools[0].columnGroup, 2);
    // 5000 characters are cut to kMaxToolFieldLength.
    EXPECT_EQ(tools[0].arguments.size(), kMaxToolFieldLength);
    EXPECT_EQ(tools[1].name, u"tool 3");
    EXPECT_EQ(tools.back().name, u"tool 11");

    store.Set(kToolsSection, u"Count", std::int32_t { -3 });
    // A negative count reads as no tools at all.
    EXPECT_TRUE(LoadUserTools(store).empty());
}

TEST(UserToolsStorage, AtMostElevenToolsAreWritten)
{
    std::vector<UserTool> tools;
    for (int i = 0; i < 14; ++i)
        tools.push_back(MakeTool(std::u16string(u"t") + ToU16(i), u"p"));
    MemorySettingsStore store;
    SaveUserTools(store, tools);
    // Of 14 tools only eleven are written, and the count says so.
    EXPECT_EQ(ReadInt(store, kToolsSection, u"Count", 0), 11);
    EXPECT_EQ(LoadUserTools(store).size(), kMaxUserTools);
    EXPECT_EQ(ReadString(store, kToolsSection, u"Tool12Name", u"none"), u"none");
}

TEST(UserToolsMenu, CommandIdsStopBefore30257)
{
    // Indexes 0 to 10 map to ids 30246 to 30256, and back again.
    const std::pair<std::size_t, std::int32_t> ids[] = { { 0, 30246 }, { 5, 30251 }, { 10, 30256 } };
    for (const auto& [index, id] : ids) {
        EXPECT_EQ(ToolCommandId(index), CmdId { id });
        EXPECT_EQ(ToolIndexOf(CmdId { id }), index);
    }
    // Index 11 has no id, and ids on either side of the range have no index.
    EXPECT_FALSE(ToolCommandId(11));
    EXPECT_FALSE(ToolIndexOf(CmdId { 30257 })); // "Recompile Lexer Templates"
    EXPECT_FALSE(ToolIndexOf(CmdId { 30245 }));
}

TEST(UserToolsMenu, ItemsOrThePlaceholder)
{
    const std::vector<UserTool> none;
    std::vector<UserTool> many;
    for (int i = 0; i < 12; ++i)
        many.push_back(MakeTool(u"Tool " + ToU16(i), u"p"));

    const std::pair<const std::vector<UserTool>*, bool> placeholderCases[]
        = { { &none, false }, { &many, true } };
    for (const auto& [tools, customizing] : placeholderCases) {
        const auto items = ToolMenuItems(*tools, customizing);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].id, CmdId { 30246 });
        EXPECT_EQ(items[0].text, u"(User Tool List)");
        EXPECT_FALSE(items[0].enabled);
    }

    // Twelve tools give only eleven items, and the last one takes id 30256.
    const auto items = ToolMenuItems(many, false);
    ASSERT_EQ(items.size(), kMaxUserTools);
    EXPECT_EQ(items.front().text, u"Tool 0");
    EXPECT_EQ(items.back().id, CmdId { 30256 });
    EXPECT_TRUE(items.back().enabled);
}

struct SplitCase {
    std::u16string_view line;
    std::vector<std::u16string> words;
};

TEST(UserToolsArguments, SplitArguments)
{
    const SplitCase cases[] = {
        { u"a  b\tc", { u"a", u"b", u"c" } }, { u"\"a b\" c", { u"a b", u"c" } },
        { u"a\"b c\"d", { u"ab cd" } }, // quotes group inside a word
        { u"\"\" x", { u"", u"x" } }, // an empty quoted word stays a word
        { u"say \\\"hi\\\"", { u"say", u"\"hi\"" } }, // \" is a literal quote
        { u"C:\\dir\\f.txt", { u"C:\\dir\\f.txt" } }, // other backslashes stay
        { u"   ", {} }, { u"\"open", { u"open" } }, // an unclosed quote runs to the end
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitArguments(c.line), c.words) << Utf16ToUtf8(c.line);
}

TEST(UserToolsArguments, ExpandPlaceholders)
{
    // File path, line, column and selected text.
    const ToolContext context { "/home/u/My Site/index.htm", 12, 3, u"two words" };
    // In "$$(Line)" the first $ stays literal and $(Line) expands, giving "$12". Unknown names and
    // an unclosed placeholder are left as written.
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        { u"$(FilePath)", u"/home/u/My Site/index.htm" },
        { u"$(FileDir)", u"/home/u/My Site" },
        { u"$(FileName)|$(FileTitle)|$(FileExt)", u"index.htm|index|htm" },
        { u"--at=$(Line):$(Column)", u"--at=12:3" },
        { u"$(seltext)", u"two words" }, // names ignore case
        { u"$(Unknown) $(FilePath", u"$(Unknown) $(FilePath" },
        { u"$$(Line)", u"$12" },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ExpandPlaceholders(text, context), expected) << Utf16ToUtf8(text);

    const ToolContext noDocument;
    // With no document every placeholder expands to nothing, the line number included.
    EXPECT_EQ(ExpandPlaceholders(u"[$(FilePath)][$(FileDir)][$(Line)][$(SelText)]", noDocument), u"[][][][]");
}

TEST(UserToolsArguments, PlaceholdersWithBlanksStayOneArgument)
{
    UserTool tool = MakeTool(u"t", u"$(FileDir)/run me");
    tool.arguments = u"--file=$(FilePath) $(SelText) -n $(Line) \"$(FileName) copy\"";
    const ToolContext context { "/home/u/My Site/index.htm", 12, 3, u"a \"b\" c" };

    // Arguments are split before placeholders expand, so the blanks and quotes in a value never
    // split it. The quoted "$(FileName) copy" stays one word. The program path is expanded too.
    const auto launch = BuildToolLaunch(tool, context, "/fallback");
    const std::vector<std::u16string> argv { u"/home/u/My Site/run me", u"--file=/home/u/My Site/index.htm",
        u"a \"b\" c", u"-n", u"12", u"index.htm copy" };
    EXPECT_EQ(launch.argv, argv);
    // With no folder set, the tool runs in the document's folder.
    EXPECT_EQ(launch.folder, "/home/u/My Site");
}

TEST(UserToolsArguments, WorkingFolder)
{
    UserTool tool = MakeTool(u"t", u"p");
    const ToolContext document { "/w/site/a.htm", 1, 1, u"" };
    EXPECT_EQ(BuildToolLaunch(tool, document, "/fallback").folder, "/w/site");
    // Without a document, the fallback folder passed in is used.
    EXPECT_EQ(BuildToolLaunch(tool, ToolContext {}, "/fallback").folder, "/fallback");
    tool.folder = u"$(FileDir)/build";
    // The folder field's placeholders are expanded before it is used.
    EXPECT_EQ(BuildToolLaunch(tool, document, "/fallback").folder, "/w/site/build");
}

TEST(UserToolsValidation, Problems)
{
    // An immediately invoked lambda builds one valid tool with a pattern; every bad tool below
    // copies it.
    const auto ok = [] {
        UserTool tool = MakeTool(u"Make", u"make");
        tool.pattern = u"(.+)\\:(\\d+)\\:";
        return tool;
    }();
    EXPECT_FALSE(ValidateUserTool(ok));

    // Six copies, each broken in exactly one way, and every one must be reported. The last is one
    // character over the field limit.
    std::vector<UserTool> bad(6, ok);
    bad[0].name = u"  ";
    bad[1].program.clear();
    bad[2].pattern = u"(unclosed";
    bad[3].fileGroup = -1;
    bad[4].lineGroup = 9;
    bad[5].folder = std::u16string(kMaxToolFieldLength + 1, u'f');
    for (std::size_t i = 0; i < bad.size(); ++i)
        EXPECT_TRUE(ValidateUserTool(bad[i])) << i;

    UserTool noPattern = ok;
    noPattern.pattern.clear();
    noPattern.fileGroup = -1; // without a pattern the groups don't matter
    EXPECT_FALSE(ValidateUserTool(noPattern));
}

TEST(UserToolsEditing, AddRemoveMove)
{
    std::vector<UserTool> tools;
    // AddUserTool returns the new tool's index; the twelfth tool is refused.
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(AddUserTool(tools, MakeTool(ToU16(i), u"p")), std::size_t(i));
    EXPECT_FALSE(AddUserTool(tools, MakeTool(u"twelfth", u"p"))); // the menu has no id for it
    EXPECT_EQ(tools.size(), kMaxUserTools);

    const auto names = [&tools] {
        std::u16string all;
        for (const auto& tool : tools)
            all += tool.name;
        return all;
    };
    // Moves shift one tool by the offset, with clamping at both ends. Trace from 0 to 10: moving
    // index 0 by 1 gives 1,0,2…; index 10 by -2 puts "10" at index 8, before 8 and 9.
    EXPECT_EQ(MoveUserTool(tools, 0, -1), 0u); // clamped at the top
    EXPECT_EQ(MoveUserTool(tools, 0, 1), 1u);
    EXPECT_EQ(MoveUserTool(tools, 10, 5), 10u); // clamped at the bottom
    EXPECT_EQ(MoveUserTool(tools, 10, -2), 8u);
    EXPECT_EQ(names(),
        u"1"
        u"0"
        u"234567"
        u"10"
        u"89");

    // Removing the last tool returns its predecessor's index, removing the first returns 0, and
    // removing the only tool gives no index.
    EXPECT_EQ(RemoveUserTool(tools, 10), 9u); // the last goes: its predecessor is selected
    EXPECT_EQ(RemoveUserTool(tools, 0), 0u);
    std::vector<UserTool> one { MakeTool(u"a", u"p") };
    EXPECT_FALSE(RemoveUserTool(one, 0));
}

TEST(UserToolsEditing, FirstProblemNamesTheTool)
{
    std::vector<UserTool> tools { MakeTool(u"a", u"p"), MakeTool(u"b", u""), MakeTool(u"", u"p") };
    // Index 1 (empty program) is reported, not index 2, and the problem text must not be empty.
    const auto problem = FirstToolProblem(tools);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->index, 1u);
    EXPECT_FALSE(problem->text.empty());
    tools.resize(1);
    EXPECT_FALSE(FirstToolProblem(tools));
}

TEST(ToolCommands, TablesAreConsistentWithTheAppTable)
{
    // Both string tables are registered before the check, and each problem is reported as a
    // separate failure.
    StringTable::Instance().Register(AppStrings());
    StringTable::Instance().Register(ToolStrings());
    const NamedCommandTable tables[] = { { u"app", AppCommands() }, { u"tools", ToolCommands() } };
    for (const auto& problem : CheckCommandTables(tables, StringTable::Instance()))
        ADD_FAILURE() << Utf16ToUtf8(problem);
}

} // namespace
