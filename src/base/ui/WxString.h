// Conversions between the core's UTF-16 strings and wxString.
#pragma once

#include <string>
#include <string_view>

#include <wx/string.h>

namespace nw::ui
{

[[nodiscard]] wxString ToWx(std::u16string_view text);
[[nodiscard]] std::u16string FromWx(const wxString& text);

} // namespace nw::ui
