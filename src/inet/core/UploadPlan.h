// The job list of a multiple upload: files as given, folder patterns ("folder/*") expanded.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace nw::inet
{

struct UploadJob {
    std::filesystem::path localPath;
    std::u16string remotePath;
    std::u16string remoteFolder;
    bool firstInFolder = false; // the remote folder is created before this job
    friend bool operator==(const UploadJob&, const UploadJob&) = default;
};

struct UploadRequest {
    std::vector<std::u16string> entries; // files and folder patterns (a path ending in "\*" or "/*")
    std::u16string targetFolder;
    bool uploadSubfolders = true;
    bool folderAsUnit = true; // a folder's files go under a remote folder named like it
};

// Files of a folder in name order (the platform's own order differs between file systems; name
// order keeps plans repeatable). Dot entries are never listed.
[[nodiscard]] std::vector<UploadJob> PlanMultipleUpload(const UploadRequest& request);

// "folder" + the native separator + "*".
[[nodiscard]] std::u16string MakeFolderPattern(const std::filesystem::path& folder);

} // namespace nw::inet
