// Reads of start-up settings that need more than their default.
#include "app/core/AppSettings.h"

#include "documents/core/DocumentSettings.h"

#include <algorithm>

namespace nw::app
{

std::int32_t ReadMruCount(const ISettingsStore& store)
{
    static_assert(kMaxMruCount == documents::kMaxRecentFiles);
    return documents::ReadRecentFileCount(store);
}

} // namespace nw::app
