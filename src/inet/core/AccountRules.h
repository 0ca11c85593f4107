// What the FTP Accounts editor accepts: names, ports, block sizes.
#pragma once

#include "inet/core/FtpServer.h"

#include <optional>
#include <string>
#include <string_view>

namespace nw::inet
{

// The dialog and the options page refuse different characters in account names.
enum class EditorMode { Dialog, Page };

// The characters refused in an account name, in the order the message lists them.
[[nodiscard]] std::u16string_view RefusedNameChars(EditorMode mode) noexcept;
// "The server name must not contain the following symbols:\n\n< > ? ..." for the mode.
[[nodiscard]] std::u16string RefusedNameMessage(EditorMode mode);
[[nodiscard]] bool IsRefusedNameChar(char16_t c, EditorMode mode) noexcept;

enum class NameProblem { None = 0, Empty = 1, RefusedChar = 2, Duplicate = 3 };
// Checks `name` for the account at `index` of `accounts` (npos: a new account). Names are unique
// without regard to case and never empty, in both modes.
[[nodiscard]] NameProblem CheckAccountName(
    const CFTPServerColl& accounts, std::size_t index, std::u16string_view name, EditorMode mode);
[[nodiscard]] std::u16string MessageFor(NameProblem problem, EditorMode mode);

inline constexpr std::uint32_t kMinBlockSize = 256;
inline constexpr std::uint32_t kMaxBlockSize = 32768;
// The number typed in a field, or nothing when it is not a number in range.
[[nodiscard]] std::optional<std::uint16_t> ParsePort(std::u16string_view text);
[[nodiscard]] std::optional<std::uint32_t> ParseBlockSize(std::u16string_view text);

// A name for a new account that no other account has: "New Server", "New Server 2", ...
[[nodiscard]] std::u16string UniqueNewName(const CFTPServerColl& accounts, std::u16string_view base);

} // namespace nw::inet
