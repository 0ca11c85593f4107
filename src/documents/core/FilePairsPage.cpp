// The File Pairs page's rows and its checks.
#include "documents/core/FilePairsPage.h"

#include <algorithm>
#include <iterator>

namespace nw::documents
{
namespace
{

// The cue-banner entry holds both hints in one text; FilePairsCueBanners splits it at '|'.
constexpr StringEntry kStrings[] = {
    { str::PairsExtensionColumn, u"Extension" },
    { str::PairsFilesColumn, u"Pair File(s)" },
    { str::PairsCueBanners,
        u"  Type here the file extension|  Type here the extension(s) of files to lookup" },
    { str::PairsManyEmptyKeys,
        u"Your file pairs contain multiple null extension mapping. Only one such mapping is allowed." },
    { str::PairsResetQuestion, u"Are you sure you want to reset the mappings to their default values?" },
    { str::PairsDescription,
        u"There are files that often exist in pairs, for example: <file>.cpp / <file>.h, <file>.aspx / "
        u"<file>.cs. You may often need to switch between such files, but repeatedly looking for a pairing "
        u"file is rather annoying. Assign here the file extension mappings and then open pair files by "
        u"pressing Alt+O." },
};

// Only spaces and tabs are removed, unlike NormalizeKey; a key typed as blanks only therefore
// becomes empty and counts as an empty key in Check.
std::u16string_view WithoutLeadingBlanks(std::u16string_view text) noexcept
{
    while (!text.empty() && (text.front() == u' ' || text.front() == u'\t'))
        text.remove_prefix(1);
    return text;
}

} // namespace

StringTableView FilePairsPageStrings()
{
    return kStrings;
}

std::u16string_view FilePairsPageText(StrId id) noexcept
{
    return TextIn(kStrings, id);
}

std::pair<std::u16string, std::u16string> FilePairsCueBanners()
{
    const auto text = FilePairsPageText(str::PairsCueBanners);
    const auto bar = text.find(u'|');
    // Without a '|' the whole text is the key hint and the lookup hint is empty.
    if (bar == std::u16string_view::npos) return { std::u16string(text), {} };
    return { std::u16string(text.substr(0, bar)), std::u16string(text.substr(bar + 1)) };
}

void FilePairsPageModel::Open(const FilePairsTable& table)
{
    m_rows.clear();
    // Rows follow the map's key order, so the defaults appear as aspx, cpp, cs, cxx, h, hpp, hxx.
    for (const auto& [key, entry] : table.AllEntries())
        m_rows.push_back({ key, JoinPairExtensions(entry) });
    Select(m_rows.empty() ? -1 : 0);
}

void FilePairsPageModel::Select(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= m_rows.size()) {
        m_selected = -1;
        m_keyText.clear();
        m_lookupText.clear();
        return;
    }
    m_selected = row;
    m_keyText = m_rows[static_cast<std::size_t>(row)].key;
    m_lookupText = m_rows[static_cast<std::size_t>(row)].lookup;
}

void FilePairsPageModel::KeyEdited(std::u16string_view text)
{
    m_keyText = text;
    if (m_selected >= 0) m_rows[static_cast<std::size_t>(m_selected)].key = WithoutLeadingBlanks(text);
}

void FilePairsPageModel::LookupEdited(std::u16string_view text)
{
    m_lookupText = text;
    if (m_selected >= 0) m_rows[static_cast<std::size_t>(m_selected)].lookup = text;
}

void FilePairsPageModel::Add()
{
    // The new row has an empty key; adding a second row before typing a key in the first makes
    // Check refuse the page.
    m_rows.push_back({});
    Select(static_cast<int>(m_rows.size()) - 1);
}

void FilePairsPageModel::Delete()
{
    if (m_selected < 0) return;
    const int removed = m_selected;
    m_rows.erase(m_rows.begin() + removed);
    // Example: deleting row 2 of 3 selects row 1, the new last row; deleting row 0 of 3 selects
    // the row that moved to index 0.
    Select(m_rows.empty() ? -1 : std::min(removed, static_cast<int>(m_rows.size()) - 1));
}

void FilePairsPageModel::ResetAll()
{
    Open(FilePairsTable::Defaults());
}

std::optional<StrId> FilePairsPageModel::Check() const
{
    const auto empty
        = std::count_if(m_rows.begin(), m_rows.end(), [](const auto& row) { return row.key.empty(); });
    // A single empty key is allowed: the table keeps it as the mapping for files without an
    // extension.
    if (empty >= 2) return str::PairsManyEmptyKeys;
    return std::nullopt;
}

void FilePairsPageModel::Store(FilePairsTable& table) const
{
    table.Clear();
    // Rows without lookup text drop out because Add rejects an empty text. Keys pass through
    // NormalizeKey, so rows ".CPP" and "cpp" become one entry, and the later row wins.
    for (const auto& row : m_rows)
        (void)table.Add(row.key, row.lookup, false);
}

} // namespace nw::documents
