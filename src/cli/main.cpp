// nimbra-cli: the editor's core without a window, for scripts, tests and benchmarks.
#include "cli/CliCommands.h"

#include <cstdio>
#include <string_view>
#include <vector>

namespace
{

// One dispatch row: the word compared exactly with the first argument, the handler run for it, and
// the line printed under "commands:".
struct Subcommand {
    std::string_view name;
    int (*run)(nw::cli::Args);
    std::string_view summary;
};

// Usage lists the commands in this order. Dispatch also walks this order and stops at the first
// match.
constexpr Subcommand kSubcommands[] = {
    { "archive", nw::cli::RunArchive,
        "archive dump [--xor] FILE|-     print a stored archive blob as a tree" },
    { "codec", nw::cli::RunCodec, "codec info FILE | codec convert FILE --encoding E --eol L [--output F]" },
    { "run", nw::cli::RunRun, "run --command ID|NAME [--select L:C-L:C] [--set S/V=x] [--tags F] FILE" },
    { "find", nw::cli::RunFind,
        "find [--what T] [--filter MASKS] [--folder F] [--subfolders] [--case] [--word] [--regex]" },
    { "ftp", nw::cli::RunFtp, "ftp ls|get|put|mkdir ACCOUNT PATH [LOCAL] [--settings FILE] [--password-stdin]" },
};

// The summaries are string_views, which need not end in a null, so each is printed with an
// explicit length through "%.*s".
void PrintUsage(std::FILE* to)
{
    std::fputs("usage: nimbra-cli [--version] [--help] <command> [args]\n\ncommands:\n", to);
    for (const auto& s : kSubcommands)
        std::fprintf(to, "  %.*s\n", static_cast<int>(s.summary.size()), s.summary.data());
}

} // namespace

int main(int argc, char** argv)
{
    // Drops the program name, so args[0] is the first word the user typed.
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty()) {
        PrintUsage(stderr);
        return nw::cli::kExitUsage;
    }
    // Options are recognised only in first place, so a "--help" after a command word is passed on
    // to that command.
    if (args[0] == "--version" || args[0] == "-V") {
        std::printf("nimbra-cli %s\n", NW_VERSION);
        return nw::cli::kExitOk;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        PrintUsage(stdout);
        return nw::cli::kExitOk;
    }
    // The first row whose name equals args[0] wins. Its handler gets the arguments after the
    // command word, and its return value becomes the process exit code.
    for (const auto& s : kSubcommands)
        if (s.name == args[0]) return s.run(nw::cli::Args(args).subspan(1));
    // An unknown command exits with the same usage code as an empty command line.
    std::fprintf(
        stderr, "nimbra-cli: unknown command '%.*s'\n", static_cast<int>(args[0].size()), args[0].data());
    PrintUsage(stderr);
    return nw::cli::kExitUsage;
}
