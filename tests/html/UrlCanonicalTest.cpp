// Percent-encoding of URL text and its reverse.
#include "html/core/UrlCanonical.h"

#include "HtmlTestSupport.h"

#include <gtest/gtest.h>

namespace nw::html
{
namespace
{

using test::Show;

struct UrlCase {
    std::u16string_view input;
    std::u16string_view expected;
};

constexpr UrlCase kEncode[] = {
    { u"a b.htm?x y", u"a%20b.htm?x y" }, // nothing after the first "?" is encoded
    { u"page.htm#a b?c d", u"page.htm#a b?c d" }, // nor after the first "#"
    { u"a/../b/./c d", u"a/../b/./c%20d" }, // dot segments stay
    { u"\"<>\\^`{|}", u"%22%3C%3E%5C%5E%60%7B%7C%7D" },
    { u"\t\x1F\x7F", u"%09%1F%7F" },
    { u"100%25 done%", u"100%25%20done%" }, // "%" stays: escapes are not escaped again
    { u"~[]@!$&'()*+,;=:-._", u"~[]@!$&'()*+,;=:-._" },
    { u"é", u"%C3%A9" }, // characters above U+007F go as their UTF-8 bytes
    { u"файл.htm", u"%D1%84%D0%B0%D0%B9%D0%BB.htm" },
    { u"€", u"%E2%82%AC" },
    { u"\U0001F600", u"%F0%9F%98%80" }, // a surrogate pair is one character
    { u"http://host/a b/", u"http://host/a%20b/" },
    { u"", u"" },
};
TEST(CanonicalizeUrlTextTest, Encode)
{
    for (const auto& c : kEncode)
        EXPECT_EQ(Show(CanonicalizeUrlText(c.input, UrlCanonicalMode::Encode)), Show(c.expected))
            << Show(c.input);
}

TEST(CanonicalizeUrlTextTest, EncodingTwiceChangesNothingMore)
{
    for (const auto& c : kEncode)
        EXPECT_EQ(Show(CanonicalizeUrlText(c.expected, UrlCanonicalMode::Encode)), Show(c.expected));
}

TEST(CanonicalizeUrlTextTest, EveryEncodedCharacterIsInTheDocumentedSet)
{
    const std::u16string_view kEscaped = u" \"<>\\^`{|}";
    for (char16_t c = 0; c < 0x80; ++c) {
        const bool escaped = c < 0x20 || c == 0x7F || kEscaped.find(c) != std::u16string_view::npos;
        const auto out = CanonicalizeUrlText(std::u16string_view(&c, 1), UrlCanonicalMode::Encode);
        EXPECT_EQ(out.size(), escaped ? 3u : 1u) << int(c);
    }
}

constexpr UrlCase kDecode[] = {
    { u"a%20b%3C", u"a b<" },
    { u"a%20b.htm?x%20y#z%20w", u"a b.htm?x y#z w" }, // decoding goes through the query and fragment
    { u"%3c%3E", u"<>" }, // either case of hex
    { u"%C3%A9t%C3%A9", u"été" }, // UTF-8 runs
    { u"%D1%84%D0%B0%D0%B9%D0%BB", u"файл" },
    { u"%F0%9F%98%80", u"\U0001F600" },
    { u"%E9t%E9", u"été" }, // not UTF-8: one ANSI byte each
    { u"%C3%A9%E9", u"éé" }, // a run mixing both
    { u"%", u"%" }, // a "%" without two hex digits stays
    { u"%2", u"%2" },
    { u"%zz%4", u"%zz%4" },
    { u"%%41", u"%A" },
    { u"%2541", u"%41" }, // one pass only
    { u"a b<", u"a b<" }, // nothing is encoded
    { u"x+y", u"x+y" },
};
TEST(CanonicalizeUrlTextTest, Decode)
{
    for (const auto& c : kDecode)
        EXPECT_EQ(Show(CanonicalizeUrlText(c.input, UrlCanonicalMode::Decode)), Show(c.expected))
            << Show(c.input);
}

TEST(CanonicalizeUrlTextTest, BytesThatAreNotUtf8DecodeInTheAnsiCodePage)
{
    EXPECT_EQ(
        Show(CanonicalizeUrlText(u"%E9%F2", UrlCanonicalMode::Decode, CodePage::Windows1251)), Show(u"йт"));
    EXPECT_EQ(Show(CanonicalizeUrlText(u"%80", UrlCanonicalMode::Decode, CodePage::Windows1252)), Show(u"€"));
}

TEST(CanonicalizeUrlTextTest, DecodeUndoesEncodeBeforeTheQuery)
{
    const std::u16string_view text = u"C:/Мои документы/a \"b\" {c}|^`.htm";
    const auto encoded = CanonicalizeUrlText(text, UrlCanonicalMode::Encode);
    EXPECT_EQ(encoded.find_first_of(u" \"{}|^`"), std::u16string::npos) << Show(encoded);
    EXPECT_EQ(Show(CanonicalizeUrlText(encoded, UrlCanonicalMode::Decode)), Show(text));
}

} // namespace
} // namespace nw::html
