// What the HTTP download dialogs decide without a network: accepted addresses, suggested local names,
// display names and the meaning of status codes.
#include "inet/core/HttpDownload.h"

#include <gtest/gtest.h>

namespace nw::inet
{
namespace
{

struct AddressCase {
    std::u16string_view address;
    bool accepted;
    std::string_view url; // what is fetched
    std::string_view object;
};

constexpr AddressCase kAddresses[] = {
    { u"", false, "", "" },
    { u"www.x.com/a", false, "", "" }, // an address without the scheme
    { u"https://x/a", false, "", "" }, // the secure scheme is not taken
    { u"ftp://x/a", false, "", "" },
    { u"http://", false, "", "" },
    { u"http:///a", false, "", "" }, // no host
    { u"http://x:0/a", false, "", "" },
    { u"http://x:65536/a", false, "", "" },
    { u"http://x/a b", false, "", "" }, // a blank cannot go on the request line
    { u"http://x/a\nHost: y", false, "", "" },
    { u"HTTP://X/a", true, "http://X/a", "/a" },
    { u"http://h/dir/", true, "http://h/dir/", "/dir/" },
    { u"http://h", true, "http://h/", "/" },
    { u"http://h?q=1", true, "http://h/?q=1", "/?q=1" },
    { u"http://h:8080/get.php?id=3#top", true, "http://h:8080/get.php?id=3", "/get.php?id=3" },
    { u"http://h:80/a", true, "http://h/a", "/a" },
    // Credentials typed into the address are never sent: the dialog has fields for them.
    { u"http://user:secret@h/a", true, "http://h/a", "/a" },
    { u"http://[::1]:81/a", true, "http://[::1]:81/a", "/a" },
    { u"http://h/caf\u00e9.html", true, "http://h/caf%C3%A9.html", "/caf%C3%A9.html" },
};

class HttpAddressTest : public testing::TestWithParam<AddressCase>
{
};

TEST_P(HttpAddressTest, Parses)
{
    const auto& c = GetParam();
    const auto parsed = ParseHttpAddress(c.address);
    ASSERT_EQ(parsed.has_value(), c.accepted);
    if (!parsed) return;
    EXPECT_EQ(parsed->Url(), c.url);
    EXPECT_EQ(parsed->object, c.object);
}

INSTANTIATE_TEST_SUITE_P(Rules, HttpAddressTest, testing::ValuesIn(kAddresses));

struct NameCase {
    std::string_view object;
    std::u16string_view name;
};

constexpr NameCase kNames[] = {
    { "/dir/", u"index.txt" }, // an address ending in a slash
    { "/", u"index.txt" },
    { "/get.php?id=3", u"get.php" }, // the query goes
    { "/Report.HTML", u"Report.html" }, // the extension is lowercased
    { "/notes.1", u"notes.1" }, // a short digit extension stays
    { "/x.7Z", u"x.7Z" },
    { "/x.123", u"x.123" }, // three characters: no longer a digit extension, lowercase leaves it
    { "/a/readme", u"readme.txt" },
    { "/?q=1", u"q.1" }, // a '?' right after the slash is part of the name, then cleaned
    { "/a%20b.HTM", u"a.b.htm" }, // decoded, and the blank cleaned
    { "/x/%2F..%2Fetc%2Fpasswd", u"etc.passwd" }, // an escaped path cannot leave the folder
    { "/%00.html", u"html.txt" },
    { "/...", u"index.txt" },
    { "/a:b*c<d>e|f&g^h=i\"j.TXT", u"a.b.c.d.e.f.g.h.i.j.txt" },
    { "/caf%C3%A9.html", u"caf\u00e9.html" },
};

class SuggestNameTest : public testing::TestWithParam<NameCase>
{
};

TEST_P(SuggestNameTest, Suggests)
{
    const auto name = SuggestDownloadName(GetParam().object);
    EXPECT_EQ(name, GetParam().name);
    // Whatever came in, none of the characters a file name must not hold is left.
    EXPECT_EQ(name.find_first_of(u":*?\\\"/<>=|&^ "), std::u16string::npos);
}

INSTANTIATE_TEST_SUITE_P(Rules, SuggestNameTest, testing::ValuesIn(kNames));

TEST(SuggestName, SelectionCoversTheExtension)
{
    EXPECT_EQ(ExtensionSelectionStart(u"/tmp/x/index.txt"), 13u);
    EXPECT_EQ(ExtensionSelectionStart(u"/tmp/x.d/readme"), 15u); // a dot in a folder is no extension
}

TEST(DisplayName, LastPartOfTheObject)
{
    EXPECT_EQ(DownloadDisplayName("/a/b/page.html"), u"page.html");
    EXPECT_EQ(DownloadDisplayName("/dir/"), u"");
    EXPECT_EQ(DownloadDisplayName("a\\b.txt"), u"b.txt");
    EXPECT_EQ(DownloadDisplayName("/"), u"/"); // shorter than two characters: the whole path
    EXPECT_EQ(DownloadDisplayName("name"), u"name");
}

TEST(HttpStatus, WhatAnAnswerMeans)
{
    EXPECT_EQ(ClassifyHttpStatus(200), HttpAnswer::Accept);
    EXPECT_EQ(ClassifyHttpStatus(206), HttpAnswer::Accept);
    EXPECT_EQ(ClassifyHttpStatus(401), HttpAnswer::Credentials);
    EXPECT_EQ(ClassifyHttpStatus(407), HttpAnswer::ProxyCredentials);
    for (const long refused : { 0L, 204L, 304L, 403L, 404L, 500L })
        EXPECT_EQ(ClassifyHttpStatus(refused), HttpAnswer::Refuse) << refused;
}

} // namespace
} // namespace nw::inet
