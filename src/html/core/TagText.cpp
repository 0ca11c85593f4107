// Text rules for inserted tags: letter case, XHTML closing of empty elements, wrapping a selection.
#include "html/core/TagText.h"

#include "base/core/Utf16.h"
#include "html/core/TagDefinitionStore.h"

namespace nw::html
{

// Turns text into the form inserted as tags. The case overloads map everything to upper case for
// TagCase::Upper and to lower case otherwise. CloseXhtmlEmptyTags walks the text tag by tag,
// adding " /" to listed empty elements, and WrapSelectionText joins open, selection and close. The
// settings overloads only fetch the values the plain ones need.
std::u16string ApplyTagCase(std::u16string_view text, TagCase tagCase)
{
    return tagCase == TagCase::Upper ? ToUpper(text) : ToLower(text);
}

std::u16string ApplyTagCase(std::u16string_view text, const ISettingsStore& settings)
{
    return ApplyTagCase(text, CurrentTagCase(settings));
}

std::u16string CloseXhtmlEmptyTags(std::u16string_view input, const XhtmlEmptyElements& empty)
{
    constexpr auto npos = std::u16string::npos;
    std::u16string text(input);
    auto i = text.find(u'<');
    while (i != npos) {
        // A "<" as the very last character ends the scan.
        ++i;
        if (i >= text.size()) break;
        auto j = text.find(u'>', i);
        // A "/" right after "<" ends the name at once, so a closing tag yields an empty name.
        const auto nameEnd = text.find_first_of(u" \t>/", i);
        const std::u16string_view name
            = std::u16string_view(text).substr(i, nameEnd == npos ? npos : nameEnd - i);
        if (j != npos && j > 0 && text[j - 1] != u'/' && empty.Contains(name)) {
            text.insert(j, u" /");
            // This steps over the inserted " /", so "<br>" becomes "<br />" with j back on its
            // ">".
            j += 2;
        }
        if (j == npos) break;
        i = text.find(u'<', j);
    }
    return text;
}

std::u16string CloseXhtmlEmptyTags(
    std::u16string_view text, const ISettingsStore& settings, TagDefinitionStore& tags)
{
    if (!XhtmlTagsEnabled(settings)) return std::u16string(text);
    return CloseXhtmlEmptyTags(text, tags.EmptyElements());
}

std::u16string WrapSelectionText(
    std::u16string_view selected, std::u16string_view open, std::u16string_view close)
{
    const bool endedWithBreak = !selected.empty() && (selected.back() == u'\r' || selected.back() == u'\n');
    while (!selected.empty() && (selected.back() == u'\r' || selected.back() == u'\n'))
        selected.remove_suffix(1);
    std::u16string r;
    r.reserve(open.size() + selected.size() + close.size() + 1);
    r.append(open).append(selected).append(close);
    if (endedWithBreak) r += u'\r';
    return r;
}

} // namespace nw::html
