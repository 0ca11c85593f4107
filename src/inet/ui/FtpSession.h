// What an account does on its server, with the windows that go with it: connect (asking for the
// password when no keyring holds it), create a folder path, download and upload through the transfer
// dialog. All on the window thread; the data moves on the dialog's worker.
#pragma once

#include "base/core/Ask.h"
#include "inet/transfer/TransferJob.h"

#include <string>
#include <vector>

class wxWindow;

namespace nw::inet::ui
{

// A logged-in connection of the account, or nothing with the reason in `result`.
[[nodiscard]] std::unique_ptr<FtpConnection> ConnectAccount(
    CFTPServer& account, IAsk& ask, FtpResult& result);

// Creates the remote folder path on the kept connection; false when there is none or it failed
// (`account.m_strLastError` says why).
bool CreateDirectoryW(CFTPServer& account, std::u16string_view path);

// Downloads into `localPath` (made from the account's local folder when empty or relative, and handed
// back). True when the transfer dialog ended with OK, also when the user kept an existing local file.
// `serverCopy`, when given, receives the remote file as the server showed it (nothing when no data
// moved or the server would not tell).
bool DownloadFile(CFTPServer& account, wxWindow* parent, IAsk& ask, std::u16string_view remotePath,
    std::u16string& localPath, bool promptChoice, bool silent, bool keepConnection,
    std::optional<ServerCopy>* serverCopy = nullptr);
bool UploadFile(CFTPServer& account, wxWindow* parent, IAsk& ask, std::u16string_view remotePath,
    std::u16string_view localPath, bool prompt, std::optional<ServerCopy>* serverCopy = nullptr);
// What the server says about one file now, on the kept connection or a new one (not kept). False with
// `account.m_strLastError` set when the server could not be asked.
bool StatRemoteFile(CFTPServer& account, IAsk& ask, std::u16string_view remotePath, ServerCopy& copy);
bool UploadFiles(CFTPServer& account, wxWindow* parent, IAsk& ask, const std::vector<std::u16string>& entries,
    std::u16string_view targetFolder, bool askOverwrite, bool uploadSubfolders, bool folderAsUnit);

// The local copy of a remote file under the account's local folder (the temporary folder when it has
// none); with "remote directory as root" the remote directory's own part of the path is left out at a
// folder boundary. Empty for a remote path that would leave the local folder.
[[nodiscard]] std::u16string LocalCopyPath(
    const CFTPServer& account, std::u16string_view remotePath, IAsk* ask = nullptr);

} // namespace nw::inet::ui
