// HTTP downloads against a real server on loopback (tests/servers/httpd.py): what arrives, what is
// reported, and that an existing local file survives everything but a complete download.
#include "inet/core/InetStrings.h"
#include "inet/transfer/HttpTransfer.h"

#include "base/core/Utf16.h"
#include "support/HttpPeer.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

namespace nw::inet
{
namespace
{
namespace fs = std::filesystem;
using testsupport::HttpPeer;
using testsupport::ReadAll;

// Body of /ok: 6 + 6 + 2 + 7 + 7 + 1 = 29 bytes, the size of the WithLength and Redirected rows.
const std::string kOkBody = "<html><body>ok</body></html>\n";

// As in the FTP tests, one HttpPeer is shared by the suite; each test gets its own folder and
// events.
class HttpEngine : public testing::Test
{
protected:
    static void SetUpTestSuite() { s_peer = new HttpPeer(); }
    static void TearDownTestSuite()
    {
        delete s_peer;
        s_peer = nullptr;
    }

    // EXPECT rather than ASSERT because ASSERT only works in functions returning void; on a failed
    // parse the address stays default and the failure is recorded.
    HttpDownloadRequest Request(std::string_view route, const std::string& file = "page.html")
    {
        HttpDownloadRequest request;
        const auto address = ParseHttpAddress(Utf8ToUtf16(s_peer->Url(route)));
        EXPECT_TRUE(address.has_value());
        if (address) request.address = *address;
        request.target = m_local.Path() / file;
        return request;
    }
    // Nothing but the target itself may be left in the folder: no partial or temporary file.
    std::vector<std::string> FolderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_local.Path()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    static HttpPeer* s_peer;
    testsupport::TempFolder m_local;
    HttpDownloadEvents m_events;
};
HttpPeer* HttpEngine::s_peer = nullptr;

struct FetchCase {
    const char* name;
    std::string_view route;
    std::size_t size; // bytes that arrive
};

// Chunked gives "first second third\n", 5 + 1 + 6 + 1 + 5 + 1 = 19 bytes; get.php answers "query
// id=3\n", 11 bytes, as the proxy test's body shows.
const FetchCase kFetches[] = {
    { "WithLength", "/ok", 29 },
    { "Chunked", "/chunked", 19 },
    { "Redirected", "/redirect", 29 },
    { "Big", "/big", 300000 },
    { "QueryName", "/get.php?id=3", 11 },
};

class HttpFetch : public HttpEngine, public testing::WithParamInterface<FetchCase>
{
};

TEST_P(HttpFetch, ArrivesWhole)
{
    ASSERT_TRUE(s_peer->Running());
    // An existing file is replaced only because the download is complete.
    testsupport::Put(m_local.Path() / "page.html", "OLD");
    const auto outcome = RunHttpDownload(Request(GetParam().route), m_events);
    EXPECT_EQ(outcome.kind, HttpOutcomeKind::Ok) << Utf16ToUtf8(outcome.error);
    EXPECT_EQ(outcome.bytes, GetParam().size);
    EXPECT_EQ(fs::file_size(m_local.Path() / "page.html"), GetParam().size);
    EXPECT_EQ(FolderEntries(), std::vector<std::string> { "page.html" });
}

// Each row's name becomes its test name, so names must be distinct valid identifiers.
INSTANTIATE_TEST_SUITE_P(Routes, HttpFetch, testing::ValuesIn(kFetches),
    [](const testing::TestParamInfo<FetchCase>& row) { return std::string(row.param.name); });

TEST_F(HttpEngine, ContentAndRequestAreAsSent)
{
    ASSERT_TRUE(s_peer->Running());
    std::vector<std::pair<std::int32_t, std::u16string>> statuses;
    // Records every status message with its id for the checks below.
    m_events.status
        = [&](std::int32_t id, std::u16string text) { statuses.emplace_back(id, std::move(text)); };
    auto request = Request("/redirect");
    request.userAgent = u"TestAgent/1";
    ASSERT_EQ(RunHttpDownload(request, m_events).kind, HttpOutcomeKind::Ok);
    EXPECT_EQ(ReadAll(request.target), kOkBody);
    // The request that follows the redirect still carries the user agent and sends no credentials.
    EXPECT_NE(s_peer->Log().find("GET /ok agent=TestAgent/1 auth=no"), std::string::npos);
    const auto has = [&](std::int32_t id, std::u16string_view text) {
        return std::find(statuses.begin(), statuses.end(), std::make_pair(id, std::u16string(text)))
            != statuses.end();
    };
    EXPECT_TRUE(has(str::HttpResolving, u"127.0.0.1"));
    EXPECT_TRUE(has(str::HttpConnected, u"127.0.0.1"));
    EXPECT_TRUE(has(str::HttpRedirecting, u"/ok"));
    // Retrieving is reported with an empty text.
    EXPECT_TRUE(has(str::HttpRetrieving, u""));
}

struct FailureCase {
    const char* name;
    std::string_view route;
    std::int32_t message;
    std::u16string_view error;
};

const FailureCase kFailures[] = {
    // A 404 is an answer of its own, not a file.
    { "NotFound", "/404", str::HttpBadStatus,
        u"Failed to receive a valid HTTP response from the server, Response Code:404" },
    // No credentials to send and nobody to ask.
    { "LoginWithoutCredentials", "/auth", str::HttpBadStatus,
        u"Failed to receive a valid HTTP response from the server, Response Code:401" },
    // Half the announced length, then the connection closed: an error, never a short file.
    { "Truncated", "/truncated", str::HttpDownloadFailed,
        u"An error occurred while downloading the file, Error:18" },
    // The connection closed before any status line: the number is libcurl's code.
    { "NoAnswer", "/nothing", str::HttpNoResponse,
        u"Failed to receive a valid response from the server, Error:52" },
};

class HttpFailure : public HttpEngine, public testing::WithParamInterface<FailureCase>
{
};

TEST_P(HttpFailure, KeepsTheExistingFileAndLeavesNoPartialFile)
{
    ASSERT_TRUE(s_peer->Running());
    testsupport::Put(m_local.Path() / "page.html", "OLD");
    auto request = Request(GetParam().route);
    // With prompting off, a 401 ends the download instead of asking for details.
    request.promptForHttpDetails = false;
    const auto outcome = RunHttpDownload(request, m_events);
    EXPECT_EQ(outcome.kind, HttpOutcomeKind::Failed);
    EXPECT_EQ(outcome.messageId, GetParam().message);
    EXPECT_EQ(outcome.error, GetParam().error);
    EXPECT_EQ(ReadAll(m_local.Path() / "page.html"), "OLD");
    EXPECT_EQ(FolderEntries(), std::vector<std::string> { "page.html" });
}

TEST_P(HttpFailure, WithoutAnExistingFileLeavesNothing)
{
    ASSERT_TRUE(s_peer->Running());
    auto request = Request(GetParam().route);
    request.promptForHttpDetails = false;
    EXPECT_EQ(RunHttpDownload(request, m_events).kind, HttpOutcomeKind::Failed);
    // Without a file before, nothing at all may be left after a failure.
    EXPECT_TRUE(FolderEntries().empty());
}

INSTANTIATE_TEST_SUITE_P(Routes, HttpFailure, testing::ValuesIn(kFailures),
    [](const testing::TestParamInfo<FailureCase>& row) { return std::string(row.param.name); });

TEST_F(HttpEngine, RefusedConnectionIsAConnectError)
{
    // A port that was just free: nothing listens there.
    int port = 0;
    {
        // The peer is destroyed at the end of this scope, so its port is free again.
        HttpPeer gone;
        port = gone.Port();
    }
    auto request = Request("/ok");
    request.address.port = static_cast<std::uint16_t>(port);
    const auto outcome = RunHttpDownload(request, m_events);
    EXPECT_EQ(outcome.messageId, str::HttpConnectFailed);
    // 7 is libcurl's code for a failed connect.
    EXPECT_EQ(outcome.error, u"An error occurred connecting to the server, Error:7");
}

TEST_F(HttpEngine, LocalFileThatCannotBeMadeIsReportedBeforeAnyRequest)
{
    ASSERT_TRUE(s_peer->Running());
    // missing-folder does not exist, so the target file cannot be created.
    auto request = Request("/get.php?id=never-asked", "missing-folder/page.html");
    const auto outcome = RunHttpDownload(request, m_events);
    EXPECT_EQ(outcome.messageId, str::HttpOpenFailed);
    EXPECT_EQ(
        outcome.error, u"An error occured while opening the file to be downloaded, Error:" + ToU16(ENOENT));
    // The marker in the query never reaching the server's log proves the request was not sent.
    EXPECT_EQ(s_peer->Log().find("never-asked"), std::string::npos);
}

struct LoginCase {
    const char* name;
    std::u16string_view user, password; // given in the dialog
    int prompts; // how often the user is asked
    std::optional<std::u16string_view> promptPassword; // what the prompt answers (nothing: dismissed)
    bool ok;
};

// Given credentials are used without a prompt; empty ones make the 401 ask once.
const LoginCase kLogins[] = {
    { "GivenAndRight", u"bob", u"s\u00e9 same", 0, std::nullopt, true },
    // Refused credentials are an error with the code, never an empty file reported as success.
    { "GivenAndWrong", u"bob", u"wrong", 0, std::nullopt, false },
    { "AskedAndRight", u"", u"", 1, u"s\u00e9 same", true },
    { "AskedAndWrong", u"", u"", 1, u"nope", false },
    { "AskedAndDismissed", u"", u"", 1, std::nullopt, false },
};

class HttpLogin : public HttpEngine, public testing::WithParamInterface<LoginCase>
{
};

TEST_P(HttpLogin, CredentialsAreSentWhenTheServerAsks)
{
    ASSERT_TRUE(s_peer->Running());
    const auto& c = GetParam();
    testsupport::Put(m_local.Path() / "page.html", "OLD");
    auto request = Request("/auth");
    request.user = c.user;
    request.password = c.password;
    int prompts = 0;
    m_events.askCredentials = [&](bool proxy) -> std::optional<HttpCredentials> {
        EXPECT_FALSE(proxy);
        ++prompts;
        if (!c.promptPassword) return std::nullopt;
        // The prompt always answers user bob; only the password varies.
        return HttpCredentials { u"bob", std::u16string(*c.promptPassword) };
    };
    const auto outcome = RunHttpDownload(request, m_events);
    EXPECT_EQ(prompts, c.prompts);
    if (c.ok) {
        EXPECT_EQ(outcome.kind, HttpOutcomeKind::Ok);
        EXPECT_EQ(ReadAll(request.target), kOkBody);
        // acceptedCredentials is expected only when the credentials came from the prompt.
        EXPECT_EQ(outcome.acceptedCredentials.has_value(), c.prompts > 0);
    } else {
        EXPECT_EQ(outcome.kind, HttpOutcomeKind::Failed);
        EXPECT_EQ(
            outcome.error, u"Failed to receive a valid HTTP response from the server, Response Code:401");
        EXPECT_EQ(ReadAll(request.target), "OLD");
    }
}

INSTANTIATE_TEST_SUITE_P(Routes, HttpLogin, testing::ValuesIn(kLogins),
    [](const testing::TestParamInfo<LoginCase>& row) { return std::string(row.param.name); });

// The proxy comes from the environment, as the desktop configures it; on 407 its login is asked for.
TEST_F(HttpEngine, ProxyLoginIsAskedForAndSentToTheProxy)
{
    ASSERT_TRUE(s_peer->Running());
    // The peer acts as the proxy; both no_proxy variables are removed so no inherited setting
    // bypasses it.
    testsupport::ScopedEnv proxy("http_proxy", s_peer->Url(""));
    testsupport::ScopedEnv noProxy("no_proxy", std::nullopt);
    testsupport::ScopedEnv noProxyUpper("NO_PROXY", std::nullopt);
    HttpDownloadRequest request;
    // A .invalid host never resolves, so the body can only come through the proxy.
    request.address = *ParseHttpAddress(u"http://proxied.invalid/get.php?id=via-proxy");
    request.target = m_local.Path() / "page.html";
    std::vector<bool> asked;
    std::optional<HttpCredentials> answer = HttpCredentials { u"bob", u"s\u00e9 same" };
    m_events.askCredentials = [&](bool forProxy) {
        asked.push_back(forProxy);
        return answer;
    };
    const auto outcome = RunHttpDownload(request, m_events);
    EXPECT_EQ(outcome.kind, HttpOutcomeKind::Ok) << Utf16ToUtf8(outcome.error);
    // Asked once, for the proxy (true), after its 407.
    EXPECT_EQ(asked, std::vector<bool> { true });
    EXPECT_EQ(ReadAll(request.target), "query id=via-proxy\n");

    // Dismissing the prompt ends the download with the proxy's code.
    asked.clear();
    answer.reset();
    const auto refused = RunHttpDownload(request, m_events);
    EXPECT_EQ(asked, std::vector<bool> { true });
    EXPECT_EQ(refused.error, u"Failed to receive a valid HTTP response from the server, Response Code:407");
}

TEST_F(HttpEngine, CancelKeepsTheExistingFileAndLeavesNoPartialFile)
{
    ASSERT_TRUE(s_peer->Running());
    testsupport::Put(m_local.Path() / "page.html", "OLD");
    std::uint64_t seen = 0;
    // Cancelled from the worker's own progress report once some bytes have come: no clock involved.
    m_events.progress = [&](std::uint64_t done, std::optional<std::uint64_t> length) {
        seen = done;
        // /slow announces a length of 2000000 bytes in every report.
        EXPECT_EQ(length, std::optional<std::uint64_t>(2000000));
        // Cancels once 5000 bytes have arrived.
        if (done >= 5000) m_events.cancel = true;
    };
    const auto outcome = RunHttpDownload(Request("/slow"), m_events);
    EXPECT_EQ(outcome.kind, HttpOutcomeKind::Cancelled);
    EXPECT_GE(seen, 5000u);
    EXPECT_EQ(ReadAll(m_local.Path() / "page.html"), "OLD");
    EXPECT_EQ(FolderEntries(), std::vector<std::string> { "page.html" });
}

TEST_F(HttpEngine, ChunkedAnswerHasNoLength)
{
    ASSERT_TRUE(s_peer->Running());
    bool lengthSeen = false;
    m_events.progress
        = [&](std::uint64_t, std::optional<std::uint64_t> length) { lengthSeen |= length.has_value(); };
    ASSERT_EQ(RunHttpDownload(Request("/chunked"), m_events).kind, HttpOutcomeKind::Ok);
    // No report may carry a length, since a chunked answer announces none.
    EXPECT_FALSE(lengthSeen);
    EXPECT_EQ(ReadAll(m_local.Path() / "page.html"), "first second third\n");
}

} // namespace
} // namespace nw::inet
