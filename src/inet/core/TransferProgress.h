// The transfer dialog's figures: byte counts, rate and time left as texts, and when they change.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nw::inet
{

// "1023 Bytes", "1.0 KB", "1.00 MB".
[[nodiscard]] std::u16string FormatBytes(std::uint64_t count);
// Bytes per millisecond: "512 Bytes/Sec", "2.50 KB/Sec", "12 KB/Sec".
[[nodiscard]] std::u16string FormatRate(double bytesPerMs);
// "59 sec", "2 min", "1 min 1 sec".
[[nodiscard]] std::u16string FormatTime(std::uint64_t seconds);
// "2 sec (400 Bytes of 1000 Bytes copied)".
[[nodiscard]] std::u16string FormatTimeLeft(
    std::uint64_t seconds, std::uint64_t done, std::uint64_t expected);
// "40% of /www/a.html Completed".
[[nodiscard]] std::u16string FormatPercentCaption(int percent, std::u16string_view remotePath);

// What to show after a step of the transfer; an empty optional leaves that control as it is.
struct ProgressUpdate {
    std::optional<int> percent;
    std::optional<std::u16string> rate;
    std::optional<std::u16string> timeLeft;
};

// Turns byte counts and a millisecond clock into updates: the percentage when its whole number
// changes, rate and time left at most once a second. Counts are 64-bit: files above 4 GiB show right.
class ProgressTracker
{
public:
    ProgressTracker(std::int64_t startMs, std::optional<std::uint64_t> expectedSize);
    [[nodiscard]] ProgressUpdate Update(std::int64_t nowMs, std::uint64_t total);
    void SetExpectedSize(std::optional<std::uint64_t> size) noexcept { m_expected = size; }
    [[nodiscard]] std::optional<std::uint64_t> ExpectedSize() const noexcept { return m_expected; }

private:
    std::int64_t m_start;
    std::int64_t m_lastRefresh;
    std::uint64_t m_bytesAtLastRefresh = 0;
    int m_lastPercent = -1;
    std::optional<std::uint64_t> m_expected;
};

} // namespace nw::inet
