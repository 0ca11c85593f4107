// The shipped files: beside the program, under share/ when installed, in the build tree it runs from.
#include "app/ui/ShippedResources.h"

#include "app/core/ProgramPaths.h"

namespace nw::app::ui
{

std::filesystem::path ShippedResourcesFolder()
{
    const auto folders = ShippedResourceFolders(ExecutablePath().parent_path());
    std::error_code ignored;
    for (const auto& candidate : folders)
        if (std::filesystem::is_directory(candidate / "lex", ignored)) return candidate;
    // None found: the installed place, so that messages name where the files belong.
    return folders.size() > 1 ? folders[1] : std::filesystem::path();
}

} // namespace nw::app::ui
