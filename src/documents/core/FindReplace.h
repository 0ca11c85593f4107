// Find and Replace in one document: find next and previous with wrap-around, replace the current
// match, replace all as one undo step.
#pragma once

#include "base/core/TextBuffer.h"
#include "base/core/TextBufferOps.h"

#include <cstdint>
#include <optional>
#include <string>

namespace nw::documents
{

struct FindOptions {
    std::u16string what;
    std::u16string replaceWith;
    bool matchCase = false;
    bool wholeWord = false;
    bool pattern = false; // the editor's pattern dialect; "\1".."\9" in the replacement
    bool inSelection = false; // search only the range given as the scope
    bool wrap = true; // past the end (start) go on from the start (end)
    bool forward = true;
};

enum class FindOutcome : std::int32_t {
    Found = 0,
    Wrapped = 1, // found after going on from the other end
    NotFound = 2,
    InvalidPattern = 3,
    EmptyText = 4,
};

struct FindResult {
    FindOutcome outcome = FindOutcome::NotFound;
    std::optional<TEXTBAND> match;
    [[nodiscard]] bool Found() const noexcept
    {
        return outcome == FindOutcome::Found || outcome == FindOutcome::Wrapped;
    }
};

// The next match after the selection (forward: at or after its end; backward: before its start)
// inside `scope` (whole document when nothing). Selects nothing: the caller selects the match. An
// empty match at the very place the search starts from is skipped, so that repeated Find Next moves on.
[[nodiscard]] FindResult FindNext(const ITextBuffer& buffer, const FindOptions& options,
    const TextSelection& from, const std::optional<TEXTBAND>& scope = std::nullopt);

// Finds the next match and selects it (anchor at its start, caret at its end, whatever the direction).
FindResult FindAndSelect(
    ITextBuffer& buffer, const FindOptions& options, const std::optional<TEXTBAND>& scope = std::nullopt);

// When the selection is exactly a match, it is replaced (one undo step) and the next match is selected;
// otherwise the next match is only selected. `replaced` tells which happened. A scope's end moves
// with the replaced text.
FindResult ReplaceAndFindNext(
    ITextBuffer& buffer, const FindOptions& options, bool& replaced, std::optional<TEXTBAND>& scope);

// The text that replaces one match: the replacement as written for a plain search, with "\0".."\9"
// and "\\" expanded for a pattern.
[[nodiscard]] std::u16string ReplacementFor(
    const ITextBuffer& buffer, const TextMatch& match, const FindOptions& options);

struct ReplaceAllResult {
    FindOutcome outcome = FindOutcome::NotFound; // Found when anything was replaced
    std::int64_t count = 0;
    std::optional<TEXTBAND> changed; // the range the replaced lines occupy now
};

// Replaces every match inside `scope` (whole document when nothing) as one undo step. The lines are
// read once and the changed lines written back in one edit, so a large document takes one pass.
// A scope that was selected stays selected over its new text.
ReplaceAllResult ReplaceAll(
    ITextBuffer& buffer, const FindOptions& options, const std::optional<TEXTBAND>& scope = std::nullopt);

// The text the Find dialog starts with: the selection when it lies on one line, else the word at the
// caret; nothing otherwise.
[[nodiscard]] std::u16string InitialFindText(const ITextBuffer& buffer);

} // namespace nw::documents
