// One FTP (or FTPS) control connection over libcurl, kept open across operations, and the operations
// the program needs on it: login, list, create folders, probe, download, upload.
#pragma once

#include "inet/core/FtpListing.h"
#include "inet/core/FtpServer.h"
#include "inet/core/ServerCopies.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nw::inet
{

// Where and how to connect. Credentials travel in these fields only, never inside an address.
struct FtpEndpoint {
    std::string host;
    std::uint16_t port = 21;
    std::string user; // empty: anonymous
    std::string password;
    bool passive = false;
    bool secure = false; // explicit TLS on control and data; always passive
    std::string caFile; // certificates to trust besides the system's (empty: the system's only)
    std::uint32_t blockSize = 32768;
};

// How long the engine waits before it calls a server dead.
struct FtpTimeouts {
    long connectMs = 30000;
    long replySeconds = 60;
    long stallSeconds = 120; // no byte moved for this long ends a transfer
};

// Why an operation failed. Stored in logs and mapped to messages: never renumber.
enum class FtpError : std::int32_t {
    None = 0,
    Cancelled = 1,
    Connect = 2, // host unknown, refused, unreachable
    Login = 3,
    RemoteOpen = 4, // the server refused the file or folder (a 4xx/5xx reply)
    Transfer = 5, // the data connection failed
    LocalFile = 6, // reading or writing the local file failed (`systemError`)
    Dropped = 7, // the connection ended before the whole file was moved
    TimedOut = 8,
    Tls = 9, // no secure connection (certificate not verified, TLS refused)
    BadPath = 10, // a path with CR, LF or NUL
    Declined = 11, // the user answered No to replacing the remote file
};

struct FtpResult {
    FtpError error = FtpError::None;
    int curlCode = 0;
    long reply = 0; // the server's last reply code
    std::string replyText; // the server's last reply line
    int systemError = 0;
    std::string detail; // the transfer library's own description
    [[nodiscard]] bool Ok() const noexcept { return error == FtpError::None; }
};

// Read by the transfer from its worker: cancel, progress and the remote overwrite question.
struct TransferMonitor {
    std::atomic<bool> abort { false };
    std::function<void(std::uint64_t done, std::optional<std::uint64_t> total)> progress;
    std::function<void(std::int32_t statusString)> status;
    // Asked on the worker; answers true for Yes. Missing: never replace.
    std::function<bool(const std::u16string& remotePath)> askOverwrite;
};

class FtpConnection final : public IKeptConnection
{
public:
    explicit FtpConnection(FtpEndpoint endpoint, FtpTimeouts timeouts = {});
    ~FtpConnection() override;
    FtpConnection(const FtpConnection&) = delete;
    FtpConnection& operator=(const FtpConnection&) = delete;

    // Logs in and keeps the connection; later operations reuse it.
    FtpResult Connect();
    // The entries of a folder (MLSD, or LIST where the server has no MLSD).
    FtpResult List(
        const std::string& serverPath, std::vector<RemoteEntry>& entries, TransferMonitor* monitor = nullptr);
    // Creates each missing folder of the path from the root; existing ones are fine.
    FtpResult CreateDirectory(std::u16string_view path);
    // Whether a file exists and its size when the server tells.
    FtpResult Probe(const std::string& serverPath, bool& exists, std::optional<std::uint64_t>& size);
    // Whether a file exists, with its size and last change as far as the server tells (SIZE, MDTM).
    FtpResult Stat(const std::string& serverPath, ServerCopy& copy);
    // Into a temporary file beside `local`, which replaces `local` only when the whole file arrived.
    FtpResult Download(const std::string& serverPath, const std::filesystem::path& local, bool binary,
        TransferMonitor& monitor);
    // A text upload (binary false) turns CR LF into LF before the transfer library adds CRs back.
    FtpResult Upload(const std::filesystem::path& local, const std::string& serverPath, bool binary,
        TransferMonitor& monitor);

    [[nodiscard]] const FtpEndpoint& Endpoint() const noexcept { return m_endpoint; }

    struct Impl; // the transfer library's handle and what its callbacks need

private:
    FtpEndpoint m_endpoint;
    FtpTimeouts m_timeouts;
    std::unique_ptr<Impl> m_impl;
};

// The endpoint of an account: its server, port, user, the given password, passive and TLS flags.
[[nodiscard]] FtpEndpoint EndpointOf(const CFTPServer& account, std::u16string_view password);

// The message for a failed step: `stringId` with "\r\n" and the server's reply when there is one,
// else the error's code, with the clearer texts for TLS, a dropped connection and time-outs. Never
// contains the password.
[[nodiscard]] std::u16string ErrorText(std::int32_t stringId, const FtpResult& result);

// Starts the transfer library once per process (libcurl's global set-up is not thread-safe).
void InitTransferLibrary();

} // namespace nw::inet
