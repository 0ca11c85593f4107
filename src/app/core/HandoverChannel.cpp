// The hand-over socket: a poll loop on its own thread, non-blocking reads, limits before reading.
#include "app/core/HandoverChannel.h"

#include "base/core/Utf16.h"
#include "base/core/Utf8.h"

#include <algorithm>
#include <thread>
#include <utility>

#ifndef _WIN32
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace nw::app
{

bool IsRefusedHandoverPath(const std::filesystem::path& path)
{
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error) return false; // missing (or unreadable): opening reports it in words
    return status.type() != std::filesystem::file_type::regular;
}

#ifndef _WIN32

namespace
{

using Clock = std::chrono::steady_clock;

constexpr std::string_view kYes = "OK\n";
constexpr std::string_view kNo = "NO\n";
// How long the sender waits for the answer to one request; the listener answers at once.
constexpr int kAnswerTimeoutMs = 10000;

class Fd
{
public:
    Fd() = default;
    explicit Fd(int fd)
        : m_fd(fd)
    {
    }
    ~Fd() { Reset(); }
    Fd(Fd&& other) noexcept
        : m_fd(std::exchange(other.m_fd, -1))
    {
    }
    Fd& operator=(Fd&& other) noexcept
    {
        if (this != &other) {
            Reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    [[nodiscard]] int Get() const noexcept { return m_fd; }
    void Reset() noexcept
    {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

bool MakeAddress(const std::filesystem::path& socket, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const std::string& name = socket.native();
    if (name.empty() || name.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, name.data(), name.size());
    return true;
}

// True when the peer runs as this user; the folder is private already, this makes it certain.
bool PeerIsThisUser([[maybe_unused]] int fd)
{
#ifdef SO_PEERCRED
    ucred credentials {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return false;
    return credentials.uid == ::getuid();
#else
    uid_t uid = 0;
    gid_t gid = 0;
    if (::getpeereid(fd, &uid, &gid) != 0) return false;
    return uid == ::getuid();
#endif
}

void SendQuietly(int fd, std::string_view bytes)
{
    // The answer is a few bytes on an empty socket; a peer that does not read it loses it.
    (void)!::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

struct Connection {
    Fd fd;
    std::string pending; // bytes of the request not yet ended by a line feed
    Clock::time_point deadline;
};

} // namespace

struct HandoverListener::State {
    std::filesystem::path socket;
    RequestHandler handler;
    HandoverLimits limits;
    Fd listening;
    Fd wakeRead;
    Fd wakeWrite;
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
    m_state->limits.maxConnections = std::max<std::size_t>(1, limits.maxConnections);
}

HandoverListener::~HandoverListener()
{
    Stop();
}

bool HandoverListener::Start(std::string& error)
{
    auto& state = *m_state;
    sockaddr_un address {};
    if (!MakeAddress(state.socket, address)) {
        error = "the socket path is too long: " + state.socket.string();
        return false;
    }
    Fd listening(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (listening.Get() < 0) {
        error = std::strerror(errno);
        return false;
    }
    std::error_code ignored;
    std::filesystem::remove(state.socket, ignored);
    if (::bind(listening.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::listen(listening.Get(), 16) != 0) {
        error = std::strerror(errno);
        return false;
    }
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        std::filesystem::remove(state.socket, ignored);
        return false;
    }
    state.wakeRead = Fd(pipeEnds[0]);
    state.wakeWrite = Fd(pipeEnds[1]);
    state.listening = std::move(listening);
    state.started = true;
    state.worker = std::thread([&state] { state.Run(); });
    return true;
}

void HandoverListener::Stop()
{
    auto& state = *m_state;
    if (!state.started) return;
    state.started = false;
    const char wake = 1;
    (void)!::write(state.wakeWrite.Get(), &wake, 1);
    if (state.worker.joinable()) state.worker.join();
    state.listening.Reset();
    std::error_code ignored;
    std::filesystem::remove(state.socket, ignored);
}

void HandoverListener::State::Run()
{
    std::vector<Connection> connections;
    std::vector<pollfd> polled;
    for (;;) {
        const auto now = Clock::now();
        std::erase_if(connections, [now](const Connection& c) { return c.deadline <= now; });
        int timeoutMs = -1;
        for (const auto& c : connections) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(c.deadline - now).count();
            timeoutMs = timeoutMs < 0 ? static_cast<int>(left) : std::min(timeoutMs, static_cast<int>(left));
        }
        polled.clear();
        polled.push_back({ wakeRead.Get(), POLLIN, 0 });
        polled.push_back({ listening.Get(), POLLIN, 0 });
        for (const auto& c : connections)
            polled.push_back({ c.fd.Get(), POLLIN, 0 });
        if (::poll(polled.data(), polled.size(), timeoutMs) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (polled[0].revents != 0) return; // stopping
        // Read the open connections first: the indexes of `polled` follow `connections` as they are.
        std::vector<bool> keep(connections.size(), true);
        for (std::size_t i = 0; i < connections.size(); ++i) {
            if (polled[i + 2].revents != 0) keep[i] = ReadFrom(connections[i]);
        }
        std::size_t index = 0;
        std::erase_if(connections, [&](const Connection&) { return !keep[index++]; });
        if (polled[1].revents & POLLIN) {
            for (;;) {
                Fd accepted(::accept4(listening.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
                if (accepted.Get() < 0) break; // EAGAIN, or out of descriptors: the backlog waits
                if (!PeerIsThisUser(accepted.Get())) continue;
                // Too many at once: the oldest (the idlest) makes room, so a real sender gets in.
                if (connections.size() >= limits.maxConnections) connections.erase(connections.begin());
                connections.push_back({ std::move(accepted), {}, Clock::now() + limits.idleDeadline });
            }
        }
    }
}

bool HandoverListener::State::ReadFrom(Connection& connection)
{
    char chunk[4096];
    for (;;) {
        // Never read more than the request may still hold (plus its line feed).
        const std::size_t room = limits.maxRequestBytes + 1 - connection.pending.size();
        const ssize_t got = ::recv(connection.fd.Get(), chunk, std::min(room, sizeof chunk), 0);
        if (got == 0) return false;
        if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        std::string_view bytes(chunk, static_cast<std::size_t>(got));
        while (!bytes.empty()) {
            const auto end = bytes.find('\n');
            if (end == std::string_view::npos) {
                connection.pending.append(bytes);
                break;
            }
            connection.pending.append(bytes.substr(0, end));
            bytes.remove_prefix(end + 1);
            const std::string line = std::exchange(connection.pending, {});
            if (!Answer(connection, line)) return false;
            connection.deadline = Clock::now() + limits.idleDeadline;
        }
        if (connection.pending.size() > limits.maxRequestBytes) {
            SendQuietly(connection.fd.Get(), kNo);
            return false;
        }
    }
}

bool HandoverListener::State::Answer(Connection& connection, std::string_view line)
{
    if (line.size() > limits.maxRequestBytes || !utf8::IsWellFormed(line)) {
        SendQuietly(connection.fd.Get(), kNo);
        return false;
    }
    const bool accepted = handler && handler(Utf8ToUtf16(line));
    SendQuietly(connection.fd.Get(), accepted ? kYes : kNo);
    return true;
}

bool SendHandover(const std::filesystem::path& socket, const std::vector<std::u16string>& requests,
    std::wstring& error, int attempts, std::chrono::milliseconds retryDelay)
{
    sockaddr_un address {};
    if (!MakeAddress(socket, address)) {
        error = L"the socket path is too long";
        return false;
    }
    Fd connection;
    // The running instance may still be starting up and not listen yet.
    for (int attempt = 0; attempt < std::max(1, attempts); ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(retryDelay);
        Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (fd.Get() < 0) break;
        if (::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            connection = std::move(fd);
            break;
        }
    }
    if (connection.Get() < 0) {
        error = L"the running editor does not answer";
        return false;
    }
    for (const auto& request : requests) {
        const std::string line = Utf16ToUtf8(request) + '\n';
        std::size_t sent = 0;
        while (sent < line.size()) {
            const ssize_t n = ::send(connection.Get(), line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error = L"the running editor closed the connection";
                return false;
            }
            sent += static_cast<std::size_t>(n);
        }
        std::string answer;
        while (answer.size() < kYes.size()) {
            pollfd waiting { connection.Get(), POLLIN, 0 };
            const int ready = ::poll(&waiting, 1, kAnswerTimeoutMs);
            if (ready < 0 && errno == EINTR) continue;
            char buffer[8];
            const ssize_t n
                = ready > 0 ? ::recv(connection.Get(), buffer, kYes.size() - answer.size(), 0) : -1;
            if (n <= 0) {
                error = ready == 0 ? L"the running editor did not answer in time"
                                   : L"the running editor closed the connection";
                return false;
            }
            answer.append(buffer, static_cast<std::size_t>(n));
        }
        if (answer != kYes) {
            error = L"the running editor refused a file";
            return false;
        }
    }
    return true;
}

#else // _WIN32: a second start talks DDE there (see the window side); the socket is not used.

struct HandoverListener::State {
};

HandoverListener::HandoverListener(std::filesystem::path, RequestHandler, HandoverLimits)
    : m_state(std::make_unique<State>())
{
}

HandoverListener::~HandoverListener() = default;

bool HandoverListener::Start(std::string& error)
{
    error = "not used on this system";
    return false;
}

void HandoverListener::Stop() { }

bool SendHandover(const std::filesystem::path&, const std::vector<std::u16string>&, std::wstring& error, int,
    std::chrono::milliseconds)
{
    error = L"not used on this system";
    return false;
}

#endif

} // namespace nw::app
