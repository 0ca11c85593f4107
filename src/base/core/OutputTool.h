// A producer of output-pane text and how its lines lead to files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace nw
{

// Group numbers count the pattern's "(...)" groups from 0, as the producers register them (file 0,
// line 1, column 2); -1 means the pattern has no such group.
struct OutputTool {
    std::u16string name;
    std::u16string pattern; // the editor's pattern dialect; empty: the lines can't be followed
    std::int32_t fileGroup = 0;
    std::int32_t lineGroup = 1;
    std::int32_t columnGroup = 2;
    std::filesystem::path folder; // relative file names in the output are taken from here
};

} // namespace nw
