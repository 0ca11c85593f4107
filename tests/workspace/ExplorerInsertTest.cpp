// What the Files pane puts into a document: relative paths, titles, escaped markup, drag text, and the
// plan of a workspace made from chosen files.
#include "workspace/core/ExplorerInsert.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

namespace nw::workspace
{
namespace
{

namespace fs = std::filesystem;
using nw::testsupport::Put;
using nw::testsupport::TempFolder;

struct RelativeCase {
    const char* file;
    const char* document;
    std::u16string_view expected;
};

TEST(RelativePathForDocument, ForwardSlashesAndFullPathWithoutDocument)
{
    // Paths are made relative to the document's folder, climbing with ".." as needed: from
    // /site/pages/deep/ to /site/img takes two steps up.
    const RelativeCase cases[] = {
        { "/site/pages/index.htm", "/site/home.html", u"pages/index.htm" },
        { "/site/a.png", "/site/home.html", u"a.png" },
        { "/site/img/a.png", "/site/pages/deep/p.html", u"../../img/a.png" },
        { "/site/a.png", "", u"/site/a.png" }, // the document has no path yet
    };
    for (const auto& c : cases)
        EXPECT_EQ(RelativePathForDocument(c.file, c.document), c.expected) << c.file;
}

// Builds UTF-16 text with the low byte of each code unit first, prefixed with the mark that the
// "UTF-16 with a mark" case below relies on.
std::string Utf16Le(std::u16string_view text)
{
    std::string bytes = "\xFF\xFE";
    for (const char16_t c : text) {
        // The test texts use only code units below 0x10000, so splitting each char16_t into two
        // bytes is the whole encoding.
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

struct TitleCase {
    const char* label;
    std::string head;
    std::optional<std::u16string> title;
};

TEST(ExtractHtmlTitle, TitleElseFirstHeadingInSeveralEncodings)
{
    // Expectations: whitespace runs inside the title collapse to one blank and the ends are
    // trimmed. An h1's inner tags are dropped. A title wins over an earlier heading, and only a
    // real h1 counts, not h1x or h10. Bytes are read as UTF-8 only when declared, otherwise as
    // Windows-1252, where 0x80 is the euro sign.
    const TitleCase cases[] = {
        { "title", "<html><head><TITLE>  Home \n page </title>", u"Home page" },
        { "heading with inner tags", "<body><h1 class=x>Page <b>One</b></h1>", u"Page One" },
        { "title wins over a heading", "<h1>H</h1><title>T</title>", u"T" },
        { "a heading element that is not h1", "<h1x>no</h1x><h10>no</h10>", std::nullopt },
        { "empty title, no heading", "<title> </title>", std::nullopt },
        { "UTF-8 declared",
            "<meta charset=\"utf-8\"><title>Gr\xC3\xBC\xC3\x9F"
            "e</title>",
            u"Grüße" },
        { "Windows-1252 otherwise", "<title>Caf\xE9 \x80</title>", u"Café €" },
        { "UTF-16 with a mark", Utf16Le(u"<title>\u00E9\u20AC</title>"), u"é€" },
        { "nothing", "plain text", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtractHtmlTitle(c.head), c.title) << c.label;
    // Only the first 4095 bytes are read.
    EXPECT_EQ(ExtractHtmlTitle(std::string(4095, ' ') + "<title>late</title>"), std::nullopt);
}

TEST(InsertMarkup, FileNamesAndTitlesCannotBreakOutOfTheMarkup)
{
    // The file name tries to close the href quote and the title carries a script tag: the href
    // gets percent escapes (%22 for the quote, %20 for a blank) while the text gets entity
    // escapes.
    const auto link
        = HyperlinkInsertion(u"x\" onclick=\"a.html", u"<script>alert(1)</script> &amp; co", false);
    EXPECT_EQ(
        link.open, u"<a href=\"x%22%20onclick=%22a.html\">&lt;script&gt;alert(1)&lt;/script&gt; &amp; co");
    // With false as the third argument the close carries a CR LF line end; with true it is bare,
    // as the checks below show.
    EXPECT_EQ(link.close, u"</a>\r\n");
    // # and ? are escaped too (%23, %3F), so they cannot start a fragment or query inside the
    // link.
    EXPECT_EQ(
        HyperlinkInsertion(u"a b#c?.html", u"A & B", true).open, u"<a href=\"a%20b%23c%3F.html\">A &amp; B");
    EXPECT_EQ(HyperlinkInsertion(u"a.html", u"t", true).close, u"</a>");
    // A double hyphen is escaped as %2D%2D so the file name cannot end the comment-style include
    // early.
    EXPECT_EQ(IncludeInsertion(u"inc/x--y\".shtml"), u"<!--#include file=\"inc/x%2D%2Dy%22.shtml\"-->\r\n");
    // Inside the data attribute & becomes an entity, not a percent escape; with no template the
    // plain object element is used.
    EXPECT_EQ(
        ObjectInsertion(u"m/a&b.pdf", u"a&b.pdf", std::nullopt), u"<object data=\"m/a&amp;b.pdf\"></object>");
    // With a template, %fmt% is replaced by the path and the template's closing part follows it.
    EXPECT_EQ(ObjectInsertion(u"f.swf", u"f.swf", CodeTemplate { u"<embed src=\"%fmt%\">", u"</embed>" }),
        u"<embed src=\"f.swf\"></embed>");
    // Width and height are written when given; with neither, the element has only src and an empty
    // alt.
    EXPECT_EQ(ImageInsertion(u"img/a.png", 16u, 8u),
        u"<img src=\"img/a.png\" width=\"16\" height=\"8\" alt=\"\" />");
    EXPECT_EQ(ImageInsertion(u"a.png", std::nullopt, std::nullopt), u"<img src=\"a.png\" alt=\"\" />");
}

TEST(ReadImageSize, HeadersOfTheCommonFormats)
{
    TempFolder folder;
    // Built with explicit lengths because the bytes contain zeros, which would end a string made
    // from a plain literal.
    const std::string png
        = std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16) + std::string("\0\0\x01\x2C\0\0\0\x20", 8);
    Put(folder.Path() / "a.png", png);
    Put(folder.Path() / "a.gif", std::string("GIF89a\x10\x00\x20\x00", 10));
    Put(folder.Path() / "a.txt", "not an image");
    // A text file and a missing file below both give no size, not an error.
    const auto pngSize = ReadImageSize(folder.Path() / "a.png");
    ASSERT_TRUE(pngSize);
    EXPECT_EQ(pngSize->width, 300u);
    EXPECT_EQ(pngSize->height, 32u);
    const auto gifSize = ReadImageSize(folder.Path() / "a.gif");
    ASSERT_TRUE(gifSize);
    EXPECT_EQ(gifSize->width, 16u);
    EXPECT_EQ(gifSize->height, 32u);
    EXPECT_FALSE(ReadImageSize(folder.Path() / "a.txt"));
    EXPECT_FALSE(ReadImageSize(folder.Path() / "missing.png"));
}

TEST(ImageSizeFromHead, WalksJpegSegmentsAndStopsAtTheEndOfTheHead)
{
    using namespace std::string_literals;
    const std::string app = "\xFF\xE0\x00\x10JFIF\x00"s + std::string(9, '\x01');
    const std::string frame = "\xFF\xC0\x00\x0B\x08\x00\xF0\x01\x40\x01\x01\x11\x00"s;
    struct Case {
        const char* label;
        std::string head;
        // The expected height 2147483648 in the bitmap case is above the largest signed 32-bit
        // int, so sizes are compared as unsigned 32-bit values.
        std::optional<std::pair<std::uint32_t, std::uint32_t>> size;
    };
    // The cases check that fill bytes and non-frame markers are passed over. Any length or frame
    // reaching past the given head, or a byte standing where a marker must, gives no size rather
    // than a partial one.
    const Case cases[] = {
        { "frame after a segment and fill bytes", "\xFF\xD8"s + app + "\xFF\xFF" + frame, { { 320, 240 } } },
        { "huffman table marker is not a frame", "\xFF\xD8\xFF\xC4\x00\x02"s + frame, { { 320, 240 } } },
        { "segment length runs past the head", "\xFF\xD8\xFF\xE0\xFF\xF0JFIF\x00\x01"s, std::nullopt },
        { "frame cut short", "\xFF\xD8\xFF\xC0\x00\x0B\x08\x00\xF0"s, std::nullopt },
        { "not a marker", "\xFF\xD8\x00\xC0\x00\x0B\x08\x00\xF0\x01\x40\x01"s, std::nullopt },
        { "bitmap stored top down", "BM"s + std::string(16, '\0') + "\x64\0\0\0\0\0\0\x80\x01\0"s,
            { { 100, 2147483648u } } },
    };
    for (const auto& c : cases) {
        const auto size = ImageSizeFromHead(c.head);
        // A mismatch in presence ends the test here, before *c.size could be read for a case that
        // has none.
        ASSERT_EQ(size.has_value(), c.size.has_value()) << c.label;
        if (size) {
            EXPECT_EQ(std::make_pair(size->width, size->height), *c.size) << c.label;
        }
    }
}

struct DragCase {
    const char* label;
    DragOptions options;
    std::u16string_view text;
};

TEST(BuildDragText, TemplatesByExtensionAndKeys)
{
    // One page with its title; the document sits one folder above it, so every result uses
    // "pages/index.htm".
    const std::vector<DragFile> page { { "/site/pages/index.htm", u"Page One" } };
    // The modifier keys pick the form: Ctrl gives an include and Alt the bare path, and a document
    // type that uses no templates gets the bare path even without keys.
    const DragCase cases[] = {
        { "a page becomes a link with its title", {}, u"<a href=\"pages/index.htm\">Page One</a>" },
        { "with Ctrl an include", { .ctrl = true }, u"<!--#include file=\"pages/index.htm\"-->" },
        { "with Alt the bare path", { .alt = true }, u"pages/index.htm" },
        { "a document type without templates", { .usesTemplates = false }, u"pages/index.htm" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildDragText(page, "/site/home.html", c.options), c.text) << c.label;

    const std::vector<DragFile> several { { "/site/s.css", u"s.css" }, { "/site/i/a b.PNG", u"a b.PNG" },
        { "/site/data.bin", u"data.bin" } };
    // Each file gets the form of its type, matched without regard to case (".PNG"); an unknown
    // type gives the bare path, and the pieces are joined by CR LF with none after the last.
    EXPECT_EQ(BuildDragText(several, "/site/x.html", {}),
        u"<link href=\"s.css\" rel=\"stylesheet\" type=\"text/css\" media=\"screen\">\r\n"
        u"<img src=\"i/a%20b.PNG\" />\r\ndata.bin");
    // For an image, Ctrl gives a link instead of an include, and its title is escaped as text.
    EXPECT_EQ(BuildDragText({ { { "/site/a.png", u"a<b" } } }, "/site/x.html", { .ctrl = true }),
        u"<a href=\"a.png\">a&lt;b</a>");
}

TEST(PlanWorkspace, DropsWorkspaceFilesSortsLogicallyAndProposesAName)
{
    // The .NBW file is dropped whatever the case of its extension, and the rest sort with numbers
    // compared as numbers and case ignored: Page1, page2, page10.
    const std::vector<fs::path> selected { "/w/site/page10.html", "/w/site/old.NBW", "/w/site/page2.html",
        "/w/site/Page1.html" };
    const auto plan = PlanWorkspace(selected, "/w/site");
    EXPECT_TRUE(plan.droppedWorkspaceFiles);
    EXPECT_EQ(plan.files,
        (std::vector<fs::path> { "/w/site/Page1.html", "/w/site/page2.html", "/w/site/page10.html" }));
    // The proposed name is the folder's own name plus .nbw; the root has no name, so it falls back
    // to Workspace.nbw.
    EXPECT_EQ(plan.proposedPath, fs::path("/w/site/site.nbw"));
    EXPECT_EQ(PlanWorkspace({}, "/").proposedPath, fs::path("/Workspace.nbw"));
    EXPECT_FALSE(PlanWorkspace({}, "/").droppedWorkspaceFiles);
}

TEST(CompareLogical, DigitsCompareAsNumbers)
{
    EXPECT_LT(CompareLogical(u"file2", u"file10"), 0);
    EXPECT_GT(CompareLogical(u"File10", u"file9"), 0);
    // Leading zeros and case are ignored, so a007 and A7 compare equal.
    EXPECT_EQ(CompareLogical(u"a007", u"A7"), 0);
    EXPECT_LT(CompareLogical(u"a", u"ab"), 0);
    // 99999999999999999999 is above the 64-bit maximum 18446744073709551615, so digit runs must
    // compare without being converted to a fixed-size integer.
    EXPECT_LT(CompareLogical(u"99999999999999999999", u"100000000000000000000"), 0);
}

} // namespace
} // namespace nw::workspace
