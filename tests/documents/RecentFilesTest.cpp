// The recent-file list, its settings form, and the routing of the recent-file routine.
#include "documents/core/RecentFiles.h"

#include "base/core/Utf16.h"
#include "documents/core/DocumentSettings.h"

#include <gtest/gtest.h>

namespace
{

using namespace nw;
using namespace nw::documents;

// Builds the expected entry vector for comparisons with Entries().
std::vector<fs::path> Paths(std::initializer_list<const char*> names)
{
    return { names.begin(), names.end() };
}

TEST(RecentFileList, MostRecentFirstWithoutRepeatsUpToTheMaximum)
{
    // With room for three, adding four paths pushes the oldest, /a, out.
    RecentFileList list(3);
    for (const char* p : { "/a", "/b", "/c", "/d" })
        list.Add(p);
    EXPECT_EQ(list.Entries(), Paths({ "/d", "/c", "/b" }));
    list.Add("/e/../b"); // the same file written another way moves to the front
    list.Add("/c/../b"); // lexically /b too
    // After both adds the list is /c/../b, /d, /c: each add keeps the spelling just given and
    // drops the earlier entry for the same file.
    EXPECT_EQ(list.Entries().size(), 3u);
    EXPECT_EQ(list.Entries().front(), fs::path("/c/../b"));
    EXPECT_EQ(list.Entries()[1], fs::path("/d"));
    // An empty path is ignored and pushes nothing out.
    list.Add("");
    EXPECT_EQ(list.Entries().size(), 3u);

    // Remove reports whether a matching entry was there.
    EXPECT_TRUE(list.Remove("/d"));
    EXPECT_FALSE(list.Remove("/nothing"));
    // RemoveAt(0) drops /c/../b, and an index past the end, like 7, does nothing, leaving only /c.
    list.RemoveAt(0);
    list.RemoveAt(7);
    EXPECT_EQ(list.Entries(), Paths({ "/c" }));
}

TEST(RecentFileList, CountIsClampedToTheMenusSixteenIds)
{
    MemorySettingsStore store;
    struct Case {
        std::int32_t stored;
        std::size_t max;
    };
    // Stored counts above 16 are cut to 16 and negative ones become 0; a maximum of 0 keeps no
    // entries at all, as the 20 adds below show.
    const Case cases[] = { { 8, 8 }, { 40, 16 }, { -3, 0 }, { 0, 0 }, { 16, 16 } };
    for (const auto& c : cases) {
        Write(store, keys::MRUCount, c.stored);
        RecentFileList list(ReadRecentFileCount(store));
        EXPECT_EQ(list.MaxEntries(), c.max) << c.stored;
        for (int i = 0; i < 20; ++i)
            list.Add("/f" + std::to_string(i));
        EXPECT_EQ(list.Entries().size(), c.max);
    }
    RecentFileList shrinking(5);
    for (const char* p : { "/a", "/b", "/c" })
        shrinking.Add(p);
    // Lowering the maximum trims from the oldest end, keeping the newest two.
    shrinking.SetMaxEntries(2);
    EXPECT_EQ(shrinking.Entries(), Paths({ "/c", "/b" }));
}

TEST(RecentFileList, SavesAndLoadsFileValues)
{
    MemorySettingsStore store;
    // A longer list from before, with a hole and a repeat left by hand-editing.
    for (int i = 1; i <= 6; ++i)
        store.Set(kRecentFileSection, u"File" + ToU16(i), SettingValue { u"/old" + ToU16(i) });
    // File2 is emptied and File3 made a repeat of /old1, the hole and repeat the comment above
    // describes.
    store.Set(kRecentFileSection, u"File2", SettingValue { u"" });
    store.Set(kRecentFileSection, u"File3", SettingValue { u"/old1" });

    // Load skips the empty File2 and the repeated /old1 in File3, keeping the first occurrence, so
    // File1, File4, File5 and File6 remain in that order.
    RecentFileList loaded(8);
    loaded.Load(store);
    EXPECT_EQ(loaded.Entries(), Paths({ "/old1", "/old4", "/old5", "/old6" }));

    RecentFileList list(4);
    list.Add("/x/one.html");
    list.Add("/x/caf\xC3\xA9.txt");
    // Save writes the newest entry as File1 and removes stored names beyond the list's length, so
    // none of the six older values survive.
    list.Save(store);
    EXPECT_EQ(ReadString(store, kRecentFileSection, u"File1", u""), u"/x/caf\u00E9.txt");
    EXPECT_EQ(ReadString(store, kRecentFileSection, u"File2", u""), u"/x/one.html");
    EXPECT_EQ(store.Names(kRecentFileSection).size(), 2u) << "entries of the longer list must be gone";

    RecentFileList again(4);
    again.Load(store);
    // Saving and loading back gives the same entries in the same order.
    EXPECT_EQ(again.Entries(), list.Entries());
}

TEST(RecentFileList, DropsAnEntryOnlyWhenItsFileIsGone)
{
    // A recent-file entry that cannot be opened is removed only when its file no longer exists.
    EXPECT_TRUE(ShouldDropRecentEntry(false, false));
    // Only the case with both arguments false drops the entry; either one true keeps it.
    EXPECT_FALSE(ShouldDropRecentEntry(false, true));
    EXPECT_FALSE(ShouldDropRecentEntry(true, false));
}

// Records each call so the routing test can count which list a path reached.
struct RecordingLists final : IRecentProjectLists {
    std::vector<fs::path> projects, workspaces;
    void AddRecentProject(const fs::path& p) override { projects.push_back(p); }
    void AddRecentWorkspace(const fs::path& p) override { workspaces.push_back(p); }
};

TEST(RecentFileRoutine, SendsProjectsAndWorkspacesToTheirLists)
{
    struct Case {
        const char* path;
        bool batch;
        RecentRoute route;
    };
    // Extensions match without regard to case, as SITE.NBW shows, and a batch open adds nothing to
    // any list.
    const Case cases[] = {
        { "/w/site.nbpt", false, RecentRoute::Projects },
        { "/w/SITE.NBW", false, RecentRoute::Workspaces },
        { "/w/page.html", false, RecentRoute::Files },
        { "/w/page.html", true, RecentRoute::None },
        { "/w/site.nbw", true, RecentRoute::None },
    };
    for (const auto& c : cases) {
        RecentFileList files(8);
        RecordingLists lists;
        EXPECT_EQ(AddToRecentFileList(c.path, c.batch, files, &lists), c.route) << c.path;
        // Exactly the list named by the returned route receives the path, and none does for
        // RecentRoute::None.
        EXPECT_EQ(files.Entries().size(), c.route == RecentRoute::Files ? 1u : 0u) << c.path;
        EXPECT_EQ(lists.projects.size(), c.route == RecentRoute::Projects ? 1u : 0u) << c.path;
        EXPECT_EQ(lists.workspaces.size(), c.route == RecentRoute::Workspaces ? 1u : 0u) << c.path;
    }
    // Until the workspace lists exist, such files go nowhere rather than into the file list.
    RecentFileList files(8);
    // Without project lists the route is still reported as Workspaces, and the file list stays
    // empty.
    EXPECT_EQ(AddToRecentFileList("/w/a.nbw", false, files, nullptr), RecentRoute::Workspaces);
    EXPECT_TRUE(files.Entries().empty());
}

} // namespace
