// The `[open("path")]` request: built by the second instance, checked by the running one.
#include "app/core/Handover.h"

#include "app/core/PathText.h"

#include <algorithm>

namespace nw::app
{

namespace
{

// With the suffix, a path "/tmp/a.html" becomes [open("/tmp/a.html")]; the two add 10 characters
// to every request.
constexpr std::u16string_view kPrefix = u"[open(\"";
constexpr std::u16string_view kSuffix = u"\")]";

bool HasRefusedCharacter(std::u16string_view text) noexcept
{
    // The view is built with an explicit length of 3 because the literal's leading NUL would
    // otherwise end it empty.
    return text.find_first_of(std::u16string_view(u"\0\r\n", 3)) != std::u16string_view::npos;
}

} // namespace

bool IsDocumentAddress(const std::filesystem::path& path)
{
    const std::string& text = path.native();
    const auto colon = text.find("://");
    if (colon == std::string::npos || colon == 0) return false;
    const auto isSchemeChar = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+'
            || c == '-' || c == '.';
    };
    const bool letterFirst = (text[0] >= 'a' && text[0] <= 'z') || (text[0] >= 'A' && text[0] <= 'Z');
    return letterFirst
        && std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(colon), isSchemeChar);
}

std::filesystem::path MakeHandOverPath(
    const std::filesystem::path& path, const std::filesystem::path& currentFolder)
{
    if (IsDocumentAddress(path)) return path;
    const auto absolute = path.is_absolute() ? path : currentFolder / path;
    // Lexical only, nothing on disk is touched: "/home/u" joined with "../doc/a.html" gives
    // "/home/doc/a.html".
    return absolute.lexically_normal();
}

std::optional<std::u16string> FormatOpenCommand(
    const std::filesystem::path& path, const std::filesystem::path& currentFolder)
{
    const auto full = MakeHandOverPath(path, currentFolder);
    if (!full.is_absolute() && !IsDocumentAddress(full))
        return std::nullopt; // the current folder was relative
    const auto text = PathToText(full);
    if (!text || text->empty() || HasRefusedCharacter(*text)) return std::nullopt;
    std::u16string command;
    command.reserve(kPrefix.size() + text->size() + kSuffix.size());
    command.append(kPrefix).append(*text).append(kSuffix);
    // The limit covers the whole request, so the path itself may hold at most 32768 - 10 = 32758
    // UTF-16 units.
    if (command.size() > kMaxOpenCommandLength) return std::nullopt;
    return command;
}

std::optional<std::filesystem::path> ParseOpenCommand(std::u16string_view text)
{
    if (!text.empty() && text.back() == u'\0') text.remove_suffix(1);
    if (text.size() > kMaxOpenCommandLength) return std::nullopt;
    if (text.size() < kPrefix.size() + kSuffix.size()) return std::nullopt;
    if (!text.starts_with(kPrefix) || !text.ends_with(kSuffix)) return std::nullopt;
    // Only the two ends are matched, so [open("/a/x")].html")] yields the path /a/x")].html.
    const auto pathText = text.substr(kPrefix.size(), text.size() - kPrefix.size() - kSuffix.size());
    if (pathText.empty() || HasRefusedCharacter(pathText)) return std::nullopt;
    auto path = PathFromText(pathText);
    // The same rule FormatOpenCommand applies on the sending side: an absolute path or an address.
    if (!path || (!path->is_absolute() && !IsDocumentAddress(*path))) return std::nullopt;
    return path;
}

} // namespace nw::app
