// Wiring the internet library into the program through the shell port.
#include "inet/ui/InetSupport.h"

#include "base/core/Paths.h"
#include "base/ui/FileDialogs.h"
#include "base/ui/WxAsk.h"
#include "base/ui/WxString.h"
#include "documents/core/RemoteDocuments.h"
#include "inet/core/InetDescriptor.h"
#include "inet/core/InetStrings.h"
#include "inet/core/RecentFilePool.h"
#include "inet/core/RemotePath.h"
#include "inet/core/ServerCopies.h"
#include "inet/core/UrlAddress.h"
#include "inet/transfer/Keyring.h"
#include "inet/ui/FtpConfigDialog.h"
#include "inet/ui/FtpSession.h"
#include "inet/ui/HttpDownloadDialog.h"
#include "inet/ui/MultiSourceFileDialog.h"
#include "inet/ui/MultipleUploadDialog.h"
#include "inet/ui/UrlDocuments.h"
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
// What the server showed of each file at download and after upload is kept for the run, so that a
// save can tell when someone else changed the file meanwhile.
class RemoteDocumentsPort final : public docs::IRemoteDocuments
{
public:
    RemoteDocumentsPort(nw::ui::IShell& shell, IAsk& ask)
        : m_shell(shell)
        , m_ask(ask)
    {
    }

    [[nodiscard]] bool Available() const override { return true; }

    docs::RemoteResult Open(std::u16string_view address) override { return Download(address, {}, true); }

    docs::RemoteResult Reload(std::u16string_view address, const std::filesystem::path& localCopy) override
    {
        return Download(address, localCopy.u16string(), false);
    }

    docs::RemoteResult Save(std::u16string_view address, const std::filesystem::path& localCopy) override
    {
        docs::RemoteResult result;
        auto target = Known(address, result);
        if (!target.first) return result;
        return Upload(*target.first, target.second, localCopy, AskBeforeReplacingOnUpload());
    }

    docs::RemoteResult SaveAs(const std::filesystem::path& localFile) override
    {
        return UploadToChosen(localFile);
    }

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

    docs::ServerCopyChoice CheckServerCopy(std::u16string_view address) override
    {
        const auto parsed = ParseFtpAddress(address);
        if (!parsed) return docs::ServerCopyChoice::Upload;
        auto account = ZELInetGetServerCollection().FindByName(parsed->account);
        if (!account) return docs::ServerCopyChoice::Upload; // the save says why it cannot upload
        const auto seen = m_seen.Find(account->m_strName, parsed->path);
        if (!seen) return docs::ServerCopyChoice::Upload;
        ServerCopy now;
        // A server that cannot be asked now will refuse the upload too, and that says why.
        if (!StatRemoteFile(*account, m_ask, parsed->path, now)) return docs::ServerCopyChoice::Upload;
        if (!ServerCopyChanged(*seen, now)) return docs::ServerCopyChoice::Upload;
        Question q;
        q.text = FormatInet(str::ServerCopyChanged, BuildFtpAddress(account->m_strName, parsed->path),
            DescribeServerCopyChange(*seen, now));
        q.buttons = AskButtons::YesNoCancel;
        q.icon = AskIcon::Warning;
        q.id = StrId { str::ServerCopyChanged };
        q.defaultAnswer = AskAnswer::Cancel;
        q.yesLabel = std::u16string(InetStr(str::OverwriteButton));
        q.noLabel = std::u16string(InetStr(str::SaveLocalCopyButton));
        switch (m_ask.Ask(q)) {
        case AskAnswer::Yes:
            return docs::ServerCopyChoice::Upload;
        case AskAnswer::No:
            return docs::ServerCopyChoice::LocalOnly;
        default:
            return docs::ServerCopyChoice::Cancel;
        }
    }

    std::optional<docs::RemoteCopyPlace> LocalCopyOf(std::u16string_view address) override
    {
        const auto parsed = ParseFtpAddress(address);
        if (!parsed) return std::nullopt;
        auto account = ZELInetGetServerCollection().FindByName(parsed->account);
        if (!account) return std::nullopt;
        const auto local = LocalCopyPath(*account, parsed->path, &m_ask);
        if (local.empty()) return std::nullopt;
        docs::RemoteCopyPlace place;
        place.localCopy = std::filesystem::path(local);
        place.accountHasLocalFolder = !account->m_strLocalFolder.empty();
        std::error_code ec;
        if (const auto temp = PrivateTempFolder(ec)) {
            const auto relative = place.localCopy.lexically_relative(*temp);
            place.inTempFolder = !relative.empty() && *relative.begin() != "..";
        }
        return place;
    }

    std::optional<std::u16string> Fetch(
        std::u16string_view address, const std::filesystem::path& localCopy) override
    {
        const auto parsed = ParseFtpAddress(address);
        if (!parsed) return std::u16string(InetStr(str::BadRemotePath));
        auto account = ZELInetGetServerCollection().FindByName(parsed->account);
        if (!account) return FormatInet(str::NoAccount, parsed->account);
        auto local = localCopy.u16string();
        std::optional<ServerCopy> seen;
        // Silent, and the connection stays for the next file of the batch.
        if (!DownloadFile(
                *account, m_shell.MainWindow(), m_ask, parsed->path, local, false, true, true, &seen)) {
            const auto& error = account->GetLastErrorDescription();
            return error.empty() ? std::u16string(address) + u": " + std::u16string(InetStr(str::Aborting))
                                 : error;
        }
        Remember(*account, parsed->path, seen);
        return std::nullopt;
    }

    void BeginBatch() override { ResetConnectionAttempts(); }
    void EndBatch() override { ZELInetGetServerCollection().CloseAllConnections(); }

private:
    void Remember(const CFTPServer& account, std::u16string_view path, const std::optional<ServerCopy>& copy)
    {
        if (copy)
            m_seen.Remember(account.m_strName, path, *copy);
        else
            m_seen.Forget(account.m_strName, path);
    }

    // The account and server path of an address whose account exists; no questions asked.
    std::pair<CFTPServerColl::Ptr, std::u16string> Known(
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
            result.message = FormatInet(str::AccountMissing, parsed->account);
            return {};
        }
        return { account, parsed->path };
    }

    docs::RemoteResult Upload(CFTPServer& account, std::u16string_view remotePath,
        const std::filesystem::path& localCopy, bool prompt)
    {
        docs::RemoteResult result;
        std::optional<ServerCopy> now;
        if (!UploadFile(
                account, m_shell.MainWindow(), m_ask, remotePath, localCopy.u16string(), prompt, &now)) {
            // The transfer dialog has told the user already.
            result.status = docs::RemoteStatus::Cancelled;
            result.message = account.GetLastErrorDescription();
            return result;
        }
        Remember(account, remotePath, now);
        result.status = docs::RemoteStatus::Done;
        result.address = BuildFtpAddress(account.m_strName, remotePath);
        result.localCopy = localCopy;
        return result;
    }

    // Asks for the place to upload a local file to with the Save As dialog open on its FTP side
    // (account, folder and the file's name), and uploads it there. The dialog has asked already
    // before a file on the server is replaced; a local file chosen there is no upload target.
    docs::RemoteResult UploadToChosen(const std::filesystem::path& localFile)
    {
        docs::RemoteResult result;
        result.status = docs::RemoteStatus::Cancelled;
        nw::ui::SaveFileRequest request;
        request.parent = m_shell.MainWindow();
        request.folder = nw::ui::ToWx(localFile.parent_path().u16string());
        request.name = nw::ui::ToWx(localFile.filename().u16string());
        request.side = nw::ui::SaveFileRequest::Side::Ftp;
        for (;;) {
            const auto choice = nw::ui::ChooseSaveTarget(request);
            if (!choice) return result;
            const auto target = nw::ui::FromWx(choice->target);
            if (ClassifyAddress(target) != AddressKind::Ftp) {
                Tell(m_ask, FormatInet(str::NotAnFtpAddress, target));
                continue;
            }
            std::u16string remotePath;
            int created = 0;
            auto account = GetURLServerObject(target, remotePath, created);
            if (!account) return result;
            return Upload(*account, remotePath, localFile, false);
        }
    }

    docs::RemoteResult Download(std::u16string_view address, std::u16string local, bool opening)
    {
        docs::RemoteResult result;
        result.status = docs::RemoteStatus::Failed;
        std::u16string remotePath;
        int created = 0;
        // Opening may pick another account for one that is missing; a reload keeps its own.
        auto account
            = opening ? GetURLServerObject(address, remotePath, created) : Known(address, result).first;
        if (!account) {
            if (opening) result.status = docs::RemoteStatus::Cancelled; // told, or the user cancelled
            return result;
        }
        if (!opening) remotePath = ParseFtpAddress(address)->path;
        if (opening && account->m_strLocalFolder.empty()) {
            // Copies in the temporary folder are scratch: an old one is never worth keeping.
            const auto copy = LocalCopyPath(*account, remotePath, &m_ask);
            std::error_code ignored;
            if (!copy.empty()) std::filesystem::remove(std::filesystem::path(copy), ignored);
        }
        std::optional<ServerCopy> seen;
        if (!DownloadFile(
                *account, m_shell.MainWindow(), m_ask, remotePath, local, opening, false, false, &seen)) {
            result.status = docs::RemoteStatus::Cancelled; // the transfer dialog has told the user
            result.message = account->GetLastErrorDescription();
            return result;
        }
        if (seen) Remember(*account, remotePath, seen);
        result.status = docs::RemoteStatus::Done;
        result.address = BuildFtpAddress(account->m_strName, remotePath);
        result.localCopy = std::filesystem::path(local);
        return result;
    }

    nw::ui::IShell& m_shell;
    IAsk& m_ask;
    SeenServerCopies m_seen;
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
    Installed(nw::ui::IShell& shell, IAsk* ask)
        : m_keyring(MakeDesktopKeyring())
        , m_ownAsk(ask ? nullptr : std::make_unique<nw::ui::WxAsk>(nullptr, shell.Settings()))
        , m_ask(ask ? *ask : *m_ownAsk)
        , m_remote(shell, m_ask)
        , m_window(shell.MainWindow())
    {
        SetAccountStorage({ &shell.Settings(), m_keyring.get(), &m_ask });
        docs::SetRemoteDocuments(&m_remote);
        SetRecentPoolStorage({ &shell.Settings(), &m_ask });
        InstallMultiSourceFileDialogs(m_ask);
        if (m_window)
            m_window->Bind(
                wxEVT_MENU, [this](wxCommandEvent&) { (void)ShowFTPConfigDialog(m_window, nullptr); },
                cmd::FtpAccounts.value);
        nw::ui::RegisterOptionsPage({ nw::ui::options_place::FtpAccounts,
            [] { return std::u16string(InetStr(str::AccountsCaption)); },
            [this](wxWindow* parent) { return MakeFtpAccountsPage(parent, m_ask); } });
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
        nw::ui::UnregisterOptionsPage(nw::ui::options_place::FtpAccounts);
        docs::SetRemoteDocuments(nullptr);
        nw::ui::SetFileChoosers({}, {});
        nw::ui::SetOpenedDocumentNote({});
        SaveRecentFilePool();
        SetRecentPoolStorage({});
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
    std::unique_ptr<nw::ui::WxAsk> m_ownAsk;
    IAsk& m_ask;
    RemoteDocumentsPort m_remote;
    wxWindow* m_window;
};

} // namespace

std::unique_ptr<InetSupport> InstallInetSupport(nw::ui::IShell& shell, IAsk* ask)
{
    return std::make_unique<Installed>(shell, ask);
}

} // namespace nw::inet::ui
