// Path rules of the platform, the per-user folders, and the private temporary folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace nw
{

namespace fs = std::filesystem;

// The platform's equality of two paths: exact on POSIX, without regard to case on Windows. Both
// sides are made lexically normal first ("a/./b" equals "a/b"); nothing touches the disk.
[[nodiscard]] bool PathsEqual(const fs::path& a, const fs::path& b);

// $XDG_CONFIG_HOME (or ~/.config), $XDG_DATA_HOME (or ~/.local/share), each with
// "BrunvaleSoftware/NimbraWriter" appended. Relative XDG values are ignored, as the XDG rules say.
[[nodiscard]] fs::path UserConfigFolder();
[[nodiscard]] fs::path UserDataFolder();

// A folder only this user can enter, made on first use: under $XDG_RUNTIME_DIR when `runtime` is
// set and that exists, else under $TMPDIR (or /tmp) as "nimbra-writer-<uid>". An existing folder is
// used only when it is a real directory (not a link) owned by this user; its mode is set to 0700.
// Nothing when that can't be had, with the reason in `error`.
[[nodiscard]] std::optional<fs::path> PrivateFolder(
    std::u16string_view leaf, bool runtime, std::error_code& error);
// The private temporary folder (PrivateFolder(u"", false, ...)).
[[nodiscard]] std::optional<fs::path> PrivateTempFolder(std::error_code& error);

// Creates a new empty file "<prefix>XXXXXX<suffix>" in `folder` that did not exist before (never
// opens an existing file or follows a planted link). Nothing on failure.
[[nodiscard]] std::optional<fs::path> CreateUniqueFile(
    const fs::path& folder, std::string_view prefix, std::string_view suffix, std::error_code& error);

} // namespace nw
