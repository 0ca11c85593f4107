// The shared part of the editor-buffer interface: range rules, position arithmetic and edits.
#include "base/core/TextBuffer.h"

#include <algorithm>

namespace nw
{

// The switch names only Cr and Lf; CrLf breaks out so that it shares the final return with any
// mode value not listed.
std::u16string_view LineBreakText(LineEndMode mode) noexcept
{
    switch (mode) {
    case LineEndMode::Cr:
        return u"\r";
    case LineEndMode::Lf:
        return u"\n";
    case LineEndMode::CrLf:
        break;
    }
    return u"\r\n";
}

std::u16string NormaliseLineBreaks(std::u16string_view text, std::u16string_view lineBreak)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r') {
            // A CR directly followed by LF is one break, so the LF is skipped here; "a\r\nb" with
            // "\n" gives "a\nb", while "\n\r" stays two breaks.
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            out += lineBreak;
        } else if (c == u'\n') {
            out += lineBreak;
        } else {
            out += c;
        }
    }
    return out;
}

std::vector<std::u16string_view> SplitAtLineBreaks(std::u16string_view text)
{
    std::vector<std::u16string_view> pieces;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n') continue;
        // The piece before each break excludes the break characters themselves.
        pieces.push_back(text.substr(begin, i - begin));
        // CR LF is consumed as one break, so it never leaves an empty piece between CR and LF.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        begin = i + 1;
    }
    // The text after the last break is always pushed, so "a\n" gives {"a", ""} and "" gives {""}.
    pieces.push_back(text.substr(begin));
    return pieces;
}

TextPos ShiftForEdit(TextPos pos, TextPos start, TextPos oldEnd, TextPos newEnd) noexcept
{
    // A position equal to start is left in place, which is why an insertion point does not move.
    if (pos <= start) return pos;
    if (pos < oldEnd) return start;
    // Text after the edit on oldEnd's line keeps its distance from oldEnd; replacing (2,3)-(2,5)
    // by text ending at (4,1) moves (2,8) to (4,4).
    if (pos.line == oldEnd.line) return { newEnd.line, newEnd.col + (pos.col - oldEnd.col) };
    // Later lines move by the change in line count, and their columns stay as they are.
    return { pos.line + (newEnd.line - oldEnd.line), pos.col };
}

TextPos ITextBuffer::DocEnd() const
{
    const std::int32_t last = LineCount() - 1;
    return { last, LineLength(last) };
}

TextPos ITextBuffer::Clamp(TextPos pos) const
{
    if (pos.line < 0) return { 0, 0 };
    if (pos.line >= LineCount()) return DocEnd();
    return { pos.line, std::clamp(pos.col, 0, LineLength(pos.line)) };
}

TEXTBAND ITextBuffer::Resolve(const TEXTBAND& band) const
{
    const TextPos start = Clamp(band.Start());
    // RunsToEnd is tested before clamping, so the -1/-1 end never reaches Clamp.
    const TextPos end = band.RunsToEnd() ? DocEnd() : Clamp(band.End());
    return start <= end ? TEXTBAND::Between(start, end) : TEXTBAND::Between(end, start);
}

char16_t ITextBuffer::CharAt(TextPos pos) const
{
    if (pos.line < 0 || pos.line >= LineCount() || pos.col < 0) return 0;
    const std::u16string line = LineText(pos.line);
    return pos.col < static_cast<std::int32_t>(line.size()) ? line[static_cast<std::size_t>(pos.col)] : 0;
}

std::u16string ITextBuffer::GetTextRange(const TEXTBAND& band) const
{
    return GetTextRange(band, LineBreakText(GetLineEndMode()));
}

std::u16string ITextBuffer::GetTextRange(const TEXTBAND& band, std::u16string_view lineBreak) const
{
    const TEXTBAND r = Resolve(band);
    // Resolve guarantees startCol <= endCol within the line, so the substr length cannot wrap.
    if (r.startLine == r.endLine) {
        const std::u16string line = LineText(r.startLine);
        return line.substr(
            static_cast<std::size_t>(r.startCol), static_cast<std::size_t>(r.endCol - r.startCol));
    }
    // Takes the tail of the first line, the whole middle lines and the head of the last, with one
    // lineBreak between each; (0,2)-(2,1) over "abcd", "ef", "gh" with "\n" gives "cd\nef\ng".
    std::u16string out = LineText(r.startLine).substr(static_cast<std::size_t>(r.startCol));
    for (std::int32_t line = r.startLine + 1; line < r.endLine; ++line) {
        out += lineBreak;
        out += LineText(line);
    }
    out += lineBreak;
    out += LineText(r.endLine).substr(0, static_cast<std::size_t>(r.endCol));
    return out;
}

std::u16string ITextBuffer::ToString() const
{
    return GetTextRange(TEXTBAND::WholeDocument());
}

TextPos ITextBuffer::MoveBy(TextPos pos, std::int64_t count) const
{
    TextPos p = Clamp(pos);
    const std::int32_t lastLine = LineCount() - 1;
    while (count > 0) {
        const std::int32_t length = LineLength(p.line);
        // Only casts count to int32 once it fits in the rest of the line, so large counts cannot
        // overflow the column.
        if (count <= length - p.col) return { p.line, p.col + static_cast<std::int32_t>(count) };
        if (p.line == lastLine) return { p.line, length };
        // Takes the rest of the line plus one for its break; from (0,1) on "abc", 4 steps cost 3
        // here and end at (1,1).
        count -= length - p.col + 1;
        p = { p.line + 1, 0 };
    }
    while (count < 0) {
        // Stepping back over column 0 crosses the previous line's break, which costs one and lands
        // at that line's end.
        if (-count <= p.col) return { p.line, p.col + static_cast<std::int32_t>(count) };
        if (p.line == 0) return { 0, 0 };
        count += p.col + 1;
        p = { p.line - 1, LineLength(p.line - 1) };
    }
    return p;
}

std::int64_t ITextBuffer::ToOffset(TextPos pos) const
{
    const TextPos p = Clamp(pos);
    // Sums each earlier line's length plus one for its break, so its cost grows with the line
    // number; FromOffset inverts it by walking from (0,0).
    std::int64_t offset = p.col;
    for (std::int32_t line = 0; line < p.line; ++line)
        offset += LineLength(line) + 1;
    return offset;
}

TextPos ITextBuffer::FromOffset(std::int64_t offset) const
{
    return MoveBy({ 0, 0 }, offset);
}

SelectedLines ITextBuffer::GetSelectedLines() const
{
    const TextSelection sel = GetSel();
    const TextPos start = sel.Start();
    const TextPos end = sel.End();
    SelectedLines result;
    result.first = start.line;
    result.last = (end.line > start.line && end.col == 0) ? end.line - 1 : end.line;
    for (std::int32_t line = result.first; line <= result.last; ++line)
        result.lines.push_back(LineText(line));
    return result;
}

TEXTBAND ITextBuffer::ReplaceRange(const TEXTBAND& band, std::u16string_view text)
{
    const TEXTBAND r = Resolve(band);
    // DoReplace accepts "\n" as its only break, so every break form is converted first.
    const std::u16string normalised = NormaliseLineBreaks(text, u"\n");
    // The group makes this one undo step, or joins it to a caller's open group.
    UndoGroup group(*this);
    const TextPos end = DoReplace(r.Start(), r.End(), normalised);
    return TEXTBAND::Between(r.Start(), end);
}

TEXTBAND ITextBuffer::InsertAtPosition(TextPos pos, std::u16string_view text)
{
    return ReplaceRange(TEXTBAND::Between(pos, pos), text);
}

void ITextBuffer::ReplaceSelAutoUndo(std::u16string_view text, bool keepSelected)
{
    // The outer group spans both the replacement and the selection change, and ReplaceRange's own
    // group nests inside it, so undo treats them as one step.
    UndoGroup group(*this);
    const TEXTBAND inserted = ReplaceRange(GetSel().Band(), text);
    SetSel(keepSelected ? inserted.Start() : inserted.End(), inserted.End());
}

TEXTBAND ITextBuffer::ReplaceLines(
    std::int32_t first, std::int32_t last, std::span<const std::u16string> lines)
{
    const std::int32_t lastLine = LineCount() - 1;
    // last is clamped to at least first, so a reversed pair replaces the single line first.
    first = std::clamp(first, 0, lastLine);
    last = std::clamp(last, first, lastLine);
    std::u16string joined;
    // The lines are joined without a trailing break, and the range ends at LineLength(last), so
    // the break after line last survives; an empty span leaves one empty line.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) joined += u'\n';
        joined += lines[i];
    }
    return ReplaceRange({ first, 0, last, LineLength(last) }, joined);
}

std::uint32_t ITextBuffer::DataTypeAt(TextPos) const
{
    // The base buffer knows no syntax, so every position reports 0.
    return 0;
}

} // namespace nw
