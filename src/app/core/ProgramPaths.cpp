// The program folder and the per-user data folder, with the fallback from one to the other.
#include "app/core/ProgramPaths.h"

#include "base/core/OsLayer.h"
#include "base/core/Paths.h"

#include <fstream>
#include <string>
#include <system_error>

namespace nw::app
{

namespace
{

// Empty parts are skipped because appending an empty path adds a trailing separator.
std::filesystem::path Append(
    std::filesystem::path base, const std::filesystem::path& subfolder, const std::filesystem::path& name)
{
    if (!subfolder.empty()) base /= subfolder;
    if (!name.empty()) base /= name;
    return base;
}

} // namespace

const std::filesystem::path& ExecutablePath()
{
    // A function-local static, so the system is asked only once. Later calls return the same
    // object, whether it is empty or not.
    static const std::filesystem::path path = os::ExecutablePath();
    return path;
}

std::filesystem::path GetProgramFilePath(const std::filesystem::path& exeFolder,
    const std::filesystem::path& subfolder, const std::filesystem::path& name)
{
    return Append(exeFolder, subfolder, name);
}

std::filesystem::path GetUserDataFilePathIn(const std::filesystem::path& userDataFolder,
    const std::filesystem::path& exeFolder, const std::filesystem::path& subfolder,
    const std::filesystem::path& name)
{
    if (!userDataFolder.empty()) {
        const auto folder = Append(userDataFolder, subfolder, {});
        std::error_code error;
        // An error while creating the folders, or a non-folder already sitting at that name, sends
        // the caller to the program folder instead.
        std::filesystem::create_directories(folder, error);
        if (!error && std::filesystem::is_directory(folder, error)) return Append(folder, {}, name);
    }
    return GetProgramFilePath(exeFolder, {}, name);
}

std::filesystem::path GetUserDataFilePath(
    const std::filesystem::path& subfolder, const std::filesystem::path& name)
{
    // The program folder is the executable's parent; when the executable path is empty, so is that
    // folder.
    return GetUserDataFilePathIn(UserDataFolder(), ExecutablePath().parent_path(), subfolder, name);
}

std::optional<BuildTree> FindBuildTree(const std::filesystem::path& exeFolder)
{
    namespace fs = std::filesystem;
    if (exeFolder.empty()) return std::nullopt;
    fs::path folder = exeFolder;
    // The loop looks in exeFolder, its parent and its grandparent. The first marker found decides
    // the result, even when that marker is rejected.
    for (int level = 0; level < 3; ++level, folder = folder.parent_path()) {
        const fs::path marker = folder / kBuildTreeMarker;
        std::error_code error;
        const auto info = os::Stat(marker, os::Links::DontFollow, error);
        if (!info) {
            // A root folder is its own parent, so the search stops there rather than looking at
            // the same marker again.
            if (!folder.has_relative_path()) break;
            continue;
        }
        // A marker others may rewrite, or a link to one, could point the program at their files.
        if (info->kind != os::FileKind::Regular || (info->permissions & 022) != 0) return std::nullopt;
#ifndef _WIN32
        // Besides the current user, only owner 0 (the superuser) is accepted.
        if (info->owner != os::CurrentUser() && info->owner != 0) return std::nullopt;
#endif
        std::ifstream in(marker);
        BuildTree tree;
        // A later line with the same key replaces an earlier one, and other lines are ignored.
        // "resources=" is 10 characters long and "modules=" is 8.
        for (std::string line; std::getline(in, line);) {
            if (line.starts_with("resources=")) tree.resources = fs::u8path(line.substr(10));
            if (line.starts_with("modules=")) tree.modules = fs::u8path(line.substr(8));
        }
        // Both folders must be given and absolute; a marker that names only one of them yields
        // nothing.
        if (tree.resources.is_absolute() && tree.modules.is_absolute()) return tree;
        return std::nullopt;
    }
    return std::nullopt;
}

std::vector<std::filesystem::path> ShippedResourceFolders(const std::filesystem::path& exeFolder)
{
    std::vector<std::filesystem::path> folders;
    if (!exeFolder.empty()) {
        folders.push_back(exeFolder / "resources");
        folders.push_back(exeFolder.parent_path() / "share" / "nimbra-writer");
    }
    // With an empty exeFolder the list is empty, since FindBuildTree then gives nothing.
    if (const auto tree = FindBuildTree(exeFolder)) folders.push_back(tree->resources);
    return folders;
}

} // namespace nw::app
