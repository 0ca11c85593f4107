// Account operations with their windows.
#include "inet/ui/FtpSession.h"

#include "base/core/Utf16.h"
#include "inet/core/InetStrings.h"
#include "inet/core/RemotePath.h"
#include "inet/ui/TransferDialog.h"

#include <wx/confbase.h>
#include <wx/filefn.h>
#include <wx/utils.h>

#include <cstdlib>
#include <filesystem>

namespace nw::inet::ui
{
namespace fs = std::filesystem;

std::unique_ptr<FtpConnection> ConnectAccount(CFTPServer& account, IAsk& ask, FtpResult& result)
{
    // Each connection attempt builds this secret prompt and calls it with the account;
    // OpenConnection decides, using the stored credentials, whether to call it.
    const auto prompt = [&ask](const CFTPServer& a) -> std::optional<std::u16string> {
        NamePrompt p;
        p.caption = std::u16string(InetStr(str::PasswordCaption));
        p.label = FormatInet(str::PasswordPrompt, a.m_strUser, a.m_strServer);
        p.secret = true;
        return ask.AskName(p);
    };
    return OpenConnection(account, GetAccountStorage().credentials, prompt, result);
}

namespace
{

FtpConnection* Kept(CFTPServer& account)
{
    // Only a connection kept on the account that is an FtpConnection counts; anything else gives
    // nullptr.
    return dynamic_cast<FtpConnection*>(account.m_pConnection.get());
}

void ReportConnectFailure(
    CFTPServer& account, IAsk& ask, const FtpResult& result, std::u16string_view operation)
{
    auto text = ErrorText(str::TransferFailed, result);
    // The stored error is cut to 1024 characters; the report gets the full text.
    account.m_strLastError = text.substr(0, 1024);
    ReportClassError(ask, u"CFTPServer", operation, text);
}

} // namespace

bool CreateDirectoryW(CFTPServer& account, std::u16string_view path)
{
    auto* connection = Kept(account);
    // This never connects: with no kept connection it returns false and leaves m_strLastError
    // unchanged.
    if (!connection) return false;
    const auto result = connection->CreateDirectory(path);
    if (!result.Ok()) account.m_strLastError = ErrorText(str::UploadFailed, result);
    return result.Ok();
}

std::u16string LocalCopyPath(const CFTPServer& account, std::u16string_view remotePath, IAsk* ask)
{
    // A refused path comes back empty, which DownloadFile treats as refusal.
    return account.GetLocalFilePath(remotePath, ask).value_or(std::u16string {});
}

bool DownloadFile(CFTPServer& account, wxWindow* parent, IAsk& ask, std::u16string_view remotePath,
    std::u16string& localPath, bool promptChoice, bool silent, bool keepConnection,
    std::optional<ServerCopy>* serverCopy)
{
    if (serverCopy) serverCopy->reset();
    // An absolute local path is used as given; an empty or relative one is replaced and handed
    // back.
    if (localPath.empty() || fs::path(localPath).is_relative()) {
        localPath = LocalCopyPath(account, remotePath, &ask);
        if (localPath.empty()) {
            // Refused before anything reaches the server: the copy would land outside the folder.
            account.m_strLastError = FormatInet(str::NoLocalCopy, remotePath);
            ReportClassError(ask, u"CFTPServer", u"DownloadFile", account.m_strLastError);
            return false;
        }
    }
    FtpResult result;
    // `opened` owns a connection made only for this call; `connection` points at either the kept
    // one or this one.
    std::unique_ptr<FtpConnection> opened;
    FtpConnection* connection = Kept(account);
    if (!connection) {
        opened = ConnectAccount(account, ask, result);
        if (!opened) {
            // A cancelled login stays silent; other failures are stored and reported.
            if (result.error != FtpError::Cancelled)
                ReportConnectFailure(account, ask, result, u"DownloadFile");
            return false;
        }
        connection = opened.get();
    }
    account.m_strLastError.clear();
    const fs::path local(localPath);
    std::error_code ec;
    // Errors in creating the folders land in ec and do not stop the download.
    if (local.has_parent_path()) fs::create_directories(local.parent_path(), ec);
    bool ok = true;
    // The user is asked only when the effective prompt setting says so and the local file exists.
    if (EffectivePrompt(account.m_nPromptLocalExists, promptChoice) && fs::exists(local, ec)) {
        Question q;
        q.text = FormatInet(str::ReplaceFile, localPath);
        q.buttons = AskButtons::YesNo;
        q.icon = AskIcon::Question;
        q.id = StrId { str::ReplaceFile };
        // No: the caller works with the local file as it is.
        if (ask.Ask(q) != AskAnswer::Yes) connection = nullptr;
    }
    if (connection) {
        TransferRequest request;
        request.download = true;
        request.remotePath = std::u16string(remotePath);
        request.localPath = local;
        request.binary = account.IsBinary();
        CFTPTransferDlg dialog(parent, ask, *connection, request, account.m_strServer, silent);
        // With no transfer, ok stays true and the error and server copy are left as cleared above.
        ok = dialog.ShowModal() == wxID_OK;
        account.m_strLastError = dialog.Error().substr(0, 1024);
        if (ok && serverCopy) *serverCopy = dialog.Outcome().serverCopy;
    }
    if (keepConnection) {
        // With keepConnection, only a connection opened here is moved onto the account; one
        // already kept stays. Without it, the account's connection is dropped, even one kept
        // before the call.
        if (opened) account.m_pConnection = std::move(opened);
    } else {
        account.m_pConnection.reset();
    }
    return ok;
}

bool UploadFile(CFTPServer& account, wxWindow* parent, IAsk& ask, std::u16string_view remotePath,
    std::u16string_view localPath, bool prompt, std::optional<ServerCopy>* serverCopy)
{
    if (serverCopy) serverCopy->reset();
    FtpResult result;
    // Upload always logs in anew; the connection is local and is freed when the function returns.
    auto connection = ConnectAccount(account, ask, result);
    if (!connection) {
        if (result.error != FtpError::Cancelled) ReportConnectFailure(account, ask, result, u"UploadFile");
        return false;
    }
    TransferRequest request;
    request.download = false;
    request.remotePath = std::u16string(remotePath);
    request.localPath = fs::path(localPath);
    request.binary = account.IsBinary();
    request.promptOverwrite = prompt;
    CFTPTransferDlg dialog(parent, ask, *connection, request, account.m_strServer, false);
    const bool ok = dialog.ShowModal() == wxID_OK;
    account.m_strLastError = dialog.Error().substr(0, 1024);
    // The server copy is handed back only when nothing was skipped.
    if (ok && serverCopy && dialog.Outcome().skipped.empty()) *serverCopy = dialog.Outcome().serverCopy;
    return ok;
}

bool StatRemoteFile(CFTPServer& account, IAsk& ask, std::u16string_view remotePath, ServerCopy& copy)
{
    const auto path = ServerPath(remotePath);
    // A path that ServerPath rejects fails before any connection is made.
    if (!path) {
        account.m_strLastError = std::u16string(InetStr(str::BadRemotePath));
        return false;
    }
    FtpResult result;
    std::unique_ptr<FtpConnection> opened;
    FtpConnection* connection = Kept(account);
    if (!connection) {
        opened = ConnectAccount(account, ask, result);
        if (!opened) {
            // Unlike the transfers, this failure is only stored, not shown.
            account.m_strLastError = ErrorText(str::TransferFailed, result).substr(0, 1024);
            return false;
        }
        connection = opened.get();
    }
    result = connection->Stat(*path, copy);
    if (!result.Ok()) account.m_strLastError = ErrorText(str::OpenRemoteFailed, result).substr(0, 1024);
    return result.Ok();
}

bool UploadFiles(CFTPServer& account, wxWindow* parent, IAsk& ask, const std::vector<std::u16string>& entries,
    std::u16string_view targetFolder, bool askOverwrite, bool uploadSubfolders, bool folderAsUnit)
{
    FtpResult result;
    // A connection opened here is parked on the account for the dialog and dropped at the end; a
    // connection already kept stays.
    const bool openedHere = Kept(account) == nullptr;
    if (openedHere) {
        auto connection = ConnectAccount(account, ask, result);
        if (!connection) {
            if (result.error != FtpError::Cancelled)
                ReportConnectFailure(account, ask, result, u"Upload Multiple Files");
            return false;
        }
        account.m_pConnection = std::move(connection);
    }
    auto* connection = Kept(account);
    // The target folder is created before any transfer; a failure is told and stops before the
    // dialog.
    const auto made = connection->CreateDirectory(targetFolder);
    if (!made.Ok()) {
        Tell(ask, ErrorText(str::UploadFailed, made), AskIcon::Error);
        return false;
    }
    TransferRequest request;
    request.download = false;
    request.remotePath = std::u16string(targetFolder);
    request.binary = account.IsBinary();
    request.promptOverwrite = askOverwrite;
    request.jobs
        = PlanMultipleUpload({ entries, std::u16string(targetFolder), uploadSubfolders, folderAsUnit });
    // createFolders asks the transfer to make the subfolders its planned jobs need.
    request.createFolders = true;
    bool ok = false;
    {
        CFTPTransferDlg dialog(parent, ask, *connection, request, account.m_strServer, false);
        ok = dialog.ShowModal() == wxID_OK;
        account.m_strLastError = dialog.Error().substr(0, 1024);
    }
    if (openedHere) account.m_pConnection.reset();
    return ok;
}

} // namespace nw::inet::ui
