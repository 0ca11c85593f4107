// The tag scope finder behind "Select HTML/XML tag": the tag the caret is in, or the element around it.
#pragma once

#include "base/core/TextBuffer.h"

#include <optional>
#include <string_view>

namespace nw::html
{

// The elements that never have a closing tag, as the scope finder knows them (compared exactly with
// a lower-case name). The XHTML list of the tag definitions is a different, user-editable list.
[[nodiscard]] bool IsScopeEmptyElement(std::u16string_view lowerCaseName) noexcept;

// With the caret inside a tag ("<" before it with no ">" between), that whole tag. Otherwise, unless
// insideTagOnly, the element around the caret, from its opening tag through its closing tag, found
// from the first tag after the caret and the tags before it. Nothing when no scope can be defined
// (text outside any element, a name the pattern dialect can't take). Searches ignore letter case.
// On the document's last line an opening tag is looked for up to the end of the document, so an
// element whose opening tag stands on the last line is found like any other.
[[nodiscard]] std::optional<TEXTBAND> FindTagScope(
    const ITextBuffer& buffer, TextPos caret, bool insideTagOnly);

// FindTagScope at the caret; when found, the range is selected (anchor at its start, caret at its
// end). False leaves the selection as it was.
bool SelectTagScope(ITextBuffer& buffer);

} // namespace nw::html
