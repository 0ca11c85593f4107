// Sorting lines by up to three keys, and the stored form of the sort settings.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nw::documents
{

// 0 case-insensitive, 1 case-sensitive, 2 logical (runs of digits compared as numbers).
enum class SortMode : std::int32_t { CaseInsensitive = 0, CaseSensitive = 1, Logical = 2 };

struct SortKey {
    std::int32_t column = 0; // first character of the key, from 1; below 1: the key is not used
    std::int32_t length = 0; // characters of the key; 0: to the end of the line
    std::int32_t order = 0; // 0 ascending, 1 descending
    std::int32_t mode = 0; // SortMode
    friend bool operator==(const SortKey&, const SortKey&) = default;
};

struct SortTextSettings {
    std::array<SortKey, 3> keys { SortKey { 1, 0, 0, 0 }, SortKey {}, SortKey {} };
    std::int32_t respectLocale = 1;
    std::int32_t removeDuplicates = 0;
    friend bool operator==(const SortTextSettings&, const SortTextSettings&) = default;
};

inline constexpr std::u16string_view kDefaultSortText = u"1(1:0:0:0),2(0:0:0:0),3(0:0:0:0),(1:0)";

// The stored text: "1(col:len:mode:order),2(...),3(...),(locale:duplicates)". Anything that does not
// read exactly so (wrong piece count, a key number out of place, a negative column, an order or mode
// out of range) gives the defaults. A negative length reads as 0.
[[nodiscard]] SortTextSettings ParseSortText(std::u16string_view text);
[[nodiscard]] std::u16string FormatSortText(const SortTextSettings& settings);

// How many keys take part: key 2 only while key 1 has a length, key 3 only while key 2 has one too.
[[nodiscard]] int ActiveSortKeys(const SortTextSettings& settings) noexcept;

// The lines sorted (stable: equal keys keep their order). "Remove duplicates" drops a line equal to
// one kept before it (compared as the first key's mode compares: without case in mode 0). A key
// beyond a line's end is empty. "Respect locale" compares letters by their case-folded values rather
// than by code unit, so accented letters sort beside their base letters' case forms.
[[nodiscard]] std::vector<std::u16string> SortLines(
    std::vector<std::u16string> lines, const SortTextSettings& settings);

} // namespace nw::documents
