// Position conversion between UTF-16 columns and Scintilla's UTF-8 byte positions, and the edit primitive.
#include "base/ui/StcTextBuffer.h"

#include "base/core/Utf16.h"

#include <wx/stc/stc.h>

#include <algorithm>
#include <cstring>

// The document's line-end modes have Scintilla's numbers.
static_assert(wxSTC_EOL_CRLF == static_cast<int>(nw::LineEndMode::CrLf)
    && wxSTC_EOL_CR == static_cast<int>(nw::LineEndMode::Cr)
    && wxSTC_EOL_LF == static_cast<int>(nw::LineEndMode::Lf));

namespace nw::ui
{

// Any mode other than Cr or Lf, including a value outside the enumeration, is given Scintilla's
// CRLF.
int StcEolMode(LineEndMode mode) noexcept
{
    switch (mode) {
    case LineEndMode::Cr:
        return wxSTC_EOL_CR;
    case LineEndMode::Lf:
        return wxSTC_EOL_LF;
    default:
        return wxSTC_EOL_CRLF;
    }
}

// An end-of-line value Scintilla does not name as CR or LF becomes CrLf, the same fallback
// StcEolMode uses.
LineEndMode LineEndModeOfStc(int eolMode) noexcept
{
    return eolMode == wxSTC_EOL_CR ? LineEndMode::Cr
        : eolMode == wxSTC_EOL_LF  ? LineEndMode::Lf
                                   : LineEndMode::CrLf;
}

namespace
{

// UTF-16 units of a UTF-8 sequence that starts with `lead`.
int Utf16UnitsOfLead(unsigned char lead) noexcept
{
    // Only a four-byte sequence stands for a character outside the Basic Multilingual Plane, which
    // UTF-16 keeps as a surrogate pair of two units. Every other lead, and a stray continuation
    // byte, counts as one unit.
    return lead >= 0xF0 ? 2 : 1;
}

int SequenceLength(unsigned char lead) noexcept
{
    // A continuation or invalid byte (0x80 to 0xBF) advances one byte, so a walk over damaged text
    // still moves forward and never stalls.
    return lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

} // namespace

int StcColumn(wxStyledTextCtrl& editor, int pos)
{
    constexpr int kWalkedBytes = 4096; // shorter stretches are left to the editor
    // Lines shorter than kWalkedBytes go to GetColumn. A null range pointer also falls back to it.
    pos = std::clamp(pos, 0, editor.GetLength());
    const int start = editor.PositionFromLine(editor.LineFromPosition(pos));
    const int length = pos - start;
    if (length < kWalkedBytes) return editor.GetColumn(pos);
    const auto* bytes = reinterpret_cast<const unsigned char*>(editor.GetRangePointer(start, length));
    if (!bytes) return editor.GetColumn(pos);
    const auto isLead = [](unsigned char byte) { return (byte & 0xC0) != 0x80; };
    // Without a tab, the column is the number of lead bytes, because continuation bytes have 10 as
    // their top two bits.
    if (!std::memchr(bytes, '\t', static_cast<std::size_t>(length)))
        return static_cast<int>(std::count_if(bytes, bytes + length, isLead));
    const int tab = std::max(1, editor.GetTabWidth());
    int column = 0;
    for (int i = 0; i < length; ++i) {
        // A tab jumps to the next multiple of the tab width. With width 4 at column 5, the result
        // is (5 / 4 + 1) * 4 = 8. The std::max above keeps a zero width from dividing by zero.
        if (bytes[i] == '\t')
            column = (column / tab + 1) * tab;
        else if (isLead(bytes[i]))
            ++column;
    }
    return column;
}

std::string StcTextBuffer::LineBytes(std::int32_t line) const
{
    const int start = m_editor.PositionFromLine(line);
    // GetLineEndPosition stops before the line break, so a line's bytes never include its CR or
    // LF.
    const int end = m_editor.GetLineEndPosition(line);
    if (end <= start) return {};
    const wxCharBuffer raw = m_editor.GetTextRangeRaw(start, end);
    return std::string(raw.data(), raw.length());
}

std::int32_t StcTextBuffer::LineCount() const
{
    return m_editor.GetLineCount();
}

std::u16string StcTextBuffer::LineText(std::int32_t line) const
{
    // LineBytes has no range check of its own. Out-of-range lines are turned away here and in
    // LineLength.
    if (line < 0 || line >= LineCount()) return {};
    return Utf8ToUtf16(LineBytes(line));
}

std::int32_t StcTextBuffer::LineLength(std::int32_t line) const
{
    if (line < 0 || line >= LineCount()) return 0;
    const std::string bytes = LineBytes(line);
    std::int32_t units = 0;
    // The walk counts UTF-16 units without building a string. For "aé𝄞", the 1 + 2 + 4 bytes count
    // as 1 + 1 + 2 = 4 units.
    for (std::size_t i = 0; i < bytes.size(); i += SequenceLength(static_cast<unsigned char>(bytes[i])))
        units += Utf16UnitsOfLead(static_cast<unsigned char>(bytes[i]));
    return units;
}

LineEndMode StcTextBuffer::GetLineEndMode() const
{
    return LineEndModeOfStc(m_editor.GetEOLMode());
}

void StcTextBuffer::SetLineEndMode(LineEndMode mode)
{
    m_editor.SetEOLMode(StcEolMode(mode));
}

std::u16string StcTextBuffer::ToString() const
{
    // The buffer holds the document's own line breaks as loaded; write them in the document's mode.
    const char* bytes = m_editor.GetCharacterPointer();
    const std::u16string text = Utf8ToUtf16(std::string_view(bytes, m_editor.GetLength()));
    return NormaliseLineBreaks(text, LineBreakText(GetLineEndMode()));
}

int StcTextBuffer::BytePos(TextPos pos) const
{
    const TextPos p = Clamp(pos);
    const int lineStart = m_editor.PositionFromLine(p.line);
    const std::string bytes = LineBytes(p.line);
    std::int32_t units = 0;
    std::size_t i = 0;
    // A column that falls between the two halves of a surrogate pair lands after the whole
    // character. The std::min below keeps a truncated sequence at the line's end from pointing
    // past the line.
    while (i < bytes.size() && units < p.col) {
        units += Utf16UnitsOfLead(static_cast<unsigned char>(bytes[i]));
        i += SequenceLength(static_cast<unsigned char>(bytes[i]));
    }
    return lineStart + static_cast<int>(std::min(i, bytes.size()));
}

TextPos StcTextBuffer::PosOfByte(int bytePos) const
{
    const int line = m_editor.LineFromPosition(bytePos);
    const int lineStart = m_editor.PositionFromLine(line);
    const std::string bytes = LineBytes(line);
    // A byte position inside a line break is limited to the line's length. A position inside a
    // multibyte character counts that character in full, so it maps to the column after it.
    const std::size_t limit
        = std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(std::max(0, bytePos - lineStart)));
    std::int32_t units = 0;
    for (std::size_t i = 0; i < limit; i += SequenceLength(static_cast<unsigned char>(bytes[i])))
        units += Utf16UnitsOfLead(static_cast<unsigned char>(bytes[i]));
    return { line, units };
}

TextSelection StcTextBuffer::GetSel() const
{
    return { PosOfByte(m_editor.GetAnchor()), PosOfByte(m_editor.GetCurrentPos()) };
}

void StcTextBuffer::SetSel(TextPos anchor, TextPos caret)
{
    m_editor.SetSelection(BytePos(anchor), BytePos(caret));
    m_editor.EnsureCaretVisible();
}

void StcTextBuffer::BeginUndoGroup()
{
    // Each Begin is matched by Scintilla's own undo action. The depth records whether a group is
    // still open.
    ++m_groupDepth;
    m_editor.BeginUndoAction();
}

void StcTextBuffer::EndUndoGroup()
{
    // An End without a matching Begin is ignored, so the depth never goes negative and no unpaired
    // EndUndoAction reaches the editor.
    if (m_groupDepth == 0) return;
    --m_groupDepth;
    m_editor.EndUndoAction();
}

bool StcTextBuffer::Undo()
{
    // While a group is open, Undo and Redo refuse and report false, and CanUndo and CanRedo agree.
    // The open group's edits are never split.
    if (m_groupDepth > 0 || !m_editor.CanUndo()) return false;
    m_editor.Undo();
    return true;
}

bool StcTextBuffer::Redo()
{
    if (m_groupDepth > 0 || !m_editor.CanRedo()) return false;
    m_editor.Redo();
    return true;
}

bool StcTextBuffer::CanUndo() const
{
    return m_groupDepth == 0 && m_editor.CanUndo();
}

bool StcTextBuffer::CanRedo() const
{
    return m_groupDepth == 0 && m_editor.CanRedo();
}

void StcTextBuffer::EmptyUndoBuffer()
{
    m_editor.EmptyUndoBuffer();
}

bool StcTextBuffer::IsModified() const
{
    // The forced flag marks the buffer modified even while the editor's text matches its save
    // point.
    return m_forcedModified || m_editor.GetModify();
}

void StcTextBuffer::SetModified(bool modified)
{
    m_forcedModified = modified;
    // Clearing sets the editor's save point, so both flags read unmodified afterwards.
    if (!modified) m_editor.SetSavePoint();
}

void StcTextBuffer::ResetText(std::u16string_view text)
{
    const std::string utf8 = Utf16ToUtf8(NormaliseLineBreaks(text, LineBreakText(GetLineEndMode())));
    const bool readOnly = m_editor.GetReadOnly();
    // A read-only Scintilla editor refuses changes to its text, so read-only is lifted only for
    // the reload and then restored.
    m_editor.SetReadOnly(false);
    m_editor.ClearAll();
    m_editor.AppendTextRaw(utf8.data(), static_cast<int>(utf8.size()));
    m_editor.SetReadOnly(readOnly);
    // The loaded text can't be undone and starts out unmodified.
    m_editor.EmptyUndoBuffer();
    m_editor.SetSavePoint();
    m_forcedModified = false;
    m_editor.GotoPos(0);
}

TextPos StcTextBuffer::DoReplace(TextPos start, TextPos end, std::u16string_view text)
{
    // The selection is taken in UTF-16 positions before the edit. It is then carried across the
    // edit by ShiftForEdit and set again, which also brings the caret into view.
    const TextSelection before = GetSel();
    const int from = BytePos(start);
    const int to = BytePos(end);
    // Inserted text carries "\n" only; the document keeps its own line breaks.
    const std::string utf8 = Utf16ToUtf8(NormaliseLineBreaks(text, LineBreakText(GetLineEndMode())));
    m_editor.SetTargetRange(from, to);
    m_editor.ReplaceTargetRaw(utf8.data(), static_cast<int>(utf8.size()));
    // This is the position just after the inserted text, converted back from bytes.
    const TextPos newEnd = PosOfByte(from + static_cast<int>(utf8.size()));
    SetSel(ShiftForEdit(before.anchor, start, end, newEnd), ShiftForEdit(before.caret, start, end, newEnd));
    return newEnd;
}

} // namespace nw::ui
