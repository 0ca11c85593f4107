// The local socket a running editor listens on for files handed over by a second start (POSIX).
//
// The wire form is one request per line, UTF-8: `[open("/abs/path")]` or `[activate]`; each request
// is answered by a line "OK" or "NO". The listener runs on its own thread and never blocks anyone:
// every connection is read without blocking, a request is refused as soon as it passes its limit
// (nothing more of it is read), an idle connection is dropped after a short deadline, and when too
// many connections are open the oldest goes, so a real hand-over always gets through.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nw::app
{

// Asks the running instance only to show its window (a second start without files).
inline constexpr std::u16string_view kActivateCommand = u"[activate]";

struct HandoverLimits {
    // Bytes of one request line: a request of the longest allowed length, every character three bytes.
    std::size_t maxRequestBytes = 3 * 32 * 1024 + 16;
    std::size_t maxConnections = 8;
    // A connection that sends no complete request for this long is closed.
    std::chrono::milliseconds idleDeadline { 5000 };
};

class HandoverListener
{
public:
    // Called on the listener's thread with each request; true answers "OK". It must not block: it
    // checks the request and hands the work to the window's thread.
    using RequestHandler = std::function<bool(std::u16string_view request)>;

    HandoverListener(std::filesystem::path socket, RequestHandler handler, HandoverLimits limits = {});
    ~HandoverListener(); // stops the thread and removes the socket file
    HandoverListener(const HandoverListener&) = delete;
    HandoverListener& operator=(const HandoverListener&) = delete;

    // Listens on the socket; a file left at its place by a killed instance is replaced (only the
    // holder of the instance lock calls this). False with `error` when it cannot listen.
    [[nodiscard]] bool Start(std::string& error);
    void Stop();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The second start's side: connects (retrying for a while, the running editor may still be starting),
// sends each request and waits for its answer. False with `error` when a request was not taken.
[[nodiscard]] bool SendHandover(const std::filesystem::path& socket,
    const std::vector<std::u16string>& requests, std::wstring& error, int attempts = 20,
    std::chrono::milliseconds retryDelay = std::chrono::milliseconds(300));

// A path the window must not open from a hand-over: anything that exists and is not a regular file
// (a FIFO or a device would block the window on open; a folder is no document).
[[nodiscard]] bool IsRefusedHandoverPath(const std::filesystem::path& path);

} // namespace nw::app
