// The multiple upload dialog. The list's decisions (duplicates, folder entries, columns, the kept
// form) are the core's UploadListModel; this file shows them and runs the upload.
#include "inet/ui/MultipleUploadDialog.h"

#include "base/ui/WxPlacement.h"
#include "base/ui/WxString.h"
#include "inet/core/FtpServer.h"
#include "inet/core/InetStrings.h"
#include "inet/ui/FtpSession.h"
#include "inet/ui/RemoteFolderBrowser.h"
#include "inet/ui/ZelInetApi.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dirdlg.h>
#include <wx/dnd.h>
#include <wx/filedlg.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace nw::inet::ui
{
using nw::ui::FromWx;
using nw::ui::ToWx;
namespace fs = std::filesystem;

namespace
{

namespace id
{
// Window ids of the dialog's own controls; the buttons and the account choice are bound to
// handlers by these ids in the constructor.
constexpr int List = 1000;
constexpr int Manage = 6007;
constexpr int RemoteDir = 6010;
constexpr int BrowseRemote = 6011;
constexpr int EditAccounts = 6012;
constexpr int Account = 6013;
constexpr int AskOverwrite = 6014;
constexpr int Subfolders = 6020;
constexpr int FolderAsUnit = 6026;
// The four command ids reuse the header's menu values, so the Manage Files menu, the list's
// accelerators and the range binds share one set of ids. The range binds from AddFiles to
// RemoveSelected rely on the four being consecutive (22771 to 22774).
constexpr int AddFiles = upload_menu::AddFiles;
constexpr int AddFolder = upload_menu::AddFolder;
constexpr int AddOpenFiles = upload_menu::AddOpenFiles;
constexpr int RemoveSelected = upload_menu::RemoveSelected;
} // namespace id

// Positions in the list's image list; they match the order the file and folder bitmaps are added
// in the constructor.
constexpr int kFileImage = 0;
constexpr int kFolderImage = 1;

// Lets files and folders be dropped on the list; the list the target is set on is a child of the
// dialog it refers to.
class UploadDropTarget final : public wxFileDropTarget
{
public:
    explicit UploadDropTarget(CFTPMultipleUploadDialog& dialog)
        : m_dialog(dialog)
    {
    }
    // Converts the dropped names to paths and leaves the sorting into files, folders and missing
    // paths to DropPaths. Returning true accepts the drop.
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) override
    {
        std::vector<fs::path> paths;
        for (const auto& name : names)
            paths.emplace_back(FromWx(name));
        m_dialog.DropPaths(paths);
        return true;
    }

private:
    CFTPMultipleUploadDialog& m_dialog;
};

} // namespace

CFTPMultipleUploadDialog::CFTPMultipleUploadDialog(
    wxWindow* parent, IAsk& ask, ISettingsStore& settings, std::optional<std::vector<std::u16string>> paths)
    : wxDialog(parent, wxID_ANY, "FTP File Upload", wxDefaultPosition, wxDefaultSize,
        wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
    , m_ask(ask)
    , m_settings(settings)
    , m_listGiven(paths.has_value())
{
    // A given list replaces the model's default contents; m_listGiven stays true, so the kept list
    // is neither loaded nor overwritten later.
    if (paths) m_model = UploadListModel(std::move(*paths));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Upload these local files:"), 0, wxLEFT | wxRIGHT | wxTOP,
        FromDIP(8));
    auto* listRow = new wxBoxSizer(wxHORIZONTAL);
    m_list = new wxListCtrl(
        this, id::List, wxDefaultPosition, FromDIP(wxSize(500, 200)), wxLC_REPORT | wxBORDER_SUNKEN);
    listRow->Add(m_list, 1, wxEXPAND);
    m_manage = new wxButton(this, id::Manage, wxString::FromUTF8("Manage Files... \xE2\x96\xBE"));
    listRow->Add(m_manage, 0, wxLEFT, FromDIP(6));
    sizer->Add(listRow, 1, wxEXPAND | wxALL, FromDIP(8));

    sizer->Add(new wxStaticText(this, wxID_ANY, "Using this FTP account:"), 0, wxLEFT | wxRIGHT, FromDIP(8));
    auto* accountRow = new wxBoxSizer(wxHORIZONTAL);
    m_accounts = new wxChoice(this, id::Account);
    accountRow->Add(m_accounts, 1, wxEXPAND);
    accountRow->Add(
        new wxButton(this, id::EditAccounts, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT), 0,
        wxLEFT, FromDIP(4));
    sizer->Add(accountRow, 0, wxEXPAND | wxALL, FromDIP(8));

    sizer->Add(new wxStaticText(this, wxID_ANY, "To the following directory on this server:"), 0,
        wxLEFT | wxRIGHT, FromDIP(8));
    auto* dirRow = new wxBoxSizer(wxHORIZONTAL);
    m_remoteDir = new wxTextCtrl(this, id::RemoteDir);
    dirRow->Add(m_remoteDir, 1, wxEXPAND);
    dirRow->Add(new wxButton(this, id::BrowseRemote, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT),
        0, wxLEFT, FromDIP(4));
    sizer->Add(dirRow, 0, wxEXPAND | wxALL, FromDIP(8));

    m_askOverwrite = new wxCheckBox(this, id::AskOverwrite, "Ask For Overwrites");
    m_subfolders = new wxCheckBox(this, id::Subfolders, "Upload Subfolders");
    m_folderAsUnit = new wxCheckBox(this, id::FolderAsUnit, "Upload Folder as Unit");
    auto* checks = new wxBoxSizer(wxHORIZONTAL);
    for (auto* box : { m_askOverwrite, m_subfolders, m_folderAsUnit })
        checks->Add(box, 0, wxRIGHT, FromDIP(12));
    sizer->Add(checks, 0, wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(8));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    m_uploadButton = new wxButton(this, wxID_OK, "Upload");
    m_uploadButton->SetDefault();
    buttons->Add(m_uploadButton, 0, wxRIGHT, FromDIP(4));
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxRIGHT, FromDIP(4));
    buttons->Add(new wxButton(this, wxID_HELP, "Help"));
    sizer->Add(buttons, 0, wxEXPAND | wxALL, FromDIP(8));
    SetSizerAndFit(sizer);
    // The minimum is the size after SetSizerAndFit, so resizing can never squeeze the rows below
    // their natural layout.
    SetMinSize(GetSize());
    CentreOnParent();

    // The checkbox settings count as on for any nonzero stored value.
    m_remoteDir->ChangeValue(ToWx(Read(settings, upload_keys::RemoteDirectory)));
    m_askOverwrite->SetValue(Read(settings, upload_keys::AskForOverwrites) != 0);
    m_subfolders->SetValue(Read(settings, upload_keys::UploadSubfolders) != 0);
    m_folderAsUnit->SetValue(Read(settings, upload_keys::FolderAsUnit) != 0);

    // The account last uploaded to, and its remote folder when none is remembered.
    RefillAccounts(-1);
    // The stored name is looked up in the collection and matched by pointer against each listed
    // account. The account's own remote folder is used only when the remote folder setting read
    // above was empty.
    const auto last = Read(settings, upload_keys::LastAccessedServer);
    const auto& accounts = m_accountList;
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        if (ZELInetGetServerCollection().FindByName(last) == accounts[i]) {
            m_accounts->SetSelection(static_cast<int>(i));
            if (m_remoteDir->GetValue().empty()) m_remoteDir->ChangeValue(ToWx(accounts[i]->m_strRemoteDir));
            break;
        }
    }

    (void)nw::ui::RestoreWindowPlacement(
        *this, settings, kUploadSection, upload_keys::kPositionName, GetMinSize());

    // Bitmap 0 is the file image and bitmap 1 the folder image, matching kFileImage and
    // kFolderImage. AssignImageList hands the list ownership of the image list.
    auto* images = new wxImageList(FromDIP(16), FromDIP(16), true, 2);
    images->Add(wxArtProvider::GetBitmap(wxART_NORMAL_FILE, wxART_LIST, FromDIP(wxSize(16, 16))));
    images->Add(wxArtProvider::GetBitmap(wxART_FOLDER, wxART_LIST, FromDIP(wxSize(16, 16))));
    m_list->AssignImageList(images, wxIMAGE_LIST_SMALL);
    // The column widths are worked out from the list's client width and the two stored widths.
    const auto widths = UploadColumnWidths(m_list->GetClientSize().x, Read(settings, upload_keys::PathWidth),
        Read(settings, upload_keys::NameWidth));
    m_list->InsertColumn(0, "Path", wxLIST_FORMAT_LEFT, widths.first);
    m_list->InsertColumn(1, "Name", wxLIST_FORMAT_LEFT, widths.second);
    // The window takes ownership of the drop target.
    m_list->SetDropTarget(new UploadDropTarget(*this));

    // When no paths were given, the list kept by the last dialog is loaded; if it can't be
    // decoded, the model keeps its default contents.
    if (!m_listGiven)
        if (auto kept = DecodeFileList(Read(settings, upload_keys::FileList)))
            m_model = UploadListModel(std::move(*kept));
    // Rows are appended in model order, so row n always shows model entry n; RemoveSelected passes
    // row numbers straight to the model as indexes.
    for (const auto& entry : m_model.Entries())
        AddItem(entry);
    EnableOKButton();

    // Returns an empty vector when the chooser is cancelled, so Add Files then adds nothing.
    chooseFiles = [this] {
        std::vector<wxString> chosen;
        wxFileDialog dialog(this, wxFileSelectorPromptStr, wxEmptyString, wxEmptyString,
            wxString(wxFileSelectorDefaultWildcardStr) + "|*.*", wxFD_OPEN | wxFD_MULTIPLE);
        if (dialog.ShowModal() != wxID_OK) return chosen;
        wxArrayString picked;
        dialog.GetPaths(picked);
        chosen.assign(picked.begin(), picked.end());
        return chosen;
    };
    chooseFolder = [this]() -> std::optional<wxString> {
        wxDirDialog dialog(
            this, wxDirSelectorPromptStr, wxGetCwd(), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
        if (dialog.ShowModal() != wxID_OK) return std::nullopt;
        return dialog.GetPath();
    };
    // Counts as OK only when the account editor returns 1.
    editAccounts = [] { return ShowFTPConfigDialog(nullptr, nullptr) == 1; };
    // The selected index is checked again, because the choice may have no selection; without an
    // account the upload reports false.
    upload = [this](const std::vector<std::u16string>& entries, const std::u16string& remoteFolder,
                 bool askOverwrite, bool subfolders, bool folderAsUnit) {
        const int index = m_accounts->GetSelection();
        if (index < 0 || static_cast<std::size_t>(index) >= m_accountList.size()) return false;
        return UploadFiles(*m_accountList[static_cast<std::size_t>(index)], GetParent(), m_ask, entries,
            remoteFolder, askOverwrite, subfolders, folderAsUnit);
    };

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { ShowManageMenu(); }, id::Manage);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EditAccounts(); }, id::EditAccounts);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { BrowseRemote(); }, id::BrowseRemote);
    // Binding the OK button replaces the dialog's default OK handling, so the dialog ends only
    // through OnUpload.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { (void)OnUpload(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            Tell(m_ask,
                u"Add files and folders with \"Manage Files...\", Insert and Ctrl+Insert, or drop them on "
                u"the "
                u"list. Choose the FTP account and the folder on its server; \"Upload Subfolders\" takes the "
                u"folders inside a listed folder too, and \"Upload Folder as Unit\" puts a listed folder's "
                u"files in a remote folder of the same name.",
                AskIcon::Information);
        },
        wxID_HELP);
    Bind(
        wxEVT_CHOICE, [this](wxCommandEvent&) { EnableOKButton(); }, id::Account);
    // One bind covers the whole id range 22771 to 22774, so each Manage Files command reaches
    // OnCommand.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent& event) { OnCommand(event.GetId()); }, id::AddFiles,
        id::RemoveSelected);
    // The list's own keyboard shortcuts produce the same menu ids as the Manage Files menu.
    wxAcceleratorEntry keys[] = {
        { wxACCEL_NORMAL, WXK_INSERT, id::AddFiles },
        { wxACCEL_CTRL, WXK_INSERT, id::AddFolder },
        { wxACCEL_NORMAL, WXK_DELETE, id::RemoveSelected },
    };
    m_list->SetAcceleratorTable(wxAcceleratorTable(3, keys));
    // The accelerator events start at the list, so the list binds the same id range to OnCommand.
    m_list->Bind(
        wxEVT_MENU, [this](wxCommandEvent& event) { OnCommand(event.GetId()); }, id::AddFiles,
        id::RemoveSelected);
}

CFTPMultipleUploadDialog::~CFTPMultipleUploadDialog()
{
    // Placement and column widths are stored on every close. The file list is stored only when the
    // dialog loaded it from settings, so a given list never replaces the kept one.
    nw::ui::SaveWindowPlacement(*this, m_settings, kUploadSection, upload_keys::kPositionName);
    Write(m_settings, upload_keys::PathWidth, m_list->GetColumnWidth(0));
    Write(m_settings, upload_keys::NameWidth, m_list->GetColumnWidth(1));
    if (!m_listGiven) Write(m_settings, upload_keys::FileList, EncodeFileList(m_model.Entries()));
}

void CFTPMultipleUploadDialog::AddItem(const std::u16string& entry)
{
    const bool folder = IsFolderEntry(entry);
    // Each entry is appended as the last row. Its item data, 1 for a folder entry and 0 for a
    // file, marks which kind the row holds.
    const long row = m_list->InsertItem(
        m_list->GetItemCount(), ToWx(PathColumn(entry)), folder ? kFolderImage : kFileImage);
    m_list->SetItem(row, 1, ToWx(NameColumn(entry)));
    m_list->SetItemData(row, folder ? 1 : 0);
}

void CFTPMultipleUploadDialog::AddFile(std::u16string_view path)
{
    // A row is added only when the model accepts the path, so the list and the model hold the same
    // entries.
    if (m_model.AddFile(path)) AddItem(m_model.Entries().back());
}

void CFTPMultipleUploadDialog::AddFolder(std::u16string_view path)
{
    // The row shown is whatever entry is last in the model after the call. The folder checkboxes
    // are switched on at once; EnableOKButton sets them again from the model.
    m_model.AddFolder(path);
    AddItem(m_model.Entries().back());
    m_subfolders->Enable();
    m_folderAsUnit->Enable();
}

void CFTPMultipleUploadDialog::EnableOKButton()
{
    // Upload depends on the entry count and on whether an account is selected. The two folder
    // choices are enabled only while the model holds a folder entry.
    m_uploadButton->Enable(UploadEnabled(m_model.Size(), m_accounts->GetSelection() != wxNOT_FOUND));
    m_subfolders->Enable(m_model.HasFolders());
    m_folderAsUnit->Enable(m_model.HasFolders());
}

void CFTPMultipleUploadDialog::DropPaths(const std::vector<fs::path>& paths)
{
    for (const auto& path : paths) {
        std::error_code error;
        // The error_code overload reports failures instead of throwing, so an unreadable or
        // missing path is skipped and the rest are still added.
        const auto status = fs::status(path, error);
        if (error || !fs::exists(status)) continue;
        if (fs::is_directory(status))
            AddFolder(path.u16string());
        else
            AddFile(path.u16string());
    }
    EnableOKButton();
}

std::vector<long> CFTPMultipleUploadDialog::SelectedRows() const
{
    std::vector<long> rows;
    // GetNextItem starting from -1 gives the first selected row and gives -1 once no selected row
    // is left.
    for (long row = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = m_list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(row);
    return rows;
}

void CFTPMultipleUploadDialog::RemoveSelected()
{
    auto rows = SelectedRows();
    // Rows are deleted from the highest down. Deleting rows 1 and 3 in ascending order would turn
    // the old row 3 into row 2 after the first deletion, so the wrong row would be removed.
    std::sort(rows.begin(), rows.end());
    std::vector<std::size_t> indexes(rows.begin(), rows.end());
    m_model.Remove(indexes);
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        m_list->DeleteItem(*it);
    EnableOKButton();
}

void CFTPMultipleUploadDialog::AddAllOpenFiles()
{
    // Without an openDocuments function the command adds nothing. Empty paths in what it returns
    // are skipped, and OnCommand updates the buttons afterwards.
    if (!openDocuments) return;
    for (const auto& path : openDocuments())
        if (!path.empty()) AddFile(path);
}

void CFTPMultipleUploadDialog::OnCommand(int commandId)
{
    switch (commandId) {
    case id::AddFiles:
        for (const auto& path : chooseFiles())
            AddFile(FromWx(path));
        break;
    case id::AddFolder:
        if (const auto folder = chooseFolder()) AddFolder(FromWx(*folder));
        break;
    case id::AddOpenFiles:
        AddAllOpenFiles();
        break;
    case id::RemoveSelected:
        RemoveSelected();
        break;
    // Ids this handler doesn't know return without updating the buttons.
    default:
        return;
    }
    EnableOKButton();
}

std::unique_ptr<wxMenu> CFTPMultipleUploadDialog::MakeManageMenu() const
{
    auto menu = std::make_unique<wxMenu>();
    // The text after the tab is shown as the shortcut, matching the list's accelerators.
    menu->Append(id::AddFiles, "Add Files...\tInsert");
    menu->Append(id::AddFolder, "Add Folder...\tCtrl+Insert");
    menu->Append(id::AddOpenFiles, "Add All Open Files");
    menu->AppendSeparator();
    menu->Append(id::RemoveSelected, "Remove Selected from the List\tDelete");
    // The remove command is disabled while no row is selected.
    menu->Enable(id::RemoveSelected, !SelectedRows().empty());
    return menu;
}

void CFTPMultipleUploadDialog::ShowManageMenu()
{
    const auto menu = MakeManageMenu();
    // The menu opens under the button's bottom-left corner and returns wxID_NONE when dismissed
    // without a choice.
    const int chosen = m_manage->GetPopupMenuSelectionFromUser(*menu, 0, m_manage->GetSize().y);
    if (chosen != wxID_NONE) OnCommand(chosen);
}

void CFTPMultipleUploadDialog::RefillAccounts(int keepIndex)
{
    // The account pointers are copied into m_accountList in the order they are appended to the
    // choice, so a choice index is also an index into m_accountList.
    m_accountList = ZELInetGetServerCollection().Accounts();
    m_accounts->Clear();
    for (const auto& account : m_accountList)
        m_accounts->Append(ToWx(account->m_strName));
    // With -1 nothing is selected and the remote folder stays as it is. An index the new list no
    // longer has also clears the remote folder: with a previous index of 2 and two accounts left,
    // 2 is out of range, so the selection and the folder are both cleared.
    if (keepIndex >= 0 && static_cast<std::size_t>(keepIndex) < m_accountList.size()) {
        m_accounts->SetSelection(keepIndex);
    } else {
        m_accounts->SetSelection(wxNOT_FOUND);
        if (keepIndex >= 0) m_remoteDir->ChangeValue(wxEmptyString);
    }
    EnableOKButton();
}

void CFTPMultipleUploadDialog::EditAccounts()
{
    const int previous = m_accounts->GetSelection();
    // Always refilled after OK, also when every account was removed: a deleted account must not stay
    // selectable.
    if (editAccounts()) RefillAccounts(previous == wxNOT_FOUND ? -1 : previous);
}

void CFTPMultipleUploadDialog::BrowseRemote()
{
    const int index = m_accounts->GetSelection();
    if (index < 0 || static_cast<std::size_t>(index) >= m_accountList.size()) return;
    auto& account = *m_accountList[static_cast<std::size_t>(index)];
    // A server entry of two characters or fewer leaves the remote folder unchanged without
    // browsing.
    if (account.m_strServer.size() <= 2) return;
    if (const auto folder = BrowseRemoteFolder(this, account, m_ask)) m_remoteDir->ChangeValue(ToWx(*folder));
}

bool CFTPMultipleUploadDialog::OnUpload()
{
    // Nothing is remembered or uploaded while Upload is disabled.
    if (!m_uploadButton->IsEnabled()) return false;
    const auto remote = FromWx(m_remoteDir->GetValue());
    const bool askOverwrite = m_askOverwrite->GetValue();
    const bool subfolders = m_subfolders->GetValue();
    const bool folderAsUnit = m_folderAsUnit->GetValue();
    // The choices are read before the dialog is ended. The upload below still runs inside this
    // button handler after the end has been requested, and outside a modal loop only the return
    // code is set.
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
    // The folder and the three choices are stored even when no account is selected and false is
    // returned below.
    Write(m_settings, upload_keys::RemoteDirectory, remote);
    Write(m_settings, upload_keys::AskForOverwrites, askOverwrite ? 1 : 0);
    Write(m_settings, upload_keys::UploadSubfolders, subfolders ? 1 : 0);
    Write(m_settings, upload_keys::FolderAsUnit, folderAsUnit ? 1 : 0);
    const int index = m_accounts->GetSelection();
    if (index < 0 || static_cast<std::size_t>(index) >= m_accountList.size()) return false;
    // The account is remembered by name; the next dialog selects it again by looking the name up
    // in the server collection.
    Write(m_settings, upload_keys::LastAccessedServer,
        m_accountList[static_cast<std::size_t>(index)]->m_strName);
    return upload(m_model.Entries(), remote, askOverwrite, subfolders, folderAsUnit);
}

int RunMultipleUpload(wxWindow* parent, IAsk& ask, ISettingsStore& settings,
    std::optional<std::vector<std::u16string>> paths,
    std::function<std::vector<std::u16string>()> openDocuments)
{
    CFTPMultipleUploadDialog dialog(parent, ask, settings, std::move(paths));
    // openDocuments is set before the dialog is shown, because it is read only when Add All Open
    // Files runs.
    dialog.openDocuments = std::move(openDocuments);
    return dialog.ShowModal();
}

} // namespace nw::inet::ui
