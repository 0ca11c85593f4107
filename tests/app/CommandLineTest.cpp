// Command-line parsing: the record's flags, the POSIX switch rule, several files, and the extra switches.
#include "app/core/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace nw::app;
using Shell = CHtmEditCommandLineInfo::ShellCommand;

struct ParseCase {
    const char* name;
    std::vector<std::u16string> args;
    SwitchStyle style;
    int noprojectreload;
    int splash;
    Shell shell;
    std::vector<std::string> files;
    std::vector<std::u16string> unknown = {};
};

const ParseCase kCases[] = {
    // "Starting with a file name: no logo window, no project or workspace reload, the file opens."
    { "FileNameAlone", { u"x.html" }, SwitchStyle::Posix, 1, 0, Shell::FileOpen, { "x.html" } },
    // "Starting with /noprojectreload alone: no reload and no new empty document."
    { "NoProjectReloadAlone", { u"/noprojectreload" }, SwitchStyle::Posix, 1, 1, Shell::FileNew, {} },
    { "NothingGiven", {}, SwitchStyle::Posix, 0, 1, Shell::FileNew, {} },
    // "Switch names are recognised in any mix of upper and lower case."
    { "CaseAndBothPrefixes", { u"-NOSPLASH", u"/NoProjectReload" }, SwitchStyle::Posix, 1, 0, Shell::FileNew,
        {} },
    { "DoubleDashSwitches", { u"--nosplash", u"--NoProjectReload" }, SwitchStyle::Posix, 1, 0, Shell::FileNew,
        {} },
    // An absolute POSIX path is a file, even with a blank in it.
    { "AbsolutePathIsAFile", { u"/home/u/a b.html" }, SwitchStyle::Posix, 1, 0, Shell::FileOpen,
        { "/home/u/a b.html" } },
    // A folder at the root whose name merely starts like a switch is still a path.
    { "SlashWithUnknownNameIsAFile", { u"/nosplash.d/x.css" }, SwitchStyle::Posix, 1, 0, Shell::FileOpen,
        { "/nosplash.d/x.css" } },
    // On Windows "/" always starts a switch, known or not.
    { "WindowsSlashAlwaysSwitches", { u"/Embedding", u"a.htm" }, SwitchStyle::Windows, 1, 0, Shell::FileOpen,
        { "a.htm" }, { u"/Embedding" } },
    { "AllFilesKeptInOrder", { u"a.html", u"--nosplash", u"b.css", u"c.js" }, SwitchStyle::Posix, 1, 0,
        Shell::FileOpen, { "a.html", "b.css", "c.js" } },
    // After "--" a name that looks like a switch is a file.
    { "DoubleDashEndsSwitches", { u"--", u"-nosplash", u"/dde" }, SwitchStyle::Posix, 1, 0, Shell::FileOpen,
        { "-nosplash", "/dde" } },
    // A switch nobody knows has no effect of its own, but is kept for a warning.
    { "UnknownSwitchHasNoEffect", { u"--frobnicate", u"-x" }, SwitchStyle::Posix, 0, 1, Shell::FileNew, {},
        { u"--frobnicate", u"-x" } },
    { "DdeIsKnownAndChangesNothing", { u"/dde" }, SwitchStyle::Posix, 0, 1, Shell::FileNew, {} },
    // An empty argument (an unset variable in quotes) neither opens "" nor stops the reload.
    { "EmptyArgumentIgnored", { u"" }, SwitchStyle::Posix, 0, 1, Shell::FileNew, {} },
    { "NonAsciiFileName", { u"/tmp/Ünïcødé ✓.html" }, SwitchStyle::Posix, 1, 0, Shell::FileOpen,
        { "/tmp/Ünïcødé ✓.html" } },
};

class CommandLineParse : public testing::TestWithParam<ParseCase>
{
};

TEST_P(CommandLineParse, FillsTheRecord)
{
    const auto& c = GetParam();
    const auto info = ParseCommandLine(c.args, c.style);
    EXPECT_EQ(info.noprojectreload, c.noprojectreload);
    EXPECT_EQ(info.splash, c.splash);
    EXPECT_EQ(info.m_bShowSplash, c.splash != 0);
    EXPECT_EQ(info.m_nShellCommand, c.shell);
    std::vector<std::string> files;
    for (const auto& f : info.m_fileNames)
        files.push_back(f.string());
    EXPECT_EQ(files, c.files);
    EXPECT_EQ(info.m_unknownSwitches, c.unknown);
}

INSTANTIATE_TEST_SUITE_P(Rules, CommandLineParse, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<ParseCase>& p) { return std::string(p.param.name); });

TEST(CommandLine, ProgramSwitchesSetTheirFlags)
{
    const std::vector<std::u16string> args { u"--HELP", u"-version", u"--install-desktop-files", u"-DDE" };
    const auto info = ParseCommandLine(args);
    EXPECT_TRUE(info.m_bShowHelp);
    EXPECT_TRUE(info.m_bShowVersion);
    EXPECT_TRUE(info.m_bInstallDesktopFiles);
    EXPECT_TRUE(info.m_bDde);
    EXPECT_TRUE(info.m_unknownSwitches.empty());
}

TEST(CommandLine, Utf8FormKeepsFileNameBytesThatAreNotUtf8)
{
    const std::string latin1Name = "/tmp/caf\xE9.html";
    const std::vector<std::string> args { "--nosplash", latin1Name };
    const auto info = ParseCommandLineUtf8(args);
    ASSERT_EQ(info.m_fileNames.size(), 1u);
    EXPECT_EQ(info.m_fileNames[0].native(), latin1Name);
    EXPECT_EQ(info.m_nShellCommand, Shell::FileOpen);
}

} // namespace
