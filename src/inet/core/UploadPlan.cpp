// The multiple-upload planner.
#include "inet/core/UploadPlan.h"

#include <algorithm>
#include <system_error>

namespace nw::inet
{
namespace fs = std::filesystem;
namespace
{

bool IsFolderPattern(std::u16string_view entry)
{
    // Only a trailing '*' right after a separator makes a folder pattern; "a*" or a lone "*" is
    // taken as a file.
    return entry.size() >= 2 && entry.back() == u'*'
        && (entry[entry.size() - 2] == u'\\' || entry[entry.size() - 2] == u'/');
}

std::u16string TrimTarget(std::u16string_view target)
{
    // Trailing blanks, tabs and slashes go, so "/www/" gives "/www" and "/" gives "", whose jobs
    // then land at "/name".
    while (!target.empty() && std::u16string_view(u" \t\\/").find(target.back()) != std::u16string_view::npos)
        target.remove_suffix(1);
    return std::u16string(target);
}

struct Listing {
    std::vector<fs::path> files;
    std::vector<fs::path> folders;
};

Listing ListFolder(const fs::path& folder)
{
    Listing listing;
    std::error_code ec;
    // An error opening or stepping through the folder ends its listing quietly; entries read so
    // far are kept.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // An entry whose type cannot be read counts as a file.
        if (it->is_directory(typeError))
            listing.folders.push_back(it->path());
        else
            listing.files.push_back(it->path());
    }
    // Sorted by full path, which within one folder is name order.
    std::sort(listing.files.begin(), listing.files.end());
    std::sort(listing.folders.begin(), listing.folders.end());
    return listing;
}

void ExpandFolder(const UploadRequest& request, const std::u16string& target, const fs::path& folder,
    const std::u16string& subPath, int depth, std::vector<UploadJob>& jobs)
{
    std::u16string remoteFolder = target;
    // At the top a folder's files go straight into the target unless folderAsUnit gives them the
    // folder's name; below it subPath already holds the chain of names. Target "/www",
    // "C:\site\*", subfolder img: with the unit "/www/site/img", without it "/www/img".
    if (depth > 0 || (request.folderAsUnit && !subPath.empty())) remoteFolder += u"/" + subPath;
    const auto listing = ListFolder(folder);
    bool first = true;
    for (const auto& file : listing.files) {
        // Only a folder's first file carries firstInFolder; a folder without files adds no job at
        // all.
        jobs.push_back({ file, remoteFolder + u"/" + file.filename().u16string(), remoteFolder, first });
        first = false;
    }
    if (!request.uploadSubfolders) return;
    for (const auto& sub : listing.folders) {
        const auto name = sub.filename().u16string();
        // All files of a folder are planned before those of its subfolders, which follow in sorted
        // order.
        ExpandFolder(request, target, sub, subPath.empty() ? name : subPath + u"/" + name, depth + 1, jobs);
    }
}

} // namespace

std::vector<UploadJob> PlanMultipleUpload(const UploadRequest& request)
{
    std::vector<UploadJob> jobs;
    const auto target = TrimTarget(request.targetFolder);
    for (const auto& entry : request.entries) {
        if (entry.empty()) continue;
        if (!IsFolderPattern(entry)) {
            const fs::path local(entry);
            // A single file goes straight into the target and never asks for a folder to be made.
            jobs.push_back({ local, target + u"/" + local.filename().u16string(), target, false });
            continue;
        }
        std::u16string folderText = entry.substr(0, entry.size() - 2);
        const fs::path folder(folderText.empty() ? u"/" : folderText);
        // Without folderAsUnit the unit is empty, so the top level stays in the target.
        const auto unit = request.folderAsUnit ? folder.filename().u16string() : std::u16string();
        ExpandFolder(request, target, folder, unit, 0, jobs);
    }
    return jobs;
}

std::u16string MakeFolderPattern(const std::filesystem::path& folder)
{
    return (folder / u"*").u16string();
}

} // namespace nw::inet
