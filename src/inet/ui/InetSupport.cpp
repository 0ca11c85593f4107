// Wiring the internet library into the program through the shell port.
#include "inet/ui/InetSupport.h"

#include "base/ui/FileDialogs.h"
#include "base/ui/WxAsk.h"
#include "base/ui/WxString.h"
#include "documents/core/RemoteDocuments.h"
#include "inet/core/InetDescriptor.h"
#include "inet/core/InetStrings.h"
#include "inet/core/RecentFilePool.h"
#include "inet/core/RemotePath.h"
#include "inet/core/UrlAddress.h"
#include "inet/transfer/Keyring.h"
#include "inet/ui/FtpConfigDialog.h"
#include "inet/ui/FtpSession.h"
#include "inet/ui/MultiSourceFileDialog.h"
#include "inet/ui/ZelInetApi.h"

#include <wx/window.h>

namespace nw::inet::ui
{
namespace docs = nw::documents;
namespace
{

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

    std::filesystem::path LocalCopyOf(std::u16string_view address) override
    {
        docs::RemoteResult ignored;
        auto target = Resolve(address, ignored);
        if (!target.first) return {};
        const std::filesystem::path local(LocalCopyPath(*target.first, target.second, &m_ask));
        if (local.empty() || !UtilityCreateDirectoryRecurse(local, true)) return {};
        return local;
    }

    // Choosing a server and a folder needs the FTP file dialogs, which this library does not have yet.
    docs::RemoteResult SaveAs(const std::filesystem::path&) override { return NotYet(); }
    docs::RemoteResult Upload(const std::filesystem::path&) override { return NotYet(); }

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
        SetRecentPoolStorage({ &shell.Settings(), &m_ask });
        InstallMultiSourceFileDialogs(m_ask);
        if (m_window)
            m_window->Bind(
                wxEVT_MENU, [this](wxCommandEvent&) { (void)ShowFTPConfigDialog(m_window, nullptr); },
                cmd::FtpAccounts.value);
        nw::ui::RegisterOptionsPage({ nw::ui::options_place::FtpAccounts,
            [] { return std::u16string(InetStr(str::AccountsCaption)); },
            [this](wxWindow* parent) { return MakeFtpAccountsPage(parent, m_ask); } });
    }
    ~Installed() override
    {
        nw::ui::UnregisterOptionsPage(nw::ui::options_place::FtpAccounts);
        docs::SetRemoteDocuments(nullptr);
        nw::ui::SetFileChoosers({}, {});
        SaveRecentFilePool();
        SetRecentPoolStorage({});
        ZELInetGetServerCollection().CloseAllConnections();
        SetAccountStorage({});
    }

private:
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
