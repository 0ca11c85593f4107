// Stripping tags, escaping quotes and trimming trailing white space.
#include "html/core/TextCleanup.h"

#include "HtmlTestSupport.h"

#include <gtest/gtest.h>

namespace nw::html
{
namespace
{

using test::Show;

struct TextCase {
    std::u16string_view input;
    std::u16string_view expected;
};

constexpr TextCase kStrip[] = {
    { u"a<b>b</b>c", u"abc" },
    { u"a < b", u"a < b" }, // no ">" after the "<": it is text
    { u"x<y", u"x<y" },
    { u"1 < 2 > 0", u"1  0" }, // any later ">" closes it
    { u"a<!-- c -->b", u"ab" }, // a comment ends at its first ">"
    { u"<p>one\n<br>two &amp; three</p>", u"one\ntwo &amp; three" }, // line breaks and entities stay
    { u"a<b\nc>d", u"ad" }, // a tag may span lines
    { u"<b>x</b><i", u"x<i" }, // what follows the last ">" without one stays
    { u"a>b", u"a>b" },
    { u"<<>>", u">" },
    { u"", u"" },
};
TEST(StripTagsTest, Cases)
{
    for (const auto& c : kStrip)
        EXPECT_EQ(Show(StripTags(c.input)), Show(c.expected)) << Show(c.input);
}

constexpr TextCase kEscape[] = {
    // The already escaped quote stays; every other quote and apostrophe gets its backslash.
    { u"say \"hi\" \\\"ok\\\" it's", u"say \\\"hi\\\" \\\"ok\\\" it\\'s" },
    { u"\"a", u"\\\"a" }, // a quote at the very start is escaped too
    { u"'", u"\\'" },
    { u"\"\"", u"\\\"\\\"" }, // the inserted backslash does not count for the next quote
    { u"\\\\\"", u"\\\\\"" }, // only the preceding character is looked at
    { u"no quotes", u"no quotes" },
    { u"a\n'b'", u"a\n\\'b\\'" },
};
TEST(EscapeQuotesTest, Cases)
{
    for (const auto& c : kEscape)
        EXPECT_EQ(Show(EscapeQuotes(c.input)), Show(c.expected)) << Show(c.input);
}

TEST(TrimTrailingSpaceTest, TrimsEveryLineAndSaysWhetherAnythingChanged)
{
    const auto trimmed = TrimTrailingSpace({ u"a  ", u"b\t", u"c" });
    EXPECT_EQ(trimmed.lines, (std::vector<std::u16string> { u"a", u"b", u"c" }));
    EXPECT_TRUE(trimmed.changed);

    const auto same = TrimTrailingSpace({ u"a", u" b", u"" });
    EXPECT_EQ(same.lines, (std::vector<std::u16string> { u"a", u" b", u"" }));
    EXPECT_FALSE(same.changed);

    const auto mixed = TrimTrailingSpace({ u"x \t\v\f \t", u"   ", u"y\u00A0" });
    EXPECT_EQ(mixed.lines, (std::vector<std::u16string> { u"x", u"", u"y\u00A0" }));
    EXPECT_TRUE(mixed.changed);
}

TEST(TrimTrailingSpaceTest, WhiteSpaceIsThatOfTheCLocale)
{
    for (const char16_t c : { u' ', u'\t', u'\n', u'\v', u'\f', u'\r' })
        EXPECT_TRUE(IsTrailingSpace(c)) << int(c);
    for (const char16_t c : { u'\0', u'x', u'\x1C', char16_t(0xA0), char16_t(0x2003), char16_t(0x3000) })
        EXPECT_FALSE(IsTrailingSpace(c)) << int(c);
}

} // namespace
} // namespace nw::html
