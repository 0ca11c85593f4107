// Descriptors merge into menus and toolbars by group and order, whatever subsystem an entry comes from;
// setting rows declared twice and menu entries that name nothing are reported.
#include "base/core/Subsystem.h"

#include "base/core/Utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using namespace nw;
using Kind = MenuEntryKind;

// Copies each UTF-16 code unit into a char, which keeps ASCII text as it is and nothing beyond it.
std::string Narrow(std::u16string_view text)
{
    return { text.begin(), text.end() };
}

// One line per item: "cmd 3 Three", "--", "sub Two {cmd 4 Four}", "wsub types Types", "slot list Recent".
std::string Render(const std::vector<MenuItem>& items)
{
    // Items are joined with ", ". A plain submenu recurses, so its children appear inside braces,
    // while a window-filled submenu and a slot show only their id and text; the expected strings
    // therefore fix both order and nesting.
    std::string out;
    for (const auto& item : items) {
        if (!out.empty()) out += ", ";
        switch (item.kind) {
        case MenuItemKind::Separator:
            out += "--";
            break;
        case MenuItemKind::Command:
            out += "cmd " + std::to_string(item.command.value) + " " + Narrow(item.text);
            break;
        case MenuItemKind::Submenu:
            // A WindowSubmenu contribution comes back as a Submenu with this flag set, which is
            // how "wsub" appears in the expected text.
            if (item.windowFilled)
                out += "wsub " + std::string(item.id) + " " + Narrow(item.text);
            else
                out += "sub " + Narrow(item.text) + " {" + Render(item.items) + "}";
            break;
        case MenuItemKind::Slot:
            out += "slot " + std::string(item.id) + " " + Narrow(item.text);
            break;
        }
    }
    return out;
}

// Fields left out take their defaults; command 2 is the only Check row, and command 3 has no menu
// text of its own.
constexpr CommandInfo kFirstRows[] = {
    { CmdId { 1 }, u"One", u"Ctrl+1" },
    { CmdId { 2 }, u"Two", u"", EnableRule::Always, KeyScope::Frame, 0, CommandKind::Check },
    { CmdId { 3 }, u"", u"" }, // no menu text: its tooltip names it
};
constexpr CommandInfo kSecondRows[] = {
    { CmdId { 4 }, u"Four", u"" },
    { CmdId { 57603 }, u"Save", u"", EnableRule::Always, KeyScope::Frame, 5003, CommandKind::Radio },
};
// Strings share numbers with commands 1 and 3: the first line gives the item's prompt and, for
// command 3, the second line supplies the menu text "Three" because its row has none.
constexpr StringEntry kStrings[] = {
    { StrId { 1 }, u"Prompt one\nOne" },
    { StrId { 3 }, u"Prompt three\nThree" },
};
const NamedCommandTable kFirstTables[] = { { u"first", kFirstRows } };
const NamedCommandTable kSecondTables[] = { { u"second", kSecondRows } };
// Only the first subsystem carries strings; RegisterStringsOf in SetUp puts them in the shared
// table before any merge reads them.
const StringTableView kFirstStrings[] = { kStrings };

// The third field is the menu order: first (100), between (150) and main (200), whichever
// subsystem declares them, which gives the menus[0..2] sequence checked below.
constexpr MenuDeclaration kFirstMenus[] = { { "main", u"&Main", 200 }, { "first", u"&First", 100 } };
constexpr MenuDeclaration kSecondMenus[] = { { "between", u"&Between", 150 } };

// Entries of both subsystems interleave in one menu; groups become separators.
constexpr MenuContribution kFirstEntries[] = {
    { "main", 20, 10, Kind::Command, CmdId { 2 } },
    { "main", 10, 20, Kind::Command, CmdId { 3 } },
    { "main", 30, 10, Kind::Slot, CmdId { 1 }, "recent" },
    { "first", 10, 10, Kind::Command, CmdId { 1 } },
};
// In main, group 10 holds command 4 (order 10) then command 3 (order 20), group 20 the submenu (5)
// then command 2 (10), and group 30 the recent slot (10) then the window submenu (20); each change
// of group adds a separator, giving the rendered line of the first test.
constexpr MenuContribution kSecondEntries[] = {
    { "main", 10, 10, Kind::Command, CmdId { 4 } },
    { "main", 20, 5, Kind::Submenu, {}, "main.sub", u"&Sub" },
    { "main", 30, 20, Kind::WindowSubmenu, CmdId { 1 }, "list" }, // titled after its command
    { "main.sub", 10, 10, Kind::Command, CmdId { 57603 } },
    { "main.sub", 20, 10, Kind::Slot, {}, "toolkit-item", u"&Own", u"Its own prompt" },
};

// Fields not named stay empty; kSecond has no strings of its own.
const SubsystemDescriptor kFirst { .name = u"first",
    .commands = kFirstTables,
    .strings = kFirstStrings,
    .menus = kFirstMenus,
    .menuEntries = kFirstEntries };
const SubsystemDescriptor kSecond {
    .name = u"second", .commands = kSecondTables, .menus = kSecondMenus, .menuEntries = kSecondEntries
};
const SubsystemDescriptor* const kBoth[] = { &kFirst, &kSecond };

class SubsystemMerge : public testing::Test
{
protected:
    // Every fixture test registers the strings again before merging, since prompts and command 3's
    // text come from the shared string table.
    void SetUp() override { RegisterStringsOf(kBoth, StringTable::Instance()); }
};

TEST_F(SubsystemMerge, MenusFollowTheirOrderAndItemsTheirGroups)
{
    std::vector<MenuProblem> problems;
    // An empty MenuTexts keeps the default label and prompt lookups.
    const auto menus = MergeMenus(kBoth, {}, &problems);
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(menus.size(), 3u);
    EXPECT_EQ(menus[0].id, "first");
    EXPECT_EQ(menus[1].id, "between"); // another subsystem's menu, placed by its order
    EXPECT_EQ(menus[1].title, u"&Between");
    // A declared menu that receives no entries is still kept, with an empty item list.
    EXPECT_TRUE(menus[1].items.empty());
    EXPECT_EQ(menus[2].id, "main");
    EXPECT_EQ(Render(menus[2].items),
        "cmd 4 Four, cmd 3 Three, --, sub &Sub {cmd 57603 Save, --, slot toolkit-item &Own}, cmd 2 Two, --, "
        "slot recent One, wsub list One");
}

TEST_F(SubsystemMerge, ItemsCarryTheRowsKindKeyToolkitIdAndPrompt)
{
    // Indexes below count separators: in main, 3 is the submenu, 4 command 2, 6 the recent slot
    // and 7 the window submenu.
    const auto menus = MergeMenus(kBoth);
    const auto& first = menus[0].items.at(0);
    EXPECT_EQ(first.key, u"Ctrl+1");
    EXPECT_EQ(first.prompt, u"Prompt one");
    // Command 1's row leaves the toolkit id out and the item still gets 1, its command number; the
    // Save row names 5003 and keeps it.
    EXPECT_EQ(first.toolkitId, 1);
    const auto& main = menus[2].items;
    EXPECT_EQ(main.at(4).check, CommandKind::Check);
    EXPECT_EQ(main.at(6).prompt, u"Prompt one"); // a slot shows its command's prompt
    EXPECT_EQ(main.at(7).prompt, u"Prompt one");
    EXPECT_TRUE(main.at(7).items.empty());
    const auto& sub = main.at(3).items;
    EXPECT_EQ(sub.at(0).check, CommandKind::Radio);
    EXPECT_EQ(sub.at(0).toolkitId, 5003);
    // Item 2 of the submenu is the slot, which names no command, so its own prompt is used.
    EXPECT_EQ(sub.at(2).prompt, u"Its own prompt");
}

TEST_F(SubsystemMerge, TextResolversReplaceTheDefaults)
{
    // The label resolver builds the text from the row's menu text, and promptString sends every
    // command to string 3, so command 1 shows "One!" with the prompt of string 3.
    const MenuTexts texts { .label
        = [](const CommandInfo& row) { return std::u16string(row.menuText).append(u"!"); },
        .promptString = [](CmdId) { return StrId { 3 }; } };
    const auto menus = MergeMenus(kBoth, texts);
    EXPECT_EQ(menus[0].items.at(0).text, u"One!");
    EXPECT_EQ(menus[0].items.at(0).prompt, u"Prompt three");
}

TEST(SubsystemMergeProblems, EntriesThatNameNothingAreReportedAndLeftOut)
{
    // Menu a is declared twice; the merge still yields one menu, and the second declaration is
    // reported.
    static constexpr MenuDeclaration menus[] = { { "a", u"A", 1 }, { "a", u"A again", 2 } };
    static constexpr MenuContribution entries[] = {
        { "a", 1, 1, Kind::Command, CmdId { 999 } }, // unknown command
        { "a", 1, 2, Kind::Command, CmdId { 1 } }, { "a", 2, 1, Kind::Submenu, {}, "s", u"S" },
        { "a", 2, 2, Kind::Submenu, {}, "s", u"S twice" }, // one submenu opened twice
        { "nowhere", 1, 1, Kind::Command, CmdId { 1 } }, // a menu nothing declares
    };
    const SubsystemDescriptor odd {
        .name = u"odd", .commands = kFirstTables, .menus = menus, .menuEntries = entries
    };
    const SubsystemDescriptor* const list[] = { &odd };
    std::vector<MenuProblem> problems;
    const auto merged = MergeMenus(list, {}, &problems);
    ASSERT_EQ(merged.size(), 1u);
    // Command 999 and the entry for nowhere are dropped, and the second opening of s is left out,
    // so only command 1, a separator for group 2 and the first submenu S, still empty, remain.
    EXPECT_EQ(Render(merged[0].items), "cmd 1 One, --, sub S {}");
    std::string all;
    for (const auto& p : problems)
        all += Narrow(p.text) + "\n";
    // One problem per bad entry, four in all; each text must name its case by the key word checked
    // below.
    EXPECT_EQ(problems.size(), 4u) << all;
    for (const char* expected : { "999", "declared twice", "opened twice", "nowhere" })
        EXPECT_NE(all.find(expected), std::string::npos) << expected << " in\n" << all;
}

TEST(SubsystemToolbar, ButtonsSortAcrossSubsystemsWithSeparatorsBetweenGroups)
{
    // Toolbar entries sort by group then order like menu entries; the entry for "other" must not
    // appear in "bar".
    static constexpr ToolbarContribution first[] = {
        { .toolbar = "bar", .group = 2, .order = 1, .command = CmdId { 3 } },
        { .toolbar = "bar", .group = 1, .order = 1, .command = CmdId { 1 } },
        { .toolbar = "other", .group = 1, .order = 1, .command = CmdId { 9 } },
    };
    static constexpr ToolbarContribution second[] = {
        { .toolbar = "bar", .group = 1, .order = 2, .command = CmdId { 2 } },
        { .toolbar = "bar", .group = 3, .order = 1, .slot = "control" },
    };
    const SubsystemDescriptor a { .name = u"a", .toolbarEntries = first };
    const SubsystemDescriptor b { .name = u"b", .toolbarEntries = second };
    const SubsystemDescriptor* const list[] = { &a, &b };
    std::string rendered;
    for (const auto& tool : MergeToolbar(list, "bar"))
        rendered
            += tool.slot.empty() ? std::to_string(tool.command.value) + " " : std::string(tool.slot) + " ";
    // Group 1 gives commands 1 and 2, a separator shows as 0 because its command is default and
    // its slot empty, group 2 gives 3, another separator follows, and group 3 gives the control
    // slot.
    EXPECT_EQ(rendered, "1 2 0 3 0 control ");
}

TEST(SubsystemSettings, RowsKeepTheKeysDefaultsAsText)
{
    constexpr SettingKey<std::int32_t> number { u"S", u"N", -12 };
    constexpr SettingKey<std::u16string_view> text { u"S", u"T", u"*.*" };
    const SettingKey<Bytes> block { u"S", u"B", { 1, 2 } };
    // Defaults turn into text: -12 becomes "-12", the string stays "*.*", and a Bytes default
    // gives empty text even when it is {1, 2}.
    EXPECT_EQ(RowOf(number), (SettingRow { u"S", u"N", SettingKind::Int, u"-12" }));
    EXPECT_EQ(RowOf(text), (SettingRow { u"S", u"T", SettingKind::String, u"*.*" }));
    EXPECT_EQ(RowOf(block), (SettingRow { u"S", u"B", SettingKind::Binary, u"" }));
}

TEST(SubsystemSettings, OneSettingDeclaredTwiceIsFoundWhateverItsCase)
{
    // InsCase claims Int but its default "one" does not parse, giving the first problem;
    // AnsiCodePage repeated by b in another case gives the second, which names a.
    const SettingRow first[] = { { u"System", u"AnsiCodePage", SettingKind::Int, u"1252" },
        { u"View", u"InsCase", SettingKind::Int, u"one" } };
    const SettingRow second[] = { { u"system", u"ANSICODEPAGE", SettingKind::Int, u"1252" },
        { u"View", u"InsCase2", SettingKind::Int, u"1" } };
    const SubsystemDescriptor a { .name = u"a", .settings = first };
    const SubsystemDescriptor b { .name = u"b", .settings = second };
    const SubsystemDescriptor* const list[] = { &a, &b };
    const auto problems = CheckSettingRows(list);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find(u"not a number"), std::u16string::npos);
    EXPECT_NE(problems[1].find(u"declared by a"), std::u16string::npos);
}

TEST(SubsystemCommands, TablesAndRowsAreFoundAcrossTheList)
{
    // CommandTablesOf keeps the list's order, so the second table is kSecondRows; FindCommandIn
    // returns a pointer into the row array itself, and null for an id no table holds.
    const auto tables = CommandTablesOf(kBoth);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[1].name, u"second");
    EXPECT_EQ(FindCommandIn(kBoth, CmdId { 57603 }), &kSecondRows[1]);
    EXPECT_EQ(FindCommandIn(kBoth, CmdId { 5 }), nullptr);
}

} // namespace
