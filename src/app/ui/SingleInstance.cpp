// Single instance on a Unix socket (a real DDE conversation on Windows) with the `[open("...")]` request.
#include "app/ui/SingleInstance.h"

#include "app/core/Handover.h"
#include "base/core/Paths.h"
#include "base/ui/WxString.h"

#include <wx/utils.h>

#include <chrono>
#include <thread>

namespace nw::app::ui
{
namespace
{

using nw::ui::FromWx;
using nw::ui::ToWx;

const wxString kTopic = "system";
constexpr int kAttempts = 20;
constexpr auto kRetryDelay = std::chrono::milliseconds(300);

wxString ServiceName()
{
#ifdef __WXMSW__
    return "NimbraWriter";
#else
    const auto folder = InstanceFolder();
    return folder ? wxString((*folder / "instance.sock").native()) : wxString();
#endif
}

class InstanceConnection : public wxConnection
{
public:
    explicit InstanceConnection(InstanceServer::OpenHandler open)
        : m_open(std::move(open))
    {
    }

protected:
    bool OnExecute(const wxString&, const void* data, size_t size, wxIPCFormat format) override
    {
        // Requests come as text; the length is the sender's, never a terminator we trust.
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
        const auto path = ParseOpenCommand(text);
        if (!path) return false;
        // Opening may show dialogs: finish the conversation first so the sender is not kept waiting.
        wxTheApp->CallAfter([open = m_open, p = *path] { open(p); });
        return true;
    }

private:
    InstanceServer::OpenHandler m_open;
};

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

// The toolkit's server removes its socket file when it goes (and reports a file it could not remove
// as stale): removing it here first made every clean exit report one.
InstanceServer::~InstanceServer() = default;

bool InstanceServer::Start()
{
    const wxString service = ServiceName();
    if (service.empty()) return false;
#ifndef __WXMSW__
    // Only the lock holder gets here, so a socket left by a killed instance is stale.
    m_socket = std::filesystem::path(service.fn_str().data());
    std::error_code ignored;
    std::filesystem::remove(m_socket, ignored);
#endif
    return Create(service);
}

wxConnectionBase* InstanceServer::OnAcceptConnection(const wxString& topic)
{
    if (topic != kTopic) return nullptr;
    if (m_activate) wxTheApp->CallAfter(m_activate);
    return new InstanceConnection(m_open);
}

bool HandOverFiles(const std::vector<std::filesystem::path>& files, std::wstring& error)
{
    const wxString service = ServiceName();
    if (service.empty()) {
        error = L"no private folder for the instance socket";
        return false;
    }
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
    wxClient client;
    std::unique_ptr<wxConnectionBase> connection;
    // The running instance may still be starting up and not listen yet: try for about six seconds.
    for (int attempt = 0; attempt < kAttempts && !connection; ++attempt) {
        wxLogNull quiet;
        connection.reset(client.MakeConnection("localhost", service, kTopic));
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
}

} // namespace nw::app::ui
