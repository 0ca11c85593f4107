// File classification, line-end detection and the transcoding loops behind the decode and encode calls.
#include "base/core/FileCodec.h"

#include "base/core/Utf8.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define NW_CODEC_SSE2 1
#endif

namespace nw
{
namespace
{

// char16_t text in memory and UTF-16LE file bytes go through the same loops, read as little-endian bytes.
static_assert(std::endian::native == std::endian::little, "the codec reads char16_t text as UTF-16LE bytes");

constexpr std::size_t kSniffBytes = 64 * 1024; // even, so a UTF-16 sample never ends inside a unit
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";
constexpr char32_t kReplacement = 0xFFFD;

inline unsigned Byte(const char* p) noexcept
{
    return static_cast<unsigned char>(*p);
}
inline unsigned Unit(const char* p) noexcept
{
    return Byte(p) | (Byte(p + 1) << 8);
}
inline bool IsHighSurrogate(unsigned u) noexcept
{
    return u >= 0xD800 && u <= 0xDBFF;
}
inline bool IsLowSurrogate(unsigned u) noexcept
{
    return u >= 0xDC00 && u <= 0xDFFF;
}

// Block primitives over 16 bytes: the bulk copy of ASCII runs that makes the codec fast. Masks have
// one bit per byte (or per 16-bit unit) that the scalar path must look at.
#ifdef NW_CODEC_SSE2
inline __m128i Load(const char* p) noexcept
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline unsigned HighBytes(const char* p) noexcept
{
    return static_cast<unsigned>(_mm_movemask_epi8(Load(p)));
}
inline unsigned SpecialBytes(const char* p) noexcept // >= 0x80, CR or LF
{
    const __m128i v = Load(p);
    const __m128i eol
        = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(v, eol)));
}
inline unsigned EolBytesIn(const char* p) noexcept // CR or LF
{
    const __m128i v = Load(p);
    return static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')))));
}
inline unsigned UnitMask(__m128i plain) noexcept // plain units are all-ones; returns the others
{
    return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(plain, plain))) & 0xFF;
}
inline __m128i AsciiUnits(__m128i v) noexcept
{
    return _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xFF80))), _mm_setzero_si128());
}
inline unsigned NonAsciiUnits(const char* p) noexcept
{
    return UnitMask(AsciiUnits(Load(p)));
}
inline unsigned SpecialUnits(const char* p) noexcept // >= 0x80, CR or LF
{
    const __m128i v = Load(p);
    const __m128i eol
        = _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('\r')), _mm_cmpeq_epi16(v, _mm_set1_epi16('\n')));
    return UnitMask(_mm_andnot_si128(eol, AsciiUnits(v)));
}
// 8 units to 8 bytes; only the ASCII prefix of the result is used.
inline void NarrowUnits(const char* p, char* out) noexcept
{
    const __m128i v = Load(p);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(v, v));
}
// 16 bytes to 16 little-endian units (32 bytes).
inline void WidenBytes(const char* p, char* out) noexcept
{
    const __m128i v = Load(p);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(v, _mm_setzero_si128()));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_unpackhi_epi8(v, _mm_setzero_si128()));
}
#else
inline unsigned HighBytes(const char* p) noexcept
{
    unsigned m = 0;
    for (unsigned k = 0; k < 16; ++k)
        m |= (Byte(p + k) >> 7) << k;
    return m;
}
inline unsigned SpecialBytes(const char* p) noexcept
{
    unsigned m = 0;
    for (unsigned k = 0; k < 16; ++k) {
        const unsigned b = Byte(p + k);
        m |= static_cast<unsigned>(b >= 0x80 || b == '\r' || b == '\n') << k;
    }
    return m;
}
inline unsigned EolBytesIn(const char* p) noexcept
{
    unsigned m = 0;
    for (unsigned k = 0; k < 16; ++k)
        m |= static_cast<unsigned>(p[k] == '\r' || p[k] == '\n') << k;
    return m;
}
inline unsigned NonAsciiUnits(const char* p) noexcept
{
    unsigned m = 0;
    for (unsigned k = 0; k < 8; ++k)
        m |= static_cast<unsigned>(Unit(p + 2 * k) >= 0x80) << k;
    return m;
}
inline unsigned SpecialUnits(const char* p) noexcept
{
    unsigned m = 0;
    for (unsigned k = 0; k < 8; ++k) {
        const unsigned u = Unit(p + 2 * k);
        m |= static_cast<unsigned>(u >= 0x80 || u == '\r' || u == '\n') << k;
    }
    return m;
}
inline void NarrowUnits(const char* p, char* out) noexcept
{
    for (unsigned k = 0; k < 8; ++k)
        out[k] = p[2 * k];
}
inline void WidenBytes(const char* p, char* out) noexcept
{
    for (unsigned k = 0; k < 16; ++k) {
        out[2 * k] = p[k];
        out[2 * k + 1] = 0;
    }
}
#endif

void Note(CodecIssues& issues, std::size_t offset) noexcept
{
    if (issues.count++ == 0) issues.firstOffset = offset;
}

// The output: a string (bytes) or u16string (units). The loops write into a small staging buffer that
// stays in cache, through a cursor kept in a local variable (a cursor in an object would be stored and
// reloaded around every byte, since a char store may alias anything), and the stage is appended to the
// string in 64 KiB blocks. The string is reserved, never resized first: zero-filling it would write
// every output byte twice.
template <class Str> class Sink
{
public:
    using Unit = typename Str::value_type;
    static constexpr std::size_t kMargin = 64; // the most one step of a loop writes
    static constexpr std::size_t kStage = 64 * 1024;

    // Writes after what `s` already holds (a BOM).
    Sink(Str& s, std::size_t estimateBytes)
        : m_s(s)
        , m_start(s.size())
        , m_stage(new Unit[(kStage + kMargin) / sizeof(Unit)])
    {
        m_s.reserve(m_start + estimateBytes / sizeof(Unit));
    }
    // The stage holds real Units written through char pointers, which may alias them.
    char* Begin() const noexcept { return reinterpret_cast<char*>(m_stage.get()); }
    char* End() const noexcept { return Begin() + kStage + kMargin; }
    // Moves the staged output to the string; returns the cursor for what follows.
    char* Flush(char* d)
    {
        m_s.append(m_stage.get(), static_cast<std::size_t>(d - Begin()) / sizeof(Unit));
        return Begin();
    }
    // Drops everything written so far, to start over.
    char* Restart()
    {
        m_s.resize(m_start);
        return Begin();
    }

private:
    Str& m_s;
    std::size_t m_start;
    std::unique_ptr<Unit[]> m_stage;
};

// Keeps a loop's cursor and the end of the stage in locals.
template <class Str> struct Cursor {
    explicit Cursor(Sink<Str>& sink)
        : s(sink)
        , d(sink.Begin())
        , end(sink.End())
    {
    }
    void Room()
    {
        if (static_cast<std::size_t>(end - d) < Sink<Str>::kMargin) d = s.Flush(d);
    }
    void Restart() { d = s.Restart(); }
    void Finish() { s.Flush(d); }
    Sink<Str>& s;
    char* d;
    char* end;
};

// The line break a writer emits, already in its encoding.
struct EolBytes {
    char bytes[4] = {};
    std::size_t size = 0;
};

EolBytes MakeEol(LineEndMode mode, bool utf16)
{
    const std::string_view text = mode == LineEndMode::Cr ? "\r" : mode == LineEndMode::Lf ? "\n" : "\r\n";
    EolBytes eol;
    for (char c : text) {
        eol.bytes[eol.size++] = c;
        if (utf16) eol.bytes[eol.size++] = 0;
    }
    return eol;
}

inline void PutUtf8(char*& d, char32_t cp) noexcept
{
    if (cp < 0x10000) {
        // The one-, two- and three-byte forms are built side by side and one is chosen, so text that
        // mixes scripts does not mispredict; four bytes are always stored, the cursor moves by the length.
        const std::uint32_t two = (0xC0 | (cp >> 6)) | ((0x80 | (cp & 0x3F)) << 8);
        const std::uint32_t three
            = (0xE0 | (cp >> 12)) | ((0x80 | ((cp >> 6) & 0x3F)) << 8) | ((0x80 | (cp & 0x3F)) << 16);
        const std::uint32_t bytes = cp < 0x80 ? cp : cp < 0x800 ? two : three;
        std::memcpy(d, &bytes, 4);
        d += 1 + (cp >= 0x80) + (cp >= 0x800);
    } else {
        d[0] = static_cast<char>(0xF0 | (cp >> 18));
        d[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        d[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        d[3] = static_cast<char>(0x80 | (cp & 0x3F));
        d += 4;
    }
}

inline void PutUnit(char*& d, unsigned u) noexcept
{
    d[0] = static_cast<char>(u & 0xFF);
    d[1] = static_cast<char>(u >> 8);
    d += 2;
}

inline void PutUtf16(char*& d, char32_t cp) noexcept
{
    // Both units are always stored and the cursor moves by one or two: no branch on the plane.
    const bool pair = cp >= 0x10000;
    const char32_t v = cp - 0x10000;
    PutUnit(d, pair ? 0xD800 + (v >> 10) : cp);
    PutUnit(d, 0xDC00 + (v & 0x3FF));
    d -= pair ? 0 : 2;
}

// Writers: what the readers below call, each with the cursor, which has room for kMargin bytes.
// Bytes16/Units8 copy a whole block of 16 bytes (8 units) but keep only the ASCII `run` at its start.
// Bad records a problem and writes the replacement: U+FFFD when decoding, '?' when encoding.
struct WriterBase {
    char32_t replacement;
    CodecIssues* issues;
    EolBytes eol;
    void Note(std::size_t offset) const noexcept { nw::Note(*issues, offset); }
    void Eol(char*& d) const noexcept
    {
        std::memcpy(d, eol.bytes, 4);
        d += eol.size;
    }
};

struct Utf8Writer : WriterBase {
    static constexpr bool kCopiesUtf8 = true; // well-formed UTF-8 input passes through unchanged
    static void Bytes16(char*& d, const char* p, std::size_t run) noexcept
    {
        std::memcpy(d, p, 16);
        d += run;
    }
    static void Units8(char*& d, const char* p, std::size_t run) noexcept
    {
        NarrowUnits(p, d);
        d += run;
    }
    static void Ascii(char*& d, unsigned c) noexcept { *d++ = static_cast<char>(c); }
    static void Utf8Seq(char*& d, const char* p, std::size_t len, char32_t, std::size_t) noexcept
    {
        d[0] = p[0]; // never read past the sequence: it may end the input
        if (len > 1) d[1] = p[1];
        if (len > 2) d[2] = p[2];
        if (len > 3) d[3] = p[3];
        d += len;
    }
    static void AnsiByte(char*& d, const CodePageTable& t, unsigned b) noexcept
    {
        std::memcpy(d, t.toUtf8[b].data() + 1, 3);
        d += t.toUtf8[b][0];
    }
    static void CodePoint(char*& d, char32_t cp, std::size_t) noexcept { PutUtf8(d, cp); }
    void Surrogate(char*& d, unsigned, std::size_t offset) const noexcept { Bad(d, offset); }
    void Bad(char*& d, std::size_t offset) const noexcept
    {
        Note(offset);
        PutUtf8(d, replacement);
    }
};

struct Utf16Writer : WriterBase {
    static constexpr bool kCopiesUtf8 = false;
    static void Bytes16(char*& d, const char* p, std::size_t run) noexcept
    {
        WidenBytes(p, d);
        d += 2 * run;
    }
    static void Units8(char*& d, const char* p, std::size_t run) noexcept
    {
        std::memcpy(d, p, 16);
        d += 2 * run;
    }
    static void Ascii(char*& d, unsigned c) noexcept { PutUnit(d, c); }
    static void Utf8Seq(char*& d, const char*, std::size_t, char32_t cp, std::size_t) noexcept
    {
        PutUtf16(d, cp);
    }
    static void AnsiByte(char*& d, const CodePageTable& t, unsigned b) noexcept
    {
        PutUnit(d, t.toUnicode[b]);
    }
    static void CodePoint(char*& d, char32_t cp, std::size_t) noexcept { PutUtf16(d, cp); }
    // UTF-16 holds a lone surrogate as it is: a file that has one is saved back unchanged.
    static void Surrogate(char*& d, unsigned u, std::size_t) noexcept { PutUnit(d, u); }
    void Bad(char*& d, std::size_t offset) const noexcept
    {
        Note(offset);
        PutUtf16(d, replacement);
    }
};

struct AnsiWriter : WriterBase {
    static constexpr bool kCopiesUtf8 = false;
    const CodePageTable* table;
    static void Bytes16(char*& d, const char* p, std::size_t run) noexcept
    {
        std::memcpy(d, p, 16);
        d += run;
    }
    static void Units8(char*& d, const char* p, std::size_t run) noexcept
    {
        NarrowUnits(p, d);
        d += run;
    }
    static void Ascii(char*& d, unsigned c) noexcept { *d++ = static_cast<char>(c); }
    void Utf8Seq(char*& d, const char*, std::size_t, char32_t cp, std::size_t offset) const noexcept
    {
        CodePoint(d, cp, offset);
    }
    void CodePoint(char*& d, char32_t cp, std::size_t offset) const noexcept
    {
        const int b = table->Encode(cp);
        if (b < 0) return Bad(d, offset);
        *d++ = static_cast<char>(b);
    }
    void Surrogate(char*& d, unsigned, std::size_t offset) const noexcept { Bad(d, offset); }
    void Bad(char*& d, std::size_t offset) const noexcept
    {
        Note(offset);
        *d++ = '?';
    }
};

// One character of text already known to be well-formed, ASCII included. With four readable bytes
// the length comes from a table and the code point from shifts: mixed scripts cost no mispredictions.
inline std::size_t DecodeValidSeq(const char* p, std::size_t avail, char32_t& cp) noexcept
{
    static constexpr unsigned char kLength[16] = { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 3, 4 };
    static constexpr unsigned char kLeadBits[5] = { 0, 0x7F, 0x1F, 0x0F, 0x07 };
    const unsigned b0 = Byte(p);
    const unsigned len = kLength[b0 >> 4];
    if (avail >= 4) {
        const char32_t all = ((b0 & kLeadBits[len]) << 18) | ((Byte(p + 1) & 0x3Fu) << 12)
            | ((Byte(p + 2) & 0x3Fu) << 6) | (Byte(p + 3) & 0x3Fu);
        cp = all >> (6 * (4 - len));
        return len;
    }
    cp = b0 & kLeadBits[len];
    for (unsigned k = 1; k < len; ++k)
        cp = (cp << 6) | (Byte(p + k) & 0x3F);
    return len;
}

// Readers. With kEol every line break goes to Eol() (a CR LF pair is one break); without it CR and LF
// are ordinary ASCII and the text keeps the file's breaks. `origin` shifts reported offsets (a skipped
// BOM). kValid: the caller has checked that the input is well-formed, so sequences need no checks and
// a writer that copies UTF-8 only has to stop at line breaks.
template <bool kEol, bool kValid, class Out, class Str>
void ReadUtf8(std::string_view in, std::size_t origin, const Out& out, Cursor<Str>& c)
{
    const char* p = in.data();
    const std::size_t n = in.size();
    std::size_t i = 0;
    const auto eol = [&](unsigned b) {
        out.Eol(c.d);
        i += (b == '\r' && i + 1 < n && p[i + 1] == '\n') ? 2 : 1;
    };
    // The character at i: one the block scan stopped at, the one after an ASCII run (well-formed
    // input), or any character of the last few bytes.
    const auto one = [&] {
        const unsigned b = Byte(p + i);
        if (kEol && (b == '\r' || b == '\n')) return eol(b);
        char32_t cp;
        if constexpr (kValid) {
            const std::size_t len = DecodeValidSeq(p + i, n - i, cp);
            out.Utf8Seq(c.d, p + i, len, cp, origin + i);
            i += len;
        } else if (b < 0x80) {
            out.Ascii(c.d, b);
            ++i;
        } else {
            std::size_t bad;
            if (const std::size_t len = utf8::DecodeOne(p + i, n - i, cp, bad)) {
                out.Utf8Seq(c.d, p + i, len, cp, origin + i);
                i += len;
            } else {
                out.Bad(c.d, origin + i);
                i += bad;
            }
        }
    };
    // Each step copies the ASCII run of a 16-byte block and then takes the character that ends it,
    // whatever it is, in the same step: the loop has no branch on the text but the line breaks.
    if constexpr (kValid) {
        while (n - i >= 20) {
            c.Room();
            unsigned mask;
            if constexpr (kEol && Out::kCopiesUtf8)
                mask = EolBytesIn(p + i);
            else
                mask = kEol ? SpecialBytes(p + i) : HighBytes(p + i);
            const std::size_t run = mask ? static_cast<std::size_t>(std::countr_zero(mask)) : 16;
            out.Bytes16(c.d, p + i, run);
            i += run;
            if constexpr (kEol && Out::kCopiesUtf8) {
                if (mask != 0) eol(Byte(p + i));
            } else {
                one();
            }
        }
    }
    while (n - i >= 16) {
        c.Room();
        const unsigned mask = kEol ? SpecialBytes(p + i) : HighBytes(p + i);
        const std::size_t run = mask ? static_cast<std::size_t>(std::countr_zero(mask)) : 16;
        out.Bytes16(c.d, p + i, run);
        i += run;
        if (mask != 0) one();
    }
    while (i < n) {
        c.Room();
        one();
    }
}

// Calls `convert(piece, offset)` on pieces of about 64 KiB of UTF-8 after validating each one, so a
// piece is read from memory once and converted while it is still in cache. Pieces end at character
// boundaries and never between CR and LF. False at the first ill-formed piece.
template <class Convert> bool ForEachValidPiece(std::string_view s, Convert&& convert)
{
    constexpr std::size_t kPiece = 64 * 1024;
    for (std::size_t start = 0; start < s.size();) {
        std::size_t end = std::min(s.size(), start + kPiece);
        if (end < s.size()) {
            for (int k = 0; k < 3 && (Byte(&s[end]) & 0xC0) == 0x80; ++k)
                --end;
            if (s[end - 1] == '\r' && s[end] == '\n') ++end;
        }
        const std::string_view piece = s.substr(start, end - start);
        if (!utf8::IsWellFormed(piece)) return false;
        convert(piece, start);
        start = end;
    }
    return true;
}

// Well-formed input takes the unchecked loops piece by piece; otherwise the checked loop starts over.
template <bool kEol, class Out, class Str>
void ConvertUtf8(std::string_view in, std::size_t origin, const Out& out, Sink<Str>& sink)
{
    Cursor<Str> c(sink);
    const bool valid = ForEachValidPiece(in,
        [&](std::string_view piece, std::size_t at) { ReadUtf8<kEol, true>(piece, origin + at, out, c); });
    if (!valid) {
        c.Restart();
        *out.issues = {}; // what the valid pieces reported is reported again
        ReadUtf8<kEol, false>(in, origin, out, c);
    }
    c.Finish();
}

// `unitShift` 0 reports byte offsets (a file), 1 reports unit offsets (char16_t text).
template <bool kEol, class Out, class Str>
void ReadUtf16Le(std::string_view in, std::size_t origin, unsigned unitShift, const Out& out, Sink<Str>& sink)
{
    const char* p = in.data();
    const std::size_t n = in.size();
    Cursor<Str> c(sink);
    std::size_t i = 0;
    const auto one = [&] {
        const unsigned u = Unit(p + i);
        const std::size_t offset = origin + (i >> unitShift);
        if (kEol && (u == '\r' || u == '\n')) {
            out.Eol(c.d);
            i += (u == '\r' && i + 4 <= n && Unit(p + i + 2) == '\n') ? 4 : 2;
        } else if (!IsHighSurrogate(u) && !IsLowSurrogate(u)) {
            out.CodePoint(c.d, u, offset);
            i += 2;
        } else if (IsHighSurrogate(u) && i + 4 <= n && IsLowSurrogate(Unit(p + i + 2))) {
            out.CodePoint(c.d, 0x10000 + ((u - 0xD800) << 10) + (Unit(p + i + 2) - 0xDC00), offset);
            i += 4;
        } else {
            out.Surrogate(c.d, u, offset);
            i += 2;
        }
    };
    while (n - i >= 18) { // a block and the unit after its ASCII run
        c.Room();
        const unsigned mask = kEol ? SpecialUnits(p + i) : NonAsciiUnits(p + i);
        const std::size_t run = mask ? static_cast<std::size_t>(std::countr_zero(mask)) : 8;
        out.Units8(c.d, p + i, run);
        i += 2 * run;
        one();
    }
    while (i + 2 <= n) {
        c.Room();
        one();
    }
    c.Room();
    if (i < n) out.Bad(c.d, origin + (i >> unitShift)); // an odd trailing byte
    c.Finish();
}

template <class Out, class Str>
void ReadAnsi(std::string_view in, const CodePageTable& table, const Out& out, Sink<Str>& sink)
{
    const char* p = in.data();
    const std::size_t n = in.size();
    Cursor<Str> c(sink);
    std::size_t i = 0;
    while (n - i >= 17) { // a block and the byte after its ASCII run
        c.Room();
        const unsigned mask = HighBytes(p + i);
        const std::size_t run = mask ? static_cast<std::size_t>(std::countr_zero(mask)) : 16;
        out.Bytes16(c.d, p + i, run);
        i += run;
        out.AnsiByte(c.d, table, Byte(p + i++));
    }
    while (i < n) {
        c.Room();
        out.AnsiByte(c.d, table, Byte(p + i++));
    }
    c.Finish();
}

bool IsTextControl(unsigned c) noexcept
{
    // Tab, LF, VT, FF, CR, and the DOS end-of-file mark and ESC that old text files and logs carry.
    return (c >= 0x09 && c <= 0x0D) || c == 0x1A || c == 0x1B;
}

bool IsOddControl(unsigned c) noexcept
{
    return (c < 0x20 && !IsTextControl(c)) || c == 0x7F;
}

// UTF-16LE without BOM: many units below U+0100 (spaces and punctuation even in non-Latin text), almost
// no control characters, NUL units or broken surrogate pairs. Binary data with zero bytes fails the last.
bool LooksLikeUtf16Le(std::string_view sample) noexcept
{
    const std::size_t units = sample.size() / 2;
    std::size_t latin = 0, odd = 0;
    bool wantLow = false;
    for (std::size_t k = 0; k < units; ++k) {
        const unsigned u = Unit(sample.data() + 2 * k);
        if (wantLow) {
            wantLow = false;
            if (IsLowSurrogate(u)) continue;
            ++odd;
        }
        if (u < 0x100) {
            ++latin;
            odd += IsOddControl(u) ? 1 : 0;
        } else if (IsHighSurrogate(u)) {
            wantLow = true;
        } else if (IsLowSurrogate(u) || u >= 0xFFFE) {
            ++odd;
        }
    }
    return units != 0 && latin * 8 >= units && odd * 100 <= units;
}

bool TooManyControls(std::string_view sample) noexcept
{
    const auto odd
        = std::count_if(sample.begin(), sample.end(), [](char c) { return IsOddControl(Byte(&c)); });
    return static_cast<std::size_t>(odd) * 10 > sample.size();
}

template <class Text> EncodeResult Finish(EncodeResult result, Text text, const EncodeOptions& options)
{
    if (result.unrepresentable.count != 0) {
        result.firstPos = PositionOfOffset(text, result.unrepresentable.firstOffset);
        if (!options.lossy) std::string().swap(result.bytes);
    }
    return result;
}

std::string BomFor(const EncodingState& state)
{
    if (!state.bom || state.kind == EncodingKind::Ansi) return {};
    return std::string(state.kind == EncodingKind::Unicode ? kUtf16LeBom : kUtf8Bom);
}

// Skips the BOM of `kind` at the start of the bytes; returns how many bytes it had.
std::size_t SkipBom(std::string_view& bytes, EncodingKind kind) noexcept
{
    const std::string_view bom = kind == EncodingKind::Utf8 ? kUtf8Bom
        : kind == EncodingKind::Unicode                     ? kUtf16LeBom
                                                            : std::string_view {};
    if (bom.empty() || !bytes.starts_with(bom)) return 0;
    bytes.remove_prefix(bom.size());
    return bom.size();
}

template <class Text>
TextPos PositionIn(
    Text text, std::size_t offset, std::size_t (*units)(Text, std::size_t, std::size_t)) noexcept
{
    offset = std::min(offset, text.size());
    TextPos pos;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        if (text[i] == '\r' && i + 1 < offset && text[i + 1] == '\n') ++i;
        ++pos.line;
        lineStart = i + 1;
    }
    pos.col = static_cast<std::int32_t>(units(text, lineStart, offset));
    return pos;
}

} // namespace

std::optional<FileClass> PreFilterHead(std::string_view head, std::uint64_t fileSize) noexcept
{
    if (head.starts_with(kUtf8Bom)) return FileClass { FileNature::Utf8Text, true };
    if (head.starts_with(kUtf16LeBom)) return FileClass { FileNature::Utf16LeText, true };
    if (head.starts_with(kUtf16BeBom)) return FileClass { FileNature::NotText, true };
    const std::string_view sample = head.substr(0, kSniffBytes);
    // NUL bytes: UTF-16LE when they pair up as its text; otherwise a stray NUL in a text file is one
    // more control character, and only many of them make the file binary.
    if (sample.find('\0') != std::string_view::npos && fileSize % 2 == 0 && LooksLikeUtf16Le(sample))
        return FileClass { FileNature::Utf16LeText, false };
    if (TooManyControls(sample)) return FileClass { FileNature::NotText, false };
    return std::nullopt;
}

FileClass PreFilterFile(std::string_view bytes) noexcept
{
    if (const auto decided = PreFilterHead(bytes, bytes.size())) return *decided;
    bool multibyte = false;
    if (utf8::IsWellFormed(bytes, multibyte) && multibyte) return { FileNature::Utf8Text, false };
    return { FileNature::AnsiText, false };
}

void Utf8Classifier::Feed(std::string_view piece) noexcept
{
    if (!m_wellFormed) return;
    if (m_carried > 0) {
        // Complete the character the last piece cut, and check it on its own.
        const std::size_t need = utf8::SequenceLength(static_cast<unsigned char>(m_carry[0])) - m_carried;
        const std::size_t take = std::min(need, piece.size());
        std::copy_n(piece.data(), take, m_carry + m_carried);
        m_carried += take;
        piece.remove_prefix(take);
        if (take < need) return;
        bool multibyte = false;
        m_wellFormed = utf8::IsWellFormed(std::string_view(m_carry, m_carried), multibyte);
        m_multibyte = m_multibyte || multibyte;
        m_carried = 0;
        if (!m_wellFormed) return;
    }
    // A sequence that runs past the piece's end waits; only its lead byte tells, at most three back.
    std::size_t keep = 0;
    for (std::size_t back = 1; back <= std::min<std::size_t>(3, piece.size()); ++back) {
        const auto byte = static_cast<unsigned char>(piece[piece.size() - back]);
        if ((byte & 0xC0) == 0x80) continue;
        if (utf8::SequenceLength(byte) > back) keep = back;
        break;
    }
    bool multibyte = false;
    m_wellFormed = utf8::IsWellFormed(piece.substr(0, piece.size() - keep), multibyte);
    m_multibyte = m_multibyte || multibyte;
    std::copy_n(piece.data() + piece.size() - keep, keep, m_carry);
    m_carried = keep;
}

FileClass Utf8Classifier::Result() const noexcept
{
    // A character still waiting is cut off by the end of the file.
    const bool isUtf8 = m_wellFormed && m_carried == 0 && m_multibyte;
    return { isUtf8 ? FileNature::Utf8Text : FileNature::AnsiText, false };
}

std::optional<EncodingKind> EncodingKindOf(FileNature nature) noexcept
{
    switch (nature) {
    case FileNature::AnsiText:
        return EncodingKind::Ansi;
    case FileNature::Utf16LeText:
        return EncodingKind::Unicode;
    case FileNature::Utf8Text:
        return EncodingKind::Utf8;
    default:
        return std::nullopt;
    }
}

LineEndMode DetectLineEnd(std::string_view bytes, FileNature nature, LineEndMode fallback) noexcept
{
    const char* p = bytes.data();
    const std::size_t n = bytes.size();
    if (nature == FileNature::Utf16LeText) {
        for (std::size_t i = bytes.starts_with(kUtf16LeBom) ? 2 : 0; i + 2 <= n; i += 2) {
            const unsigned u = Unit(p + i);
            if (u == '\n') return LineEndMode::Lf;
            if (u == '\r') return i + 4 <= n && Unit(p + i + 2) == '\n' ? LineEndMode::CrLf : LineEndMode::Cr;
        }
        return fallback;
    }
    const auto at = std::find_if(p, p + n, [](char c) { return c == '\r' || c == '\n'; });
    if (at == p + n) return fallback;
    if (*at == '\n') return LineEndMode::Lf;
    return at + 1 < p + n && at[1] == '\n' ? LineEndMode::CrLf : LineEndMode::Cr;
}

LineEndMode DetectLineEnd(std::u16string_view text, LineEndMode fallback) noexcept
{
    const auto at
        = std::find_if(text.begin(), text.end(), [](char16_t c) { return c == u'\r' || c == u'\n'; });
    if (at == text.end()) return fallback;
    if (*at == u'\n') return LineEndMode::Lf;
    return at + 1 != text.end() && at[1] == u'\n' ? LineEndMode::CrLf : LineEndMode::Cr;
}

Decoded<std::u16string> DecodeToUtf16(std::string_view bytes, EncodingKind kind, CodePage ansiPage)
{
    Decoded<std::u16string> result;
    const std::size_t origin = SkipBom(bytes, kind);
    const Utf16Writer out { { kReplacement, &result.invalid, {} } };
    switch (kind) {
    case EncodingKind::Unicode: {
        // The file's units are the text's units: a plain copy keeps even lone surrogates.
        result.text.resize(bytes.size() / 2);
        std::memcpy(result.text.data(), bytes.data(), bytes.size() & ~std::size_t { 1 });
        if (bytes.size() % 2 != 0) {
            Note(result.invalid, origin + bytes.size() - 1);
            result.text.push_back(static_cast<char16_t>(kReplacement));
        }
        break;
    }
    case EncodingKind::Utf8: {
        Sink sink(result.text, 2 * bytes.size());
        ConvertUtf8<false>(bytes, origin, out, sink);
        break;
    }
    case EncodingKind::Ansi: {
        Sink sink(result.text, 2 * bytes.size());
        ReadAnsi(bytes, TableFor(ansiPage), out, sink);
        break;
    }
    }
    return result;
}

Decoded<std::string> DecodeToUtf8(std::string_view bytes, EncodingKind kind, CodePage ansiPage)
{
    Decoded<std::string> result;
    const std::size_t origin = SkipBom(bytes, kind);
    const Utf8Writer out { { kReplacement, &result.invalid, {} } };
    switch (kind) {
    case EncodingKind::Utf8: {
        // The common case, a well-formed file, is validated and copied piece by piece.
        result.text.reserve(bytes.size());
        if (ForEachValidPiece(bytes, [&](std::string_view piece, std::size_t) { result.text.append(piece); }))
            break;
        result.text.clear();
        Sink sink(result.text, bytes.size() + bytes.size() / 8);
        Cursor c(sink);
        ReadUtf8<false, false>(bytes, origin, out, c);
        c.Finish();
        break;
    }
    case EncodingKind::Unicode: {
        Sink sink(result.text, bytes.size() + bytes.size() / 4);
        ReadUtf16Le<false>(bytes, origin, 0, out, sink);
        break;
    }
    case EncodingKind::Ansi: {
        Sink sink(result.text, bytes.size() + bytes.size() / 8);
        ReadAnsi(bytes, TableFor(ansiPage), out, sink);
        break;
    }
    }
    return result;
}

EncodeResult EncodeFromUtf8(std::string_view text, const EncodeOptions& options)
{
    EncodeResult result;
    result.bytes = BomFor(options.state);
    const std::size_t n = text.size();
    const bool utf16 = options.state.kind == EncodingKind::Unicode;
    const WriterBase base { U'?', &result.unrepresentable, MakeEol(options.state.lineEnd, utf16) };
    switch (options.state.kind) {
    case EncodingKind::Utf8: {
        Sink sink(result.bytes, n + n / 16);
        ConvertUtf8<true>(text, 0, Utf8Writer { base }, sink);
        break;
    }
    case EncodingKind::Unicode: {
        Sink sink(result.bytes, 2 * n + n / 8);
        ConvertUtf8<true>(text, 0, Utf16Writer { base }, sink);
        break;
    }
    case EncodingKind::Ansi: {
        Sink sink(result.bytes, n + n / 16);
        ConvertUtf8<true>(text, 0, AnsiWriter { base, &TableFor(options.state.page.value_or(options.ansiPage)) }, sink);
        break;
    }
    }
    return Finish(std::move(result), text, options);
}

EncodeResult EncodeFromUtf16(std::u16string_view text, const EncodeOptions& options)
{
    EncodeResult result;
    result.bytes = BomFor(options.state);
    const std::string_view units(reinterpret_cast<const char*>(text.data()), 2 * text.size());
    const std::size_t n = text.size();
    const bool utf16 = options.state.kind == EncodingKind::Unicode;
    const WriterBase base { U'?', &result.unrepresentable, MakeEol(options.state.lineEnd, utf16) };
    switch (options.state.kind) {
    case EncodingKind::Utf8: {
        Sink sink(result.bytes, n + n / 4);
        ReadUtf16Le<true>(units, 0, 1, Utf8Writer { base }, sink);
        break;
    }
    case EncodingKind::Unicode: {
        Sink sink(result.bytes, 2 * n + n / 8);
        ReadUtf16Le<true>(units, 0, 1, Utf16Writer { base }, sink);
        break;
    }
    case EncodingKind::Ansi: {
        Sink sink(result.bytes, n + n / 16);
        ReadUtf16Le<true>(units, 0, 1, AnsiWriter { base, &TableFor(options.state.page.value_or(options.ansiPage)) }, sink);
        break;
    }
    }
    return Finish(std::move(result), text, options);
}

TextPos PositionOfOffset(std::u16string_view text, std::size_t offset) noexcept
{
    return PositionIn<std::u16string_view>(
        text, offset, [](std::u16string_view, std::size_t from, std::size_t to) { return to - from; });
}

TextPos PositionOfOffset(std::string_view text, std::size_t offset) noexcept
{
    // Columns count UTF-16 units: one per sequence start, two for the four-byte sequences.
    return PositionIn<std::string_view>(
        text, offset, [](std::string_view t, std::size_t from, std::size_t to) {
            std::size_t units = 0;
            for (std::size_t i = from; i < to; ++i) {
                const unsigned b = Byte(&t[i]);
                units += (b & 0xC0) != 0x80 ? 1 : 0;
                units += b >= 0xF0 ? 1 : 0;
            }
            return units;
        });
}

} // namespace nw
