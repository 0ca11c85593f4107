// Plain text clean-ups of a selection: stripping tags, escaping quotes, trimming trailing white space.
#include "html/core/TextCleanup.h"

namespace nw::html
{

// Runs three independent passes over a selection. StripTags copies the text between complete tags,
// and EscapeQuotes adds backslashes before quotes. TrimTrailingSpace cuts the end of each line
// using IsTrailingSpace and reports whether any line changed.
std::u16string StripTags(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto open = text.find(u'<', i);
        const auto close = open == std::u16string_view::npos ? open : text.find(u'>', open + 1);
        // The loop stops both when no "<" is left and when a "<" has no ">"; the tail from i, "<"
        // included, is copied after the loop, so "a<b>c<d" gives "ac<d".
        if (close == std::u16string_view::npos) break;
        out += text.substr(i, open - i);
        i = close + 1;
    }
    if (i < text.size()) out += text.substr(i);
    return out;
}

std::u16string EscapeQuotes(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if ((c == u'"' || c == u'\'') && (i == 0 || text[i - 1] != u'\\')) out += u'\\';
        out += c;
    }
    return out;
}

bool IsTrailingSpace(char16_t c) noexcept
{
    // Tab through CR are the code points 9 to 13.
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

TrimmedLines TrimTrailingSpace(std::vector<std::u16string> lines)
{
    TrimmedLines result;
    for (auto& line : lines) {
        auto end = line.size();
        while (end > 0 && IsTrailingSpace(line[end - 1]))
            --end;
        if (end < line.size()) {
            line.resize(end);
            result.changed = true;
        }
    }
    result.lines = std::move(lines);
    return result;
}

} // namespace nw::html
