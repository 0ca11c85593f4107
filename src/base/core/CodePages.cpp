// The ANSI code pages: Windows-1252 and Windows-1251 from tables of our own, the others from the
// system's converter, and the reverse tables built from them.
#include "base/core/CodePages.h"

#include "base/core/OsLayer.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace nw
{
namespace
{

using HighHalf = std::array<char16_t, 128>;

// Bytes 0x80-0xFF; the lower half is ASCII in both pages. Undefined bytes hold their own number.
constexpr HighHalf kWindows1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, // A0
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, // B8
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, // C0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, // C8
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, // D0
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF, // D8
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, // E0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, // E8
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7, // F0
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF, // F8
};

// The same layout as the table above: entry i is the code unit for byte 0x80 + i.
constexpr HighHalf kWindows1251 = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, // F8
};

// Works in two passes. The first records every BMP code point that some byte decodes to. The
// second can then tell whether an undefined byte's own number is still free. It also fills each
// byte's UTF-16 unit, reverse entry and UTF-8 form. Values of 0x10000 and above in `high` mark
// undefined bytes.
std::unique_ptr<CodePageTable> Build(const std::array<char32_t, 128>& high)
{
    auto t = std::make_unique<CodePageTable>();
    // One flag per BMP code point (64 KiB of bools), so any decoded unit can be checked in
    // constant time.
    std::array<bool, 0x10000> taken {};
    for (unsigned b = 0; b < 256; ++b) {
        const char32_t cp = b < 0x80 ? b : high[b - 0x80];
        // Undefined markers lie outside the BMP and are skipped, which keeps the index in range.
        if (cp < 0x10000) taken[cp] = true;
    }
    for (unsigned b = 0; b < 256; ++b) {
        char32_t cp = b < 0x80 ? b : high[b - 0x80];
        // Example: an undefined 0x81 that no defined byte claims decodes to U+0081. An undefined
        // 0xAA gets 0xF700 + 0xAA = U+F7AA.
        if (cp >= 0x10000) {
            // Undefined: its own number where nothing else decodes to it, else a private-use character.
            cp = (b < 0xA0 && !taken[b]) ? b : 0xF700 + b;
        }
        const auto u = static_cast<char16_t>(cp);
        t->toUnicode[b] = u;
        // When two bytes decode to the same unit, the first (lower) byte keeps the reverse entry.
        // U+0000 is skipped because 0 marks "absent"; it still encodes to byte 0 through Encode's
        // cp == 0 case.
        if (t->fromUnicode[u] == 0 && u != 0) t->fromUnicode[u] = static_cast<std::uint8_t>(b);
        auto& s = t->toUtf8[b];
        // Element 0 is the length and the rest are the UTF-8 bytes. For example, U+00E9 gives 2,
        // 0xC0|(0xE9>>6) = 0xC3, and 0x80|(0xE9&0x3F) = 0xA9.
        if (u < 0x80) {
            s = { 1, static_cast<unsigned char>(u), 0, 0 };
        } else if (u < 0x800) {
            s = { 2, static_cast<unsigned char>(0xC0 | (u >> 6)),
                static_cast<unsigned char>(0x80 | (u & 0x3F)), 0 };
        } else {
            s = { 3, static_cast<unsigned char>(0xE0 | (u >> 12)),
                static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F)),
                static_cast<unsigned char>(0x80 | (u & 0x3F)) };
        }
    }
    return t;
}

// Copies a 16-bit table into the 32-bit form Build takes, so these tables and the converter's
// output share one builder.
std::array<char32_t, 128> Widen(const HighHalf& high)
{
    std::array<char32_t, 128> wide {};
    for (std::size_t i = 0; i < high.size(); ++i)
        wide[i] = high[i];
    return wide;
}

// Links each enum value to the two spellings that CodePageFromName accepts and CodePageName
// returns.
struct PageInfo {
    CodePage page;
    std::string_view name; // as declarations and messages write it
    std::string_view converter; // the system converter's name
};

// CodePageFromNumber, CodePageName, CodePageFromName and TableFor all scan this list. A page also
// needs a place in kSupported to appear in SupportedCodePages.
constexpr PageInfo kPages[] = {
    { CodePage::Windows1252, "Windows-1252", "WINDOWS-1252" },
    { CodePage::Windows1251, "Windows-1251", "WINDOWS-1251" },
    { CodePage::Windows1250, "Windows-1250", "WINDOWS-1250" },
    { CodePage::Windows1253, "Windows-1253", "WINDOWS-1253" },
    { CodePage::Windows1254, "Windows-1254", "WINDOWS-1254" },
    { CodePage::Windows1257, "Windows-1257", "WINDOWS-1257" },
    { CodePage::Koi8R, "KOI8-R", "KOI8-R" },
    { CodePage::Ibm866, "IBM866", "CP866" },
    { CodePage::Iso8859_1, "ISO-8859-1", "ISO-8859-1" },
    { CodePage::Iso8859_2, "ISO-8859-2", "ISO-8859-2" },
    { CodePage::Iso8859_5, "ISO-8859-5", "ISO-8859-5" },
    { CodePage::Iso8859_7, "ISO-8859-7", "ISO-8859-7" },
    { CodePage::Iso8859_15, "ISO-8859-15", "ISO-8859-15" },
};

// The order here is the order SupportedCodePages hands out. It is kept apart from kPages, so the
// two lists must be updated together.
constexpr CodePage kSupported[] = {
    CodePage::Windows1252,
    CodePage::Windows1251,
    CodePage::Windows1250,
    CodePage::Windows1253,
    CodePage::Windows1254,
    CodePage::Windows1257,
    CodePage::Koi8R,
    CodePage::Ibm866,
    CodePage::Iso8859_1,
    CodePage::Iso8859_2,
    CodePage::Iso8859_5,
    CodePage::Iso8859_7,
    CodePage::Iso8859_15,
};

// Uses a linear scan. It returns nullptr for a value outside the listed pages, for example one
// cast from an arbitrary integer.
const PageInfo* InfoOf(CodePage page) noexcept
{
    for (const auto& info : kPages)
        if (info.page == page) return &info;
    return nullptr;
}

// Lower case, without "-", "_", " " and ".": "ISO_8859-1" and "iso88591" compare equal.
std::string Folded(std::string_view name)
{
    // Only ASCII A-Z is lowered, and other bytes pass unchanged. "Windows-1252" folds to
    // "windows1252".
    std::string folded;
    for (const char c : name) {
        if (c == '-' || c == '_' || c == ' ' || c == '.') continue;
        folded.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    }
    return folded;
}

} // namespace

// Accepts only numbers listed in kPages, so 65001 gives nothing and the caller picks the fallback.
std::optional<CodePage> CodePageFromNumber(std::int64_t number) noexcept
{
    for (const auto& info : kPages)
        if (static_cast<std::int64_t>(info.page) == number) return info.page;
    return std::nullopt;
}

std::string_view CodePageName(CodePage page) noexcept
{
    const auto* info = InfoOf(page);
    // An unknown page is named Windows-1252, the same page TableFor falls back to.
    return info ? info->name : "Windows-1252";
}

std::optional<CodePage> CodePageFromName(std::string_view name) noexcept
{
    // A length cap bounds the allocation and work that Folded does. An empty name never matches.
    if (name.empty() || name.size() > 40) return std::nullopt;
    // Folded allocates and the function is noexcept, so an allocation failure ends in nullopt
    // instead of an exception.
    try {
        const std::string folded = Folded(name);
        for (const auto& info : kPages)
            if (folded == Folded(info.name) || folded == Folded(info.converter)) return info.page;
        struct Alias {
            std::string_view name;
            CodePage page;
        };
        static constexpr Alias kAliases[] = {
            { "cp1252", CodePage::Windows1252 },
            { "cp1251", CodePage::Windows1251 },
            { "cp1250", CodePage::Windows1250 },
            { "cp1253", CodePage::Windows1253 },
            { "cp1254", CodePage::Windows1254 },
            { "cp1257", CodePage::Windows1257 },
            { "cp866", CodePage::Ibm866 },
            { "866", CodePage::Ibm866 },
            { "koi8", CodePage::Koi8R },
            { "latin1", CodePage::Iso8859_1 },
            { "l1", CodePage::Iso8859_1 },
            { "latin2", CodePage::Iso8859_2 },
            { "l2", CodePage::Iso8859_2 },
            { "cyrillic", CodePage::Iso8859_5 },
            { "greek", CodePage::Iso8859_7 },
            { "latin9", CodePage::Iso8859_15 },
            { "1252", CodePage::Windows1252 },
            { "1251", CodePage::Windows1251 },
            { "1250", CodePage::Windows1250 },
            { "1253", CodePage::Windows1253 },
            { "1254", CodePage::Windows1254 },
            { "1257", CodePage::Windows1257 },
        };
        // Aliases are already written in folded form, so "Latin-1" folds to "latin1" and matches
        // directly.
        for (const auto& alias : kAliases)
            if (folded == alias.name) return alias.page;
    } catch (...) {
    }
    return std::nullopt;
}

std::span<const CodePage> SupportedCodePages() noexcept
{
    return kSupported;
}

// Windows-1251 and Windows-1252 are function statics, built on first call with thread-safe
// initialisation. Other pages are built under the mutex into `built` and kept for the rest of the
// run. This is why the returned references stay valid.
const CodePageTable& TableFor(CodePage page) noexcept
{
    // 64 KiB reverse table per page: built only for the pages a session uses.
    if (page == CodePage::Windows1251) {
        static const auto k1251 = Build(Widen(kWindows1251));
        return *k1251;
    }
    // Built before any other lookup because it is the fallback both for unlisted pages and for
    // failures below.
    static const auto k1252 = Build(Widen(kWindows1252));
    if (page == CodePage::Windows1252) return *k1252;
    const auto* info = InfoOf(page);
    if (!info) return *k1252;
    static std::mutex guard;
    // Values are held through unique_ptr and entries are never erased, so a table's address stays
    // fixed. The reference can then be returned after the lock is released.
    static std::map<CodePage, std::unique_ptr<CodePageTable>> built;
    try {
        std::lock_guard lock(guard);
        // operator[] inserts a null entry. If Build throws after this, the entry stays null and a
        // later call tries again.
        auto& table = built[page];
        if (!table) {
            const auto high = os::SingleByteHighHalf(info->converter, static_cast<std::uint32_t>(page));
            // A system without the converter: bytes stand for themselves (Latin-1), so files survive.
            std::array<char32_t, 128> fallback {};
            // Byte 0x80 + i decodes to U+0080 + i, so 0xE9 becomes U+00E9.
            for (unsigned i = 0; i < 128; ++i)
                fallback[i] = 0x80 + i;
            table = Build(high ? *high : fallback);
        }
        return *table;
    } catch (...) {
        return *k1252;
    }
}

} // namespace nw
