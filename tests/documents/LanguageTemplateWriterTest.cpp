// Language templates written back as ".lex" text read back as the same templates.
#include "documents/core/LanguageTemplateWriter.h"

#include "base/core/Utf16.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{

using namespace nw::documents;
namespace fs = std::filesystem;

fs::path ShippedLexFolder()
{
    // The same path rule as in the reader tests: two levels above the data folder, then
    // resources/lex.
    return fs::path(NW_TEST_DATA_DIR).parent_path().parent_path() / "resources" / "lex";
}

// Field by field, so that a failure names the field.
void ExpectSame(const LanguageTemplate& a, const LanguageTemplate& b)
{
    // The UTF-16 fields are compared as UTF-8 so that a failure prints readable text.
    EXPECT_EQ(nw::Utf16ToUtf8(a.name), nw::Utf16ToUtf8(b.name));
    EXPECT_EQ(a.extensions, b.extensions);
    EXPECT_EQ(nw::Utf16ToUtf8(a.defaultExtension), nw::Utf16ToUtf8(b.defaultExtension));
    EXPECT_EQ(nw::Utf16ToUtf8(a.defDocName), nw::Utf16ToUtf8(b.defDocName));
    EXPECT_EQ(nw::Utf16ToUtf8(a.fileNewName), nw::Utf16ToUtf8(b.fileNewName));
    EXPECT_EQ(a.includeInList, b.includeInList);
    EXPECT_EQ(a.lexer, b.lexer);
    EXPECT_EQ(a.outlineParser, b.outlineParser);
    // The three comment fields are joined with "|" in one check, so a text moved from one field to
    // another still shows as a difference.
    EXPECT_EQ(nw::Utf16ToUtf8(a.lineComment + u"|" + a.blockCommentStart + u"|" + a.blockCommentEnd),
        nw::Utf16ToUtf8(b.lineComment + u"|" + b.blockCommentStart + u"|" + b.blockCommentEnd));
    for (int list = 0; list < kKeywordListCount; ++list)
        EXPECT_EQ(nw::Utf16ToUtf8(a.KeywordText(list)), nw::Utf16ToUtf8(b.KeywordText(list)))
            << "list " << list;
    EXPECT_EQ(a.styles, b.styles);
    // The full comparison catches any field not compared above, such as source, which is why the
    // loaded side is stripped first.
    EXPECT_EQ(a, b);
}

LanguageTemplate WithoutSource(LanguageTemplate t)
{
    // Text that is parsed in memory has no source, while a loaded template does. Because the
    // template is taken by value, the set's copy keeps its path.
    t.source.clear();
    return t;
}

// Every shipped template survives the trip: what the page writes for an unchanged type is that type.
TEST(LanguageTemplateWriterTest, ShippedTemplatesReadBackUnchanged)
{
    LanguageTemplateSet set;
    // The load must report no problems, and the set must be non-empty so that the loop below
    // checks at least one template.
    ASSERT_TRUE(set.LoadFolder(ShippedLexFolder()).empty());
    ASSERT_FALSE(set.Empty());
    for (const auto& t : set.Templates()) {
        const auto text = FormatLanguageTemplate(t);
        const auto parsed = ParseLanguageTemplate(text);
        ASSERT_TRUE(parsed.value) << nw::Utf16ToUtf8(t.name) << " line " << parsed.line;
        ExpectSame(*parsed.value, WithoutSource(t));
    }
}

TEST(LanguageTemplateWriterTest, EditedFieldsAreWrittenAndLongListsWrap)
{
    LanguageTemplate t;
    t.name = u"Mine";
    t.lexer = "cpp";
    t.extensions = { u"mn", u"mine" };
    t.defaultExtension = u"mine";
    // This builds 200 five-letter words, "worda" through "wordz" repeated, far more than fits on
    // one 120-character line.
    for (int i = 0; i < 200; ++i)
        t.keywords[3].push_back(u"word" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)));
    t.styles
        = { { 5, 0x0000FF, std::nullopt, true, true }, { kDefaultStyle, 0x000000, 0xFFFFFF, false, false } };
    const auto text = FormatLanguageTemplate(t);
    for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        // Each line is measured up to its line break, so a keyword list must be split over several
        // "3=" lines, which the reader joins back together.
        EXPECT_LE(end - start, 120u) << "a keyword line is wrapped";
    }
    // A style is written with upper-case hex and attributes separated by blanks.
    EXPECT_NE(text.find("5=fore:#0000FF bold italic\n"), std::string::npos) << text;
    const auto parsed = ParseLanguageTemplate(text);
    ASSERT_TRUE(parsed.value);
    ExpectSame(*parsed.value, t);
    // A name typed with a line break can't start a key of its own.
    t.name = u"Two\nLEXER=evil";
    // After formatting, the line break in the name cannot start its own LEXER line, so the lexer
    // read back is still "cpp".
    EXPECT_EQ(ParseLanguageTemplate(FormatLanguageTemplate(t)).value->lexer, "cpp");
}

TEST(LanguageTemplateWriterTest, WordListsSplitOnBlanksAndExtensionsAlsoOnCommas)
{
    // Blanks, tabs and line breaks all separate words, and empty pieces are dropped. Commas and
    // semicolons separate only when the second argument is true.
    EXPECT_EQ(SplitWordList(u" a\tb\r\nc  "), (std::vector<std::u16string> { u"a", u"b", u"c" }));
    EXPECT_EQ(SplitWordList(u"a,b;c", false), (std::vector<std::u16string> { u"a,b;c" }));
    EXPECT_EQ(
        SplitWordList(u"htm, html;xhtml", true), (std::vector<std::u16string> { u"htm", u"html", u"xhtml" }));
}

TEST(LanguageTemplateWriterTest, UserCopyGoesToTheUsersFolderAndBadTemplatesAreNotWritten)
{
    nw::testsupport::TempFolder folder;
    const auto user = folder.Path() / "Lex";
    LanguageTemplate shipped;
    shipped.name = u"HTML";
    shipped.lexer = "hypertext";
    shipped.source = ShippedLexFolder() / "01-html.lex";
    // The user's copy takes the source's file name inside the user folder, whether the source is
    // the shipped file or an earlier user copy.
    EXPECT_EQ(UserCopyPath(shipped, user), user / "01-html.lex");
    shipped.source = user / "01-html.lex";
    EXPECT_EQ(UserCopyPath(shipped, user), user / "01-html.lex");

    std::error_code error;
    // The test does not create the "Lex" folder before this save.
    ASSERT_TRUE(SaveLanguageTemplate(shipped, user / "01-html.lex", error)) << error.message();
    EXPECT_EQ(LoadLanguageTemplate(user / "01-html.lex").value->name, u"HTML");

    // An extension that can't end a file name would make the file unreadable: nothing is written.
    auto bad = shipped;
    bad.extensions = { u"a/b" };
    // The save is refused, and the file saved before still loads, so a refused save leaves the
    // existing file as it was.
    EXPECT_FALSE(SaveLanguageTemplate(bad, user / "01-html.lex", error));
    EXPECT_TRUE(LoadLanguageTemplate(user / "01-html.lex").value);
}

} // namespace
