// The subcommands of nimbra-cli; each lives in its own file and returns the process exit code.
#pragma once

#include <span>
#include <string_view>

namespace nw::cli
{

using Args = std::span<const std::string_view>;

// Exit codes shared by every subcommand.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1; // the operation failed (bad file, damaged data)
inline constexpr int kExitUsage = 2; // the command line was wrong

int RunArchive(Args args);
int RunCodec(Args args);
int RunRun(Args args); // view commands on a file
int RunFind(Args args); // Find in Files

} // namespace nw::cli
