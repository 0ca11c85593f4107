// One HTTP GET into a local file on libcurl. The bytes go to a temporary file beside the target, which
// replaces the target only when the whole body of a 200 or 206 answer arrived: a refused answer, an
// error or a cancel leaves an existing file as it was and no partial file behind.
#pragma once

#include "inet/core/HttpDownload.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace nw::inet
{

struct HttpCredentials {
    std::u16string user;
    std::u16string password;
};

struct HttpDownloadRequest {
    HttpAddress address;
    std::filesystem::path target;
    std::u16string user; // empty: no credentials until a prompt gives some
    std::u16string password;
    std::u16string userAgent; // empty: the program's name
    bool promptForHttpDetails = true; // ask on 401 when no user name was given
    bool promptForProxyDetails = true; // ask on 407
};

// Everything the worker tells or asks; all of it is called on the worker thread.
struct HttpDownloadEvents {
    std::atomic<bool> cancel { false };
    // A status text: the string id and the text for its placeholder.
    std::function<void(std::int32_t id, std::u16string text)> status;
    // Bytes so far and the length the server announced (nothing when it did not).
    std::function<void(std::uint64_t done, std::optional<std::uint64_t> length)> progress;
    // Credentials for the server (proxy false) or the proxy (proxy true); nothing: the user declined.
    std::function<std::optional<HttpCredentials>(bool proxy)> askCredentials;
};

enum class HttpOutcomeKind : std::int32_t { Ok = 0, Cancelled = 1, Failed = 2 };

struct HttpDownloadOutcome {
    HttpOutcomeKind kind = HttpOutcomeKind::Ok;
    std::int32_t messageId = 0; // the message of a failure
    std::u16string error; // its text, placeholder filled in (a number: code or system error)
    long httpStatus = 0; // the last answer's status code, 0 when none came
    std::uint64_t bytes = 0;
    // What the user typed at a prompt that the server then took, so that it can be remembered.
    std::optional<HttpCredentials> acceptedCredentials;
};

// The credentials are sent once the server asks for them (401), in the form it asks for; a server
// that still refuses them ends the download with message 113 and the code. Redirects are followed
// (at most 10, to http and https only).
[[nodiscard]] HttpDownloadOutcome RunHttpDownload(
    const HttpDownloadRequest& request, HttpDownloadEvents& events);

} // namespace nw::inet
