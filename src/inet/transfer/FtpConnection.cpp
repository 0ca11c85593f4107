// The FTP engine on libcurl. One easy handle per connection: curl_easy_reset between operations
// keeps its connection cache, so the login of Connect() serves every later operation.
#include "inet/transfer/FtpConnection.h"

#include "base/core/OsLayer.h"
#include "base/core/Utf16.h"
#include "inet/core/InetStrings.h"
#include "inet/core/RemotePath.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace nw::inet
{
namespace fs = std::filesystem;

// Runs curl_global_init at most once per process, even when several threads build connections at
// the same time; the constructor calls this before curl_easy_init, because libcurl's global setup
// must come before any handle is made.
void InitTransferLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Per-connection state that the easy handle's callbacks share. Prepare clears the reply fields,
// the error buffer and the monitor before each operation, so these values only ever describe the
// latest perform. The callbacks hold a pointer to this object, which lives behind a unique_ptr and
// so keeps one address for the connection's life.
struct FtpConnection::Impl {
    CURL* curl = nullptr;
    // Three-digit code of the latest reply line, 0 until one arrives; List reads it to spot a
    // refused MLSD and Upload reads it to sort failures.
    long lastCode = 0;
    std::string lastReply;
    // libcurl writes its own message here during a perform; ResultOf prefers it to the generic
    // text when its first byte is set, which is why Prepare empties that byte.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    TransferMonitor* monitor = nullptr;
    // Chooses which pair of counts, upload or download, OnProgress reports.
    bool upload = false;

    // Every reply line of the control connection comes through here; the last complete one is kept
    // for error texts.
    static size_t OnHeader(char* data, size_t size, size_t count, void* self)
    {
        // libcurl hands over the line with its CR LF; trimming first keeps the stored text and the
        // length test to the reply itself.
        auto* impl = static_cast<Impl*>(self);
        std::string line(data, size * count);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        // Only a line that starts with a digit and has at least three characters replaces the kept
        // reply: "226 Transfer complete" gives 226. Continuation lines that start otherwise leave
        // the earlier reply in place, and lines of 4096 characters or more are never kept.
        if (line.size() >= 3 && std::isdigit(static_cast<unsigned char>(line[0])) && line.size() < 4096) {
            impl->lastCode = std::strtol(line.substr(0, 3).c_str(), nullptr, 10);
            impl->lastReply = line;
        }
        // Returning the full count tells libcurl the line was taken; any other value would make it
        // abort the transfer.
        return size * count;
    }

    // A nonzero return makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which ErrorOf turns into
    // Cancelled.
    static int OnProgress(
        void* self, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow)
    {
        auto* impl = static_cast<Impl*>(self);
        // Without a monitor the transfer never stops here; Prepare clears it, so only operations
        // that called Watch can be cancelled.
        if (!impl->monitor) return 0;
        // abort is read before and after the progress call, so a cancel requested from inside that
        // call stops the transfer in the same round.
        if (impl->monitor->abort.load()) return 1;
        if (impl->monitor->progress) {
            // libcurl reports a total of 0 when it does not know it, for example a text upload
            // with no size given, so the total is passed as nothing.
            const auto total = impl->upload ? ultotal : dltotal;
            const auto now = impl->upload ? ulnow : dlnow;
            impl->monitor->progress(static_cast<std::uint64_t>(now),
                total > 0 ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(total)) : std::nullopt);
        }
        return impl->monitor->abort.load() ? 1 : 0;
    }
};

namespace
{

std::string BaseAddress(const FtpEndpoint& endpoint)
{
    const bool ipv6 = endpoint.host.find(':') != std::string::npos;
    return "ftp://" + (ipv6 ? "[" + endpoint.host + "]" : endpoint.host) + ":"
        + std::to_string(endpoint.port);
}

// Several libcurl codes fold into one kind; every code not listed, CURLE_WRITE_ERROR and
// CURLE_SEND_ERROR among them, becomes Transfer, which Download and Upload refine afterwards.
FtpError ErrorOf(CURLcode code)
{
    switch (code) {
    case CURLE_OK:
        return FtpError::None;
    case CURLE_ABORTED_BY_CALLBACK:
        return FtpError::Cancelled;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_URL_MALFORMAT:
        return FtpError::Connect;
    case CURLE_LOGIN_DENIED:
        return FtpError::Login;
    case CURLE_OPERATION_TIMEDOUT:
        return FtpError::TimedOut;
    case CURLE_PARTIAL_FILE:
        return FtpError::Dropped;
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_UPLOAD_FAILED:
    case CURLE_QUOTE_ERROR:
        return FtpError::RemoteOpen;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        return FtpError::Tls;
    default:
        return FtpError::Transfer;
    }
}

} // namespace

FtpConnection::FtpConnection(FtpEndpoint endpoint, FtpTimeouts timeouts)
    : m_endpoint(std::move(endpoint))
    , m_timeouts(timeouts)
    , m_impl(std::make_unique<Impl>())
{
    InitTransferLibrary();
    // The one handle made here serves every operation of this connection; the destructor frees it
    // only when it was made.
    m_impl->curl = curl_easy_init();
    if (m_endpoint.secure) m_endpoint.passive = true; // explicit TLS works in passive mode only
}

FtpConnection::~FtpConnection()
{
    if (m_impl->curl) curl_easy_cleanup(m_impl->curl);
}

namespace
{

// The options every operation starts from.
void Prepare(
    CURL* curl, FtpConnection::Impl& impl, const FtpEndpoint& e, const FtpTimeouts& t, const std::string& url)
{
    // curl_easy_reset drops every option the previous operation set while keeping cached
    // connections, so each method must set all the options it needs after this call.
    curl_easy_reset(curl);
    impl.errorBuffer[0] = 0;
    impl.lastCode = 0;
    impl.lastReply.clear();
    // Clearing the monitor keeps a previous operation's monitor, which may no longer exist, from
    // being called by the next perform.
    impl.monitor = nullptr;
    impl.upload = false;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // With only ftp allowed, no address built from a path can make libcurl speak another protocol.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    // Stops libcurl from using signals for its timeouts, which would disturb other threads of the
    // process.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, impl.errorBuffer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &FtpConnection::Impl::OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &impl);
    if (!e.user.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, e.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, e.password.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, t.connectMs);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, t.replySeconds);
    // Together with the next option: the transfer fails as timed out when under 1 byte per second
    // flows for stallSeconds seconds.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, t.stallSeconds);
    // A PASV reply naming another host is ignored: the data connection goes to the server we chose.
    curl_easy_setopt(curl, CURLOPT_FTP_SKIP_PASV_IP, 1L);
    if (!e.passive) {
        // "-" lets libcurl choose the local address of the control connection for active mode; the
        // wait for the server to connect back is the reply timeout in milliseconds, so 30 seconds
        // gives 30000.
        curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
        curl_easy_setopt(curl, CURLOPT_ACCEPTTIMEOUT_MS, t.replySeconds * 1000);
    }
    if (e.secure) {
        // TLS is required on both the control and the data connection; the operation fails rather
        // than falling back to plain text.
        curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        // 2 makes libcurl check that the certificate names the host; a given caFile replaces the
        // default certificate store.
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!e.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, e.caFile.c_str());
    }
    // The block size is held to libcurl's allowed range: 0 or 512 become 1024, anything above
    // CURL_MAX_READ_SIZE becomes that maximum.
    const long buffer = std::clamp<long>(static_cast<long>(e.blockSize), 1024L, CURL_MAX_READ_SIZE);
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, buffer);
    // By default the full path goes in one command with no CWD; List and CreateDirectory set their
    // own method.
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
}

// Taking every byte keeps libcurl from treating unwanted body data as a write error.
size_t Discard(char*, size_t size, size_t count, void*)
{
    return size * count;
}

// Collects a listing's raw text in the string passed as WRITEDATA.
size_t AppendTo(char* data, size_t size, size_t count, void* text)
{
    static_cast<std::string*>(text)->append(data, size * count);
    return size * count;
}

// Must come after Prepare, which clears the monitor and, by resetting the handle, turns progress
// callbacks off again.
void Watch(CURL* curl, FtpConnection::Impl& impl, TransferMonitor* monitor, bool upload)
{
    impl.monitor = monitor;
    impl.upload = upload;
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &FtpConnection::Impl::OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &impl);
}

// Reads the reply OnHeader kept, so it has to run before the next Prepare clears that reply.
FtpResult ResultOf(CURLcode code, const FtpConnection::Impl& impl)
{
    FtpResult result;
    result.error = ErrorOf(code);
    result.curlCode = static_cast<int>(code);
    result.reply = impl.lastCode;
    result.replyText = impl.lastReply;
    result.detail = impl.errorBuffer[0] ? impl.errorBuffer : curl_easy_strerror(code);
    // A login refused after a TLS handshake is still a login problem, but a refused AUTH TLS is not.
    return result;
}

// Result for input rejected before any network traffic; reply and curlCode keep their defaults.
FtpResult Refused(FtpError error)
{
    FtpResult result;
    result.error = error;
    return result;
}

// The trailing slash makes libcurl treat the address as a folder to change into or list, not a
// file: "/www" becomes "/www/".
std::string FolderAddressPath(const std::string& serverPath)
{
    auto path = AddressPathOf(serverPath);
    if (path.back() != '/') path += '/';
    return path;
}

} // namespace

// A body-less request for the root makes libcurl log in and fetch nothing; the logged-in
// connection then stays in the handle's cache for later operations.
FtpResult FtpConnection::Connect()
{
    if (m_endpoint.host.empty()) return Refused(FtpError::Connect);
    // Line breaks in host, user or password would end up inside FTP commands, so such values are
    // refused before anything is sent.
    if (HasCommandBreak(m_endpoint.host) || HasCommandBreak(m_endpoint.user)
        || HasCommandBreak(m_endpoint.password))
        return Refused(FtpError::BadPath);
    auto* curl = m_impl->curl;
    Prepare(curl, *m_impl, m_endpoint, m_timeouts, BaseAddress(m_endpoint) + "/");
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Discard);
    return ResultOf(curl_easy_perform(curl), *m_impl);
}

FtpResult FtpConnection::List(
    const std::string& serverPath, std::vector<RemoteEntry>& entries, TransferMonitor* monitor)
{
    // Emptied first, so on any failure the caller sees no entries.
    entries.clear();
    if (HasCommandBreak(serverPath)) return Refused(FtpError::BadPath);
    auto* curl = m_impl->curl;
    // MLSD is tried first; the LIST pass runs only when the server refused MLSD, and ParseListing
    // is told which format the text has.
    for (const bool mlsd : { true, false }) {
        std::string text;
        Prepare(
            curl, *m_impl, m_endpoint, m_timeouts, BaseAddress(m_endpoint) + FolderAddressPath(serverPath));
        // One CWD to the folder, then the listing command runs there.
        curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
        if (mlsd) curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "MLSD");
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AppendTo);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &text);
        if (monitor) Watch(curl, *m_impl, monitor, false);
        const auto code = curl_easy_perform(curl);
        // Servers without MLSD answer 500 or 502: ask again with LIST.
        if (mlsd && code != CURLE_OK && (m_impl->lastCode == 500 || m_impl->lastCode == 502)) continue;
        // Any other failure, a 550 for a missing folder say, returns at once without trying LIST.
        if (code != CURLE_OK) return ResultOf(code, *m_impl);
        entries = ParseListing(text, mlsd);
        return {};
    }
    return {};
}

FtpResult FtpConnection::CreateDirectory(std::u16string_view path)
{
    if (HasCommandBreak(path)) return Refused(FtpError::BadPath);
    const auto parts = RemoteDirComponents(path);
    // A path with no parts needs nothing created and succeeds without contacting the server; parts
    // "a" and "b" would give the address ending "/a/b/".
    if (parts.empty()) return {};
    std::u16string joined;
    for (const auto& part : parts)
        joined += u"/" + part;
    auto* curl = m_impl->curl;
    Prepare(curl, *m_impl, m_endpoint, m_timeouts,
        BaseAddress(m_endpoint) + FolderAddressPath(Utf16ToUtf8(joined)));
    // One CWD per part from the root, MKD where it fails, then CWD again: an existing folder (the
    // server's 550 to MKD) is fine as long as we can change into it.
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_MULTICWD));
    curl_easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_RETRY));
    // No body is fetched, so only the CWD and MKD commands run.
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Discard);
    return ResultOf(curl_easy_perform(curl), *m_impl);
}

FtpResult FtpConnection::Probe(
    const std::string& serverPath, bool& exists, std::optional<std::uint64_t>& size)
{
    // Outputs reset first, so a failure or an absent file leaves exists false and size empty.
    exists = false;
    size.reset();
    if (HasCommandBreak(serverPath)) return Refused(FtpError::BadPath);
    auto* curl = m_impl->curl;
    Prepare(curl, *m_impl, m_endpoint, m_timeouts, BaseAddress(m_endpoint) + AddressPathOf(serverPath));
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Discard);
    const auto code = curl_easy_perform(curl);
    // A missing file is a successful answer with exists false, letting callers tell "not there"
    // from a failed request.
    if (code == CURLE_REMOTE_FILE_NOT_FOUND) return {};
    if (code != CURLE_OK) return ResultOf(code, *m_impl);
    exists = true;
    curl_off_t length = -1;
    // The size comes from the server's SIZE reply; libcurl gives -1 when it is unknown, and size
    // then stays empty.
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0)
        size = static_cast<std::uint64_t>(length);
    return {};
}

FtpResult FtpConnection::Stat(const std::string& serverPath, ServerCopy& copy)
{
    // Reset first for the same reason as in Probe.
    copy = {};
    if (HasCommandBreak(serverPath)) return Refused(FtpError::BadPath);
    auto* curl = m_impl->curl;
    Prepare(curl, *m_impl, m_endpoint, m_timeouts, BaseAddress(m_endpoint) + AddressPathOf(serverPath));
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    // MDTM besides SIZE; a server without MDTM only loses the time, the file still counts as found.
    curl_easy_setopt(curl, CURLOPT_FILETIME, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Discard);
    const auto code = curl_easy_perform(curl);
    if (code == CURLE_REMOTE_FILE_NOT_FOUND) return {};
    if (code != CURLE_OK) return ResultOf(code, *m_impl);
    copy.exists = true;
    curl_off_t length = -1;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0)
        copy.size = static_cast<std::uint64_t>(length);
    curl_off_t time = -1;
    // Seconds since the Unix epoch from MDTM; -1 when the server gave none, and modified then
    // keeps its default.
    if (curl_easy_getinfo(curl, CURLINFO_FILETIME_T, &time) == CURLE_OK && time >= 0)
        copy.modified = static_cast<std::int64_t>(time);
    return {};
}

namespace
{

// State for WriteToFile; error keeps the system error so Download can report a local failure
// instead of libcurl's generic write error.
struct Sink {
    os::File* file = nullptr;
    std::uint64_t written = 0;
    std::error_code error;
};

size_t WriteToFile(char* data, size_t size, size_t count, void* state)
{
    auto* sink = static_cast<Sink*>(state);
    const auto bytes = size * count;
    sink->error = os::WriteAll(*sink->file, std::string_view(data, bytes));
    // Returning 0 makes libcurl abort with CURLE_WRITE_ERROR, which Download pairs with this
    // error.
    if (sink->error) return 0;
    // Counts bytes as they arrive after any text conversion by libcurl; Download compares this
    // with SIZE for binary transfers only.
    sink->written += bytes;
    return bytes;
}

// State for ReadFromFile. In text mode the file is read in 64 KiB blocks, converted by CrLfToLf
// into pending, and handed to libcurl from pendingPos on; atEnd is set once the file is exhausted
// and the converter flushed.
struct Source {
    os::File* file = nullptr;
    bool text = false;
    CrLfToLf converter;
    std::string pending; // converted bytes not yet handed over
    std::size_t pendingPos = 0;
    bool atEnd = false;
    std::error_code error;
    std::vector<char> buffer = std::vector<char>(65536);
};

size_t ReadFromFile(char* into, size_t size, size_t count, void* state)
{
    auto* source = static_cast<Source*>(state);
    const auto room = size * count;
    if (!source->text) {
        const auto got = os::Read(*source->file, into, room, source->error);
        // Binary bytes go straight into libcurl's buffer; a read of 0 ends the upload, and a read
        // error aborts it.
        return source->error ? CURL_READFUNC_ABORT : got;
    }
    // Refills only when everything pending was handed over, and loops while a block converts to
    // nothing yet, so 0 is returned only at the end.
    while (source->pendingPos == source->pending.size() && !source->atEnd) {
        source->pending.clear();
        source->pendingPos = 0;
        const auto got = os::Read(*source->file, source->buffer.data(), source->buffer.size(), source->error);
        if (source->error) return CURL_READFUNC_ABORT;
        if (got == 0) {
            source->atEnd = true;
            // Finish flushes whatever the converter held back from the last block.
            source->converter.Finish(source->pending);
        } else {
            source->converter.Convert(std::string_view(source->buffer.data(), got), source->pending);
        }
    }
    // Never more than libcurl's room; the rest stays pending for the next call.
    const auto n = std::min(room, source->pending.size() - source->pendingPos);
    std::memcpy(into, source->pending.data() + source->pendingPos, n);
    source->pendingPos += n;
    return n;
}

} // namespace

FtpResult FtpConnection::Download(
    const std::string& serverPath, const fs::path& local, bool binary, TransferMonitor& monitor)
{
    if (HasCommandBreak(serverPath)) return Refused(FtpError::BadPath);
    std::error_code error;
    // A bare file name gets ".", so the temporary file always sits in the target's folder and the
    // final rename stays within that folder.
    const auto folder = local.has_parent_path() ? local.parent_path() : fs::path(".");
    std::string prefix = ".";
    // The temporary name is hidden and derived from the target: "/d/a.html" gives a name starting
    // ".a.html.nwpart-" in "/d".
    prefix.append(local.filename().string()).append(".nwpart-");
    auto temp = os::CreateTempFile(folder, prefix, "", error);
    if (!temp) {
        auto result = Refused(FtpError::LocalFile);
        result.systemError = error.value();
        return result;
    }
    Sink sink;
    sink.file = &temp->file;
    auto* curl = m_impl->curl;
    Prepare(curl, *m_impl, m_endpoint, m_timeouts, BaseAddress(m_endpoint) + AddressPathOf(serverPath));
    // Asks libcurl for ASCII mode when the transfer is not binary.
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, binary ? 0L : 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteToFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    Watch(curl, *m_impl, &monitor, false);
    const auto code = curl_easy_perform(curl);
    auto result = ResultOf(code, *m_impl);
    // A write error with a system error in the sink is a local disk failure, reported with that
    // error rather than as a transfer fault.
    if (code == CURLE_WRITE_ERROR && sink.error) {
        result.error = FtpError::LocalFile;
        result.systemError = sink.error.value();
    }
    // The server's SIZE said how much should come; less is a dropped connection, not a short file.
    curl_off_t expected = -1;
    // Only binary transfers are checked, since ASCII mode changes the length. SIZE 1000 with 600
    // bytes written gives Dropped.
    if (result.Ok() && binary
        && curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected) == CURLE_OK && expected >= 0
        && sink.written < static_cast<std::uint64_t>(expected))
        result.error = FtpError::Dropped;
    if (result.Ok()) {
        std::error_code statError;
        // The replaced file's permissions carry over to the new copy; without one, default
        // new-file permissions apply. Failures here are ignored.
        if (const auto existing = os::Stat(local, os::Links::Follow, statError))
            (void)os::SetPermissions(temp->file, existing->permissions);
        else
            (void)os::SetPermissions(temp->file, os::NewFilePermissions());
        // Sync, close, rename, then sync the folder, each step only after the previous one worked;
        // the first error becomes LocalFile. Syncing before the rename means the renamed file
        // holds the data.
        std::error_code io = os::Sync(temp->file);
        if (!io) io = temp->file.Close();
        if (!io) io = os::Rename(temp->path, local);
        if (!io) (void)os::SyncFolder(folder);
        if (io) {
            result.error = FtpError::LocalFile;
            result.systemError = io.value();
        }
    }
    // On any failure the temporary file is closed and removed, so the local target is never left
    // half written.
    if (!result.Ok()) {
        (void)temp->file.Close();
        (void)os::RemoveFile(temp->path);
    }
    return result;
}

FtpResult FtpConnection::Upload(
    const fs::path& local, const std::string& serverPath, bool binary, TransferMonitor& monitor)
{
    if (HasCommandBreak(serverPath)) return Refused(FtpError::BadPath);
    std::error_code error;
    // The local file is opened before the server is contacted; failure to open is reported as
    // LocalFile with the system error.
    auto file = os::OpenForReading(local, error);
    if (!file.IsOpen()) {
        auto result = Refused(FtpError::LocalFile);
        result.systemError = error.value();
        return result;
    }
    std::error_code statError;
    // When this fails, info is empty and no size is given to libcurl.
    const auto info = os::Stat(file, statError);
    Source source;
    source.file = &file;
    source.text = !binary;
    auto* curl = m_impl->curl;
    Prepare(curl, *m_impl, m_endpoint, m_timeouts, BaseAddress(m_endpoint) + AddressPathOf(serverPath));
    // Upload mode makes libcurl send STOR with the bytes ReadFromFile supplies.
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, binary ? 0L : 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &ReadFromFile);
    curl_easy_setopt(curl, CURLOPT_READDATA, &source);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Discard);
    // The size is known only when the bytes go as they are; it lets progress show a percentage.
    if (binary && info) curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(info->size));
    Watch(curl, *m_impl, &monitor, true);
    const auto code = curl_easy_perform(curl);
    auto result = ResultOf(code, *m_impl);
    curl_off_t sent = -1;
    // sent is the number of bytes libcurl handed to the data connection.
    if (code == CURLE_OK && binary) curl_easy_getinfo(curl, CURLINFO_SIZE_UPLOAD_T, &sent);
    if (code == CURLE_OK && binary && sent >= 0) {
        // A server that closes the data connection early may still report success, and the kernel may
        // have taken every byte before it did: only the size the server now has tells.
        bool exists = false;
        std::optional<std::uint64_t> size;
        // Probe runs Prepare again and clears the kept reply, which is why result was taken before
        // it. Sent 5000 with a server size of 4096 gives Dropped; a failed probe or an unknown
        // size leaves the result as it was.
        const auto probe = Probe(serverPath, exists, size);
        if (probe.Ok() && exists && size && *size != static_cast<std::uint64_t>(sent)) {
            result.error = FtpError::Dropped;
            return result;
        }
    }
    // ReadFromFile's abort shows up as a callback abort; a set source error tells a local read
    // failure from a user's cancel.
    if (code == CURLE_ABORTED_BY_CALLBACK && source.error) {
        result.error = FtpError::LocalFile;
        result.systemError = source.error.value();
    } else if (code == CURLE_UPLOAD_FAILED || code == CURLE_SEND_ERROR || code == CURLE_RECV_ERROR) {
        // STOR was accepted, then the data or its final reply went wrong.
        result.error = m_impl->lastCode >= 400 && m_impl->lastCode != 426 && m_impl->lastCode != 451
                && code == CURLE_UPLOAD_FAILED
            ? FtpError::RemoteOpen
            : FtpError::Transfer;
    }
    return result;
}

FtpEndpoint EndpointOf(const CFTPServer& account, std::u16string_view password)
{
    FtpEndpoint e;
    e.host = Utf16ToUtf8(TrimView(account.m_strServer));
    // A port of 0 means the standard port 21; the password comes from the caller, not from the
    // account record.
    e.port = account.m_nPort == 0 ? 21 : account.m_nPort;
    e.user = Utf16ToUtf8(account.m_strUser);
    e.password = Utf16ToUtf8(password);
    e.passive = account.m_bPassive != 0;
    e.secure = account.m_bSecure;
    e.blockSize = account.m_dwBlockSize;
    return e;
}

std::u16string ErrorText(std::int32_t stringId, const FtpResult& result)
{
    // Tls ignores stringId and uses the certificate message with libcurl's detail; the other kinds
    // listed fill stringId with their own reason.
    switch (result.error) {
    case FtpError::Tls:
        return FormatInet(str::TlsCertificateFailed, Utf8ToUtf16(result.detail));
    case FtpError::Dropped:
        return FormatInet(stringId, InetStr(str::ConnectionDropped));
    case FtpError::TimedOut:
        // The "\r\n" puts the reason on its own line below the message.
        return FormatInet(stringId, u"\r\n" + std::u16string(InetStr(str::TimedOut)));
    case FtpError::Login:
        return FormatInet(stringId,
            u"\r\n"
                + (result.replyText.empty() ? std::u16string(InetStr(str::LoginFailed))
                                            : Utf8ToUtf16(result.replyText)));
    case FtpError::LocalFile:
        // Only the system error number is shown.
        return FormatInet(stringId, ToU16(result.systemError));
    default:
        break;
    }
    // For remaining kinds an error reply from the server is shown as it came, before falling back
    // to libcurl's code.
    if (result.reply >= 400 && !result.replyText.empty())
        return FormatInet(stringId, u"\r\n" + Utf8ToUtf16(result.replyText));
    // The code alone tells a user nothing: the transfer library's description goes with it. It never
    // holds the credentials, which are never part of an address.
    if (!result.detail.empty())
        return FormatInet(stringId, ToU16(result.curlCode) + u"\r\n" + Utf8ToUtf16(result.detail));
    return FormatInet(stringId, ToU16(result.curlCode));
}

} // namespace nw::inet
