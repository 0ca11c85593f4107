// The shipped files: beside the program in the build tree, under share/ when installed.
#include "app/ui/ShippedResources.h"

#include "app/core/ProgramPaths.h"

namespace nw::app::ui
{

std::filesystem::path ShippedResourcesFolder()
{
    const auto exeFolder = ExecutablePath().parent_path();
    std::error_code ignored;
    for (const auto& candidate :
        { exeFolder / "resources", exeFolder.parent_path() / "share" / "nimbra-writer" })
        if (std::filesystem::is_directory(candidate / "lex", ignored)) return candidate;
    return std::filesystem::path(NW_SOURCE_RESOURCES);
}

} // namespace nw::app::ui
