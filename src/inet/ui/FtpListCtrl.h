// The remote file list (`CFTPListCtrl`): one folder of an account's server, listed on a worker thread,
// with the parent entry, folders first, and navigation by double-click.
#pragma once

#include "base/core/Ask.h"
#include "inet/core/FtpServer.h"
#include "inet/core/RemoteBrowse.h"
#include "inet/transfer/FtpConnection.h"

#include <wx/listctrl.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nw::inet::ui
{

// Sent to the list's parent after every successful listing.
wxDECLARE_EVENT(CFTPListCtrl_DirChanged, wxCommandEvent);

// Where and as whom the account connects; asks for the password when one is needed and none is
// known. Nothing when the account has no server or the user cancelled.
[[nodiscard]] std::optional<FtpEndpoint> AccountEndpoint(CFTPServer& account, IAsk& ask);

// The item data's mark of a folder row.
inline constexpr long kFolderItemBit = 0x40000000;

class CFTPListCtrl final : public wxListCtrl
{
public:
    CFTPListCtrl(wxWindow* parent, wxWindowID id, IAsk& ask, bool singleSelection = false);
    ~CFTPListCtrl() override;

    // Shows the account (an earlier listing is stopped first); the next SetDirectory connects to it.
    // False when no account is given.
    bool Initialise(CFTPServerColl::Ptr account);
    // Starts listing a folder: ".." is the parent of the folder shown, with `relative` a name below it,
    // else a path from the root. A folder that cannot be listed is replaced by the root.
    void SetDirectory(const std::u16string& name, bool relative);
    // Creates the folder (a path from the root) on a worker, then lists it with `open`, or the folder
    // shown again without. Failures are told through the ask port.
    void MakeDirectory(const std::u16string& path, bool open);
    // Whether a connection exists; asks for the password when one is needed and none is known.
    bool EnsureFTPConnected();
    void CloseConnection();
    // Stops a running listing and waits for its worker (the server call returns at once).
    void Abort();
    [[nodiscard]] std::u16string GetRecentFolder() const;
    // "ftp://<account>"; false when the account has no server address.
    bool PreparePrefix(std::u16string& prefix) const;
    [[nodiscard]] bool CanNavigate() const;
    [[nodiscard]] bool IsListing() const noexcept { return m_worker.joinable() && !m_finished; }
    [[nodiscard]] const CFTPServerColl::Ptr& Account() const noexcept { return m_account; }

    // The rows in list order and the selected ones.
    [[nodiscard]] const RemoteRow& RowAt(long item) const;
    [[nodiscard]] std::vector<long> SelectedItems() const;
    // The names of the selected files, in list order.
    [[nodiscard]] std::vector<std::u16string> SelectedFileNames() const;
    // Told the file-name field text whenever the selection of files changes.
    std::function<void(const std::u16string&)> onFileNames;

private:
    struct Outcome;
    using Job = std::function<void(FtpConnection&, Outcome&, TransferMonitor&)>;
    void Start(Job job);
    void Finish(std::uint64_t generation, std::shared_ptr<Outcome> outcome);
    void Fill(const std::vector<RemoteRow>& rows);
    bool PrepareEndpoint();
    void StoreWidths();
    void OnActivated(wxListEvent& event);
    void OnSelection(wxListEvent& event);

    IAsk& m_ask;
    CFTPServerColl::Ptr m_account;
    std::optional<FtpEndpoint> m_endpoint;
    std::unique_ptr<FtpConnection> m_connection; // used by one worker at a time
    std::vector<RemoteRow> m_rows;
    mutable std::mutex m_folderLock;
    std::string m_recentFolder = "/";
    std::thread m_worker;
    std::atomic<bool> m_finished { true };
    std::atomic<bool> m_connected { false };
    std::shared_ptr<TransferMonitor> m_monitor;
    std::uint64_t m_generation = 0;
};

} // namespace nw::inet::ui
