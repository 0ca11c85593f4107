/*
 * Keeps the registered options pages in one list sorted by place, with one page per place, under a
 * mutex shared by all three functions. OptionsPages hands out a copy, so later registrations don't
 * change a list already returned.
 */
#include "base/ui/OptionsPages.h"

#include <algorithm>
#include <mutex>

namespace nw::ui
{
namespace
{
std::mutex g_lock;
std::vector<OptionsPageEntry>& Registry()
{
    static std::vector<OptionsPageEntry> pages;
    return pages;
}
} // namespace

void RegisterOptionsPage(OptionsPageEntry entry)
{
    std::lock_guard guard(g_lock);
    auto& pages = Registry();
    // Erasing the old page of the same place first keeps places unique. upper_bound then finds the
    // insertion point that keeps the list sorted.
    std::erase_if(pages, [&](const OptionsPageEntry& page) { return page.place == entry.place; });
    const auto at = std::ranges::upper_bound(pages, entry.place, {}, &OptionsPageEntry::place);
    pages.insert(at, std::move(entry));
}

void UnregisterOptionsPage(int place)
{
    std::lock_guard guard(g_lock);
    std::erase_if(Registry(), [&](const OptionsPageEntry& page) { return page.place == place; });
}

std::vector<OptionsPageEntry> OptionsPages()
{
    std::lock_guard guard(g_lock);
    return Registry();
}

} // namespace nw::ui
