// UTF-16 text helpers: conversions that never fail, simple case mapping and character classes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nw
{

// Invalid input never throws: an ill-formed UTF-8 sequence becomes one U+FFFD per maximal bad
// subpart, a lone surrogate in UTF-16 becomes U+FFFD in UTF-8.
[[nodiscard]] std::u16string Utf8ToUtf16(std::string_view utf8);
[[nodiscard]] std::string Utf16ToUtf8(std::u16string_view utf16);
// Appending forms for callers that convert in pieces into one buffer.
void AppendUtf8AsUtf16(std::string_view utf8, std::u16string& out);
void AppendUtf16AsUtf8(std::u16string_view utf16, std::string& out);
// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF).
[[nodiscard]] bool IsValidUtf8(std::string_view bytes) noexcept;

// Plain ASCII in, UTF-16 out: for literals and numbers.
[[nodiscard]] std::u16string AsciiToUtf16(std::string_view ascii);

// Simple (one-to-one) case mapping of the Basic Multilingual Plane: Latin, Greek, Cyrillic and
// Armenian letters and the Latin-1/Latin Extended blocks. Characters without a mapping map to themselves.
[[nodiscard]] char16_t ToLower(char16_t c) noexcept;
[[nodiscard]] char16_t ToUpper(char16_t c) noexcept;
[[nodiscard]] std::u16string ToLower(std::u16string_view s);
[[nodiscard]] std::u16string ToUpper(std::u16string_view s);

[[nodiscard]] bool IsLetter(char16_t c) noexcept;
[[nodiscard]] bool IsDigit(char16_t c) noexcept; // ASCII 0-9 only, as the editor's word rules use
[[nodiscard]] bool IsAlnum(char16_t c) noexcept;
[[nodiscard]] bool IsWordChar(char16_t c) noexcept; // letter, digit or '_'
[[nodiscard]] bool IsSpace(char16_t c) noexcept; // space, tab, CR, LF, VT, FF, NBSP

// Compares after simple lower-casing; <0, 0, >0 like strcmp.
[[nodiscard]] int CompareNoCase(std::u16string_view a, std::u16string_view b) noexcept;
[[nodiscard]] inline bool EqualsNoCase(std::u16string_view a, std::u16string_view b) noexcept
{
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}
[[nodiscard]] std::u16string_view::size_type FindNoCase(
    std::u16string_view hay, std::u16string_view needle, std::u16string_view::size_type from = 0) noexcept;

// Numbers in text, for messages and INI values.
[[nodiscard]] std::u16string ToU16(std::int64_t value);
// Parses an optional sign and decimal digits after leading blanks; false when there are no digits.
[[nodiscard]] bool ParseInt(std::u16string_view text, std::int64_t& value) noexcept;

[[nodiscard]] std::u16string_view TrimView(std::u16string_view s) noexcept;

} // namespace nw
