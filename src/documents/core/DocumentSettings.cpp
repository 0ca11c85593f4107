// Readings of the document's settings that clamp what a hand-edited settings file may hold.
#include "documents/core/DocumentSettings.h"

#include <algorithm>

namespace nw::documents
{

std::int32_t ReadRecentFileCount(const ISettingsStore& store)
{
    return std::clamp(Read(store, keys::MRUCount), 0, kMaxRecentFiles);
}

CodePage ReadAnsiCodePage(const ISettingsStore& store)
{
    return CodePageFromNumber(Read(store, keys::AnsiCodePage)).value_or(kDefaultAnsiCodePage);
}

std::uint64_t ReadLargeFileThreshold(const ISettingsStore& store)
{
    std::int32_t megabytes = Read(store, keys::LargeFileThreshold);
    if (megabytes < 1 || megabytes > 2047) megabytes = keys::LargeFileThreshold.defaultValue;
    return static_cast<std::uint64_t>(megabytes) << 20;
}

} // namespace nw::documents
