// The FTP engine against a real server (pyftpdlib on loopback), including its fault switches.
#include "inet/core/InetStrings.h"
#include "inet/transfer/FtpConnection.h"
#include "inet/transfer/Keyring.h"
#include "inet/transfer/TransferJob.h"

#include "support/FtpPeer.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

namespace nw::inet
{
namespace
{
namespace fs = std::filesystem;
using testsupport::FtpPeer;
using testsupport::Put;
using testsupport::ReadAll;

// Loopback endpoint for the peer in passive mode with its test user; a different password lets a
// test provoke a login failure.
FtpEndpoint EndpointFor(const FtpPeer& peer, std::string password = FtpPeer::kPassword)
{
    FtpEndpoint e;
    e.host = "127.0.0.1";
    e.port = static_cast<std::uint16_t>(peer.Port());
    e.user = FtpPeer::kUser;
    e.password = std::move(password);
    e.passive = true;
    return e;
}

// The fixed seed gives the same bytes on every call, so a file put on the server and its local
// copy can be compared; each char keeps only the low byte of a 64-bit draw.
std::string RandomBytes(std::size_t size)
{
    std::mt19937_64 random(42);
    std::string bytes(size, '\0');
    for (auto& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

// 64-bit FNV-1a hash: comparing hashes instead of multi-megabyte strings keeps a failure message
// short.
std::uint64_t Fnv1a(std::string_view bytes)
{
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

// A name containing ".nwpart-" marks a partial file; finding one means a transfer left its
// temporary file behind.
bool LeftoverTempFiles(const fs::path& folder)
{
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".nwpart-") != std::string::npos) return true;
    return false;
}

// One FtpPeer serves every test of the suite and is started once, so files from earlier tests stay
// on the server and each test uses paths of its own; every test gets a fresh local TempFolder.
class FtpEngine : public testing::Test
{
protected:
    static void SetUpTestSuite() { s_peer = new FtpPeer(); }
    static void TearDownTestSuite()
    {
        delete s_peer;
        s_peer = nullptr;
    }
    // An assertion failing in SetUp skips the test body, so no test runs against a dead server.
    void SetUp() override { ASSERT_TRUE(s_peer->Running()) << "the FTP test server did not start"; }

    static FtpPeer* s_peer;
    testsupport::TempFolder m_local;
};
FtpPeer* FtpEngine::s_peer = nullptr;

TEST_F(FtpEngine, LoginOnceServesEveryLaterOperation)
{
    s_peer->PutFile("reuse/a.txt", "abc");
    FtpConnection c(EndpointFor(*s_peer));
    ASSERT_TRUE(c.Connect().Ok());
    // Snapshot of the server log after the single login; only text added after it is checked
    // below.
    const auto before = s_peer->Log();
    std::vector<RemoteEntry> entries;
    ASSERT_TRUE(c.List("/reuse", entries).Ok());
    TransferMonitor monitor;
    ASSERT_TRUE(c.Download("/reuse/a.txt", m_local.Path() / "a.txt", true, monitor).Ok());
    ASSERT_TRUE(c.CreateDirectory(u"/reuse/sub").Ok());
    const auto after = s_peer->Log().substr(before.size());
    // No further "logged in" means List, Download and CreateDirectory all reused the session
    // opened by Connect.
    EXPECT_EQ(after.find("logged in"), std::string::npos) << after;
}

TEST_F(FtpEngine, MlsdListsNamesWithBlanksAndAddressCharacters)
{
    s_peer->PutFile("odd names/my page  2.html", "12");
    s_peer->PutFile("odd names/a#b%c?.html", "123");
    s_peer->PutFile("odd names/sub dir/x", "");
    FtpConnection c(EndpointFor(*s_peer));
    std::vector<RemoteEntry> entries;
    ASSERT_TRUE(c.List("/odd names", entries).Ok());
    // The server decides the listing order; sorting fixes the indices below: 'a' < 'm' < 's' puts
    // "a#b%c?.html" first and "sub dir" last.
    std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.name < b.name; });
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "a#b%c?.html");
    EXPECT_EQ(entries[0].size, 3u);
    EXPECT_EQ(entries[1].name, "my page  2.html");
    EXPECT_EQ(entries[2].name, "sub dir");
    EXPECT_TRUE(entries[2].folder);
    // Only checks that a modification time was filled in, not its value.
    EXPECT_FALSE(entries[0].modified.empty());
}

TEST_F(FtpEngine, WrongPasswordIsALoginError)
{
    FtpConnection c(EndpointFor(*s_peer, "wrong"));
    const auto result = c.Connect();
    EXPECT_EQ(result.error, FtpError::Login);
    const auto text = ErrorText(str::TransferFailed, result);
    // The error text shown to the user must not contain the password that was sent.
    EXPECT_EQ(text.find(u"wrong"), std::u16string::npos);
}

TEST_F(FtpEngine, BinaryRoundTripKeepsEveryByte)
{
    // The 17-byte tail makes the size no multiple of any power-of-two block, so a final short
    // block is moved in both directions.
    const auto bytes = RandomBytes(3 * 1024 * 1024 + 17);
    Put(m_local.Path() / "up.bin", bytes);
    FtpConnection c(EndpointFor(*s_peer));
    TransferMonitor monitor;
    std::uint64_t lastDone = 0;
    std::optional<std::uint64_t> lastTotal;
    monitor.progress = [&](std::uint64_t done, std::optional<std::uint64_t> total) {
        lastDone = done;
        lastTotal = total;
    };
    ASSERT_TRUE(c.CreateDirectory(u"/bin").Ok());
    // The blank and ";type=a" in the remote name are part of the file name: the hash check below
    // shows the file was stored under that exact name with every byte intact.
    ASSERT_TRUE(c.Upload(m_local.Path() / "up.bin", "/bin/round trip;type=a.bin", true, monitor).Ok());
    EXPECT_EQ(Fnv1a(ReadAll(s_peer->Root() / "bin" / "round trip;type=a.bin")), Fnv1a(bytes));
    ASSERT_TRUE(c.Download("/bin/round trip;type=a.bin", m_local.Path() / "down.bin", true, monitor).Ok());
    EXPECT_EQ(Fnv1a(ReadAll(m_local.Path() / "down.bin")), Fnv1a(bytes));
    // The monitor is shared by upload and download; these are the download's last report, which
    // must reach the full size with a known total.
    EXPECT_EQ(lastDone, bytes.size());
    EXPECT_EQ(lastTotal, bytes.size());
    EXPECT_FALSE(LeftoverTempFiles(m_local.Path()));
}

TEST_F(FtpEngine, AsciiUploadAndDownloadNormaliseLineEnds)
{
    Put(m_local.Path() / "crlf.txt", "l1\r\nl2\r\n");
    FtpConnection c(EndpointFor(*s_peer));
    TransferMonitor monitor;
    // false selects text mode here, as the CRLF input and the LF result on the server show.
    ASSERT_TRUE(c.Upload(m_local.Path() / "crlf.txt", "/ascii.txt", false, monitor).Ok());
    // The server stores text with its own line end (LF): no doubled CR.
    EXPECT_EQ(ReadAll(s_peer->Root() / "ascii.txt"), "l1\nl2\n");
    ASSERT_TRUE(c.Download("/ascii.txt", m_local.Path() / "back.txt", false, monitor).Ok());
    // Downloading in text mode adds no CR: the local copy keeps LF.
    EXPECT_EQ(ReadAll(m_local.Path() / "back.txt"), "l1\nl2\n");
}

TEST_F(FtpEngine, CreateDirectoryMakesEachPartAndAcceptsExistingOnes)
{
    FtpConnection c(EndpointFor(*s_peer));
    // Leading blanks and the backslash are accepted: the check below expects made/b/c to be
    // created part by part.
    ASSERT_TRUE(c.CreateDirectory(u"  made\\b/c").Ok());
    EXPECT_TRUE(fs::is_directory(s_peer->Root() / "made" / "b" / "c"));
    // Running it again over folders that all exist still succeeds.
    EXPECT_TRUE(c.CreateDirectory(u"made/b/c").Ok());
}

TEST_F(FtpEngine, MissingRemoteFileLeavesTheLocalCopyAlone)
{
    Put(m_local.Path() / "mirror.html", "LOCAL");
    FtpConnection c(EndpointFor(*s_peer));
    TransferMonitor monitor;
    TransferRequest request;
    request.remotePath = u"/no/such/file.html";
    request.localPath = m_local.Path() / "mirror.html";
    // A default request is a download, so the remote file is fetched onto the existing local one.
    const auto outcome = RunTransfer(c, request, monitor);
    EXPECT_EQ(outcome.status, TransferStatus::Failed);
    // rfind at position 0 is a starts-with check; the server's 550 reply follows the fixed
    // message.
    EXPECT_EQ(outcome.error.rfind(
                  u"An error occurred while attempting to open the specified remote file, Error:\r\n550", 0),
        0u)
        << std::string(outcome.error.begin(), outcome.error.end());
    EXPECT_EQ(ReadAll(m_local.Path() / "mirror.html"), "LOCAL");
    EXPECT_FALSE(LeftoverTempFiles(m_local.Path()));
}

TEST_F(FtpEngine, PathsWithLineBreaksNeverReachTheServer)
{
    s_peer->PutFile("keep.html", "keep");
    FtpConnection c(EndpointFor(*s_peer));
    TransferMonitor monitor;
    EXPECT_EQ(
        c.Download("/x\r\nDELE /keep.html", m_local.Path() / "x", true, monitor).error, FtpError::BadPath);
    EXPECT_EQ(c.CreateDirectory(u"a\nDELE /keep.html").error, FtpError::BadPath);
    Put(m_local.Path() / "up", "u");
    EXPECT_EQ(
        c.Upload(m_local.Path() / "up", std::string("/x\0y", 4), true, monitor).error, FtpError::BadPath);
    // keep.html still exists, so none of the injected DELE commands reached the server.
    EXPECT_TRUE(fs::exists(s_peer->Root() / "keep.html"));
}

TEST_F(FtpEngine, UploadAsksBeforeReplacingARemoteFile)
{
    s_peer->PutFile("exists.html", "REMOTE");
    Put(m_local.Path() / "new.html", "NEW");
    FtpConnection c(EndpointFor(*s_peer));
    TransferMonitor monitor;
    std::vector<std::u16string> asked;
    monitor.askOverwrite = [&](const std::u16string& path) {
        asked.push_back(path);
        // Returning false declines the replacement.
        return false;
    };
    TransferRequest request;
    request.download = false;
    request.remotePath = u"/exists.html";
    request.localPath = m_local.Path() / "new.html";
    request.promptOverwrite = true;
    EXPECT_EQ(RunTransfer(c, request, monitor).status, TransferStatus::Declined);
    // Asked exactly once, with the remote path.
    EXPECT_EQ(asked, std::vector<std::u16string> { u"/exists.html" });
    EXPECT_EQ(ReadAll(s_peer->Root() / "exists.html"), "REMOTE");
    monitor.askOverwrite = [](const std::u16string&) { return true; };
    // The same request succeeds once the callback agrees.
    EXPECT_EQ(RunTransfer(c, request, monitor).status, TransferStatus::Ok);
    EXPECT_EQ(ReadAll(s_peer->Root() / "exists.html"), "NEW");
}

TEST_F(FtpEngine, MultipleUploadCreatesTheFoldersOfItsPlan)
{
    const auto site = m_local.Path() / "site";
    fs::create_directories(site / "img");
    Put(site / "x.html", "x");
    Put(site / "img" / "y.png", "y");
    FtpConnection c(EndpointFor(*s_peer));
    TransferMonitor monitor;
    TransferRequest request;
    request.download = false;
    request.createFolders = true;
    // The plan uploads the folder itself, so its name "site" appears under /target.
    request.jobs = PlanMultipleUpload({ { MakeFolderPattern(site) }, u"/target", true, true });
    ASSERT_EQ(RunTransfer(c, request, monitor).status, TransferStatus::Ok);
    // createFolders must have made target, target/site and target/site/img before the files were
    // sent.
    EXPECT_EQ(ReadAll(s_peer->Root() / "target" / "site" / "x.html"), "x");
    EXPECT_EQ(ReadAll(s_peer->Root() / "target" / "site" / "img" / "y.png"), "y");
}

TEST_F(FtpEngine, CancelledDownloadLeavesTheLocalCopyIntact)
{
    // 8 MiB, large enough that the download is still running when the abort is noticed.
    s_peer->PutFile("big.bin", RandomBytes(8 * 1024 * 1024));
    Put(m_local.Path() / "big.bin", "LOCAL");
    FtpConnection c(EndpointFor(*s_peer));
    TransferMonitor monitor;
    monitor.progress = [&](std::uint64_t done, std::optional<std::uint64_t>) {
        // Abort is requested from inside the first progress report that shows received bytes.
        if (done > 0) monitor.abort = true;
    };
    const auto result = c.Download("/big.bin", m_local.Path() / "big.bin", true, monitor);
    EXPECT_EQ(result.error, FtpError::Cancelled);
    // The cancelled download must neither replace nor truncate the existing local file.
    EXPECT_EQ(ReadAll(m_local.Path() / "big.bin"), "LOCAL");
    EXPECT_FALSE(LeftoverTempFiles(m_local.Path()));
}

TEST_F(FtpEngine, OpenConnectionAsksOnceAndForgetsARefusedPassword)
{
    // SessionPasswords is process-wide; clearing it before and after keeps passwords from leaking
    // into other tests.
    SessionPasswords::Instance().Clear();
    MemoryCredentialStore none(false);
    // The account has no stored password, so OpenConnection has to use the prompt.
    CFTPServer account(u"peer", u"127.0.0.1", u"alice", u"", u"");
    account.m_nPort = static_cast<std::uint16_t>(s_peer->Port());
    account.m_bPassive = 1;
    int asked = 0;
    std::u16string answer = u"wrong";
    const PasswordPrompt prompt = [&](const CFTPServer&) -> std::optional<std::u16string> {
        ++asked;
        return answer;
    };
    FtpResult result;
    // The first answer is refused by the server and ends in a login error.
    EXPECT_FALSE(OpenConnection(account, &none, prompt, result));
    EXPECT_EQ(result.error, FtpError::Login);
    answer = u"pä ss€";
    EXPECT_TRUE(OpenConnection(account, &none, prompt, result));
    EXPECT_TRUE(OpenConnection(account, &none, prompt, result)); // kept for the run: not asked again
    // Two prompts: the refused password was not kept, so the second call asked again; the accepted
    // one was kept, so the third did not.
    EXPECT_EQ(asked, 2);
    SessionPasswords::Instance().Clear();
}

TEST(NoKeyring, WithoutASessionBusThereIsNoKeyring)
{
    // ScopedEnv removes the bus address for this test only; without a session bus no keyring is
    // reachable, and Store reports failure.
    testsupport::ScopedEnv noBus("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    const auto keyring = MakeDesktopKeyring();
    EXPECT_FALSE(keyring->Available());
    EXPECT_FALSE(keyring->Store(u"a", u"h", u"pw"));
}

// Each fault switch needs a server of its own.
TEST(FtpFaults, ServerWithoutMlsdIsListedWithList)
{
    // Each fault switch is passed to a server started just for this test; "--no-mlsd" leaves the
    // connection with LIST for the listing.
    FtpPeer peer({ "--no-mlsd" });
    ASSERT_TRUE(peer.Running());
    peer.PutFile("dir/file one.html", "12345");
    peer.PutFile("dir/sub/x", "");
    FtpConnection c(EndpointFor(peer));
    std::vector<RemoteEntry> entries;
    ASSERT_TRUE(c.List("/dir", entries).Ok());
    // The file and the sub folder, both parsed from the LIST answer.
    ASSERT_EQ(entries.size(), 2u);
    std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.name < b.name; });
    EXPECT_EQ(entries[0].name, "file one.html");
    // The size also comes from the LIST line.
    EXPECT_EQ(entries[0].size, 5u);
    EXPECT_FALSE(entries[0].folder);
    EXPECT_TRUE(entries[1].folder);
}

TEST(FtpFaults, MkdRefusedFailsForNewFoldersOnly)
{
    // This server answers MKD with 550.
    FtpPeer peer({ "--mkd-550" });
    ASSERT_TRUE(peer.Running());
    peer.PutFile("have/x", "");
    FtpConnection c(EndpointFor(peer));
    EXPECT_TRUE(c.CreateDirectory(u"have").Ok()); // exists: the 550 is fine
    const auto result = c.CreateDirectory(u"have/new");
    EXPECT_FALSE(result.Ok());
    // The refused MKD must not be counted as "already exists" when the folder is really missing.
    EXPECT_FALSE(fs::exists(peer.Root() / "have" / "new"));
}

TEST(FtpFaults, DroppedDataConnectionIsAnErrorNotAShortFile)
{
    FtpPeer peer({ "--drop-data", "1000" });
    ASSERT_TRUE(peer.Running());
    peer.PutFile("f.bin", RandomBytes(100000));
    testsupport::TempFolder local;
    Put(local.Path() / "f.bin", "LOCAL");
    FtpConnection c(EndpointFor(peer));
    TransferMonitor monitor;
    TransferRequest request;
    request.remotePath = u"/f.bin";
    request.localPath = local.Path() / "f.bin";
    const auto outcome = RunTransfer(c, request, monitor);
    EXPECT_EQ(outcome.status, TransferStatus::Failed);
    // A dropped data connection is Dropped, not a success with a short file.
    EXPECT_EQ(outcome.result.error, FtpError::Dropped);
    EXPECT_EQ(outcome.error.rfind(u"An error occurred while downloading the file, Error:", 0), 0u);
    // The existing local copy survives the failure and no partial file is left.
    EXPECT_EQ(ReadAll(local.Path() / "f.bin"), "LOCAL");
    EXPECT_FALSE(LeftoverTempFiles(local.Path()));
}

TEST(FtpFaults, DroppedUploadIsAnError)
{
    FtpPeer peer({ "--drop-data", "1000" });
    ASSERT_TRUE(peer.Running());
    testsupport::TempFolder local;
    Put(local.Path() / "f.bin", RandomBytes(4 * 1024 * 1024));
    FtpConnection c(EndpointFor(peer));
    TransferMonitor monitor;
    const auto result = c.Upload(local.Path() / "f.bin", "/f.bin", true, monitor);
    EXPECT_FALSE(result.Ok());
    // A dropped upload fails with a real error, not as if the user had cancelled.
    EXPECT_NE(result.error, FtpError::Cancelled);
}

TEST(FtpFaults, FailingLogin)
{
    FtpPeer peer({ "--fail-login" });
    ASSERT_TRUE(peer.Running());
    FtpConnection c(EndpointFor(peer));
    EXPECT_EQ(c.Connect().error, FtpError::Login);
}

TEST(FtpFaults, StalledServerIsCancelledFromTheWindowThread)
{
    // "--stall" keeps the server from answering.
    FtpPeer peer({ "--stall" });
    ASSERT_TRUE(peer.Running());
    peer.PutFile("s.bin", "data");
    testsupport::TempFolder local;
    Put(local.Path() / "s.bin", "LOCAL");
    FtpConnection c(EndpointFor(peer));
    TransferMonitor monitor;
    // Sets abort from another thread, as a window thread would, after 300 ms.
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        monitor.abort = true;
    });
    // The download can only end as Cancelled if it checks abort while waiting on the stalled
    // server.
    const auto result = c.Download("/s.bin", local.Path() / "s.bin", true, monitor);
    // Joined before the checks; a std::thread still joinable when destroyed terminates the
    // program.
    canceller.join();
    EXPECT_EQ(result.error, FtpError::Cancelled);
    EXPECT_EQ(ReadAll(local.Path() / "s.bin"), "LOCAL");
}

TEST(FtpFaults, SlowTransferCancelledMidwayKeepsTheLocalCopy)
{
    FtpPeer peer({ "--slow", "200000" });
    ASSERT_TRUE(peer.Running());
    peer.PutFile("slow.bin", RandomBytes(2 * 1024 * 1024));
    testsupport::TempFolder local;
    Put(local.Path() / "slow.bin", "LOCAL");
    FtpConnection c(EndpointFor(peer));
    TransferMonitor monitor;
    monitor.progress = [&](std::uint64_t done, std::optional<std::uint64_t>) {
        // Aborts once more than 300000 bytes have arrived, midway through the 2 MiB file.
        if (done > 300000) monitor.abort = true;
    };
    EXPECT_EQ(c.Download("/slow.bin", local.Path() / "slow.bin", true, monitor).error, FtpError::Cancelled);
    EXPECT_EQ(ReadAll(local.Path() / "slow.bin"), "LOCAL");
    EXPECT_FALSE(LeftoverTempFiles(local.Path()));
}

TEST(FtpFaults, TlsWithAVerifiedCertificateAndWithout)
{
    FtpPeer peer({ "--tls" });
    ASSERT_TRUE(peer.Running());
    peer.PutFile("secret.txt", "over TLS");
    testsupport::TempFolder local;
    auto e = EndpointFor(peer);
    e.secure = true;
    e.passive = false; // TLS always goes passive
    {
        // No CA file is set, so the peer's certificate cannot be verified and Connect fails with a
        // Tls error.
        FtpConnection untrusted(e);
        const auto result = untrusted.Connect();
        EXPECT_EQ(result.error, FtpError::Tls);
        const auto text = ErrorText(str::TransferFailed, result);
        EXPECT_EQ(text.rfind(u"The server's certificate could not be verified", 0), 0u);
    }
    // Trusting the peer's own certificate as CA lets verification succeed.
    e.caFile = peer.Certificate().string();
    FtpConnection trusted(e);
    TransferMonitor monitor;
    // The download succeeds with passive set to false in the endpoint.
    ASSERT_TRUE(trusted.Download("/secret.txt", local.Path() / "s.txt", true, monitor).Ok());
    EXPECT_EQ(ReadAll(local.Path() / "s.txt"), "over TLS");
}

} // namespace
} // namespace nw::inet
