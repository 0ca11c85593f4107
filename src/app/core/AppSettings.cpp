// Reads of start-up settings that need more than their default.
#include "app/core/AppSettings.h"

#include <algorithm>

namespace nw::app {

std::int32_t ReadMruCount(const ISettingsStore& store)
{
    return std::clamp(Read(store, keys::MRUCount), std::int32_t{0}, kMaxMruCount);
}

} // namespace nw::app
