// Scratch names created exclusively, so a planted file or link can never take a document's copy.
#include "documents/core/ScratchFiles.h"

#include "base/core/OsLayer.h"
#include "base/core/Paths.h"
#include "base/core/StringTable.h"
#include "base/core/Utf16.h"
#include "documents/core/DocumentPath.h"

#include <random>

namespace nw::documents
{
namespace
{

// The first attempt uses the plain name; the remaining 63 use random marks.
constexpr int kDownloadNameAttempts = 64;

// Creates `path` only when nothing (not even a dangling link) is there yet.
bool CreateExclusively(const fs::path& path, std::error_code& error)
{
    return os::CreateExclusively(path, error).IsOpen();
}

std::uint32_t DefaultRandom()
{
    // One engine per thread, seeded once on that thread's first call, so no lock is needed.
    static thread_local std::mt19937 engine { std::random_device {}() };
    return engine();
}

} // namespace

std::optional<fs::path> CreatePreviewCopy(
    const fs::path& documentPath, std::u16string_view defaultExtension, std::error_code& error)
{
    std::string extension;
    if (!documentPath.empty()) {
        // A titled document without an extension gets a copy without one; the default extension is
        // used only for an untitled document.
        extension = documentPath.extension().string();
    } else {
        // Example: u".html" and u"html" both give ".html"; an empty default gives ".txt".
        if (defaultExtension.starts_with(u'.')) defaultExtension.remove_prefix(1);
        extension = ".";
        extension += defaultExtension.empty() ? std::string("txt") : Utf16ToUtf8(defaultExtension);
    }
    // A bare file name with no folder part goes straight to the private temporary folder.
    if (!documentPath.empty() && documentPath.has_parent_path()) {
        if (auto made = CreateUniqueFile(documentPath.parent_path(), "nbf", extension, error)) return made;
    }
    // An untitled document, or a folder we may not write to: the preview still works, from our own folder.
    const auto temp = PrivateTempFolder(error);
    // The error from PrivateTempFolder is what the caller sees; an earlier failure beside the
    // document is overwritten.
    if (!temp) return std::nullopt;
    return CreateUniqueFile(*temp, "nbf", extension, error);
}

std::optional<fs::path> CreateDownloadCopy(
    std::u16string_view remoteUrl, const fs::path& folder, const NameRandom& random, std::error_code& error)
{
    fs::path where = folder;
    if (where.empty()) {
        const auto temp = PrivateTempFolder(error);
        if (!temp) return std::nullopt;
        where = *temp;
    }
    const auto slash = remoteUrl.rfind(u'/');
    std::u16string segment = MakePathNameValidAndPretty(
        slash == remoteUrl.npos ? remoteUrl : remoteUrl.substr(slash + 1), kPrettyName, u'-');
    if (segment.empty()) segment = u"download";
    // The split is at the last dot: "a.tar.gz" gives name "a.tar" and ext ".gz".
    const auto dot = segment.rfind(u'.');
    const std::u16string name = segment.substr(0, dot == segment.npos ? segment.size() : dot);
    const std::u16string ext = dot == segment.npos ? std::u16string() : segment.substr(dot);

    fs::path candidate = where / PathFromText(name + ext);
    for (int attempt = 0; attempt < kDownloadNameAttempts; ++attempt) {
        if (CreateExclusively(candidate, error)) return candidate;
        // Only an existing name is worth another try; any other error ends the search at once.
        if (error != std::errc::file_exists) return std::nullopt;
        // The remainder keeps the mark in 0..0xFFFF even when an injected generator returns more.
        const std::uint32_t value = (random ? random() : DefaultRandom()) % 65536;
        // Example: value 31 formats as ".  1F" (two padding spaces), giving "name.  1F.ext".
        const std::u16string mark = FormatPrintf(u".%4X", { static_cast<std::int64_t>(value) });
        candidate = where / PathFromText(name + mark + ext);
    }
    return std::nullopt;
}

std::optional<fs::path> CreateDownloadCopy(std::u16string_view remoteUrl, std::error_code& error)
{
    // An empty folder means the private temporary folder, and a null generator means
    // DefaultRandom.
    return CreateDownloadCopy(remoteUrl, {}, nullptr, error);
}

bool LiesInFolder(const fs::path& file, const fs::path& folder)
{
    if (file.empty() || folder.empty()) return false;
    fs::path normal = folder.lexically_normal();
    // The root itself ("/") has no relative path and is kept as it is.
    if (!normal.has_filename() && normal.has_relative_path())
        normal = normal.parent_path(); // "a/b/" is "a/b"
    // Only direct children match: "a/b/c/d.txt" is not in "a/b", while "a/./b/x" is, after lexical
    // normalising. Links are not resolved.
    return PathsEqual(file.lexically_normal().parent_path(), normal);
}

} // namespace nw::documents
