// The hand-over request: absolute paths, awkward names surviving the round trip, refused texts.
#include "app/core/Handover.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using namespace nw::app;
namespace fs = std::filesystem;

struct NameCase {
    const char* name;
    std::string path; // UTF-8
};

const NameCase kNames[] = {
    { "Plain", "/home/u/index.html" },
    { "Blanks", "/home/u/my site/a b.html" },
    { "Quotes", "/home/u/say \"hi\".html" },
    { "CloseSequenceInside", "/home/u/odd\")]name.html" },
    { "CloseSequenceAtEnd", "/home/u/odd\")]" },
    { "PrefixInside", "/home/u/[open(\"x.html" },
    { "NonAscii", "/home/ü/Дом/文件 ✓.html" },
    { "OutsideBmp", "/tmp/\xF0\x9F\x98\x80.txt" },
};

class HandoverRoundTrip : public testing::TestWithParam<NameCase>
{
};

TEST_P(HandoverRoundTrip, PathSurvives)
{
    const fs::path path(GetParam().path);
    const auto command = FormatOpenCommand(path, "/elsewhere");
    ASSERT_TRUE(command);
    EXPECT_TRUE(command->starts_with(u"[open(\""));
    EXPECT_TRUE(command->ends_with(u"\")]"));
    const auto parsed = ParseOpenCommand(*command);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->native(), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(Names, HandoverRoundTrip, testing::ValuesIn(kNames),
    [](const testing::TestParamInfo<NameCase>& p) { return std::string(p.param.name); });

TEST(Handover, ExactTextForASimplePath)
{
    EXPECT_EQ(FormatOpenCommand("/w/a.html", "/"), u"[open(\"/w/a.html\")]");
}

// A second instance started as "nimbra-writer rel/x.html" from /home/u.
TEST(Handover, RelativePathsAreMadeAbsoluteAgainstTheSendersFolder)
{
    struct Case {
        const char* given;
        const char* cwd;
        const char* sent;
    };
    const Case cases[] = {
        { "rel/x.html", "/home/u", "/home/u/rel/x.html" },
        { "./x.html", "/home/u", "/home/u/x.html" },
        { "../v/x.html", "/home/u/sub", "/home/u/v/x.html" },
        { "/abs/./b/../x.html", "/home/u", "/abs/x.html" },
        // An address names a remote document: never joined to the folder, never normalised.
        { "ftp://site/www/x.html", "/home/u", "ftp://site/www/x.html" },
        { "ftp://site/a/../x.html", "/home/u", "ftp://site/a/../x.html" },
        // Not addresses: no scheme, or one that does not start with a letter.
        { "1ftp://x", "/home/u", "/home/u/1ftp:/x" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MakeHandOverPath(c.given, c.cwd), fs::path(c.sent)) << c.given;
        const auto command = FormatOpenCommand(c.given, c.cwd);
        ASSERT_TRUE(command) << c.given;
        EXPECT_EQ(ParseOpenCommand(*command), fs::path(c.sent)) << c.given;
    }
}

TEST(Handover, AddressesAreTold)
{
    const struct {
        const char* text;
        bool address;
    } cases[] = { { "ftp://a/b", true }, { "svn+ssh://h/x", true }, { "file:///tmp/x", true },
        { "://x", false }, { "1ftp://a", false }, { "a b://x", false }, { "/tmp/ftp://x", false },
        { "rel/x.html", false } };
    for (const auto& c : cases)
        EXPECT_EQ(IsDocumentAddress(c.text), c.address) << c.text;
}

TEST(Handover, PathsThatCannotTravelAreNotFormatted)
{
    EXPECT_FALSE(FormatOpenCommand("/tmp/caf\xE9.html", "/")) << "bytes that are not UTF-8";
    EXPECT_FALSE(FormatOpenCommand("/tmp/two\nlines.html", "/"));
    EXPECT_FALSE(FormatOpenCommand("x.html", "relative/cwd"));
    EXPECT_FALSE(FormatOpenCommand("/" + std::string(kMaxOpenCommandLength, 'a'), "/"));
}

TEST(Handover, ReceiverRefusesEverythingElse)
{
    const std::u16string refused[] = {
        u"",
        u"[open(\"\")]", // empty path
        u"[open(\"rel/x.html\")]", // relative: resolved against the wrong folder
        u"[open(\"/a.html\")] ", // anything after the suffix
        u" [open(\"/a.html\")]", // anything before the prefix
        u"[OPEN(\"/a.html\")]", // the verb is exact
        u"[print(\"/a.html\")]",
        u"[printto(\"/a.html\",\"lp\",\"drv\",\"port\")]",
        u"[open(/a.html)]",
        u"[open(\"/a\nb.html\")]",
        u"[open(\"/a\rb.html\")]",
        std::u16string(u"[open(\"/a\0b.html\")]", 19),
        u"[open(\"/a\xD800.html\")]", // a lone surrogate names no file
        u"[open(\")]", // prefix and suffix overlap
        u"[open(\"/" + std::u16string(kMaxOpenCommandLength, u'a') + u"\")]",
    };
    for (const auto& text : refused)
        EXPECT_FALSE(ParseOpenCommand(text)) << text.size();
}

// Everything between prefix and suffix is the name, so a text that looks like two requests names one
// (odd but legal) file: the receiver must not split it and open something else.
TEST(Handover, TwoRequestsInOneTextAreOneName)
{
    EXPECT_EQ(
        ParseOpenCommand(u"[open(\"/a.html\")][open(\"/b.html\")]"), fs::path("/a.html\")][open(\"/b.html"));
}

TEST(Handover, OneTrailingTerminatorFromWindowsSendersIsAccepted)
{
    // The longest request that may be sent is also received, terminator or not.
    const auto longest = FormatOpenCommand("/" + std::string(kMaxOpenCommandLength - 11, 'a'), "/");
    ASSERT_TRUE(longest);
    EXPECT_EQ(longest->size(), kMaxOpenCommandLength);
    EXPECT_TRUE(ParseOpenCommand(*longest));
    EXPECT_TRUE(ParseOpenCommand(*longest + u'\0'));

    EXPECT_EQ(ParseOpenCommand(std::u16string(u"[open(\"/a.html\")]\0", 18)), fs::path("/a.html"));
    EXPECT_FALSE(ParseOpenCommand(std::u16string(u"[open(\"/a.html\")]\0\0", 19)));
}

} // namespace
