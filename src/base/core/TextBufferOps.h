// Searches, tokens and bracket matching over any editor buffer, written once for every buffer.
#pragma once

#include "base/core/Pattern.h"
#include "base/core/TextBuffer.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nw
{

// A found range and, for a pattern, its groups: group 0 is the whole match, 1..9 the pattern's
// "(...)" groups; a group that took no part is empty. A plain search fills group 0 only.
struct TextMatch {
    TEXTBAND range;
    std::array<std::optional<TEXTBAND>, PatternMatch::kGroups> groups {};
    [[nodiscard]] std::optional<TEXTBAND> Group(int n) const
    {
        return n >= 0 && n < PatternMatch::kGroups ? groups[static_cast<std::size_t>(n)] : std::nullopt;
    }
};

// Finds `what` inside `range` (-1/-1: to the end of the document).
// - Matching is per line, as in the editor: a match never spans a line break, so a plain text
//   holding CR or LF is never found. "^" and "$" of a pattern are the line's start and end, and
//   the line's text outside the range still counts as context (look-behind, whole-word tests).
// - Forward gives the first match that starts at or after the range's start; backward the match
//   with the greatest start; either way the match lies wholly inside the range.
// - matchCase off compares with simple case mapping.
// - wholeWord: at each end where the match has a word character (letter, digit, '_') the
//   character beside it outside the match must not be one. So "<meta" is whole in "<meta " but
//   not in "<metadata", whatever precedes its "<".
// Nothing when `what` is empty or not a valid pattern.
[[nodiscard]] std::optional<TextMatch> FindTextW(const ITextBuffer& buffer, const TEXTBAND& range,
    std::u16string_view what, bool forward, bool matchCase, bool wholeWord, bool isPattern);
// The same with a pattern compiled once by the caller (searches repeated in a loop).
[[nodiscard]] std::optional<TextMatch> FindPattern(const ITextBuffer& buffer, const TEXTBAND& range,
    const Pattern& pattern, bool forward, bool matchCase, bool wholeWord = false);

// The run of word characters that holds the character at `pos` or, failing that, ends at `pos`
// (a caret just after a word is still "in" it). Nothing between two non-word characters.
[[nodiscard]] std::optional<TEXTBAND> WordAt(const ITextBuffer& buffer, TextPos pos);
// With nothing selected, selects the word at the caret (anchor at its start, caret at its end).
// True when a word is now selected; an existing selection is left alone and gives false.
bool SelectWordAtCursor(ITextBuffer& buffer);

// The element name of the tag that `pos` lies in, on its own line: from the last "<" at or before
// pos (with no ">" between them), past an optional "/", the run of letters, digits, '_', ':', '-' and '.'.
// Nothing outside a tag or for a tag without a name.
[[nodiscard]] std::optional<TEXTBAND> TagNameAt(const ITextBuffer& buffer, TextPos pos);

struct Token {
    std::u16string text;
    TEXTBAND range;
    bool leftDelimiterFound = false; // false: the token runs from the start of the line
};
// The text around `pos` on its line between the nearest left delimiter before pos and the nearest
// right delimiter at or after it; the line's start and end bound it as well. includeLeftDelimiter
// keeps the found left delimiter as the token's first character. Nothing when the token is empty
// or longer than maxLength.
[[nodiscard]] std::optional<Token> GetTokenizedSelection(const ITextBuffer& buffer, TextPos pos,
    std::u16string_view leftDelimiters, std::u16string_view rightDelimiters, std::int32_t maxLength,
    bool includeLeftDelimiter);

struct BraceMatch {
    TextPos brace; // the bracket that was matched
    TextPos match; // its partner
    bool braceBeforeCaret = false;
};
// The bracket for the one at the caret: the character after the caret is tried first, then the
// one before it. Pairs are (), [], {} and <>; only brackets of the same pair count for nesting,
// and nothing is skipped (brackets in strings and comments count too). The scan crosses lines.
[[nodiscard]] std::optional<BraceMatch> FindMatchingBrace(const ITextBuffer& buffer, TextPos caret);

// A position that walks through a buffer by characters, a line break counting one.
class IETextPosition
{
public:
    // Starts at the caret.
    explicit IETextPosition(const ITextBuffer& buffer)
        : m_buffer(buffer)
        , m_pos(buffer.Caret())
    {
    }
    IETextPosition(const ITextBuffer& buffer, TextPos pos)
        : m_buffer(buffer)
        , m_pos(buffer.Clamp(pos))
    {
    }

    // Moves by `count` (negative: backwards), stopping at either end of the document. Returns how
    // many positions it actually moved, with the sign of `count`.
    std::int64_t MoveBy(std::int64_t count);
    [[nodiscard]] TextPos GetBufferPosition() const noexcept { return m_pos; }
    // Takes the caret again (after the buffer was edited).
    void Update() { m_pos = m_buffer.Caret(); }
    // Up to `count` characters from here on; line breaks in the document's mode.
    [[nodiscard]] std::u16string GetTextString(std::int64_t count) const;

private:
    const ITextBuffer& m_buffer;
    TextPos m_pos;
};

} // namespace nw
