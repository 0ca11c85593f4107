// Soft hyphens in Russian words: the six rules together, and the pass over a selection's words.
#include "html/core/Hyphenation.h"

#include "HtmlTestSupport.h"
#include "base/core/Pattern.h"

#include <gtest/gtest.h>

#include <vector>

namespace nw::html
{
namespace
{

using test::Show;

TEST(HyphenationRulesTest, EveryRuleCompilesToTwoGroups)
{
    for (int rule = 1; rule <= 6; ++rule) {
        const auto text = HyphenationRuleText(rule);
        ASSERT_TRUE(Pattern::Compile(text)) << rule;
        EXPECT_EQ(std::count(text.begin(), text.end(), u'('), 2) << rule;
    }
    EXPECT_EQ(Show(HyphenationRuleText(1)),
        Show(u"([йъь])([абвгдеёжзийклмнопрстуфхцчшщъыьэюя][абвгдеёжзийклмнопрстуфхцчшщъыьэюя])"));
    EXPECT_TRUE(HyphenationRuleText(7).empty());
}

struct WordCase {
    std::u16string_view input;
    std::u16string_view expected;
};
constexpr WordCase kWords[] = {
    { u"привет", u"при&shy;вет" },
    { u"майка", u"май&shy;ка" },
    { u"объявление", u"объ&shy;яв&shy;ле&shy;ние" },
    { u"программирование", u"прог&shy;рамми&shy;рова&shy;ние" },
    { u"Программирование", u"Прог&shy;рамми&shy;рова&shy;ние" }, // letter case is ignored
    { u"ПРИВЕТ", u"ПРИ&shy;ВЕТ" },
    { u"кот", u"кот" },
    { u"hello", u"hello" },
    { u"", u"" },
};
TEST(HyphenateWordTest, RulesOneToSixInOrder)
{
    for (const auto& c : kWords)
        EXPECT_EQ(Show(HyphenateWord(c.input)), Show(c.expected)) << Show(c.input);
}

struct RussianCase {
    std::u16string_view input;
    int minLength;
    std::u16string_view expected;
};
constexpr RussianCase kSelections[] = {
    // The first word of a selection is never hyphenated.
    { u"программирование программирование", 9, u"программирование прог&shy;рамми&shy;рова&shy;ние" },
    { u"кот привет", 9, u"кот привет" },
    // With Shift held, words of four to eight letters count too.
    { u"кот привет", 4, u"кот при&shy;вет" },
    // A selection of exactly one word is hyphenated as a whole, first word or not.
    { u"программирование", 9, u"прог&shy;рамми&shy;рова&shy;ние" },
    { u"  привет, ", 9, u"  при&shy;вет, " },
    // After a word of more than twelve letters, the next word of more than three qualifies.
    { u"кот программирование майка", 9, u"кот прог&shy;рамми&shy;рова&shy;ние май&shy;ка" },
    // So does a word after more than four that did not qualify.
    { u"а б в г д майка", 9, u"а б в г д май&shy;ка" },
    { u"а б в г майка", 9, u"а б в г майка" },
    // A word of three letters never qualifies on those grounds, and resets nothing but the count.
    { u"а б в г д кот майка", 9, u"а б в г д кот май&shy;ка" },
    // Latin letters and digits end a word.
    { u"xпрограммированиеx программирование2", 9, u"xпрограммированиеx прог&shy;рамми&shy;рова&shy;ние2" },
    // "Ё" (U+0401) lies outside the word range: "Ёлочками" is a word of seven letters.
    { u"кот Ёлочками", 8, u"кот Ёлочками" },
    { u"кот ёлочками", 8, u"кот ёлоч&shy;ка&shy;ми" },
    { u"no russian here", 9, u"no russian here" },
    { u"", 9, u"" },
};
TEST(HyphenateRussianTest, WordsThatQualify)
{
    for (const auto& c : kSelections) {
        const auto result = HyphenateRussian(c.input, c.minLength);
        ASSERT_TRUE(result) << Show(c.input);
        EXPECT_EQ(Show(*result), Show(c.expected)) << Show(c.input) << " M=" << c.minLength;
    }
}

TEST(HyphenateRussianTest, LooksForEscapeEvery512CharactersAndStopsOnIt)
{
    std::u16string text;
    while (text.size() < 1300)
        text += u"программирование ";
    int looks = 0;
    const auto untouched = HyphenateRussian(text, 9, [&] { return ++looks, false; });
    ASSERT_TRUE(untouched);
    EXPECT_EQ(looks, static_cast<int>(text.size() / kHyphenationAbortInterval));

    looks = 0;
    EXPECT_FALSE(HyphenateRussian(text, 9, [&] { return ++looks == 2; }));
    EXPECT_EQ(looks, 2);
}

TEST(HyphenateRussianTest, ReportsTheScannedShareAfterWords)
{
    std::vector<int> shown;
    ASSERT_TRUE(HyphenateRussian(u"один два три четыре", 9, {}, [&](int p) { shown.push_back(p); }));
    // After "один" (4 of 19), "два" (8), "три" (12) and "четыре" at the end.
    EXPECT_EQ(shown, (std::vector<int> { 21, 42, 63, 100 }));
}

} // namespace
} // namespace nw::html
