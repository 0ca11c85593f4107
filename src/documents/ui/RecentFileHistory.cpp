// The toolkit's recent-file calls answered from the core's list.
#include "documents/ui/RecentFileHistory.h"

#include "base/ui/WxString.h"
#include "documents/core/DocumentPath.h"

#include <wx/filename.h>
#include <wx/menu.h>

#include <algorithm>

namespace nw::documents::ui
{

RecentFileHistory::RecentFileHistory(std::int32_t maxEntries)
    : wxFileHistory(static_cast<size_t>(std::max(maxEntries, 1)))
    , m_list(maxEntries)
{
}

void RecentFileHistory::AddFileToHistory(const wxString& file)
{
    // A remote document is remembered by its address: its local copy is only where it was edited, and
    // the same address opened again must not make a second entry.
    const auto address = FtpAddressToOpen(nw::ui::FromWx(file));
    m_list.Add(PathFromText(address ? *address : nw::ui::FromWx(file)));
    Changed();
}

void RecentFileHistory::RemoveFileFromHistory(size_t i)
{
    if (i >= m_list.Entries().size()) return;
    m_list.RemoveAt(i);
    Changed();
}

wxString RecentFileHistory::GetHistoryFile(size_t i) const
{
    return i < m_list.Entries().size() ? nw::ui::ToWx(PathToText(m_list.Entries()[i])) : wxString();
}

void LayOutRecentFiles(wxMenu& fileMenu, const wxFileHistory& history, wxMenuItem*& separator)
{
    constexpr int kMaxEntries = 16; // the menu has ids for sixteen
    for (int id = wxID_FILE1; id < wxID_FILE1 + kMaxEntries; ++id)
        if (auto* item = fileMenu.FindChildItem(id)) fileMenu.Destroy(item);
    if (separator) {
        fileMenu.Destroy(separator);
        separator = nullptr;
    }
    const std::size_t count = std::min<std::size_t>(history.GetCount(), kMaxEntries);
    std::size_t at = 0;
    if (count == 0 || !fileMenu.FindChildItem(wxID_EXIT, &at)) return;
    for (std::size_t i = 0; i < count; ++i) {
        const wxString path = history.GetHistoryFile(i);
        // A remote document shows its whole address; a "&" in a name is no accelerator.
        const auto address = FtpAddressToOpen(nw::ui::FromWx(path));
        wxString name = address ? nw::ui::ToWx(*address) : wxFileName(path).GetFullName();
        name.Replace("&", "&&");
        const wxString label = i < 9 ? wxString::Format("&%zu %s", i + 1, name) : name;
        fileMenu.Insert(at + i, wxID_FILE1 + static_cast<int>(i), label, path);
    }
    separator = fileMenu.InsertSeparator(at + count);
}

} // namespace nw::documents::ui
