// Progress texts of the transfer dialog; printf does the rounding, as it always has.
#include "inet/core/TransferProgress.h"

#include "base/core/Utf16.h"
#include "inet/core/InetStrings.h"

#include <cmath>
#include <cstdio>

namespace nw::inet
{
namespace
{

std::u16string Printf(const char* format, double value)
{
    char buffer[64];
    // Rounds as printf does: "%0.1f" of 1.96 gives "2.0".
    std::snprintf(buffer, sizeof buffer, format, value);
    return AsciiToUtf16(buffer);
}

} // namespace

std::u16string FormatBytes(std::uint64_t count)
{
    if (count < 1024) return FormatInet(str::Bytes, ToU16(static_cast<std::int64_t>(count)));
    // Up to 0xFFFFF bytes stay in KB, so 1048575 shows as "1024.0 KB" after rounding, and 1048576
    // is the first "1.00 MB".
    if (count <= 0xFFFFF)
        return FormatInet(str::KiloBytes, Printf("%0.1f", static_cast<double>(count) / 1024.0));
    return FormatInet(str::MegaBytes, Printf("%0.2f", static_cast<double>(count) / 1048576.0));
}

std::u16string FormatRate(double bytesPerMs)
{
    // Below one byte per millisecond the value times 1024 is shown as bytes: 0.5 gives "512". From
    // 10 on there are no decimals: 12.4 gives "12".
    if (bytesPerMs < 1) return FormatInet(str::BytesPerSecond, Printf("%0.0f", bytesPerMs * 1024));
    if (bytesPerMs < 10) return FormatInet(str::KiloBytesPerSecond, Printf("%0.2f", bytesPerMs));
    return FormatInet(str::KiloBytesPerSecond, Printf("%0.0f", bytesPerMs));
}

std::u16string FormatTime(std::uint64_t seconds)
{
    const auto n = [](std::uint64_t v) { return ToU16(static_cast<std::int64_t>(v)); };
    if (seconds < 60) return FormatInet(str::Seconds, n(seconds));
    // Whole minutes drop the seconds: 120 gives "2 min", 61 gives "1 min 1 sec".
    if (seconds % 60 == 0) return FormatInet(str::Minutes, n(seconds / 60));
    return FormatInet(str::MinutesSeconds, n(seconds / 60), n(seconds % 60));
}

std::u16string FormatTimeLeft(std::uint64_t seconds, std::uint64_t done, std::uint64_t expected)
{
    return FormatInet(str::TimeLeft, FormatTime(seconds),
        FormatInet(str::CountOfCount, FormatBytes(done), FormatBytes(expected)));
}

std::u16string FormatPercentCaption(int percent, std::u16string_view remotePath)
{
    return FormatInet(str::PercentCaption, ToU16(percent), remotePath);
}

ProgressTracker::ProgressTracker(std::int64_t startMs, std::optional<std::uint64_t> expectedSize)
    : m_start(startMs)
    , m_lastRefresh(startMs)
    , m_expected(expectedSize)
{
}

ProgressUpdate ProgressTracker::Update(std::int64_t nowMs, std::uint64_t total)
{
    ProgressUpdate update;
    // An unknown or zero size gives neither percentage nor time left, and keeps the divisions
    // below from dividing by zero.
    const bool known = m_expected && *m_expected > 0;
    if (known) {
        // Capped at 100 for a transfer that runs past the expected size; 400 of 1000 gives 40.
        const auto percent = static_cast<int>(std::min<std::uint64_t>(100, total * 100 / *m_expected));
        // m_lastPercent starts at -1, so the first call with a known size reports even 0%.
        if (percent != m_lastPercent) {
            m_lastPercent = percent;
            update.percent = percent;
        }
    }
    const auto elapsed = nowMs - m_lastRefresh;
    // Strictly more than a second since the last refresh; that refresh's clock and byte count are
    // the base of the next rate.
    if (elapsed > 1000) {
        // Bytes per millisecond over the last period only, not since the start: 2500 bytes in 1250
        // ms gives 2.0, shown as "2.00 KB/Sec".
        const double rate = static_cast<double>(total - m_bytesAtLastRefresh) / static_cast<double>(elapsed);
        update.rate = FormatRate(rate);
        m_lastRefresh = nowMs;
        m_bytesAtLastRefresh = total;
        if (known && total > 0) {
            // A total past the expected size leaves zero remaining instead of wrapping round.
            const auto remaining = total < *m_expected ? *m_expected - total : 0;
            // In floating point: the whole-number form rounds the time per byte to 0 on a fast link.
            const double seconds = std::floor(static_cast<double>(nowMs - m_start)
                / static_cast<double>(total) * static_cast<double>(remaining) * 0.001);
            // Average time per byte since the start times the bytes left: 2000 ms for 400 bytes
            // with 600 left gives floor(3.0), so 3 seconds.
            update.timeLeft = FormatTimeLeft(static_cast<std::uint64_t>(seconds), total, *m_expected);
        }
    }
    return update;
}

} // namespace nw::inet
