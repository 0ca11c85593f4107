// The recent-file list of the File menu, kept in the settings, and where the recent-file routine
// sends a path.
#pragma once

#include "base/core/Settings.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace nw::documents
{

namespace fs = std::filesystem;

// Most recent first; at most Settings/MRUCount entries (0..16).
class RecentFileList
{
public:
    explicit RecentFileList(std::int32_t maxEntries);

    [[nodiscard]] std::size_t MaxEntries() const noexcept { return m_max; }
    // Clamped to 0..16; entries beyond the new maximum are dropped.
    void SetMaxEntries(std::int32_t count);

    // Puts the path first; an equal path (the platform's equality) moves there instead of repeating,
    // and beyond the maximum the oldest entry drops. An empty path is ignored.
    void Add(const fs::path& path);
    bool Remove(const fs::path& path);
    void RemoveAt(std::size_t index);
    [[nodiscard]] const std::vector<fs::path>& Entries() const noexcept { return m_entries; }

    // Section "Recent File List", values File1..FileN. Loading skips missing and empty values and
    // repeats, so a hand-edited list still reads; saving removes numbered values beyond the list.
    void Load(const ISettingsStore& store);
    void Save(ISettingsStore& store) const;

private:
    std::size_t m_max = 0;
    std::vector<fs::path> m_entries;
};

// A recent entry that did not open is dropped only when its file is gone.
[[nodiscard]] constexpr bool ShouldDropRecentEntry(bool opened, bool fileExists) noexcept
{
    return !opened && !fileExists;
}

// The lists of recent projects and workspaces, which the workspace code keeps.
class IRecentProjectLists
{
public:
    virtual ~IRecentProjectLists() = default;
    virtual void AddRecentProject(const fs::path& path) = 0;
    virtual void AddRecentWorkspace(const fs::path& path) = 0;
};

enum class RecentRoute { None, Files, Projects, Workspaces };

// The recent-file routine: nothing while a batch is loading; a project (.nbpt) or workspace (.nbw)
// goes into its own list (nowhere when `lists` is null); any other path into `files`.
RecentRoute AddToRecentFileList(
    const fs::path& path, bool batchLoading, RecentFileList& files, IRecentProjectLists* lists);

} // namespace nw::documents
