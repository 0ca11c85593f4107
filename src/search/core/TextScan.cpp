// Unit scans with SSE2 where the machine has it, and the two-anchor literal finder.
#include "search/core/TextScan.h"

#include "base/core/Utf16.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
// NW_SCAN_SSE2 is defined only when the compiler targets SSE2. Without it every vector loop below
// is compiled out, and each function falls back to its scalar loop.
#define NW_SCAN_SSE2 1
#endif
// Machines with AVX2 scan bytes thirty-two at a time; the choice is made once, at run time.
#if NW_SCAN_SSE2 && defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
// The AVX2 functions are built with target attributes, so they compile on any x86-64 GCC build.
// They are only called after HasAvx2 confirms that the processor supports them.
#define NW_SCAN_AVX2 1
#endif

namespace nw::search
{
namespace
{

// How common a byte is in source code and prose, 0 (never) to 255 (everywhere). The finder anchors
// on the rarest units of a needle, so only the order matters.
constexpr std::array<std::uint8_t, 256> MakeByteFrequency()
{
    // Each class of byte overwrites the broader class before it, so later assignments win. For
    // example, a letter first gets the punctuation value 40 and then its letter value.
    std::array<std::uint8_t, 256> f {};
    for (auto& v : f)
        v = 4; // controls and bytes above 0x7F
    for (int c = 0x21; c < 0x7F; ++c)
        f[c] = 40; // punctuation
    constexpr char kLower[] = "etaoinsrhldcumfpgwybvkxjqz";
    for (int i = 0; i < 26; ++i) {
        // Letters in the listed order step down by 5, so 'e' scores 200 and 'z' scores 75. Their
        // capitals step down by 2, so 'E' scores 90 and 'Z' scores 40.
        f[static_cast<unsigned char>(kLower[i])] = static_cast<std::uint8_t>(200 - 5 * i);
        f[static_cast<unsigned char>(kLower[i] - 32)] = static_cast<std::uint8_t>(90 - 2 * i);
    }
    for (int c = '0'; c <= '9'; ++c)
        f[c] = c <= '1' ? 80 : 60;
    for (unsigned char c : std::string_view("_()\";,.=/*-{}<>"))
        f[c] = 110;
    // Space is given the highest score, so it becomes an anchor only when no other unit of the
    // needle scores lower.
    f[' '] = 255;
    f['\n'] = 150;
    f['\t'] = 120;
    f['\r'] = 60;
    return f;
}
constexpr auto kByteFrequency = MakeByteFrequency();

template <class Ch> unsigned Frequency(Ch unit) noexcept
{
    // The cast to unsigned makes a char above 0x7F index 128–255 rather than a negative position.
    const auto u = static_cast<std::make_unsigned_t<Ch>>(unit);
    // UTF-16 units below 0x80 use the byte table. Every higher unit scores 20: rarer than most
    // ASCII text, but commoner than control bytes at 4.
    if constexpr (sizeof(Ch) == 1)
        return kByteFrequency[u];
    else
        return u < 0x80 ? kByteFrequency[u] : 20;
}

#if NW_SCAN_SSE2
// One bit per unit of the 16 bytes at `p` that equals `unit`: bit i for byte i, bit 2i for unit i.
inline unsigned EqualMask(const char* p, char unit) noexcept
{
    // This is an unaligned load of 16 bytes, so callers must keep p+15 inside the text; their loop
    // bounds ensure this.
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(unit))));
}
inline unsigned EqualMask(const char16_t* p, char16_t unit) noexcept
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i eq = _mm_cmpeq_epi16(v, _mm_set1_epi16(static_cast<short>(unit)));
    // A 16-bit match sets both of its bytes, so movemask yields two bits per unit, and 0x5555
    // keeps only the low bit. For example, a match at unit 3 sets bits 6 and 7; bit 6 is kept, and
    // callers divide by kBitsPerUnit to get 6/2 = 3.
    return static_cast<unsigned>(_mm_movemask_epi8(eq)) & 0x5555u;
}
// This gives 16 lanes per register for char and 8 for char16_t.
template <class Ch> constexpr std::size_t kLanes = 16 / sizeof(Ch);
template <class Ch> constexpr unsigned kBitsPerUnit = sizeof(Ch);
#endif

#if NW_SCAN_AVX2
bool HasAvx2() noexcept
{
    // The static local means the processor is queried only once, on the first call.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// Up to four byte values to compare thirty-two bytes with at once.
struct Forms32 {
    __m256i v[4];
    int count;
};

// The byte comparisons against each of the first `count` forms are ORed together, so a byte equal
// to any case form sets its bit i.
__attribute__((target("avx2"))) inline unsigned Mask32(const Forms32& forms, const char* p) noexcept
{
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    __m256i eq = _mm256_cmpeq_epi8(v, forms.v[0]);
    for (int f = 1; f < forms.count; ++f)
        eq = _mm256_or_si256(eq, _mm256_cmpeq_epi8(v, forms.v[f]));
    return static_cast<unsigned>(_mm256_movemask_epi8(eq));
}

__attribute__((target("avx2"))) Forms32 MakeForms32(const char* forms, int count) noexcept
{
    Forms32 f {};
    f.count = count;
    for (int i = 0; i < count; ++i)
        f.v[i] = _mm256_set1_epi8(forms[i]);
    return f;
}

// The two-anchor scan over starts [i, last]; leaves `i` where a narrower scan should go on when
// nothing matched. `matches(at)` checks the whole needle.
template <class Matches>
__attribute__((target("avx2"))) std::size_t AnchorScan32(const char* base, std::size_t& i, std::size_t last,
    const char* forms1, int count1, std::size_t offset1, const char* forms2, int count2, std::size_t offset2,
    const Matches& matches) noexcept
{
    const Forms32 first = MakeForms32(forms1, count1), second = MakeForms32(forms2, count2);
    // Requiring i+32 <= last+1 keeps all 32 starts at or below `last`, so every load reads only
    // within the text. For example, with size 100 and m 4, last is 96: blocks start at 0, 32 and
    // 64, and i stays at 96 for the narrower loop.
    for (; i + 32 <= last + 1; i += 32) {
        unsigned mask = Mask32(first, base + i + offset1);
        // If the first anchor finds nothing in the block, the load for the second anchor is
        // skipped.
        if (mask == 0) continue;
        mask &= Mask32(second, base + i + offset2);
        while (mask != 0) {
            // Candidates are tried from the lowest bit upward, so the earliest start wins. The
            // expression mask &= mask-1 then drops the bit just tried.
            const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(mask));
            if (matches(at)) return at;
            mask &= mask - 1;
        }
    }
    return kNotFound;
}
#endif

template <class Ch>
std::size_t FindUnitImpl(std::basic_string_view<Ch> text, std::size_t from, Ch unit) noexcept
{
    if constexpr (sizeof(Ch) == 1) {
        // A byte search is handed to memchr, which also avoids reading beyond the end of the text.
        if (from >= text.size()) return kNotFound;
        const void* hit = std::memchr(text.data() + from, unit, text.size() - from);
        return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) : kNotFound;
    } else {
        std::size_t i = from;
#if NW_SCAN_SSE2
        // The vector loop stops at the last full block, and the scalar loop continues from that
        // same i.
        for (; i + kLanes<Ch> <= text.size(); i += kLanes<Ch>)
            if (const unsigned m = EqualMask(text.data() + i, unit))
                return i + static_cast<std::size_t>(__builtin_ctz(m)) / kBitsPerUnit<Ch>;
#endif
        for (; i < text.size(); ++i)
            if (text[i] == unit) return i;
        return kNotFound;
    }
}

template <class Ch>
std::size_t CountUnitImpl(std::basic_string_view<Ch> text, std::size_t from, std::size_t to, Ch unit) noexcept
{
    // `to` is clamped to the text size. A `from` at or beyond `to` gives 0, because no loop runs.
    to = std::min(to, text.size());
    std::size_t count = 0;
    std::size_t i = from;
#if NW_SCAN_SSE2
    // Matches are subtracted as -1 into per-lane counters, which are summed before they can
    // overflow: no population count, which this target would have to call a library for.
    const __m128i zero = _mm_setzero_si128();
    // For bytes, _mm_sad_epu8 against zero adds each group of eight byte lanes into 16-bit parts 0
    // and 4, and leaves the other parts at zero. For UTF-16, the eight 16-bit lanes are added
    // directly.
    const auto sum = [&](__m128i lanes) {
        alignas(16) std::uint16_t parts[8];
        if constexpr (sizeof(Ch) == 1) lanes = _mm_sad_epu8(lanes, zero);
        _mm_store_si128(reinterpret_cast<__m128i*>(parts), lanes);
        for (const auto p : parts)
            count += p;
    };
    // A lane grows by at most 1 per round, so after 255 rounds a byte lane holds at most 255 and
    // never wraps around.
    constexpr int kFlushEvery = 255;
    __m128i lanes = zero;
    int rounds = 0;
    for (; i + kLanes<Ch> <= to; i += kLanes<Ch>) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        if constexpr (sizeof(Ch) == 1)
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(v, _mm_set1_epi8(unit)));
        else
            lanes = _mm_sub_epi16(lanes, _mm_cmpeq_epi16(v, _mm_set1_epi16(static_cast<short>(unit))));
        if (++rounds == kFlushEvery) {
            sum(lanes);
            lanes = zero;
            rounds = 0;
        }
    }
    // This adds the counts from the rounds left over since the last flush.
    sum(lanes);
#endif
    for (; i < to; ++i)
        count += text[i] == unit;
    return count;
}

template <class Ch>
std::size_t AfterLastUnitImpl(
    std::basic_string_view<Ch> text, std::size_t floor, std::size_t before, Ch unit) noexcept
{
    // The result is the index just past the last `unit` in [floor, before), or `floor` if there is
    // none. For example, "ab\ncd" with floor 0, before 5 and '\n' gives 3.
    before = std::min(before, text.size());
#if defined(__GLIBC__)
    // glibc's memrchr handles bytes. Other C libraries and UTF-16 text use the backward loop
    // below.
    if constexpr (sizeof(Ch) == 1) {
        if (before <= floor) return floor;
        const void* hit = memrchr(text.data() + floor, unit, before - floor);
        return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) + 1 : floor;
    }
#endif
    for (std::size_t i = before; i > floor; --i)
        if (text[i - 1] == unit) return i;
    return floor;
}

} // namespace

// These wrappers give the header non-template entry points, one per unit type, over the shared
// implementations.
std::size_t FindUnit(std::string_view text, std::size_t from, char unit) noexcept
{
    return FindUnitImpl(text, from, unit);
}
std::size_t FindUnit(std::u16string_view text, std::size_t from, char16_t unit) noexcept
{
    return FindUnitImpl(text, from, unit);
}
std::size_t CountUnit(std::string_view text, std::size_t from, std::size_t to, char unit) noexcept
{
    return CountUnitImpl(text, from, to, unit);
}
std::size_t CountUnit(std::u16string_view text, std::size_t from, std::size_t to, char16_t unit) noexcept
{
    return CountUnitImpl(text, from, to, unit);
}
std::size_t AfterLastUnit(std::string_view text, std::size_t floor, std::size_t before, char unit) noexcept
{
    return AfterLastUnitImpl(text, floor, before, unit);
}
std::size_t AfterLastUnit(
    std::u16string_view text, std::size_t floor, std::size_t before, char16_t unit) noexcept
{
    return AfterLastUnitImpl(text, floor, before, unit);
}

// The function accepts 0x20–0x7E plus tab, LF and CR, and returns true for empty input.
bool IsPlainAscii(std::string_view bytes) noexcept
{
    const auto plain
        = [](unsigned char c) { return (c >= 0x20 && c < 0x7F) || c == '\t' || c == '\n' || c == '\r'; };
    std::size_t i = 0;
#if NW_SCAN_SSE2
    const __m128i space = _mm_set1_epi8(0x20), del = _mm_set1_epi8(0x7F);
    const __m128i tab = _mm_set1_epi8('\t'), lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    const auto bad = [&](std::size_t at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + at));
        // Signed compare: bytes from 0x80 count as below the space too.
        const __m128i outside = _mm_or_si128(_mm_cmplt_epi8(v, space), _mm_cmpeq_epi8(v, del));
        const __m128i allowed = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(v, lf)), _mm_cmpeq_epi8(v, cr));
        // The three allowed control bytes lie below space, so they are also set in `outside`;
        // andnot clears them again.
        return _mm_andnot_si128(allowed, outside);
    };
    // Four blocks per test: a file is read through once, and the branch is taken once per 64 bytes.
    for (; i + 64 <= bytes.size(); i += 64) {
        const __m128i any
            = _mm_or_si128(_mm_or_si128(bad(i), bad(i + 16)), _mm_or_si128(bad(i + 32), bad(i + 48)));
        if (_mm_movemask_epi8(any) != 0) return false;
    }
    for (; i + 16 <= bytes.size(); i += 16)
        if (_mm_movemask_epi8(bad(i)) != 0) return false;
#endif
    for (; i < bytes.size(); ++i)
        if (!plain(static_cast<unsigned char>(bytes[i]))) return false;
    return true;
}

const std::array<char16_t, 0x10000>& Utf16Fold() noexcept
{
    // The 65536-entry table maps every UTF-16 unit through ToLower. It is built on the heap once,
    // on the first call, and kept alive by the static pointer.
    static const auto table = [] {
        auto t = std::make_unique<std::array<char16_t, 0x10000>>();
        for (std::size_t u = 0; u < t->size(); ++u)
            (*t)[u] = ToLower(static_cast<char16_t>(u));
        return t;
    }();
    return *table;
}

template <class Ch>
LiteralFinder<Ch>::LiteralFinder(View needle, const FoldTable* fold)
    : m_needle(needle)
    , m_fold(fold)
{
    using U = std::make_unsigned_t<Ch>;
    // The needle is folded once here, so Matches only has to fold the text side.
    if (m_fold)
        for (auto& c : m_needle)
            c = static_cast<Ch>((*m_fold)[static_cast<U>(c)]);
    if (m_needle.empty()) return;

    // The function collects every unit that folds to the given folded unit, so the vector anchors
    // test all of its case forms. If there are more forms than Anchor holds, it returns a count of
    // 0, and Find then uses the scalar search.
    const auto formsOf = [this](Ch unit) {
        Anchor a;
        if (!m_fold) {
            a.forms[0] = unit;
            a.count = 1;
            return a;
        }
        for (std::size_t x = 0; x < m_fold->size(); ++x) {
            if ((*m_fold)[x] != static_cast<U>(unit)) continue;
            if (a.count == static_cast<int>(a.forms.size())) return Anchor {}; // too many forms to steer by
            a.forms[a.count++] = static_cast<Ch>(x);
        }
        return a;
    };
    const auto score = [&](std::size_t i) {
        const auto u = static_cast<U>(m_needle[i]);
        unsigned s = Frequency(m_needle[i]);
        // With folding, a lowercase letter also adds its capital's score, because both forms count
        // as hits. For example, 'e' scores 200 + 90 = 290.
        if (m_fold && u >= 'a' && u <= 'z') s += Frequency(static_cast<Ch>(u - 32));
        return s;
    };
    // The rarest unit, then the rarest other place, preferring another value: two anchors of the same
    // value filter little on a run like "aaa".
    std::size_t best = 0;
    // The strict < keeps the earliest position when two scores tie.
    for (std::size_t i = 1; i < m_needle.size(); ++i)
        if (score(i) < score(best)) best = i;
    // The key puts different values before equal ones (false < true), then orders by score. For
    // example, in "aab" 'b' (100) is best, and second is index 0 'a' (190).
    const auto secondKey = [&](std::size_t i) { return std::pair(m_needle[i] == m_needle[best], score(i)); };
    // A one-unit needle never enters the loop, so both anchors share offset 0.
    std::size_t second = best;
    for (std::size_t i = 0; i < m_needle.size(); ++i)
        if (i != best && (second == best || secondKey(i) < secondKey(second))) second = i;
    m_first = formsOf(m_needle[best]);
    m_first.offset = best;
    m_second = formsOf(m_needle[second]);
    m_second.offset = second;
}

template <class Ch> bool LiteralFinder<Ch>::Matches(const Ch* at) const noexcept
{
    using U = std::make_unsigned_t<Ch>;
    // Without folding, the whole needle is compared byte for byte.
    if (!m_fold) return std::memcmp(at, m_needle.data(), m_needle.size() * sizeof(Ch)) == 0;
    for (std::size_t i = 0; i < m_needle.size(); ++i)
        if (static_cast<Ch>((*m_fold)[static_cast<U>(at[i])]) != m_needle[i]) return false;
    return true;
}

template <class Ch> std::size_t LiteralFinder<Ch>::FindScalar(View text, std::size_t from) const noexcept
{
    // This brute-force search is used when an anchor has too many case forms.
    for (std::size_t i = from; i + m_needle.size() <= text.size(); ++i)
        if (Matches(text.data() + i)) return i;
    return kNotFound;
}

template <class Ch> std::size_t LiteralFinder<Ch>::Find(View text, std::size_t from) const noexcept
{
    const std::size_t m = m_needle.size();
    // An empty needle matches at `from`, provided `from` is no further than the end of the text.
    if (m == 0) return from <= text.size() ? from : kNotFound;
    // The size check comes first, so the subtraction size-m cannot wrap.
    if (text.size() < m || from > text.size() - m) return kNotFound;
    if (m_first.count == 0 || m_second.count == 0) return FindScalar(text, from);
    if (m == 1 && m_first.count == 1) return FindUnit(text, from, m_first.forms[0]);

    const std::size_t last = text.size() - m; // the last possible start
    const Ch* base = text.data();
    std::size_t i = from;
#if NW_SCAN_AVX2
    // Only byte text uses AVX2. When it finds nothing, `i` has already moved past the blocks it
    // scanned, and SSE2 continues from there.
    if constexpr (sizeof(Ch) == 1) {
        if (HasAvx2()) {
            const auto matches = [&](std::size_t at) { return Matches(base + at); };
            const std::size_t at = AnchorScan32(base, i, last, m_first.forms.data(), m_first.count,
                m_first.offset, m_second.forms.data(), m_second.count, m_second.offset, matches);
            if (at != kNotFound) return at;
        }
    }
#endif
#if NW_SCAN_SSE2
    const auto anchorMask = [](const Anchor& a, const Ch* p) {
        unsigned mask = EqualMask(p, a.forms[0]);
        for (int f = 1; f < a.count; ++f)
            mask |= EqualMask(p, a.forms[f]);
        return mask;
    };
    // The bound works as in AnchorScan32, with 16 or 8 lanes: every start in a block is at or
    // below `last`.
    for (; i + kLanes<Ch> <= last + 1; i += kLanes<Ch>) {
        unsigned mask = anchorMask(m_first, base + i + m_first.offset);
        if (mask == 0) continue;
        mask &= anchorMask(m_second, base + i + m_second.offset);
        while (mask != 0) {
            const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(mask)) / kBitsPerUnit<Ch>;
            if (Matches(base + at)) return at;
            mask &= mask - 1;
        }
    }
#endif
    // This handles the fewer than one block of starts that are left, or every start when SSE2 is
    // absent.
    for (; i <= last; ++i)
        if (Matches(base + i)) return i;
    return kNotFound;
}

// The member definitions live only in this file, so char and char16_t are the only unit types
// LiteralFinder can be used with.
template class LiteralFinder<char>;
template class LiteralFinder<char16_t>;

} // namespace nw::search
