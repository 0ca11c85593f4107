// UTF-8 well-formedness: the plain loop over DecodeOne and the SIMD block validator.
#include "base/core/Utf8.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#include <tmmintrin.h>
#define NW_UTF8_SSE2 1
#endif

namespace nw::utf8
{
namespace
{

#ifdef NW_UTF8_SSE2
inline __m128i Load(const char* p) noexcept
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
// One bit per byte >= 0x80 of the 16 bytes at p.
inline unsigned HighBytes(const char* p) noexcept
{
    return static_cast<unsigned>(_mm_movemask_epi8(Load(p)));
}
#else
inline unsigned HighBytes(const char* p) noexcept
{
    unsigned m = 0;
    for (unsigned k = 0; k < 16; ++k)
        m |= (static_cast<unsigned char>(p[k]) >> 7) << k;
    return m;
}
#endif

// Whole-buffer UTF-8 validation with SSSE3 table lookups (the Keiser-Lemire method): each byte pair
// is classified through three 16-entry tables and any error bit survives the AND; no branch depends on
// the text, so mixed Latin, Cyrillic and CJK text validates at memory-like speed. The plain
// FindInvalid above stays the reference and finds the offset once a buffer is known to be bad.
#if defined(NW_UTF8_SSE2) && (defined(__GNUC__) || defined(__clang__))
#define NW_UTF8_SSSE3 1
namespace ssse3
{

constexpr std::uint8_t kTooShort = 1 << 0; // lead byte not followed by a continuation
constexpr std::uint8_t kTooLong = 1 << 1; // continuation after ASCII
constexpr std::uint8_t kOverlong3 = 1 << 2; // E0 80..9F
constexpr std::uint8_t kTooLarge = 1 << 3; // F4 90.. and F5..
constexpr std::uint8_t kSurrogate = 1 << 4; // ED A0..BF
constexpr std::uint8_t kOverlong2 = 1 << 5; // C0, C1
constexpr std::uint8_t kTooLarge1000 = 1 << 6;
constexpr std::uint8_t kOverlong4 = 1 << 6; // F0 80..8F
constexpr std::uint8_t kTwoConts = 1 << 7; // continuation after continuation (checked apart)
constexpr std::uint8_t kCarry = kTooShort | kTooLong | kTwoConts;

__attribute__((target("ssse3"))) inline __m128i Lookup(__m128i table, __m128i nibbles)
{
    return _mm_shuffle_epi8(table, nibbles);
}

__attribute__((target("ssse3"))) inline __m128i High(__m128i v)
{
    return _mm_and_si128(_mm_srli_epi16(v, 4), _mm_set1_epi8(0x0F));
}

__attribute__((target("ssse3"))) inline __m128i Table(std::uint8_t const (&t)[16])
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(t));
}

constexpr std::uint8_t kByte1High[16] = {
    kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, // ASCII
    kTwoConts, kTwoConts, kTwoConts, kTwoConts, // continuation
    kTooShort | kOverlong2, // C0-CF
    kTooShort, // D0-DF
    kTooShort | kOverlong3 | kSurrogate, // E0-EF
    kTooShort | kTooLarge | kTooLarge1000 | kOverlong4, // F0-FF
};
constexpr std::uint8_t kByte1Low[16] = {
    kCarry | kOverlong3 | kOverlong2 | kOverlong4,
    kCarry | kOverlong2,
    kCarry,
    kCarry,
    kCarry | kTooLarge,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000 | kSurrogate,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
};
constexpr std::uint8_t kByte2High[16] = {
    kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, // ASCII
    kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge1000 | kOverlong4, // 80-8F
    kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge, // 90-9F
    kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge, // A0-AF
    kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge, // B0-BF
    kTooShort, kTooShort, kTooShort, kTooShort, // leads
};
// Largest byte value allowed in each of the last three positions of a block that ends a sequence.
constexpr std::uint8_t kIncompleteMax[16]
    = { 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0xEF, 0xDF, 0xBF };

struct State {
    __m128i error = _mm_setzero_si128();
    __m128i previous = _mm_setzero_si128();
    __m128i incomplete = _mm_setzero_si128();
    __m128i high = _mm_setzero_si128();
};

__attribute__((target("ssse3"))) inline void Block(State& s, __m128i input)
{
    // No shortcut for ASCII blocks here: in mixed text a branch on it mispredicts about every other
    // block, which costs more than the checks; whole ASCII stretches are skipped 64 bytes at a time.
    s.high = _mm_or_si128(s.high, input);
    const __m128i prev1 = _mm_alignr_epi8(input, s.previous, 15);
    const __m128i special
        = _mm_and_si128(_mm_and_si128(Lookup(Table(kByte1High), High(prev1)),
                            Lookup(Table(kByte1Low), _mm_and_si128(prev1, _mm_set1_epi8(0x0F)))),
            Lookup(Table(kByte2High), High(input)));
    // Third and fourth bytes of three- and four-byte sequences must be continuations.
    const __m128i prev2 = _mm_alignr_epi8(input, s.previous, 14);
    const __m128i prev3 = _mm_alignr_epi8(input, s.previous, 13);
    const __m128i third = _mm_subs_epu8(prev2, _mm_set1_epi8(static_cast<char>(0xE0 - 0x80)));
    const __m128i fourth = _mm_subs_epu8(prev3, _mm_set1_epi8(static_cast<char>(0xF0 - 0x80)));
    const __m128i must23 = _mm_and_si128(_mm_or_si128(third, fourth), _mm_set1_epi8(static_cast<char>(0x80)));
    s.error = _mm_or_si128(s.error, _mm_xor_si128(must23, special));
    s.incomplete = _mm_subs_epu8(input, Table(kIncompleteMax));
    s.previous = input;
}

// True when the whole buffer is well-formed; `anyHigh` tells whether it has a byte >= 0x80.
__attribute__((target("ssse3"))) bool Validate(std::string_view s, bool& anyHigh) noexcept
{
    State st;
    const char* p = s.data();
    std::size_t i = 0;
    for (; i + 64 <= s.size(); i += 64) {
        const __m128i a = Load(p + i), b = Load(p + i + 16), c = Load(p + i + 32), d = Load(p + i + 48);
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) == 0) {
            st.error = _mm_or_si128(st.error, st.incomplete);
            st.incomplete = _mm_setzero_si128();
            st.previous = d;
            continue;
        }
        Block(st, a);
        Block(st, b);
        Block(st, c);
        Block(st, d);
    }
    for (; i + 16 <= s.size(); i += 16)
        Block(st, Load(p + i));
    if (i < s.size()) { // zero padding is ASCII: a cut sequence before it shows as too short
        char tail[16] = {};
        std::memcpy(tail, p + i, s.size() - i);
        Block(st, Load(tail));
    }
    const __m128i error = _mm_or_si128(st.error, st.incomplete);
    anyHigh = _mm_movemask_epi8(st.high) != 0;
    return _mm_movemask_epi8(_mm_cmpeq_epi8(error, _mm_setzero_si128())) == 0xFFFF;
}

} // namespace ssse3
#endif

// Shorter inputs (a character carried between pieces, one sequence) take the plain loop: it answers
// them in a few steps, where the block validator would copy them into a padded block first.
constexpr std::size_t kBlockMin = 16;

} // namespace

std::size_t FindInvalid(std::string_view s, bool& multibyte) noexcept
{
    const char* p = s.data();
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        if (n - i >= 16) {
            const unsigned m = HighBytes(p + i);
            if (m == 0) {
                i += 16;
                continue;
            }
            i += static_cast<std::size_t>(std::countr_zero(m));
        } else if (static_cast<unsigned char>(p[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t cp;
        std::size_t bad;
        const std::size_t len = DecodeOne(p + i, n - i, cp, bad);
        if (len == 0) return i;
        multibyte = true;
        i += len;
    }
    return npos;
}

bool IsWellFormed(std::string_view s, bool& multibyte) noexcept
{
#ifdef NW_UTF8_SSSE3
    static const bool hasSsse3 = __builtin_cpu_supports("ssse3");
    if (hasSsse3 && s.size() >= kBlockMin) return ssse3::Validate(s, multibyte);
#endif
    multibyte = false;
    return FindInvalid(s, multibyte) == npos;
}

bool IsWellFormed(std::string_view s) noexcept
{
    bool multibyte = false;
    return IsWellFormed(s, multibyte);
}

} // namespace nw::utf8
