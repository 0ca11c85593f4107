// Shared by the fuzz targets: turning the fuzzer's bytes into the inputs of the readers.
#pragma once
#include "base/core/Utf16.h"
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace nw::fuzz
{

[[nodiscard]] inline std::string_view AsBytes(const std::uint8_t* data, std::size_t size) noexcept
{
    return { reinterpret_cast<const char*>(data), size };
}

// Editor text from fuzzer bytes. A leading 0xFF reads the rest as raw UTF-16LE units (so lone
// surrogates and any unit are reachable); anything else is read as UTF-8, which keeps the seed
// files readable and lets the fuzzer mutate them as text.
[[nodiscard]] inline std::u16string AsText(std::string_view bytes)
{
    if (!bytes.empty() && static_cast<unsigned char>(bytes.front()) == 0xFF) {
        std::u16string text;
        text.reserve(bytes.size() / 2);
        for (std::size_t i = 1; i + 1 < bytes.size(); i += 2)
            text.push_back(static_cast<char16_t>(
                static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8)));
        return text;
    }
    return Utf8ToUtf16(bytes);
}

} // namespace nw::fuzz
