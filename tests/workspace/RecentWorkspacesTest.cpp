// Recent workspace and project lists: what they take, order and length, loading and writing back, and
// the pop-up menus built from them.
#include "workspace/core/RecentWorkspaces.h"

#include "WorkspaceTestSupport.h"
#include "base/core/Settings.h"

#include <gtest/gtest.h>

namespace nw::workspace::test
{
namespace
{

// Turns paths into strings so that failed comparisons print readable text.
std::vector<std::string> Strings(const std::vector<fs::path>& paths)
{
    std::vector<std::string> s;
    for (const auto& p : paths)
        s.push_back(p.string());
    return s;
}

TEST(RecentPathList, TakesOnlyItsOwnKind)
{
    MemorySettingsStore store;
    RecentProjectLists lists(store);
    // Each row says which of the two lists accepts the path: only the extension matters, without
    // regard to case, and a bare "nbw" name or an empty path belongs to neither.
    const struct {
        const char* path;
        bool workspace;
        bool project;
    } cases[] = {
        { "/w/a.nbw", true, false },
        { "/w/A.NBW", true, false }, // the extension without regard to case
        { "/w/p.nbpt", false, true },
        { "/w/a.txt", false, false },
        { "/w/nbw", false, false },
        { "", false, false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lists.Workspaces().Accepts(c.path), c.workspace) << c.path;
        EXPECT_EQ(lists.Projects().Accepts(c.path), c.project) << c.path;
    }
    // The adders ignore paths of the wrong kind, so both lists stay empty.
    lists.AddRecentWorkspace("/w/a.txt");
    lists.AddRecentProject("/w/a.nbw");
    EXPECT_TRUE(lists.Workspaces().Entries().empty());
    EXPECT_TRUE(lists.Projects().Entries().empty());
}

TEST(RecentPathList, KnownEntryStaysWhereItIsNewOnesGoFirst)
{
    MemorySettingsStore store;
    RecentPathList list(store, keys::RecentWorkspaces, documents::PathRole::Workspace);
    list.Add("/w/1.nbw");
    list.Add("/w/2.nbw");
    list.Add("/w/3.nbw");
    list.Add("/w/1.nbw"); // re-saving an existing workspace does not move it to the front
    // New entries go to the front, so the newest comes first.
    EXPECT_EQ(Strings(list.Entries()), (std::vector<std::string> { "/w/3.nbw", "/w/2.nbw", "/w/1.nbw" }));
}

TEST(RecentPathList, TheEighteenthDistinctWorkspaceDropsTheOldest)
{
    MemorySettingsStore store;
    RecentPathList list(store, keys::RecentWorkspaces, documents::PathRole::Workspace);
    // 17 distinct workspaces fill the list to its limit.
    for (int i = 1; i <= 17; ++i)
        list.Add("/w/" + std::to_string(i) + ".nbw");
    ASSERT_EQ(list.Entries().size(), 17u);
    // The eighteenth goes to the front and the oldest, 1.nbw, falls off the end.
    list.Add("/w/18.nbw");
    ASSERT_EQ(list.Entries().size(), 17u);
    EXPECT_EQ(list.Entries().front(), "/w/18.nbw");
    EXPECT_EQ(list.Entries().back(), "/w/2.nbw");
}

TEST(RecentPathList, StoredAsAnArchivedStringList)
{
    MemorySettingsStore store;
    {
        RecentProjectLists lists(store);
        lists.AddRecentWorkspace("/w/y.nbw");
        lists.AddRecentWorkspace("/w/x.nbw");
        lists.Save();
    }
    // The block starts with the bytes 02 00, then each path as an archived string, newest first.
    const ByteVec expected = Cat({ Hex("02 00"), Str(u"/w/x.nbw"), Str(u"/w/y.nbw") });
    EXPECT_EQ(Read(store, keys::RecentWorkspaces), expected);
    // The project list was never used: nothing is written for it.
    EXPECT_FALSE(store.GetBinary(u"Workspace", u"Recent Projects"));

    // A new set of lists reads the same order back from the store.
    RecentProjectLists again(store);
    EXPECT_EQ(Strings(again.Workspaces().Entries()), (std::vector<std::string> { "/w/x.nbw", "/w/y.nbw" }));
}

TEST(RecentPathList, LoadedOnFirstUseWrittenBackOnlyWhenUsedAndNotEmpty)
{
    MemorySettingsStore store;
    const ByteVec stored = Cat({ Hex("01 00"), Str(u"/w/old.nbw") });
    Write(store, keys::RecentWorkspaces, stored);
    // Constructing the lists does not read the store yet.
    RecentProjectLists lists(store);
    // Loaded lazily: a value changed before the first use is what the list sees.
    const ByteVec changed = Cat({ Hex("01 00"), Str(u"/w/new.nbw") });
    Write(store, keys::RecentWorkspaces, changed);
    EXPECT_EQ(Strings(lists.Workspaces().Entries()), (std::vector<std::string> { "/w/new.nbw" }));

    // An emptied list is not written back.
    lists.Workspaces().Remove("/w/new.nbw");
    // Saving the emptied list leaves the stored value as it was, so the store still holds the
    // changed block.
    lists.Save();
    EXPECT_EQ(Read(store, keys::RecentWorkspaces), changed);
}

TEST(RecentPathList, DamagedBlockGivesAnEmptyList)
{
    MemorySettingsStore store;
    // The block cannot be read as a list, so the list starts empty, and adding still works
    // afterwards.
    Write(store, keys::RecentProjects, Hex("05 00 FF FE FF 08 2F 00"));
    RecentProjectLists lists(store);
    EXPECT_TRUE(lists.Projects().Entries().empty());
    lists.AddRecentProject("/p/a.nbpt");
    EXPECT_EQ(Strings(lists.Projects().Entries()), (std::vector<std::string> { "/p/a.nbpt" }));
}

class RecentMenuTest : public WorkspaceFolderTest
{
};

TEST_F(RecentMenuTest, MissingFilesLeaveTheListTheCurrentOneIsMarked)
{
    MemorySettingsStore store;
    RecentPathList list(store, keys::RecentWorkspaces, documents::PathRole::Workspace);
    // File makes the two workspaces under the test folder; gone.nbw is never created.
    const fs::path a = File("a.nbw"), b = File("b.nbw");
    list.Add(b);
    list.Add(m_root / "gone.nbw");
    list.Add(a);
    // Building the menu drops gone.nbw from the list itself and numbers the rest newest first,
    // starting at the given first id; the path passed last is marked current.
    const auto items = BuildRecentWorkspaceMenu(list, cmd::PickFilesFirst, b);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].id, cmd::PickFilesFirst);
    EXPECT_EQ(items[0].title, u"a.nbw");
    EXPECT_FALSE(items[0].current);
    EXPECT_EQ(items[1].id, CmdId { 30611 });
    EXPECT_EQ(items[1].path, b);
    EXPECT_TRUE(items[1].current);
    EXPECT_EQ(list.Entries().size(), 2u);
    // Both 30601 and 30611 lead to b, the second entry, while 30602 and 30620 lead to nothing.
    EXPECT_EQ(RecentWorkspaceFor(list, CmdId { 30601 }), b);
    EXPECT_EQ(RecentWorkspaceFor(list, CmdId { 30611 }), b);
    EXPECT_FALSE(RecentWorkspaceFor(list, CmdId { 30602 }));
    EXPECT_FALSE(RecentWorkspaceFor(list, CmdId { 30620 }));
}

TEST_F(RecentMenuTest, AtMostTenItems)
{
    MemorySettingsStore store;
    RecentPathList list(store, keys::RecentWorkspaces, documents::PathRole::Workspace);
    for (int i = 0; i < 14; ++i)
        list.Add(File(std::to_string(i) + ".nbw"));
    // The menu stops at ten items, ending on RecentWorkspaceLast, while the list itself keeps all
    // 14.
    const auto items = BuildRecentWorkspaceMenu(list, cmd::RecentWorkspaceFirst, {});
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(items.back().id, cmd::RecentWorkspaceLast);
    EXPECT_EQ(list.Entries().size(), 14u);
}

} // namespace
} // namespace nw::workspace::test
