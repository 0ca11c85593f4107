// The editor-buffer interface that editing commands work through, and pure line-break helpers.
#pragma once

#include "base/core/TextTypes.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nw
{

// Anchor and caret; the caret may come before the anchor (a selection made backwards).
struct TextSelection {
    TextPos anchor;
    TextPos caret;
    [[nodiscard]] constexpr bool Empty() const noexcept { return anchor == caret; }
    [[nodiscard]] constexpr TextPos Start() const noexcept { return anchor < caret ? anchor : caret; }
    [[nodiscard]] constexpr TextPos End() const noexcept { return anchor < caret ? caret : anchor; }
    [[nodiscard]] constexpr TEXTBAND Band() const noexcept { return TEXTBAND::Between(Start(), End()); }
    friend constexpr bool operator==(const TextSelection&, const TextSelection&) = default;
};

// Whole lines first..last (inclusive) and their text without line breaks.
struct SelectedLines {
    std::int32_t first = 0;
    std::int32_t last = 0;
    std::vector<std::u16string> lines;
};

// The characters one line break is written as in a document of this mode.
[[nodiscard]] std::u16string_view LineBreakText(LineEndMode mode) noexcept;
// CR LF, a lone CR and a lone LF each become one `lineBreak`.
[[nodiscard]] std::u16string NormaliseLineBreaks(std::u16string_view text, std::u16string_view lineBreak);
// The pieces between line breaks (CR LF, CR or LF); always at least one piece.
[[nodiscard]] std::vector<std::u16string_view> SplitAtLineBreaks(std::u16string_view text);

// Where a position ends up after the text from `start` to `oldEnd` became text ending at `newEnd`.
// Positions before the edit stay; positions after it move with their text; positions inside the
// removed text go to the start of the edit. An insertion point itself does not move, so text
// inserted at the caret ends up after the caret, as in the editor control.
[[nodiscard]] TextPos ShiftForEdit(TextPos pos, TextPos start, TextPos oldEnd, TextPos newEnd) noexcept;

// The text of one document as the editing commands see it: lines of UTF-16 text without their
// breaks, a selection, and undoable edits. Positions are (line, UTF-16 column); a line break is
// one position, whatever the document's line-end mode writes for it.
//
// Implementations supply the virtual primitives; the public editing calls are built on them here,
// so that every implementation shares one meaning of ranges, line breaks and undo steps:
// - a range's end of -1/-1 is the end of the document; other positions are clamped into it and a
//   range given backwards is turned round;
// - CR, LF and CR LF in inserted text each become one line break;
// - each editing call is one undo step, unless it runs inside an undo group: nested groups form
//   one step. Undo restores the selection as it was before the step, Redo as it was after.
class ITextBuffer
{
public:
    virtual ~ITextBuffer() = default;

    // Reading. A document always has at least one (possibly empty) line.
    [[nodiscard]] virtual std::int32_t LineCount() const = 0;
    [[nodiscard]] virtual std::u16string LineText(std::int32_t line) const = 0;
    [[nodiscard]] virtual std::int32_t LineLength(std::int32_t line) const = 0;
    [[nodiscard]] virtual LineEndMode GetLineEndMode() const = 0;
    // Later output (ToString, GetTextRange) and saves write this mode; the lines stay as they are.
    virtual void SetLineEndMode(LineEndMode mode) = 0;

    [[nodiscard]] TextPos DocEnd() const;
    [[nodiscard]] TextPos Clamp(TextPos pos) const;
    // A range with its -1/-1 end resolved, clamped, and start <= end.
    [[nodiscard]] TEXTBAND Resolve(const TEXTBAND& band) const;
    // The character at the position; 0 at the end of a line or of the document.
    [[nodiscard]] char16_t CharAt(TextPos pos) const;
    // Line breaks are written in the document's mode, or as `lineBreak` in the second form
    // (for example "\n" for text whose offsets equal caret positions).
    [[nodiscard]] std::u16string GetTextRange(const TEXTBAND& band) const;
    [[nodiscard]] std::u16string GetTextRange(const TEXTBAND& band, std::u16string_view lineBreak) const;
    [[nodiscard]] virtual std::u16string ToString() const;

    // Moving by characters: each line break counts as one; the result is clamped into the document.
    [[nodiscard]] TextPos MoveBy(TextPos pos, std::int64_t count) const;
    // The number of positions before `pos`, line breaks counting one, and back.
    [[nodiscard]] virtual std::int64_t ToOffset(TextPos pos) const;
    [[nodiscard]] virtual TextPos FromOffset(std::int64_t offset) const;

    // Selection.
    [[nodiscard]] virtual TextSelection GetSel() const = 0;
    // Both ends are clamped into the document.
    virtual void SetSel(TextPos anchor, TextPos caret) = 0;
    void SetSel(const TEXTBAND& band) { SetSel(band.Start(), band.End()); }
    [[nodiscard]] TextPos Caret() const { return GetSel().caret; }
    [[nodiscard]] bool HasSelection() const { return !GetSel().Empty(); }
    void GotoTextXY(std::int32_t line, std::int32_t col)
    {
        SetSel(TextPos { line, col }, TextPos { line, col });
    }
    [[nodiscard]] std::u16string GetSelectedText() const { return GetTextRange(GetSel().Band()); }
    // The lines the selection touches; a selection over several lines that ends at column 0 does
    // not include that last line, since none of its characters is selected. Without a selection,
    // the caret's line.
    [[nodiscard]] SelectedLines GetSelectedLines() const;

    // Editing. Each returns the range the new text occupies.
    TEXTBAND ReplaceRange(const TEXTBAND& band, std::u16string_view text);
    TEXTBAND InsertAtPosition(TextPos pos, std::u16string_view text);
    void DeleteRange(const TEXTBAND& band) { ReplaceRange(band, {}); }
    // Replaces the selection as one undo step; keepSelected leaves the new text selected (anchor at
    // its start, caret at its end), otherwise the caret goes after it with nothing selected.
    void ReplaceSelAutoUndo(std::u16string_view text, bool keepSelected);
    // Replaces lines first..last (their line breaks between them, not the last one's) by `lines`;
    // no lines leaves one empty line. Line numbers are clamped into the document.
    TEXTBAND ReplaceLines(std::int32_t first, std::int32_t last, std::span<const std::u16string> lines);

    // Undo history.
    virtual void BeginUndoGroup() = 0;
    virtual void EndUndoGroup() = 0;
    // False while an undo group is open or when there is nothing to undo or redo.
    virtual bool Undo() = 0;
    virtual bool Redo() = 0;
    [[nodiscard]] virtual bool CanUndo() const = 0;
    [[nodiscard]] virtual bool CanRedo() const = 0;
    virtual void EmptyUndoBuffer() = 0;

    // Modified means "differs from the save point": undoing back to it clears the flag again.
    [[nodiscard]] virtual bool IsModified() const = 0;
    // false sets the save point here; true marks the document modified until the next save point.
    virtual void SetModified(bool modified) = 0;

    // Replaces the whole text as a freshly loaded document: no undo history, not modified, caret at
    // the start. The line-end mode is left as it is.
    virtual void ResetText(std::u16string_view text) = 0;

    // Comment and string kinds of the text at a position, in bits 1 to 4 (as the colouring sees it);
    // 0 where the buffer knows no syntax.
    [[nodiscard]] virtual std::uint32_t DataTypeAt(TextPos pos) const;
    [[nodiscard]] std::uint32_t GetCurPosDataType() const { return DataTypeAt(Caret()); }

protected:
    // The one editing primitive. Positions are valid and start <= end; `text` uses "\n" as its only
    // line break. Returns where the new text ends. The selection is shifted as ShiftForEdit says.
    virtual TextPos DoReplace(TextPos start, TextPos end, std::u16string_view text) = 0;
};

// Makes the edits in its scope one undo step.
class UndoGroup
{
public:
    explicit UndoGroup(ITextBuffer& buffer)
        : m_buffer(buffer)
    {
        m_buffer.BeginUndoGroup();
    }
    ~UndoGroup() { m_buffer.EndUndoGroup(); }
    UndoGroup(const UndoGroup&) = delete;
    UndoGroup& operator=(const UndoGroup&) = delete;

private:
    ITextBuffer& m_buffer;
};

} // namespace nw
