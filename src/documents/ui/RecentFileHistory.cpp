// The toolkit's recent-file calls answered from the core's list.
#include "documents/ui/RecentFileHistory.h"

#include "base/ui/WxString.h"
#include "documents/core/DocumentPath.h"

namespace nw::documents::ui
{

RecentFileHistory::RecentFileHistory(std::int32_t maxEntries)
    : wxFileHistory(static_cast<size_t>(std::max(maxEntries, 1)))
    , m_list(maxEntries)
{
}

void RecentFileHistory::AddFileToHistory(const wxString& file)
{
    m_list.Add(PathFromText(nw::ui::FromWx(file)));
}

void RecentFileHistory::RemoveFileFromHistory(size_t i)
{
    if (i < m_list.Entries().size()) m_list.RemoveAt(i);
}

wxString RecentFileHistory::GetHistoryFile(size_t i) const
{
    return i < m_list.Entries().size() ? nw::ui::ToWx(PathToText(m_list.Entries()[i])) : wxString();
}

} // namespace nw::documents::ui
