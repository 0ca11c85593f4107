// The encoding choice of the Save As dialog turned into the state that governs the next save.
#include "documents/core/DocumentState.h"

namespace nw::documents
{

std::optional<EncodingState> StateFromOrdinal(std::int32_t ordinal, LineEndMode lineEnd) noexcept
{
    switch (static_cast<EncodingOrdinal>(ordinal)) {
    case EncodingOrdinal::Ansi:
        return EncodingState { EncodingKind::Ansi, true, lineEnd };
    case EncodingOrdinal::Unicode:
        return EncodingState { EncodingKind::Unicode, true, lineEnd };
    case EncodingOrdinal::Utf8:
        return EncodingState { EncodingKind::Utf8, true, lineEnd };
    case EncodingOrdinal::Utf8NoBom:
        return EncodingState { EncodingKind::Utf8, false, lineEnd };
    }
    return std::nullopt;
}

} // namespace nw::documents
