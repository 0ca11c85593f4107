// Find and Replace over the editor buffer, on top of the shared search and pattern engine.
#include "documents/core/FindReplace.h"

#include "base/core/Pattern.h"
#include "base/core/Utf16.h"

#include <algorithm>
#include <vector>

namespace nw::documents
{
namespace
{

bool IsAsciiAlnum(char16_t c) noexcept
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// A plain text as a pattern of the dialect that matches exactly it.
std::u16string LiteralPattern(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size() * 2);
    for (const char16_t c : text) {
        // Every ASCII character that is not a letter or digit gets a backslash, so "a.b" becomes
        // "a\.b"; characters from 0x80 up are copied unchanged. The reserve covers the case where
        // every character is escaped.
        if (c < 0x80 && !IsAsciiAlnum(c)) out.push_back(u'\\');
        out.push_back(c);
    }
    return out;
}

std::optional<TextMatch> Search(
    const ITextBuffer& buffer, const TEXTBAND& band, const FindOptions& o, bool forward)
{
    return FindTextW(buffer, band, o.what, forward, o.matchCase, o.wholeWord, o.pattern);
}

bool IsValid(const FindOptions& o)
{
    // A plain search is always valid; a pattern is compiled only to learn whether it compiles.
    return !o.pattern || Pattern::Compile(o.what).has_value();
}

// At each end where the match has a word character, the character beside it must not be one.
bool IsWholeWord(std::u16string_view line, std::size_t start, std::size_t end) noexcept
{
    if (start == end) return true;
    // Example: in "concat" the match "cat" at 3..6 begins with a word character and follows 'n',
    // so it is rejected.
    if (IsWordChar(line[start]) && start > 0 && IsWordChar(line[start - 1])) return false;
    if (IsWordChar(line[end - 1]) && end < line.size() && IsWordChar(line[end])) return false;
    return true;
}

} // namespace

FindResult FindNext(const ITextBuffer& buffer, const FindOptions& o, const TextSelection& from,
    const std::optional<TEXTBAND>& scope)
{
    FindResult result;
    if (o.what.empty()) {
        result.outcome = FindOutcome::EmptyText;
        return result;
    }
    if (!IsValid(o)) {
        result.outcome = FindOutcome::InvalidPattern;
        return result;
    }
    const TEXTBAND range = buffer.Resolve(scope.value_or(TEXTBAND::WholeDocument()));
    const TextPos rangeStart = range.Start(), rangeEnd = range.End();
    auto inRange = [&](TextPos p) { return p >= rangeStart && p <= rangeEnd; };

    std::optional<TextMatch> found;
    if (o.forward) {
        TextPos p = from.End();
        // A selection end outside the scope restarts the search at the scope's start; backward, a
        // selection start outside restarts it at the scope's end.
        if (!inRange(p)) p = rangeStart;
        found = Search(buffer, TEXTBAND::Between(p, rangeEnd), o, true);
        // An empty match where the caret already stands would be found again and again.
        if (found && found->range.Start() == p && found->range.End() == p && from.Empty() && p < rangeEnd)
            found = Search(buffer, TEXTBAND::Between(buffer.MoveBy(p, 1), rangeEnd), o, true);
    } else {
        TextPos p = from.Start();
        if (!inRange(p)) p = rangeEnd;
        found = Search(buffer, TEXTBAND::Between(rangeStart, p), o, false);
        // The same skip going backward: with an empty selection at p, the search is repeated from
        // one character earlier, unless p is already the scope's start.
        if (found && found->range.Start() == p && found->range.End() == p && from.Empty() && p > rangeStart)
            found = Search(buffer, TEXTBAND::Between(rangeStart, buffer.MoveBy(p, -1)), o, false);
    }
    if (found) {
        result.outcome = FindOutcome::Found;
        result.match = found->range;
        return result;
    }
    if (!o.wrap) return result;
    // The second pass searches the whole scope from its far end; a match found there is reported
    // as Wrapped.
    found = Search(buffer, range, o, o.forward);
    if (found) {
        result.outcome = FindOutcome::Wrapped;
        result.match = found->range;
    }
    return result;
}

FindResult FindAndSelect(ITextBuffer& buffer, const FindOptions& o, const std::optional<TEXTBAND>& scope)
{
    const auto result = FindNext(buffer, o, buffer.GetSel(), scope);
    if (result.match) buffer.SetSel(result.match->Start(), result.match->End());
    return result;
}

std::u16string ReplacementFor(const ITextBuffer& buffer, const TextMatch& match, const FindOptions& o)
{
    if (!o.pattern) return o.replaceWith;
    std::u16string out;
    const std::u16string_view r = o.replaceWith;
    for (std::size_t i = 0; i < r.size(); ++i) {
        if (r[i] == u'\\' && i + 1 < r.size()) {
            const char16_t next = r[i + 1];
            if (next >= u'0' && next <= u'9') {
                if (const auto group = match.Group(next - u'0')) out += buffer.GetTextRange(*group, u"\n");
                ++i;
                continue;
            }
            if (next == u'\\') {
                out.push_back(u'\\');
                ++i;
                continue;
            }
        }
        out.push_back(r[i]);
    }
    return out;
}

FindResult ReplaceAndFindNext(
    ITextBuffer& buffer, const FindOptions& o, bool& replaced, std::optional<TEXTBAND>& scope)
{
    replaced = false;
    const auto sel = buffer.GetSel();
    if (!sel.Empty() && !o.what.empty() && IsValid(o)) {
        const auto band = sel.Band();
        const auto match = Search(buffer, band, o, true);
        // The selection must equal the match found inside it exactly; a selection that only
        // contains a match is left alone and the call just moves to the next match.
        if (match && match->range == band) {
            const auto text = ReplacementFor(buffer, *match, o);
            buffer.SetSel(band.Start(), band.End());
            const auto placed = buffer.ReplaceRange(band, text);
            // Forward goes on after the new text, backward before it.
            const TextPos at = o.forward ? placed.End() : placed.Start();
            buffer.SetSel(at, at);
            replaced = true;
            if (scope) {
                // The scope's end is moved by ShiftForEdit over the replaced band, so the next
                // search stays inside the scope over its new text.
                const auto end = ShiftForEdit(scope->End(), band.Start(), band.End(), placed.End());
                scope = TEXTBAND::Between(scope->Start(), end);
            }
            return FindAndSelect(buffer, o, scope);
        }
    }
    return FindAndSelect(buffer, o, scope);
}

ReplaceAllResult ReplaceAll(ITextBuffer& buffer, const FindOptions& o, const std::optional<TEXTBAND>& scope)
{
    ReplaceAllResult result;
    if (o.what.empty()) {
        result.outcome = FindOutcome::EmptyText;
        return result;
    }
    // Plain text is escaped into a pattern, so both kinds of search go through the same FindFirst
    // and the pattern is compiled once for all lines.
    const auto pattern = Pattern::Compile(o.pattern ? std::u16string(o.what) : LiteralPattern(o.what));
    if (!pattern) {
        result.outcome = FindOutcome::InvalidPattern;
        return result;
    }
    const TEXTBAND range = buffer.Resolve(scope.value_or(TEXTBAND::WholeDocument()));
    std::int32_t firstChanged = -1, lastChanged = -1;
    std::int32_t lastLineOldLength = 0;
    std::vector<std::u16string> block, pending;
    PatternMatch m;
    for (std::int32_t line = range.startLine; line <= range.endLine; ++line) {
        std::u16string text = buffer.LineText(line);
        // Only the first line starts at the scope's start column, and only the last line stops at
        // its end column, clamped to the line's length.
        const std::size_t from = line == range.startLine ? static_cast<std::size_t>(range.startCol) : 0;
        const std::size_t limit = line == range.endLine
            ? std::min(static_cast<std::size_t>(range.endCol), text.size())
            : text.size();
        std::u16string out;
        std::size_t copied = 0, pos = from;
        bool changed = false;
        // pos may equal limit so that an empty match at the scope's end is still found.
        while (pos <= limit && pattern->FindFirst(text, pos, limit, o.matchCase, m)) {
            const std::size_t start = m.start[0], end = m.end[0];
            if (o.wholeWord && !IsWholeWord(text, start, end)) {
                // A match that fails the whole-word test is retried one character later rather
                // than after its end, so a later overlapping match can still be found.
                pos = start + 1;
                continue;
            }
            if (!changed) out.reserve(text.size() + 16);
            out.append(text, copied, start - copied);
            out += o.pattern ? ExpandReplacement(o.replaceWith, text, m) : o.replaceWith;
            copied = end;
            changed = true;
            ++result.count;
            // After an empty match pos moves one past it; otherwise the loop would match the same
            // place forever.
            pos = end > start ? end : end + 1;
        }
        if (!changed) {
            // Unchanged lines after the first change wait in pending and join the block only when
            // a later line changes. The block thus runs from the first changed line to the last
            // one, and unchanged lines after the last change are not rewritten.
            if (firstChanged >= 0) pending.push_back(std::move(text));
            continue;
        }
        out.append(text, copied, std::u16string::npos);
        if (firstChanged < 0) firstChanged = line;
        for (auto& kept : pending)
            block.push_back(std::move(kept));
        pending.clear();
        block.push_back(std::move(out));
        lastChanged = line;
        // The old length of the last changed line is the end column of the range that the joined
        // block replaces.
        lastLineOldLength = static_cast<std::int32_t>(text.size());
    }
    if (result.count == 0) return result;
    result.outcome = FindOutcome::Found;

    std::u16string joined;
    std::size_t total = 0;
    for (const auto& l : block)
        total += l.size() + 1;
    joined.reserve(total);
    for (std::size_t i = 0; i < block.size(); ++i) {
        if (i > 0) joined.push_back(u'\n');
        joined += block[i];
    }
    // The group is held for the rest of the function, around the single ReplaceRange and the
    // selection it sets.
    UndoGroup step(buffer);
    const auto before = buffer.GetSel();
    const auto placed
        = buffer.ReplaceRange(TEXTBAND { firstChanged, 0, lastChanged, lastLineOldLength }, joined);
    result.changed = placed;
    if (scope) {
        TextPos end = range.End();
        // Lines below the last changed one move by the change in line count; on the last changed
        // line the end keeps its distance from the line's end. Example: an old line of 20 with the
        // scope ending at column 15 leaves 5 after it; if the new line ends at column 18, the
        // scope ends at 13.
        if (end.line > lastChanged) {
            end.line += placed.endLine - lastChanged;
        } else if (end.line == lastChanged) {
            end = { placed.endLine, placed.endCol - (lastLineOldLength - range.endCol) };
        }
        buffer.SetSel(range.Start(), end);
    } else {
        // The caret keeps its line (and its column, as far as the line still reaches).
        buffer.SetSel(before.caret, before.caret);
    }
    return result;
}

std::u16string InitialFindText(const ITextBuffer& buffer)
{
    const auto sel = buffer.GetSel();
    if (!sel.Empty()) {
        // A selection over several lines gives an empty text rather than the selection.
        if (sel.Start().line == sel.End().line) return buffer.GetSelectedText();
        return {};
    }
    if (const auto word = WordAt(buffer, sel.caret)) return buffer.GetTextRange(*word);
    return {};
}

} // namespace nw::documents
