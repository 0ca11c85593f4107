// The stored FTP accounts over arbitrary bytes: a damaged image is refused with a message and an empty
// list, and an image that reads back writes the same accounts again.
#include "fuzz/FuzzInput.h"
#include "inet/core/FtpServer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using nw::inet::CFTPServerColl;
    CFTPServerColl accounts;
    std::u16string error;
    if (!nw::inet::DecodeAccountsImage(std::span(data, size), accounts, error)) {
        if (!accounts.IsEmpty() || error.empty()) std::abort();
        return 0;
    }
    const auto image = nw::inet::EncodeAccountsImage(accounts);
    CFTPServerColl again;
    if (!nw::inet::DecodeAccountsImage(image, again, error)) std::abort();
    if (nw::inet::EncodeAccountsImage(again) != image) std::abort();
    return 0;
}
