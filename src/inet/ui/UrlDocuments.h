// Documents named by address: the account an "ftp://<account>/path" address names (with the Missing
// FTP Account dialog when there is none of that name), and the open and save entry points that the
// program's File commands and the file dialogs call.
#pragma once

#include "inet/core/FtpServer.h"
#include "inet/ui/ZelInetApi.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class wxDocument;

namespace nw::inet::ui
{

// The account of an FTP address, or null. `remotePath` receives the address's server path, decoded
// once. `created` is set to 0: the account belongs to the collection and is only lent. A host without
// angle brackets is told (string 169); a name no account carries opens the Missing FTP Account
// dialog, and the account picked there is returned.
ZELINET_API CFTPServerColl::Ptr GetURLServerObject(
    std::u16string_view address, std::u16string& remotePath, int& created);

// Opens a document by address: a local path or file address as a document, an FTP address by
// downloading it into the account's local folder, any other scheme (or anything, with
// `openWithShell`) through the desktop. True when a document was opened or the desktop took it.
ZELINET_API bool OpenURLDocument(std::u16string_view address, bool openWithShell);

// Saves `document` to `localPath` (empty: its own path) and, with an FTP address, uploads it there;
// the document then carries "address?local copy" as its path name. A file address as `localPath`
// names a local file; any other address there is refused. Without an address an unmodified document
// is written only with `force`. With `prompt` the upload asks before it replaces a file on the server.
// A read-only local copy is refused with a message, nothing written. True when everything asked for
// succeeded.
ZELINET_API bool SaveURLDocument(wxDocument* document, std::u16string_view address,
    std::u16string_view localPath, bool force, bool prompt);

// Test aid: answers for the Missing FTP Account dialog (the missing name and the address in, the
// chosen account's name or nothing out). Empty: the dialog.
using MissingAccountChooser
    = std::function<std::optional<std::u16string>(std::u16string_view name, std::u16string_view address)>;
void SetMissingAccountChooser(MissingAccountChooser chooser);

// True while a SaveURLDocument call that asked for it uploads: the upload asks before replacing.
[[nodiscard]] bool AskBeforeReplacingOnUpload() noexcept;

// The ask port the library's questions go through: the registered one, else the shell's.
[[nodiscard]] IAsk& LibraryAsk();

} // namespace nw::inet::ui
