// One running editor per user: the lock, the local server that takes files, and the sender's side.
#pragma once

#include <wx/ipc.h>
#include <wx/snglinst.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nw::app::ui
{

// The private folder that holds the lock and the socket ($XDG_RUNTIME_DIR/NimbraWriter, 0700).
[[nodiscard]] std::optional<std::filesystem::path> InstanceFolder();

class InstanceLock
{
public:
    // True when another editor of this user runs and holds the lock.
    [[nodiscard]] bool AnotherIsRunning();

private:
    std::unique_ptr<wxSingleInstanceChecker> m_checker;
};

// The running instance's side: accepts `[open("...")]` requests and raises the main window.
class InstanceServer : public wxServer
{
public:
    using OpenHandler = std::function<void(const std::filesystem::path&)>;
    using ActivateHandler = std::function<void()>;
    InstanceServer(OpenHandler open, ActivateHandler activate)
        : m_open(std::move(open))
        , m_activate(std::move(activate))
    {
    }
    ~InstanceServer() override;
    // Listens on the socket in the instance folder; a stale socket of a dead instance is replaced.
    bool Start();
    wxConnectionBase* OnAcceptConnection(const wxString& topic) override;

private:
    OpenHandler m_open;
    ActivateHandler m_activate;
    std::filesystem::path m_socket;
};

// The second instance's side: sends each file (made absolute) to the running instance, retrying
// while it is busy starting. False when the files could not be handed over; `error` says why.
[[nodiscard]] bool HandOverFiles(const std::vector<std::filesystem::path>& files, std::wstring& error);

} // namespace nw::app::ui
