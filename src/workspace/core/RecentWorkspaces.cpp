// Recent workspace and project lists in the settings, and the recent-workspace pop-up menus.
#include "workspace/core/RecentWorkspaces.h"

#include "base/core/Archive.h"
#include "base/core/ArchiveCollections.h"
#include "base/core/Paths.h"
#include "documents/core/DocumentPath.h"
#include "workspace/core/WorkspaceStrings.h"

#include <algorithm>
#include <system_error>

namespace nw::workspace
{

namespace docs = nw::documents;

RecentPathList::RecentPathList(ISettingsStore& store, SettingKey<Bytes> key, docs::PathRole accepts)
    : m_store(store)
    , m_key(key)
    , m_accepts(accepts)
{
}

bool RecentPathList::Accepts(const fs::path& path) const
{
    // An empty path is refused before its role is looked up, so `Add` returns false for it without
    // loading the list.
    return !path.empty() && docs::RoleOfPath(path) == m_accepts;
}

void RecentPathList::EnsureLoaded()
{
    if (m_loaded) return;
    // Marked loaded before reading, so an empty or damaged block is read only once; the list then
    // stays empty, and `Save` can later write over the block.
    m_loaded = true;
    const Bytes bytes = Read(m_store, m_key);
    if (bytes.empty()) return;
    ArchiveReader ar(bytes);
    const auto strings = ReadStringList(ar);
    // A reader that failed part way throws away every string it produced, so a damaged block gives
    // no entries rather than a partial list; empty strings are skipped below.
    if (!ar.Ok()) return;
    for (const auto& text : strings)
        if (!text.empty()) m_entries.push_back(docs::PathFromText(text));
}

bool RecentPathList::Add(const fs::path& path)
{
    if (!Accepts(path)) return false;
    EnsureLoaded();
    const bool known = std::any_of(
        m_entries.begin(), m_entries.end(), [&](const fs::path& entry) { return PathsEqual(entry, path); });
    // A known path still counts as taken (true) and keeps its place, so adding does not move it to
    // the front.
    if (known) return true;
    // Drops only when the size is already above 16. Example: 16 entries are not trimmed and grow
    // to 17; the next new path pops one back to 16 and inserts, giving 17 again.
    if (m_entries.size() > kDropAbove) m_entries.pop_back();
    m_entries.insert(m_entries.begin(), path);
    return true;
}

bool RecentPathList::Remove(const fs::path& path)
{
    EnsureLoaded();
    // Every equal entry goes, not just the first; the result says whether any did.
    return std::erase_if(m_entries, [&](const fs::path& entry) { return PathsEqual(entry, path); }) > 0;
}

const std::vector<fs::path>& RecentPathList::Entries()
{
    EnsureLoaded();
    return m_entries;
}

void RecentPathList::Save()
{
    // Nothing is written for a list never used. An emptied list leaves the stored block as it was.
    if (!m_loaded || m_entries.empty()) return;
    std::vector<std::u16string> strings;
    strings.reserve(m_entries.size());
    for (const auto& entry : m_entries)
        strings.push_back(docs::PathToText(entry));
    ArchiveWriter ar;
    WriteStringList(ar, strings);
    Write(m_store, m_key, ar.TakeBytes());
}

RecentProjectLists::RecentProjectLists(ISettingsStore& store)
    : m_workspaces(store, keys::RecentWorkspaces, docs::PathRole::Workspace)
    , m_projects(store, keys::RecentProjects, docs::PathRole::Project)
{
}

void RecentProjectLists::AddRecentProject(const fs::path& path)
{
    m_projects.Add(path);
}

void RecentProjectLists::AddRecentWorkspace(const fs::path& path)
{
    m_workspaces.Add(path);
}

void RecentProjectLists::Save()
{
    m_workspaces.Save();
    m_projects.Save();
}

std::vector<RecentWorkspaceItem> BuildRecentWorkspaceMenu(
    RecentPathList& list, CmdId first, const fs::path& currentWorkspace)
{
    // Missing paths are gathered first and removed afterwards, because `Remove` changes the vector
    // that `Entries()` hands out and this loop walks. A failed `exists` check counts as missing.
    std::vector<fs::path> missing;
    for (const auto& entry : list.Entries()) {
        std::error_code ignored;
        if (!fs::exists(entry, ignored)) missing.push_back(entry);
    }
    for (const auto& entry : missing)
        list.Remove(entry);

    std::vector<RecentWorkspaceItem> items;
    // Fetched again after the removals, so the numbering below runs over the surviving entries
    // only.
    const auto& entries = list.Entries();
    for (std::size_t i = 0; i < entries.size() && i < kMaxRecentWorkspaceItems; ++i) {
        RecentWorkspaceItem item;
        // Ids run on from `first` without gaps, so `RecentWorkspaceFor` can turn an id back into
        // the same index while the list is unchanged.
        item.id = CmdId { first.value + static_cast<std::int32_t>(i) };
        item.title = docs::PathToText(entries[i].filename());
        item.path = entries[i];
        // An empty current path marks no item.
        item.current = !currentWorkspace.empty() && PathsEqual(entries[i], currentWorkspace);
        items.push_back(std::move(item));
    }
    return items;
}

std::optional<fs::path> RecentWorkspaceFor(RecentPathList& list, CmdId id)
{
    std::int32_t index = -1;
    // An id inside neither range leaves the index at -1, and the check below returns nothing for
    // it.
    if (id >= cmd::RecentWorkspaceFirst && id <= cmd::RecentWorkspaceLast) {
        index = id.value - cmd::RecentWorkspaceFirst.value;
    } else if (id >= cmd::PickFilesFirst && id <= cmd::PickFilesLast) {
        index = id.value - cmd::PickFilesFirst.value;
    }
    const auto& entries = list.Entries();
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) return std::nullopt;
    return entries[static_cast<std::size_t>(index)];
}

} // namespace nw::workspace
