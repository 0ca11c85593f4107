// The outline parsers. The first input byte picks the language, the rest is the document's text.
#include "documents/core/OutlineParsers.h"
#include "fuzz/FuzzInput.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static constexpr std::string_view kParsers[]
        = { "html", "xml", "css", "c", "cpp", "csharp", "java", "javascript", "php" };
    if (size == 0) return 0;
    const std::string_view parser = kParsers[data[0] % std::size(kParsers)];
    const std::u16string text = nw::fuzz::AsText(nw::fuzz::AsBytes(data + 1, size - 1));
    (void)nw::documents::RunOutlineParser(parser, text, u"fuzz", parser.size() == 3, 0);
    return 0;
}
