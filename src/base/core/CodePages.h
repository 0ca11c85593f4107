// The single-byte code pages that "ANSI" files use, as byte <-> UTF-16 tables.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace nw
{

// The numbers are Windows code page identifiers, as the System/AnsiCodePage setting stores them.
enum class CodePage : std::int32_t {
    Windows1252 = 1252,
    Windows1251 = 1251,
    Windows1250 = 1250,
    Windows1253 = 1253,
    Windows1254 = 1254,
    Windows1257 = 1257,
    Ibm866 = 866,
    Koi8R = 20866,
    Iso8859_1 = 28591,
    Iso8859_2 = 28592,
    Iso8859_5 = 28595,
    Iso8859_7 = 28597,
    Iso8859_15 = 28605,
};

inline constexpr CodePage kDefaultAnsiCodePage = CodePage::Windows1252;

// A setting may hold any number: the caller chooses the fallback for the ones we do not carry.
[[nodiscard]] std::optional<CodePage> CodePageFromNumber(std::int64_t number) noexcept;
// "Windows-1252", "KOI8-R", "IBM866", "ISO-8859-5": the name a charset declaration uses, for messages.
[[nodiscard]] std::string_view CodePageName(CodePage page) noexcept;
// The page a charset name means (any case; "cp1251", "windows-1251", "koi8-r", "latin1", "866"...);
// nothing for names of other encodings (UTF-8 among them) and names we do not know.
[[nodiscard]] std::optional<CodePage> CodePageFromName(std::string_view name) noexcept;
// Every page the editor reads and writes, in the order menus list them.
[[nodiscard]] std::span<const CodePage> SupportedCodePages() noexcept;

// Every byte decodes to exactly one BMP code unit, so an ANSI file of N bytes is N units of text.
// Bytes the code page leaves undefined (0x81 0x8D 0x8F 0x90 0x9D in 1252, 0x98 in 1251) decode to
// the C1 control of the same number (0x81 -> U+0081) and encode back to that byte: no defined byte of
// these pages decodes to a C1 control, so the mapping is unambiguous and a file with stray bytes
// survives opening and saving unchanged. C1 controls of defined bytes (U+0080 in 1252) stay
// unrepresentable. An undefined byte from 0xA0 up (0xAA in 1253) takes the private-use character
// U+F700 + byte, for the same reason. 1251 and 1252 come from tables of our own; the other pages are
// built once from the system's converter.
struct CodePageTable {
    std::array<char16_t, 256> toUnicode {};
    // UTF-8 form of each byte for the direct path into the editor's buffer: length, then the bytes.
    std::array<std::array<unsigned char, 4>, 256> toUtf8 {};
    // Byte for each BMP code point; 0 means "not in the page" for every code point except U+0000.
    std::array<std::uint8_t, 0x10000> fromUnicode {};

    // The byte for a code point, or -1 when the page cannot hold it.
    [[nodiscard]] int Encode(char32_t cp) const noexcept
    {
        if (cp >= 0x10000) return -1;
        const auto b = fromUnicode[cp];
        return (b != 0 || cp == 0) ? b : -1;
    }
};

// Built once on first use and shared; safe to call from several threads.
[[nodiscard]] const CodePageTable& TableFor(CodePage page) noexcept;

} // namespace nw
