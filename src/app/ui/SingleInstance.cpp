// Single instance: a Unix socket read on its own thread (a DDE conversation on Windows), carrying
// `[open("...")]` and `[activate]` requests.
#include "app/ui/SingleInstance.h"

#include "app/core/Handover.h"
#include "app/core/HandoverChannel.h"
#include "base/core/Paths.h"
#include "base/ui/WxString.h"

#include <wx/app.h>
#include <wx/log.h>
#include <wx/utils.h>
#ifdef __WXMSW__
#include <wx/ipc.h>
#endif

#include <chrono>
#include <thread>

namespace nw::app::ui
{
namespace
{

using nw::ui::FromWx;
using nw::ui::ToWx;

#ifdef __WXMSW__
// Windows: a DDE conversation, message based, so nothing blocks the window's thread.
const wxString kTopic = "system";
const wxString kService = "NimbraWriter";
constexpr int kAttempts = 20;
constexpr auto kRetryDelay = std::chrono::milliseconds(300);

class InstanceConnection : public wxConnection
{
public:
    explicit InstanceConnection(std::function<bool(std::u16string_view)> take)
        : m_take(std::move(take))
    {
    }

protected:
    bool OnExecute(const wxString&, const void* data, size_t size, wxIPCFormat format) override
    {
        // Requests come as text; the length is the sender's, never a terminator we trust.
        if (size > 4 * nw::app::kMaxOpenCommandLength) return false;
        std::u16string text;
        if (format == wxIPC_UTF8TEXT || format == wxIPC_TEXT) {
            text = FromWx(wxString::FromUTF8(static_cast<const char*>(data), size));
        } else if (format == wxIPC_UNICODETEXT) {
            text = FromWx(wxString(static_cast<const wchar_t*>(data), size / sizeof(wchar_t)));
        } else {
            return false;
        }
        while (!text.empty() && text.back() == u'\0')
            text.pop_back();
        return m_take(text);
    }

private:
    std::function<bool(std::u16string_view)> m_take;
};

class DdeServer : public wxServer
{
public:
    explicit DdeServer(std::function<bool(std::u16string_view)> take)
        : m_take(std::move(take))
    {
    }
    wxConnectionBase* OnAcceptConnection(const wxString& topic) override
    {
        if (topic != kTopic) return nullptr;
        return new InstanceConnection(m_take);
    }

private:
    std::function<bool(std::u16string_view)> m_take;
};
#else
std::filesystem::path SocketPath()
{
    const auto folder = InstanceFolder();
    return folder ? *folder / "instance.sock" : std::filesystem::path();
}
#endif

} // namespace

std::optional<std::filesystem::path> InstanceFolder()
{
    std::error_code error;
    return PrivateFolder(u"", true, error);
}

bool InstanceLock::AnotherIsRunning()
{
    const auto folder = InstanceFolder();
    m_checker = std::make_unique<wxSingleInstanceChecker>();
    const wxString name = "nimbra-writer-" + wxGetUserId() + ".lock";
    if (!m_checker->Create(name, folder ? wxString(folder->native()) : wxString())) return false;
    return m_checker->IsAnotherRunning();
}

struct InstanceServer::Impl {
    OpenHandler open;
    ActivateHandler activate;
#ifdef __WXMSW__
    std::unique_ptr<DdeServer> server;
#else
    std::unique_ptr<nw::app::HandoverListener> listener;
#endif

    // On the listener's thread: checks the request, then hands it to the window's thread. A FIFO or
    // a device is refused here: opening one would block the window.
    bool Take(std::u16string_view request) const
    {
        if (request == nw::app::kActivateCommand) {
            if (activate) wxTheApp->CallAfter(activate);
            return true;
        }
        const auto path = nw::app::ParseOpenCommand(request);
        if (!path || nw::app::IsRefusedHandoverPath(*path)) return false;
        wxTheApp->CallAfter([open = open, activate = activate, p = *path] {
            if (activate) activate();
            if (open) open(p);
        });
        return true;
    }
};

InstanceServer::InstanceServer(OpenHandler open, ActivateHandler activate)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->open = std::move(open);
    m_impl->activate = std::move(activate);
}

// Stops the listener before the handlers go; its socket file goes with it.
InstanceServer::~InstanceServer() = default;

bool InstanceServer::Start()
{
    auto take = [impl = m_impl.get()](std::u16string_view request) { return impl->Take(request); };
#ifdef __WXMSW__
    m_impl->server = std::make_unique<DdeServer>(take);
    return m_impl->server->Create(kService);
#else
    const auto socket = SocketPath();
    if (socket.empty()) return false;
    m_impl->listener = std::make_unique<nw::app::HandoverListener>(socket, take);
    std::string error;
    if (m_impl->listener->Start(error)) return true;
    wxLogDebug("the instance socket does not listen: %s", error);
    m_impl->listener.reset();
    return false;
#endif
}

bool HandOverFiles(const std::vector<std::filesystem::path>& files, std::wstring& error)
{
    std::error_code ignored;
    const auto current = std::filesystem::current_path(ignored);
    std::vector<std::u16string> requests;
    for (const auto& file : files) {
        auto request = FormatOpenCommand(file, current);
        if (!request) {
            error = L"the file name cannot be handed over: " + file.wstring();
            return false;
        }
        requests.push_back(std::move(*request));
    }
    // A start without files only brings the running window to the front.
    if (requests.empty()) requests.emplace_back(nw::app::kActivateCommand);
#ifdef __WXMSW__
    wxClient client;
    std::unique_ptr<wxConnectionBase> connection;
    // The running instance may still be starting up and not listen yet: try for about six seconds.
    for (int attempt = 0; attempt < kAttempts && !connection; ++attempt) {
        wxLogNull quiet;
        connection.reset(client.MakeConnection("localhost", kService, kTopic));
        if (!connection) std::this_thread::sleep_for(kRetryDelay);
    }
    if (!connection) {
        error = L"the running editor does not answer";
        return false;
    }
    for (const auto& request : requests) {
        const std::string utf8 = ToWx(request).utf8_string();
        if (!connection->Execute(utf8.data(), utf8.size(), wxIPC_UTF8TEXT)) {
            error = L"the running editor refused a file";
            connection->Disconnect();
            return false;
        }
    }
    connection->Disconnect();
    return true;
#else
    const auto socket = SocketPath();
    if (socket.empty()) {
        error = L"no private folder for the instance socket";
        return false;
    }
    return nw::app::SendHandover(socket, requests, error);
#endif
}

} // namespace nw::app::ui
