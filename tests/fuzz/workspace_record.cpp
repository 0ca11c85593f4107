// A workspace record as the settings store or a workspace file hands it over; what reads back is
// written again and must read back the same. The same bytes are then read as a whole workspace file
// (record and frame state).
#include "workspace/core/WorkspaceFile.h"
#include "workspace/core/WorkspaceRecord.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace nw::workspace;
    const std::span<const std::uint8_t> input(data, size);
    (void)DecodeWorkspaceFile(input);
    const auto record = WorkspaceRecordFromBytes(input);
    if (!record) return 0;
    const auto bytes = WorkspaceRecordBytes(*record);
    const auto again = WorkspaceRecordFromBytes(bytes);
    if (!again || again->entries != record->entries || again->activeFile != record->activeFile) std::abort();
    return 0;
}
