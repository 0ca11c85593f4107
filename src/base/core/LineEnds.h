// Making every line end of a text one mode's line end.
#pragma once

#include "base/core/TextTypes.h"

#include <string>
#include <string_view>

namespace nw
{

// The text with every line end (CR LF, CR or LF) made `mode`'s line end.
[[nodiscard]] std::string WithLineEnds(std::string_view utf8, LineEndMode mode);

} // namespace nw
