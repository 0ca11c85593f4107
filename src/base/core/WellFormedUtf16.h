// Whether UTF-16 text is well formed: a check for text on its way to the file system, which can't
// hold half a character.
#pragma once

#include <cstddef>
#include <string_view>

namespace nw
{

// True when the text holds no unpaired surrogate.
[[nodiscard]] inline bool IsWellFormedUtf16(std::u16string_view text) noexcept
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

} // namespace nw
