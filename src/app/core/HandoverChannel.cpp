// The hand-over socket: a poll loop on its own thread, non-blocking reads, limits before reading.
#include "app/core/HandoverChannel.h"

#include "base/core/OsLayer.h"
#include "base/core/Utf16.h"
#include "base/core/Utf8.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace nw::app
{

// std::filesystem::status follows symbolic links, so a link to a regular file is accepted and a
// link to a folder refused.
bool IsRefusedHandoverPath(const std::filesystem::path& path)
{
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error) return false; // missing (or unreadable): opening reports it in words
    return status.type() != std::filesystem::file_type::regular;
}

namespace
{

using Clock = std::chrono::steady_clock;

// Both answers are three bytes long, so the sender reads a fixed-size answer either way.
constexpr std::string_view kYes = "OK\n";
constexpr std::string_view kNo = "NO\n";
// How long the sender waits for the answer to one request; the listener answers at once.
constexpr int kAnswerTimeoutMs = 10000;
// The listener never waits for a peer that does not read its answer.
constexpr int kAnswerSendTimeoutMs = 0;

// Both conditions are compared because POSIX lets EAGAIN and EWOULDBLOCK be distinct values.
bool WouldBlock(const std::error_code& error)
{
    return error == std::errc::resource_unavailable_try_again || error == std::errc::operation_would_block;
}

// One accepted client; deadline moves forward after each complete request, and Run drops the
// connection once it passes.
struct Connection {
    os::File socket;
    std::string pending; // bytes of the request not yet ended by a line feed
    Clock::time_point deadline;
};

} // namespace

// Held behind a unique_ptr so the worker thread can keep a reference to it; Stop writes to the
// wake pipe to interrupt the worker's wait.
struct HandoverListener::State {
    std::filesystem::path socket;
    RequestHandler handler;
    HandoverLimits limits;
    os::File listening;
    std::optional<os::Pipe> wake;
    std::thread worker;
    bool started = false;

    void Run();
    // False when the connection is to be closed.
    bool ReadFrom(Connection& connection);
    bool Answer(Connection& connection, std::string_view line);
};

HandoverListener::HandoverListener(
    std::filesystem::path socket, RequestHandler handler, HandoverLimits limits)
    : m_state(std::make_unique<State>())
{
    m_state->socket = std::move(socket);
    m_state->handler = std::move(handler);
    m_state->limits = limits;
    // At least one connection: with 0 the eviction in Run would erase from an empty vector.
    m_state->limits.maxConnections = std::max<std::size_t>(1, limits.maxConnections);
}

HandoverListener::~HandoverListener()
{
    Stop();
}

bool HandoverListener::Start(std::string& error)
{
    auto& state = *m_state;
    std::error_code failed;
    std::error_code ignored;
    // The old socket file is removed first, since listening on a path that already exists fails;
    // the remove error is ignored because the file is normally absent.
    std::filesystem::remove(state.socket, ignored);
    os::File listening = os::ListenLocal(state.socket, failed);
    if (!listening.IsOpen()) {
        error = failed.message();
        return false;
    }
    state.wake = os::CreatePipe(failed);
    if (!state.wake) {
        error = failed.message();
        // Without the pipe the thread could never be stopped, so start fails and the socket file
        // just created is removed.
        std::filesystem::remove(state.socket, ignored);
        return false;
    }
    state.listening = std::move(listening);
    state.started = true;
    state.worker = std::thread([&state] { state.Run(); });
    return true;
}

void HandoverListener::Stop()
{
    auto& state = *m_state;
    if (!state.started) return;
    // Cleared first so that a second Stop, e.g. from the destructor after an explicit call,
    // returns at once.
    state.started = false;
    (void)os::WriteAll(state.wake->write, "x");
    if (state.worker.joinable()) state.worker.join();
    state.listening = os::File();
    std::error_code ignored;
    std::filesystem::remove(state.socket, ignored);
}

void HandoverListener::State::Run()
{
    std::vector<Connection> connections;
    std::vector<os::File::Native> handles;
    std::vector<bool> ready;
    for (;;) {
        const auto now = Clock::now();
        std::erase_if(connections, [now](const Connection& c) { return c.deadline <= now; });
        // The wait lasts until the nearest deadline: no connections gives -1 (no limit); deadlines
        // 1200 ms and 300 ms away give 300. ceil keeps a deadline 0.4 ms away at 1 ms rather than
        // 0.
        int timeoutMs = -1;
        for (const auto& c : connections) {
            const auto left
                = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(c.deadline - now).count());
            timeoutMs = timeoutMs < 0 ? left : std::min(timeoutMs, left);
        }
        handles.clear();
        // Handle order fixes the meaning of ready: 0 is the wake pipe, 1 the listening socket, 2 +
        // i connection i.
        handles.push_back(wake->read.Handle());
        handles.push_back(listening.Handle());
        for (const auto& c : connections)
            handles.push_back(c.socket.Handle());
        // A true result from the wait also ends the thread.
        if (os::WaitForInput(handles, timeoutMs, ready)) return;
        if (ready[0]) return; // stopping
        // The open connections first: `ready` follows `connections` as they are now.
        std::size_t index = 0;
        std::erase_if(connections, [&](Connection& c) { return ready[2 + index++] && !ReadFrom(c); });
        if (!ready[1]) continue;
        for (;;) {
            std::error_code error;
            os::File accepted = os::AcceptLocal(listening, error);
            if (!accepted.IsOpen()) {
                if (error == std::errc::permission_denied) continue; // another user's: closed
                break; // none waits, or out of descriptors: the backlog waits
            }
            // Too many at once: the oldest (the idlest) makes room, so a real sender gets in.
            if (connections.size() >= limits.maxConnections) connections.erase(connections.begin());
            connections.push_back({ std::move(accepted), {}, Clock::now() + limits.idleDeadline });
        }
    }
}

bool HandoverListener::State::ReadFrom(Connection& connection)
{
    char chunk[4096];
    for (;;) {
        // Never read more than the request may still hold (plus its line feed).
        const std::size_t room = limits.maxRequestBytes + 1 - connection.pending.size();
        std::error_code error;
        const std::size_t got
            = os::ReceiveSome(connection.socket, chunk, std::min(room, sizeof chunk), error);
        // No bytes with a would-block error means the socket is drained and the connection stays;
        // no bytes otherwise, such as the peer closing, ends it.
        if (got == 0) return WouldBlock(error);
        std::string_view bytes(chunk, got);
        while (!bytes.empty()) {
            const auto end = bytes.find('\n');
            if (end == std::string_view::npos) {
                connection.pending.append(bytes);
                break;
            }
            connection.pending.append(bytes.substr(0, end));
            bytes.remove_prefix(end + 1);
            // pending is emptied as the line is taken, so bytes after the line feed start the next
            // request.
            const std::string line = std::exchange(connection.pending, {});
            if (!Answer(connection, line)) return false;
            connection.deadline = Clock::now() + limits.idleDeadline;
        }
        if (connection.pending.size() > limits.maxRequestBytes) {
            (void)os::SendAll(connection.socket, kNo, kAnswerSendTimeoutMs);
            return false;
        }
    }
}

bool HandoverListener::State::Answer(Connection& connection, std::string_view line)
{
    // A line that is not well-formed UTF-8 gets NO and closes the connection; a request the
    // handler declines gets NO but the connection stays open for the next line.
    if (line.size() > limits.maxRequestBytes || !utf8::IsWellFormed(line)) {
        (void)os::SendAll(connection.socket, kNo, kAnswerSendTimeoutMs);
        return false;
    }
    const bool accepted = handler && handler(Utf8ToUtf16(line));
    (void)os::SendAll(connection.socket, accepted ? kYes : kNo, kAnswerSendTimeoutMs);
    return true;
}

bool SendHandover(const std::filesystem::path& socket, const std::vector<std::u16string>& requests,
    std::wstring& error, int attempts, std::chrono::milliseconds retryDelay)
{
    os::File connection;
    // The running instance may still be starting up and not listen yet.
    for (int attempt = 0; attempt < std::max(1, attempts) && !connection.IsOpen(); ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(retryDelay);
        std::error_code ignored;
        connection = os::ConnectLocal(socket, ignored);
    }
    if (!connection.IsOpen()) {
        error = L"the running editor does not answer";
        return false;
    }
    for (const auto& request : requests) {
        // A true result from SendAll is taken as the connection having closed.
        if (os::SendAll(connection, Utf16ToUtf8(request) + '\n', kAnswerTimeoutMs)) {
            error = L"the running editor closed the connection";
            return false;
        }
        std::string answer;
        while (answer.size() < kYes.size()) {
            std::vector<bool> ready;
            const os::File::Native handle[] = { connection.Handle() };
            if (os::WaitForInput(handle, kAnswerTimeoutMs, ready) || !ready[0]) {
                error = L"the running editor did not answer in time";
                return false;
            }
            char buffer[8];
            std::error_code failed;
            // Asks only for the bytes still missing from a three-byte answer, so nothing past this
            // request's answer is read.
            const std::size_t got = os::ReceiveSome(connection, buffer, kYes.size() - answer.size(), failed);
            if (got == 0 && WouldBlock(failed)) continue;
            if (got == 0) {
                error = L"the running editor closed the connection";
                return false;
            }
            answer.append(buffer, got);
        }
        // Anything but exactly "OK\n" counts as a refusal, and the remaining requests are not
        // sent.
        if (answer != kYes) {
            error = L"the running editor refused a file";
            return false;
        }
    }
    return true;
}

} // namespace nw::app
