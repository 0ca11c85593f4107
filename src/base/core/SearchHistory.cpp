// The bounded search history and its stored form.
#include "base/core/SearchHistory.h"

#include "base/core/Utf16.h"

#include <algorithm>

namespace nw
{

// A text already held, compared with case, is left where it stands. When the history is full it is
// first cut to capacity minus one from the back, so the oldest entries go: with capacity 16 and 16
// entries, 15 remain and the new text makes 16.
bool SearchHistory::Add(std::u16string_view text)
{
    if (text.empty() || m_capacity == 0) return false;
    if (std::find(m_entries.begin(), m_entries.end(), text) != m_entries.end()) return false;
    if (m_entries.size() >= m_capacity) m_entries.resize(m_capacity - 1);
    m_entries.insert(m_entries.begin(), std::u16string(text));
    return true;
}

// A text found after the front is erased first, so Add no longer sees it and puts it at the front;
// one already first changes nothing.
bool SearchHistory::Promote(std::u16string_view text)
{
    if (text.empty() || m_capacity == 0) return false;
    const auto it = std::find(m_entries.begin(), m_entries.end(), text);
    if (it == m_entries.begin()) return false;
    if (it != m_entries.end()) m_entries.erase(it);
    return Add(text);
}

void SearchHistory::Load(const ISettingsStore& store, std::u16string_view section)
{
    m_entries.clear();
    // A missing Count reads as 0, and any Count is clamped to 0..1000. Empty and repeated values
    // are skipped without taking a slot, and reading stops once capacity entries are held.
    const auto count = std::clamp<std::int64_t>(store.GetInt(section, u"Count").value_or(0), 0, 1000);
    for (std::int64_t i = 0; i < count && m_entries.size() < m_capacity; ++i) {
        const auto text = store.GetString(section, ToU16(i));
        if (!text || text->empty()) continue;
        if (std::find(m_entries.begin(), m_entries.end(), *text) == m_entries.end())
            m_entries.push_back(*text);
    }
}

void SearchHistory::Save(ISettingsStore& store, std::u16string_view section) const
{
    // Values past the new Count from an earlier, longer save are left in the store; Load never
    // reads them.
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        store.Set(section, ToU16(static_cast<std::int64_t>(i)), SettingValue { m_entries[i] });
    store.Set(section, u"Count", SettingValue { static_cast<std::int32_t>(m_entries.size()) });
}

} // namespace nw
