// An editor buffer held in memory: line storage, selection and the undo history.
#include "base/core/MemoryTextBuffer.h"

#include <iterator>
#include <utility>

namespace nw
{

MemoryTextBuffer::MemoryTextBuffer(std::u16string_view text, LineEndMode mode)
    : m_mode(mode)
{
    // The constructor sets up the buffer through ResetText, so a new buffer starts with no undo
    // history and counts as unmodified.
    ResetText(text);
}

std::int32_t MemoryTextBuffer::LineCount() const
{
    return static_cast<std::int32_t>(m_lines.size());
}

std::u16string MemoryTextBuffer::LineText(std::int32_t line) const
{
    // A line outside 0 to LineCount()-1 reads as an empty string rather than failing, and
    // LineLength gives 0 for it.
    if (line < 0 || line >= LineCount()) return {};
    return m_lines[static_cast<std::size_t>(line)];
}

std::int32_t MemoryTextBuffer::LineLength(std::int32_t line) const
{
    if (line < 0 || line >= LineCount()) return 0;
    return static_cast<std::int32_t>(m_lines[static_cast<std::size_t>(line)].size());
}

void MemoryTextBuffer::SetSel(TextPos anchor, TextPos caret)
{
    m_sel = { Clamp(anchor), Clamp(caret) };
}

void MemoryTextBuffer::BeginUndoGroup()
{
    // Only the outermost BeginUndoGroup opens a step, and the selection at that moment becomes the
    // step's before.
    if (m_groupDepth++ == 0) m_open = Step { {}, m_sel, m_sel };
}

void MemoryTextBuffer::EndUndoGroup()
{
    // Nested ends only count down, and an end without a begin does nothing. A group with no edits
    // leaves no step, so the redo history survives.
    if (m_groupDepth == 0 || --m_groupDepth > 0) return;
    if (m_open.edits.empty()) return;
    m_open.after = m_sel;
    // A save point among the undone steps can never be reached again once they are dropped.
    if (m_savePoint != kNoSavePoint && m_savePoint > m_done.size()) m_savePoint = kNoSavePoint;
    // A new step makes the undone steps unreachable, so redo is cleared.
    m_undone.clear();
    m_done.push_back(std::move(m_open));
    m_open = {};
}

bool MemoryTextBuffer::Undo()
{
    if (!CanUndo()) return false;
    Step step = std::move(m_done.back());
    m_done.pop_back();
    // Edits are taken back last first, each putting `removed` over start to newEnd. Later edits'
    // positions assume the earlier ones were applied, so the order matters.
    for (auto it = step.edits.rbegin(); it != step.edits.rend(); ++it)
        Apply(it->start, it->newEnd, it->removed);
    m_sel = step.before;
    m_undone.push_back(std::move(step));
    return true;
}

bool MemoryTextBuffer::Redo()
{
    if (!CanRedo()) return false;
    Step step = std::move(m_undone.back());
    m_undone.pop_back();
    for (const Edit& edit : step.edits)
        Apply(edit.start, edit.oldEnd, edit.inserted);
    m_sel = step.after;
    m_done.push_back(std::move(step));
    return true;
}

bool MemoryTextBuffer::CanUndo() const
{
    // Neither undo nor redo is offered while a group is open.
    return m_groupDepth == 0 && !m_done.empty();
}

bool MemoryTextBuffer::CanRedo() const
{
    return m_groupDepth == 0 && !m_undone.empty();
}

void MemoryTextBuffer::EmptyUndoBuffer()
{
    const bool modified = IsModified();
    m_done.clear();
    m_undone.clear();
    m_open.edits.clear();
    // An unmodified buffer keeps its save point at the now empty history (0). A modified one can
    // never return to it.
    m_savePoint = modified ? kNoSavePoint : 0;
}

bool MemoryTextBuffer::IsModified() const
{
    // Saving with 3 steps done sets the save point to 3. One Undo leaves 2 steps, which differs
    // from 3, so the buffer counts as modified.
    return m_forcedModified || m_savePoint != m_done.size();
}

void MemoryTextBuffer::SetModified(bool modified)
{
    if (modified) {
        // Marking modified sets a flag on top of the save point. Only SetModified(false) clears
        // it, and that also moves the save point to the present step count.
        m_forcedModified = true;
        return;
    }
    m_forcedModified = false;
    m_savePoint = m_done.size();
}

void MemoryTextBuffer::ResetText(std::u16string_view text)
{
    m_lines.clear();
    for (std::u16string_view piece : SplitAtLineBreaks(text))
        m_lines.emplace_back(piece);
    m_sel = {};
    m_done.clear();
    m_undone.clear();
    m_open.edits.clear();
    m_savePoint = 0;
    m_forcedModified = false;
}

std::uint32_t MemoryTextBuffer::DataTypeAt(TextPos pos) const
{
    // Without a supplied function every position has data type 0.
    return m_dataType ? m_dataType(*this, Clamp(pos)) : 0;
}

TextPos MemoryTextBuffer::DoReplace(TextPos start, TextPos end, std::u16string_view text)
{
    // An empty replacement of an empty range records no edit.
    if (start == end && text.empty()) return start;
    // The removed text is read, joined with "\n", before Apply overwrites those lines.
    Edit edit { start, end, {}, GetTextRange(TEXTBAND::Between(start, end), u"\n"), std::u16string(text) };
    edit.newEnd = Apply(start, end, text);
    m_open.edits.push_back(std::move(edit));
    return m_open.edits.back().newEnd;
}

TextPos MemoryTextBuffer::Apply(TextPos start, TextPos end, std::u16string_view text)
{
    const auto first = static_cast<std::size_t>(start.line);
    const auto last = static_cast<std::size_t>(end.line);
    // The kept head and tail are rejoined after the replaced range is resized to one line per
    // piece.
    std::u16string head = m_lines[first].substr(0, static_cast<std::size_t>(start.col));
    std::u16string tail = m_lines[last].substr(static_cast<std::size_t>(end.col));

    const std::vector<std::u16string_view> pieces = SplitAtLineBreaks(text);
    const std::size_t oldCount = last - first + 1;
    const std::size_t newCount = pieces.size();
    const auto at = m_lines.begin() + static_cast<std::ptrdiff_t>(first);
    if (newCount > oldCount)
        m_lines.insert(at + static_cast<std::ptrdiff_t>(oldCount), newCount - oldCount, std::u16string());
    else if (newCount < oldCount)
        m_lines.erase(at + static_cast<std::ptrdiff_t>(newCount), at + static_cast<std::ptrdiff_t>(oldCount));

    for (std::size_t i = 0; i < newCount; ++i)
        m_lines[first + i] = std::u16string(pieces[i]);
    const std::size_t lastNew = first + newCount - 1;
    const auto newEnd = TextPos { static_cast<std::int32_t>(lastNew),
        static_cast<std::int32_t>((newCount == 1 ? head.size() : 0) + pieces.back().size()) };
    m_lines[first].insert(0, head);
    m_lines[lastNew] += tail;

    m_sel.anchor = ShiftForEdit(m_sel.anchor, start, end, newEnd);
    m_sel.caret = ShiftForEdit(m_sel.caret, start, end, newEnd);
    return newEnd;
}

} // namespace nw
