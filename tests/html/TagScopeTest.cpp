// The tag scope finder and "Select HTML/XML tag": the tag at the caret or the element around it.
#include "html/core/TagScope.h"

#include "HtmlTestSupport.h"
#include "html/core/HtmlCommands.h"
#include "html/core/ViewCommands.h"

#include <gtest/gtest.h>

namespace nw::html
{
namespace
{

using test::MakeBuffer;
using test::Render;
using test::Show;

struct ScopeCase {
    const char* name;
    std::u16string_view before; // the caret marked with "‸"
    std::optional<std::u16string_view> after; // the scope selected; nothing: no scope
};
const ScopeCase kScopeCases[] = {
    // "Select HTML/XML tag in a paragraph element that holds a bold element, with the caret in the text
    // before the bold element: ... the whole paragraph element with both tags is selected. With the
    // caret inside the bold text ... the bold element is selected. With the caret inside the opening
    // bold tag only that tag is selected."
    { "TextBeforeTheInnerElement", u"<p>He‸llo <b>bold</b> world</p>\n",
        u"«<p>Hello <b>bold</b> world</p>»\n" },
    { "TextInsideTheInnerElement", u"<p>Hello <b>bo‸ld</b> world</p>\n",
        u"<p>Hello «<b>bold</b>» world</p>\n" },
    { "InsideTheOpeningTag", u"<p>Hello <‸b>bold</b> world</p>\n", u"<p>Hello «<b>»bold</b> world</p>\n" },
    { "InsideAClosingTag", u"<p>Hello <b>bold</‸b> world</p>\n", u"<p>Hello <b>bold«</b>» world</p>\n" },
    { "InsideATagThatSpansLines", u"<img\n s‸rc=x\n alt=y>\n", u"«<img\n src=x\n alt=y>»\n" },
    // "Caret in text after a closed paragraph with no enclosing element: status message 307."
    { "OrphanTextAfterAClosedElement", u"<p>a</p> ta‸il", std::nullopt },
    { "NoTagAtAll", u"plain te‸xt", std::nullopt },
    { "UnclosedTagAtTheEnd", u"text <b cla‸ss", std::nullopt },
    { "OpeningTagWithAttributes", u"<a href=\"x.htm\">li‸nk</a>\n", u"«<a href=\"x.htm\">link</a>»\n" },
    { "ClosingTagInUpperCase", u"<P>te‸xt</p>\n", u"«<P>text</p>»\n" },
    // The opening tag is searched back past tags that only begin with the same letters.
    { "SkipsTagsWithALongerName", u"<b>x <bdo>y</bdo> t‸</b>\n", u"«<b>x <bdo>y</bdo> t</b>»\n" },
    { "OpeningTagOnThePreviousLine", u"<b>\nbo‸ld</b>\n", u"«<b>\nbold</b>»\n" },
    // Text between two closed elements inside a third: the walk back finds the enclosing element.
    { "TextBetweenClosedElements", u"<div><p>a</p>te‸xt<i>b</i></div>\n",
        u"«<div><p>a</p>text<i>b</i></div>»\n" },
    { "OpenElementUpToTheNextTagOfItsName", u"<li>one‸<b>x</b><li>two\n", u"«<li>one<b>x</b>»<li>two\n" },
};

class TagScopeTest : public testing::TestWithParam<ScopeCase>
{
};
TEST_P(TagScopeTest, Selects)
{
    const auto& c = GetParam();
    test::ScriptedViewServices services;
    auto buffer = MakeBuffer(c.before, LineEndMode::Lf);
    const auto result = RunViewCommand(buffer, services, cmd::SelectTag);
    if (c.after) {
        EXPECT_EQ(result.status, CommandStatus::Done);
        EXPECT_EQ(Render(buffer), *c.after) << Show(Render(buffer));
    } else {
        EXPECT_EQ(result.status, CommandStatus::Failed);
        EXPECT_EQ(result.messageKind, MessageKind::StatusBar);
        EXPECT_EQ(result.messageId, str::CannotDefineScope);
        EXPECT_EQ(result.message, u"Cannot define the scope (orphan text without a block tag?)");
        EXPECT_EQ(result.statusSeconds, 5);
        EXPECT_EQ(Render(buffer), c.before) << "the selection stays";
    }
}
INSTANTIATE_TEST_SUITE_P(Scopes, TagScopeTest, testing::ValuesIn(kScopeCases),
    [](const auto& p) { return std::string(p.param.name); });

// Regression: on the document's last line the window for the opening tag ended where "<b" ended, so
// it never held a whole tag and the bold element was not found unless a line break followed.
TEST(TagScopeFinderTest, ClosingTagScopeIsFoundOnTheLastLine)
{
    for (const std::u16string_view text : { u"<p>Hello <b>bo‸ld</b> world</p>",
             u"<p>Hello <b>bo‸ld</b> world</p>\n", u"x\n<p>Hello <b>bo‸ld</b> world</p>" }) {
        auto buffer = MakeBuffer(text);
        const auto scope = FindTagScope(buffer, buffer.Caret(), false);
        ASSERT_TRUE(scope) << Show(text);
        EXPECT_EQ(buffer.GetTextRange(*scope), u"<b>bold</b>") << Show(text);
    }
    // An opening tag on the last line with its element closing on the same line after the caret.
    auto lastLine = MakeBuffer(u"<div>\n<span class=\"a\">te‸xt</span></div>");
    const auto scope = FindTagScope(lastLine, lastLine.Caret(), false);
    ASSERT_TRUE(scope);
    EXPECT_EQ(lastLine.GetTextRange(*scope), u"<span class=\"a\">text</span>");
}

TEST(TagScopeFinderTest, InsideTagOnlyFindsJustTheTagAtTheCaret)
{
    auto inTag = MakeBuffer(u"<p>x <img s‸rc=\"a.png\"> y</p>");
    const auto tag = FindTagScope(inTag, inTag.Caret(), true);
    ASSERT_TRUE(tag);
    EXPECT_EQ(inTag.GetTextRange(*tag), u"<img src=\"a.png\">");

    auto inText = MakeBuffer(u"<p>x‸ y</p>");
    EXPECT_FALSE(FindTagScope(inText, inText.Caret(), true));
    EXPECT_TRUE(FindTagScope(inText, inText.Caret(), false));
}

TEST(TagScopeFinderTest, FixedEmptyElementListIsExactAndLowerCase)
{
    for (const auto* name : { u"br", u"hr", u"img", u"area", u"base", u"basefont", u"bgsound", u"input",
             u"link", u"meta", u"param", u"wbr" })
        EXPECT_TRUE(IsScopeEmptyElement(name)) << Show(name);
    for (const auto* name : { u"BR", u"col", u"b", u"" })
        EXPECT_FALSE(IsScopeEmptyElement(name)) << Show(name);
}

} // namespace
} // namespace nw::html
