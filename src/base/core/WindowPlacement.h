// The 44-byte window-placement record kept in the settings for the main window and dialogs.
#pragma once

#include "base/core/Settings.h"

#include <cstdint>
#include <optional>

namespace nw
{

enum class ShowState : std::int32_t { Normal = 1, Minimised = 2, Maximised = 3 };

// Field for field the platform record: little-endian 32-bit values, the first being the length 44.
struct WindowPlacement {
    static constexpr std::uint32_t kFlagSetMinPosition = 1;
    static constexpr std::uint32_t kFlagRestoreToMaximised = 2;
    static constexpr std::size_t kSize = 44;

    std::uint32_t flags = 0;
    ShowState show = ShowState::Normal;
    std::int32_t minX = -1, minY = -1;
    std::int32_t maxX = -1, maxY = -1;
    std::int32_t left = 0, top = 0, right = 0, bottom = 0; // the normal (restored) rectangle
    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

[[nodiscard]] Bytes EncodePlacement(const WindowPlacement& placement);
// Only a record of exactly 44 bytes whose length field says 44 is accepted.
[[nodiscard]] std::optional<WindowPlacement> DecodePlacement(const Bytes& bytes);

// A minimised window is stored as it would come back: maximised when it was maximised before it was
// minimised, else normal. Nobody wants a window to reopen minimised.
[[nodiscard]] WindowPlacement PlacementForStore(WindowPlacement placement) noexcept;
// What to show at restore time; a stored minimised state (from another program) opens normal.
[[nodiscard]] WindowPlacement PlacementForRestore(WindowPlacement placement) noexcept;

// Reads and writes a placement under section/name; nothing when missing or not 44 bytes.
[[nodiscard]] std::optional<WindowPlacement> LoadPlacement(
    const ISettingsStore& store, std::u16string_view section, std::u16string_view name);
void SavePlacement(ISettingsStore& store, std::u16string_view section, std::u16string_view name,
    const WindowPlacement& placement);

} // namespace nw
