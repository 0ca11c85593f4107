// What a typed character does to a selection before the editor types it: quotes and comment toggles.
#pragma once

#include "base/core/TextBuffer.h"
#include "html/core/TagInsertion.h"

#include <functional>
#include <optional>
#include <string>

namespace nw::html
{

// A double quote or an apostrophe typed over a selection wraps it in that character and keeps the
// result selected (so a second quote wraps again). True when the character was used up.
bool WrapSelectionInQuotes(ITextBuffer& buffer, char16_t typed);

enum class CommentMode : std::int32_t { Block = 0, Line = 1 };

struct CommentToggle {
    CommentMode mode = CommentMode::Block;
    std::u16string open; // block: the block start; line: the line marker
    std::u16string close; // block only
};

// Which comment toggle "/" or "*" asks for: block for "*" or a selection within one line, lines
// otherwise; a mode whose markers the template lacks gives way to the other. Nothing when neither
// fits: the character is then typed normally. Line mode uses the template's own line marker: a fixed
// "//" would be no comment at all in SQL ("--") or a script whose comments start with "#".
[[nodiscard]] std::optional<CommentToggle> ChooseCommentToggle(
    char16_t typed, bool selectionWithinOneLine, const CommentMarkers& markers);

// s without open and close when it is longer than both together and starts and ends with them;
// open + s + close otherwise.
[[nodiscard]] std::u16string ToggleBlockComment(
    std::u16string_view s, std::u16string_view open, std::u16string_view close);
// Each line that starts with the marker loses it, every other line gets it in front.
void ToggleLineComments(std::vector<std::u16string>& lines, std::u16string_view marker);

// "/" or "*" typed over a selection in a document with a language template (`markers`: the template
// of the language at the caret, else the document's; nothing without one) toggles a comment.
// Block mode replaces the selection and keeps the result selected; line mode comments or uncomments
// every selected line in one step and leaves the caret at the end of the lines, nothing selected.
// True when the character was used up.
bool ToggleCommentOnTyping(ITextBuffer& buffer, char16_t typed, const std::optional<CommentMarkers>& markers);

// The typed-character rules in their order: quotes, then the autotext of the completion logic (when
// given; true when it used the character), then the comment toggle. False: the editor types the
// character itself.
bool HandleTypedCharacter(ITextBuffer& buffer, char16_t typed, const std::optional<CommentMarkers>& markers,
    const std::function<bool()>& autotext = {});

} // namespace nw::html
