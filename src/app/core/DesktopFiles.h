// Installing the desktop entry and the MIME types of the editor's own files for the current user.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace nw::app
{

inline constexpr std::string_view kDesktopFileName = "nimbra-writer.desktop";
inline constexpr std::string_view kMimeFileName = "nimbra-writer-mime.xml";
// shared-mime-info names a package file after the application.
inline constexpr std::string_view kInstalledMimeFileName = "nimbra-writer.xml";
// The program's icon, in the shipped "icons" folder; the desktop entry's Icon= names it without ".svg".
inline constexpr std::string_view kIconFileName = "nimbra-writer.svg";

struct DesktopInstallResult {
    std::vector<std::filesystem::path> written; // in the order written
    std::error_code error; // the first failure; nothing after it is written
    std::filesystem::path failedPath; // what was being written when it failed
    [[nodiscard]] bool Ok() const noexcept { return !error; }
};

// Copies desktop/nimbra-writer.desktop of the shipped resources to <dataHome>/applications/,
// desktop/nimbra-writer-mime.xml to <dataHome>/mime/packages/nimbra-writer.xml and the scalable icon
// icons/nimbra-writer.svg to <dataHome>/icons/hicolor/scalable/apps/, creating the folders, in that
// order. Each file is written beside its
// target and renamed over it, so a failure never leaves half a file. When `executable` is given the
// entry's Exec line starts that program instead of the one on PATH (for a program run from where it
// was built). Refreshing the desktop's caches (update-desktop-database, update-mime-database) is the
// caller's business.
[[nodiscard]] DesktopInstallResult InstallDesktopFiles(const std::filesystem::path& shippedResources,
    const std::filesystem::path& dataHome, const std::optional<std::filesystem::path>& executable = {});

// The data home of the XDG rules: $XDG_DATA_HOME when absolute, else $HOME/.local/share (the same
// folder that nw::UserDataFolder() lives in).
[[nodiscard]] std::filesystem::path XdgDataHome();

// One argument of an Exec line, quoted when needed by the desktop-entry rules: inside double quotes
// '"', '`', '$' and '\' take a backslash, and then every '\' is doubled again by the general string
// escape of the file format; '%' becomes "%%" because Exec gives '%' its field-code meaning.
[[nodiscard]] std::string QuoteExecArgument(std::string_view argument);

// The desktop entry's text with the program of its Exec line replaced; the field codes stay.
[[nodiscard]] std::string ReplaceExecProgram(
    std::string_view desktopEntry, const std::filesystem::path& executable);

} // namespace nw::app
