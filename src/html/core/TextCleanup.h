// Plain text clean-ups of a selection: stripping tags, escaping quotes, trimming trailing white space.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nw::html
{

// Removes every "<" through the first ">" after it. A "<" with no ">" after it is text, and so is
// everything after it. Entities and line breaks stay.
[[nodiscard]] std::u16string StripTags(std::u16string_view text);

// Puts a backslash before every double quote and apostrophe that is not already preceded by one in
// the original text (an inserted backslash does not count), a quote at the very start included.
[[nodiscard]] std::u16string EscapeQuotes(std::u16string_view text);

// White space as the C library's isspace in the "C" locale: space, tab, LF, VT, FF, CR. The
// user's locale does not change what the command removes.
[[nodiscard]] bool IsTrailingSpace(char16_t c) noexcept;

struct TrimmedLines {
    std::vector<std::u16string> lines;
    bool changed = false; // false: every line came back as it was
};
// Removes the white space at the end of every line.
[[nodiscard]] TrimmedLines TrimTrailingSpace(std::vector<std::u16string> lines);

} // namespace nw::html
