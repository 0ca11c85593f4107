// The search subsystem's descriptor.
#include "search/core/SearchDescriptor.h"

#include "search/core/FindInFilesSettings.h"
#include "search/core/SearchStrings.h"

namespace nw::search
{
namespace
{

// The find tool, after the standard tools; its command (Activate Find Tool) is the editor's.
constexpr ToolbarContribution kToolbarEntries[] = {
    { .toolbar = "standard", .group = 50, .order = 10, .command = CmdId { 30101 }, .slot = "find-tool" },
};

} // namespace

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
        .toolbarEntries = kToolbarEntries,
    };
    return descriptor;
}

} // namespace nw::search
