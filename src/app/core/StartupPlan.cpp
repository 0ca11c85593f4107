// Start-up decisions: which command runs, whether the logo shows, what is reloaded.
#include "app/core/StartupPlan.h"

#include "app/core/AppSettings.h"

namespace nw::app
{

using ShellCommand = CHtmEditCommandLineInfo::ShellCommand;

// Example: with "noprojectreload" and a plain FileNew, the command becomes FileNothing and reload
// is false. The function then returns before reading the reload settings, so reloadProjectPath
// stays empty and reloadWorkspace stays false.
StartupDecision DecideStartup(const CHtmEditCommandLineInfo& cmdInfo, const ISettingsStore& store)
{
    StartupDecision decision;
    decision.shellCommand = cmdInfo.m_nShellCommand;
    if (cmdInfo.noprojectreload != 0 && decision.shellCommand == ShellCommand::FileNew)
        decision.shellCommand = ShellCommand::FileNothing;
    decision.showSplash = cmdInfo.m_bShowSplash && Read(store, keys::ShowSplash) != 0;
    decision.reload = cmdInfo.noprojectreload == 0;
    if (!decision.reload) return decision;
    if (Read(store, keys::ReloadProject) != 0) {
        auto path = Read(store, keys::ReloadProjectPath);
        if (!path.empty()) decision.reloadProjectPath = std::move(path);
    }
    decision.reloadWorkspace = Read(store, keys::ReloadWsp) != 0;
    return decision;
}

// The workspace is reloaded only in place of a project that did not open.
bool ShouldReloadWorkspace(const StartupDecision& decision, bool projectOpen) noexcept
{
    return decision.reload && decision.reloadWorkspace && !projectOpen;
}

ShellCommand AfterReload(const StartupDecision& decision, bool viewActive) noexcept
{
    // When the reload step ran, the command line's own command is not used: a FileOpen also
    // becomes FileNothing or FileNew.
    if (!decision.reload) return decision.shellCommand;
    return viewActive ? ShellCommand::FileNothing : ShellCommand::FileNew;
}

StartupAction FinalAction(ShellCommand command) noexcept
{
    switch (command) {
    case ShellCommand::FileNew:
        return StartupAction::NewDocument;
    case ShellCommand::FileOpen:
        return StartupAction::OpenFiles;
    // Every other command maps to Nothing.
    default:
        return StartupAction::Nothing;
    }
}

} // namespace nw::app
