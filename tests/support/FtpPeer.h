// A real FTP server for a test program: tests/servers/ftpd.py (pyftpdlib) on 127.0.0.1, a port the
// system picks, its own root folder, started on demand and stopped by process id. As root it runs as
// `nobody`, so that file permissions mean what they say.
#pragma once

#include "support/TestFolders.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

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
        std::vector<std::string> argv;
        if (::geteuid() == 0)
            argv = { "/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups" };
        argv.insert(argv.end(),
            { "/usr/bin/python3", Script(), m_root.string(), "--user", kUser, "--log", m_log.string() });
        for (auto& s : switches)
            argv.push_back(s == "--tls" ? s + "=" + m_tls.string() : s);
        Start(argv);
    }
    ~FtpPeer()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
    }
    FtpPeer(const FtpPeer&) = delete;
    FtpPeer& operator=(const FtpPeer&) = delete;

    [[nodiscard]] bool Running() const noexcept { return m_port > 0; }
    [[nodiscard]] int Port() const noexcept { return m_port; }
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
    static std::string Script() { return std::string(NW_TEST_DATA_DIR) + "/../servers/ftpd.py"; }

    void Start(const std::vector<std::string>& argv)
    {
        int out[2];
        if (::pipe(out) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::close(out[1]);
            const int devnull = ::open("/dev/null", O_WRONLY);
            if (devnull >= 0) ::dup2(devnull, 2);
            ::setenv("FTPD_PASSWORD", kPassword, 1);
            std::vector<char*> args;
            for (const auto& a : argv)
                args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            ::execv(args[0], args.data());
            ::_exit(127);
        }
        ::close(out[1]);
        // The first line is the port; the server is listening once it is written.
        std::string line;
        char c = 0;
        while (::read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        ::close(out[0]);
        m_port = line.empty() ? 0 : std::stoi(line);
    }

    TempFolder m_folder;
    std::filesystem::path m_root;
    std::filesystem::path m_tls;
    std::filesystem::path m_log;
    pid_t m_pid = -1;
    int m_port = 0;
};

} // namespace nw::testsupport
