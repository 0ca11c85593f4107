// One running editor per user: the lock, the local server that takes files, and the sender's side.
#pragma once

#include <wx/defs.h>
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

// The running instance's side: takes `[open("...")]` and `[activate]` requests without ever blocking
// the window's thread (they are read on a thread of their own and handed over as calls after).
class InstanceServer
{
public:
    using OpenHandler = std::function<void(const std::filesystem::path&)>;
    using ActivateHandler = std::function<void()>;
    InstanceServer(OpenHandler open, ActivateHandler activate);
    ~InstanceServer();
    InstanceServer(const InstanceServer&) = delete;
    InstanceServer& operator=(const InstanceServer&) = delete;
    // Listens in the instance folder; a stale socket of a dead instance is replaced.
    bool Start();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The second instance's side: sends each file (made absolute) to the running instance, retrying
// while it is busy starting. False when the files could not be handed over; `error` says why.
[[nodiscard]] bool HandOverFiles(const std::vector<std::filesystem::path>& files, std::wstring& error);

} // namespace nw::app::ui
