// Soft hyphens in Russian words: the six syllable rules and the selection-wide pass over words.
#include "html/core/Hyphenation.h"

#include "base/core/Pattern.h"

#include <algorithm>
#include <array>

namespace nw::html
{
namespace
{

// The letter classes the rules are written in. The classes list small letters only; the rules
// match without regard to case.
constexpr std::u16string_view kLetter = u"[абвгдеёжзийклмнопрстуфхцчшщъыьэюя]";
constexpr std::u16string_view kSign = u"[йъь]";
constexpr std::u16string_view kVowel = u"[аеёиоуыэюя]";
constexpr std::u16string_view kConsonant = u"[бвгджзклмнпрстфхцчшщ]";

constexpr int kRuleCount = 6;
constexpr std::u16string_view kReplacement = u"\\1&shy;\\2";

// The function-local static is built on the first call, once per process; a rule whose text fails
// to compile stays an empty optional, which HyphenateWord skips.
const std::array<std::optional<Pattern>, kRuleCount>& Rules()
{
    static const auto rules = [] {
        std::array<std::optional<Pattern>, kRuleCount> compiled;
        for (int rule = 1; rule <= kRuleCount; ++rule)
            compiled[rule - 1] = Pattern::Compile(HyphenationRuleText(rule));
        return compiled;
    }();
    return rules;
}

bool IsWordLetter(char16_t c) noexcept
{
    // U+0410..U+0451 runs from capital А to small я, plus U+0450 and ё; capital Ё (U+0401) lies
    // outside, so it ends a word.
    return c >= 0x0410 && c <= 0x0451;
}

} // namespace

std::u16string HyphenationRuleText(int rule)
{
    auto group = [](std::initializer_list<std::u16string_view> classes) {
        std::u16string s = u"(";
        for (const auto c : classes)
            s += c;
        return s + u")";
    };
    // The one-letter names stand for the classes: l any letter, x a sign, g a vowel, s a
    // consonant. Each group joins its classes in order, so rule 2 reads "(consonant vowel)(vowel
    // letter)" and turns "поэт" into "по&shy;эт".
    const auto l = kLetter, x = kSign, g = kVowel, s = kConsonant;
    switch (rule) {
    case 1:
        return group({ x }) + group({ l, l });
    case 2:
        return group({ s, g }) + group({ g, l });
    case 3:
        return group({ g, s }) + group({ s, g });
    case 4:
        return group({ s, g }) + group({ s, g });
    case 5:
        return group({ g, s }) + group({ s, s, g });
    case 6:
        return group({ g, s, s }) + group({ s, s, g });
    default:
        return {};
    }
}

std::u16string HyphenateWord(std::u16string_view text)
{
    std::u16string result(text);
    // Each rule works on the previous rule's output. The inserted "&shy;" holds no Cyrillic
    // letter, so no later rule can match across an earlier hyphen.
    for (const auto& rule : Rules())
        if (rule) result = rule->ReplaceAll(result, kReplacement, false);
    return result;
}

std::optional<std::u16string> HyphenateRussian(std::u16string_view text, int minLength,
    const std::function<bool()>& abort, const std::function<void(int)>& progress)
{
    // A negative minimum clamps to 0, so that every word qualifies.
    const auto minimum = static_cast<std::size_t>(std::max(minLength, 0));
    std::u16string out;
    // A quarter of extra room for the inserted entities.
    out.reserve(text.size() + text.size() / 4);
    int words = 0;
    std::size_t previous = 0; // letters of the last qualifying word
    int shortRun = 0; // words since the last qualifying word
    int shownPercent = -1;
    std::size_t wordStart = 0;
    bool inWord = false;
    // The end of the text ends the last word, so the scan runs one past it.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        // The abort callback is asked only at positions 512, 1024 and so on, never at 0;
        // abandoning the run discards everything built so far.
        if (i > 0 && i % kHyphenationAbortInterval == 0 && abort && abort()) return std::nullopt;
        const bool letter = i < text.size() && IsWordLetter(text[i]);
        if (letter) {
            if (!inWord) wordStart = i;
            inWord = true;
            continue;
        }
        if (inWord) {
            const auto word = text.substr(wordStart, i - wordStart);
            const std::size_t n = word.size();
            // A word that fails resets previous to 0, so the "more than twelve" bonus reaches only
            // the word right after a long qualifying one. With minimum 9, a 7-letter word
            // qualifies after a 13-letter one, or after five words in a row failed.
            const bool qualifies = n >= minimum || (n > 3 && (previous > 12 || shortRun > 4));
            if (qualifies) {
                // The selection's first word is copied unchanged, yet it still counts as
                // qualifying for previous and shortRun.
                out += words == 0 ? std::u16string(word) : HyphenateWord(word);
                previous = n;
                shortRun = 0;
            } else {
                out += word;
                previous = 0;
                ++shortRun;
            }
            ++words;
            inWord = false;
            if (progress && !text.empty()) {
                // i is the position of the character that ended the word; at the end of the text
                // it equals the size, giving 100.
                const int percent = static_cast<int>(i * 100 / text.size());
                if (percent != shownPercent) progress(shownPercent = percent);
            }
        }
        // Separators between words are copied unchanged; at i == size there is no character left
        // to copy.
        if (i < text.size()) out += text[i];
    }
    // With exactly one word, the whole text, separators included, goes through HyphenateWord, so
    // neither the length test nor the first-word exception applies.
    if (words == 1) return HyphenateWord(text);
    return out;
}

} // namespace nw::html
