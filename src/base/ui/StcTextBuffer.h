// The editor-buffer interface over a wxStyledTextCtrl, so core commands run on the window's text.
#pragma once

#include "base/core/TextBuffer.h"

#include <string>
#include <string_view>

class wxStyledTextCtrl;

namespace nw::ui
{

// Scintilla keeps UTF-8 and counts bytes; the core counts UTF-16 units per line. Positions are
// converted one line at a time, so a command never converts the whole document for one position.
class StcTextBuffer final : public ITextBuffer
{
public:
    explicit StcTextBuffer(wxStyledTextCtrl& editor)
        : m_editor(editor)
    {
    }

    [[nodiscard]] std::int32_t LineCount() const override;
    [[nodiscard]] std::u16string LineText(std::int32_t line) const override;
    [[nodiscard]] std::int32_t LineLength(std::int32_t line) const override;
    [[nodiscard]] LineEndMode GetLineEndMode() const override;
    void SetLineEndMode(LineEndMode mode) override;
    [[nodiscard]] std::u16string ToString() const override;

    [[nodiscard]] TextSelection GetSel() const override;
    void SetSel(TextPos anchor, TextPos caret) override;

    void BeginUndoGroup() override;
    void EndUndoGroup() override;
    bool Undo() override;
    bool Redo() override;
    [[nodiscard]] bool CanUndo() const override;
    [[nodiscard]] bool CanRedo() const override;
    void EmptyUndoBuffer() override;
    [[nodiscard]] bool IsModified() const override;
    void SetModified(bool modified) override;
    void ResetText(std::u16string_view text) override;

    // Byte position of a (line, UTF-16 column), clamped, and back.
    [[nodiscard]] int BytePos(TextPos pos) const;
    [[nodiscard]] TextPos PosOfByte(int bytePos) const;

protected:
    TextPos DoReplace(TextPos start, TextPos end, std::u16string_view text) override;

private:
    [[nodiscard]] std::string LineBytes(std::int32_t line) const;
    wxStyledTextCtrl& m_editor;
    int m_groupDepth = 0;
    bool m_forcedModified = false;
};

// The column of a position as the editor counts it (a character each, a tab to the next tab stop). The
// editor walks the line character by character; in a line of megabytes that costs tens of milliseconds,
// which the caret's status pane would pay after every key. Long stretches are counted here in one pass.
[[nodiscard]] int StcColumn(wxStyledTextCtrl& editor, int pos);

// Scintilla's end-of-line constants for a mode, and back.
[[nodiscard]] int StcEolMode(LineEndMode mode) noexcept;
[[nodiscard]] LineEndMode LineEndModeOfStc(int eolMode) noexcept;

} // namespace nw::ui
