// The FTP Accounts editor's window: list on the left, the selected account's fields on the right.
#include "inet/ui/FtpConfigDialog.h"

#include "base/ui/WxString.h"
#include "inet/core/InetStrings.h"
#include "inet/ui/RemoteFolderBrowser.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace nw::inet::ui
{
using nw::ui::FromWx;
using nw::ui::ToWx;

// Every control id without a text gives an empty string. WithHelp, TrackFocus and the Help button
// use that emptiness to skip a control.
std::u16string HelpTextFor(int controlId)
{
    switch (controlId) {
    case id::List:
        return u"List of servers. Click the New Item toolbar button to add a new server.";
    case id::Server:
        return u"FTP server address.";
    case id::Port:
        return u"Port number to connect to the server at.";
    case id::RemoteDir:
        return u"Default remote directory.";
    case id::RemoteBrowse:
        return u"Click to browse for directory on this server.";
    case id::User:
        return u"Username to connect to this server.";
    case id::Password:
        return u"Password used for connection to this FTP server.";
    case id::Ascii:
        return u"All files will be downloaded and uploaded as text files. Carriage returns may change.";
    case id::Binary:
        return u"All files will be downloaded and uploaded as binary files. Files and carriage returns in it "
               u"will "
               u"not change.";
    case id::Passive:
        return u"Connect in passive mode.";
    case id::BlockSize:
        return u"Number of bytes transfered at a time. Increase for faster internet connections and decrease "
               u"for "
               u"slower connections.";
    case id::LocalFolder:
        return u"Folder on your computer to store the downloaded files.";
    case id::LocalBrowse:
        return u"Click to browse for directory on this computer.";
    case id::Secure:
        return u"Encrypt the login and the files with TLS. The server's certificate must be valid.";
    default:
        return {};
    }
}

// The model is built from the program's account collection before any control exists. The order
// matters: BuildControls creates the widgets, FillList and ShowSelected then read the model into
// them.
CFTPServerConfigurePanel::CFTPServerConfigurePanel(
    wxWindow* parent, IAsk& ask, std::u16string_view select, EditorMode mode)
    : wxPanel(parent, wxID_ANY)
    , m_ask(ask)
    , m_model(ZELInetGetServerCollection(), select, mode)
{
    BuildControls();
    FillList();
    ShowSelected();
}

namespace
{

// Sets the same text as context help and as tooltip, and returns the control so it can be wrapped
// right where it is created. Ids with no help text are left untouched.
template <class T> T* WithHelp(T* control)
{
    const auto help = HelpTextFor(control->GetId());
    if (!help.empty()) {
        control->SetHelpText(ToWx(help));
        control->SetToolTip(ToWx(help));
    }
    return control;
}

} // namespace

// m_fields gathers every account field, with its labels, browse buttons and the transfer box.
// UpdateEnabled then enables or disables all of them in one pass. The list and its buttons are
// kept out of m_fields because they follow their own rules.
void CFTPServerConfigurePanel::BuildControls()
{
    auto* top = new wxBoxSizer(wxHORIZONTAL);

    auto* left = new wxBoxSizer(wxVERTICAL);
    m_list = WithHelp(new wxListBox(this, id::List, wxDefaultPosition, FromDIP(wxSize(170, 260))));
    left->Add(m_list, 1, wxEXPAND | wxBOTTOM, FromDIP(4));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // Each button is created with its id and mnemonic label. The ids are the ones the Bind calls
    // at the end of this method route to the account commands.
    const std::pair<int, const char*> listButtons[] = {
        { id::NewAccount, "&New" },
        { id::RenameAccount, "Re&name" },
        { id::DeleteAccount, "&Delete" },
        { id::MoveUp, "&Up" },
        { id::MoveDown, "Do&wn" },
    };
    for (const auto& [buttonId, label] : listButtons) {
        auto* button = new wxButton(this, buttonId, label, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        buttons->Add(button, 0, wxRIGHT, FromDIP(2));
        m_listButtons.push_back(button);
    }
    left->Add(buttons, 0);
    top->Add(left, 0, wxEXPAND | wxALL, FromDIP(6));

    auto* right = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, FromDIP(wxSize(6, 4)));
    grid->AddGrowableCol(1);
    // Adds a label in the first column and the control in the growable second column. When an
    // extra button is given, control and button share a horizontal sizer in that cell. The label,
    // the extra and the control all go into m_fields.
    auto addRow = [&](const char* label, wxWindow* control, wxWindow* extra = nullptr) {
        auto* text = new wxStaticText(this, wxID_ANY, label);
        grid->Add(text, 0, wxALIGN_CENTER_VERTICAL);
        m_fields.push_back(text);
        if (extra) {
            auto* row = new wxBoxSizer(wxHORIZONTAL);
            row->Add(control, 1, wxALIGN_CENTER_VERTICAL);
            row->Add(extra, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, FromDIP(2));
            grid->Add(row, 1, wxEXPAND);
            m_fields.push_back(extra);
        } else {
            grid->Add(control, 1, wxEXPAND);
        }
        m_fields.push_back(control);
    };
    m_server = WithHelp(new wxTextCtrl(this, id::Server));
    addRow("FTP &server:", m_server);
    m_port
        = WithHelp(new wxTextCtrl(this, id::Port, wxEmptyString, wxDefaultPosition, FromDIP(wxSize(70, -1))));
    addRow("&Port:", m_port);
    m_remoteDir = WithHelp(new wxTextCtrl(this, id::RemoteDir));
    addRow("&Remote dir:", m_remoteDir,
        WithHelp(
            new wxButton(this, id::RemoteBrowse, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT)));
    m_user = WithHelp(new wxTextCtrl(this, id::User));
    addRow("&User:", m_user);
    m_password = WithHelp(
        new wxTextCtrl(this, id::Password, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_PASSWORD));
    addRow("Pass&word:", m_password);
    right->Add(grid, 0, wxEXPAND | wxBOTTOM, FromDIP(6));

    // The radio buttons, check boxes and block-size controls are children of the static box rather
    // than of the panel. TrackFocus recurses for this reason: focus tracking must still reach
    // them.
    auto* transferBox = new wxStaticBoxSizer(wxVERTICAL, this, "Transfer control");
    m_fields.push_back(transferBox->GetStaticBox());
    auto* transferRow = new wxBoxSizer(wxHORIZONTAL);
    // wxRB_GROUP starts the group, so ASCII and Binary are exclusive.
    m_ascii = WithHelp(new wxRadioButton(
        transferBox->GetStaticBox(), id::Ascii, "&ASCII", wxDefaultPosition, wxDefaultSize, wxRB_GROUP));
    m_binary = WithHelp(new wxRadioButton(transferBox->GetStaticBox(), id::Binary, "&Binary"));
    m_passive = WithHelp(new wxCheckBox(transferBox->GetStaticBox(), id::Passive, "Passi&ve mode"));
    transferRow->Add(m_ascii, 0, wxRIGHT, FromDIP(10));
    transferRow->Add(m_binary, 0, wxRIGHT, FromDIP(10));
    transferRow->Add(m_passive, 0);
    transferBox->Add(transferRow, 0, wxALL, FromDIP(4));
    auto* blockRow = new wxBoxSizer(wxHORIZONTAL);
    auto* blockLabel = new wxStaticText(transferBox->GetStaticBox(), wxID_ANY, "Bloc&k size:");
    m_blockSize = WithHelp(new wxTextCtrl(transferBox->GetStaticBox(), id::BlockSize, wxEmptyString,
        wxDefaultPosition, FromDIP(wxSize(70, -1))));
    auto* bytesLabel = new wxStaticText(transferBox->GetStaticBox(), wxID_ANY, "bytes");
    blockRow->Add(blockLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(4));
    blockRow->Add(m_blockSize, 0, wxRIGHT, FromDIP(4));
    blockRow->Add(bytesLabel, 0, wxALIGN_CENTER_VERTICAL);
    transferBox->Add(blockRow, 0, wxALL, FromDIP(4));
    m_secure
        = WithHelp(new wxCheckBox(transferBox->GetStaticBox(), id::Secure, ToWx(InetStr(str::TlsOption))));
    transferBox->Add(m_secure, 0, wxALL, FromDIP(4));
    for (wxWindow* w : std::initializer_list<wxWindow*> {
             m_ascii, m_binary, m_passive, blockLabel, m_blockSize, bytesLabel, m_secure })
        m_fields.push_back(w);
    right->Add(transferBox, 0, wxEXPAND | wxBOTTOM, FromDIP(6));

    auto* localLabel = new wxStaticText(
        this, wxID_ANY, "&Local folder to be the root of the local storage for this FTP server:");
    right->Add(localLabel, 0, wxBOTTOM, FromDIP(2));
    auto* localRow = new wxBoxSizer(wxHORIZONTAL);
    m_localFolder = WithHelp(new wxTextCtrl(this, id::LocalFolder));
    auto* localBrowse = WithHelp(
        new wxButton(this, id::LocalBrowse, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT));
    localRow->Add(m_localFolder, 1, wxALIGN_CENTER_VERTICAL);
    localRow->Add(localBrowse, 0, wxLEFT, FromDIP(2));
    right->Add(localRow, 0, wxEXPAND | wxBOTTOM, FromDIP(6));
    m_remoteAsRoot
        = new wxCheckBox(this, id::RemoteDirAsRoot, "Use specified remote directory as &top level folder");
    // Three-state box: checked, unchecked, or undetermined, which the user may pick too.
    // ShowSelected and StoreFields map these states to 1, 0 and 2.
    m_promptLocal
        = new wxCheckBox(this, id::PromptLocal, "Always &prompt if a local file exists when downloading",
            wxDefaultPosition, wxDefaultSize, wxCHK_3STATE | wxCHK_ALLOW_3RD_STATE_FOR_USER);
    right->Add(m_remoteAsRoot, 0, wxBOTTOM, FromDIP(4));
    right->Add(m_promptLocal, 0);
    for (wxWindow* w : std::initializer_list<wxWindow*> {
             localLabel, m_localFolder, localBrowse, m_remoteAsRoot, m_promptLocal })
        m_fields.push_back(w);

    top->Add(right, 1, wxEXPAND | wxALL, FromDIP(6));
    SetSizer(top);
    TrackFocus(this);

    // Choosing another list entry goes through OnSelect, which may refuse the change.
    m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnSelect(); });
    // Browsing the server needs its address; the button follows the field as it is typed.
    m_server->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        FindWindow(id::RemoteBrowse)
            ->Enable(m_model.FieldsEnabled() && m_server->GetValue().Trim().length() > 2);
    });
    // Double-clicking an entry renames it, the same as the Rename button.
    m_list->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { RenameAccount(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { NewAccount(); }, id::NewAccount);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { RenameAccount(); }, id::RenameAccount);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { DeleteAccount(); }, id::DeleteAccount);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { MoveAccount(-1); }, id::MoveUp);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { MoveAccount(+1); }, id::MoveDown);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { BrowseLocal(); }, id::LocalBrowse);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { BrowseRemote(); }, id::RemoteBrowse);
    // Insert, Delete and F2 act as New, Delete and Rename. Every other key is skipped so the list
    // box keeps its normal keyboard navigation.
    m_list->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_INSERT)
            NewAccount();
        else if (event.GetKeyCode() == WXK_DELETE)
            DeleteAccount();
        else if (event.GetKeyCode() == WXK_F2)
            RenameAccount();
        else
            event.Skip();
    });
}

// Walks the whole window tree recursively. Only controls that have help text get a focus handler.
// The handler records the control's id for the Help button and skips the event so the control
// still gets the focus normally.
void CFTPServerConfigurePanel::TrackFocus(wxWindow* window)
{
    for (auto* child : window->GetChildren()) {
        if (!HelpTextFor(child->GetId()).empty())
            child->Bind(wxEVT_SET_FOCUS, [this, id = child->GetId()](wxFocusEvent& event) {
                m_lastFocused = id;
                event.Skip();
            });
        TrackFocus(child);
    }
}

std::vector<std::u16string> CFTPServerConfigurePanel::ListedNames() const
{
    std::vector<std::u16string> names;
    for (unsigned i = 0; i < m_list->GetCount(); ++i)
        names.push_back(FromWx(m_list->GetString(i)));
    return names;
}

// Rebuilds the list from the model in its order and re-selects the model's selection, if it has
// one. The enabled state is then refreshed, since the selection may have changed.
void CFTPServerConfigurePanel::FillList()
{
    m_list->Clear();
    for (const auto& account : m_model.Accounts().Accounts())
        m_list->Append(ToWx(account->m_strName));
    if (m_model.Selection() != AccountEditorModel::npos)
        m_list->SetSelection(static_cast<int>(m_model.Selection()));
    UpdateEnabled();
}

// Move Up needs a selection above the first entry. Move Down needs an entry below it: with 3
// accounts and the selection at 2, 2 + 1 < 3 is false, so Down is disabled.
void CFTPServerConfigurePanel::UpdateEnabled()
{
    const bool enabled = m_model.FieldsEnabled();
    for (auto* field : m_fields)
        field->Enable(enabled);
    const auto count = m_model.Accounts().GetSize();
    const auto sel = m_model.Selection();
    FindWindow(id::RenameAccount)->Enable(enabled);
    FindWindow(id::DeleteAccount)->Enable(enabled);
    FindWindow(id::MoveUp)->Enable(enabled && sel > 0);
    FindWindow(id::MoveDown)->Enable(enabled && sel + 1 < count);
    if (auto* remote = FindWindow(id::RemoteBrowse))
        remote->Enable(enabled && m_server->GetValue().Trim().length() > 2);
}

// m_shown records which account the fields now hold, and StoreFields writes back to it. With no
// selection a default-constructed CFTPServer fills the fields, so they never keep an earlier
// account's values. ChangeValue is used rather than SetValue so that no text events are sent.
void CFTPServerConfigurePanel::ShowSelected()
{
    m_shown = m_model.Selection();
    const auto* account = m_model.Selected();
    const CFTPServer empty;
    const auto& a = account ? *account : empty;
    m_server->ChangeValue(ToWx(a.m_strServer));
    m_port->ChangeValue(wxString::Format("%u", static_cast<unsigned>(a.m_nPort)));
    m_remoteDir->ChangeValue(ToWx(a.m_strRemoteDir));
    m_user->ChangeValue(ToWx(a.m_strUser));
    m_password->ChangeValue(ToWx(a.m_strPassword));
    m_ascii->SetValue(a.m_nTransferType != 1);
    m_binary->SetValue(a.m_nTransferType == 1);
    m_passive->SetValue(a.m_bPassive != 0);
    m_blockSize->ChangeValue(wxString::Format("%u", static_cast<unsigned>(a.m_dwBlockSize)));
    m_localFolder->ChangeValue(ToWx(a.m_strLocalFolder));
    m_remoteAsRoot->SetValue(a.m_bRemoteDirAsRoot != 0);
    // Stored 1 shows as checked, 2 as undetermined, and any other value as unchecked.
    m_promptLocal->Set3StateValue(a.m_nPromptLocalExists == 1 ? wxCHK_CHECKED
            : a.m_nPromptLocalExists == 2                     ? wxCHK_UNDETERMINED
                                                              : wxCHK_UNCHECKED);
    m_secure->SetValue(a.m_bSecure);
    UpdateEnabled();
}

// Writes back to the account that was shown (m_shown), not to the current list selection. With
// nothing shown it succeeds with nothing to store. Port and block size are both parsed before any
// field is assigned, so a rejected value leaves the account unchanged. The user is told why, and
// the bad field gets the focus.
bool CFTPServerConfigurePanel::StoreFields()
{
    if (m_shown == AccountEditorModel::npos || m_shown >= m_model.Accounts().GetSize()) return true;
    auto& a = *m_model.Accounts().At(m_shown);
    const auto port = ParsePort(FromWx(m_port->GetValue()));
    if (!port) {
        Tell(m_ask, InetStr(str::BadPort));
        m_port->SetFocus();
        return false;
    }
    const auto blockSize = ParseBlockSize(FromWx(m_blockSize->GetValue()));
    if (!blockSize) {
        Tell(m_ask, InetStr(str::BadBlockSize));
        m_blockSize->SetFocus();
        return false;
    }
    a.m_strServer = FromWx(m_server->GetValue());
    a.m_strUser = FromWx(m_user->GetValue());
    a.m_strPassword = FromWx(m_password->GetValue());
    a.m_strRemoteDir = FromWx(m_remoteDir->GetValue());
    a.m_strLocalFolder = FromWx(m_localFolder->GetValue());
    a.m_nPort = *port;
    a.m_dwBlockSize = *blockSize;
    a.m_bPassive = m_passive->GetValue() ? 1 : 0;
    // Binary gives 1, ASCII gives 0, and -1 is stored only if neither radio button is set.
    a.m_nTransferType = m_binary->GetValue() ? 1 : m_ascii->GetValue() ? 0 : -1;
    a.m_bRemoteDirAsRoot = m_remoteAsRoot->GetValue() ? 1 : 0;
    const auto prompt = m_promptLocal->Get3StateValue();
    // The reverse of the mapping in ShowSelected: checked gives 1, undetermined gives 2, unchecked
    // gives 0.
    a.m_nPromptLocalExists = prompt == wxCHK_CHECKED ? 1 : prompt == wxCHK_UNDETERMINED ? 2 : 0;
    a.m_bSecure = m_secure->GetValue();
    return true;
}

void CFTPServerConfigurePanel::OnSelect()
{
    // The new selection is read before StoreFields runs, because on failure the list is pushed
    // back to the shown account.
    const int selection = m_list->GetSelection();
    if (!StoreFields()) {
        // The fields of the account shown are not acceptable yet: stay on it.
        if (m_shown != AccountEditorModel::npos) m_list->SetSelection(static_cast<int>(m_shown));
        return;
    }
    m_model.Select(selection == wxNOT_FOUND ? AccountEditorModel::npos : static_cast<std::size_t>(selection));
    ShowSelected();
}

std::optional<std::u16string> CFTPServerConfigurePanel::PromptName(std::u16string initial)
{
    NamePrompt prompt;
    prompt.caption = std::u16string(InetStr(str::AccountsCaption));
    prompt.label = u"Account name:";
    prompt.initial = std::move(initial);
    return m_ask.AskName(prompt);
}

// Pending edits are stored first, so a bad port or block size stops the command before the prompt
// appears. The prompt offers a name that is unique in the working list. A rejected name is
// explained, then offered again for editing, until Insert accepts one or the user cancels.
// Cancelling leaves the list unchanged.
void CFTPServerConfigurePanel::NewAccount()
{
    if (!StoreFields()) return;
    auto name = PromptName(UniqueNewName(m_model.Accounts(), u"New Server"));
    while (name) {
        const auto problem = m_model.Insert(*name);
        if (problem == NameProblem::None) break;
        Tell(m_ask, MessageFor(problem, m_model.Mode()));
        name = PromptName(*name);
    }
    if (!name) return;
    FillList();
    ShowSelected();
    m_server->SetFocus();
}

// The index is captured before prompting, so the rename is applied to the account that was
// selected when the command started. The list is refilled even on cancel, which is harmless.
void CFTPServerConfigurePanel::RenameAccount()
{
    auto* account = m_model.Selected();
    if (!account || !StoreFields()) return;
    const auto index = m_model.Selection();
    auto name = PromptName(account->m_strName);
    while (name) {
        const auto problem = m_model.Rename(index, *name);
        // An empty name puts the old one back.
        if (problem == NameProblem::None || problem == NameProblem::Empty) break;
        Tell(m_ask, MessageFor(problem, m_model.Mode()));
        name = PromptName(*name);
    }
    FillList();
}

// The fields are not stored first, so edits to the account being removed are neither checked nor
// kept. ShowSelected then loads whatever the model selects after the deletion.
void CFTPServerConfigurePanel::DeleteAccount()
{
    if (!m_model.Selected()) return;
    m_model.Delete(m_model.Selection());
    FillList();
    ShowSelected();
}

// direction is -1 for up and +1 for down. When Move refuses (at either end of the list) nothing is
// redrawn.
void CFTPServerConfigurePanel::MoveAccount(int direction)
{
    if (!StoreFields()) return;
    if (m_model.Move(direction)) {
        FillList();
        ShowSelected();
    }
}

// An empty field starts the folder dialog in the current working directory. After a folder is
// chosen, StoreFields runs again to copy the path into the model. The other fields were just
// accepted, so that second call can be ignored.
void CFTPServerConfigurePanel::BrowseLocal()
{
    if (!StoreFields()) return;
    auto start = m_localFolder->GetValue();
    if (start.empty()) start = wxGetCwd();
    wxDirDialog dialog(
        this, ToWx(InetStr(str::LocalFolderTitle)), start, wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return;
    m_localFolder->ChangeValue(dialog.GetPath());
    (void)StoreFields();
}

// The fields are stored first so the browser connects with the server, user and password as typed,
// not as last saved. A server name of two characters or fewer is not browsed, the same limit that
// enables the button.
void CFTPServerConfigurePanel::BrowseRemote()
{
    if (!StoreFields()) return;
    auto* account = m_model.Selected();
    if (!account || account->m_strServer.size() <= 2) return;
    if (auto folder = BrowseRemoteFolder(this, *account, m_ask)) {
        m_remoteDir->ChangeValue(ToWx(*folder));
        (void)StoreFields();
    }
}

// Nothing reaches the program's collection unless every field passes. On success the whole working
// list replaces the program's accounts and is saved.
bool CFTPServerConfigurePanel::Apply()
{
    if (!StoreFields()) return false;
    auto& global = ZELInetGetServerCollection();
    m_model.ApplyTo(global);
    (void)global.Save();
    return true;
}

void CFTPServerConfigurePanel::Reset()
{
    m_model.Reset(ZELInetGetServerCollection());
    FillList();
    ShowSelected();
}

// The dialog only hosts the panel and adds the OK, Cancel and Help buttons. The initial selection
// is passed on by name.
CFTPServerConfigureDlg::CFTPServerConfigureDlg(wxWindow* parent, IAsk& ask, std::u16string_view select)
    : wxDialog(parent, wxID_ANY, ToWx(InetStr(str::AccountsCaption)), wxDefaultPosition, wxDefaultSize,
        wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_panel = new CFTPServerConfigurePanel(this, ask, select, EditorMode::Dialog);
    sizer->Add(m_panel, 1, wxEXPAND);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL | wxHELP), 0, wxEXPAND | wxALL, FromDIP(6));
    SetSizerAndFit(sizer);
    // Clicking Help leaves the focus on the field it is to explain.
    if (auto* helpButton = FindWindow(wxID_HELP)) helpButton->SetCanFocus(false);
    // This handler does not skip the event, so the dialog closes only through OnOk's EndModal, and
    // only after Apply succeeds.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
    // Help explains the control that had the keyboard focus before the button took it.
    Bind(
        wxEVT_BUTTON,
        [this, &ask](wxCommandEvent&) {
            // The lookup order is the focused control, then the last control the panel saw
            // focused, and finally the list's text. That way Help always shows something.
            const auto* focus = FindFocus();
            auto help = focus ? HelpTextFor(focus->GetId()) : std::u16string();
            if (help.empty()) help = HelpTextFor(m_panel->LastFocusedId());
            Tell(ask, help.empty() ? HelpTextFor(id::List) : help, AskIcon::Information);
        },
        wxID_HELP);
}

void CFTPServerConfigureDlg::OnOk()
{
    if (m_panel->Apply()) EndModal(wxID_OK);
}

namespace
{

// Hosts the same panel in the options sheet. CheckValues only validates the fields; StoreValues
// applies and saves them.
class FtpAccountsPage final : public nw::ui::OptionsPage
{
public:
    FtpAccountsPage(wxWindow* parent, IAsk& ask)
        : OptionsPage(parent, wxID_ANY)
    {
        m_panel = new CFTPServerConfigurePanel(this, ask, {}, EditorMode::Page);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_panel, 1, wxEXPAND);
        SetSizerAndFit(sizer);
    }

    // The accounts are read when the page is made.
    void LoadValues(ISettingsStore&) override { }
    bool CheckValues() override { return m_panel->StoreFields(); }
    void StoreValues(ISettingsStore&) override { (void)m_panel->Apply(); }
    [[nodiscard]] std::u16string HelpTopic() const override { return u"options_ftp_accounts"; }

private:
    CFTPServerConfigurePanel* m_panel = nullptr;
};

} // namespace

// The caller gets the page; like any wx window it is owned by its parent.
nw::ui::OptionsPage* MakeFtpAccountsPage(wxWindow* parent, IAsk& ask)
{
    return new FtpAccountsPage(parent, ask);
}

} // namespace nw::inet::ui
