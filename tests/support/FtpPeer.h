// A real FTP server for a test program: tests/servers/ftpd.py (pyftpdlib) on 127.0.0.1, a port the
// system picks, its own root folder, started on demand.
#pragma once

#include "support/PeerProcess.h"
#include "support/TestFolders.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace nw::testsupport
{

class FtpPeer
{
public:
    static constexpr const char* kUser = "alice";
    static constexpr const char* kPassword = "pä ss€";

    // `switches`: the fault switches of ftpd.py ("--no-mlsd", "--slow", "4096", ...).
    explicit FtpPeer(std::vector<std::string> switches = {})
    {
        namespace fs = std::filesystem;
        m_root = m_folder.Path() / "root";
        m_tls = m_folder.Path() / "tls";
        fs::create_directories(m_root);
        fs::create_directories(m_tls);
        for (const auto& p : { m_folder.Path(), m_root, m_tls })
            fs::permissions(p, fs::perms::all);
        m_log = m_folder.Path() / "ftpd.log";
        std::vector<std::string> arguments { m_root.string(), "--user", kUser, "--log", m_log.string() };
        for (auto& s : switches)
            arguments.push_back(s == "--tls" ? s + "=" + m_tls.string() : s);
        m_process.Start(PeerProcess::ScriptCommand("ftpd.py", arguments), "FTPD_PASSWORD", kPassword);
    }
    FtpPeer(const FtpPeer&) = delete;
    FtpPeer& operator=(const FtpPeer&) = delete;

    [[nodiscard]] bool Running() const noexcept { return Port() > 0; }
    [[nodiscard]] int Port() const noexcept { return m_process.Port(); }
    [[nodiscard]] const std::filesystem::path& Root() const noexcept { return m_root; }
    [[nodiscard]] std::filesystem::path Certificate() const { return m_tls / "cert.pem"; }
    [[nodiscard]] std::string Log() const { return ReadAll(m_log); }
    // A file in the server's root, readable by the server.
    void PutFile(const std::string& relative, std::string_view bytes) const
    {
        const auto path = m_root / relative;
        std::filesystem::create_directories(path.parent_path());
        for (auto p = path.parent_path(); p != m_root && p.string().size() > m_root.string().size();
             p = p.parent_path())
            std::filesystem::permissions(p, std::filesystem::perms::all);
        Put(path, bytes);
        std::filesystem::permissions(path, std::filesystem::perms::all);
    }

private:
    TempFolder m_folder;
    std::filesystem::path m_root;
    std::filesystem::path m_tls;
    std::filesystem::path m_log;
    PeerProcess m_process; // stopped before the folders go
};

} // namespace nw::testsupport
