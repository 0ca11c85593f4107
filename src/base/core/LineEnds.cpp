// One pass over the text; a CR LF pair is one line end.
#include "base/core/LineEnds.h"

namespace nw
{

std::string WithLineEnds(std::string_view utf8, LineEndMode mode)
{
    const std::string_view eol = mode == LineEndMode::CrLf ? "\r\n" : mode == LineEndMode::Cr ? "\r" : "\n";
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c == '\r') {
            if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
            out += eol;
        } else if (c == '\n') {
            out += eol;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace nw
