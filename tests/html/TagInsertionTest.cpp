// The tag commands over the editor buffer: formatting, single tags, comment out, add keyword, brackets.
#include "html/core/TagInsertion.h"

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

// A command run through the dispatcher on a marked document, with settings and tag definitions.
struct CommandCase {
    const char* name;
    CmdId id;
    std::u16string_view before;
    std::u16string_view after;
    std::optional<std::int32_t> insCase = std::nullopt;
    std::optional<std::int32_t> xhtmlTags = std::nullopt;
    std::string_view tagsFile = {};
};

const CommandCase kCommandCases[] = {
    // "Bold with nothing selected and the caret inside a word wraps that whole word in <b> and </b>
    // and leaves the result selected; with the caret between two spaces it inserts <b></b> with the
    // caret between the two tags."
    { "BoldWrapsTheWordAtTheCaret", cmd::Bold, u"hello wo‸rld", u"hello «<b>world</b>»" },
    { "BoldBetweenTwoSpacesInsertsAnEmptyPair", cmd::Bold, u"a ‸ b", u"a <b>‸</b> b" },
    { "BoldJustAfterAWordTakesThatWord", cmd::Bold, u"hello‸ x", u"«<b>hello</b>» x" },
    { "BoldOnASelectionKeepsItSelected", cmd::Bold, u"a «bc» d", u"a «<b>bc</b>» d" },
    { "BoldOnABackwardSelection", cmd::Bold, u"a »bc« d", u"a «<b>bc</b>» d" },
    // "Bold on a selection that ends with a line break (text, CR, LF) gives <b>, the text, </b> and one
    // CR; several trailing line breaks collapse into that one CR."
    { "BoldOnALineWithItsBreak", cmd::Bold, u"«text\n»more", u"«<b>text</b>\n»more" },
    { "BoldOnSeveralTrailingBreaks", cmd::Bold, u"«text\n\n\n»more", u"«<b>text</b>\n»more" },
    // "With InsCase 0, Align Left inserts the open text in upper case, attribute value included, and
    // </P>; with InsCase 1, 2 or missing, Paragraph inserts <p> and </p> although its defaults are
    // written in upper case."
    { "AlignLeftInUpperCase", cmd::AlignLeft, u"«x»", u"«<P ALIGN=\"LEFT\">x</P>»", 0 },
    { "AlignLeftInLowerCase", cmd::AlignLeft, u"«x»", u"«<p align=\"left\">x</p>»", 1 },
    { "ParagraphWithInsCase1", cmd::Paragraph, u"«x»", u"«<p>x</p>»", 1 },
    { "ParagraphWithInsCase2", cmd::Paragraph, u"«x»", u"«<p>x</p>»", 2 },
    { "ParagraphWithoutInsCase", cmd::Paragraph, u"«x»", u"«<p>x</p>»" },
    { "QuotationLowered", cmd::Quotation, u"«x»", u"«<blockquote>x</blockquote>»" },
    { "BoldInUpperCase", cmd::Bold, u"«x»", u"«<B>x</B>»", 0 },
    // "With XHTMLTags 1, Break inserts <br /> and Horz Rule <hr /> followed by CR; with 0 they insert
    // <br> and <hr> followed by CR."
    { "BreakClosedForXhtml", cmd::Break, u"a‸b", u"a<br />‸b", std::nullopt, 1 },
    { "HorzRuleClosedForXhtml", cmd::HorzRule, u"a‸b", u"a<hr />\n‸b", std::nullopt, 1 },
    { "BreakPlain", cmd::Break, u"a‸b", u"a<br>‸b", std::nullopt, 0 },
    { "HorzRulePlain", cmd::HorzRule, u"a‸b", u"a<hr>\n‸b", std::nullopt, 0 },
    { "BreakInUpperCase", cmd::Break, u"a‸b", u"a<BR />‸b", 0 },
    { "BreakReplacesTheSelection", cmd::Break, u"«xx»y", u"<br />‸y" },
    { "BreakByDefaultIsClosed", cmd::Break, u"‸", u"<br />‸" },
    // "A Tags.dat section named b in lower case with OpenTag <strong> and CloseTag </strong> changes
    // Bold, because keys are compared in upper case; an OpenTag value that ends with the escape
    // backslash-r inserts a real line break after the tag in both tag-case modes."
    { "LowerCaseSectionDefinesBold", cmd::Bold, u"«x»", u"«<strong>x</strong>»", std::nullopt, std::nullopt,
        "[b]\nOpenTag=<strong>\nCloseTag=</strong>\n" },
    { "CrEscapeInLowerCase", cmd::Paragraph, u"«x»", u"«<p>\nx</p>»", 1, std::nullopt,
        "[P]\nOpenTag=<p>\\r\nCloseTag=</p>\n" },
    { "CrEscapeInUpperCase", cmd::Paragraph, u"«x»", u"«<P>\nx</P>»", 0, std::nullopt,
        "[P]\nOpenTag=<p>\\r\nCloseTag=</p>\n" },
    { "DefinedKeyWithoutCloseLosesTheDefaultClose", cmd::Italic, u"«x»", u"«<em>x»", std::nullopt,
        std::nullopt, "[I]\nOpenTag=<em>\n" },
    { "UndefinedKeyKeepsTheDefaults", cmd::Underline, u"«x»", u"«<u>x</u>»", std::nullopt, std::nullopt,
        "[b]\nOpenTag=<strong>\n" },
    // "Heading 2 looks up the key <H2>; a section of that name (in any letter case) in Tags.dat
    // overrides it."
    { "HeadingDefaults", HeadingCommand(2), u"«x»", u"«<h2>x</h2>»" },
    { "HeadingDefinedByItsOpenText", HeadingCommand(2), u"«x»", u"«<h2 class=\"t\">x</h2>»", std::nullopt,
        std::nullopt, "[<h2>]\nOpenTag=<H2 Class=\"T\">\nCloseTag=</H2>\n" },
    { "HeadingSectionForAnotherLevel", HeadingCommand(3), u"«x»", u"«<h3>x</h3>»", std::nullopt, std::nullopt,
        "[<h2>]\nOpenTag=<x>\nCloseTag=</x>\n" },
    { "XhtmlAppliesToADefinedOpenText", cmd::Bold, u"«x»", u"«<b><br />x</b>»", std::nullopt, std::nullopt,
        "[B]\nOpenTag=<b><br>\nCloseTag=</b>\n" },
    { "XhtmlListFromTheDefinitions", cmd::HorzRule, u"‸", u"<hr>\n‸", std::nullopt, std::nullopt,
        "[XhtmlTags]\nOpenTag=br\n" },
    // Without a selection the caret stands directly in front of close, however close breaks lines.
    { "CaretInFrontOfAMultiLineClose", cmd::Bold, u"a ‸ b", u"a <b>\n‸\n</b>\n b", std::nullopt, std::nullopt,
        "[B]\nOpenTag=<b>\\r\nCloseTag=\\r</b>\\r\n" },
};

class CommandCaseTest : public testing::TestWithParam<CommandCase>
{
};
TEST_P(CommandCaseTest, Runs)
{
    const auto& c = GetParam();
    test::TempFolder dir;
    test::ScriptedViewServices services;
    if (c.insCase) services.settings.Set(u"View", u"InsCase", *c.insCase);
    if (c.xhtmlTags) services.settings.Set(u"View", u"XHTMLTags", *c.xhtmlTags);
    if (!c.tagsFile.empty()) {
        test::WriteFile(dir.Path() / "Tags.dat", c.tagsFile);
        services.tags = TagDefinitionStore(dir.Path() / "Tags.dat");
    }
    auto buffer = MakeBuffer(c.before);
    const auto result = RunViewCommand(buffer, services, c.id);
    EXPECT_EQ(result.status, CommandStatus::Done);
    EXPECT_EQ(Render(buffer), c.after) << Show(Render(buffer));
    // One command, one undo step, and undoing it gives the text back.
    EXPECT_EQ(buffer.UndoDepth(), 1u);
    ASSERT_TRUE(buffer.Undo());
    EXPECT_EQ(buffer.ToString(), MakeBuffer(c.before).ToString());
}
INSTANTIATE_TEST_SUITE_P(TagCommands, CommandCaseTest, testing::ValuesIn(kCommandCases),
    [](const auto& p) { return std::string(p.param.name); });

// Every formatting command inserts its own texts: a typo in the table shows here.
TEST(FormattingCommandsTest, EachCommandInsertsItsDefaultTexts)
{
    struct Expected {
        CmdId id;
        std::u16string_view result;
    };
    const Expected kExpected[] = {
        { cmd::Bold, u"<b>x</b>" },
        { cmd::Italic, u"<i>x</i>" },
        { cmd::Underline, u"<u>x</u>" },
        { cmd::Subscript, u"<sub>x</sub>" },
        { cmd::Superscript, u"<sup>x</sup>" },
        { cmd::Preformatted, u"<pre>x</pre>" },
        { cmd::Paragraph, u"<p>x</p>" },
        { cmd::Quotation, u"<blockquote>x</blockquote>" },
        { cmd::AlignLeft, u"<p align=\"left\">x</p>" },
        { cmd::AlignRight, u"<p align=\"right\">x</p>" },
        { cmd::AlignCentre, u"<p align=\"center\">x</p>" },
        { cmd::AlignJustify, u"<p align=\"justify\">x</p>" },
        { HeadingCommand(1), u"<h1>x</h1>" },
        { HeadingCommand(2), u"<h2>x</h2>" },
        { HeadingCommand(3), u"<h3>x</h3>" },
        { HeadingCommand(4), u"<h4>x</h4>" },
        { HeadingCommand(5), u"<h5>x</h5>" },
        { HeadingCommand(6), u"<h6>x</h6>" },
        { cmd::Break, u"<br />" },
        { cmd::HorzRule, u"<hr />\n" },
    };
    ASSERT_EQ(std::size(kExpected), FormattingCommands().size());
    for (const auto& e : kExpected) {
        test::ScriptedViewServices services;
        auto buffer = MakeBuffer(u"«x»");
        ASSERT_TRUE(RunViewCommand(buffer, services, e.id).Ok()) << e.id.value;
        EXPECT_EQ(buffer.GetTextRange(TEXTBAND::WholeDocument(), u"\n"), e.result) << e.id.value;
    }
}

TEST(InsertAroundTest, PlacesTheCaretFromTheStartOfASelection)
{
    auto buffer = MakeBuffer(u"ab«cd»ef");
    InsertAround(buffer, u"<a>", u"</a>", 3, 0);
    EXPECT_EQ(Render(buffer), u"ab<a>‸cd</a>ef");
}

TEST(InsertAroundTest, MovesFromTheEndCountingCrLfAsOnePosition)
{
    auto buffer = MakeBuffer(u"x‸y");
    InsertAround(buffer, u"<dd>", u"</dd>", 4, -5);
    EXPECT_EQ(Render(buffer), u"x<dd>‸</dd>y");

    // A caller passes -6 for "</p>" CR LF; the CR in close makes up for the pair being one position.
    auto crlf = MakeBuffer(u"x‸y");
    InsertAround(crlf, u"<p>", u"</p>\r\n", 3, -6);
    EXPECT_EQ(Render(crlf), u"x<p>‸</p>\ny");
}

// The older caret arithmetic (length plus |LF - CR|) put the caret one position too far back when
// close held a lone LF; counting the positions close takes keeps it in front of close.
TEST(WrapWithTagTest, CaretStaysInFrontOfACloseTextWithALoneLineFeed)
{
    test::ScriptedViewServices services;
    for (const std::u16string_view close : { u"\n</x>", u"</x>\n", u"\r\n</x>\r", u"\r</x>\r\n\n" }) {
        auto buffer = MakeBuffer(u"a ‸ b");
        WrapWithTag(buffer, services.tags, services.settings, u"X", u"<x>", close);
        const TextPos caret = buffer.Caret();
        EXPECT_EQ(buffer.GetTextRange(TEXTBAND { 0, 0, caret.line, caret.col }, u"\n"), u"a <x>")
            << Show(close);
        EXPECT_EQ(buffer.GetTextRange(TEXTBAND { caret.line, caret.col, -1, -1 }, u"\n"),
            NormaliseLineBreaks(close, u"\n") + u" b")
            << Show(close);
    }
}

struct CommentCase {
    const char* name;
    std::optional<CommentMarkers> markers;
    bool isHtml;
    std::u16string_view before, after;
};
const CommentCase kCommentCases[] = {
    // "Comment out in an HTML document whose template has no comment properties inserts <!--, two
    // spaces and --> with the caret between the two spaces; in a document without HTML it inserts the
    // C block-comment markers the same way."
    { "HtmlTemplateWithoutMarkers", CommentMarkers {}, true, u"a‸b", u"a<!-- ‸ -->b" },
    { "HtmlWithoutTemplate", std::nullopt, true, u"a‸b", u"a<!-- ‸ -->b" },
    { "OtherWithoutMarkers", CommentMarkers {}, false, u"a‸b", u"a/* ‸ */b" },
    { "OtherWithoutTemplate", std::nullopt, false, u"a‸b", u"a/* ‸ */b" },
    { "SelectionWrappedAndKept", std::nullopt, true, u"«x»", u"«<!-- x -->»" },
    { "TemplateBlockMarkers", test::kCMarkers, true, u"«x»", u"«/*x*/»" },
    { "TemplateBlockMarkersAtTheCaret", test::kCMarkers, false, u"a‸b", u"a/*‸*/b" },
    { "TemplateInlineMarkerOnly", CommentMarkers { u"", u"", u"--" }, false, u"«x»", u"«--x»" },
    { "TemplateInlineMarkerAtTheCaret", CommentMarkers { u"", u"", u"#" }, false, u"a‸b", u"a#‸b" },
    { "BlockOffWithoutBlockOnIsIgnored", CommentMarkers { u"", u"*/", u"" }, false, u"a‸b", u"a/* ‸ */b" },
    { "SelectionEndingWithABreak", std::nullopt, false, u"«x\n»y", u"«/* x */\n»y" },
};
class CommentOutTest : public testing::TestWithParam<CommentCase>
{
};
TEST_P(CommentOutTest, Inserts)
{
    const auto& c = GetParam();
    test::ScriptedViewServices services;
    services.comments = c.markers;
    services.isHtml = c.isHtml;
    auto buffer = MakeBuffer(c.before);
    ASSERT_TRUE(RunViewCommand(buffer, services, cmd::CommentOut).Ok());
    EXPECT_EQ(Render(buffer), c.after) << Show(Render(buffer));
    EXPECT_EQ(buffer.UndoDepth(), 1u);
}
INSTANTIATE_TEST_SUITE_P(Markers, CommentOutTest, testing::ValuesIn(kCommentCases),
    [](const auto& p) { return std::string(p.param.name); });

struct KeywordCase {
    const char* name;
    std::u16string_view before, after;
    CommandStatus status = CommandStatus::Done;
};
const KeywordCase kKeywordCases[] = {
    // "Add keyword with a word selected, in a document whose first meta element is a keywords element
    // with a content value that starts with a letter, inserts the word and a comma at the start of the
    // content value; when the first meta element is a different one, a new keywords element is
    // inserted after <HEAD> even if a keywords element follows later."
    { "ExtendsTheKeywordsElement", u"<HEAD><meta http-equiv=\"keywords\" content=\"alpha\"></HEAD>\n«beta»",
        u"<HEAD><meta http-equiv=\"keywords\" content=\"‸beta,alpha\"></HEAD>\nbeta" },
    { "NoCommaBeforeAnEmptyContent", u"<head><META HTTP-EQUIV=\"Keywords\" CONTENT=\"\"></head>«beta»",
        u"<head><META HTTP-EQUIV=\"Keywords\" CONTENT=\"‸beta\"></head>beta" },
    { "CommaBeforeADigit", u"<head><meta http-equiv=keywords content=\"2024\"></head>«beta»",
        u"<head><meta http-equiv=keywords content=\"‸beta,2024\"></head>beta" },
    // The element is only taken as closed when a ">" comes before the next "<".
    { "MetaWithoutAFollowingTagIsNotExtended", u"<head><meta http-equiv=keywords content=\"a\">«beta»",
        u"<head>\n<meta http-equiv=\"keywords\" content=\"beta\"><meta http-equiv=keywords "
        u"content=\"a\">«beta»" },
    { "FirstMetaIsAnotherOne",
        u"<HEAD>\n<meta name=\"description\" content=\"d\">\n<meta http-equiv=\"keywords\" "
        u"content=\"alpha\">\n</HEAD>«beta»",
        u"<HEAD>\n<meta http-equiv=\"keywords\" content=\"beta\">\n<meta name=\"description\" "
        u"content=\"d\">\n"
        u"<meta http-equiv=\"keywords\" content=\"alpha\">\n</HEAD>«beta»" },
    { "NoMetaElement", u"<html><Head><title>t</title></Head>«beta»",
        u"<html><Head>\n<meta http-equiv=\"keywords\" content=\"beta\"><title>t</title></Head>«beta»" },
    { "MetadataIsNoMeta", u"<HEAD><metadata http-equiv=\"keywords\" content=\"a\">«beta»",
        u"<HEAD>\n<meta http-equiv=\"keywords\" content=\"beta\"><metadata http-equiv=\"keywords\" "
        u"content=\"a\">«beta»" },
    { "UnterminatedMetaIsNotExtended", u"<HEAD><meta http-equiv=\"keywords\" <p> content=\"a\">«beta»",
        u"<HEAD>\n<meta http-equiv=\"keywords\" content=\"beta\"><meta http-equiv=\"keywords\" <p> "
        u"content=\"a\">«beta»" },
    { "WithoutHeadNothingChanges", u"<meta name=\"x\" content=\"y\">«beta»",
        u"<meta name=\"x\" content=\"y\">«beta»", CommandStatus::Failed },
};
class AddKeywordTest : public testing::TestWithParam<KeywordCase>
{
};
TEST_P(AddKeywordTest, Adds)
{
    const auto& c = GetParam();
    test::ScriptedViewServices services;
    auto buffer = MakeBuffer(c.before);
    const auto result = RunViewCommand(buffer, services, cmd::AddKeyword);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(Render(buffer), c.after) << Show(Render(buffer));
    if (c.status == CommandStatus::Failed) {
        EXPECT_EQ(result.messageKind, MessageKind::Information);
        EXPECT_EQ(result.messageId, str::AddHeadFirst);
        EXPECT_EQ(result.message, u"You should first add a head description (<HEAD> tag).");
        EXPECT_FALSE(buffer.CanUndo());
    }
}
INSTANTIATE_TEST_SUITE_P(Keywords, AddKeywordTest, testing::ValuesIn(kKeywordCases),
    [](const auto& p) { return std::string(p.param.name); });

TEST(AddKeywordRuleTest, NeedsASelection)
{
    test::ScriptedViewServices services;
    auto buffer = MakeBuffer(u"<HEAD>‸");
    EXPECT_FALSE(IsViewCommandEnabled(buffer, services, cmd::AddKeyword));
    EXPECT_EQ(RunViewCommand(buffer, services, cmd::AddKeyword).status, CommandStatus::Disabled);
    EXPECT_EQ(buffer.ToString(), u"<HEAD>");
}

struct BracketCase {
    const char* name;
    CmdId id;
    std::u16string_view before, after;
};
const BracketCase kBracketCases[] = {
    { "MatchForward", cmd::MatchBracket, u"‸(a[b]c)", u"(a[b]c‸)" },
    { "MatchBackwardFromTheBracketBeforeTheCaret", cmd::MatchBracket, u"(a)‸", u"‸(a)" },
    { "MatchAcrossLines", cmd::MatchBracket, u"‸{\n  x\n}", u"{\n  x\n‸}" },
    { "NoBracketNothingHappens", cmd::MatchBracket, u"a‸b", u"a‸b" },
    { "SelectForward", cmd::SelectToBracket, u"‸(a)x", u"«(a)»x" },
    // The caret's bracket stands before the caret: the selection begins one position earlier.
    { "SelectForwardFromTheBracketBeforeTheCaret", cmd::SelectToBracket, u"x(‸a)", u"x«(a)»" },
    // A closing bracket before the caret: the selection ends at the caret.
    { "SelectBackwardFromTheBracketBeforeTheCaret", cmd::SelectToBracket, u"(a)‸x", u"«(a)»x" },
    { "SelectBackwardFromTheBracketAfterTheCaret", cmd::SelectToBracket, u"(a‸)", u"«(a)»" },
    { "SelectFromColumnZero", cmd::SelectToBracket, u"‸[\n]", u"«[\n]»" },
    { "SelectWithoutMatchNothingHappens", cmd::SelectToBracket, u"(a‸", u"(a‸" },
};
class BracketTest : public testing::TestWithParam<BracketCase>
{
};
TEST_P(BracketTest, Moves)
{
    const auto& c = GetParam();
    test::ScriptedViewServices services;
    auto buffer = MakeBuffer(c.before);
    EXPECT_TRUE(RunViewCommand(buffer, services, c.id).Ok());
    EXPECT_EQ(Render(buffer), c.after) << Show(Render(buffer));
    EXPECT_FALSE(buffer.CanUndo());
}
INSTANTIATE_TEST_SUITE_P(Brackets, BracketTest, testing::ValuesIn(kBracketCases),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace nw::html
