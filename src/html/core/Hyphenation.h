// Soft hyphens in Russian words: the six syllable rules and the selection-wide pass over words.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nw::html
{

// What the rules insert between their two groups.
inline constexpr std::u16string_view kSoftHyphenEntity = u"&shy;";

// Word lengths from which a word is hyphenated: normally, and with Shift held as the command starts.
inline constexpr int kHyphenationMinLength = 9;
inline constexpr int kHyphenationShiftMinLength = 4;
// How many characters are scanned between two looks for a pending Escape press.
inline constexpr std::size_t kHyphenationAbortInterval = 512;

// The dialect text of rule 1..6, each of two groups with the soft hyphen going between them.
[[nodiscard]] std::u16string HyphenationRuleText(int rule);

// Applies rules 1 to 6 in order, each as a global non-overlapping replacement of its matches by
// group 1, "&shy;", group 2, on the result of the rule before. Letter case is ignored. The patterns
// are compiled once per process; one that does not compile matches nothing.
[[nodiscard]] std::u16string HyphenateWord(std::u16string_view text);

// Hyphenates the Russian words of a selection. A word is a run of U+0410..U+0451. A word qualifies
// when it has at least `minLength` letters, or more than three when the last qualifying word had
// more than twelve or more than four words went by since one qualified. Qualifying words are
// hyphenated, except the selection's first word; a selection of exactly one word is hyphenated as a
// whole. `abort` is asked every kHyphenationAbortInterval characters: true abandons the run and gives
// nothing. `progress` hears the scanned share in per cent after each word, when it changes.
[[nodiscard]] std::optional<std::u16string> HyphenateRussian(std::u16string_view text, int minLength,
    const std::function<bool()>& abort = {}, const std::function<void(int)>& progress = {});

} // namespace nw::html
