// A test server in a process of its own: a Python script on 127.0.0.1 that writes the port the system
// picked as its first line, and is stopped by process id. As root it runs as `nobody`, so that file
// permissions mean what they say.
#pragma once

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nw::testsupport
{

class PeerProcess
{
public:
    PeerProcess() = default;
    ~PeerProcess()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
    }
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    // The command line of a script of tests/servers with its arguments (under setpriv as root).
    [[nodiscard]] static std::vector<std::string> ScriptCommand(
        const std::string& script, const std::vector<std::string>& arguments)
    {
        std::vector<std::string> argv;
        if (::geteuid() == 0)
            argv = { "/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups" };
        argv.push_back("/usr/bin/python3");
        argv.push_back(std::string(NW_TEST_DATA_DIR) + "/../servers/" + script);
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return argv;
    }

    // Starts the server with `name`=`value` in its environment (the password it accepts) and waits for
    // its port: it is listening once it wrote it.
    void Start(const std::vector<std::string>& argv, const char* name, const char* value)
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
            ::setenv(name, value, 1);
            std::vector<char*> args;
            for (const auto& a : argv)
                args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            ::execv(args[0], args.data());
            ::_exit(127);
        }
        ::close(out[1]);
        std::string line;
        char c = 0;
        while (::read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        ::close(out[0]);
        m_port = line.empty() ? 0 : std::stoi(line);
    }

    [[nodiscard]] int Port() const noexcept { return m_port; }

private:
    pid_t m_pid = -1;
    int m_port = 0;
};

} // namespace nw::testsupport
