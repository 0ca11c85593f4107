// The internet library's descriptor.
#include "inet/core/InetDescriptor.h"

#include "inet/core/FtpServer.h"
#include "inet/core/HttpDownload.h"
#include "inet/core/UploadList.h"

namespace nw::inet
{
namespace
{

// All three commands are always enabled and their keys act at frame scope.
constexpr CommandInfo kCommands[] = {
    { cmd::FtpAccounts, u"F&TP Accounts...", u"", EnableRule::Always, KeyScope::Frame },
    { cmd::OpenHttpFile, u"Open HTTP File...", u"", EnableRule::Always, KeyScope::Frame },
    { cmd::UploadFilesToFtp, u"Upload Files To FTP Server...", u"", EnableRule::Always, KeyScope::Frame },
};

// Only the command's prompt joins the program's table: the library's numbered texts overlap the
// program's ids and stay in a table of their own (InetStrings).
constexpr StringEntry kStrings[] = {
    { StrId { cmd::FtpAccounts.value }, u"Add, change and remove the FTP server accounts\nFTP Accounts" },
    { StrId { cmd::OpenHttpFile.value }, u"Download a file from a web server and open it\nOpen HTTP File" },
    { StrId { cmd::UploadFilesToFtp.value },
        u"Upload local files and folders to an FTP server\nUpload Files To FTP Server" },
};

// All three go to the "file" menu and share the value 40; they differ only in the third value.
constexpr MenuContribution kMenuEntries[] = {
    { "file", 40, 30, MenuEntryKind::Command, cmd::FtpAccounts },
    { "file", 40, 5, MenuEntryKind::Command, cmd::OpenHttpFile },
    { "file", 40, 15, MenuEntryKind::Command, cmd::UploadFilesToFtp },
};

} // namespace

// Function-local statics are built once, on the first call, with thread-safe initialisation, so
// the returned reference and the arrays it points into stay valid for the rest of the run.
const SubsystemDescriptor& Descriptor()
{
    static const NamedCommandTable kTables[] = { { u"internet", kCommands } };
    static const StringTableView kStringTables[] = { kStrings };
    // The rows list the three account keys (including the copy kept of an unreadable entry), the
    // seven HTTP keys (including the password key that is always written empty) and the eight
    // upload keys.
    static const SettingRow kSettings[] = {
        RowOf(kAccountsKey),
        RowOf(kUnreadableKey),
        RowOf(kSecureKey),
        RowOf(http_keys::Url),
        RowOf(http_keys::File),
        RowOf(http_keys::Username),
        RowOf(http_keys::Password),
        RowOf(http_keys::UserAgent),
        RowOf(http_keys::PromptForFileOverwrite),
        RowOf(http_keys::OpenFile),
        RowOf(upload_keys::FileList),
        RowOf(upload_keys::RemoteDirectory),
        RowOf(upload_keys::AskForOverwrites),
        RowOf(upload_keys::UploadSubfolders),
        RowOf(upload_keys::FolderAsUnit),
        RowOf(upload_keys::PathWidth),
        RowOf(upload_keys::NameWidth),
        RowOf(upload_keys::LastAccessedServer),
    };
    // The library makes no menus and no toolbar entries of its own; its three entries go into the
    // existing "file" menu.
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
