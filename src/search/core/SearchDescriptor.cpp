// The search subsystem's descriptor.
#include "search/core/SearchDescriptor.h"

#include "search/core/FindInFilesSettings.h"
#include "search/core/SearchStrings.h"

namespace nw::search
{

const SubsystemDescriptor& Descriptor()
{
    static const StringTableView kStrings[] = { SearchStrings() };
    static const SettingRow kSettings[] = {
        RowOf(keys::What),
        RowOf(keys::Filter),
        RowOf(keys::Folder),
        RowOf(keys::Scope),
        RowOf(keys::Case),
        RowOf(keys::Word),
        RowOf(keys::FindWhatEntries),
        RowOf(keys::FilterEntries),
        RowOf(keys::FolderEntries),
    };
    static const SubsystemDescriptor descriptor {
        .name = u"search",
        .commands = {},
        .strings = kStrings,
        .settings = kSettings,
        .menus = {},
        .menuEntries = {},
        .toolbarEntries = {},
    };
    return descriptor;
}

} // namespace nw::search
