// Walks the server's folders with a choice list: "." takes the folder shown, ".." goes up.
#include "inet/ui/RemoteFolderBrowser.h"

#include "base/core/Utf16.h"
#include "base/ui/WxString.h"
#include "inet/core/InetStrings.h"
#include "inet/ui/FtpSession.h"

#include <wx/choicdlg.h>
#include <wx/utils.h>

namespace nw::inet::ui
{

std::optional<std::u16string> BrowseRemoteFolder(wxWindow* parent, CFTPServer& account, IAsk& ask)
{
    FtpResult result;
    std::unique_ptr<FtpConnection> connection;
    {
        wxBusyCursor busy;
        connection = ConnectAccount(account, ask, result);
    }
    if (!connection) {
        if (result.error != FtpError::Cancelled)
            ReportClassError(ask, u"CFTPServer", u"Connect", ErrorText(str::TransferFailed, result));
        return std::nullopt;
    }
    std::string path = account.m_strRemoteDir.empty() ? "/" : Utf16ToUtf8(account.m_strRemoteDir);
    if (path.front() != '/') path.insert(path.begin(), '/');
    for (;;) {
        std::vector<RemoteEntry> entries;
        {
            wxBusyCursor busy;
            result = connection->List(path, entries);
        }
        if (!result.Ok()) {
            Tell(ask, ErrorText(str::OpenRemoteFailed, result), AskIcon::Error);
            if (path == "/") return std::nullopt;
            path.resize(1); // back to the root, which is "/"
            continue;
        }
        wxArrayString choices;
        choices.Add(".");
        if (path != "/") choices.Add("..");
        for (const auto& entry : entries)
            if (entry.folder) choices.Add(wxString::FromUTF8(entry.name));
        wxSingleChoiceDialog dialog(parent, wxString::FromUTF8(path), "Remote folder", choices);
        // Room for a listing: the toolkit's own size fits only a few names.
        dialog.SetSize(dialog.FromDIP(wxSize(380, 420)));
        dialog.CentreOnParent();
        if (dialog.ShowModal() != wxID_OK) return std::nullopt;
        const auto chosen = dialog.GetStringSelection().utf8_string();
        if (chosen == ".") return Utf8ToUtf16(path);
        if (chosen == "..") {
            const auto slash = path.find_last_of('/', path.size() > 1 ? path.size() - 2 : 0);
            path.resize(slash == 0 || slash == std::string::npos ? 1 : slash);
        } else {
            path = (path == "/" ? "" : path) + "/" + chosen;
        }
    }
}

} // namespace nw::inet::ui
