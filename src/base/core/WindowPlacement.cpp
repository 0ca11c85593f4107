// Encoding of the 44-byte placement record and the rules for storing and restoring it.
#include "base/core/WindowPlacement.h"

namespace nw
{
namespace
{

void Put32(Bytes& out, std::uint32_t v)
{
    // Bytes go out little-endian: 44 is written as 2C 00 00 00, and -1 cast to uint32 as FF FF FF
    // FF.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::uint32_t Get32(const Bytes& in, std::size_t at)
{
    std::uint32_t v = 0;
    // There is no bounds check. DecodePlacement confirms the 44-byte size first, so its largest
    // offset, 40, stays in range.
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(in[at + i]) << (8 * i);
    return v;
}

} // namespace

Bytes EncodePlacement(const WindowPlacement& p)
{
    Bytes out;
    out.reserve(WindowPlacement::kSize);
    // Eleven 32-bit words make exactly kSize bytes: the length, flags, show, the min and max
    // points, and the normal rectangle.
    Put32(out, WindowPlacement::kSize);
    Put32(out, p.flags);
    Put32(out, static_cast<std::uint32_t>(p.show));
    for (std::int32_t v : { p.minX, p.minY, p.maxX, p.maxY, p.left, p.top, p.right, p.bottom })
        Put32(out, static_cast<std::uint32_t>(v));
    return out;
}

std::optional<WindowPlacement> DecodePlacement(const Bytes& bytes)
{
    if (bytes.size() != WindowPlacement::kSize || Get32(bytes, 0) != WindowPlacement::kSize)
        return std::nullopt;
    WindowPlacement p;
    p.flags = Get32(bytes, 4);
    const std::uint32_t show = Get32(bytes, 8);
    // The platform also stores its other show commands (hide, show-no-activate...): they restore normal.
    p.show = show == 2 ? ShowState::Minimised : show == 3 ? ShowState::Maximised : ShowState::Normal;
    // Fields are read in the order EncodePlacement writes them, word i at offset 12 + 4i, so
    // bottom reads bytes 40..43.
    std::int32_t* fields[] = { &p.minX, &p.minY, &p.maxX, &p.maxY, &p.left, &p.top, &p.right, &p.bottom };
    for (std::size_t i = 0; i < 8; ++i)
        *fields[i] = static_cast<std::int32_t>(Get32(bytes, 12 + 4 * i));
    return p;
}

WindowPlacement PlacementForStore(WindowPlacement p) noexcept
{
    // A window that was maximised before it was minimised carries kFlagRestoreToMaximised, so it
    // is stored as maximised. Flags are kept as they are.
    if (p.show == ShowState::Minimised)
        p.show
            = (p.flags & WindowPlacement::kFlagRestoreToMaximised) ? ShowState::Maximised : ShowState::Normal;
    return p;
}

WindowPlacement PlacementForRestore(WindowPlacement p) noexcept
{
    if (p.show == ShowState::Minimised) p.show = ShowState::Normal;
    return p;
}

std::optional<WindowPlacement> LoadPlacement(
    const ISettingsStore& store, std::u16string_view section, std::u16string_view name)
{
    return DecodePlacement(ReadBinary(store, section, name));
}

void SavePlacement(ISettingsStore& store, std::u16string_view section, std::u16string_view name,
    const WindowPlacement& placement)
{
    // The record goes through PlacementForStore, so a record saved here never says minimised.
    store.Set(section, name, EncodePlacement(PlacementForStore(placement)));
}

} // namespace nw
