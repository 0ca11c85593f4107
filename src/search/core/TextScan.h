// Scanning primitives of the file searcher over bytes and UTF-16 units: finding line feeds,
// counting them, and finding a literal with or without regard to case.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nw::search
{

inline constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

// Position of the first `unit` at or after `from` in `text`, or kNotFound.
[[nodiscard]] std::size_t FindUnit(std::string_view text, std::size_t from, char unit) noexcept;
[[nodiscard]] std::size_t FindUnit(std::u16string_view text, std::size_t from, char16_t unit) noexcept;
// How many `unit`s [from, to) holds.
[[nodiscard]] std::size_t CountUnit(
    std::string_view text, std::size_t from, std::size_t to, char unit) noexcept;
[[nodiscard]] std::size_t CountUnit(
    std::u16string_view text, std::size_t from, std::size_t to, char16_t unit) noexcept;
// Position just after the last `unit` in [floor, before), or `floor` when there is none.
[[nodiscard]] std::size_t AfterLastUnit(
    std::string_view text, std::size_t floor, std::size_t before, char unit) noexcept;
[[nodiscard]] std::size_t AfterLastUnit(
    std::u16string_view text, std::size_t floor, std::size_t before, char16_t unit) noexcept;

// True when every byte is printable ASCII, a tab, a line feed or a carriage return: a file that any
// classification calls plain text, told apart sixteen bytes at a time.
[[nodiscard]] bool IsPlainAscii(std::string_view bytes) noexcept;

// Folding of code units for comparisons without case: a byte table for a single-byte code page, a
// table of every UTF-16 unit otherwise (built once per process).
using ByteFold = std::array<std::uint8_t, 256>;
[[nodiscard]] const std::array<char16_t, 0x10000>& Utf16Fold() noexcept;

// Finds the first occurrence of a needle. The scan looks for two of the needle's rarest units at
// once (each in all its case forms) sixteen bytes at a time and checks the whole needle only where
// both sit; a needle of one unit is a plain unit scan.
template <class Ch> class LiteralFinder
{
public:
    using View = std::basic_string_view<Ch>;
    using FoldTable = std::conditional_t<sizeof(Ch) == 1, ByteFold, std::array<char16_t, 0x10000>>;

    // `fold` is null for an exact search; otherwise both sides compare folded. The table must
    // outlive the finder.
    LiteralFinder(View needle, const FoldTable* fold);

    [[nodiscard]] std::size_t Size() const noexcept { return m_needle.size(); }
    // The first occurrence that starts at or after `from`, or kNotFound.
    [[nodiscard]] std::size_t Find(View text, std::size_t from) const noexcept;

private:
    struct Anchor {
        std::size_t offset = 0;
        std::array<Ch, 4> forms {}; // every unit that folds to the needle's unit here
        int count = 0; // 0: more forms than fit, the anchor can't steer the scan
    };
    [[nodiscard]] bool Matches(const Ch* at) const noexcept;
    [[nodiscard]] std::size_t FindScalar(View text, std::size_t from) const noexcept;

    std::basic_string<Ch> m_needle; // folded when `m_fold` is set
    const FoldTable* m_fold;
    Anchor m_first, m_second;
};

extern template class LiteralFinder<char>;
extern template class LiteralFinder<char16_t>;

} // namespace nw::search
