// Where the program's own files and the user's data files live.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace nw::app
{

// The running executable's full path, resolved once (links followed); empty when the system won't say.
[[nodiscard]] const std::filesystem::path& ExecutablePath();

// The executable's folder, then the optional subfolder, then the optional file name.
[[nodiscard]] std::filesystem::path GetProgramFilePath(const std::filesystem::path& exeFolder,
    const std::filesystem::path& subfolder = {}, const std::filesystem::path& name = {});

// The user's data folder (nw::UserDataFolder()), then the optional subfolder, then the optional file
// name. The folder chain up to the subfolder is created. When that fails the result is the program
// folder with the same file name and no subfolder, so the caller still finds shipped files.
[[nodiscard]] std::filesystem::path GetUserDataFilePath(
    const std::filesystem::path& subfolder = {}, const std::filesystem::path& name = {});

// The same with both folders given; an empty `userDataFolder` means it couldn't be determined.
[[nodiscard]] std::filesystem::path GetUserDataFilePathIn(const std::filesystem::path& userDataFolder,
    const std::filesystem::path& exeFolder, const std::filesystem::path& subfolder,
    const std::filesystem::path& name);

// A program run from its build tree finds its modules and shipped files there: the build leaves
// kBuildTreeMarker at the top of the tree, naming both folders ("resources=..." and "modules=..."
// lines). The marker is looked for in the program's own folder and the two above it, and only taken
// when no one but its owner may change it. An installed program has none, so it loads modules and
// resources from its installation folders only.
inline constexpr const char* kBuildTreeMarker = "nimbra-build-tree.txt";
struct BuildTree {
    std::filesystem::path resources;
    std::filesystem::path modules;
};
[[nodiscard]] std::optional<BuildTree> FindBuildTree(const std::filesystem::path& exeFolder);

// The folders shipped files are looked for in, in order: beside the program, the installed share
// folder, then the build tree's resources when the program runs from one.
[[nodiscard]] std::vector<std::filesystem::path> ShippedResourceFolders(
    const std::filesystem::path& exeFolder);

} // namespace nw::app
