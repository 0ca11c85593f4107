// The FTP Accounts editor: a panel that works as a modal dialog's content (`ShowFTPConfigDialog`,
// command 30069) and as a page of the options sheet (`GetPropPageRTC`).
#pragma once

#include "base/core/Ask.h"
#include "base/ui/OptionsPages.h"
#include "inet/core/AccountEditorModel.h"

#include <wx/dialog.h>
#include <wx/panel.h>

#include <functional>
#include <memory>
#include <vector>

class wxButton;
class wxCheckBox;
class wxListBox;
class wxRadioButton;
class wxTextCtrl;

namespace nw::inet::ui
{

// Control ids, as the editor has always numbered them (help texts are keyed by them too).
namespace id
{
inline constexpr int List = 1200;
inline constexpr int Server = 1004;
inline constexpr int Port = 1111;
inline constexpr int RemoteDir = 1107;
inline constexpr int RemoteBrowse = 1113;
inline constexpr int User = 1104;
inline constexpr int Password = 1105;
inline constexpr int Ascii = 8001;
inline constexpr int Binary = 8002;
inline constexpr int Passive = 8000;
inline constexpr int BlockSize = 8016;
inline constexpr int LocalFolder = 1108;
inline constexpr int LocalBrowse = 1112;
inline constexpr int RemoteDirAsRoot = 6024;
inline constexpr int PromptLocal = 6025;
inline constexpr int Secure = 6026;
inline constexpr int NewAccount = 1201;
inline constexpr int RenameAccount = 1202;
inline constexpr int DeleteAccount = 1203;
inline constexpr int MoveUp = 1204;
inline constexpr int MoveDown = 1205;
} // namespace id

// The context help of a control, by id; empty when it has none.
[[nodiscard]] std::u16string HelpTextFor(int controlId);

class CFTPServerConfigurePanel : public wxPanel
{
public:
    CFTPServerConfigurePanel(wxWindow* parent, IAsk& ask, std::u16string_view select, EditorMode mode);

    // Reads and checks the fields; false (after telling why) keeps the editor open.
    bool StoreFields();
    // Stores the fields, replaces the program's accounts with the working list and saves them.
    bool Apply();
    // The options sheet was cancelled: start over from the program's accounts.
    void Reset();

    [[nodiscard]] AccountEditorModel& Model() noexcept { return m_model; }
    // The control that last had the keyboard focus, for the Help button.
    [[nodiscard]] int LastFocusedId() const noexcept { return m_lastFocused; }
    // Test aid: the names as the list shows them.
    [[nodiscard]] std::vector<std::u16string> ListedNames() const;

    // Runs the name prompt and its checks; public so that tests can drive it with a scripted ask.
    void NewAccount();
    void RenameAccount();
    void DeleteAccount();
    void MoveAccount(int direction);

private:
    void BuildControls();
    void TrackFocus(wxWindow* window);
    void FillList();
    void ShowSelected();
    void UpdateEnabled();
    void OnSelect();
    void BrowseLocal();
    void BrowseRemote();
    std::optional<std::u16string> PromptName(std::u16string initial);

    IAsk& m_ask;
    AccountEditorModel m_model;
    std::size_t m_shown = AccountEditorModel::npos;
    int m_lastFocused = id::List;
    wxListBox* m_list = nullptr;
    wxTextCtrl* m_server = nullptr;
    wxTextCtrl* m_port = nullptr;
    wxTextCtrl* m_remoteDir = nullptr;
    wxTextCtrl* m_user = nullptr;
    wxTextCtrl* m_password = nullptr;
    wxRadioButton* m_ascii = nullptr;
    wxRadioButton* m_binary = nullptr;
    wxCheckBox* m_passive = nullptr;
    wxTextCtrl* m_blockSize = nullptr;
    wxTextCtrl* m_localFolder = nullptr;
    wxCheckBox* m_remoteAsRoot = nullptr;
    wxCheckBox* m_promptLocal = nullptr;
    wxCheckBox* m_secure = nullptr;
    std::vector<wxWindow*> m_fields;
    std::vector<wxButton*> m_listButtons;
};

class CFTPServerConfigureDlg : public wxDialog
{
public:
    CFTPServerConfigureDlg(wxWindow* parent, IAsk& ask, std::u16string_view select);
    [[nodiscard]] CFTPServerConfigurePanel& Panel() noexcept { return *m_panel; }

private:
    void OnOk();
    CFTPServerConfigurePanel* m_panel;
};

// The accounts editor as a page of the options sheet: OK checks the fields, then saves the accounts.
[[nodiscard]] nw::ui::OptionsPage* MakeFtpAccountsPage(wxWindow* parent, IAsk& ask);

} // namespace nw::inet::ui
