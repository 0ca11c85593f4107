// Lossless moves between file-system paths and UTF-16 text, for paths that travel as text.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace nw::app
{

// The path as UTF-16 text; nothing when it can't be written as text without loss (on POSIX, a
// name whose bytes aren't UTF-8). Never throws, unlike path::u16string().
[[nodiscard]] std::optional<std::u16string> PathToText(const std::filesystem::path& path);

// The path named by the text; nothing when the text holds a lone surrogate.
[[nodiscard]] std::optional<std::filesystem::path> PathFromText(std::u16string_view text);

} // namespace nw::app
