// What the subcommands share: the check a file passes before any of them reads it.
#include "base/core/Utf16.h"
#include "cli/CliCommands.h"
#include "documents/core/DocumentFile.h"

#include <cstring>

namespace nw::cli
{

std::string NotAFileText(std::string_view path)
{
    // The editor's box puts the path on a line of its own; here it leads the one line.
    std::string text = Utf16ToUtf8(
        documents::MessageFor(documents::DocumentError::NotAFile, std::filesystem::path(path), false));
    for (auto at = text.find('\n'); at != std::string::npos; at = text.find('\n', at))
        text.replace(at, 1, ": ");
    return text;
}

std::string CheckInputFile(std::string_view path)
{
    const auto check = documents::CheckDocumentFile(std::filesystem::path(path));
    if (check.Ok()) return {};
    if (check.error == documents::DocumentError::NotAFile) return NotAFileText(path);
    return "cannot read '" + std::string(path) + "': " + std::strerror(check.errorNumber);
}

} // namespace nw::cli
