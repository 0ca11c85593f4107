// Placeholder until the subcommand lands.
#include "cli/CliCommands.h"

#include <cstdio>

namespace nw::cli {
int RunRun(Args) { std::fputs("not available yet\n", stderr); return kExitFailure; }
} // namespace nw::cli
