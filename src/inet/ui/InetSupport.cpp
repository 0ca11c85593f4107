// Wiring the internet library into the program through the shell port.
#include "inet/ui/InetSupport.h"

#include "base/ui/WxAsk.h"
#include "base/ui/WxString.h"
#include "documents/core/RemoteDocuments.h"
#include "inet/core/InetDescriptor.h"
#include "inet/core/InetStrings.h"
#include "inet/core/RemotePath.h"
#include "inet/transfer/Keyring.h"
#include "inet/ui/FtpSession.h"
#include "inet/ui/HttpDownloadDialog.h"
#include "inet/ui/MultipleUploadDialog.h"
#include "inet/ui/ZelInetApi.h"

#include <wx/docview.h>
#include <wx/window.h>

namespace nw::inet::ui
{
namespace docs = nw::documents;
namespace
{

std::function<std::vector<std::u16string>()> OpenDocumentPaths(nw::ui::IShell& shell);

// FTP documents: "ftp://<account>/path" downloads into the account's local folder and uploads from it.
class RemoteDocumentsPort final : public docs::IRemoteDocuments
{
public:
    RemoteDocumentsPort(nw::ui::IShell& shell, IAsk& ask)
        : m_shell(shell)
        , m_ask(ask)
    {
    }

    [[nodiscard]] bool Available() const override { return true; }

    docs::RemoteResult Open(std::u16string_view address) override { return Download(address, {}); }

    docs::RemoteResult Reload(std::u16string_view address, const std::filesystem::path& localCopy) override
    {
        return Download(address, localCopy.u16string());
    }

    docs::RemoteResult Save(std::u16string_view address, const std::filesystem::path& localCopy) override
    {
        docs::RemoteResult result;
        auto target = Resolve(address, result);
        if (!target.first) return result;
        if (!UploadFile(
                *target.first, m_shell.MainWindow(), m_ask, target.second, localCopy.u16string(), false)) {
            // The transfer dialog has told the user already.
            result.status = docs::RemoteStatus::Cancelled;
            result.message = target.first->GetLastErrorDescription();
            return result;
        }
        result.status = docs::RemoteStatus::Done;
        result.address = std::u16string(address);
        result.localCopy = localCopy;
        return result;
    }

    // Choosing a server and a folder needs the FTP file dialogs, which this library does not have yet.
    docs::RemoteResult SaveAs(const std::filesystem::path&) override { return NotYet(); }
    docs::RemoteResult Upload(const std::filesystem::path& localFile) override
    {
        return UploadFiles({ localFile });
    }
    // The multiple upload dialog with these paths ("folder/*" for a folder's contents).
    docs::RemoteResult UploadFiles(const std::vector<std::filesystem::path>& files) override
    {
        std::vector<std::u16string> paths;
        for (const auto& file : files)
            paths.push_back(file.u16string());
        docs::RemoteResult result;
        result.status = RunMultipleUpload(m_shell.MainWindow(), m_ask, m_shell.Settings(), std::move(paths),
                            OpenDocumentPaths(m_shell))
                == wxID_OK
            ? docs::RemoteStatus::Done
            : docs::RemoteStatus::Cancelled;
        return result;
    }

private:
    static docs::RemoteResult NotYet()
    {
        docs::RemoteResult result;
        result.status = docs::RemoteStatus::NotAvailable;
        result.message = docs::RemoteNotAvailableText();
        return result;
    }

    std::pair<CFTPServerColl::Ptr, std::u16string> Resolve(
        std::u16string_view address, docs::RemoteResult& result)
    {
        result.status = docs::RemoteStatus::Failed;
        const auto parsed = ParseFtpAddress(address);
        if (!parsed) {
            result.message = InetStr(str::BadRemotePath);
            return {};
        }
        auto account = ZELInetGetServerCollection().FindByName(parsed->account);
        if (!account) {
            result.message = FormatInet(str::NoAccount, parsed->account);
            return {};
        }
        return { account, parsed->path };
    }

    docs::RemoteResult Download(std::u16string_view address, std::u16string local)
    {
        docs::RemoteResult result;
        auto target = Resolve(address, result);
        if (!target.first) return result;
        if (!DownloadFile(
                *target.first, m_shell.MainWindow(), m_ask, target.second, local, false, false, false)) {
            result.status = docs::RemoteStatus::Cancelled; // the transfer dialog has told the user
            result.message = target.first->GetLastErrorDescription();
            return result;
        }
        result.status = docs::RemoteStatus::Done;
        result.address = std::u16string(address);
        result.localCopy = std::filesystem::path(local);
        return result;
    }

    nw::ui::IShell& m_shell;
    IAsk& m_ask;
};

// The path names of the open documents, each asked to save its changes first.
std::function<std::vector<std::u16string>()> OpenDocumentPaths(nw::ui::IShell& shell)
{
    return [&shell] {
        std::vector<std::u16string> paths;
        for (auto* doc : shell.DocumentsInTabOrder()) {
            (void)doc->OnSaveModified();
            if (!doc->GetFilename().empty()) paths.push_back(nw::ui::FromWx(doc->GetFilename()));
        }
        return paths;
    };
}

class Installed final : public InetSupport
{
public:
    explicit Installed(nw::ui::IShell& shell)
        : m_keyring(MakeDesktopKeyring())
        , m_ask(nullptr, shell.Settings())
        , m_remote(shell, m_ask)
        , m_window(shell.MainWindow())
    {
        SetAccountStorage({ &shell.Settings(), m_keyring.get(), &m_ask });
        docs::SetRemoteDocuments(&m_remote);
        if (m_window)
            m_window->Bind(
                wxEVT_MENU, [this](wxCommandEvent&) { (void)ShowFTPConfigDialog(m_window, nullptr); },
                cmd::FtpAccounts.value);
        if (m_window) {
            m_window->Bind(
                wxEVT_MENU, [this, &shell](wxCommandEvent&) { OpenHttpFile(shell); },
                cmd::OpenHttpFile.value);
            m_window->Bind(
                wxEVT_MENU,
                [this, &shell](wxCommandEvent&) {
                    (void)RunMultipleUpload(
                        m_window, m_ask, shell.Settings(), std::nullopt, OpenDocumentPaths(shell));
                },
                cmd::UploadFilesToFtp.value);
        }
    }
    ~Installed() override
    {
        docs::SetRemoteDocuments(nullptr);
        ZELInetGetServerCollection().CloseAllConnections();
        SetAccountStorage({});
    }

private:
    // Downloads over HTTP and opens the local copy as a document when the user asked for it.
    void OpenHttpFile(nw::ui::IShell& shell)
    {
        CInetDownloadDlg dialog(m_window, m_ask, shell.Settings(), m_keyring.get());
        if (dialog.ShowModal() != wxID_OK || !dialog.m_bOpenAfterDownload
            || dialog.m_sFileToDownloadInto.empty())
            return;
        (void)shell.OpenDocument(std::filesystem::path(dialog.m_sFileToDownloadInto));
    }

    std::unique_ptr<ICredentialStore> m_keyring;
    // Questions go over the window that has the focus (a transfer dialog, the accounts editor), so
    // that they stay in front of it.
    nw::ui::WxAsk m_ask;
    RemoteDocumentsPort m_remote;
    wxWindow* m_window;
};

} // namespace

std::unique_ptr<InetSupport> InstallInetSupport(nw::ui::IShell& shell)
{
    return std::make_unique<Installed>(shell);
}

} // namespace nw::inet::ui
