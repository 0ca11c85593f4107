// Typed characters over a selection: quote wrapping, block and line comment toggles, and their order.
#include "html/core/TypedChars.h"

#include "HtmlTestSupport.h"
#include "html/core/ViewCommands.h"

#include <gtest/gtest.h>

namespace nw::html
{
namespace
{

using test::MakeBuffer;
using test::Render;
using test::Show;

// The fields are block opener, block closer and line marker, as the SQL set used for "--" line
// comments shows. The HTML set lacks a line marker, kInlineOnly lacks block markers, and kNone has
// none.
const CommentMarkers kHtmlMarkers { u"<!--", u"-->", u"" };
const CommentMarkers kSqlMarkers { u"/*", u"*/", u"--" };
const CommentMarkers kInlineOnly { u"", u"", u"#" };
const CommentMarkers kNone {};

struct ChooseCase {
    const char* name;
    char16_t typed;
    bool oneLine;
    CommentMarkers markers;
    // nullopt means no toggle is expected, and open and close are then not checked.
    std::optional<CommentMode> mode;
    std::u16string_view open, close;
};

// "*" asks for a block comment. "/" asks for line comments over several lines and a block within
// one line. When the asked mode has no markers the other mode is used, and line mode has an empty
// closer. An opener without a closer counts as no block markers, so with no line marker either
// there is no toggle.
TEST(ChooseCommentToggleTest, PicksModeAndMarkers)
{
    const ChooseCase cases[] = {
        { "StarIsBlock", u'*', false, test::kCMarkers, CommentMode::Block, u"/*", u"*/" },
        { "SlashOverLinesIsLine", u'/', false, test::kCMarkers, CommentMode::Line, u"//", u"" },
        { "SlashWithinOneLineIsBlock", u'/', true, test::kCMarkers, CommentMode::Block, u"/*", u"*/" },
        { "LineWithoutInlineMarkerFallsBackToBlock", u'/', false, kHtmlMarkers, CommentMode::Block, u"<!--",
            u"-->" },
        { "BlockWithoutBlockMarkersFallsBackToLine", u'*', true, kInlineOnly, CommentMode::Line, u"#", u"" },
        { "BlockNeedsBothMarkers", u'*', true, CommentMarkers { u"/*", u"", u"" }, std::nullopt, u"", u"" },
        { "NoMarkersTypesNormally", u'/', false, kNone, std::nullopt, u"", u"" },
    };
    for (const auto& c : cases) {
        const auto t = ChooseCommentToggle(c.typed, c.oneLine, c.markers);
        // ASSERT stops the test on a mismatch, so the optional is never dereferenced when it is
        // empty.
        ASSERT_EQ(t.has_value(), c.mode.has_value()) << c.name;
        if (!t) continue;
        EXPECT_EQ(t->mode, *c.mode) << c.name;
        EXPECT_EQ(t->open, c.open) << c.name;
        EXPECT_EQ(t->close, c.close) << c.name;
    }
}

TEST(ToggleBlockCommentTest, UncommentsOnlyAWholeComment)
{
    EXPECT_EQ(ToggleBlockComment(u"abc", u"/*", u"*/"), u"/*abc*/");
    EXPECT_EQ(ToggleBlockComment(u"/*abc*/", u"/*", u"*/"), u"abc");
    // Longer than both markers together is required: "/**/" is commented again, not emptied.
    EXPECT_EQ(ToggleBlockComment(u"/**/", u"/*", u"*/"), u"/*/**/*/");
    EXPECT_EQ(ToggleBlockComment(u"/*x", u"/*", u"*/"), u"/*/*x*/");
}

struct TypedCase {
    const char* name;
    char16_t typed;
    std::optional<CommentMarkers> markers;
    std::u16string_view before, after;
    // used is whether the handler consumed the character. When it is false the buffer must come
    // back unchanged, selection included.
    bool used = true;
};
// Line toggles cover whole lines: "x«a\nb»b" comments both lines from their starts and leaves the
// caret at the next line's start. Each line toggles on its own, so "//a" loses its marker while
// "b" gains one. A quote wrap puts the closing quote before a trailing line break.
const TypedCase kTypedCases[] = {
    { "DoubleQuoteWrapsAndKeeps", u'"', std::nullopt, u"a «bc» d", u"a «\"bc\"» d" },
    { "ApostropheWrapsAndKeeps", u'\'', std::nullopt, u"«x»", u"«'x'»" },
    { "QuoteWithoutSelectionIsTyped", u'"', std::nullopt, u"a‸b", u"a‸b", false },
    { "QuoteOverALineBreak", u'"', std::nullopt, u"«x\n»y", u"«\"x\"\n»y" },
    // "Typing "*" with a one-line selection in a document whose template defines the block comment
    // markers wraps the selection in them and keeps the result selected; typing "*" again removes them."
    { "StarWrapsAOneLineSelection", u'*', test::kCMarkers, u"int «abc»;", u"int «/*abc*/»;" },
    { "StarAgainRemovesTheMarkers", u'*', test::kCMarkers, u"int «/*abc*/»;", u"int «abc»;" },
    { "StarOverLinesIsABlock", u'*', test::kCMarkers, u"«a\nb»\nc", u"«/*a\nb*/»\nc" },
    // A block of whole lines ends before the last line break, not after it.
    { "BlockEndingAtALineStartStopsBeforeIt", u'*', test::kCMarkers, u"«a\nb\n»c", u"«/*a\nb*/»\nc" },
    { "LinesCommented", u'/', test::kCMarkers, u"«a\nb\n»c", u"//a\n//b\n‸c" },
    { "LinesUncommentedOneByOne", u'/', test::kCMarkers, u"«//a\nb\n»c", u"a\n//b\n‸c" },
    { "LineSelectionExtendsToTheNextLineStart", u'/', test::kCMarkers, u"x«a\nb»b\nc", u"//xa\n//bb\n‸c" },
    { "LineSelectionOnTheLastLine", u'/', test::kCMarkers, u"«a\nb»", u"//a\n//b‸" },
    { "BackwardLineSelection", u'/', test::kCMarkers, u"»a\nb\n«c", u"//a\n//b\n‸c" },
    { "SlashWithinOneLineIsABlock", u'/', test::kCMarkers, u"a «b» c", u"a «/*b*/» c" },
    { "HtmlTemplateSlashOverLinesIsABlock", u'/', kHtmlMarkers, u"«a\nb»", u"«<!--a\nb-->»" },
    { "InlineOnlyTemplateStarCommentsLines", u'*', kInlineOnly, u"«a»\nb", u"#a\n‸b" },
    { "TemplateWithoutMarkersTypesNormally", u'*', kNone, u"«a»", u"«a»", false },
    { "NoTemplateTypesNormally", u'/', std::nullopt, u"«a\nb»", u"«a\nb»", false },
    { "SlashWithoutSelectionIsTyped", u'/', test::kCMarkers, u"a‸", u"a‸", false },
    { "OtherCharacterIsTyped", u'x', test::kCMarkers, u"«a»", u"«a»", false },
};
class TypedCharacterTest : public testing::TestWithParam<TypedCase>
{
};
TEST_P(TypedCharacterTest, Applies)
{
    const auto& c = GetParam();
    test::ScriptedViewServices services;
    // services.comments holds the template's markers, and nullopt stands for no template. That
    // case must type normally.
    services.comments = c.markers;
    auto buffer = MakeBuffer(c.before);
    EXPECT_EQ(HandleTypedCharacter(buffer, services, c.typed), c.used);
    EXPECT_EQ(Render(buffer), c.after) << Show(Render(buffer));
    // A handled character may add at most one undo step.
    EXPECT_LE(buffer.UndoDepth(), 1u);
}
INSTANTIATE_TEST_SUITE_P(Rules, TypedCharacterTest, testing::ValuesIn(kTypedCases),
    [](const auto& p) { return std::string(p.param.name); });

// Regression: line mode wrote "//" whatever the language, which is no comment in SQL, Python or a
// shell script; the template's own line marker is used.
TEST(TypedCharacterRulesTest, LineModeUsesTheTemplatesLineMarker)
{
    // The SQL set's "--" is written instead of "//". Selecting both lines again and typing "/"
    // removes the markers line by line.
    auto buffer = MakeBuffer(u"«select 1;\nselect 2;\n»");
    ASSERT_TRUE(ToggleCommentOnTyping(buffer, u'/', kSqlMarkers));
    EXPECT_EQ(Render(buffer), u"--select 1;\n--select 2;\n‸");
    buffer.SetSel(TextPos { 0, 0 }, TextPos { 2, 0 });
    ASSERT_TRUE(ToggleCommentOnTyping(buffer, u'/', kSqlMarkers));
    EXPECT_EQ(Render(buffer), u"select 1;\nselect 2;\n‸");
}

// Inside the script element the markers at the caret (C) override the document's HTML markers, so
// "*" makes a C block comment.
TEST(TypedCharacterRulesTest, TheLanguageAtTheCaretChoosesTheMarkers)
{
    test::ScriptedViewServices services;
    services.comments = kHtmlMarkers;
    services.commentsAtCaret = test::kCMarkers;
    auto buffer = MakeBuffer(u"<script>«x = 1»</script>");
    ASSERT_TRUE(HandleTypedCharacter(buffer, services, u'*'));
    EXPECT_EQ(Render(buffer), u"<script>«/*x = 1*/»</script>");
}

// The autotext lambda counts its calls to show which rules ran. A quote wrap ends the handling
// before autotext is reached.
TEST(TypedCharacterRulesTest, RulesRunInOrderAndTheFirstThatAppliesWins)
{
    int autotextCalls = 0;
    auto autotext = [&] {
        ++autotextCalls;
        return true;
    };
    // A quote never reaches the autotext.
    auto quoted = MakeBuffer(u"«x»");
    EXPECT_TRUE(HandleTypedCharacter(quoted, u'"', test::kCMarkers, autotext));
    EXPECT_EQ(autotextCalls, 0);
    // Autotext that uses the character keeps the comment toggle from running.
    auto toggled = MakeBuffer(u"«x»");
    // Autotext that returns true consumes the character. The handler reports it used, yet the
    // buffer is unchanged because the toggle never ran.
    EXPECT_TRUE(HandleTypedCharacter(toggled, u'*', test::kCMarkers, autotext));
    EXPECT_EQ(autotextCalls, 1);
    EXPECT_EQ(Render(toggled), u"«x»");
    // Autotext that declines lets the toggle run.
    EXPECT_TRUE(HandleTypedCharacter(toggled, u'*', test::kCMarkers, [] { return false; }));
    EXPECT_EQ(Render(toggled), u"«/*x*/»");
}

// Commenting three lines is recorded as a single undo step, and one Undo restores the original
// four-line text.
TEST(TypedCharacterRulesTest, LineToggleIsOneUndoStep)
{
    auto buffer = MakeBuffer(u"«a\nb\nc\n»d");
    ASSERT_TRUE(ToggleCommentOnTyping(buffer, u'/', test::kCMarkers));
    EXPECT_EQ(buffer.UndoDepth(), 1u);
    ASSERT_TRUE(buffer.Undo());
    EXPECT_EQ(buffer.GetTextRange(TEXTBAND::WholeDocument(), u"\n"), u"a\nb\nc\nd");
}

} // namespace
} // namespace nw::html
