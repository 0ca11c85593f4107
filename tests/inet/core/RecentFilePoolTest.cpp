// The recent file pool: its limit, its stored form, dropping local files that are gone, damaged
// images, and taking its addresses apart.
#include "inet/core/RecentFilePool.h"

#include "base/core/Archive.h"

#include "support/ScriptedAsk.h"

#include <gtest/gtest.h>

#include <set>

namespace nw::inet
{
namespace
{

// Numbered gives each i a distinct two-letter name, i / 26 then i % 26, so 0 to 64 run from "Aa"
// to "Cm" and the 65 entries never collide.
std::u16string Numbered(int i)
{
    return u"ftp://<a>/f" + std::u16string(1, static_cast<char16_t>(u'A' + i / 26))
        + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u".html";
}

TEST(RecentFilePool, AddingToAFullPoolDropsTheOldestAndKeeps65)
{
    CRecentFilePool pool;
    // AddFile puts each new entry at position 0, so after 65 adds the first one, Numbered(0), sits
    // at index 64, the last.
    for (int i = 0; i < 65; ++i)
        pool.AddFile(Numbered(i));
    ASSERT_EQ(pool.GetCount(), 65u);
    EXPECT_EQ(pool.GetAt(64), Numbered(0));
    // A 66th entry goes past the limit, so the entry at index 64 is dropped and Numbered(1)
    // becomes the last.
    pool.AddFile(u"ftp://<a>/new.html");
    EXPECT_EQ(pool.GetCount(), 65u);
    EXPECT_EQ(pool.GetAt(0), u"ftp://<a>/new.html");
    EXPECT_EQ(pool.GetAt(64), Numbered(1));
    EXPECT_FALSE(pool.FindNoCase(Numbered(0)));
}

TEST(RecentFilePool, FindIgnoresCaseAndStartsWhereAsked)
{
    CRecentFilePool pool;
    pool.AddFile(u"ftp://<a>/X.html");
    pool.AddFile(u"file:///tmp/b.html");
    pool.AddFile(u"ftp://<a>/x.HTML");
    // The newest entry comes first, so index 0 is "x.HTML" and index 2 is "X.html". Both match
    // when case is ignored, and a search from position 1 skips index 0 and finds index 2.
    EXPECT_EQ(pool.FindNoCase(u"FTP://<A>/x.html"), CRecentFilePool::Position { 0 });
    EXPECT_EQ(pool.FindNoCase(u"ftp://<a>/x.html", 1), CRecentFilePool::Position { 2 });
    EXPECT_FALSE(pool.FindNoCase(u"ftp://<a>/y.html"));
    // AddIfMissing also compares without case, so the "B.html" spelling counts as present and
    // returns false, while c.html is new and returns true.
    EXPECT_FALSE(pool.AddIfMissing(u"FILE:///tmp/B.html"));
    EXPECT_TRUE(pool.AddIfMissing(u"file:///tmp/c.html"));
    // Walking with GetNext visits every entry in order and ends with no position.
    std::vector<std::u16string> walked;
    for (auto pos = pool.GetHeadPosition(); pos;)
        walked.push_back(pool.GetNext(pos));
    EXPECT_EQ(walked, pool.Entries());
}

TEST(RecentFilePool, StoredFormRoundTripsAndIsTheObfuscatedArchiveImage)
{
    MemorySettingsStore settings;
    CRecentFilePool pool;
    pool.AddFile(u"ftp://<Site>/www/a%20b.html");
    pool.AddFile(u"file:///tmp/é.html");
    ASSERT_TRUE(pool.Save(settings));
    // Save writes the whole pool as one binary value under this key and value name.
    auto stored = *settings.GetBinary(u"FTP Client\\RecentFileList", u"ListDump");
    // Undoing the obfuscation gives a count and the strings, most recent first.
    XorByOffset(stored);
    ArchiveReader ar(stored);
    EXPECT_EQ(ar.ReadCount(), 2u);
    EXPECT_EQ(ar.ReadString(), u"file:///tmp/é.html");
    EXPECT_EQ(ar.ReadString(), u"ftp://<Site>/www/a%20b.html");

    CRecentFilePool loaded;
    // Load asks the callback whether a local file still exists; answering true for every path
    // keeps the list exactly as saved.
    ASSERT_TRUE(loaded.Load(settings, nullptr, [](const std::u16string&) { return true; }));
    EXPECT_EQ(loaded.Entries(), pool.Entries());
}

TEST(RecentFilePool, LoadDropsLocalFilesThatAreGoneAndWritesBackButNeverTestsFtpEntries)
{
    MemorySettingsStore settings;
    CRecentFilePool pool;
    pool.AddFile(u"ftp://<Site>/gone.html");
    pool.AddFile(u"file:///home/u/gone%20too.html");
    pool.AddFile(u"file:///home/u/kept.html");
    ASSERT_TRUE(pool.Save(settings));

    std::set<std::u16string> asked;
    CRecentFilePool loaded;
    // The callback gets the decoded local path ("gone too" with a blank, not %20), and only file
    // entries reach it.
    ASSERT_TRUE(loaded.Load(settings, nullptr, [&asked](const std::u16string& path) {
        asked.insert(path);
        return path == u"/home/u/kept.html";
    }));
    // Both local files are asked about, and the ftp entry never is.
    EXPECT_EQ(asked, (std::set<std::u16string> { u"/home/u/kept.html", u"/home/u/gone too.html" }));
    // The saved order is kept, most recent first: kept.html stays in front and the ftp entry
    // follows, while the missing local file is removed.
    EXPECT_EQ(loaded.Entries(),
        (std::vector<std::u16string> { u"file:///home/u/kept.html", u"ftp://<Site>/gone.html" }));
    // Written back: a fresh load sees the shorter list without asking about the dropped file again.
    CRecentFilePool again;
    // Load wrote the shorter list back into the settings, so a second load finds only two entries.
    ASSERT_TRUE(again.Load(settings, nullptr, [](const std::u16string&) { return true; }));
    EXPECT_EQ(again.Entries(), loaded.Entries());
}

TEST(RecentFilePool, MissingValueLeavesThePoolAndDamagedImageEmptiesItAndTells)
{
    MemorySettingsStore settings;
    testsupport::ScriptedAsk ask;
    CRecentFilePool pool;
    pool.AddFile(u"ftp://<a>/x.html");
    // With no stored value, Load returns false, keeps the entry already in the pool and sends
    // nothing through ask.
    EXPECT_FALSE(pool.Load(settings, &ask, {}));
    EXPECT_EQ(pool.GetCount(), 1u);
    EXPECT_TRUE(ask.Texts().empty());

    // A count of 5 with only one string behind it.
    ArchiveWriter ar;
    // The count promises 5 strings but only one follows, so reading runs out partway.
    ar.WriteCount(5);
    ar.WriteString(u"ftp://<a>/y.html");
    auto image = ar.TakeBytes();
    // The image gets the same XorByOffset transform that reading undoes, so Load gets past it and
    // fails inside the archive.
    XorByOffset(image);
    Write(settings, kRecentListKey, image);
    EXPECT_FALSE(pool.Load(settings, &ask, {}));
    // A damaged image empties the pool instead of keeping the old entry, and exactly one message,
    // beginning with the method name and a line break, goes to ask.
    EXPECT_EQ(pool.GetCount(), 0u);
    ASSERT_EQ(ask.Texts().size(), 1u);
    EXPECT_EQ(ask.Texts()[0].rfind(u"CRecentFilePool::Load:\r\n", 0), 0u);
}

// When ok is false, Parse must reject the address and the expected scheme, host and path are not
// checked.
struct ParseCase {
    const char16_t* address;
    bool ok;
    const char16_t *scheme, *host, *path;
};
constexpr ParseCase kParses[] = {
    { u"file:///home/u/a%20b.html", true, u"file", u"", u"/home/u/a%20b.html" },
    { u"file:///C:/web/a.html", true, u"file", u"", u"C:/web/a.html" },
    { u"file://C:/web/a.html", true, u"file", u"", u"C:/web/a.html" }, // the older stored form
    { u"ftp://<My Site>/www/a.html", true, u"ftp", u"<My Site>", u"/www/a.html" },
    { u"ftp://<My Site>", true, u"ftp", u"<My Site>", u"/" },
    { u"http://example.com/a.html", false, u"", u"", u"" },
    { u"/home/u/a.html", false, u"", u"", u"" },
};
class RecentFileParseTest : public testing::TestWithParam<ParseCase>
{
};
TEST_P(RecentFileParseTest, Splits)
{
    const auto& c = GetParam();
    std::u16string scheme, host, path;
    // Parse returns false for schemes other than file and ftp and for plain paths. The two-slash
    // and three-slash file forms give the same path, and an ftp address with no path gets "/".
    ASSERT_EQ(CRecentFile(c.address).Parse(scheme, host, path), c.ok);
    if (!c.ok) return;
    EXPECT_EQ(scheme, c.scheme);
    EXPECT_EQ(host, c.host);
    EXPECT_EQ(path, c.path);
}
INSTANTIATE_TEST_SUITE_P(Addresses, RecentFileParseTest, testing::ValuesIn(kParses));

TEST(RecentFile, PathHelpers)
{
    std::u16string text = u"/www/a%20b%25.html";
    // UrlUnescapeW decodes in place and only once, so %25 becomes a single '%' that is not read as
    // the start of another escape.
    CRecentFile::UrlUnescapeW(text);
    EXPECT_EQ(text, u"/www/a b%.html");
    // RemoveFileSpec keeps the trailing separator and accepts either slash kind, while RemovePath
    // returns a bare name unchanged.
    EXPECT_EQ(CRecentFile::RemoveFileSpec(u"/www/a.html"), u"/www/");
    EXPECT_EQ(CRecentFile::RemoveFileSpec(u"C:\\web\\a.html"), u"C:\\web\\");
    EXPECT_EQ(CRecentFile::RemovePath(u"/www/a.html"), u"a.html");
    EXPECT_EQ(CRecentFile::RemovePath(u"a.html"), u"a.html");
    // RecentAddressOfLocalFile gives the three-slash file form, the same form Parse splits into an
    // empty host and the path.
    EXPECT_EQ(RecentAddressOfLocalFile(u"/home/u/a.html"), u"file:///home/u/a.html");
}

} // namespace
} // namespace nw::inet
