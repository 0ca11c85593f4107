// Scratch files of a document: the preview copy and the local copy of a document first saved to FTP.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <system_error>

namespace nw::documents
{

namespace fs = std::filesystem;

// The preview copy "nbfXXXXXX<ext>" beside the document (in the private temporary folder for an
// untitled one, or when the document's folder can't take a new file). <ext> is the document's
// extension, else "." + the template's default extension, else ".txt". The file is created empty
// (mode 0600) and left in place: holding the name keeps anyone else from planting a file or a link
// under it before the preview writes there. The document deletes it when its path changes or it closes.
[[nodiscard]] std::optional<fs::path> CreatePreviewCopy(
    const fs::path& documentPath, std::u16string_view defaultExtension, std::error_code& error);

// Gives a value in 0..0xFFFF for the name of a download copy; replaceable in tests.
using NameRandom = std::function<std::uint32_t()>;

// The local working copy of an untitled document saved straight to an FTP address, in `folder` (the
// private temporary folder when empty): the address's last segment as "name.ext", or when that
// exists "name.XXXX.ext" with XXXX a random 16-bit value as "%4X" (upper-case hex, padded with
// spaces). The file is created exclusively, so two documents never share one copy.
[[nodiscard]] std::optional<fs::path> CreateDownloadCopy(
    std::u16string_view remoteUrl, const fs::path& folder, const NameRandom& random, std::error_code& error);
[[nodiscard]] std::optional<fs::path> CreateDownloadCopy(
    std::u16string_view remoteUrl, std::error_code& error);

// True when `file` sits directly in `folder` (the platform's path equality, nothing read from disk).
[[nodiscard]] bool LiesInFolder(const fs::path& file, const fs::path& folder);

} // namespace nw::documents
