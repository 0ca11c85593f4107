// The one UTF-8 decoder: sequence lengths, decoding one sequence, and well-formedness checks.
#pragma once

#include <cstddef>
#include <string_view>

namespace nw::utf8
{

// Well-formed means what the Unicode standard says: no overlong forms, no encoded surrogates
// (ED A0..BF), nothing above U+10FFFF (F4 90.. and F5..FF), no lone continuation bytes.

inline constexpr std::size_t npos = static_cast<std::size_t>(-1);

// The length of the sequence a byte starts: 1 for ASCII, 2 to 4 for C2..F4, 0 for a byte no
// well-formed sequence starts with (continuations, C0, C1, F5..FF).
[[nodiscard]] constexpr std::size_t SequenceLength(unsigned char lead) noexcept
{
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Decodes the sequence at p, of which `avail` (at least 1) bytes may be read; never reads further.
// Returns its length with the code point in `cp`, or 0 with `bad` = the length of the maximal
// ill-formed subpart, which callers replace by one U+FFFD as the Unicode standard recommends (so
// "E2 82" then "z" gives one U+FFFD then "z", and "C0 AF" gives two). A sequence cut off by `avail` is
// ill-formed: a caller that reads in pieces must hold a cut sequence back for the next piece itself.
// Inline: the codec's checked loop calls it for every non-ASCII character.
[[nodiscard]] inline std::size_t DecodeOne(
    const char* p, std::size_t avail, char32_t& cp, std::size_t& bad) noexcept
{
    const unsigned b0 = static_cast<unsigned char>(p[0]);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    std::size_t need;
    unsigned lo = 0x80, hi = 0xBF; // the range of the second byte; later bytes take 80..BF
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0)
            lo = 0xA0; // overlong
        else if (b0 == 0xED)
            hi = 0x9F; // surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0)
            lo = 0x90; // overlong
        else if (b0 == 0xF4)
            hi = 0x8F; // above U+10FFFF
    } else {
        bad = 1;
        return 0;
    }
    for (std::size_t k = 1; k <= need; ++k) {
        const unsigned b = k < avail ? static_cast<unsigned char>(p[k]) : 0; // 0 fails like a cut
        if (b < lo || b > hi) {
            bad = k;
            return 0;
        }
        lo = 0x80;
        hi = 0xBF;
        cp = (cp << 6) | (b & 0x3F);
    }
    return need + 1;
}

// The offset of the first ill-formed sequence, or npos. `multibyte` is set when a sequence longer
// than one byte comes before it. The plain loop: the reference the block validator is tested against.
[[nodiscard]] std::size_t FindInvalid(std::string_view s, bool& multibyte) noexcept;

// True when all of `s` is well-formed; a sequence cut off by the end is not. On well-formed input
// `multibyte` tells whether it has a sequence longer than one byte; on ill-formed input its value means
// nothing. Long inputs are checked with SIMD table lookups where the processor has SSSE3.
[[nodiscard]] bool IsWellFormed(std::string_view s, bool& multibyte) noexcept;
[[nodiscard]] bool IsWellFormed(std::string_view s) noexcept;

} // namespace nw::utf8
