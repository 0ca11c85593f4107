// The remote folder tree (`CFTPFolderTree`), which lists a folder's subfolders on a worker the first
// time it is expanded, and the folder chooser built on it (`CFTPFolderBrowser`).
#pragma once

#include "base/core/Ask.h"
#include "inet/core/FtpServer.h"
#include "inet/transfer/FtpConnection.h"

#include <wx/dialog.h>
#include <wx/treectrl.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace nw::inet::ui
{

class CFTPFolderTree final : public wxTreeCtrl
{
public:
    static constexpr int kNotListed = -1;
    static constexpr int kListed = -2;

    CFTPFolderTree(wxWindow* parent, wxWindowID id, IAsk& ask);
    ~CFTPFolderTree() override;

    // The root item shows the account's server; its folders are listed when it is first expanded.
    void AddServer(CFTPServerColl::Ptr account);
    // Lists the item's subfolders on a worker; false when a listing runs or no connection can be had.
    bool EnumChildFolders(const wxTreeItemId& item);
    // "/a/b" for an item below the server item; empty for the server item.
    [[nodiscard]] std::u16string GetPathFromTree(const wxTreeItemId& item) const;
    // Stops a running listing and waits for its worker.
    void Abort();
    [[nodiscard]] bool IsBusy() const noexcept { return m_worker.joinable(); }
    [[nodiscard]] int StateOf(const wxTreeItemId& item) const;

private:
    struct Listed;
    void Finish(std::uint64_t generation, wxTreeItemId item, std::shared_ptr<Listed> listed);
    void OnExpanding(wxTreeEvent& event);

    IAsk& m_ask;
    CFTPServerColl::Ptr m_account;
    std::unique_ptr<FtpConnection> m_connection;
    std::atomic<bool> m_connected { false };
    std::thread m_worker;
    std::shared_ptr<TransferMonitor> m_monitor;
    std::uint64_t m_generation = 0;
};

// "Browse": picks a folder on the account's server.
class CFTPFolderBrowser final : public wxDialog
{
public:
    static constexpr int kTreeId = 14145;

    CFTPFolderBrowser(CFTPServerColl::Ptr account, wxWindow* parent, IAsk& ask);
    ~CFTPFolderBrowser() override;
    // After OK: the chosen folder, "/" for the server's root.
    [[nodiscard]] const std::u16string& Path() const noexcept { return m_path; }
    [[nodiscard]] CFTPFolderTree& Tree() const noexcept { return *m_tree; }
    bool TransferDataFromWindow() override;

private:
    CFTPFolderTree* m_tree = nullptr;
    std::u16string m_path;
};

} // namespace nw::inet::ui
