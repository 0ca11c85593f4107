// The insertion primitives of the HTML commands, Comment out, Add keyword and the bracket commands.
#pragma once

#include "base/core/Settings.h"
#include "base/core/TextBuffer.h"
#include "base/core/TextBufferOps.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nw::html
{

class TagDefinitionStore;

// Comment markers of a language template; an empty marker means the language has none.
struct CommentMarkers {
    std::u16string blockOn; // "/*"
    std::u16string blockOff; // "*/"
    std::u16string inlineComment; // "//"
    friend bool operator==(const CommentMarkers&, const CommentMarkers&) = default;
};

// Replaces the selection by open + selection + close in one undo step (see WrapSelectionText);
// keepSelected leaves the result selected, so that a second quote or comment toggle applies to all of it.
void WrapSelection(
    ITextBuffer& buffer, std::u16string_view open, std::u16string_view close, bool keepSelected);

// WrapSelection without keeping the selection, then places the caret: with a selection
// caretFromStart positions after where the selection started; without one it moves by
// caretFromEnd (zero or negative) plus the number of CRs in close. Callers pass caretFromEnd counting
// a CR LF of close as two, and the CR count makes up for the editor counting it as one.
void InsertAround(ITextBuffer& buffer, std::u16string_view open, std::u16string_view close,
    std::int64_t caretFromStart, std::int64_t caretFromEnd);

// The number of caret positions a text takes once inserted: CR LF, CR and LF each count one.
[[nodiscard]] std::int64_t CaretLength(std::u16string_view text) noexcept;

// The formatting primitive. Without a selection the word at the caret is selected first. The texts
// are the definition of `key` or the defaults, in the tag case, with the XHTML rule applied to open.
// A selection is wrapped and stays selected; with none, the two texts are inserted with the caret
// directly in front of close.
void WrapWithTag(ITextBuffer& buffer, TagDefinitionStore& tags, const ISettingsStore& settings,
    std::u16string_view key, std::u16string_view defaultOpen, std::u16string_view defaultClose);

// Replaces the selection by one tag: the open text of `key` or defaultText, in the tag case, with the
// XHTML rule; the caret goes after it.
void InsertSingleTag(ITextBuffer& buffer, TagDefinitionStore& tags, const ISettingsStore& settings,
    std::u16string_view key, std::u16string_view defaultText);

// The markers Comment out uses: the template's block markers, else its inline marker with no close,
// else "<!-- " and " -->" in HTML and "/* " and " */" elsewhere. `markers` is nothing for a document
// without a language template.
[[nodiscard]] CommentMarkers CommentOutMarkers(const std::optional<CommentMarkers>& markers, bool isHtml);
// With a selection: wrapped and kept selected. Without: open + close inserted with the caret between.
void CommentOut(ITextBuffer& buffer, const std::optional<CommentMarkers>& markers, bool isHtml);

enum class AddKeywordResult : std::int32_t {
    Extended = 0, // the keyword went into the content of the first meta element, a keywords one
    Inserted = 1, // a new keywords meta element went after <HEAD>
    NeedsHead = 2, // neither: nothing changed, the user is told to add a head
};
// Adds `keyword` (the selected text) to the document's keywords.
AddKeywordResult AddKeyword(ITextBuffer& buffer, std::u16string_view keyword);

// The selection of "select through the matching bracket": both brackets included, whichever of
// them comes first.
[[nodiscard]] TextSelection BracketSelection(const ITextBuffer& buffer, const BraceMatch& match);
// Caret to the bracket matching the one at the caret; false (and nothing moves) without one.
bool GoToMatchingBracket(ITextBuffer& buffer);
// Selects from the bracket at the caret through its partner; false (nothing changes) without one.
bool SelectToMatchingBracket(ITextBuffer& buffer);

} // namespace nw::html
