// The settings store the program installed, with an in-memory stand-in before that.
#include "base/ui/AppServices.h"

namespace nw::ui {
namespace {
ISettingsStore* g_store = nullptr;
}

ISettingsStore& AppSettings()
{
    static MemorySettingsStore fallback;
    return g_store ? *g_store : fallback;
}

void SetAppSettings(ISettingsStore* store)
{
    g_store = store;
}

} // namespace nw::ui
