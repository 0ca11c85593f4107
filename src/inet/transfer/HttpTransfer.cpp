// HTTP download on libcurl: one easy handle per attempt, the body of an accepted answer into a
// temporary sibling of the target, renamed over it at the end.
#include "inet/transfer/HttpTransfer.h"

#include "base/core/OsLayer.h"
#include "base/core/Utf16.h"
#include "inet/core/InetStrings.h"

#include <curl/curl.h>

#include <memory>

namespace nw::inet
{
namespace fs = std::filesystem;

namespace
{

// Owning the easy handle through unique_ptr frees it on every return path of an attempt, including
// the early ones.
struct CurlDeleter {
    void operator()(CURL* curl) const noexcept { curl_easy_cleanup(curl); }
};
// The header list is freed at the end of each loop round, after curl_easy_perform has finished
// with it.
struct ListDeleter {
    void operator()(curl_slist* list) const noexcept { curl_slist_free_all(list); }
};

// Created fresh for each round of the loop, so a retry after a prompt starts with zero bytes
// written and both flags clear. Every callback receives a pointer to it as its data argument.
struct Attempt {
    HttpDownloadEvents* events = nullptr;
    CURL* curl = nullptr;
    os::File* file = nullptr;
    std::error_code fileError;
    std::uint64_t written = 0;
    bool headersSeen = false;
    bool bodyAnnounced = false;
};

// Asks libcurl for the status code of the answer now being received. With redirects followed, each
// hop is judged by its own code.
bool Accepted(CURL* curl)
{
    long code = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    return ClassifyHttpStatus(code) == HttpAnswer::Accept;
}

// Nothing is reported once cancel is set, or when no status callback was given.
void Tell(Attempt& a, std::int32_t id, std::u16string text = {})
{
    if (a.events->status && !a.events->cancel.load()) a.events->status(id, std::move(text));
}

// Leading space and tab are removed; trailing CR, LF, space and tab are removed too. A header
// line's CR LF ending therefore goes, and the blank line that ends a header block trims to empty.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Only `s` is folded to lower case, so `prefix` must already be lower case. For example,
// "Location: x" matches "location:".
bool StartsWithNoCase(std::string_view s, std::string_view prefix)
{
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// libcurl calls this once per header line, status lines of every redirect hop included. Returning
// anything other than size * count would make it abort the transfer.
size_t OnHeader(char* data, size_t size, size_t count, void* state)
{
    auto& a = *static_cast<Attempt*>(state);
    const std::string_view line(data, size * count);
    // A status line proves the server answered; TransportFailure relies on this flag.
    if (line.starts_with("HTTP/")) {
        a.headersSeen = true;
    } else if (StartsWithNoCase(line, "location:")) {
        // substr(9) skips the 9 characters of "location:"; the trimmed rest is the redirect
        // target, shown as status text.
        Tell(a, str::HttpRedirecting, Utf8ToUtf16(Trim(line.substr(9))));
    } else if (Trim(line).empty() && Accepted(a.curl) && !a.bodyAnnounced) {
        a.bodyAnnounced = true;
        Tell(a, str::HttpGettingInfo);
        Tell(a, str::HttpRetrieving);
    }
    return size * count;
}

// Bodies of refused answers (a 401 page, a 404 page) are read and dropped: they never reach the file.
size_t OnBody(char* data, size_t size, size_t count, void* state)
{
    auto& a = *static_cast<Attempt*>(state);
    const auto bytes = size * count;
    // Returning the full count keeps libcurl reading the refused body without writing any of it.
    if (!Accepted(a.curl)) return bytes;
    // Returning 0 makes libcurl fail with CURLE_WRITE_ERROR. The caller checks cancel first, so
    // this ends as Cancelled.
    if (a.events->cancel.load()) return 0;
    // A failed write keeps its error code here. The caller then reports CURLE_WRITE_ERROR as a
    // local failure with that system error.
    a.fileError = os::WriteAll(*a.file, std::string_view(data, bytes));
    if (a.fileError) return 0;
    a.written += bytes;
    return bytes;
}

// A nonzero return aborts with CURLE_ABORTED_BY_CALLBACK, which the caller treats as a cancel.
// Progress counts written bytes, not libcurl's download count, so refused bodies are never
// counted. A dltotal of 0 means unknown and is passed as no length.
int OnProgress(void* state, curl_off_t dltotal, curl_off_t, curl_off_t, curl_off_t)
{
    auto& a = *static_cast<Attempt*>(state);
    if (a.events->cancel.load()) return 1;
    if (a.events->progress && a.bodyAnnounced) {
        std::optional<std::uint64_t> length;
        if (dltotal > 0) length = static_cast<std::uint64_t>(dltotal);
        a.events->progress(a.written, length);
    }
    return 0;
}

// libcurl calls this once the connection is up, before the request is sent. The three connection
// steps are reported together with the peer address, which is empty text when libcurl gives none.
int OnConnected(void* state, char* primaryIp, char*, int, int)
{
    auto& a = *static_cast<Attempt*>(state);
    const auto ip = Utf8ToUtf16(primaryIp ? primaryIp : "");
    Tell(a, str::HttpResolved, ip);
    Tell(a, str::HttpConnecting, ip);
    Tell(a, str::HttpConnected, ip);
    return CURL_PREREQFUNC_OK;
}

HttpDownloadOutcome Cancelled()
{
    HttpDownloadOutcome outcome;
    outcome.kind = HttpOutcomeKind::Cancelled;
    return outcome;
}

// The message text has the number filled into its placeholder, for example a libcurl code or a
// system error.
HttpDownloadOutcome Failure(std::int32_t id, long number)
{
    HttpDownloadOutcome outcome;
    outcome.kind = HttpOutcomeKind::Failed;
    outcome.messageId = id;
    outcome.error = FormatInet(id, ToU16(number));
    return outcome;
}

// With no credentials nothing is set, so no authentication is offered. libcurl copies string
// options, so the local UTF-8 strings may go out of scope afterwards.
void SetCredentials(CURL* curl, CURLoption userOption, CURLoption passwordOption, CURLoption authOption,
    const std::optional<HttpCredentials>& credentials)
{
    if (!credentials) return;
    const auto user = Utf16ToUtf8(credentials->user);
    const auto password = Utf16ToUtf8(credentials->password);
    curl_easy_setopt(curl, userOption, user.c_str());
    curl_easy_setopt(curl, passwordOption, password.c_str());
    // Sent only after the server asked, in the scheme it asked for.
    curl_easy_setopt(curl, authOption, CURLAUTH_ANY);
}

// Puts the finished temporary file in place of the target with the target's permissions.
std::error_code Commit(os::TempFile& temp, const fs::path& target)
{
    // The existing target's permissions are carried over so replacing it does not change who may
    // read it; a new file gets the default. A failure to set them is ignored.
    std::error_code statError;
    if (const auto existing = os::Stat(target, os::Links::Follow, statError))
        (void)os::SetPermissions(temp.file, existing->permissions);
    else
        (void)os::SetPermissions(temp.file, os::NewFilePermissions());
    // The data is synced before close, and the rename runs only after a successful close, so the
    // target is either the old file or the whole new one. A failed folder sync is ignored.
    std::error_code io = os::Sync(temp.file);
    if (!io) io = temp.file.Close();
    if (!io) io = os::Rename(temp.path, target);
    if (!io) (void)os::SyncFolder(target.has_parent_path() ? target.parent_path() : fs::path("."));
    return io;
}

// Without a status line nothing valid came back (112); before one, a failure is the connection's (111);
// after one, the body's (114).
HttpDownloadOutcome TransportFailure(CURLcode code, const Attempt& a)
{
    // Once a status line arrived, any transport error is a failure of the body.
    if (a.headersSeen) return Failure(str::HttpDownloadFailed, code);
    if (code == CURLE_GOT_NOTHING || code == CURLE_WEIRD_SERVER_REPLY || code == CURLE_HTTP2
        || code == CURLE_HTTP3 || code == CURLE_RECV_ERROR)
        return Failure(str::HttpNoResponse, code);
    return Failure(str::HttpConnectFailed, code);
}

} // namespace

HttpDownloadOutcome RunHttpDownload(const HttpDownloadRequest& request, HttpDownloadEvents& events)
{
    // The temporary file sits in the target's folder so the final rename stays on one file system.
    // For "notes.txt", its name starts with ".notes.txt.nwpart-", followed by whatever
    // CreateTempFile adds.
    const auto folder = request.target.has_parent_path() ? request.target.parent_path() : fs::path(".");
    std::error_code openError;
    std::string prefix(1, '.');
    prefix.append(request.target.filename().string()).append(".nwpart-");
    auto temp = os::CreateTempFile(folder, prefix, "", openError);
    if (!temp) return Failure(str::HttpOpenFailed, openError.value());
    // Running the loop in a lambda lets every Cancelled or Failed return reach the temporary
    // file's removal below.
    auto outcome = [&]() -> HttpDownloadOutcome {
        std::optional<HttpCredentials> credentials;
        if (!request.user.empty()) credentials = HttpCredentials { request.user, request.password };
        std::optional<HttpCredentials> proxyCredentials;
        // Set only when the server credentials came from a prompt; only then are they reported
        // back as accepted.
        bool prompted = false;
        const auto url = request.address.Url();
        const auto agent = Utf16ToUtf8(request.userAgent.empty() ? u"Nimbra Writer" : request.userAgent);
        // A refused login is retried only with new credentials from the user, so the loop is short.
        for (;;) {
            if (events.cancel.load()) return Cancelled();
            // A new handle for each round means only the credentials carry over from a refused
            // attempt.
            std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
            if (!curl) return Failure(str::HttpSessionFailed, CURLE_FAILED_INIT);
            std::unique_ptr<curl_slist, ListDeleter> headers(
                curl_slist_append(curl_slist_append(nullptr, "Accept: */*"), "Pragma: no-cache"));
            Attempt a;
            a.events = &events;
            a.curl = curl.get();
            a.file = &temp->file;
            auto* h = curl.get();
            curl_easy_setopt(h, CURLOPT_URL, url.c_str());
            // The first request may only use http; redirects may also lead to https.
            curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http");
            curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
            curl_easy_setopt(h, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
            curl_easy_setopt(h, CURLOPT_USERAGENT, agent.c_str());
            curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
            // NOSIGNAL keeps libcurl from using signals, which this worker thread must avoid.
            curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 30L);
            // Less than 1 byte per second for 120 seconds ends the transfer with a libcurl
            // time-out, reported through TransportFailure.
            curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
            curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, 120L);
            curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &OnHeader);
            curl_easy_setopt(h, CURLOPT_HEADERDATA, &a);
            curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnBody);
            curl_easy_setopt(h, CURLOPT_WRITEDATA, &a);
            // Progress calls are off by default in libcurl; without this OnProgress would never
            // run.
            curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &OnProgress);
            curl_easy_setopt(h, CURLOPT_XFERINFODATA, &a);
            curl_easy_setopt(h, CURLOPT_PREREQFUNCTION, &OnConnected);
            curl_easy_setopt(h, CURLOPT_PREREQDATA, &a);
            SetCredentials(h, CURLOPT_USERNAME, CURLOPT_PASSWORD, CURLOPT_HTTPAUTH, credentials);
            SetCredentials(
                h, CURLOPT_PROXYUSERNAME, CURLOPT_PROXYPASSWORD, CURLOPT_PROXYAUTH, proxyCredentials);
            Tell(a, str::HttpResolving, Utf8ToUtf16(request.address.host));

            const auto code = curl_easy_perform(h);
            // Cancel is tested first, so write errors and aborts caused by a cancel both end as
            // Cancelled.
            if (events.cancel.load() || code == CURLE_ABORTED_BY_CALLBACK) return Cancelled();
            // A write error without fileError is libcurl's own and falls through to
            // TransportFailure.
            if (code == CURLE_WRITE_ERROR && a.fileError)
                return Failure(str::HttpDownloadFailed, a.fileError.value());
            if (code != CURLE_OK) return TransportFailure(code, a);
            long status = 0;
            curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
            // This is prepared once for every refusing branch and carries the status code.
            auto refused = Failure(str::HttpBadStatus, status);
            refused.httpStatus = status;
            switch (ClassifyHttpStatus(status)) {
            case HttpAnswer::Accept: {
                // The last figures, whether or not libcurl reported after the last bytes.
                curl_off_t length = -1;
                // The length stays -1 when the server announced none. Only a positive value is
                // passed on as a length.
                curl_easy_getinfo(h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
                if (events.progress)
                    events.progress(a.written,
                        length > 0 ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(length))
                                   : std::nullopt);
                // The body arrived whole but could not be put in place. This is reported with the
                // system error, and the temporary file is removed below.
                if (const auto io = Commit(*temp, request.target))
                    return Failure(str::HttpDownloadFailed, io.value());
                HttpDownloadOutcome done;
                done.httpStatus = status;
                done.bytes = a.written;
                if (prompted) done.acceptedCredentials = credentials;
                return done;
            }
            case HttpAnswer::Credentials:
                // Credentials that were sent and refused are not sent again: the server said no.
                if (credentials || !request.promptForHttpDetails || !events.askCredentials) return refused;
                credentials = events.askCredentials(false);
                if (!credentials) return refused;
                prompted = true;
                // The loop retries with the typed credentials. Each kind is asked at most once,
                // since a second refusal finds it set, so one call makes at most three requests:
                // first, after a 401 prompt, after a 407 prompt.
                break;
            case HttpAnswer::ProxyCredentials:
                // Proxy credentials follow the same rule as server ones: asked once, and only when
                // none were used yet.
                if (proxyCredentials || !request.promptForProxyDetails || !events.askCredentials)
                    return refused;
                proxyCredentials = events.askCredentials(true);
                if (!proxyCredentials) return refused;
                break;
            case HttpAnswer::Refuse:
                return refused;
            }
        }
    }();
    // On success Commit already renamed the temporary file; on any other outcome it is closed and
    // deleted so no partial file stays behind.
    if (outcome.kind != HttpOutcomeKind::Ok) {
        (void)temp->file.Close();
        (void)os::RemoveFile(temp->path);
    }
    return outcome;
}

} // namespace nw::inet
