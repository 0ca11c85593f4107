// Where the files the program ships are found.
#pragma once

#include <filesystem>

namespace nw::app::ui
{

// The folder of the files the program ships (language templates, desktop files, samples): beside the
// executable when built, under share/nimbra-writer when installed.
[[nodiscard]] std::filesystem::path ShippedResourcesFolder();

} // namespace nw::app::ui
