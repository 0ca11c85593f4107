// Address forms, the local copy of a remote file, and folder creation.
#include "inet/core/UrlAddress.h"

#include "base/core/Paths.h"
#include "base/core/Utf16.h"
#include "inet/core/FtpServer.h"
#include "inet/core/RemotePath.h"
#include "support/ScriptedAsk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace nw::inet
{
namespace
{

// U8 gives a narrow string so failure messages can show which case failed.
std::string U8(const std::u16string& s)
{
    return Utf16ToUtf8(s);
}

// SetVariable sets a process environment variable through each platform's own call; on POSIX the 1
// overwrites an existing value.
void SetVariable(const char* name, const fs::path& value)
{
#ifdef _WIN32
    ::_putenv_s(name, value.string().c_str());
#else
    ::setenv(name, value.c_str(), 1);
#endif
}

TEST(UrlAddress, ClassifiesLocalPathsFileAndFtpAddresses)
{
    const struct {
        std::u16string_view text;
        AddressKind kind;
    } cases[] = {
        { u"", AddressKind::Empty },
        { u"   ", AddressKind::Empty },
        { u"C:\\site\\a.html", AddressKind::LocalPath },
        { u"c:/site/a.html", AddressKind::LocalPath }, // a drive, not a one-letter scheme
        { u"\\\\server\\share\\a.html", AddressKind::LocalPath },
        { u"\\\\\\x", AddressKind::Other }, // two backslashes and no letter or digit
        { u"/home/u/a.html", AddressKind::LocalPath },
        { u"file:///home/u/a.html", AddressKind::File },
        { u"FILE:///C:/a.html", AddressKind::File },
        { u"ftp://<Site>/www/a.html", AddressKind::Ftp },
        { u"  FTP://<Site>/a", AddressKind::Ftp },
        { u"http://example.test/", AddressKind::Other },
        { u"mailto:x@y", AddressKind::Other },
        { u"a.html", AddressKind::Other },
    };
    // Leading blanks are skipped before the scheme, and a single letter followed by a colon is a
    // drive, not a scheme. A path starting with two backslashes needs a letter or digit after them
    // to be local.
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyAddress(c.text), c.kind) << U8(std::u16string(c.text));
}

TEST(UrlAddress, PercentEscapesAreDecodedExactlyOnce)
{
    // Each escape is decoded once, so %25 gives '%' and the "41" after it stays text. A short or
    // non-hex escape is copied as it stands, and lowercase hex is accepted.
    EXPECT_EQ(PercentDecodeOnce("a%20b%3Fc%23d"), "a b?c#d");
    EXPECT_EQ(PercentDecodeOnce("100%2541"), "100%41"); // not "100A"
    EXPECT_EQ(PercentDecodeOnce("50%"), "50%");
    EXPECT_EQ(PercentDecodeOnce("%zz%4"), "%zz%4");
    EXPECT_EQ(PercentDecodeOnce("%c3%a9"), "\xc3\xa9");
}

// Built addresses survive the round trip through the parser for names with blanks, '%', '?' and '#',
// and a document path made from them still splits at the question mark before the local copy.
TEST(UrlAddress, BuiltFtpAddressesParseBackToTheSameRemotePath)
{
    const std::u16string_view paths[] = {
        u"/www/index.html",
        u"/www/my page.html",
        u"/www/100%.html",
        u"/www/a%41.html", // must not become aA
        u"/www/what?.html",
        u"/www/c#.html",
        u"/www/caf\u00e9/\u65e5\u672c.html",
        u"/www/a?b#c%20d.html",
    };
    for (const auto path : paths) {
        // BuildFtpAddress escapes '%', '?' and '#', so no part of the path reads as a query or
        // fragment; ParseFtpAddress decodes once, which gives back the exact path, "a%41"
        // included.
        const auto address = BuildFtpAddress(u"My Site", path);
        EXPECT_EQ(address.find_first_of(u"?#"), std::u16string::npos) << U8(address);
        const auto parsed = ParseFtpAddress(address);
        ASSERT_TRUE(parsed) << U8(address);
        EXPECT_EQ(parsed->account, u"My Site");
        EXPECT_EQ(parsed->path, path) << U8(address);
    }
    // A path without a leading slash gets one, and an ordinary name is left unescaped.
    EXPECT_EQ(BuildFtpAddress(u"A", u"x/y.html"), u"ftp://<A>/x/y.html");
    EXPECT_EQ(BuildFtpAddress(u"A", u"/a b%?#.html"), u"ftp://<A>/a b%25%3F%23.html");
    // A control character cannot reach the server through a built address.
    EXPECT_EQ(BuildFtpAddress(u"A", u"/a\r\nDELE b"), u"ftp://<A>/a%0D%0ADELE b");
    // The escaped CR LF decodes back into control characters, so parsing the built address fails.
    EXPECT_FALSE(ParseFtpAddress(BuildFtpAddress(u"A", u"/a\r\nDELE b")));
}

TEST(UrlAddress, FileAddressesInLinuxAndWindowsForms)
{
    const struct {
        std::u16string_view address;
        std::optional<std::u16string> path;
    } cases[] = {
        { u"file:///home/u/a.html", u"/home/u/a.html" },
        { u"file:///home/u/my%20page.html", u"/home/u/my page.html" },
        { u"file:///home/u/100%2541.html", u"/home/u/100%41.html" },
        { u"file://localhost/home/u/a.html", u"/home/u/a.html" },
        { u"file:/home/u/a.html", u"/home/u/a.html" },
        { u"file:///home/u/a.html?x=1#top", u"/home/u/a.html" },
        { u"file:///home/u/a%3F.html", u"/home/u/a?.html" },
        { u"file:///C:/Sites/a.html", u"C:\\Sites\\a.html" },
        { u"file:///c|/Sites/a%20b.html", u"c:\\Sites\\a b.html" },
        { u"file:///D:", u"D:\\" },
        { u"FILE:///C:/x", u"C:\\x" },
        { u"file://server/share/a.html", u"\\\\server\\share\\a.html" },
        { u"file:///home/u/a%00.html", std::nullopt }, // a NUL would cut the name short
        { std::u16string_view(u"file://ser\0ver/share/a.html", 27), std::nullopt },
        { u"file://", std::nullopt },
        { u"http://h/a.html", std::nullopt },
    };
    // A drive written with ':' or '|' becomes a backslash path, and a bare drive gets a trailing
    // backslash. A host other than localhost becomes a UNC path. Query and fragment are cut before
    // decoding, so an escaped '?' stays in the name, and a NUL anywhere gives no path.
    for (const auto& c : cases)
        EXPECT_EQ(FileAddressToLocalPath(c.address), c.path) << U8(std::u16string(c.address));
}

TEST(UrlAddress, LocalPathsBecomeFileAddressesThatConvertBack)
{
    const struct {
        std::u16string_view path;
        std::u16string_view address;
    } cases[] = {
        { u"/home/u/a.html", u"file:///home/u/a.html" },
        { u"/home/u/a b?#%.html", u"file:///home/u/a b%3F%23%25.html" },
        { u"C:\\Sites\\a.html", u"file:///C:/Sites/a.html" },
        { u"\\\\server\\share\\a.html", u"file://server/share/a.html" },
    };
    for (const auto& c : cases) {
        // Each case is checked in both directions: '?', '#' and '%' are escaped in the address and
        // come back unchanged in the path.
        EXPECT_EQ(LocalPathToFileAddress(c.path), c.address);
        EXPECT_EQ(FileAddressToLocalPath(c.address), std::u16string(c.path)) << U8(std::u16string(c.address));
    }
}

TEST(UrlAddress, CommonPrefixIgnoresCaseAndSlashKindButNotFolderBoundaries)
{
    const struct {
        std::u16string_view a, b;
        std::size_t n;
    } cases[] = {
        { u"/www", u"/wwwroot/x", 4 },
        { u"/WWW/Docs", u"/www/docs/a.html", 9 },
        { u"\\www\\docs", u"/www/docs/a", 9 },
        { u"", u"/x", 0 },
        { u"/a", u"/b", 1 },
        { u"/same", u"/same", 5 },
    };
    // Letter case and slash kind are ignored, and "/a" against "/b" shares only the slash, giving
    // 1.
    for (const auto& c : cases) {
        EXPECT_EQ(GetPathCommonPrefixLength(c.a, c.b), c.n) << U8(std::u16string(c.a));
        // Swapping the arguments must give the same length.
        EXPECT_EQ(GetPathCommonPrefixLength(c.b, c.a), c.n);
    }
}

TEST(UrlAddress, LocalCopyRelativePathDropsTheRemoteRootOnlyAtAFolderBoundary)
{
    const struct {
        std::u16string_view remote;
        std::u16string_view remoteDir;
        bool asRoot;
        std::optional<std::u16string> relative;
    } cases[] = {
        { u"/www/docs/a.html", u"/www", true, u"docs/a.html" },
        { u"/www/docs/a.html", u"/www", false, u"www/docs/a.html" },
        { u"/www/docs/a.html", u"/www/", true, u"docs/a.html" },
        { u"/WWW/docs/a.html", u"/www", true, u"docs/a.html" },
        { u"/www/a.html", u"", true, u"www/a.html" },
        // Not a folder of the remote directory: the two must not share one copy.
        { u"/wwwroot/a.html", u"/www", true, u"wwwroot/a.html" },
        { u"/www/root/a.html", u"/www", true, u"root/a.html" },
        { u"/www/a.html", u"/wwwroot", true, u"www/a.html" },
        { u"/wwwroot/a.html", u"/wwwroot", true, u"a.html" },
        // A sibling folder: the shared folders go, as the account asks.
        { u"/www/images/a.png", u"/www/docs", true, u"images/a.png" },
        { u"//www\\docs/./a.html", u"", false, u"www/docs/a.html" },
        { u"/www", u"/www", true, u"" },
        // Paths that would leave the local folder or carry control characters.
        { u"/../etc/passwd", u"", false, std::nullopt },
        { u"/www/../../x", u"/www", true, std::nullopt },
        { u"/www/..\\x", u"", false, std::nullopt },
        { u"..", u"", false, std::nullopt },
        { u"/a\nb.html", u"", false, std::nullopt },
        { u"/a\tb.html", u"", false, std::nullopt },
        { std::u16string_view(u"/a\0b", 4), u"", false, std::nullopt },
        { u"/a..b/c..html", u"", false, u"a..b/c..html" },
        // Half a surrogate pair names no file; a whole pair is a character like any other.
        { std::u16string_view(u"/a\xD800.html", 8), u"", false, std::nullopt },
        { std::u16string_view(u"/a\xDC00.html", 8), u"", false, std::nullopt },
        { std::u16string_view(u"/a/\xD83D", 4), u"", false, std::nullopt },
        { u"/a/\U0001F600.html", u"", false, u"a/\U0001F600.html" },
    };
    // With asRoot, the part shared with remoteDir is dropped only where it ends at a folder
    // boundary, compared without case; otherwise the path loses only its leading slash. Any "..",
    // control character or lone surrogate gives no path at all.
    for (const auto& c : cases)
        EXPECT_EQ(LocalCopyRelativePath(c.remote, c.remoteDir, c.asRoot), c.relative)
            << U8(std::u16string(c.remote)) << " with " << U8(std::u16string(c.remoteDir));
}

class LocalFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The random seed and the test name keep each test's folder apart, and remove_all clears
        // anything a previous run left behind.
        m_root = fs::temp_directory_path()
            / ("nw-url-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root);
    }
    // TearDown runs even after a failed assertion, so the folder is always removed.
    void TearDown() override { fs::remove_all(m_root); }
    fs::path m_root;
};

TEST_F(LocalFolder, AccountLocalFilePathExpandsTheFolderAndMakesItsFolders)
{
    // The account's local folder names this variable, so the variable is pointed at the test's own
    // folder.
    SetVariable("NW_URL_TEST_SITE", m_root);
    CFTPServer account;
    account.m_strLocalFolder = u"$NW_URL_TEST_SITE/Acme";
    account.m_strRemoteDir = u"/www";
    account.m_bRemoteDirAsRoot = 1;
    // m_bRemoteDirAsRoot drops "/www", giving Acme/docs/a.html below the expanded folder; the
    // parent folders are made, but not the file.
    const auto local = account.GetLocalFilePath(u"/www/docs/a.html");
    ASSERT_TRUE(local);
    EXPECT_EQ(fs::path(*local), m_root / "Acme" / "docs" / "a.html");
    EXPECT_TRUE(fs::is_directory(m_root / "Acme" / "docs"));
    EXPECT_FALSE(fs::exists(m_root / "Acme" / "docs" / "a.html")); // the file itself is the download's

    // The folder is expanded each time: a changed variable moves the copy.
    fs::create_directories(m_root / "other");
    // The variable is read again on each call, so b.html lands under "other".
    SetVariable("NW_URL_TEST_SITE", m_root / "other");
    EXPECT_EQ(fs::path(*account.GetLocalFilePath(u"/www/b.html")), m_root / "other" / "Acme" / "b.html");

    // With the flag off, "/www" stays part of the local path.
    account.m_bRemoteDirAsRoot = 0;
    EXPECT_EQ(
        fs::path(*account.GetLocalFilePath(u"/www/b.html")), m_root / "other" / "Acme" / "www" / "b.html");

    // Nothing is made outside the folder.
    EXPECT_FALSE(account.GetLocalFilePath(u"/www/../../escaped/x.html"));
    // The path with ".." is refused before any folder is made.
    EXPECT_FALSE(fs::exists(m_root / "escaped"));
    // Emptying the variable keeps later code from seeing a folder that TearDown deletes.
    SetVariable("NW_URL_TEST_SITE", "");
}

TEST_F(LocalFolder, AccountLocalFilePathTellsWhichFolderCannotBeMade)
{
    // A file named www stands where the folder must go, so making the folder fails.
    std::ofstream(m_root / "www") << "a file in the way";
    CFTPServer account;
    account.m_strLocalFolder = m_root.u16string();
    testsupport::ScriptedAsk ask;
    // A path is still returned, and the failed folder is reported once through ask with its name
    // and its parent.
    const auto local = account.GetLocalFilePath(u"/www/a.html", &ask);
    ASSERT_TRUE(local); // the download then fails on the file itself
    ASSERT_EQ(ask.Texts().size(), 1u);
    EXPECT_EQ(ask.Texts()[0], u"Cannot create directory www in " + m_root.u16string());
}

TEST_F(LocalFolder, EmptyLocalFolderMeansTheUsersPrivateTemporaryFolder)
{
    // An empty base selects the private temporary folder, and with asRoot false the whole remote
    // path is kept below it.
    const auto local = LocalCopyPathBelow({}, u"/nw-url-temp-check/a.html", u"", false);
    ASSERT_TRUE(local);
    std::error_code ec;
    const auto temp = PrivateTempFolder(ec);
    ASSERT_TRUE(temp);
    EXPECT_EQ(*local, *temp / "nw-url-temp-check" / "a.html");
    // The private folder must be a child of some folder, never the system temporary folder itself.
    EXPECT_NE(temp->parent_path(), fs::path()) << "never the shared folder itself";
    EXPECT_NE(*temp, fs::temp_directory_path());
    // "/" leaves no file name, so no local path is given.
    EXPECT_FALSE(LocalCopyPathBelow(m_root, u"/", u"", false)); // a folder is not a file
}

TEST(UrlAddress, EnvironmentReferencesInAllThreeForms)
{
    // lookup knows only HOME and SITE, and every other name reads as unset.
    auto lookup = [](std::u16string_view name) -> std::optional<std::u16string> {
        if (name == u"HOME") return u"/home/u";
        if (name == u"SITE") return u"acme";
        return std::nullopt;
    };
    const struct {
        std::u16string_view text, expanded;
    } cases[] = {
        { u"$HOME/sites/$SITE", u"/home/u/sites/acme" },
        { u"${HOME}x", u"/home/ux" },
        { u"%HOME%\\%SITE%", u"/home/u\\acme" },
        { u"$NOPE/a", u"/a" },
        { u"100%/a%b", u"100%/a%b" },
        { u"%NOPE%", u"%NOPE%" },
        { u"plain", u"plain" },
    };
    // $NAME, ${NAME} and %NAME% are all expanded. An unset $NAME becomes empty, while an unset
    // %NAME% and text between two '%' that is not a known name stay as written.
    for (const auto& c : cases)
        EXPECT_EQ(ExpandEnvironmentReferences(c.text, lookup), c.expanded) << U8(std::u16string(c.text));
}

TEST_F(LocalFolder, CreateDirectoryRecurseLeavesTheCurrentFolderAlone)
{
    const auto before = fs::current_path();
    // With true the last part is a file name and is not created. With false every part is a
    // folder, and "." and ".." are resolved first, so y is never made.
    EXPECT_TRUE(UtilityCreateDirectoryRecurse(m_root / "a" / "b" / "c.html", true));
    EXPECT_TRUE(fs::is_directory(m_root / "a" / "b"));
    EXPECT_FALSE(fs::exists(m_root / "a" / "b" / "c.html"));
    EXPECT_TRUE(UtilityCreateDirectoryRecurse(m_root / "x" / "." / "y" / ".." / "z", false));
    EXPECT_TRUE(fs::is_directory(m_root / "x" / "z"));
    EXPECT_FALSE(fs::exists(m_root / "x" / "y"));
    // An existing folder counts as success.
    EXPECT_TRUE(UtilityCreateDirectoryRecurse(m_root / "a" / "b", false)); // already there
    // The current folder must be the same afterwards.
    EXPECT_EQ(fs::current_path(), before);
}

TEST_F(LocalFolder, CreateDirectoryRecurseReportsEachFolderItCannotMake)
{
    std::ofstream(m_root / "file") << "x"; // a file where a folder should go
    std::vector<std::pair<std::u16string, std::u16string>> failures;
    // The callback gets each part that cannot be made, together with its parent. Once "file"
    // fails, "sub" below it fails too, so two reports arrive in order, and the file name a.html is
    // not reported.
    EXPECT_FALSE(UtilityCreateDirectoryRecurse(m_root / "file" / "sub" / "a.html", true,
        [&](const std::u16string& component, const std::u16string& parent) {
            failures.emplace_back(component, parent);
        }));
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].first, u"file");
    EXPECT_EQ(fs::path(failures[0].second), m_root);
    EXPECT_EQ(failures[1].first, u"sub");
    EXPECT_EQ(fs::path(failures[1].second), m_root / "file");
}

} // namespace
} // namespace nw::inet
