// The FTP listing parsers over arbitrary bytes: the first byte picks MLSD or LIST. Whatever the server
// sends, every entry handed on names one usable part of a path, and parsing a line alone agrees with
// parsing it inside a listing.
#include "fuzz/FuzzInput.h"
#include "inet/core/FtpListing.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const bool mlsd = (data[0] & 1) != 0;
    const std::string_view text = nw::fuzz::AsBytes(data + 1, size - 1);
    for (const auto& entry : nw::inet::ParseListing(text, mlsd)) {
        if (!nw::inet::IsUsableRemoteName(entry.name)) std::abort();
        if (entry.name.find_first_of(std::string_view("/\r\n\0", 4)) != std::string::npos) std::abort();
    }
    // A single line without its end parses as the listing of that one line does.
    if (text.find_first_of("\r\n") == std::string_view::npos) {
        nw::inet::RemoteEntry entry;
        const bool one = mlsd ? nw::inet::ParseMlsdLine(text, entry) : nw::inet::ParseListLine(text, entry);
        const auto listed = nw::inet::ParseListing(text, mlsd);
        if (one != (listed.size() == 1)) std::abort();
        if (one && listed.front().name != entry.name) std::abort();
    }
    return 0;
}
