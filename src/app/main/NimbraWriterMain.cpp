// The program's entry point: options that need no window are answered here, the rest by the application.
#include "app/core/CommandLine.h"
#include "app/ui/HtmEditApp.h"

#include <cstdio>
#include <string>
#include <vector>

wxIMPLEMENT_APP_NO_MAIN(CHtmEditApp);

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto info = nw::app::ParseCommandLineUtf8(args);
    if (info.m_bShowHelp) {
        const auto usage = nw::app::CommandLineUsage(u"nimbra-writer");
        std::fputs(std::string(usage.begin(), usage.end()).c_str(), stdout);
        return 0;
    }
    if (info.m_bShowVersion) {
        std::printf("nimbra-writer %s\n", NW_VERSION);
        return 0;
    }
    const int code = wxEntry(argc, argv);
    return g_earlyExitCode >= 0 ? g_earlyExitCode : code;
}
