// The subcommands of nimbra-cli; each lives in its own file and returns the process exit code.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace nw::cli
{

using Args = std::span<const std::string_view>;

// Exit codes shared by every subcommand.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1; // the operation failed (bad file, damaged data)
inline constexpr int kExitUsage = 2; // the command line was wrong

// "--help" or "-h" where an option may stand: the command prints its usage to stdout and succeeds.
[[nodiscard]] constexpr bool IsHelp(std::string_view arg) noexcept
{
    return arg == "--help" || arg == "-h";
}

// The document loader's verdict on FILE before anything opens it: empty when it is a regular file (or
// a link to one), else the line to print. A pipe, device, socket or folder is refused at once, with
// the message the editor shows for it.
[[nodiscard]] std::string CheckInputFile(std::string_view path);
// The line printed for a path that is not a regular file.
[[nodiscard]] std::string NotAFileText(std::string_view path);

int RunArchive(Args args);
int RunCodec(Args args);
int RunRun(Args args); // view commands on a file
int RunFind(Args args); // Find in Files
int RunFtp(Args args); // FTP accounts and transfers

} // namespace nw::cli
