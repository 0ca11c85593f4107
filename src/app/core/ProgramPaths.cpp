// The program folder and the per-user data folder, with the fallback from one to the other.
#include "app/core/ProgramPaths.h"

#include "base/core/Paths.h"

#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace nw::app {

namespace {

std::filesystem::path FindExecutablePath()
{
#ifdef _WIN32
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) return std::filesystem::path(buffer.substr(0, n));
        if (buffer.size() >= 32768) return {};
        buffer.resize(buffer.size() * 2);
    }
#else
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : path;
#endif
}

std::filesystem::path Append(std::filesystem::path base, const std::filesystem::path& subfolder,
                             const std::filesystem::path& name)
{
    if (!subfolder.empty()) base /= subfolder;
    if (!name.empty()) base /= name;
    return base;
}

} // namespace

const std::filesystem::path& ExecutablePath()
{
    static const std::filesystem::path path = FindExecutablePath();
    return path;
}

std::filesystem::path GetProgramFilePath(const std::filesystem::path& exeFolder,
                                         const std::filesystem::path& subfolder, const std::filesystem::path& name)
{
    return Append(exeFolder, subfolder, name);
}

std::filesystem::path GetUserDataFilePathIn(const std::filesystem::path& userDataFolder,
                                            const std::filesystem::path& exeFolder,
                                            const std::filesystem::path& subfolder, const std::filesystem::path& name)
{
    if (!userDataFolder.empty()) {
        const auto folder = Append(userDataFolder, subfolder, {});
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (!error && std::filesystem::is_directory(folder, error)) return Append(folder, {}, name);
    }
    return GetProgramFilePath(exeFolder, {}, name);
}

std::filesystem::path GetUserDataFilePath(const std::filesystem::path& subfolder, const std::filesystem::path& name)
{
    return GetUserDataFilePathIn(UserDataFolder(), ExecutablePath().parent_path(), subfolder, name);
}

} // namespace nw::app
