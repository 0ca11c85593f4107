// wxString holds UTF-32 on Linux and UTF-16 on Windows; go through UTF-8, which both accept.
#include "base/ui/WxString.h"

#include "base/core/Utf16.h"

namespace nw::ui
{

wxString ToWx(std::u16string_view text)
{
    const std::string utf8 = Utf16ToUtf8(text);
    return wxString::FromUTF8(utf8.data(), utf8.size());
}

std::u16string FromWx(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return Utf8ToUtf16(std::string_view(utf8.data(), utf8.length()));
}

} // namespace nw::ui
