// File masks and the token lists that feed them: splitting, matching and the dialog's histories.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nw::search
{

// True when the file name (never a path) matches the mask. Only '*' is special; '?' matches itself;
// letters compare without regard to case; the whole name must be used.
[[nodiscard]] bool MatchFileMask(std::u16string_view mask, std::u16string_view name) noexcept;
// True when any of the masks matches, tried in order.
[[nodiscard]] bool MatchAnyFileMask(
    const std::vector<std::u16string>& masks, std::u16string_view name) noexcept;

// Cuts `text` at every character of `separators`, skipping empty pieces, and appends the tokens to
// `list`. A token that starts with '.' (as cut, before any trimming) is stored as "*" + token, so
// ".htm" means "*.htm"; otherwise leading spaces and tabs go when `trimLeadingBlanks` is set.
// Trailing blanks always stay. With `noDuplicates` a token equal (without regard to case) to an
// entry already in the list is dropped.
void SplitTokenList(std::u16string_view text, std::u16string_view separators, bool trimLeadingBlanks,
    bool noDuplicates, std::vector<std::u16string>& list);

inline constexpr std::size_t kHistoryLimit = 20;
// Between two history entries in their stored form; nothing follows the last entry.
inline constexpr std::u16string_view kHistorySeparator = u"\x01\x02";

// Puts `entry` at the front unless the list already holds it (without regard to case), in which
// case the list stays as it is. A full list loses its oldest entries first.
void AddToHistory(std::vector<std::u16string>& list, std::u16string_view entry);
[[nodiscard]] std::u16string JoinHistory(const std::vector<std::u16string>& list);
// Read back through SplitTokenList without trimming or de-duplication; the full-stop rule applies,
// so a stored ".x" comes back as "*.x".
[[nodiscard]] std::vector<std::u16string> SplitHistory(std::u16string_view stored);

} // namespace nw::search
