// An editor buffer held in memory: the text model of nimbra-cli and of the core tests.
#pragma once

#include "base/core/TextBuffer.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nw
{

// Lines are kept apart, so an edit costs the edited lines plus one move of the line index, never
// a copy of the whole text. Undo keeps the removed and inserted text of each edit, not snapshots.
class MemoryTextBuffer final : public ITextBuffer
{
public:
    explicit MemoryTextBuffer(std::u16string_view text = {}, LineEndMode mode = LineEndMode::CrLf);

    [[nodiscard]] std::int32_t LineCount() const override;
    [[nodiscard]] std::u16string LineText(std::int32_t line) const override;
    [[nodiscard]] std::int32_t LineLength(std::int32_t line) const override;
    [[nodiscard]] LineEndMode GetLineEndMode() const override { return m_mode; }
    void SetLineEndMode(LineEndMode mode) override { m_mode = mode; }

    [[nodiscard]] TextSelection GetSel() const override { return m_sel; }
    void SetSel(TextPos anchor, TextPos caret) override;
    using ITextBuffer::SetSel;

    void BeginUndoGroup() override;
    void EndUndoGroup() override;
    bool Undo() override;
    bool Redo() override;
    [[nodiscard]] bool CanUndo() const override;
    [[nodiscard]] bool CanRedo() const override;
    void EmptyUndoBuffer() override;
    // The number of steps Undo can take back: lets tests see that a command made exactly one.
    [[nodiscard]] std::size_t UndoDepth() const noexcept { return m_done.size(); }

    [[nodiscard]] bool IsModified() const override;
    void SetModified(bool modified) override;

    void ResetText(std::u16string_view text) override;

    // A buffer has no colouring of its own; tests and nimbra-cli may supply the comment and string
    // kinds that a lexer would give.
    using DataTypeFunction = std::function<std::uint32_t(const MemoryTextBuffer&, TextPos)>;
    void SetDataTypeFunction(DataTypeFunction function) { m_dataType = std::move(function); }
    [[nodiscard]] std::uint32_t DataTypeAt(TextPos pos) const override;

protected:
    TextPos DoReplace(TextPos start, TextPos end, std::u16string_view text) override;

private:
    // One replacement: `removed` ran from start to oldEnd, `inserted` runs from start to newEnd.
    struct Edit {
        TextPos start, oldEnd, newEnd;
        std::u16string removed, inserted;
    };
    struct Step {
        std::vector<Edit> edits;
        TextSelection before, after;
    };
    static constexpr std::size_t kNoSavePoint = static_cast<std::size_t>(-1);

    // Changes the lines and shifts the selection; no undo record.
    TextPos Apply(TextPos start, TextPos end, std::u16string_view text);

    std::vector<std::u16string> m_lines;
    LineEndMode m_mode;
    TextSelection m_sel;
    std::vector<Step> m_done;
    std::vector<Step> m_undone;
    Step m_open;
    int m_groupDepth = 0;
    std::size_t m_savePoint = 0; // m_done.size() at the save point, or kNoSavePoint once unreachable
    bool m_forcedModified = false;
    DataTypeFunction m_dataType;
};

} // namespace nw
