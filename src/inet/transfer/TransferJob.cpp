// The transfer worker's steps.
#include "inet/transfer/TransferJob.h"

#include "base/core/Utf16.h"
#include "inet/core/InetStrings.h"
#include "inet/core/RemotePath.h"

namespace nw::inet
{
namespace
{

// A cancel becomes Cancelled with no message. A bad path gets its fixed message, because it has no
// server reply to show.
TransferOutcome Fail(std::int32_t stringId, const FtpResult& result)
{
    TransferOutcome outcome;
    outcome.result = result;
    if (result.error == FtpError::Cancelled) {
        outcome.status = TransferStatus::Cancelled;
        return outcome;
    }
    outcome.status = TransferStatus::Failed;
    // A refused file or folder is a problem of opening it, whatever the operation.
    const auto id = result.error == FtpError::RemoteOpen ? str::OpenRemoteFailed : stringId;
    outcome.error = result.error == FtpError::BadPath ? std::u16string(InetStr(str::BadRemotePath))
                                                      : ErrorText(id, result);
    return outcome;
}

// A result with no reply or codes, so a path the server cannot take can still go through Fail.
FtpResult BadPath()
{
    FtpResult result;
    result.error = FtpError::BadPath;
    return result;
}

TransferOutcome Cancelled()
{
    TransferOutcome outcome;
    outcome.status = TransferStatus::Cancelled;
    return outcome;
}

void Status(TransferMonitor& monitor, std::int32_t id)
{
    if (monitor.status) monitor.status(id);
}

// ServerPath gives nothing for a remote path it cannot use; that path ends as BadPath before
// anything is sent.
TransferOutcome Download(FtpConnection& connection, const TransferRequest& request, TransferMonitor& monitor)
{
    Status(monitor, str::GettingFileInfo);
    const auto path = ServerPath(request.remotePath);
    if (!path) return Fail(str::OpenRemoteFailed, BadPath());
    // Taken before the data: a change made while the file moves shows as a change at the next save.
    ServerCopy seen;
    // A failed Stat does not stop the download. Its result is kept only when it worked and found
    // the file.
    const auto stat = connection.Stat(*path, seen);
    if (monitor.abort.load()) return Cancelled();
    Status(monitor, str::Retrieving);
    auto result = connection.Download(*path, request.localPath, request.binary, monitor);
    if (!result.Ok()) return Fail(str::DownloadFailed, result);
    TransferOutcome outcome;
    if (stat.Ok() && seen.exists) outcome.serverCopy = seen;
    return outcome;
}

// A default outcome (Ok) means "go on with the next job". A local file that is not a regular file
// is added to the shared skipped list instead of failing the whole transfer.
TransferOutcome UploadOne(FtpConnection& connection, const TransferRequest& request, const UploadJob& job,
    TransferMonitor& monitor, TransferOutcome& outcome)
{
    Status(monitor, str::GettingFileInfo);
    // Folders are created only before the first file of each folder, and only when the request
    // asks for it.
    if (job.firstInFolder && request.createFolders) {
        const auto made = connection.CreateDirectory(job.remoteFolder);
        if (!made.Ok()) return Fail(str::UploadFailed, made);
    }
    if (!std::filesystem::is_regular_file(job.localPath)) {
        outcome.skipped.push_back(FormatInet(str::OpenUploadFailed, u"\r\n" + job.localPath.u16string()));
        return {};
    }
    const auto path = ServerPath(job.remotePath);
    if (!path) return Fail(str::UploadFailed, BadPath());
    if (monitor.abort.load()) return Cancelled();
    if (request.promptOverwrite) {
        bool exists = false;
        std::optional<std::uint64_t> size;
        const auto probe = connection.Probe(*path, exists, size);
        // A failed probe ends the whole transfer, not only this file.
        if (!probe.Ok()) return Fail(str::OpenRemoteFailed, probe);
        // Without an askOverwrite callback an existing remote file counts as declined.
        if (exists && !(monitor.askOverwrite && monitor.askOverwrite(job.remotePath))) {
            TransferOutcome declined;
            declined.status = TransferStatus::Declined;
            return declined;
        }
    }
    if (monitor.abort.load()) return Cancelled();
    Status(monitor, str::Uploading);
    const auto result = connection.Upload(job.localPath, *path, request.binary, monitor);
    if (!result.Ok()) {
        // A LocalFile error with no libcurl code is taken as the local file failing to open; that
        // file is skipped. Any other failure ends the transfer.
        if (result.error == FtpError::LocalFile && result.curlCode == 0) {
            outcome.skipped.push_back(FormatInet(str::OpenUploadFailed, ToU16(result.systemError)));
            return {};
        }
        return Fail(str::UploadFailed, result);
    }
    return {};
}

} // namespace

TransferOutcome RunTransfer(
    FtpConnection& connection, const TransferRequest& request, TransferMonitor& monitor)
{
    if (monitor.abort.load()) return Cancelled();
    if (request.download) return Download(connection, request, monitor);
    std::vector<UploadJob> jobs = request.jobs;
    // A single upload becomes one job with firstInFolder false, so no folder is ever created for
    // it.
    if (jobs.empty()) jobs.push_back({ request.localPath, request.remotePath, {}, false });
    TransferOutcome outcome;
    for (const auto& job : jobs) {
        auto step = UploadOne(connection, request, job, monitor, outcome);
        // The first step that is not Ok ends the run, a Declined answer included. The files
        // skipped so far move into that result.
        if (step.status != TransferStatus::Ok) {
            step.skipped = std::move(outcome.skipped);
            return step;
        }
        if (monitor.abort.load()) return Cancelled();
    }
    // Only a single upload records the remote file as it is after the upload.
    if (request.jobs.empty()) {
        if (const auto path = ServerPath(request.remotePath)) {
            ServerCopy now;
            if (connection.Stat(*path, now).Ok() && now.exists) outcome.serverCopy = now;
        }
    }
    return outcome;
}

std::unique_ptr<FtpConnection> OpenConnection(CFTPServer& account, ICredentialStore* credentials,
    const PasswordPrompt& askPassword, FtpResult& result, const FtpTimeouts& timeouts,
    const std::string& caFile)
{
    result = {};
    std::u16string password;
    bool asked = false;
    // An account without a user is anonymous: no password is looked up or asked for.
    if (!account.m_strUser.empty()) {
        auto known = KnownPassword(account, credentials);
        // The prompt runs only when no password is known and a callback exists. Without a
        // callback, the login is tried with an empty password.
        if (!known && askPassword) {
            asked = true;
            known = askPassword(account);
            if (!known) {
                result.error = FtpError::Cancelled;
                return nullptr;
            }
            // The typed password is remembered before the login, and forgotten again below if the
            // server refuses it.
            RememberPassword(account, *known);
        }
        if (known) password = *known;
    }
    auto endpoint = EndpointOf(account, password);
    endpoint.caFile = caFile;
    auto connection = std::make_unique<FtpConnection>(std::move(endpoint), timeouts);
    result = connection->Connect();
    if (!result.Ok()) {
        // A refused password typed just now is not kept: the next attempt asks again.
        if (asked && result.error == FtpError::Login) {
            SessionPasswords::Instance().Forget(account.m_strName, account.m_strServer);
            // The account's own copy is cleared too, so KnownPassword finds nothing next time and
            // the user is asked again.
            account.m_strPassword.clear();
        }
        return nullptr;
    }
    return connection;
}

} // namespace nw::inet
