// The program's entry point: options that need no window are answered here, the rest by the application.
#include "app/core/CommandLine.h"
#include "app/core/DesktopFiles.h"
#include "app/core/ProgramPaths.h"
#include "app/ui/HtmEditApp.h"
#include "app/ui/ShippedResources.h"
#include "base/core/OsLayer.h"

#include <cstdio>
#include <string>
#include <vector>

// Defines the application object but no main; the main below calls wxEntry itself.
wxIMPLEMENT_APP_NO_MAIN(CHtmEditApp);

namespace
{

// Runs a desktop cache tool when it is installed; its absence is no error.
void RunIfPresent(const char* program, const std::string& folder)
{
    const std::string argv[] = { program, folder };
    std::error_code error;
    // Errors from starting or waiting are ignored. Waiting lets the cache update finish before the
    // next tool runs.
    if (const auto process = nw::os::StartProcess(argv, error)) (void)nw::os::WaitForExit(*process, error);
}

int InstallDesktopFiles()
{
    const auto dataHome = nw::app::XdgDataHome();
    const auto result = nw::app::InstallDesktopFiles(
        nw::app::ui::ShippedResourcesFolder(), dataHome, nw::app::ExecutablePath());
    // Files already written are reported even when a later write fails.
    for (const auto& file : result.written)
        std::printf("installed %s\n", file.c_str());
    if (!result.Ok()) {
        std::fprintf(stderr, "nimbra-writer: cannot write %s: %s\n", result.failedPath.c_str(),
            result.error.message().c_str());
        return 1;
    }
    // The caches are refreshed only after every file has been written.
    RunIfPresent("update-desktop-database", (dataHome / "applications").string());
    RunIfPresent("update-mime-database", (dataHome / "mime").string());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto info = nw::app::ParseCommandLineUtf8(args);
    // Help is checked before installing and version, so it wins when several options are given.
    if (info.m_bShowHelp) {
        const auto usage = nw::app::CommandLineUsage(u"nimbra-writer");
        std::fputs(std::string(usage.begin(), usage.end()).c_str(), stdout);
        return 0;
    }
    if (info.m_bInstallDesktopFiles) return InstallDesktopFiles();
    if (info.m_bShowVersion) {
        std::printf("nimbra-writer %s\n", NW_VERSION);
        return 0;
    }
    const int code = wxEntry(argc, argv);
    // A non-negative g_earlyExitCode replaces the result of wxEntry.
    return g_earlyExitCode >= 0 ? g_earlyExitCode : code;
}
