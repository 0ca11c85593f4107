// The decisions of a browser preview: save or copy first, what the browser gets, how it is started.
#include "html/core/BrowserPreview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nw::html
{
namespace
{

struct PlanCase {
    const char* name;
    bool modified, hasPath, autoSave;
    AskAnswer answer;
    bool asks;
    PreviewStep step;
};

// clang-format off
const PlanCase kPlanCases[] = {
    // "With BrowseAutoSaveFile 1, previewing a modified document saves it first, without a question."
    {"AutoSaveSavesWithoutAsking",     true,  true,  true,  AskAnswer::Cancel, false, PreviewStep::Save},
    {"AutoSaveUntitledSaves",          true,  false, true,  AskAnswer::Cancel, false, PreviewStep::Save},
    {"YesSaves",                       true,  true,  false, AskAnswer::Yes,    true,  PreviewStep::Save},
    // "Answering No for a never-saved document previews a temporary ".htm" file ... and the document
    // stays modified."
    {"NoOnUntitledMakesACopy",         true,  false, false, AskAnswer::No,     true,  PreviewStep::MakeTemp},
    {"NoOnTitledShowsTheFileOnDisk",   true,  true,  false, AskAnswer::No,     true,  PreviewStep::UseDiskFile},
    {"CancelStops",                    true,  true,  false, AskAnswer::Cancel, true,  PreviewStep::Stop},
    {"UnmodifiedShowsTheFile",         false, true,  false, AskAnswer::Cancel, false, PreviewStep::UseDiskFile},
    {"UnmodifiedUntitledMakesACopy",   false, false, true,  AskAnswer::Cancel, false, PreviewStep::MakeTemp},
};
// clang-format on

class PreviewPlanTest : public testing::TestWithParam<PlanCase>
{
};

TEST_P(PreviewPlanTest, Plans)
{
    const auto& c = GetParam();
    EXPECT_EQ(AsksBeforePreview(c.modified, c.autoSave), c.asks);
    EXPECT_EQ(PlanPreview(c.modified, c.hasPath, c.autoSave, c.answer), c.step);
}

INSTANTIATE_TEST_SUITE_P(Steps, PreviewPlanTest, testing::ValuesIn(kPlanCases),
    [](const auto& p) { return std::string(p.param.name); });

TEST(BrowserArgvTest, TheTargetIsOneArgumentWhateverItHolds)
{
    using Argv = std::vector<std::u16string>;
    EXPECT_EQ(BrowserArgv(u"/opt/my browser/ff", u"/tmp/a b.htm"),
        (Argv { u"/opt/my browser/ff", u"/tmp/a b.htm" }));
    // A stored path in quotes (as the Windows keys give it) loses the quotes, not its blanks.
    EXPECT_EQ(
        BrowserArgv(u" \"C:\\Program Files\\ff.exe\" ", u"x"), (Argv { u"C:\\Program Files\\ff.exe", u"x" }));
    // Quotes and options in a file name stay in the one argument: nothing can be injected.
    EXPECT_EQ(BrowserArgv(u"/usr/bin/firefox", u"/tmp/a\" --new-instance \".htm"),
        (Argv { u"/usr/bin/firefox", u"/tmp/a\" --new-instance \".htm" }));
    EXPECT_TRUE(BrowserArgv(u"  ", u"/tmp/a.htm").empty());
    EXPECT_TRUE(BrowserArgv(u"\"\"", u"/tmp/a.htm").empty());
}

TEST(FileUrlTest, EncodesEverythingThatCouldChangeItsMeaning)
{
    EXPECT_EQ(FileUrl(u"/home/me/site/index.html", PathStyle::Posix), "file:///home/me/site/index.html");
    EXPECT_EQ(
        FileUrl(u"/home/me/a b#c?d%e.html", PathStyle::Posix), "file:///home/me/a%20b%23c%3Fd%25e.html");
    EXPECT_EQ(FileUrl(u"/tmp/caf\u00e9.htm", PathStyle::Posix), "file:///tmp/caf%C3%A9.htm");
    EXPECT_EQ(FileUrl(u"C:\\Web\\Site\\a b.htm", PathStyle::Windows), "file:///C:/Web/Site/a%20b.htm");
    EXPECT_EQ(FileUrl(u"\\\\server\\share\\a.htm", PathStyle::Windows), "file://server/share/a.htm");
}

TEST(PreviewTargetTest, MappedFilesOpenAtTheirAddressUnlessCtrlIsHeld)
{
    WebServerMap map(PathStyle::Posix);
    map.Set(u"/srv/site", u"http://localhost:8000");
    const auto mapped = ChoosePreviewTarget(u"/srv/site/sub/a.html", map, false);
    EXPECT_TRUE(mapped.isAddress);
    EXPECT_EQ(mapped.text, u"http://localhost:8000/sub/a.html");
    // "Holding Ctrl while starting a preview uses the file path even when a mapping exists."
    const auto direct = ChoosePreviewTarget(u"/srv/site/sub/a.html", map, true);
    EXPECT_FALSE(direct.isAddress);
    EXPECT_EQ(direct.text, u"/srv/site/sub/a.html");
    EXPECT_FALSE(ChoosePreviewTarget(u"/home/a.html", map, false).isAddress);
}

TEST(PreviewBaseUrlTest, RelativeReferencesResolveWhereTheFileIs)
{
    WebServerMap map(PathStyle::Posix);
    map.Set(u"/srv/site", u"http://localhost:8000/");
    EXPECT_EQ(PreviewBaseUrl(u"/srv/site/a b.html", map), "http://localhost:8000/a%20b.html");
    EXPECT_EQ(PreviewBaseUrl(u"/home/me/page.html", map), "file:///home/me/page.html");
    EXPECT_EQ(PreviewBaseUrl(u"", map), "");
}

TEST(PreviewSettingsTest, CommandsAndModes)
{
    EXPECT_EQ(BrowserKeyOf(cmd::ViewInIE), &keys::IE);
    EXPECT_EQ(BrowserKeyOf(cmd::ViewInFirefox), &keys::Mozilla);
    EXPECT_EQ(BrowserKeyOf(cmd::ViewInOpera), &keys::Opera);
    EXPECT_EQ(BrowserKeyOf(cmd::ViewInChrome), &keys::Chrome);
    EXPECT_EQ(BrowserKeyOf(cmd::ViewInDefaultBrowser), nullptr);
    // A stored mode other than 0 or 1 shows as 0.
    EXPECT_EQ(ExecutionMode(0), 0);
    EXPECT_EQ(ExecutionMode(1), 1);
    EXPECT_EQ(ExecutionMode(2), 0);
    EXPECT_EQ(ExecutionMode(-1), 0);
}

} // namespace
} // namespace nw::html
