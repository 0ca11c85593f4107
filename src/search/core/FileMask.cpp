// Mask matching, token splitting and the history lists of the Find in Files dialog.
#include "search/core/FileMask.h"

#include "base/core/Utf16.h"

#include <algorithm>

namespace nw::search
{

// For example, mask "*.txt" against "a.txt": the '*' sets starMask 1 and starName 0. Then '.'
// fails against 'a', so the match goes back to m 1, n 1, and ".txt" matches to the end. An empty
// name skips the loop, so only an all-star or empty mask matches it.
bool MatchFileMask(std::u16string_view mask, std::u16string_view name) noexcept
{
    // Iterative matching with one back-tracking point, the last '*' seen: linear in practice and
    // O(mask × name) at worst, with no recursion for a mask full of stars.
    std::size_t m = 0, n = 0;
    // npos means no star has been seen yet, so a mismatch before the first '*' fails at once.
    std::size_t starMask = std::u16string_view::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == u'*') {
            starMask = ++m;
            starName = n;
        } else if (m < mask.size() && ToLower(mask[m]) == ToLower(name[n])) {
            ++m;
            ++n;
        } else if (starMask != std::u16string_view::npos) {
            m = starMask;
            n = ++starName;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "abc*" matches "abc".
    while (m < mask.size() && mask[m] == u'*')
        ++m;
    return m == mask.size();
}

bool MatchAnyFileMask(const std::vector<std::u16string>& masks, std::u16string_view name) noexcept
{
    return std::any_of(
        masks.begin(), masks.end(), [name](const auto& mask) { return MatchFileMask(mask, name); });
}

void SplitTokenList(std::u16string_view text, std::u16string_view separators, bool trimLeadingBlanks,
    bool noDuplicates, std::vector<std::u16string>& list)
{
    std::size_t start = 0;
    // The `<=` reaches the piece after the last separator. `end + 1` then passes the size and ends
    // the loop. Empty text gives a single empty piece, which is skipped.
    while (start <= text.size()) {
        auto end = text.find_first_of(separators, start);
        if (end == std::u16string_view::npos) end = text.size();
        std::u16string_view token = text.substr(start, end - start);
        start = end + 1;
        if (token.empty()) continue;
        std::u16string entry;
        // The dot is checked before trimming, so " .htm" with trimming stays ".htm" and is not
        // made "*.htm".
        if (token.front() == u'.') {
            entry = u"*";
            entry += token;
        } else {
            if (trimLeadingBlanks) {
                const auto first = token.find_first_not_of(u" \t");
                token.remove_prefix(first == std::u16string_view::npos ? token.size() : first);
            }
            entry = token;
        }
        // The check also covers entries that were in `list` before this call.
        if (noDuplicates
            && std::any_of(list.begin(), list.end(), [&](const auto& e) { return EqualsNoCase(e, entry); }))
            continue;
        list.push_back(std::move(entry));
    }
}

void AddToHistory(std::vector<std::u16string>& list, std::u16string_view entry)
{
    if (std::any_of(list.begin(), list.end(), [&](const auto& e) { return EqualsNoCase(e, entry); })) return;
    // A full list of 20 is cut to 19 before the insert, so it stays at kHistoryLimit.
    if (list.size() >= kHistoryLimit) list.resize(kHistoryLimit - 1);
    list.insert(list.begin(), std::u16string(entry));
}

std::u16string JoinHistory(const std::vector<std::u16string>& list)
{
    std::u16string joined;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) joined += kHistorySeparator;
        joined += list[i];
    }
    return joined;
}

// SplitTokenList cuts at each separator character, so "a\x01\x02b" gives "a", an empty piece that
// is skipped, and "b". Empty entries therefore do not survive a join and split.
std::vector<std::u16string> SplitHistory(std::u16string_view stored)
{
    std::vector<std::u16string> list;
    SplitTokenList(stored, kHistorySeparator, false, false, list);
    return list;
}

} // namespace nw::search
