// The workspace bar's tabs: which exist, the selection at start and after hiding, the stored
// settings and the tab context menu.
#include "workspace/core/WorkspaceBar.h"

#include "base/core/Settings.h"
#include "workspace/core/WorkspaceStrings.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

namespace nw::workspace
{
namespace
{

using Panes = std::vector<std::int32_t>;

std::vector<std::u16string> Texts(const PaneTabs& tabs)
{
    std::vector<std::u16string> texts;
    // TabText takes a position as int32, hence the cast of the loop index.
    for (std::size_t i = 0; i < tabs.Tabs().size(); ++i)
        texts.emplace_back(tabs.TabText(static_cast<std::int32_t>(i)));
    return texts;
}

TEST(PaneTabs, DefaultSettingsGiveFourTabsWithoutThemes)
{
    MemorySettingsStore settings;
    PaneTabs tabs;
    tabs.Fill(settings);
    // With nothing stored, the defaults give these four tabs in this order, the first selected and
    // tabs on the bottom.
    EXPECT_EQ(Texts(tabs), (std::vector<std::u16string> { u"Files", u"Library", u"Project", u"Outline" }));
    EXPECT_EQ(tabs.Selected(), 0);
    EXPECT_EQ(tabs.Orientation(), TabOrientation::Bottom);
}

// "With ShowThemes 0 the Themes tab is absent; switching it on in the options adds it at the end."
TEST(PaneTabs, ThemesSwitchedOnJoinsAtTheEnd)
{
    MemorySettingsStore settings;
    PaneTabs tabs;
    tabs.Fill(settings);
    // Position 2 is Project. Themes is then added after Outline, not between Project and Outline
    // as Fill would place it, so the tabs already shown keep their positions.
    tabs.SelectTab(2);
    Write(settings, keys::ShowThemes, 1);
    tabs.ApplyOptionChange(settings);
    EXPECT_EQ(
        tabs.Tabs(), (Panes { pane::Files, pane::Library, pane::Project, pane::Outline, pane::Themes }));
    EXPECT_EQ(tabs.SelectedPane(), pane::Project);
}

struct FillCase {
    const char* name;
    // Each flag is written as 0 or 1 to its own Show key before Fill reads them.
    std::int32_t tags, project, themes, outline;
    Panes tabs;
};
// gtest uses this to print a failing parameter as its name instead of a raw byte dump.
void PrintTo(const FillCase& c, std::ostream* os)
{
    *os << c.name;
}
const FillCase kFillCases[] = {
    { "all_off_leaves_files", 0, 0, 0, 0, { pane::Files } },
    { "all_on_in_table_order", 1, 1, 1, 1,
        { pane::Files, pane::Library, pane::Project, pane::Themes, pane::Outline } },
    { "project_only", 0, 1, 0, 0, { pane::Files, pane::Project } },
};

class FillTest : public testing::TestWithParam<FillCase>
{
};

TEST_P(FillTest, TabsFollowTheSettings)
{
    const auto& c = GetParam();
    MemorySettingsStore settings;
    Write(settings, keys::ShowTags, c.tags);
    Write(settings, keys::ShowProject, c.project);
    Write(settings, keys::ShowThemes, c.themes);
    Write(settings, keys::ShowOutline, c.outline);
    PaneTabs tabs;
    tabs.Fill(settings);
    EXPECT_EQ(tabs.Tabs(), c.tabs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FillTest, testing::ValuesIn(kFillCases), [](const auto& p) { return std::string(p.param.name); });

// "ActiveWspPane larger than the number of panes selects the last."
TEST(PaneTabs, StoredPositionIsHeldToTheTabsThatExist)
{
    MemorySettingsStore settings;
    const struct {
        std::int32_t stored;
        std::int32_t selected;
    } cases[] = { { 9, 3 }, { 4, 3 }, { 2, 2 }, { -1, 0 } };
    for (const auto& c : cases) {
        PaneTabs tabs;
        tabs.Fill(settings);
        tabs.SelectAtStart(c.stored);
        EXPECT_EQ(tabs.Selected(), c.selected) << c.stored;
    }
}

// "Hiding the tab that is selected selects the tab at the same position, or the last one."
struct HideCase {
    const char* name;
    std::int32_t selectedPosition;
    std::int32_t hiddenPane;
    std::int32_t selectedPane; // afterwards
};
void PrintTo(const HideCase& c, std::ostream* os)
{
    *os << c.name;
}
// With the default tabs Files, Library, Project, Outline: hiding the selected Project leaves
// Outline at position 2, so it is selected. Hiding the selected last tab selects the new last,
// Project. Hiding Library moves Outline from 3 to 2 but keeps it selected. Themes has no tab, so
// nothing changes.
const HideCase kHideCases[] = {
    { "selected_in_the_middle_gives_the_next", 2, pane::Project, pane::Outline },
    { "selected_last_gives_the_new_last", 3, pane::Outline, pane::Project },
    { "another_tab_keeps_the_selected_pane", 3, pane::Library, pane::Outline },
    { "a_pane_without_a_tab_changes_nothing", 1, pane::Themes, pane::Library },
};

class HideTest : public testing::TestWithParam<HideCase>
{
};

TEST_P(HideTest, SelectionAfterwards)
{
    const auto& c = GetParam();
    MemorySettingsStore settings;
    PaneTabs tabs;
    tabs.Fill(settings);
    tabs.SelectTab(c.selectedPosition);
    tabs.HidePane(c.hiddenPane);
    EXPECT_EQ(tabs.SelectedPane(), c.selectedPane);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HideTest, testing::ValuesIn(kHideCases), [](const auto& p) { return std::string(p.param.name); });

TEST(PaneTabs, ShowProjectPaneAddsSelectsAndRemembersIt)
{
    MemorySettingsStore settings;
    Write(settings, keys::ShowProject, 0);
    PaneTabs tabs;
    tabs.Fill(settings);
    // With ShowProject off the tabs are Files, Library, Outline, so Project is appended at
    // position 3. The call returns that position, selects it and stores ShowProject as 1.
    EXPECT_EQ(tabs.ShowProjectPane(settings), 3);
    EXPECT_EQ(tabs.SelectedPane(), pane::Project);
    EXPECT_EQ(Read(settings, keys::ShowProject), 1);
    EXPECT_EQ(tabs.ShowFilesPane(), 0);
    EXPECT_EQ(tabs.Selected(), 0);
    // pane::Count is not a real pane, so ShowPane returns -1.
    EXPECT_EQ(tabs.ShowPane(pane::Count), -1);
}

TEST(PaneTabs, TextsComeFromEachTabsOwnPane)
{
    MemorySettingsStore settings;
    // Turning ShowTags off removes the Library tab. Each text follows its tab's pane, not its
    // position.
    Write(settings, keys::ShowTags, 0);
    Write(settings, keys::ShowThemes, 1);
    PaneTabs tabs;
    tabs.Fill(settings);
    EXPECT_EQ(Texts(tabs), (std::vector<std::u16string> { u"Files", u"Project", u"Themes", u"Outline" }));
}

TEST(PaneTabs, OrientationAndSelectionAreStoredOnDestruction)
{
    MemorySettingsStore settings;
    // A stored value outside the known orientations is read as the default, Bottom.
    Write(settings, keys::TabOrientation, 7); // not a orientation: the default
    PaneTabs tabs;
    tabs.Fill(settings);
    EXPECT_EQ(tabs.Orientation(), TabOrientation::Bottom);
    // Menu choice 3 is stored as orientation value 2, so menu ids and stored values are not the
    // same numbers.
    ASSERT_TRUE(ApplyTabMenuChoice(tabs, 3)); // "Tabs on Right"
    tabs.SelectTab(2);
    tabs.Store(settings);
    EXPECT_EQ(Read(settings, keys::TabOrientation), 2);
    EXPECT_EQ(Read(settings, keys::ActiveWspPane), 2);
}

TEST(PaneTabs, ContextMenuMarksTheCurrentChoices)
{
    MemorySettingsStore settings;
    PaneTabs tabs;
    tabs.Fill(settings);
    auto menu = TabContextMenu(tabs);
    // Six items: the orientation choices, a separator with id 0 at index 4, and the classic-tabs
    // toggle at index 5.
    ASSERT_EQ(menu.size(), 6u);
    EXPECT_EQ(menu[3].text, str::TabsOnBottom);
    EXPECT_TRUE(menu[3].checked);
    EXPECT_EQ(menu[4].id, 0); // the separator
    EXPECT_EQ(menu[5].text, str::ClassicTabs);
    EXPECT_FALSE(menu[5].checked);

    ASSERT_TRUE(ApplyTabMenuChoice(tabs, kTabMenuClassic));
    ASSERT_TRUE(ApplyTabMenuChoice(tabs, 1));
    menu = TabContextMenu(tabs);
    EXPECT_TRUE(menu[0].checked);
    EXPECT_FALSE(menu[3].checked);
    EXPECT_TRUE(menu[5].checked);
    EXPECT_EQ(tabs.DrawingMode(), kClassicTabs);
    // kTabMenuClassic switches the drawing mode each time, so applying it twice returns to modern
    // tabs. Id 6 is not a menu choice, so it is refused with false.
    ASSERT_TRUE(ApplyTabMenuChoice(tabs, kTabMenuClassic));
    EXPECT_EQ(tabs.DrawingMode(), kModernTabs);
    EXPECT_FALSE(ApplyTabMenuChoice(tabs, 6));
}

TEST(PaneTabs, FixedTabSizeIsTheLargestTextPlusMargins)
{
    const TabExtent texts[] = { { 40, 15 }, { 52, 13 }, { 30, 17 } };
    // Width and height are maximized separately: 52 comes from the second text and 17 from the
    // third. An empty list gives only the margins, 34 by 8.
    EXPECT_EQ(FixedTabSize(texts), (TabExtent { 52 + 34, 17 + 8 }));
    EXPECT_EQ(FixedTabSize({}), (TabExtent { 34, 8 }));
    // Measured over the texts of Library, Files, Project and Outline; Themes is not among them.
    std::vector<std::u16string_view> measured;
    for (const auto id : TabSizeTexts())
        measured.push_back(WorkspaceText(id));
    EXPECT_EQ(measured, (std::vector<std::u16string_view> { u"Library", u"Files", u"Project", u"Outline" }));
}

TEST(WorkspaceTables, CommandsHavePromptsAndUsableIds)
{
    // The strings are registered first so the check can resolve each command's prompt. An empty
    // result means no problems were found.
    StringTable::Instance().Register(WorkspaceStrings());
    const NamedCommandTable tables[] = { { u"workspace", WorkspaceCommands() } };
    EXPECT_TRUE(CheckCommandTables(tables, StringTable::Instance()).empty());
}

} // namespace
} // namespace nw::workspace
