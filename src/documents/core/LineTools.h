// The editor's text tools: case changes, tabs and spaces, indenting, joining and wrapping lines,
// keyboard-layout transliteration and the OEM/ANSI character-set conversions. Pure text in, text out.
#pragma once

#include "base/core/CodePages.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nw::documents
{

enum class CaseChange : std::int32_t { Lower = 0, Upper = 1, Capitalize = 2, Invert = 3 };

// Capitalize: the first letter of every word upper case, the rest of the word lower case; a word is a
// run of letters, digits and apostrophes inside letters ("don't" is one word).
[[nodiscard]] std::u16string ChangeCase(std::u16string_view text, CaseChange change);

// Every tab becomes the spaces up to the next tab stop (columns counted from the line's start).
[[nodiscard]] std::u16string TabsToSpaces(std::u16string_view line, std::int32_t tabWidth);
// Runs of two or more spaces (or blanks and tabs mixed) that reach a tab stop become tabs; a single
// space before a stop stays a space, so text between words is not turned into tabs.
[[nodiscard]] std::u16string SpacesToTabs(std::u16string_view line, std::int32_t tabWidth);

// Indent puts one tab before every line that is not empty; Unindent removes one tab, or up to
// `tabWidth` leading blanks, from each line.
[[nodiscard]] std::u16string IndentLine(std::u16string_view line);
[[nodiscard]] std::u16string UnindentLine(std::u16string_view line, std::int32_t tabWidth);

// The leading blanks and tabs of a line.
[[nodiscard]] std::u16string_view LeadingIndent(std::u16string_view line) noexcept;

// One line from several: blanks at the joints are replaced by one space; empty lines add nothing.
[[nodiscard]] std::u16string JoinLines(const std::vector<std::u16string>& lines);

// Paragraphs (runs of lines that are not blank) are joined and wrapped so that no line is longer than
// `margin` characters where a break is possible; each paragraph keeps its first line's indentation and
// blank lines between paragraphs stay. A word longer than the margin stands on a line of its own.
[[nodiscard]] std::vector<std::u16string> FormatLinesToMargin(
    const std::vector<std::u16string>& lines, std::int32_t margin);
// Only lines longer than the margin are wrapped, each on its own; the pieces keep the line's indentation.
[[nodiscard]] std::vector<std::u16string> FormatLongLinesToMargin(
    const std::vector<std::u16string>& lines, std::int32_t margin);

// Text typed in the wrong keyboard layout, English (US) against Russian (ЙЦУКЕН): every character
// of one layout becomes the character on the same key of the other. The direction is chosen by the
// text: mostly Cyrillic letters go to English, anything else goes to Russian. Characters on no
// mapped key stay.
[[nodiscard]] std::u16string Transliterate(std::u16string_view text);

// The OEM code page that goes with an ANSI one: 866 for Cyrillic (1251), 437 otherwise.
[[nodiscard]] std::int32_t OemCodePageFor(CodePage ansi) noexcept;
// Text that was read with the wrong character set: OemToAnsi takes each character's byte in the
// ANSI page and reads it as the OEM page (text shown as ANSI that really was OEM); AnsiToOem the other
// way round. A character with no byte in the source page, or whose byte means nothing in the target
// page, stays as it is; ASCII never changes.
[[nodiscard]] std::u16string OemToAnsi(std::u16string_view text, CodePage ansi);
[[nodiscard]] std::u16string AnsiToOem(std::u16string_view text, CodePage ansi);

} // namespace nw::documents
