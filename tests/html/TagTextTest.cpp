// Text rules of inserted tags: tag case, XHTML closing of empty elements, wrapping a selection.
#include "html/core/TagText.h"

#include "HtmlTestSupport.h"
#include "html/core/TagDefinitionStore.h"

#include <gtest/gtest.h>

namespace nw::html
{
namespace
{

using test::Show;

// ApplyTagCase converts the whole tag text, not only the element name, so attribute names and
// quoted values change too: "left" becomes "LEFT", and "Cite=\"X\"" becomes "cite=\"x\"".
TEST(ApplyTagCaseTest, ConvertsEverythingAttributeValuesIncluded)
{
    EXPECT_EQ(ApplyTagCase(u"<p align=\"left\">", TagCase::Upper), u"<P ALIGN=\"LEFT\">");
    EXPECT_EQ(ApplyTagCase(u"<BLOCKQUOTE Cite=\"X\">", TagCase::Lower), u"<blockquote cite=\"x\">");
}

TEST(ApplyTagCaseTest, InsCaseZeroIsUpperAnyOtherValueOrNoneIsLower)
{
    struct Case {
        std::optional<std::int32_t> insCase;
        std::u16string_view expected;
    };
    // Only View/InsCase equal to 0 gives upper case. The values 1, 2 and -1, and a store with no
    // InsCase key at all, all give lower case, so "<P>" comes back as "<p>".
    for (const auto& c : { Case { 0, u"<P>" }, Case { 1, u"<p>" }, Case { 2, u"<p>" }, Case { -1, u"<p>" },
             Case { std::nullopt, u"<p>" } }) {
        // A fresh store is made for each case, so the nullopt case reads a store that truly lacks
        // the key rather than one still holding the previous case's value.
        MemorySettingsStore settings;
        if (c.insCase) settings.Set(u"View", u"InsCase", *c.insCase);
        EXPECT_EQ(ApplyTagCase(u"<P>", settings), c.expected);
    }
}

struct XhtmlCase {
    const char* name;
    std::u16string_view input;
    std::u16string_view list; // empty: the built-in list
    std::u16string_view expected;
};
// A tag gets " /" only when four things hold. Its name exactly matches a listed element, so
// "<brx>" stays. It has its closing ">", so "<br" stays. It is not a closing tag. It does not
// already end in "/". The " /" goes just before ">", after any attributes, and a tab ends the name
// as a blank does.
const XhtmlCase kXhtmlCases[] = {
    { "BreakIsClosed", u"<br>", u"", u"<br />" },
    { "AttributesKeptBeforeTheSlash", u"<img src=\"a.gif\" alt=\"\">", u"",
        u"<img src=\"a.gif\" alt=\"\" />" },
    { "AlreadyClosedWithoutBlank", u"<br/>", u"", u"<br/>" },
    { "AlreadyClosedWithBlank", u"<br />", u"", u"<br />" },
    { "ClosingTagUntouched", u"</br>", u"", u"</br>" },
    { "UpperCaseName", u"<BR>", u"", u"<BR />" },
    { "TagWithoutEndUntouched", u"<br", u"", u"<br" },
    { "LoneOpenBracketAtEnd", u"a<", u"", u"a<" },
    { "OtherElementsUntouched", u"<p><b>x</b></p>", u"", u"<p><b>x</b></p>" },
    { "TabEndsTheName", u"<hr\tclass=x>", u"", u"<hr\tclass=x />" },
    { "EveryTagOfTheText", u"<p>a<br>b<hr>\r", u"", u"<p>a<br />b<hr />\r" },
    { "NameIsNotAPrefixMatch", u"<brx>", u"", u"<brx>" },
    // "An XhtmlTags list of only br and hr leaves an img tag unclosed while hr gets " /""
    { "UserListOnlyBrAndHr", u"<img src=\"a\"><hr>", u"br,hr", u"<img src=\"a\"><hr />" },
    { "MixedCaseUserList", u"<hr><img>", u"BR,Hr,IMG", u"<hr /><img />" },
};
class CloseXhtmlEmptyTagsTest : public testing::TestWithParam<XhtmlCase>
{
};
TEST_P(CloseXhtmlEmptyTagsTest, Closes)
{
    const auto& c = GetParam();
    // An empty list field selects the default-constructed list, which holds the built-in elements.
    // Otherwise the comma-separated text is parsed, and "BR,Hr,IMG" matching "<hr>" and "<img>"
    // shows that names compare regardless of case.
    const XhtmlEmptyElements list = c.list.empty() ? XhtmlEmptyElements() : XhtmlEmptyElements(c.list);
    const auto out = CloseXhtmlEmptyTags(c.input, list);
    EXPECT_EQ(out, c.expected) << Show(out);
}
INSTANTIATE_TEST_SUITE_P(Rule, CloseXhtmlEmptyTagsTest, testing::ValuesIn(kXhtmlCases),
    [](const auto& p) { return std::string(p.param.name); });

// With no XHTMLTags key the settings overload still closes "<br>", so closing is on by default.
// Writing 0 under View/XHTMLTags makes it return the text unchanged.
TEST(CloseXhtmlEmptyTagsSettingTest, SettingZeroLeavesTheTextAlone)
{
    TagDefinitionStore tags;
    MemorySettingsStore settings;
    EXPECT_EQ(CloseXhtmlEmptyTags(u"<br>", settings, tags), u"<br />");
    settings.Set(u"View", u"XHTMLTags", 0);
    EXPECT_EQ(CloseXhtmlEmptyTags(u"<br>", settings, tags), u"<br>");
}

struct WrapCase {
    std::u16string_view selected, expected;
};
// Every trailing CR or LF is stripped before wrapping, and one CR is put after the closing tag. So
// "a\nb\n" gives "<b>a\nb</b>\r". Leading and inner breaks stay inside the tags, as "\r\nx" shows,
// and an empty selection still gets both tags.
TEST(WrapSelectionTextTest, TrailingLineBreaksBecomeOneCr)
{
    // "Bold on a selection that ends with a line break (text, CR, LF) gives <b>, the text, </b> and one
    // CR; several trailing line breaks collapse into that one CR."
    for (const auto& c : { WrapCase { u"text", u"<b>text</b>" }, WrapCase { u"text\r\n", u"<b>text</b>\r" },
             WrapCase { u"text\r\n\r\n", u"<b>text</b>\r" }, WrapCase { u"a\nb\n", u"<b>a\nb</b>\r" },
             WrapCase { u"text\r", u"<b>text</b>\r" }, WrapCase { u"", u"<b></b>" },
             WrapCase { u"\r\n", u"<b></b>\r" }, WrapCase { u"\r\nx", u"<b>\r\nx</b>" } })
        EXPECT_EQ(WrapSelectionText(c.selected, u"<b>", u"</b>"), c.expected) << Show(c.selected);
}

} // namespace
} // namespace nw::html
