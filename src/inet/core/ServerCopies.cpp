// Comparing what the server says about a file with what it said when the local copy was made.
#include "inet/core/ServerCopies.h"

#include "base/core/Utf16.h"

#include <chrono>
#include <cstdio>

namespace nw::inet
{

bool ServerCopyChanged(const ServerCopy& seen, const ServerCopy& now) noexcept
{
    // Appearing or disappearing counts as a change even when nothing else is known.
    if (seen.exists != now.exists) return true;
    // Absent both times: there is nothing to compare.
    if (!now.exists) return false;
    // Each value counts only when given both times: size 12 then unknown is no change, 12 then 20
    // is.
    if (seen.size && now.size && *seen.size != *now.size) return true;
    return seen.modified && now.modified && *seen.modified != *now.modified;
}

namespace
{

std::u16string Ascii(const std::string& text)
{
    // Widens each byte to one char16_t, which is right only for ASCII text such as the numbers and
    // dates built here.
    return std::u16string(text.begin(), text.end());
}

// "2026-12-13 12:00:05 UTC" from seconds since 1970.
std::u16string UtcText(std::int64_t seconds)
{
    using namespace std::chrono;
    // Seconds since 1970 as a system clock point; flooring to days also works before 1970, so the
    // time of day is never negative. 0 gives "1970-01-01 00:00:00 UTC".
    const sys_seconds at { std::chrono::seconds { seconds } };
    const auto day = floor<days>(at);
    const year_month_day date { day };
    const hh_mm_ss time { at - day };
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u %02lld:%02lld:%02lld UTC",
        static_cast<int>(date.year()), static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
        static_cast<long long>(time.hours().count()), static_cast<long long>(time.minutes().count()),
        static_cast<long long>(time.seconds().count()));
    return Ascii(buffer);
}

} // namespace

std::u16string DescribeServerCopyChange(const ServerCopy& seen, const ServerCopy& now)
{
    // These two cases say nothing of size or time, which compare only when the file exists on both
    // sides.
    if (seen.exists && !now.exists) return u"deleted on the server";
    if (!seen.exists && now.exists) return u"created on the server";
    // Stays empty when neither side exists or no value given both times differs; the size part
    // always comes before the time part.
    std::u16string text;
    if (seen.size && now.size && *seen.size != *now.size)
        text = u"size " + Ascii(std::to_string(*seen.size)) + u" -> " + Ascii(std::to_string(*now.size))
            + u" bytes";
    if (seen.modified && now.modified && *seen.modified != *now.modified) {
        if (!text.empty()) text += u", ";
        text += u"last changed " + UtcText(*seen.modified) + u" -> " + UtcText(*now.modified);
    }
    return text;
}

SeenServerCopies::Key SeenServerCopies::KeyOf(std::u16string_view account, std::u16string_view path)
{
    // Only the account is lowered; paths keep their case, so "/A.html" and "/a.html" are two keys.
    return { ToLower(account), std::u16string(path) };
}

void SeenServerCopies::Remember(std::u16string_view account, std::u16string_view path, const ServerCopy& copy)
{
    // Replaces whatever was remembered before for the same account and path.
    m_seen[KeyOf(account, path)] = copy;
}

void SeenServerCopies::Forget(std::u16string_view account, std::u16string_view path)
{
    m_seen.erase(KeyOf(account, path));
}

std::optional<ServerCopy> SeenServerCopies::Find(std::u16string_view account, std::u16string_view path) const
{
    const auto it = m_seen.find(KeyOf(account, path));
    if (it == m_seen.end()) return std::nullopt;
    // Returned by value, so the caller's copy does not follow later Remember or Forget calls.
    return it->second;
}

} // namespace nw::inet
