// A search history: texts newest first, no two equal, bounded; stored as numbered values of a section.
#pragma once

#include "base/core/Settings.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nw
{

class SearchHistory
{
public:
    static constexpr std::size_t kDefaultCapacity = 16;
    explicit SearchHistory(std::size_t capacity = kDefaultCapacity)
        : m_capacity(capacity)
    {
    }

    // A confirmed text: nothing for an empty text or one already held (compared with case; it keeps
    // its place); otherwise it goes first, the oldest dropping out when the history is full. True when
    // the history changed.
    bool Add(std::u16string_view text);
    // The same, but a text already held moves to the front (the Find dialog's lists).
    bool Promote(std::u16string_view text);
    [[nodiscard]] const std::vector<std::u16string>& Entries() const noexcept { return m_entries; }
    void Clear() noexcept { m_entries.clear(); }

    // Values "0".."Count-1" and "Count" of the section; values past Count are ignored, and so are
    // entries that are empty or repeated.
    void Load(const ISettingsStore& store, std::u16string_view section);
    void Save(ISettingsStore& store, std::u16string_view section) const;

private:
    std::size_t m_capacity;
    std::vector<std::u16string> m_entries;
};

} // namespace nw
