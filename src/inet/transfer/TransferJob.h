// What the transfer dialog's worker runs: one download, or one or more uploads, on a connection.
#pragma once

#include "inet/core/UploadPlan.h"
#include "inet/transfer/FtpConnection.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace nw::inet
{

struct TransferRequest {
    bool download = true;
    std::u16string remotePath; // the remote file (a multiple upload's jobs carry their own)
    std::filesystem::path localPath;
    bool binary = true;
    bool promptOverwrite = false; // uploads: ask before replacing a remote file
    std::vector<UploadJob> jobs; // a multiple upload; empty: the one file above
    bool createFolders = false; // make each job's remote folder before its first file
};

enum class TransferStatus : std::int32_t { Ok = 0, Cancelled = 1, Failed = 2, Declined = 3 };

struct TransferOutcome {
    TransferStatus status = TransferStatus::Ok;
    std::u16string error; // the message that ended a failed transfer
    std::vector<std::u16string> skipped; // local files of a multiple upload that could not be opened
    FtpResult result;
    std::uint64_t bytes = 0;
    // A single download or upload: the remote file as the server showed it before the download or
    // after the upload, so that a later save can tell whether someone else changed it meanwhile.
    std::optional<ServerCopy> serverCopy;
};

// Runs on a worker thread; never touches a window. Checks monitor.abort between steps and during data.
[[nodiscard]] TransferOutcome RunTransfer(
    FtpConnection& connection, const TransferRequest& request, TransferMonitor& monitor);

// An account's connection, logged in. The password is the account's, the keyring's or this run's;
// when none is known and the account has a user, `askPassword` is called (nothing: cancelled) and
// the answer remembered for the run. The result tells why when no connection comes back.
using PasswordPrompt = std::function<std::optional<std::u16string>(const CFTPServer& account)>;
[[nodiscard]] std::unique_ptr<FtpConnection> OpenConnection(CFTPServer& account,
    ICredentialStore* credentials, const PasswordPrompt& askPassword, FtpResult& result,
    const FtpTimeouts& timeouts = {}, const std::string& caFile = {});

} // namespace nw::inet
