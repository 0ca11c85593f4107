// Addresses and remote paths: names a server lists become local copy paths, and addresses come from
// workspaces, links and the user. The first byte holds the flags, the text runs up to the first line
// break as the remote path and after it as the account's remote folder. A local copy never lands
// outside the account's folder, an escaped path decodes back to itself, and a file address never
// names a path holding NUL.
#include "base/core/Utf16.h"
#include "fuzz/FuzzInput.h"
#include "inet/core/UrlAddress.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace fs = std::filesystem;
    using namespace nw::inet;
    if (size == 0) return 0;
    const bool remoteDirAsRoot = (data[0] & 1) != 0;
    const std::u16string text = nw::fuzz::AsText(nw::fuzz::AsBytes(data + 1, size - 1));
    const std::u16string_view all(text);
    const auto cut = all.find(u'\n');
    const std::u16string_view remotePath = all.substr(0, cut);
    const std::u16string_view remoteDir
        = cut == std::u16string_view::npos ? std::u16string_view {} : all.substr(cut + 1);

    const fs::path root("/fuzz/root");
    if (const auto local = LocalCopyPathBelow(root, remotePath, remoteDir, remoteDirAsRoot)) {
        const fs::path below = local->lexically_normal().lexically_relative(root);
        if (below.empty() || *below.begin() == "..") std::abort();
    }

    const std::u16string escaped = EscapeAddressPath(remotePath);
    if (PercentDecodeOnce(nw::Utf16ToUtf8(escaped)) != nw::Utf16ToUtf8(remotePath)) std::abort();
    (void)ClassifyAddress(all);
    (void)BuildFtpAddress(remoteDir, remotePath);
    if (const auto path = FileAddressToLocalPath(all)) {
        if (path->find(u'\0') != std::u16string::npos) std::abort();
    }
    (void)GetPathCommonPrefixLength(remotePath, remoteDir);
    return 0;
}
