// The document manager's recent-file list, kept by the core's RecentFileList (most recent first, no
// repeats, the configured length, stored as "Recent File List"/File1..FileN).
#pragma once

#include "documents/core/RecentFiles.h"

#include <wx/filehistory.h>

#include <functional>

class wxMenu;
class wxMenuItem;

namespace nw::documents::ui
{

class RecentFileHistory final : public wxFileHistory
{
public:
    explicit RecentFileHistory(std::int32_t maxEntries);

    void AddFileToHistory(const wxString& file) override;
    void RemoveFileFromHistory(size_t i) override;
    [[nodiscard]] int GetMaxFiles() const override { return static_cast<int>(m_list.MaxEntries()); }
    [[nodiscard]] wxString GetHistoryFile(size_t i) const override;
    [[nodiscard]] size_t GetCount() const override { return m_list.Entries().size(); }

    void Load(const ISettingsStore& store)
    {
        m_list.Load(store);
        Changed();
    }
    // Told after every change of the list: a menu that shows it is laid out then, not when it opens
    // (a menu changed while opening is drawn at its old size).
    void SetChangeListener(std::function<void()> listener) { m_changed = std::move(listener); }
    void Save(ISettingsStore& store) const { m_list.Save(store); }
    [[nodiscard]] const RecentFileList& List() const noexcept { return m_list; }

private:
    void Changed()
    {
        if (m_changed) m_changed();
    }

    RecentFileList m_list;
    std::function<void()> m_changed;
};

// Lays the recent files out in the File menu just above Exit: "&1 name" for the first nine, then the
// name alone, the path as the prompt, and a separator after them (`separator` keeps it between calls).
// The toolkit's own layout would append new entries at the end of the menu, below Exit.
void LayOutRecentFiles(wxMenu& fileMenu, const wxFileHistory& history, wxMenuItem*& separator);

} // namespace nw::documents::ui
