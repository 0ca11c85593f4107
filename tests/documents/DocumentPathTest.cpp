// Path-name forms, titles, backup names, page titles and file names made valid.
#include "documents/core/DocumentPath.h"

#include "documents/core/DocumentCommands.h"

#include <gtest/gtest.h>

namespace
{

using namespace nw::documents;

TEST(DocumentPath, SplitsRemoteFormsAndMakesLocalPathsFull)
{
    const fs::path cwd = fs::current_path();
    struct Case {
        fs::path input;
        DocumentPath expected;
    };
    const Case cases[] = {
        { "ftp://S/www/a.html?/tmp/nw/www/a.html", { u"ftp://S/www/a.html", "/tmp/nw/www/a.html", true } },
        { "FTP://Host/x.css?/m/x.css", { u"FTP://Host/x.css", "/m/x.css", true } },
        // Split at the first '?': the local part may hold more of them.
        { "ftp://h/a?/m/b?c", { u"ftp://h/a", "/m/b?c", true } },
        // '?' is an ordinary file-name character here: without an address before it the path is local.
        { "/home/u/what?.html", { u"", "/home/u/what?.html", false } },
        { "what?.html", { u"", cwd / "what?.html", false } },
        { "/home/u/a/../b.txt", { u"", "/home/u/b.txt", false } },
        { "relative/x.txt", { u"", cwd / "relative/x.txt", false } },
        { "", { u"", "", false } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitDocumentPath(c.input), c.expected) << c.input;
}

TEST(DocumentPath, JoinsBackToThePathName)
{
    for (const fs::path& p :
        { fs::path("ftp://S/www/a.html?/tmp/nw/www/a.html"), fs::path("/home/u/what?.html") })
        EXPECT_EQ(JoinDocumentPath(SplitDocumentPath(p)), p);
    EXPECT_EQ(JoinDocumentPath(u"ftp://h/x.html", "/tmp/x.html"), fs::path("ftp://h/x.html?/tmp/x.html"));
    EXPECT_EQ(JoinDocumentPath(u"", "/tmp/x.html"), fs::path("/tmp/x.html"));
}

TEST(DocumentPath, FtpAddressToOpenDropsTheQuery)
{
    // Opening an "ftp://" address that carries a query part ignores everything from the question mark on.
    EXPECT_EQ(FtpAddressToOpen(u"ftp://S/a.html?x=1"), u"ftp://S/a.html");
    EXPECT_EQ(FtpAddressToOpen(u"Ftp://S/a.html"), u"Ftp://S/a.html");
    EXPECT_FALSE(FtpAddressToOpen(u"/home/u/ftp://x"));
    EXPECT_FALSE(FtpAddressToOpen(u"http://S/a.html"));
    // The rest of the open then shows the document as remote.
    const auto opened
        = SplitDocumentPath(JoinDocumentPath(*FtpAddressToOpen(u"ftp://S/a.html?x=1"), "/tmp/a.html"));
    EXPECT_TRUE(opened.remote);
    EXPECT_EQ(opened.remoteUrl, u"ftp://S/a.html");
    EXPECT_EQ(DocumentText(OriginIndicatorFor(opened.remote).text), u"Remote");
}

TEST(DocumentPath, SameFtpAddressComparesTheAccountWithoutCaseAndThePathExactly)
{
    struct Case {
        std::u16string_view a, b;
        bool same;
    };
    constexpr Case cases[] = {
        { u"ftp://<Site>/www/a.html", u"ftp://<Site>/www/a.html", true },
        { u"FTP://<site>/www/a.html", u"ftp://<Site>/www/a.html", true }, // accounts are found without case
        { u"ftp://<Site>/www/A.html", u"ftp://<Site>/www/a.html", false }, // server paths are exact
        { u"ftp://<Si/te>/A.html", u"ftp://<si/te>/A.html", true }, // a slash inside the account name
        { u"ftp://<Site>/www/a.html", u"ftp://<Other>/www/a.html", false },
        { u"ftp://<Site>", u"ftp://<site>", true },
        { u"ftp:/", u"ftp:/", false }, // too short to be an address
    };
    for (const auto& c : cases)
        EXPECT_EQ(SameFtpAddress(c.a, c.b), c.same)
            << std::string(c.a.begin(), c.a.end()) << " / " << std::string(c.b.begin(), c.b.end());
}

TEST(DocumentTitle, FollowsUntitledRemoteFullPathAndModified)
{
    const DocumentPath untitled;
    const DocumentPath local { u"", "/home/u/site/index.html", false };
    const DocumentPath remote { u"ftp://S/www/a.html", "/tmp/nw/a.html", true };
    struct Case {
        std::u16string_view given;
        const DocumentPath* path;
        bool showFullPath;
        bool modified;
        std::u16string_view title;
    };
    const Case cases[] = {
        { u"Untitled1", &untitled, true, true, u"Untitled1" }, // taken as it comes, even when modified
        { u"index.html", &local, false, false, u"index.html" },
        { u"index.html", &local, false, true, u"index.html *" },
        { u"x", &local, true, false, u"/home/u/site/index.html" },
        { u"x", &remote, false, true, u"ftp://S/www/a.html *" },
        { u"x", &remote, true, false, u"ftp://S/www/a.html" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComputeTitle(c.given, *c.path, c.showFullPath, c.modified), c.title)
            << std::string(c.title.begin(), c.title.end());
}

TEST(BackupPath, AppendsAfterTheWholeName)
{
    EXPECT_EQ(BackupPathFor("/w/x.tar.gz"), fs::path("/w/x.tar.gz.bak"));
    EXPECT_EQ(BackupPathFor("/w/README"), fs::path("/w/README.bak"));
}

TEST(PageTitle, ExtractsAndCleansTheTitle)
{
    struct Case {
        std::u16string_view text;
        std::optional<std::u16string> title;
    };
    const std::u16string longTitle(200, u'x');
    const std::u16string longPage = u"<title>" + longTitle + u"</title>";
    const Case cases[] = {
        { u"<html><title>Tom's \"Best\"\tPage</title>", u"Tom's 'Best' Page" },
        { u"<title></title>", std::nullopt },
        { u"<p>no title</p>", std::nullopt },
        { u"<title>never closed", std::nullopt },
        { u"</title><title>after</title>", u"after" },
        { u"<title>one</title><title>two</title>", u"one" },
        // A line break, with a blank before it, is one space, whatever form the document's line ends have.
        { u"<title>Line one \r\nline two\r\nthree\nfour \nfive\rsix</title>",
            u"Line one line two three four five six" },
        { longPage, std::u16string(128, u'x') },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PageTitleOf(c.text), c.title) << std::string(c.text.begin(), c.text.end());
}

TEST(PageTitle, ProposesAFileNameWithSingleQuotes)
{
    // Saving an untitled HTML document whose page title contains double quotes proposes a file name in
    // which they have become single quotes.
    EXPECT_EQ(ProposedNameFromPage(u"<title>Say \"hi\"</title>"), u"Say 'hi'");
    EXPECT_EQ(ProposedNameFromPage(u"<title>News: a/b?</title>"), u"News- a-b-");
    EXPECT_EQ(ProposedNameFromPage(u"<title> \r\n </title>"), std::nullopt);
    EXPECT_EQ(ProposedNameFromPage(u"<title>..</title>"), std::nullopt);
}

TEST(PrettyName, ReplacesWhatNamesCannotHoldAndTrims)
{
    struct Case {
        std::u16string_view name;
        std::uint32_t flags;
        std::u16string_view expected;
    };
    const Case cases[] = {
        { u"a/b\\c:d*e?f\"g<h>i|j", 0, u"a-b-c-d-e-f-g-h-i-j" },
        { u"tab\there\x01", 0, u"tab-here-" },
        { u"  ..name..  ", kPrettyName, u"name" },
        { u"  ..name..  ", 0, u"  ..name..  " },
        { u"a   b", kPrettyName, u"a b" },
        { u"...", kPrettyName, u"" },
        // Windows device names can't be files there, whatever their extension.
        { u"CON", kPrettyName, u"CON-" },
        { u"con.txt", kPrettyName, u"con-.txt" },
        { u"COM1", 0, u"COM1-" },
        { u"COM0", 0, u"COM0" },
        { u"CONSOLE", 0, u"CONSOLE" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakePathNameValidAndPretty(c.name, c.flags, u'-'), c.expected)
            << std::string(c.name.begin(), c.name.end());
    // A replacement that itself can't stand in a name is not used.
    EXPECT_EQ(MakePathNameValidAndPretty(u"a:b", 0, u'/'), u"a-b");
}

TEST(PrettyName, FitsTheSystemsNameLengthInBytes)
{
    // 128 CJK characters are 384 bytes of UTF-8, more than a file name may have.
    const std::u16string cjk(128, u'\u4E2D');
    EXPECT_EQ(MakePathNameValidAndPretty(cjk, kPrettyName, u'-'), std::u16string(80, u'\u4E2D'));
    // A surrogate pair is never cut in half.
    std::u16string pairs;
    for (int i = 0; i < 70; ++i)
        pairs += u"\U0001F600";
    EXPECT_EQ(MakePathNameValidAndPretty(pairs, 0, u'-').size(), 120u); // 60 characters of 4 bytes
}

} // namespace
