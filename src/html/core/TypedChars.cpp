// What a typed character does to a selection before the editor types it: quotes and comment toggles.
#include "html/core/TypedChars.h"

namespace nw::html
{

// Decides what a typed quote, "/" or "*" does with a selection. HandleTypedCharacter tries quote
// wrapping, then autotext, then comment toggling, and stops at the first that handles the
// character. ChooseCommentToggle picks the comment mode. ToggleBlock then rewrites the selection
// through ToggleBlockComment, or ToggleLines flips whole lines through ToggleLineComments.
bool WrapSelectionInQuotes(ITextBuffer& buffer, char16_t typed)
{
    if ((typed != u'"' && typed != u'\'') || !buffer.HasSelection()) return false;
    const std::u16string quote(1, typed);
    WrapSelection(buffer, quote, quote, true);
    return true;
}

std::optional<CommentToggle> ChooseCommentToggle(
    char16_t typed, bool selectionWithinOneLine, const CommentMarkers& markers)
{
    CommentToggle t;
    // Block mode is chosen when "*" is typed or the selection stays on one line. Line mode without
    // an inline marker then falls back to block, and block without both markers falls back to
    // line. With only "//", typing "*" gives line mode.
    t.mode = typed == u'*' || selectionWithinOneLine ? CommentMode::Block : CommentMode::Line;
    t.open = t.mode == CommentMode::Block ? markers.blockOn : markers.inlineComment;
    if (t.mode == CommentMode::Line && t.open.empty()) {
        t.mode = CommentMode::Block;
        t.open = markers.blockOn;
    }
    t.close = markers.blockOff;
    if (t.mode == CommentMode::Block && (t.open.empty() || t.close.empty())) {
        t.mode = CommentMode::Line;
        t.open = markers.inlineComment;
    }
    // This is reached when the chosen mode still lacks its opening marker, such as incomplete
    // block markers with no inline marker.
    if (t.open.empty()) return std::nullopt;
    if (t.mode == CommentMode::Line) t.close.clear();
    return t;
}

std::u16string ToggleBlockComment(std::u16string_view s, std::u16string_view open, std::u16string_view close)
{
    if (s.size() > open.size() + close.size() && s.starts_with(open) && s.ends_with(close))
        return std::u16string(s.substr(open.size(), s.size() - open.size() - close.size()));
    std::u16string r;
    r.append(open).append(s).append(close);
    return r;
}

void ToggleLineComments(std::vector<std::u16string>& lines, std::u16string_view marker)
{
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        // Each line flips on its own and only a marker at column 0 counts, so an indented comment
        // gets a second marker.
        if (it->starts_with(marker))
            it->erase(0, marker.size());
        else
            it->insert(0, marker);
    }
}

namespace
{

void ToggleBlock(ITextBuffer& buffer, const CommentToggle& t)
{
    const TextSelection sel = buffer.GetSel();
    TextPos end = sel.End();
    // A selection of whole lines ends at the start of the next line: the comment closes before that
    // line break, not after it.
    if (end.col == 0 && end > sel.Start()) end = buffer.MoveBy(end, -1);
    buffer.SetSel(sel.Start(), end);
    buffer.ReplaceSelAutoUndo(ToggleBlockComment(buffer.GetSelectedText(), t.open, t.close), true);
}

void ToggleLines(ITextBuffer& buffer, const CommentToggle& t)
{
    const TextSelection sel = buffer.GetSel();
    const TextPos start = sel.Start();
    TextPos end = sel.End();
    if (end.col != 0) end = end.line + 1 < buffer.LineCount() ? TextPos { end.line + 1, 0 } : buffer.DocEnd();
    const std::int32_t first = start.line;
    const std::int32_t last = end.col == 0 && end.line > start.line ? end.line - 1 : end.line;
    std::vector<std::u16string> lines;
    for (std::int32_t line = first; line <= last; ++line)
        lines.push_back(buffer.LineText(line));
    ToggleLineComments(lines, t.open);
    buffer.ReplaceLines(first, last, lines);
    // The selection collapses to the start of the line after the block, or to the end of the
    // document's last line.
    const TextPos caret
        = last + 1 < buffer.LineCount() ? TextPos { last + 1, 0 } : TextPos { last, buffer.LineLength(last) };
    buffer.SetSel(caret, caret);
}

} // namespace

bool ToggleCommentOnTyping(ITextBuffer& buffer, char16_t typed, const std::optional<CommentMarkers>& markers)
{
    if ((typed != u'/' && typed != u'*') || !buffer.HasSelection() || !markers) return false;
    const TextSelection sel = buffer.GetSel();
    const auto toggle = ChooseCommentToggle(typed, sel.Start().line == sel.End().line, *markers);
    if (!toggle) return false;
    if (toggle->mode == CommentMode::Block)
        ToggleBlock(buffer, *toggle);
    else
        ToggleLines(buffer, *toggle);
    return true;
}

bool HandleTypedCharacter(ITextBuffer& buffer, char16_t typed, const std::optional<CommentMarkers>& markers,
    const std::function<bool()>& autotext)
{
    if (WrapSelectionInQuotes(buffer, typed)) return true;
    if (autotext && autotext()) return true;
    return ToggleCommentOnTyping(buffer, typed, markers);
}

} // namespace nw::html
