// First-run detection of the installed web browsers for preview.
#pragma once

#include "base/core/Settings.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace nw::app
{

// Answers whether a path is an executable regular file; injected so tests need no real programs.
using IsExecutableFn = std::function<bool(const std::filesystem::path&)>;

// The real check: a regular file (links followed) that this user may execute.
[[nodiscard]] bool IsExecutableFile(const std::filesystem::path& path);

// The first "<folder>/<program>" in the PATH-style list (folders separated by ':') that the predicate
// accepts. Empty and relative entries are skipped: they name the current folder, which would store a
// path that means something else tomorrow. No shell, no variable expansion.
[[nodiscard]] std::optional<std::filesystem::path> FindOnPath(
    std::string_view program, std::string_view searchPath, const IsExecutableFn& isExecutable);

// For System/IE, Opera, Chrome and Mozilla in this order: when the stored text is shorter than 5
// characters, looks for the browser's programs on the search path and stores the first found as an
// absolute path; a browser not found leaves its setting as it was. On Linux IE stands for the
// distribution's Chromium, the browser that comes with the system. Gives the names of the values written.
std::vector<std::u16string_view> DetectBrowsers(
    ISettingsStore& store, std::string_view searchPath, const IsExecutableFn& isExecutable);

} // namespace nw::app
