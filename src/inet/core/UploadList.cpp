// The multiple upload list and its stored form.
#include "inet/core/UploadList.h"

#include "base/core/Archive.h"
#include "base/core/ArchiveCollections.h"
#include "base/core/Paths.h"

#include <algorithm>
#include <filesystem>

namespace nw::inet
{
namespace
{

bool IsSeparator(char16_t c) noexcept
{
    return c == u'/' || c == u'\\';
}

std::size_t NameStart(std::u16string_view entry) noexcept
{
    const auto cut = entry.find_last_of(u"/\\");
    return cut == std::u16string_view::npos ? 0 : cut + 1;
}

} // namespace

bool UploadListModel::AddFile(std::u16string_view path)
{
    // Only files are checked for duplicates; folder entries are appended as they come.
    if (IsFileInList(path)) return false;
    m_entries.emplace_back(path);
    return true;
}

void UploadListModel::AddFolder(std::u16string_view folder)
{
    std::u16string entry(folder);
    if (entry.empty() || !IsSeparator(entry.back()))
        entry += static_cast<char16_t>(std::filesystem::path::preferred_separator);
    entry += u'*';
    m_entries.push_back(std::move(entry));
}

void UploadListModel::Remove(std::vector<std::size_t> indexes)
{
    // Sorting and dropping duplicates lets the erase run from the highest index down, so each
    // erase leaves the smaller indexes pointing at their entries: {2, 0, 2} erases 2, then 0.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
        if (*it < m_entries.size()) m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(*it));
}

bool UploadListModel::IsFileInList(std::u16string_view path) const
{
    const std::filesystem::path wanted(path);
    // Every entry, folder entries included, is compared as a whole path by PathsEqual.
    return std::any_of(m_entries.begin(), m_entries.end(),
        [&](const std::u16string& entry) { return PathsEqual(std::filesystem::path(entry), wanted); });
}

bool UploadListModel::HasFolders() const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [](const auto& e) { return IsFolderEntry(e); });
}

bool IsFolderEntry(std::u16string_view entry) noexcept
{
    const auto start = NameStart(entry);
    // An entry ending in a separator has an empty name part and is no folder entry.
    return start < entry.size() && entry[start] == u'*';
}

std::u16string FolderOfEntry(std::u16string_view entry)
{
    auto folder = entry.substr(0, NameStart(entry));
    if (folder.size() > 1 && IsSeparator(folder.back())) folder.remove_suffix(1);
    return std::u16string(folder);
}

std::u16string PathColumn(std::u16string_view entry)
{
    return std::u16string(entry.substr(0, NameStart(entry)));
}

std::u16string NameColumn(std::u16string_view entry)
{
    return std::u16string(entry.substr(NameStart(entry)));
}

std::pair<int, int> UploadColumnWidths(int clientWidth, int storedPath, int storedName) noexcept
{
    // Both stored widths must be set; one negative value resets both.
    if (storedPath >= 0 && storedName >= 0) return { storedPath, storedName };
    // Divides before multiplying: a width of 503 gives 400 and 103, the remainder going to Name.
    const int path = clientWidth / 5 * 4;
    return { path, clientWidth - path };
}

Bytes EncodeFileList(const std::vector<std::u16string>& entries)
{
    ArchiveWriter ar;
    WriteStringList(ar, entries);
    return ar.TakeBytes();
}

std::optional<std::vector<std::u16string>> DecodeFileList(const Bytes& image)
{
    ArchiveReader ar(image);
    auto entries = ReadStringList(ar);
    // Any failure the reader reports rejects the whole list rather than keeping what was read.
    if (!ar.Ok()) return std::nullopt;
    return entries;
}

} // namespace nw::inet
