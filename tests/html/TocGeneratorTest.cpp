// The table of contents: titles, anchor names, settings, the generator over a document.
#include "html/core/TocGenerator.h"

#include "html/core/StructureCommands.h"
#include "html/core/StructureSettings.h"

#include "HtmlTestSupport.h"

#include <gtest/gtest.h>

#include <regex>

namespace nw::html
{
namespace
{

using test::MakeBuffer;
using test::Render;
using test::Show;

// Each call of the returned TocRandom yields the next integer from first upward, so expected
// anchor suffixes are fixed: 0xA0, then 0xA1. The counter lives in a shared_ptr so every copy of
// the lambda advances one shared value instead of each copy restarting from first.
TocRandom Counting(std::uint32_t first = 0xA0)
{
    auto next = std::make_shared<std::uint32_t>(first);
    return [next] { return (*next)++; };
}

// Reading from an empty store leaves every field at its built-in default; the flags of that
// default are pinned below as "1:1:1:0:0:0:0:1:1".
TocSettings Defaults()
{
    MemorySettingsStore none;
    return ReadTocSettings(none);
}

// Each tag becomes a space and the ends are trimmed. "Part <b>one</b>" gives "Part " + " " + "one"
// + " ", and trimming the last space leaves "Part  one" with two blanks. A "<" with no later ">"
// stays as text.
TEST(TocTitleTest, TagsBecomeSpacesAndEndsAreTrimmed)
{
    EXPECT_EQ(CleanTocTitle(u"Part <b>one</b>"), u"Part  one");
    EXPECT_EQ(CleanTocTitle(u"\r\n <i>x</i>\t"), u"x");
    EXPECT_EQ(CleanTocTitle(u"a < b"), u"a < b");
    EXPECT_EQ(CleanTocTitle(u"<br>"), u"");
}

// A name is the title with blanks and characters such as "é" turned into "_", then "_bmk" and the
// number as eight upper-case hex digits. 0xAB gives "000000AB". An empty title gives only "bmk"
// and the digits.
TEST(TocAnchorTest, NamesFromTitles)
{
    EXPECT_EQ(MakeTocAnchor(u"Intro", 0xAB).name, u"Intro_bmk000000AB");
    EXPECT_EQ(MakeTocAnchor(u"Part one", 0x1234ABCD).element, u"<a name=\"Part_one_bmk1234ABCD\"></a>");
    EXPECT_EQ(MakeTocAnchor(u"", 1).name, u"bmk00000001");
    EXPECT_EQ(MakeTocAnchor(u"caf\u00e9", 1).name, u"caf__bmk00000001");
    // A replacement after the 32nd character cuts the name there.
    const std::u16string longTitle = std::u16string(40, u'a') + u" tail";
    EXPECT_EQ(MakeTocAnchor(longTitle, 1).name, std::u16string(40, u'a') + u"_bmk00000001");
}

// The generator returns 7 every time, yet the later anchors get 8 and 9. So a number whose name is
// already in the taken set is passed over for the next one, and each new name joins the set.
TEST(TocAnchorTest, TwoAnchorsOfOneRunNeverShareAName)
{
    std::set<std::u16string> taken;
    const TocRandom always7 = [] { return 7u; };
    const auto a = MakeTocAnchor(u"Same", always7, taken);
    const auto b = MakeTocAnchor(u"Same", always7, taken);
    const auto c = MakeTocAnchor(u"Same", always7, taken);
    EXPECT_EQ(a.name, u"Same_bmk00000007");
    EXPECT_EQ(b.name, u"Same_bmk00000008");
    EXPECT_EQ(c.name, u"Same_bmk00000009");
}

// Parsing "1:0:x" applies the two fields it can read. Every other field goes back to its default
// rather than keeping its earlier value: the third field was 0 and becomes 1 again.
TEST(TocSettingsTest, FlagsRoundTripAndDamagedTextKeepsDefaults)
{
    TocSettings toc = Defaults();
    EXPECT_EQ(TocFlagsText(toc), u"1:1:1:0:0:0:0:1:1");
    EXPECT_EQ(toc.templates[1], u"&nbsp;<a href=\"#%bmk%\">%title%</a>");
    ParseTocFlags(u"0:0:0:1:1:0:0:0:0", toc);
    EXPECT_EQ(TocFlagsText(toc), u"0:0:0:1:1:0:0:0:0");
    ParseTocFlags(u"1:0:x", toc);
    EXPECT_EQ(TocFlagsText(toc), u"1:0:1:0:0:0:0:1:1");
}

// With defaults, an anchor is inserted before each h1 and h2, however cased and whatever its
// attributes, while h3 is skipped. Each returned entry ends in "<br>" and CR LF, and level 2 is
// indented with "&nbsp;". The caret at the start stays ahead of the inserted anchors.
TEST(TocGeneratorTest, DefaultSettingsAnchorsHeadingsAndListsThemWithBreaks)
{
    auto buffer
        = MakeBuffer(u"‸<h1>Intro</h1>\n<p>x</p>\n<H2 class=\"c\">Part <b>one</b></H2>\n<h3>Skipped</h3>");
    const auto text = GenerateToc(buffer, Defaults(), Counting());
    EXPECT_EQ(Show(Render(buffer)),
        Show(
            u"‸<a name=\"Intro_bmk000000A0\"></a><h1>Intro</h1>\n<p>x</p>\n"
            u"<a name=\"Part__one_bmk000000A1\"></a><H2 class=\"c\">Part <b>one</b></H2>\n<h3>Skipped</h3>"));
    EXPECT_EQ(Show(text),
        Show(u"<a href=\"#Intro_bmk000000A0\">Intro</a><br>\r\n"
             u"&nbsp;<a href=\"#Part__one_bmk000000A1\">Part  one</a><br>\r\n"));
}

// Existing named anchors get no new anchor. "top" has no text, so its name is listed as its title.
// The first anchor, with nothing before it, has no indent. "n2" follows an h2 and gets "&nbsp;".
// The closing list line keeps only the tag name, dropping the class attribute.
TEST(TocGeneratorTest, NamedAnchorsTakeTheLevelBeforeThemAndTheirNameWithoutText)
{
    auto toc = Defaults();
    toc.listTag = u"ul class=\"toc\"";
    auto buffer = MakeBuffer(u"<a name=\"top\"></a>\n<h2>Two</h2>\n<a name=\"n2\">Note 2</a>\n‸");
    const auto text = GenerateToc(buffer, toc, Counting());
    EXPECT_EQ(Show(text),
        Show(u"<ul class=\"toc\">\r\n"
             u"\t<li><a href=\"#top\">top</a></li>\r\n"
             u"\t<li>&nbsp;<a href=\"#Two_bmk000000A0\">Two</a></li>\r\n"
             u"\t<li>&nbsp;<a href=\"#n2\">Note 2</a></li>\r\n"
             u"</ul>\r\n"));
}

// The same seed is passed to both runs, so distinct names come from skipping names already in the
// document. The regex matches only name= elements, not the href links in the inserted contents.
TEST(TocGeneratorTest, RunningTwiceAddsASecondAnchorWithAnotherName)
{
    test::ScriptedViewServices services;
    auto buffer = MakeBuffer(u"<h1>A</h1>\n‸");
    const CommandParams params { { "tag", u"(none)" }, { "flags", u"1:1:0:0:0:0:0:1:0" }, { "seed", u"5" } };
    ASSERT_TRUE(RunViewCommand(buffer, services, cmd::CreateToc, params).Ok());
    const auto once = Render(buffer);
    ASSERT_TRUE(RunViewCommand(buffer, services, cmd::CreateToc, params).Ok());
    const auto text = Render(buffer);
    const std::regex anchor("<a name=\"(A_bmk[0-9A-F]{8})\"></a>");
    // std::regex offers no char16_t traits, so the match runs over the UTF-8 conversion.
    const auto utf8 = Utf16ToUtf8(text);
    std::vector<std::string> names;
    for (auto it = std::sregex_iterator(utf8.begin(), utf8.end(), anchor); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    ASSERT_EQ(names.size(), 2u) << utf8;
    EXPECT_NE(names[0], names[1]);
    EXPECT_TRUE(
        utf8.starts_with("<a name=\"" + names[0] + "\"></a><a name=\"" + names[1] + "\"></a><h1>A</h1>"))
        << utf8;
    // One undo step takes the anchors and the contents away together.
    ASSERT_TRUE(buffer.Undo());
    EXPECT_EQ(Show(Render(buffer)), Show(once));
}

// GenerateToc only inserts anchors and returns the contents as text. Selection marks after the
// heading shift with the inserted text and still enclose "old".
TEST(TocGeneratorTest, SelectionBelowTheHeadingsMovesWithTheAnchors)
{
    auto buffer = MakeBuffer(u"<h1>A</h1>«old»");
    const auto text = GenerateToc(buffer, Defaults(), Counting(1));
    EXPECT_EQ(Show(Render(buffer)), Show(u"<a name=\"A_bmk00000001\"></a><h1>A</h1>«old»"));
    EXPECT_EQ(text, u"<a href=\"#A_bmk00000001\">A</a><br>\r\n");
}

// With no headings or anchors, the default settings return nothing. With a list tag, the opening
// and closing lines are still produced.
TEST(TocGeneratorTest, NothingFoundGivesOnlyTheListLines)
{
    auto toc = Defaults();
    auto buffer = MakeBuffer(u"plain ‸text");
    EXPECT_EQ(GenerateToc(buffer, toc, Counting()), u"");
    toc.listTag = u"ol";
    EXPECT_EQ(GenerateToc(buffer, toc, Counting()), u"<ol>\r\n</ol>\r\n");
}

// includeAnchors off keeps the existing anchor out of the list, but its name still counts as
// taken. Counting(1) would give A_bmk00000001, so the heading gets ...02.
TEST(TocGeneratorTest, ExistingAnchorNamesAreNotGivenAgain)
{
    auto toc = Defaults();
    toc.includeAnchors = false;
    auto buffer = MakeBuffer(u"<a name=\"A_bmk00000001\"></a>\n<h1>A</h1>‸");
    const auto text = GenerateToc(buffer, toc, Counting(1));
    EXPECT_EQ(text, u"<a href=\"#A_bmk00000002\">A</a><br>\r\n");
}

} // namespace
} // namespace nw::html
