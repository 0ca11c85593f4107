// Caret references: the token at the caret, resolving it beside the document, the menu texts and
// where Open file may send a file.
#include "documents/core/CaretReference.h"

#include "base/core/MemoryTextBuffer.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace nw::documents
{
namespace
{

namespace fs = std::filesystem;

class CaretReferenceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path()
            / ("nw-caretref-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder / "img");
        for (const char* name : { "page.htm", "img/picture.gif", "script.js" })
            std::ofstream(m_folder / name) << "x";
    }
    void TearDown() override { fs::remove_all(m_folder); }
    std::u16string Doc() const { return (m_folder / "index.htm").u16string(); }
    fs::path m_folder;
};

TEST_F(CaretReferenceTest, TokenBetweenTheQuotes)
{
    MemoryTextBuffer b(u"<a href=\"page.htm#top\">x</a> <img src=img/picture.gif>");
    EXPECT_EQ(CaretReferenceToken(b, { 0, 12 }), u"page.htm#top");
    EXPECT_EQ(CaretReferenceToken(b, { 0, 43 }), u"img/picture.gif");
}

TEST_F(CaretReferenceTest, BookmarkPartGoesToTheMenuText)
{
    // A caret reference 'page.htm#top' gives an Open file entry for page.htm that ends with "at #top".
    const auto r = ResolveCaretReference(u"page.htm#top", Doc(), "/");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->path, m_folder / "page.htm");
    EXPECT_EQ(r->bookmark, u"#top");
    EXPECT_EQ(OpenFileMenuText(*r), u"Open file \"page.htm\" at #top");
    EXPECT_EQ(CopyFileMenuText(*r), u"Copy \"page.htm\" To...");
}

TEST_F(CaretReferenceTest, ResolvingRules)
{
    EXPECT_FALSE(ResolveCaretReference(u"page.htm", u"Untitled1", "/")); // an untitled document
    EXPECT_FALSE(ResolveCaretReference(u"missing.htm", Doc(), "/"));
    EXPECT_TRUE(ResolveCaretReference(u"file://page.htm", Doc(), "/"));
    EXPECT_TRUE(ResolveCaretReference(u"img", Doc(), "/")); // a folder beside the document counts
    EXPECT_TRUE(ResolveCaretReference(u"img\\picture.gif", Doc(), "/"));
    // As it stands, relative to the current folder.
    const auto r = ResolveCaretReference(u"page.htm", u"/elsewhere/doc.htm", m_folder);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->path, m_folder / "page.htm");
    const auto absolute = ResolveCaretReference((m_folder / "script.js").u16string(), Doc(), "/");
    ASSERT_TRUE(absolute);
    EXPECT_EQ(absolute->path, m_folder / "script.js");
}

TEST_F(CaretReferenceTest, BookmarkTextsAndWarning)
{
    EXPECT_EQ(BookmarkSearchTexts(u"top"),
        (std::vector<std::u16string> { u"NAME=\"top\"", u"NAME='top'", u"NAME=top", u"top" }));
    EXPECT_EQ(BookmarkNotFoundText(u"top"), u"Couldn't find the bookmark \"top\".");
}

TEST(OpenTargetTest, TextInTheEditorDocumentsToTheDesktopNothingRuns)
{
    // 'picture.gif' (an image) opens on the desktop; a script opens in the editor as text.
    EXPECT_EQ(ChooseOpenTarget(u"image/gif", false, false), OpenTarget::Desktop);
    EXPECT_EQ(ChooseOpenTarget(u"application/x-javascript", true, false), OpenTarget::Editor);
    EXPECT_EQ(ChooseOpenTarget(u"application/x-shellscript", true, true), OpenTarget::Editor);
    // Programs and unknown binaries are never handed on.
    EXPECT_EQ(ChooseOpenTarget(u"application/x-executable", false, true), OpenTarget::Refused);
    EXPECT_EQ(ChooseOpenTarget(u"image/png", false, true), OpenTarget::Refused);
    EXPECT_EQ(ChooseOpenTarget(u"application/x-desktop", false, false), OpenTarget::Refused);
    EXPECT_EQ(ChooseOpenTarget(u"", false, false), OpenTarget::Refused);
    EXPECT_EQ(ChooseOpenTarget(u"application/pdf", false, false), OpenTarget::Desktop);
}

TEST(OpenTargetTest, MimeTypeFromGlobs)
{
    constexpr std::string_view globs = "# comment\n"
                                       "50:image/gif:*.gif\n"
                                       "50:application/x-compressed-tar:*.tar.gz\n"
                                       "50:application/gzip:*.gz\n"
                                       "55:application/x-desktop:*.desktop:cs\n"
                                       "10:text/x-readme:README*\n";
    EXPECT_EQ(MimeTypeFromGlobs(globs, u"Picture.GIF"), u"image/gif");
    EXPECT_EQ(MimeTypeFromGlobs(globs, u"a.tar.gz"), u"application/x-compressed-tar");
    EXPECT_EQ(MimeTypeFromGlobs(globs, u"x.desktop"), u"application/x-desktop");
    EXPECT_EQ(MimeTypeFromGlobs(globs, u"README"), u"");
    EXPECT_EQ(MimeTypeFromGlobs(globs, u"gif"), u"");
}

} // namespace
} // namespace nw::documents

#include "documents/core/HoverTips.h"

namespace nw::documents
{
namespace
{

TEST(HoverTipTest, ColourTipsTakeTheColourAndAReadableText)
{
    // Hovering over '#000080' shows a dark blue tip with white text; over '#ffff00' a yellow tip with
    // black text.
    const auto navy = TipForToken(u"#000080", true, true, true);
    ASSERT_TRUE(navy);
    EXPECT_EQ(navy->background, (Rgb { 0, 0, 0x80 }));
    EXPECT_TRUE(navy->whiteText);
    const auto yellow = TipForToken(u"#ffff00", true, true, true);
    ASSERT_TRUE(yellow);
    EXPECT_EQ(yellow->background, (Rgb { 0xFF, 0xFF, 0 }));
    EXPECT_FALSE(yellow->whiteText);
    EXPECT_FALSE(TipForToken(u"#000080", false, true, true)); // colour tips off
    EXPECT_FALSE(TipForToken(u"#top", true, true, true));
    EXPECT_EQ(ParseHexColour(u"#fA0"), (Rgb { 0xFF, 0xAA, 0 }));
}

TEST(HoverTipTest, TagTipsNameTheElement)
{
    EXPECT_EQ(TipForToken(u"</table", true, true, true)->text, u"table");
    EXPECT_FALSE(TipForToken(u"<table", true, true, false)); // not an HTML document
    EXPECT_FALSE(TipForToken(u"<", true, true, true));
    MemoryTextBuffer b(u"<p style=\"color:#000080\">");
    EXPECT_EQ(HoverToken(b, { 0, 18 }), u"#000080");
    EXPECT_EQ(HoverToken(b, { 0, 1 }), u"<p");
}

TEST(HelpTermTest, TheTokenAtTheCaret)
{
    // The help lookup with the caret in '<table' looks up 'table'.
    MemoryTextBuffer b(u"x <table border=1>");
    b.GotoTextXY(0, 5);
    EXPECT_EQ(HelpTermAt(b), u"table");
    b.SetSel({ 0, 9 }, { 0, 15 });
    EXPECT_EQ(HelpTermAt(b), u"border");
}

} // namespace
} // namespace nw::documents
