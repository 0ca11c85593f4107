// The colour-themes reader: any bytes read as ColourThemes.cfg, and every value of the file read as one
// theme line. No theme may come without a name, and a colour never uses the no-colour byte.
#include "fuzz/FuzzInput.h"
#include "workspace/core/ColourThemes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{

void CheckTheme(const nw::workspace::ColourTheme& theme)
{
    if (theme.Name.empty()) std::abort();
    for (const auto colour : theme.Colours) {
        if ((colour & 0xFF000000u) != 0) std::abort();
        const auto text = nw::workspace::FormatColour(colour, false);
        if (text.size() != 7) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = nw::fuzz::AsBytes(data, size);
    for (const auto& theme : nw::workspace::ReadColourThemes(bytes))
        CheckTheme(theme);
    if (const auto theme = nw::workspace::ParseThemeValue(nw::fuzz::AsText(bytes))) CheckTheme(*theme);
    return 0;
}
