// The Open and Save As dialog with three sources (`CZELMultiSourceFileDialog`): local files (an
// embedded file chooser), an FTP account's folders, and, when opening, the recent file pool.
#pragma once

#include "base/core/Ask.h"
#include "inet/core/FtpServer.h"

#include <wx/dialog.h>
#include <wx/panel.h>

#include <string>
#include <vector>

class wxBookCtrlEvent;
class wxCheckBox;
class wxChoice;
class wxGenericFileCtrl;
class wxListCtrl;
class wxKeyEvent;
class wxListEvent;
class wxNotebook;
class wxTextCtrl;
class wxToolBar;

namespace nw::inet::ui
{

class CFTPListCtrl;
class COFNFTPServerCombo;

namespace msd
{
// Window ids of the pages' controls.
inline constexpr int kTabs = 1006;
inline constexpr int kEncoding = 6018;
inline constexpr int kFtpList = 1000;
inline constexpr int kServers = 1007;
inline constexpr int kCurrentFolder = 1015;
inline constexpr int kAutoConnect = 1025;
inline constexpr int kFtpFileName = 6003;
inline constexpr int kRecentList = 1012;
inline constexpr int kRemoveRecent = 1029;
inline constexpr int kConnect = 2003;
inline constexpr int kAccounts = 2000;
inline constexpr int kUp = 2001;
inline constexpr int kNewFolder = 2002;
inline constexpr int kLocalView = 6019;
} // namespace msd

// The FTP page: account combo, toolbar, remote list, current folder and, when saving, the file name.
class FtpFilePage final : public wxPanel
{
public:
    FtpFilePage(wxWindow* parent, IAsk& ask, bool open, const std::u16string& suggestedName);
    // The first time the tab is shown: lists the remembered folder of the selected account.
    void Activate();
    // Lists the selected account from its remembered or remote folder.
    void ListSelectedAccount(bool remembered);
    // The addresses that OK hands back; a folder row opens that folder instead (no addresses).
    [[nodiscard]] std::vector<std::u16string> BuildResult();
    // Keeps the account, the auto-connect flag and the folder for the next dialog.
    void StoreSettings();
    void Up();
    void NewFolder();

    [[nodiscard]] CFTPListCtrl& List() const noexcept { return *m_list; }
    [[nodiscard]] COFNFTPServerCombo& Servers() const noexcept { return *m_servers; }
    [[nodiscard]] wxTextCtrl* FileName() const noexcept { return m_fileName; }

private:
    void FillServers();
    void OnServerChanged(wxCommandEvent& event);
    void OnDirChanged(wxCommandEvent& event);
    void OnEditAccounts(wxCommandEvent& event);

    IAsk& m_ask;
    bool m_open;
    bool m_firstActivation = true;
    COFNFTPServerCombo* m_servers = nullptr;
    wxToolBar* m_tools = nullptr;
    CFTPListCtrl* m_list = nullptr;
    wxTextCtrl* m_folder = nullptr;
    wxCheckBox* m_autoConnect = nullptr;
    wxTextCtrl* m_fileName = nullptr;
};

// The Recent Files page: the pool's entries with their source, folder and name.
class RecentFilePage final : public wxPanel
{
public:
    explicit RecentFilePage(wxWindow* parent);
    ~RecentFilePage() override;
    // The selected rows' addresses, in list order.
    [[nodiscard]] std::vector<std::u16string> BuildResult() const;
    void RemoveSelected();
    void SortBy(int column);
    [[nodiscard]] wxListCtrl& List() const noexcept { return *m_list; }

private:
    void Fill();
    void Sort();

    wxListCtrl* m_list = nullptr;
    std::vector<std::u16string> m_shown; // the address of each row, in list order
    int m_sortColumn = -1;
    int m_sortDirection = -1;
};

class CZELMultiSourceFileDialog final : public wxDialog
{
public:
    enum Tab { LocalTab = 0, FtpTab = 1, RecentTab = 2 };
    // How the Local Files page lists a folder. The dialog shows the view the last one of the run
    // closed with.
    enum class LocalView { List, Details };

    // `filter` in the platform dialog's form ("Text (*.txt)|*.txt|..."); `initialFile` may hold a folder.
    CZELMultiSourceFileDialog(bool open, const wxString& filter, const wxString& defaultExtension,
        const wxString& initialFile, wxWindow* parent, IAsk& ask, const wxString& initialFolder = {});
    ~CZELMultiSourceFileDialog() override;

    // wxID_OK when confirmed with at least one address, else wxID_CANCEL.
    int DoModal();
    [[nodiscard]] const std::vector<std::u16string>& Results() const noexcept { return m_results; }
    [[nodiscard]] int GetEncodingOrdinal() const noexcept { return m_encodingOrdinal; }
    void SetEncodingByOrdinal(int ordinal);
    [[nodiscard]] int GetSelectedlTab() const noexcept { return m_selectedTab; }
    void SetSelectedlTab(int tab);
    void SetDefFtpExtension(const wxString& extension) { m_defFtpExtension = extension; }

    // What OK does: true when the dialog ends (the result list is filled).
    bool Confirm();
    [[nodiscard]] LocalView GetLocalView() const;
    void SetLocalView(LocalView view);
    // The next page (Ctrl+Tab, Ctrl+PgDn) or the one before (Ctrl+Shift+Tab, Ctrl+PgUp), wrapping
    // around, with the focus in the page's list.
    void SwitchTab(bool forward);

    [[nodiscard]] wxGenericFileCtrl& LocalPage() const noexcept { return *m_local; }
    [[nodiscard]] FtpFilePage& FtpPage() const noexcept { return *m_ftp; }
    [[nodiscard]] RecentFilePage* RecentPage() const noexcept { return m_recent; }

private:
    bool ConfirmLocal();
    void OnTabChanged(wxBookCtrlEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnFtpFileActivated(wxListEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void FocusPage();

    IAsk& m_ask;
    bool m_open;
    wxString m_defFtpExtension;
    wxNotebook* m_tabs = nullptr;
    wxGenericFileCtrl* m_local = nullptr;
    FtpFilePage* m_ftp = nullptr;
    RecentFilePage* m_recent = nullptr;
    wxChoice* m_encoding = nullptr;
    wxChoice* m_localView = nullptr;
    int m_encodingOrdinal = 0;
    int m_selectedTab = -1;
    std::vector<std::u16string> m_results;
};

// Makes File > Open and Save As use the dialog.
void InstallMultiSourceFileDialogs(IAsk& ask);

} // namespace nw::inet::ui
