// The web-server map: which address serves a file, and the map's stored form.
#include "html/core/WebServerMap.h"

#include "base/core/Settings.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace nw::html
{
namespace
{

// One parametrised case. name becomes the test name, style chooses the case rule and separators,
// and map entries are added in order through Set. A null address means the file must not map.
struct MapCase {
    const char* name;
    PathStyle style;
    std::initializer_list<ServerMapping> map;
    std::u16string_view file;
    const char16_t* address; // nullptr: no address
};

// kSite's address has no trailing slash. kLinuxSite has a port and a trailing slash, and the
// expected results show that slash is dropped before the relative path is appended.
const ServerMapping kSite { u"C:\\WEB\\SITE", u"http://localhost" };
const ServerMapping kLinuxSite { u"/srv/www/site", u"http://localhost:8080/" };

// clang-format off
const MapCase kMapCases[] = {
    // "With a map entry for the folder C:\WEB\SITE and the enabled address http:// plus a host name, the
    // file C:\Web\Site\index.htm opens at that address + "/index.htm"; a file in C:\Web\Site\Sub\a.htm
    // opens at that address + "/SUB/a.htm"."
    {"WindowsExactFolderIgnoresCase", PathStyle::Windows, {kSite}, u"C:\\Web\\Site\\index.htm", u"http://localhost/index.htm"},
    {"WindowsSubfolderUpperCased",    PathStyle::Windows, {kSite}, u"C:\\Web\\Site\\Sub\\a.htm", u"http://localhost/SUB/a.htm"},
    {"WindowsForwardSlashes",         PathStyle::Windows, {kSite}, u"c:/web/site/sub/a.htm", u"http://localhost/SUB/a.htm"},
    {"TrailingSlashAndBlankTrimmed",  PathStyle::Windows, {{u"C:\\WEB\\SITE", u"http://localhost/ \t"}}, u"C:\\Web\\Site\\index.htm", u"http://localhost/index.htm"},
    {"KeyWithTrailingSeparator",      PathStyle::Windows, {{u"c:\\web\\site\\", u"http://h"}}, u"C:\\WEB\\SITE\\x.htm", u"http://h/x.htm"},
    // "A disabled mapping for the exact folder prevents the address mapping also when an enabled entry
    // for a parent folder exists."
    {"DisabledExactFolderWins",       PathStyle::Windows, {{u"C:\\WEB\\SITE\\SUB", u"*http://x"}, kSite}, u"C:\\Web\\Site\\Sub\\a.htm", nullptr},
    {"DisabledAncestorIsSkipped",     PathStyle::Windows, {{u"C:\\WEB\\SITE\\SUB", u"*http://x"}, kSite}, u"C:\\Web\\Site\\Sub\\Deep\\a.htm", u"http://localhost/SUB/DEEP/a.htm"},
    {"DisabledOnlyEntry",             PathStyle::Windows, {{u"C:\\WEB\\SITE", u"*http://x"}}, u"C:\\Web\\Site\\Sub\\a.htm", nullptr},
    {"LongestAncestorWinsInAnyOrder", PathStyle::Windows, {{u"C:\\WEB", u"http://outer"}, {u"C:\\WEB\\SITE", u"http://inner"}}, u"C:\\Web\\Site\\Sub\\a.htm", u"http://inner/SUB/a.htm"},
    {"LongestAncestorWinsReversed",   PathStyle::Windows, {{u"C:\\WEB\\SITE", u"http://inner"}, {u"C:\\WEB", u"http://outer"}}, u"C:\\Web\\Site\\Sub\\a.htm", u"http://inner/SUB/a.htm"},
    {"SiblingFolderNeverMatches",     PathStyle::Windows, {kSite}, u"C:\\Web\\Other\\x.htm", nullptr},
    {"NamePrefixIsNoAncestor",        PathStyle::Windows, {kSite}, u"C:\\Web\\SiteX\\x.htm", nullptr},
    {"DriveOnlyServesNothing",        PathStyle::Windows, {{u"C:\\", u"http://all"}}, u"C:\\Web\\x.htm", nullptr},
    {"OtherDrive",                    PathStyle::Windows, {kSite}, u"D:\\a.htm", nullptr},
    {"EmptyMap",                      PathStyle::Windows, {}, u"C:\\Web\\Site\\index.htm", nullptr},
    // POSIX paths keep their case: folders differing in case are different folders.
    {"LinuxExactFolder",              PathStyle::Posix, {kLinuxSite}, u"/srv/www/site/index.html", u"http://localhost:8080/index.html"},
    {"LinuxSubfolderKeepsCase",       PathStyle::Posix, {kLinuxSite}, u"/srv/www/site/Docs/Intro.html", u"http://localhost:8080/Docs/Intro.html"},
    {"LinuxCaseMatters",              PathStyle::Posix, {kLinuxSite}, u"/srv/www/Site/index.html", nullptr},
    {"LinuxSibling",                  PathStyle::Posix, {kLinuxSite}, u"/srv/www/site2/index.html", nullptr},
    {"LinuxRootServesNothing",        PathStyle::Posix, {{u"/", u"http://all"}}, u"/home/me/a.html", nullptr},
    {"LinuxBackslashIsPartOfAName",   PathStyle::Posix, {kLinuxSite}, u"/srv/www/site\\x/a.html", nullptr},
    {"LinuxDisabledExact",            PathStyle::Posix, {{u"/srv/www/site/", u"*http://x"}, {u"/srv/www", u"http://w"}}, u"/srv/www/site/a.html", nullptr},
};
// clang-format on

class MapToServerAddressTest : public testing::TestWithParam<MapCase>
{
};

// Entries go through Set, so their keys are normalised as in real use before the file is mapped.
TEST_P(MapToServerAddressTest, Maps)
{
    const auto& c = GetParam();
    WebServerMap map(c.style);
    for (const auto& entry : c.map)
        map.Set(entry.folder, entry.address);
    // The output is preset, and for unmapped cases only the return value is checked, not what the
    // string holds afterwards.
    std::u16string address = u"untouched";
    const bool mapped = MapToServerAddress(c.file, map, address);
    if (!c.address) {
        EXPECT_FALSE(mapped);
        return;
    }
    // ASSERT stops the case, so a failed mapping never goes on to compare the address.
    ASSERT_TRUE(mapped);
    EXPECT_EQ(address, c.address);
}

// The lambda turns each case's name into the test name suffix, so a failure names the rule that
// broke. The names must therefore be unique and valid identifiers.
INSTANTIATE_TEST_SUITE_P(Rules, MapToServerAddressTest, testing::ValuesIn(kMapCases),
    [](const auto& p) { return std::string(p.param.name); });

// With Windows style, Set drops the trailing separator and upper-cases the key. That makes
// "c:\web\" and "C:\WEB" one key, so the second Set replaces the address, and Remove ignores case.
// With POSIX style, only the trailing slash is dropped, so the two spellings stay separate entries
// and Remove with different case finds nothing.
TEST(WebServerMapTest, KeysFollowThePlatformCaseRule)
{
    WebServerMap windows(PathStyle::Windows);
    windows.Set(u"c:\\web\\", u"a");
    windows.Set(u"C:\\WEB", u"b"); // the same folder: replaced, not added
    ASSERT_EQ(windows.Entries().size(), 1u);
    EXPECT_EQ(windows.Entries()[0], (ServerMapping { u"C:\\WEB", u"b" }));
    EXPECT_TRUE(windows.Remove(u"c:\\Web"));
    EXPECT_TRUE(windows.Entries().empty());

    WebServerMap posix(PathStyle::Posix);
    posix.Set(u"/srv/Web/", u"a");
    posix.Set(u"/srv/web", u"b");
    ASSERT_EQ(posix.Entries().size(), 2u);
    EXPECT_EQ(posix.Entries()[0].folder, u"/srv/Web");
    EXPECT_FALSE(posix.Remove(u"/SRV/WEB"));
}

// A leading '*' marks a disabled address. ShownAddress strips it, and StoredAddress(text, enabled)
// adds or removes it to match the flag.
TEST(WebServerMapTest, EnabledAndDisabledForms)
{
    EXPECT_TRUE(IsDisabledAddress(u"*http://x"));
    EXPECT_FALSE(IsDisabledAddress(u"http://x"));
    EXPECT_EQ(ShownAddress(u"*http://x"), u"http://x");
    EXPECT_EQ(StoredAddress(u"http://x", false), u"*http://x");
    EXPECT_EQ(StoredAddress(u"*http://x", true), u"http://x");
    EXPECT_EQ(StoredAddress(u"*http://x", false), u"*http://x"); // never two stars
}

TEST(WebServerMapTest, StoredFormIsThePlatformStringMap)
{
    // Even an empty map has a stored form, compared byte for byte.
    EXPECT_EQ(SerializeServerMap(WebServerMap(PathStyle::Windows)), (Bytes { 0x00, 0x00 }));

    // A one-entry map is compared against its whole expected byte sequence.
    WebServerMap map(PathStyle::Windows);
    map.Set(u"C:\\W", u"h");
    const Bytes expected { 0x01, 0x00, 0xFF, 0xFE, 0xFF, 0x04, 'C', 0, ':', 0, '\\', 0, 'W', 0, 0xFF, 0xFE,
        0xFF, 0x01, 'h', 0 };
    EXPECT_EQ(SerializeServerMap(map), expected);

    // Reading the same bytes back with the same style must give a map equal to the one written.
    const auto back = DeserializeServerMap(expected, PathStyle::Windows);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, map);
}

// A count that runs past the data makes DeserializeServerMap return an empty optional.
// LoadServerMap turns both a missing key and such damaged data into an empty map instead of
// failing.
TEST(WebServerMapTest, DamagedOrMissingStoredMapGivesAnEmptyOne)
{
    // A count of three entries with the data of one.
    const Bytes damaged { 0x03, 0x00, 0xFF, 0xFE, 0xFF, 0x01, 'C', 0 };
    EXPECT_FALSE(DeserializeServerMap(damaged, PathStyle::Posix));

    MemorySettingsStore settings;
    EXPECT_TRUE(LoadServerMap(settings, PathStyle::Posix).Entries().empty());
    // The damaged bytes are stored under the map's own settings key, so LoadServerMap reads them.
    Write(settings, keys::WebServerMap, damaged);
    EXPECT_TRUE(LoadServerMap(settings, PathStyle::Posix).Entries().empty());

    WebServerMap map(PathStyle::Posix);
    map.Set(u"/srv/www", u"*http://localhost");
    map.Set(u"/home/me/site", u"http://127.0.0.1:8000");
    // A saved map with a disabled entry must load back equal, '*' included.
    SaveServerMap(settings, map);
    EXPECT_EQ(LoadServerMap(settings, PathStyle::Posix), map);
}

// The raw map is built with POSIX style because that style neither upper-cases nor treats '\' as a
// separator, so the hand-written key goes into the bytes unchanged. Loading with Windows style
// then normalises it the way Set would.
TEST(WebServerMapTest, StoredKeysAreNormalisedOnLoad)
{
    // A map stored by hand (or by an older version) with a lower-case key and a trailing separator.
    WebServerMap raw(PathStyle::Posix); // keeps the key exactly
    raw.Set(u"c:\\web\\site\\", u"http://h");
    const auto loaded = DeserializeServerMap(SerializeServerMap(raw), PathStyle::Windows);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->Entries().size(), 1u);
    EXPECT_EQ(loaded->Entries()[0].folder, u"C:\\WEB\\SITE");
}

} // namespace
} // namespace nw::html
