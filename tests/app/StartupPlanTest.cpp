// Start-up decisions from command line, settings and reload outcome, run through to the final action.
#include "app/core/StartupPlan.h"
#include "app/core/AppSettings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{

using namespace nw;
using namespace nw::app;
using Shell = CHtmEditCommandLineInfo::ShellCommand;

struct StartupCase {
    const char* name;
    std::vector<std::u16string> args;
    // Settings; nullopt leaves the value missing so its default applies.
    std::optional<int> showSplash, reloadProject, reloadWsp;
    std::u16string projectPath;
    // What the reload achieved (only looked at when it runs).
    bool projectOpened, workspaceOpenedAView;
    // Expected.
    bool splash;
    std::optional<std::u16string> project;
    bool workspace;
    StartupAction action;
};

const StartupCase kCases[] = {
    // "Starting with a file name: no logo window, no project or workspace reload, the file opens."
    { "FileOpensWithoutLogoOrReload", { u"x.html" }, {}, {}, {}, u"/p/site.nbpt", false, false, false, {},
        false, StartupAction::OpenFiles },
    // "Starting with /noprojectreload alone: no reload and no new empty document."
    { "NoProjectReloadAloneDoesNothing", { u"/noprojectreload" }, {}, {}, {}, u"/p/site.nbpt", false, false,
        true, {}, false, StartupAction::Nothing },
    // "Starting with no parameters when the reload opens nothing: one new empty document of the default
    // type."
    { "EmptyReloadGivesNewDocument", {}, {}, {}, {}, u"", false, false, true, {}, true,
        StartupAction::NewDocument },
    // The reload opened a view: nothing more.
    { "WorkspaceReloadOpenedAView", {}, {}, {}, {}, u"", false, true, true, {}, true,
        StartupAction::Nothing },
    // The project comes first; with it open, the workspace is not reloaded.
    { "ProjectReloadedFirst", {}, {}, {}, {}, u"/p/site.nbpt", true, true, true, u"/p/site.nbpt", false,
        StartupAction::Nothing },
    // The stored project no longer opens: the workspace is tried instead.
    { "MissingProjectFallsBackToWorkspace", {}, {}, {}, {}, u"/gone.nbpt", false, false, true, u"/gone.nbpt",
        true, StartupAction::NewDocument },
    { "ProjectReloadSwitchedOff", {}, {}, 0, {}, u"/p/site.nbpt", false, false, true, {}, true,
        StartupAction::NewDocument },
    { "NothingReloadedWhenBothOff", {}, {}, 0, 0, u"/p/site.nbpt", false, false, true, {}, false,
        StartupAction::NewDocument },
    // Show-splash needs both the command line and the setting.
    { "SplashSettingOff", {}, 0, {}, {}, u"", false, false, false, {}, true, StartupAction::NewDocument },
    { "NoSplashSwitch", { u"--nosplash" }, 1, {}, {}, u"", false, false, false, {}, true,
        StartupAction::NewDocument },
    { "NoSplashAndNoReloadDoNothing", { u"/NoSplash", u"-NOPROJECTRELOAD" }, {}, {}, {}, u"", false, false,
        false, {}, false, StartupAction::Nothing },
};

class StartupPlanTable : public testing::TestWithParam<StartupCase>
{
};

TEST_P(StartupPlanTable, DecidesEachStep)
{
    const auto& c = GetParam();
    MemorySettingsStore store;
    if (c.showSplash) Write(store, keys::ShowSplash, *c.showSplash);
    if (c.reloadProject) Write(store, keys::ReloadProject, *c.reloadProject);
    if (c.reloadWsp) Write(store, keys::ReloadWsp, *c.reloadWsp);
    if (!c.projectPath.empty()) Write(store, keys::ReloadProjectPath, c.projectPath);

    const auto cmdInfo = ParseCommandLine(c.args, SwitchStyle::Posix);
    const auto decision = DecideStartup(cmdInfo, store);
    EXPECT_EQ(decision.showSplash, c.splash);
    EXPECT_EQ(decision.reloadProjectPath, c.project);

    // Drive the reload as the application does, with the outcome the case describes.
    const bool projectOpen = decision.reloadProjectPath && c.projectOpened;
    const bool workspace = ShouldReloadWorkspace(decision, projectOpen);
    EXPECT_EQ(workspace, c.workspace);
    const bool viewActive = decision.reload && (projectOpen || (workspace && c.workspaceOpenedAView));
    EXPECT_EQ(FinalAction(AfterReload(decision, viewActive)), c.action);
}

INSTANTIATE_TEST_SUITE_P(Rules, StartupPlanTable, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<StartupCase>& p) { return std::string(p.param.name); });

TEST(StartupPlan, OnlyNewAndOpenAreProcessed)
{
    EXPECT_EQ(FinalAction(Shell::FileNew), StartupAction::NewDocument);
    EXPECT_EQ(FinalAction(Shell::FileOpen), StartupAction::OpenFiles);
    for (const auto other :
        { Shell::FilePrint, Shell::FilePrintTo, Shell::FileDDE, Shell::AppUnregister, Shell::FileNothing })
        EXPECT_EQ(FinalAction(other), StartupAction::Nothing);
}

TEST(StartupPlan, NoReloadKeepsTheCommandWhateverTheViews)
{
    const auto decision
        = DecideStartup(ParseCommandLine(std::vector<std::u16string> { u"a.css" }), MemorySettingsStore {});
    EXPECT_FALSE(decision.reload);
    EXPECT_EQ(AfterReload(decision, true), Shell::FileOpen);
    EXPECT_EQ(AfterReload(decision, false), Shell::FileOpen);
}

// The recent-file menu has 16 ids; the stored count is kept within them.
TEST(AppSettings, MruCountIsClampedToTheMenuIds)
{
    MemorySettingsStore store;
    EXPECT_EQ(ReadMruCount(store), 8);
    for (const auto& [stored, expected] :
        { std::pair { 16, 16 }, { 17, 16 }, { 1000, 16 }, { -3, 0 }, { 0, 0 } }) {
        Write(store, keys::MRUCount, stored);
        EXPECT_EQ(ReadMruCount(store), expected) << stored;
    }
}

} // namespace
