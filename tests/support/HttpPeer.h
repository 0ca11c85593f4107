// A real HTTP server for a test program: tests/servers/httpd.py (http.server) on 127.0.0.1, a port
// the system picks, started on demand and stopped by process id. As root it runs as `nobody`.
#pragma once

#include "support/TestFolders.h"

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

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
        std::vector<std::string> argv;
        if (::geteuid() == 0)
            argv = { "/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups" };
        const auto script = std::string(NW_TEST_DATA_DIR) + "/../servers/httpd.py";
        argv.insert(argv.end(), { "/usr/bin/python3", script, "--user", kUser, "--log", m_log.string() });
        Start(argv);
    }
    ~HttpPeer()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
    }
    HttpPeer(const HttpPeer&) = delete;
    HttpPeer& operator=(const HttpPeer&) = delete;

    [[nodiscard]] bool Running() const noexcept { return m_port > 0; }
    [[nodiscard]] int Port() const noexcept { return m_port; }
    [[nodiscard]] std::string Url(std::string_view route) const
    {
        return "http://127.0.0.1:" + std::to_string(m_port) + std::string(route);
    }
    // One line per request: "GET /path agent=... auth=yes|no".
    [[nodiscard]] std::string Log() const { return ReadAll(m_log); }

private:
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
            ::setenv("HTTPD_PASSWORD", kPassword, 1);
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
    std::filesystem::path m_log;
    pid_t m_pid = -1;
    int m_port = 0;
};

} // namespace nw::testsupport
