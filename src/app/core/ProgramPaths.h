// Where the program's own files and the user's data files live.
#pragma once

#include <filesystem>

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

} // namespace nw::app
