// The folder watcher reports what happens in one folder, and nothing once stopped.
#include "base/core/OsLayer.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace nw::os
{
namespace
{

namespace fs = std::filesystem;
using nw::testsupport::Put;
using nw::testsupport::TempFolder;

// Collects the changes the watcher's thread reports.
class Recorder
{
public:
    FolderChangeHandler Handler()
    {
        return [this](FolderChange change, const fs::path& name) {
            std::lock_guard lock(m_mutex);
            m_seen.emplace_back(change, name);
            m_changed.notify_all();
        };
    }
    // Waits (at most a generous while, so a broken watcher fails instead of hanging) for the change.
    bool WaitFor(FolderChange change, const fs::path& name)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] {
            for (const auto& seen : m_seen)
                if (seen.first == change && seen.second == name) return true;
            return false;
        });
    }
    bool Seen(const fs::path& name)
    {
        std::lock_guard lock(m_mutex);
        for (const auto& seen : m_seen)
            if (seen.second == name) return true;
        return false;
    }
    std::size_t Count()
    {
        std::lock_guard lock(m_mutex);
        return m_seen.size();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::pair<FolderChange, fs::path>> m_seen;
};

TEST(FolderWatcher, ReportsAddedRenamedAndRemovedFilesOfItsFolderOnly)
{
    TempFolder folder;
    fs::create_directory(folder.Path() / "sub");
    Recorder recorder;
    FolderWatcher watcher;
    ASSERT_FALSE(watcher.Watch(folder.Path(), recorder.Handler()));
    EXPECT_TRUE(watcher.IsWatching());

    Put(folder.Path() / "sub" / "deep.txt", "not watched");
    Put(folder.Path() / "new.html", "x");
    EXPECT_TRUE(recorder.WaitFor(FolderChange::Added, "new.html"));
    fs::rename(folder.Path() / "new.html", folder.Path() / "renamed.html");
    EXPECT_TRUE(recorder.WaitFor(FolderChange::Renamed, "renamed.html"));
    fs::remove(folder.Path() / "renamed.html");
    EXPECT_TRUE(recorder.WaitFor(FolderChange::Removed, "renamed.html"));
    // The subfolder's file was written first: had it been reported, it would have come before these.
    EXPECT_FALSE(recorder.Seen("deep.txt"));

    watcher.Stop();
    EXPECT_FALSE(watcher.IsWatching());
    const std::size_t before = recorder.Count();
    Put(folder.Path() / "after-stop.txt", "x");
    fs::remove(folder.Path() / "after-stop.txt");
    // A stopped watcher has joined its thread: nothing can arrive any more.
    EXPECT_EQ(recorder.Count(), before);
}

TEST(FolderWatcher, RefusesAMissingFolderOrAFile)
{
    TempFolder folder;
    Put(folder.Path() / "file.txt", "x");
    Recorder recorder;
    FolderWatcher watcher;
    EXPECT_TRUE(watcher.Watch(folder.Path() / "missing", recorder.Handler()));
    EXPECT_TRUE(watcher.Watch(folder.Path() / "file.txt", recorder.Handler()));
    EXPECT_FALSE(watcher.IsWatching());
}

TEST(FolderWatcher, WatchingAnotherFolderLeavesTheFirst)
{
    TempFolder first;
    TempFolder second;
    Recorder recorder;
    FolderWatcher watcher;
    ASSERT_FALSE(watcher.Watch(first.Path(), recorder.Handler()));
    ASSERT_FALSE(watcher.Watch(second.Path(), recorder.Handler()));
    Put(first.Path() / "old.txt", "x");
    Put(second.Path() / "new.txt", "x");
    EXPECT_TRUE(recorder.WaitFor(FolderChange::Added, "new.txt"));
    EXPECT_FALSE(recorder.Seen("old.txt"));
}

} // namespace
} // namespace nw::os
