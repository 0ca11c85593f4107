// The hand-over socket under the abuse a running editor must survive: stalled, silent, over-long and
// too many connections never keep a real hand-over out, and nothing is read past a request's limit.
#include "app/core/HandoverChannel.h"

#include "app/core/Handover.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#ifndef _WIN32
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Collects what the listener hands over (on its own thread).
class Received
{
public:
    bool Take(std::u16string_view request)
    {
        std::lock_guard lock(m_mutex);
        m_requests.emplace_back(request);
        m_changed.notify_all();
        return request != u"refuse";
    }
    bool WaitFor(std::size_t count)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, 10s, [&] { return m_requests.size() >= count; });
    }
    std::vector<std::u16string> Requests()
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::u16string> m_requests;
};

// A raw client: connects and sends what a test wants, however broken.
int Connect(const fs::path& socket)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socket.c_str());
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void SendAll(int fd, std::string_view bytes)
{
    ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
}

// True when the listener closed the connection within a few seconds (the answer may come first).
bool ClosedByListener(int fd)
{
    for (;;) {
        pollfd waiting { fd, POLLIN, 0 };
        if (::poll(&waiting, 1, 5000) <= 0) return false;
        char buffer[64];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return true;
    }
}

class HandoverChannel : public ::testing::Test
{
protected:
    void Start(nw::app::HandoverLimits limits = {})
    {
        listener = std::make_unique<nw::app::HandoverListener>(
            socket, [this](std::u16string_view r) { return received.Take(r); }, limits);
        std::string error;
        ASSERT_TRUE(listener->Start(error)) << error;
    }

    nw::testsupport::TempFolder folder;
    fs::path socket = folder.Path() / "instance.sock";
    Received received;
    std::unique_ptr<nw::app::HandoverListener> listener;
};

TEST_F(HandoverChannel, RequestsTravelWithTheirAnswersAndAStaleSocketIsReplaced)
{
    std::ofstream(socket) << "left by a killed instance";
    Start();
    std::wstring error;
    const std::u16string path = u"[open(\"/tmp/caf\u00e9 \\\")]x.html\")]";
    EXPECT_TRUE(nw::app::SendHandover(socket, { path, std::u16string(nw::app::kActivateCommand) }, error))
        << error;
    EXPECT_EQ(received.Requests(), (std::vector<std::u16string> { path, u"[activate]" }));

    EXPECT_FALSE(nw::app::SendHandover(socket, { u"refuse" }, error));
    EXPECT_EQ(error, L"the running editor refused a file");

    listener.reset();
    EXPECT_FALSE(fs::exists(socket)) << "stopping removes the socket";
    EXPECT_FALSE(nw::app::SendHandover(socket, { u"[activate]" }, error, 1, 0ms));
    EXPECT_EQ(error, L"the running editor does not answer");
}

// The crash of old: a stalled half request and a silent connection, both closing together, while a
// real sender comes in between. The window's side never waits for either.
TEST_F(HandoverChannel, StalledAndSilentConnectionsDoNotHoldUpAHandover)
{
    Start();
    const int stalled = Connect(socket);
    const int silent = Connect(socket);
    ASSERT_GE(stalled, 0);
    ASSERT_GE(silent, 0);
    SendAll(stalled, "[open(\"/tm");

    std::wstring error;
    EXPECT_TRUE(nw::app::SendHandover(socket, { u"[activate]" }, error)) << error;
    ::close(stalled);
    ::close(silent);
    EXPECT_TRUE(nw::app::SendHandover(socket, { u"[open(\"/a\")]" }, error)) << error;
    EXPECT_EQ(received.Requests(), (std::vector<std::u16string> { u"[activate]", u"[open(\"/a\")]" }))
        << "the half request was never taken for a whole one";
}

TEST_F(HandoverChannel, AnOverlongRequestIsRefusedWithoutBeingRead)
{
    Start({ .maxRequestBytes = 1000, .maxConnections = 8, .idleDeadline = 5s });
    const int fd = Connect(socket);
    ASSERT_GE(fd, 0);
    // Keep sending: the listener must close long before 64 MiB went through.
    const std::string block(64 * 1024, 'x');
    std::size_t sent = 0;
    while (sent < 64u * 1024 * 1024) {
        pollfd writable { fd, POLLOUT, 0 };
        if (::poll(&writable, 1, 5000) <= 0) break;
        const ssize_t n = ::send(fd, block.data(), block.size(), MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    EXPECT_LT(sent, 16u * 1024 * 1024) << "the listener kept reading an over-long request";
    ::close(fd);
    EXPECT_TRUE(received.Requests().empty());
    // Invalid UTF-8 is no request either.
    const int bad = Connect(socket);
    SendAll(bad, "[open(\"/\xC3\x28\")]\n");
    EXPECT_TRUE(ClosedByListener(bad));
    ::close(bad);
    EXPECT_TRUE(received.Requests().empty());
}

TEST_F(HandoverChannel, IdleConnectionsAreDroppedAndManyOfThemNeverLockOutASender)
{
    Start({ .maxRequestBytes = 1000, .maxConnections = 4, .idleDeadline = 300ms });
    std::vector<int> idle;
    for (int i = 0; i < 200; ++i) {
        const int fd = Connect(socket);
        ASSERT_GE(fd, 0);
        idle.push_back(fd);
    }
    std::wstring error;
    EXPECT_TRUE(nw::app::SendHandover(socket, { u"[activate]" }, error)) << error;
    // The oldest made room at once; the rest go when their deadline passes.
    for (const int fd : idle) {
        EXPECT_TRUE(ClosedByListener(fd));
        ::close(fd);
    }
    ASSERT_TRUE(received.WaitFor(1));
}

TEST(HandoverPath, OnlyRegularFilesOrMissingOnesAreOpened)
{
    nw::testsupport::TempFolder folder;
    const auto fifo = folder.Path() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto file = folder.Path() / "a.html";
    std::ofstream(file) << "<p>";
    const struct {
        fs::path path;
        bool refused;
    } cases[] = {
        { file, false },
        { folder.Path() / "not-yet.html", false }, // opening reports it in words
        { fifo, true },
        { "/dev/zero", true },
        { folder.Path(), true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(nw::app::IsRefusedHandoverPath(c.path), c.refused) << c.path;
}

} // namespace
#endif
