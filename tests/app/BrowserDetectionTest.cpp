// First-run browser detection: which settings are filled, from which program, and what stays.
#include "app/core/BrowserDetection.h"
#include "app/core/AppSettings.h"

#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <sys/stat.h>

namespace
{

using namespace nw;
using namespace nw::app;
namespace fs = std::filesystem;

// A fake file system: the executables that exist.
IsExecutableFn Installed(std::set<std::string> paths)
{
    // The set is moved into the lambda, so the fake check outlives the caller's set. It answers
    // true only for an exact path string, so FindOnPath has to build the joined path exactly as
    // listed.
    return [paths = std::move(paths)](const fs::path& p) { return paths.contains(p.string()); };
}

TEST(FindOnPath, FirstAbsoluteFolderHoldingTheProgramWins)
{
    const auto installed = Installed({ "/usr/bin/firefox", "/opt/ff/firefox", "/home/u/bin/opera" });
    // The order of the path entries decides the result: /opt/ff comes first, so it wins over
    // /usr/bin even though both folders hold the program.
    EXPECT_EQ(FindOnPath("firefox", "/opt/ff:/usr/bin", installed), fs::path("/opt/ff/firefox"));
    // /usr/local/bin has no firefox, so the search moves on to /usr/bin.
    EXPECT_EQ(FindOnPath("firefox", "/usr/local/bin:/usr/bin", installed), fs::path("/usr/bin/firefox"));
    // A trailing slash on the folder must not give a double slash, or the exact-string fake would
    // not match.
    EXPECT_EQ(FindOnPath("firefox", "/usr/bin/", installed), fs::path("/usr/bin/firefox"));
    // A program that is found nowhere, an empty path list and an empty program name each give no
    // result.
    EXPECT_FALSE(FindOnPath("chromium", "/usr/bin:/opt/ff", installed));
    EXPECT_FALSE(FindOnPath("firefox", "", installed));
    EXPECT_FALSE(FindOnPath("", "/usr/bin", installed));
}

// Empty and relative entries mean "the current folder": never stored.
TEST(FindOnPath, EmptyAndRelativeEntriesAreSkipped)
{
    std::vector<std::string> asked;
    // This check accepts everything, so the first path it is asked about would win. Recording the
    // questions shows which entries were actually tried.
    const IsExecutableFn record = [&asked](const fs::path& p) {
        asked.push_back(p.string());
        return true;
    };
    EXPECT_EQ(FindOnPath("opera", "::bin:./x:/usr/bin", record), fs::path("/usr/bin/opera"));
    // Only one question was asked, which proves that the empty entries, "bin" and "./x" never
    // reached the check.
    EXPECT_EQ(asked, std::vector<std::string> { "/usr/bin/opera" });
}

TEST(FindOnPath, RealCheckWantsAnExecutableRegularFile)
{
    test::TempFolder temp;
    const auto program = temp.Path() / "google-chrome";
    test::WriteFile(program, "#!/bin/sh\n");
    // The file exists but has no execute bit yet, so the real check rejects it.
    EXPECT_FALSE(FindOnPath("google-chrome", temp.Path().string(), IsExecutableFile)) << "not executable yet";
    ::chmod(program.c_str(), 0755);
    // After chmod 0755 the same file is found.
    EXPECT_EQ(FindOnPath("google-chrome", temp.Path().string(), IsExecutableFile), program);
    fs::create_directory(temp.Path() / "opera");
    ::chmod((temp.Path() / "opera").c_str(), 0755);
    // A folder with execute bits set is still rejected, because the real check also requires a
    // regular file.
    EXPECT_FALSE(FindOnPath("opera", temp.Path().string(), IsExecutableFile)) << "a folder is no program";
}

struct BrowserCase {
    const char* name;
    const SettingKey<std::u16string_view>* key;
    std::u16string stored; // empty: missing
    std::set<std::string> installed;
    std::u16string expected;
};

const BrowserCase kCases[] = {
    { "MozillaFromFirefox", &keys::Mozilla, u"", { "/usr/bin/firefox" }, u"/usr/bin/firefox" },
    { "MozillaFromFirefoxEsr", &keys::Mozilla, u"", { "/usr/bin/firefox-esr" }, u"/usr/bin/firefox-esr" },
    { "FirefoxPreferredToEsr", &keys::Mozilla, u"", { "/usr/bin/firefox-esr", "/usr/bin/firefox" },
        u"/usr/bin/firefox" },
    { "ChromeFromStable", &keys::Chrome, u"", { "/opt/bin/google-chrome-stable" },
        u"/opt/bin/google-chrome-stable" },
    { "OperaFound", &keys::Opera, u"", { "/usr/bin/opera" }, u"/usr/bin/opera" },
    { "IeIsChromium", &keys::IE, u"", { "/usr/bin/chromium" }, u"/usr/bin/chromium" },
    // "A browser setting of 4 characters on the first run is replaced by the detected path; a setting of
    // 5 or more characters stays."
    { "FourCharactersReplaced", &keys::Chrome, u"abcd", { "/usr/bin/google-chrome" },
        u"/usr/bin/google-chrome" },
    { "FiveCharactersKept", &keys::Chrome, u"abcde", { "/usr/bin/google-chrome" }, u"abcde" },
    { "FiveNonAsciiCharactersKept", &keys::Mozilla, u"ÿÿÿÿÿ", { "/usr/bin/firefox" }, u"ÿÿÿÿÿ" },
    // Nothing found: the stored text stays, however short.
    { "MissingLeavesSetting", &keys::Opera, u"op", {}, u"op" },
};

class DetectBrowsersTable : public testing::TestWithParam<BrowserCase>
{
};

TEST_P(DetectBrowsersTable, FillsOnlyShortSettings)
{
    const auto& c = GetParam();
    MemorySettingsStore store;
    // An empty stored value means nothing is written, so the setting starts out missing instead of
    // empty.
    if (!c.stored.empty()) Write(store, *c.key, c.stored);
    // All cases share the same three-folder path, and the installed set decides which programs
    // exist in those folders.
    DetectBrowsers(store, "/usr/local/bin:/usr/bin:/opt/bin", Installed(c.installed));
    EXPECT_EQ(Read(store, *c.key), c.expected);
}

// Each case's name becomes its test name, so a failure names the rule it broke.
INSTANTIATE_TEST_SUITE_P(Rules, DetectBrowsersTable, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<BrowserCase>& p) { return std::string(p.param.name); });

TEST(DetectBrowsers, VisitsTheFourValuesInOrderAndReportsWrites)
{
    MemorySettingsStore store;
    // A long path set beforehand must survive detection even though an opera program is installed.
    Write(store, keys::Opera, u"/my/own/opera");
    const auto written = DetectBrowsers(store, "/usr/bin",
        Installed({ "/usr/bin/firefox", "/usr/bin/chromium", "/usr/bin/opera", "/usr/bin/google-chrome" }));
    // The returned list names only the keys that were written, in visiting order. Opera is missing
    // because it kept its value, and IE was filled from chromium.
    EXPECT_EQ(written, (std::vector<std::u16string_view> { u"IE", u"Chrome", u"Mozilla" }));
    EXPECT_EQ(Read(store, keys::Opera), u"/my/own/opera");
    EXPECT_EQ(Read(store, keys::Mozilla), u"/usr/bin/firefox");
}

} // namespace
