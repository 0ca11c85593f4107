// The program folder and the per-user data folder, with the fallback from one to the other.
#include "app/core/ProgramPaths.h"

#include "base/core/OsLayer.h"
#include "base/core/Paths.h"

#include <system_error>

namespace nw::app
{

namespace
{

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
        std::filesystem::create_directories(folder, error);
        if (!error && std::filesystem::is_directory(folder, error)) return Append(folder, {}, name);
    }
    return GetProgramFilePath(exeFolder, {}, name);
}

std::filesystem::path GetUserDataFilePath(
    const std::filesystem::path& subfolder, const std::filesystem::path& name)
{
    return GetUserDataFilePathIn(UserDataFolder(), ExecutablePath().parent_path(), subfolder, name);
}

} // namespace nw::app
