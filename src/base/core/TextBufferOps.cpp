// Searches, tokens and bracket matching over any editor buffer.
#include "base/core/TextBufferOps.h"

#include "base/core/Utf16.h"

#include <algorithm>

namespace nw
{

namespace
{

constexpr auto npos = std::u16string_view::npos;

// At each end where the match has a word character, the neighbour outside must not be one.
bool IsWholeWord(std::u16string_view line, std::size_t start, std::size_t end)
{
    // An empty match has no edges to test and always counts as whole.
    if (end <= start) return true;
    // Each end is tested only where the match's own character is a word character; "<meta" in
    // "<metadata" passes at '<' but fails at 'a' followed by 'd'.
    if (IsWordChar(line[start]) && start > 0 && IsWordChar(line[start - 1])) return false;
    if (IsWordChar(line[end - 1]) && end < line.size() && IsWordChar(line[end])) return false;
    return true;
}

// Runs `findInLine(line, from, limit, match)` over the lines of the range in search order; the
// window [from, limit) is the part of the line inside the range.
template <typename FindInLine>
std::optional<TextMatch> ScanLines(
    const ITextBuffer& buffer, const TEXTBAND& range, bool forward, FindInLine&& findInLine)
{
    const TEXTBAND r = buffer.Resolve(range);
    const std::int32_t step = forward ? 1 : -1;
    // stop is one past the last line in the walking direction; a backward walk starts at endLine.
    const std::int32_t stop = forward ? r.endLine + 1 : r.startLine - 1;
    for (std::int32_t line = forward ? r.startLine : r.endLine; line != stop; line += step) {
        const std::u16string text = buffer.LineText(line);
        // The start column limits only the range's first line and endCol only its last; a one-line
        // range uses both.
        const auto from = static_cast<std::size_t>(line == r.startLine ? r.startCol : 0);
        const std::size_t limit = line == r.endLine ? static_cast<std::size_t>(r.endCol) : text.size();
        PatternMatch m;
        // The finders set only the groups they fill; npos marks the others, so HasGroup reports
        // them as absent.
        m.start.fill(PatternMatch::npos);
        m.end.fill(PatternMatch::npos);
        if (!findInLine(std::u16string_view(text), from, limit, m)) continue;
        TextMatch found;
        for (int g = 0; g < PatternMatch::kGroups; ++g) {
            if (m.HasGroup(g))
                found.groups[static_cast<std::size_t>(g)] = TEXTBAND { line,
                    static_cast<std::int32_t>(m.start[g]), line, static_cast<std::int32_t>(m.end[g]) };
        }
        // Every finder that returns true sets group 0, so it is dereferenced without a check.
        found.range = *found.groups[0];
        return found;
    }
    return std::nullopt;
}

bool FindPlainForward(std::u16string_view line, std::size_t from, std::size_t limit,
    std::u16string_view needle, bool matchCase, bool wholeWord, PatternMatch& m)
{
    // Cutting the window at limit stops a match from running past the range end, while IsWholeWord
    // still sees the full line beside it.
    const std::u16string_view window = line.substr(0, limit);
    for (std::size_t pos = from; pos + needle.size() <= limit; ++pos) {
        // pos jumps to the next candidate, and a rejected one moves on by a single character
        // through ++pos.
        pos = matchCase ? window.find(needle, pos) : FindNoCase(window, needle, pos);
        if (pos == npos) return false;
        if (!wholeWord || IsWholeWord(line, pos, pos + needle.size())) {
            m.start[0] = pos;
            m.end[0] = pos + needle.size();
            return true;
        }
    }
    return false;
}

bool FindPlainBackward(std::u16string_view line, std::size_t from, std::size_t limit,
    std::u16string_view needle, bool matchCase, bool wholeWord, PatternMatch& m)
{
    // The needle cannot fit between from and limit.
    if (limit < from + needle.size()) return false;
    // Simple case mapping is one-to-one, so indexes in the lowered copy are indexes in the line.
    const std::u16string lowered = matchCase ? std::u16string() : ToLower(line.substr(0, limit));
    const std::u16string loweredNeedle = matchCase ? std::u16string() : ToLower(needle);
    const std::u16string_view hay = matchCase ? line.substr(0, limit) : std::u16string_view(lowered);
    const std::u16string_view what = matchCase ? needle : std::u16string_view(loweredNeedle);
    // This is the last start at which the needle still ends by limit.
    std::size_t pos = limit - needle.size();
    while (true) {
        // rfind looks for a match that starts at or before pos, so each rejected match moves the
        // search one start earlier.
        pos = hay.rfind(what, pos);
        if (pos == npos || pos < from) return false;
        if (!wholeWord || IsWholeWord(line, pos, pos + needle.size())) {
            m.start[0] = pos;
            m.end[0] = pos + needle.size();
            return true;
        }
        // With from at 0, decrementing pos from 0 would wrap, so the search ends here.
        if (pos == from) return false;
        --pos;
    }
}

// The next place a match may start: never inside a surrogate pair, where the engine refuses to begin.
std::size_t NextStart(std::u16string_view line, std::size_t pos)
{
    // Skips the low half of a surrogate pair; with a pair at 4 and 5, a next start after 4 becomes
    // 6.
    ++pos;
    if (pos < line.size() && line[pos] >= 0xDC00 && line[pos] <= 0xDFFF && line[pos - 1] >= 0xD800
        && line[pos - 1] <= 0xDBFF)
        ++pos;
    return pos;
}

bool FindPatternInLine(std::u16string_view line, std::size_t from, std::size_t limit, const Pattern& pattern,
    bool forward, bool matchCase, bool wholeWord, PatternMatch& m)
{
    // Without the whole-word test, the engine's last match up to limit is used, and rejected if it
    // starts before the range.
    if (!forward && !wholeWord) return pattern.FindLast(line, limit, matchCase, m) && m.start[0] >= from;
    // Whole-word backward keeps the last acceptable match of a forward walk: a rejected last match
    // says nothing about the shorter or earlier ones before it.
    bool found = false;
    PatternMatch candidate;
    // pos grows strictly, because NextStart is always past the candidate's start, so the walk
    // ends. pos <= limit still allows a match at limit. Restarting after the candidate's start,
    // not its end, tries overlapping matches.
    for (std::size_t pos = from; pos <= limit;) {
        if (!pattern.FindFirst(line, pos, limit, matchCase, candidate)) break;
        if (!wholeWord || IsWholeWord(line, candidate.start[0], candidate.end[0])) {
            m = candidate;
            found = true;
            // A backward search keeps going and overwrites m, so it ends holding the last
            // acceptable match.
            if (forward) break;
        }
        pos = NextStart(line, candidate.start[0]);
    }
    return found;
}

bool IsTagNameChar(char16_t c)
{
    return IsWordChar(c) || c == u':' || c == u'-' || c == u'.';
}

struct BracePair {
    char16_t open, close;
};
// PairOf finds a pair from either its opening or its closing character.
constexpr BracePair kBracePairs[] = { { u'(', u')' }, { u'[', u']' }, { u'{', u'}' }, { u'<', u'>' } };

const BracePair* PairOf(char16_t c)
{
    for (const BracePair& pair : kBracePairs) {
        if (c == pair.open || c == pair.close) return &pair;
    }
    return nullptr;
}

std::optional<TextPos> ScanForPartner(const ITextBuffer& buffer, TextPos brace, const BracePair& pair)
{
    const std::u16string first = buffer.LineText(brace.line);
    // The direction comes from whether the starting character opens its pair; the caller
    // guarantees brace.col lies inside the line.
    const bool forward = first[static_cast<std::size_t>(brace.col)] == pair.open;
    const char16_t same = forward ? pair.open : pair.close;
    const char16_t partner = forward ? pair.close : pair.open;
    int depth = 0;
    const std::int32_t lineCount = buffer.LineCount();
    for (std::int32_t line = brace.line; line >= 0 && line < lineCount; line += forward ? 1 : -1) {
        const std::u16string text = line == brace.line ? first : buffer.LineText(line);
        // col is 64-bit and signed, so a backward step can reach -1 and end the inner loop.
        std::int64_t col
            = line == brace.line ? brace.col : (forward ? 0 : static_cast<std::int64_t>(text.size()) - 1);
        for (; col >= 0 && col < static_cast<std::int64_t>(text.size()); col += forward ? 1 : -1) {
            const char16_t c = text[static_cast<std::size_t>(col)];
            // The starting bracket is counted here as well, so depth is 1 after it; in "(a(b)c)"
            // from column 0, depth reaches 0 at column 6.
            if (c == same)
                ++depth;
            else if (c == partner && --depth == 0)
                return TextPos { line, static_cast<std::int32_t>(col) };
        }
    }
    return std::nullopt;
}

// Positions between a and b (a <= b), a line break counting one.
std::int64_t Distance(const ITextBuffer& buffer, TextPos a, TextPos b)
{
    if (a.line == b.line) return b.col - a.col;
    // The rest of a's line plus one for its break; a=(0,2) on "abcd" and b=(1,1) give 3 + 1 = 4,
    // the same as the difference of their offsets.
    std::int64_t distance = buffer.LineLength(a.line) - a.col + 1;
    for (std::int32_t line = a.line + 1; line < b.line; ++line)
        distance += buffer.LineLength(line) + 1;
    return distance + b.col;
}

} // namespace

std::optional<TextMatch> FindTextW(const ITextBuffer& buffer, const TEXTBAND& range, std::u16string_view what,
    bool forward, bool matchCase, bool wholeWord, bool isPattern)
{
    if (what.empty()) return std::nullopt;
    if (isPattern) {
        // Compiles on every call, so FindPattern is the cheaper entry point for repeated searches.
        const std::optional<Pattern> pattern = Pattern::Compile(what);
        if (!pattern) return std::nullopt;
        return FindPattern(buffer, range, *pattern, forward, matchCase, wholeWord);
    }
    return ScanLines(buffer, range, forward,
        [&](std::u16string_view line, std::size_t from, std::size_t limit, PatternMatch& m) {
            return forward ? FindPlainForward(line, from, limit, what, matchCase, wholeWord, m)
                           : FindPlainBackward(line, from, limit, what, matchCase, wholeWord, m);
        });
}

std::optional<TextMatch> FindPattern(const ITextBuffer& buffer, const TEXTBAND& range, const Pattern& pattern,
    bool forward, bool matchCase, bool wholeWord)
{
    return ScanLines(buffer, range, forward,
        [&](std::u16string_view line, std::size_t from, std::size_t limit, PatternMatch& m) {
            return FindPatternInLine(line, from, limit, pattern, forward, matchCase, wholeWord, m);
        });
}

std::optional<TEXTBAND> WordAt(const ITextBuffer& buffer, TextPos pos)
{
    const TextPos p = buffer.Clamp(pos);
    const std::u16string line = buffer.LineText(p.line);
    auto start = static_cast<std::size_t>(p.col);
    // The character at the column is tried first and the one before it second; in "foo bar" at
    // column 3 the seed is column 2, and the word grows to (0,0)-(0,3).
    if (start < line.size() && IsWordChar(line[start])) {
        // the character at pos is in the word
    } else if (start > 0 && IsWordChar(line[start - 1])) {
        --start;
    } else {
        return std::nullopt;
    }
    std::size_t end = start + 1;
    while (start > 0 && IsWordChar(line[start - 1]))
        --start;
    while (end < line.size() && IsWordChar(line[end]))
        ++end;
    return TEXTBAND { p.line, static_cast<std::int32_t>(start), p.line, static_cast<std::int32_t>(end) };
}

bool SelectWordAtCursor(ITextBuffer& buffer)
{
    if (buffer.HasSelection()) return false;
    const std::optional<TEXTBAND> word = WordAt(buffer, buffer.Caret());
    if (!word) return false;
    buffer.SetSel(word->Start(), word->End());
    return true;
}

std::optional<TEXTBAND> TagNameAt(const ITextBuffer& buffer, TextPos pos)
{
    const TextPos p = buffer.Clamp(pos);
    const std::u16string line = buffer.LineText(p.line);
    const auto col = static_cast<std::size_t>(p.col);
    // rfind from col finds a '<' at or before pos.
    const std::size_t open = line.rfind(u'<', col);
    if (open == npos) return std::nullopt;
    const std::size_t close = line.find(u'>', open);
    // A '>' before pos closes the tag; a '>' exactly at pos still counts as inside. The name is
    // returned even when pos lies after it; "<a href>" at column 4 gives (0,1)-(0,2).
    if (close != npos && close < col) return std::nullopt;
    std::size_t start = open + 1;
    if (start < line.size() && line[start] == u'/') ++start;
    std::size_t end = start;
    while (end < line.size() && IsTagNameChar(line[end]))
        ++end;
    if (end == start) return std::nullopt;
    return TEXTBAND { p.line, static_cast<std::int32_t>(start), p.line, static_cast<std::int32_t>(end) };
}

std::optional<Token> GetTokenizedSelection(const ITextBuffer& buffer, TextPos pos,
    std::u16string_view leftDelimiters, std::u16string_view rightDelimiters, std::int32_t maxLength,
    bool includeLeftDelimiter)
{
    const TextPos p = buffer.Clamp(pos);
    const std::u16string line = buffer.LineText(p.line);
    auto start = static_cast<std::size_t>(p.col);
    // The walk stops just after a left delimiter, or at column 0.
    while (start > 0 && leftDelimiters.find(line[start - 1]) == npos)
        --start;
    // start stays above 0 only when a delimiter stopped the walk.
    const bool leftFound = start > 0;
    if (leftFound && includeLeftDelimiter) --start;
    auto end = static_cast<std::size_t>(p.col);
    // The right delimiter at or after pos ends the token and is not part of it; "a=(foo)" at
    // column 4 with "(" and ")" gives "foo", or "(foo" when the left delimiter is kept.
    while (end < line.size() && rightDelimiters.find(line[end]) == npos)
        ++end;
    // A negative maxLength counts as 0, so it rejects every token.
    if (end == start || end - start > static_cast<std::size_t>(std::max(maxLength, 0))) return std::nullopt;
    return Token { line.substr(start, end - start),
        TEXTBAND { p.line, static_cast<std::int32_t>(start), p.line, static_cast<std::int32_t>(end) },
        leftFound };
}

std::optional<BraceMatch> FindMatchingBrace(const ITextBuffer& buffer, TextPos caret)
{
    const TextPos p = buffer.Clamp(caret);
    const std::u16string line = buffer.LineText(p.line);
    const auto col = static_cast<std::size_t>(p.col);
    BraceMatch result;
    const BracePair* pair = col < line.size() ? PairOf(line[col]) : nullptr;
    if (pair) {
        result.brace = p;
    } else if (col > 0 && (pair = PairOf(line[col - 1])) != nullptr) {
        result.brace = { p.line, p.col - 1 };
        result.braceBeforeCaret = true;
    } else {
        return std::nullopt;
    }
    const std::optional<TextPos> partner = ScanForPartner(buffer, result.brace, *pair);
    // An unbalanced bracket yields nothing, even though a bracket was found.
    if (!partner) return std::nullopt;
    result.match = *partner;
    return result;
}

std::int64_t IETextPosition::MoveBy(std::int64_t count)
{
    const TextPos from = m_pos;
    m_pos = m_buffer.MoveBy(m_pos, count);
    // The count is measured from the positions themselves, so a move cut short at either document
    // end reports only the distance taken, 0 when it started there.
    return from <= m_pos ? Distance(m_buffer, from, m_pos) : -Distance(m_buffer, m_pos, from);
}

std::u16string IETextPosition::GetTextString(std::int64_t count) const
{
    // Resolve puts the ends in order, so a negative count gives the text before this position.
    return m_buffer.GetTextRange(TEXTBAND::Between(m_pos, m_buffer.MoveBy(m_pos, count)));
}

} // namespace nw
