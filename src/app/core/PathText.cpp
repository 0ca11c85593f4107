// Path and text conversions without exceptions: POSIX paths are bytes, which are UTF-8 by agreement.
#include "app/core/PathText.h"

#include "base/core/Utf16.h"
#include "base/core/WellFormedUtf16.h"

namespace nw::app
{

std::optional<std::u16string> PathToText(const std::filesystem::path& path)
{
#ifdef _WIN32
    std::u16string text(path.native().begin(), path.native().end());
    if (!IsWellFormedUtf16(text)) return std::nullopt;
    return text;
#else
    const std::string& bytes = path.native();
    if (!IsValidUtf8(bytes)) return std::nullopt;
    return Utf8ToUtf16(bytes);
#endif
}

std::optional<std::filesystem::path> PathFromText(std::u16string_view text)
{
    if (!IsWellFormedUtf16(text)) return std::nullopt;
#ifdef _WIN32
    return std::filesystem::path(std::wstring(text.begin(), text.end()));
#else
    return std::filesystem::path(Utf16ToUtf8(text));
#endif
}

} // namespace nw::app
