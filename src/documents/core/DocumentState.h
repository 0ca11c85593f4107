// The document's flag set and the encoding choice as the Save As dialog numbers it.
#pragma once

#include "base/core/TextTypes.h"

#include <cstdint>
#include <optional>

namespace nw::documents
{

// Stored in workspace files and compared by number elsewhere: never renumber.
enum DocumentFlags : std::uint32_t {
    DF_MODIFIED_SINCE_OPEN = 0x01, // set when the document is first marked modified; cleared after an open
    DF_REMOTE = 0x02, // the path name is "remote URL?local copy"
    DF_RELOADING = 0x04, // a reload or the outside-change question is running
    DF_SAVED_ONCE = 0x08, // saved successfully at least once since it was created
    DF_NOT_LOADED = 0x10, // a workspace file that failed to load: a read-only placeholder
    DF_SAVE_TO_FTP = 0x20, // Save As opens on the FTP side of its dialog
    DF_SAVE_LOCAL = 0x40, // Save As opens on the local side of its dialog
};

[[nodiscard]] constexpr bool HasFlag(std::uint32_t flags, DocumentFlags flag) noexcept
{
    return (flags & flag) != 0;
}
[[nodiscard]] constexpr std::uint32_t WithFlag(std::uint32_t flags, DocumentFlags flag, bool on) noexcept
{
    return on ? (flags | flag) : (flags & ~static_cast<std::uint32_t>(flag));
}

// The modified flag turning on marks the document as changed since it was opened; turning off leaves
// that mark alone (only a successful open clears it).
[[nodiscard]] constexpr std::uint32_t FlagsAfterModify(std::uint32_t flags, bool modified) noexcept
{
    return modified ? (flags | DF_MODIFIED_SINCE_OPEN) : flags;
}

// The four encodings a user picks from, in the order of the Save As dialog's list.
enum class EncodingOrdinal : std::int32_t { Ansi = 0, Unicode = 1, Utf8 = 2, Utf8NoBom = 3 };

// kind - 1, except UTF-8 without BOM which is 3. A Unicode file read without a BOM still shows as
// Unicode (the dialog has no entry for it).
[[nodiscard]] constexpr EncodingOrdinal OrdinalFromState(const EncodingState& state) noexcept
{
    if (state.kind == EncodingKind::Utf8 && !state.bom) return EncodingOrdinal::Utf8NoBom;
    return static_cast<EncodingOrdinal>(static_cast<std::int32_t>(state.kind) - 1);
}

// Ordinal 3 gives (UTF-8, no BOM), the others (ordinal + 1, BOM); the line-end mode is kept.
// Nothing for a number outside the list.
[[nodiscard]] std::optional<EncodingState> StateFromOrdinal(
    std::int32_t ordinal, LineEndMode lineEnd) noexcept;

} // namespace nw::documents
