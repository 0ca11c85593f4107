// The recent-file list and its settings form.
#include "documents/core/RecentFiles.h"

#include "base/core/Paths.h"
#include "base/core/Utf16.h"
#include "documents/core/DocumentPath.h"
#include "documents/core/DocumentSettings.h"
#include "documents/core/OpenRouting.h"

#include <algorithm>

namespace nw::documents
{
namespace
{

std::u16string ValueName(std::size_t index)
{
    // Value names are 1-based: index 0 is "File1".
    return u"File" + ToU16(static_cast<std::int64_t>(index + 1));
}

} // namespace

RecentFileList::RecentFileList(std::int32_t maxEntries)
{
    SetMaxEntries(maxEntries);
}

void RecentFileList::SetMaxEntries(std::int32_t count)
{
    // A negative count gives 0, and a count above kMaxRecentFiles is capped; when the list
    // shrinks, the oldest entries at the end are dropped.
    m_max = static_cast<std::size_t>(std::clamp(count, 0, kMaxRecentFiles));
    if (m_entries.size() > m_max) m_entries.resize(m_max);
}

void RecentFileList::Add(const fs::path& path)
{
    // With a maximum of 0 the list keeps nothing.
    if (path.empty() || m_max == 0) return;
    // Removing an equal path first lets it move to the front instead of appearing twice.
    Remove(path);
    m_entries.insert(m_entries.begin(), path);
    if (m_entries.size() > m_max) m_entries.resize(m_max);
}

bool RecentFileList::Remove(const fs::path& path)
{
    // Only the first match is removed; Add and Load never store duplicates, so one is enough.
    const auto it = std::find_if(
        m_entries.begin(), m_entries.end(), [&](const fs::path& entry) { return PathsEqual(entry, path); });
    if (it == m_entries.end()) return false;
    m_entries.erase(it);
    return true;
}

void RecentFileList::RemoveAt(std::size_t index)
{
    if (index < m_entries.size()) m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
}

void RecentFileList::Load(const ISettingsStore& store)
{
    m_entries.clear();
    // Only File1..File{m_max} are read, and gaps close up: File1 and File3 give two entries.
    for (std::size_t i = 0; i < m_max; ++i) {
        const std::u16string value = ReadString(store, kRecentFileSection, ValueName(i), u"");
        if (value.empty()) continue;
        const fs::path path = PathFromText(value);
        const bool repeated = std::any_of(m_entries.begin(), m_entries.end(),
            [&](const fs::path& entry) { return PathsEqual(entry, path); });
        if (!repeated) m_entries.push_back(path);
    }
}

void RecentFileList::Save(ISettingsStore& store) const
{
    // Writes File1..FileN, then removes numbered values above N; a list of 3 over 5 stored values
    // removes File4 and File5. A name whose suffix doesn't parse as a number, such as "FileX",
    // stays.
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        store.Set(kRecentFileSection, ValueName(i), SettingValue { PathToText(m_entries[i]) });
    // Values of a longer earlier list (or a larger MRUCount) must not come back on the next load.
    for (const auto& name : store.Names(kRecentFileSection)) {
        std::int64_t number = 0;
        if (name.size() > 4 && EqualsNoCase(std::u16string_view(name).substr(0, 4), u"File")
            && ParseInt(std::u16string_view(name).substr(4), number)
            && number > static_cast<std::int64_t>(m_entries.size()))
            store.Remove(kRecentFileSection, name);
    }
}

RecentRoute AddToRecentFileList(
    const fs::path& path, bool batchLoading, RecentFileList& files, IRecentProjectLists* lists)
{
    // During a batch load no list changes, not even the project or workspace lists.
    if (batchLoading) return RecentRoute::None;
    switch (RoleOfPath(path)) {
    case PathRole::Project:
        if (lists) lists->AddRecentProject(path);
        return RecentRoute::Projects;
    case PathRole::Workspace:
        if (lists) lists->AddRecentWorkspace(path);
        return RecentRoute::Workspaces;
    case PathRole::Document:
        break;
    }
    // Only document paths reach the file list.
    files.Add(path);
    return RecentRoute::Files;
}

} // namespace nw::documents
