// A real HTTP server for a test program: tests/servers/httpd.py (http.server) on 127.0.0.1, a port
// the system picks, started on demand.
#pragma once

#include "support/PeerProcess.h"
#include "support/TestFolders.h"

#include <filesystem>
#include <string>

namespace nw::testsupport
{

class HttpPeer
{
public:
    static constexpr const char* kUser = "bob";
    static constexpr const char* kPassword = "sé same";

    HttpPeer()
    {
        std::filesystem::permissions(m_folder.Path(), std::filesystem::perms::all);
        m_log = m_folder.Path() / "httpd.log";
        m_process.Start(PeerProcess::ScriptCommand("httpd.py", { "--user", kUser, "--log", m_log.string() }),
            "HTTPD_PASSWORD", kPassword);
    }
    HttpPeer(const HttpPeer&) = delete;
    HttpPeer& operator=(const HttpPeer&) = delete;

    [[nodiscard]] bool Running() const noexcept { return Port() > 0; }
    [[nodiscard]] int Port() const noexcept { return m_process.Port(); }
    [[nodiscard]] std::string Url(std::string_view route) const
    {
        return "http://127.0.0.1:" + std::to_string(Port()) + std::string(route);
    }
    // One line per request: "GET /path agent=... auth=yes|no".
    [[nodiscard]] std::string Log() const { return ReadAll(m_log); }

private:
    TempFolder m_folder;
    std::filesystem::path m_log;
    PeerProcess m_process; // stopped before the folder goes
};

} // namespace nw::testsupport
