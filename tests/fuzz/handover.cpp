// The request a second instance sends the running one: any text received as a request, and any bytes
// as the path a sender hands over. A received path is absolute or an address and holds no NUL, CR or
// LF, and whatever a sender can write, the receiver reads back as the same path.
#include "app/core/Handover.h"
#include "fuzz/FuzzInput.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace
{

namespace fs = std::filesystem;

void CheckSentAsRead(const fs::path& path, const fs::path& currentFolder)
{
    const auto request = nw::app::FormatOpenCommand(path, currentFolder);
    if (!request) return;
    const auto received = nw::app::ParseOpenCommand(*request);
    if (!received || *received != nw::app::MakeHandOverPath(path, currentFolder)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = nw::fuzz::AsBytes(data, size);
    if (const auto path = nw::app::ParseOpenCommand(nw::fuzz::AsText(bytes))) {
        if (!path->is_absolute() && !nw::app::IsDocumentAddress(*path)) std::abort();
        if (path->native().find_first_of(std::string_view("\0\r\n", 3)) != std::string::npos) std::abort();
        CheckSentAsRead(*path, "/");
    }
    CheckSentAsRead(fs::path(std::string(bytes)), "/fuzz/cwd");
    return 0;
}
