// The text a second instance sends to the running one to have a file opened.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace nw::app
{

// Longer requests are refused unread: no real path comes near it.
inline constexpr std::size_t kMaxOpenCommandLength = 32 * 1024;

// True for an address such as "ftp://account/page.html": a scheme of letters, digits, "+", "-" or "."
// before "://". Addresses name remote documents; they are never joined to a folder.
[[nodiscard]] bool IsDocumentAddress(const std::filesystem::path& path);

// The path made absolute against `currentFolder` (the sender's working folder) and lexically normal;
// an address stays as it is.
// The running instance has its own working folder, so a relative name would open the wrong file there.
[[nodiscard]] std::filesystem::path MakeHandOverPath(
    const std::filesystem::path& path, const std::filesystem::path& currentFolder);

// `[open("<absolute path>")]` for the path made absolute as above. Nothing when the path can't travel
// as text (its bytes aren't UTF-8), holds a character the receiver refuses (NUL, CR, LF), or the
// request would be too long: the caller then reports that the hand-over failed.
[[nodiscard]] std::optional<std::u16string> FormatOpenCommand(
    const std::filesystem::path& path, const std::filesystem::path& currentFolder);

// The path of an `[open("...")]` request. The path is everything between the fixed prefix and the
// final suffix, so quotes and `")]` inside a name survive; no escapes are interpreted. One trailing
// NUL (Windows DDE senders include the terminator) is dropped. Refused: any other text, an empty or
// relative path, a path holding NUL, CR or LF, and over-long requests.
[[nodiscard]] std::optional<std::filesystem::path> ParseOpenCommand(std::u16string_view text);

} // namespace nw::app
