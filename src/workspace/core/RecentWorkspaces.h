// The lists of recent workspaces and recent projects, and the menus of the recent-workspace pop-ups.
#pragma once

#include "base/core/CommandTable.h"
#include "base/core/Settings.h"
#include "documents/core/OpenRouting.h"
#include "documents/core/RecentFiles.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace nw::workspace
{

namespace fs = std::filesystem;

// A list of paths of one kind kept in the settings as an archived string list, most recent first.
// It is read on first use (a damaged block gives an empty list) and written back by Save only when it
// was used and is not empty.
class RecentPathList
{
public:
    // A list already holding more than this many entries drops its last one before taking a new path.
    static constexpr std::size_t kDropAbove = 16;

    // The store must outlive the list.
    RecentPathList(ISettingsStore& store, SettingKey<Bytes> key, documents::PathRole accepts);

    // Only paths of the list's kind, by extension without regard to case.
    [[nodiscard]] bool Accepts(const fs::path& path) const;
    // A path already in the list (the platform's equality) stays where it is; a new one goes first.
    // False when the list does not take the path.
    bool Add(const fs::path& path);
    bool Remove(const fs::path& path);
    [[nodiscard]] const std::vector<fs::path>& Entries();
    void Save();

private:
    void EnsureLoaded();

    ISettingsStore& m_store;
    SettingKey<Bytes> m_key;
    documents::PathRole m_accepts;
    std::vector<fs::path> m_entries;
    bool m_loaded = false;
};

// "Recent Workspaces" (.nbw) and "Recent Projects" (.nbpt) in section Workspace; the recent-file
// routine sends workspace and project paths here.
class RecentProjectLists final : public documents::IRecentProjectLists
{
public:
    explicit RecentProjectLists(ISettingsStore& store);
    void AddRecentProject(const fs::path& path) override;
    void AddRecentWorkspace(const fs::path& path) override;
    [[nodiscard]] RecentPathList& Workspaces() noexcept { return m_workspaces; }
    [[nodiscard]] RecentPathList& Projects() noexcept { return m_projects; }
    // At the end of the run.
    void Save();

private:
    RecentPathList m_workspaces;
    RecentPathList m_projects;
};

// One item of a recent-workspace pop-up.
struct RecentWorkspaceItem {
    CmdId id;
    std::u16string title; // the file name
    fs::path path;
    bool current = false; // the workspace in use: the item is marked
};

inline constexpr std::size_t kMaxRecentWorkspaceItems = 10;

// The pop-up's items, built when it opens: entries whose file no longer exists leave the list first,
// then up to ten entries are numbered from `first` (30600 to open, 30610 to pick files).
[[nodiscard]] std::vector<RecentWorkspaceItem> BuildRecentWorkspaceMenu(
    RecentPathList& list, CmdId first, const fs::path& currentWorkspace);

// The workspace behind item `id` of either pop-up: the n-th entry for 30600 + n or 30610 + n.
[[nodiscard]] std::optional<fs::path> RecentWorkspaceFor(RecentPathList& list, CmdId id);

} // namespace nw::workspace
