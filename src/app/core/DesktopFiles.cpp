// Per-user desktop integration: the desktop entry and shared-mime-info package, written safely.
#include "app/core/DesktopFiles.h"

#include "base/core/Paths.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace nw::app
{

namespace fs = std::filesystem;

namespace
{

// The files are a few kilobytes at most; anything far larger is not ours.
constexpr std::uintmax_t kMaxResourceSize = 1024 * 1024;

// The size is checked before anything is read, so an oversized file is never loaded. A failure of
// file_size, such as a missing file, is passed on in `error`, and bad() catches a read error
// during the copy.
std::optional<std::string> ReadSmallFile(const fs::path& path, std::error_code& error)
{
    const auto size = fs::file_size(path, error);
    if (error) return std::nullopt;
    if (size > kMaxResourceSize) {
        error = std::make_error_code(std::errc::file_too_large);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = std::make_error_code(std::errc::io_error);
        return std::nullopt;
    }
    return bytes;
}

// Writes beside the target, then renames over it: readers see the old file or the new one.
bool WriteReplacing(const fs::path& target, std::string_view bytes, std::error_code& error)
{
    fs::create_directories(target.parent_path(), error);
    if (error) return false;
    const auto temp = CreateUniqueFile(target.parent_path(), ".nimbra-writer-", ".tmp", error);
    if (!temp) return false;
    {
        std::ofstream out(*temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) error = std::make_error_code(std::errc::io_error);
    }
    // The mode is set explicitly to owner read-write and group and others read, whatever mode the
    // temporary was created with, so the desktop and other users' tools can read the file.
    if (!error)
        fs::permissions(*temp,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read,
            error);
    if (!error) fs::rename(*temp, target, error);
    // On any failure, whether writing, setting the mode or renaming, the temporary file is removed
    // and the target is left as it was.
    if (error) {
        std::error_code ignored;
        fs::remove(*temp, ignored);
        return false;
    }
    return true;
}

// The characters that force an Exec argument into double quotes.
bool IsReserved(char c) noexcept
{
    constexpr std::string_view kReserved = " \t\n\r\"'\\><~|&;$*?#()`";
    return kReserved.find(c) != std::string_view::npos;
}

} // namespace

// The argument is quoted first, then escaped. For example, `a\b c` contains a blank, so it is
// quoted as "a\\b c", and the escape step then doubles each backslash, giving four. "50%" needs no
// quotes and becomes "50%%". An empty argument becomes "".
std::string QuoteExecArgument(std::string_view argument)
{
    std::string quoted;
    const bool needsQuotes = argument.empty() || std::any_of(argument.begin(), argument.end(), IsReserved);
    if (needsQuotes) {
        quoted += '"';
        for (const char c : argument) {
            if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
            quoted += c;
        }
        quoted += '"';
    } else {
        quoted = argument;
    }
    // The file format's own string escapes come on top of the quoting rule.
    std::string escaped;
    for (const char c : quoted) {
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\t':
            escaped += "\\t";
            break;
        case '\r':
            escaped += "\\r";
            break;
        case '%':
            escaped += "%%";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// Lines are handled one at a time, each keeping its newline, and the last line may have none.
// Every line that starts with "Exec=" is rewritten, in any group; all other lines are copied
// unchanged. For example, "Exec=nimbra-writer %F\n" with /opt/nw gives "Exec=/opt/nw %F\n".
std::string ReplaceExecProgram(std::string_view desktopEntry, const fs::path& executable)
{
    std::string result;
    result.reserve(desktopEntry.size() + executable.native().size());
    while (!desktopEntry.empty()) {
        const auto end = desktopEntry.find('\n');
        const auto lineLength = end == desktopEntry.npos ? desktopEntry.size() : end + 1;
        const auto line = desktopEntry.substr(0, lineLength);
        desktopEntry.remove_prefix(lineLength);
        constexpr std::string_view kExec = "Exec=";
        if (!line.starts_with(kExec)) {
            result += line;
            continue;
        }
        // Our entry's program is a bare name, so it ends at the first blank or the line end.
        auto rest = line.substr(kExec.size());
        const auto programEnd = rest.find_first_of(" \t\r\n");
        rest.remove_prefix(programEnd == rest.npos ? rest.size() : programEnd);
        result += kExec;
        result += QuoteExecArgument(executable.string());
        result += rest;
    }
    return result;
}

// The result depends on UserDataFolder being exactly two folders below the data home; if that
// layout changes, this result changes with it.
fs::path XdgDataHome()
{
    // UserDataFolder() is the data home plus "BrunvaleSoftware/NimbraWriter".
    return UserDataFolder().parent_path().parent_path();
}

// The files are copied in a fixed order and the loop stops at the first failure. Files written
// before that failure stay installed and are listed in `written`. failedPath names the source when
// reading fails and the target when writing fails. Only the desktop entry has its Exec line
// rewritten, and only when an executable is given.
DesktopInstallResult InstallDesktopFiles(
    const fs::path& shippedResources, const fs::path& dataHome, const std::optional<fs::path>& executable)
{
    struct Copy {
        fs::path from, to;
        bool isDesktopEntry;
    };
    const auto desktop = shippedResources / "desktop";
    // The hicolor theme is the one every icon theme falls back to; a scalable icon serves every size.
    const Copy copies[] = {
        { desktop / kDesktopFileName, dataHome / "applications" / kDesktopFileName, true },
        { desktop / kMimeFileName, dataHome / "mime" / "packages" / kInstalledMimeFileName, false },
        { shippedResources / "icons" / kIconFileName,
            dataHome / "icons" / "hicolor" / "scalable" / "apps" / kIconFileName, false },
    };
    DesktopInstallResult result;
    for (const auto& copy : copies) {
        auto bytes = ReadSmallFile(copy.from, result.error);
        if (!bytes) {
            result.failedPath = copy.from;
            return result;
        }
        if (copy.isDesktopEntry && executable) *bytes = ReplaceExecProgram(*bytes, *executable);
        if (!WriteReplacing(copy.to, *bytes, result.error)) {
            result.failedPath = copy.to;
            return result;
        }
        result.written.push_back(copy.to);
    }
    return result;
}

} // namespace nw::app
