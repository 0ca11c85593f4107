// Text rules for inserted tags: letter case, XHTML closing of empty elements, wrapping a selection.
#pragma once

#include "html/core/HtmlSettings.h"

#include <string>
#include <string_view>

namespace nw::html
{

class XhtmlEmptyElements;
class TagDefinitionStore;

// The whole text in the tag case, attribute names and values included.
[[nodiscard]] std::u16string ApplyTagCase(std::u16string_view text, TagCase tagCase);
[[nodiscard]] std::u16string ApplyTagCase(std::u16string_view text, const ISettingsStore& settings);

// Puts " /" before the ">" of every tag whose element name is an empty element and that does not
// already end in "/": <br> becomes <br />, <img src="a"> becomes <img src="a" />. Closing tags and a
// tag without its ">" are left alone. The name runs from after "<" to the first blank, tab, ">" or "/".
[[nodiscard]] std::u16string CloseXhtmlEmptyTags(std::u16string_view text, const XhtmlEmptyElements& empty);
// The same, unless View/XHTMLTags is 0; the list comes from the tag definitions.
[[nodiscard]] std::u16string CloseXhtmlEmptyTags(
    std::u16string_view text, const ISettingsStore& settings, TagDefinitionStore& tags);

// open + the selected text + close. Trailing line breaks of the selection are taken out and stand
// as one CR after close, so that a selection of whole lines stays whole lines.
[[nodiscard]] std::u16string WrapSelectionText(
    std::u16string_view selected, std::u16string_view open, std::u16string_view close);

} // namespace nw::html
