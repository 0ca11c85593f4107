// The internet library's descriptor.
#include "inet/core/InetDescriptor.h"

#include "inet/core/FtpServer.h"

namespace nw::inet
{
namespace
{

constexpr CommandInfo kCommands[] = {
    { cmd::FtpAccounts, u"F&TP Accounts...", u"", EnableRule::Always, KeyScope::Frame },
};

// Only the command's prompt joins the program's table: the library's numbered texts overlap the
// program's ids and stay in a table of their own (InetStrings).
constexpr StringEntry kStrings[] = {
    { StrId { cmd::FtpAccounts.value }, u"Add, change and remove the FTP server accounts\nFTP Accounts" },
};

constexpr MenuContribution kMenuEntries[] = {
    { "file", 40, 30, MenuEntryKind::Command, cmd::FtpAccounts },
};

} // namespace

const SubsystemDescriptor& Descriptor()
{
    static const NamedCommandTable kTables[] = { { u"internet", kCommands } };
    static const StringTableView kStringTables[] = { kStrings };
    static const SettingRow kSettings[] = {
        RowOf(kAccountsKey),
        RowOf(kUnreadableKey),
        RowOf(kSecureKey),
    };
    static const SubsystemDescriptor descriptor {
        .name = u"internet",
        .commands = kTables,
        .strings = kStringTables,
        .settings = kSettings,
        .menus = {},
        .menuEntries = kMenuEntries,
        .toolbarEntries = {},
    };
    return descriptor;
}

} // namespace nw::inet
