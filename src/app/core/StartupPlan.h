// The decisions of start-up, as pure functions of the command line, the settings and what reload did.
#pragma once

#include "app/core/CommandLine.h"
#include "base/core/Settings.h"

#include <optional>
#include <string>

namespace nw::app
{

// What start-up does before it knows how the reload went.
struct StartupDecision {
    // The command after "a start that must not reload and was only asked for a new file does nothing".
    CHtmEditCommandLineInfo::ShellCommand shellCommand = CHtmEditCommandLineInfo::ShellCommand::FileNew;
    bool showSplash = true; // the command line's flag and Workspace/ShowSplash
    bool reload = false; // the reload step runs at all (no "noprojectreload")
    // The project to reopen: set when reloading, Workspace/ReloadProject is non-zero and the stored
    // path is not empty.
    std::optional<std::u16string> reloadProjectPath;
    // Reload the last workspace when, after the project step, no project is open.
    bool reloadWorkspace = false;
};

[[nodiscard]] StartupDecision DecideStartup(
    const CHtmEditCommandLineInfo& cmdInfo, const ISettingsStore& store);

// Whether the workspace is reloaded, once the project step has run.
[[nodiscard]] bool ShouldReloadWorkspace(const StartupDecision& decision, bool projectOpen) noexcept;

// The shell command after the reload step: when it ran, an active document view means nothing more
// is to be done, and its absence means a new document; when it didn't run the command stays.
[[nodiscard]] CHtmEditCommandLineInfo::ShellCommand AfterReload(
    const StartupDecision& decision, bool viewActive) noexcept;

// What the last step does with the shell command. Print, print-to, DDE and unregister commands are
// not processed.
enum class StartupAction { NewDocument, OpenFiles, Nothing };
[[nodiscard]] StartupAction FinalAction(CHtmEditCommandLineInfo::ShellCommand command) noexcept;

} // namespace nw::app
