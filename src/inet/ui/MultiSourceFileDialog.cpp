// The three-source Open/Save As dialog, its FTP and Recent Files pages, and its registration as the
// program's file chooser.
#include "inet/ui/MultiSourceFileDialog.h"

#include "base/core/Utf16.h"
#include "base/ui/AppServices.h"
#include "base/ui/FileDialogs.h"
#include "base/ui/WxPlacement.h"
#include "base/ui/WxString.h"
#include "inet/core/RecentFilePool.h"
#include "inet/core/RemoteBrowse.h"
#include "inet/core/UrlAddress.h"
#include "inet/ui/FtpBrowseControls.h"
#include "inet/ui/FtpListCtrl.h"
#include "inet/ui/ZelInetApi.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filectrl.h>
#include <wx/filename.h>
#include <wx/generic/filectrlg.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <algorithm>

namespace nw::inet::ui
{
using nw::ui::FromWx;
using nw::ui::ToWx;

namespace
{

// The server name, auto-connect flag and folder of the last accepted FTP choice; StoreSettings
// writes them, and the FTP page reads them when it is built and when it first lists.
const SettingKey<std::u16string_view> kLastAccessedServer { kSection, u"LastAccessedServer", u"" };
const SettingKey<std::int32_t> kAutoConnect { kSection, u"AutoConnect", 1 };
const SettingKey<std::u16string_view> kRecentDir { kSection, u"RecentDir", u"" };
// The dialog's placement and its last shown page are kept under their own layout section.
constexpr std::u16string_view kLayoutSection = u"Layout\\FileOpenDialog";
const SettingKey<std::int32_t> kOpenTab { kLayoutSection, u"OpenTab", 0 };
constexpr std::u16string_view kPositionValue = u"Position";
constexpr std::u16string_view kRecentSection = u"FTP Client\\RecentFileList";
// A sort column of -1 means unsorted; the direction is -1, 0 or 1, column clicks toggle it between
// -1 and 1, and 1 gives a descending order.
const SettingKey<std::int32_t> kSortColumn { kRecentSection, u"SortColumn", -1 };
const SettingKey<std::int32_t> kSortDirection { kRecentSection, u"SortDirection", -1 };
const SettingKey<std::int32_t> kSrcWidth { kRecentSection, u"ListCtrlSrcWidth", 81 };
const SettingKey<std::int32_t> kPathWidth { kRecentSection, u"ListCtrlPathWidth", 204 };
const SettingKey<std::int32_t> kNameWidth { kRecentSection, u"ListCtrlNameWidth", 118 };
// Indexed by list column (0 Source, 1 Path, 2 Name), so the constructor and destructor read and
// write the widths in the same order.
const SettingKey<std::int32_t>* const kRecentWidths[] = { &kSrcWidth, &kPathWidth, &kNameWidth };

constexpr std::u16string_view kNoServersYet
    = u"No FTP servers has been defined yet. Do you want to add FTP server(s) now?";
constexpr std::u16string_view kReplaceRemote
    = u"The file \"%1\" already exists in this directory. Do you want to replace it?";

ISettingsStore& Settings()
{
    return nw::ui::AppSettings();
}

// How the Local Files page lists a folder; the next dialog of the run shows it the same way.
CZELMultiSourceFileDialog::LocalView& RememberedLocalView()
{
    // A function-local static keeps the view for the rest of the process without going to
    // settings; the dialog destructor writes it and the next dialog's constructor applies it.
    static auto view = CZELMultiSourceFileDialog::LocalView::List;
    return view;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// FTP page

FtpFilePage::FtpFilePage(wxWindow* parent, IAsk& ask, bool open, const std::u16string& suggestedName)
    : wxPanel(parent, wxID_ANY)
    , m_ask(ask)
    , m_open(open)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* serverRow = new wxBoxSizer(wxHORIZONTAL);
    serverRow->Add(
        new wxStaticText(this, 1008, _("Servers:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    m_servers = new COFNFTPServerCombo(this, msd::kServers);
    m_servers->SetToolTip(_("List of FTP servers."));
    serverRow->Add(m_servers, 1, wxALIGN_CENTER_VERTICAL);
    m_tools = new wxToolBar(
        this, 1009, wxDefaultPosition, wxDefaultSize, wxTB_FLAT | wxTB_HORIZONTAL | wxTB_NODIVIDER);
    const wxSize icon(16, 16);
    m_tools->AddTool(msd::kConnect, _("Connect"),
        wxArtProvider::GetBitmap(wxART_GO_FORWARD, wxART_TOOLBAR, icon),
        _("Connect to the selected server (F5)"));
    m_tools->AddTool(msd::kAccounts, _("Servers"), wxArtProvider::GetBitmap(wxART_EDIT, wxART_TOOLBAR, icon),
        _("Add or remove FTP servers"));
    m_tools->AddTool(msd::kUp, _("Up"), wxArtProvider::GetBitmap(wxART_GO_DIR_UP, wxART_TOOLBAR, icon),
        _("Navigate one level up (Alt+Up)"));
    m_tools->AddTool(msd::kNewFolder, _("New folder"),
        wxArtProvider::GetBitmap(wxART_NEW_DIR, wxART_TOOLBAR, icon),
        _("Create a new folder (Ctrl+Shift+N)"));
    m_tools->Realize();
    serverRow->Add(m_tools, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(20));
    top->Add(serverRow, 0, wxEXPAND | wxALL, FromDIP(6));

    // The list gets the page's question port and a flag that is true only for Save As.
    m_list = new CFTPListCtrl(this, msd::kFtpList, ask, !open);
    m_list->SetToolTip(_("List of files and folders."));
    top->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(6));

    auto* folderRow = new wxBoxSizer(wxHORIZONTAL);
    folderRow->Add(
        new wxStaticText(this, 1014, _("Current folder:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    m_folder = new wxTextCtrl(
        this, msd::kCurrentFolder, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_folder->SetToolTip(_("Current folder on the connected FTP server."));
    folderRow->Add(m_folder, 1, wxALIGN_CENTER_VERTICAL);
    m_autoConnect = new wxCheckBox(this, msd::kAutoConnect, _("Auto &connect"));
    m_autoConnect->SetToolTip(_("Connect to this server automatically each time the dialog is opened."));
    // Any non-zero stored value counts as checked; the default is 1.
    m_autoConnect->SetValue(Read(Settings(), kAutoConnect) != 0);
    folderRow->Add(m_autoConnect, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(10));
    top->Add(folderRow, 0, wxEXPAND | wxALL, FromDIP(6));

    // Only Save As has a name field; in Open mode m_fileName stays null, which the onFileNames
    // callback checks.
    if (!open) {
        auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
        nameRow->Add(
            new wxStaticText(this, 6004, _("File name:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
        m_fileName = new wxTextCtrl(this, msd::kFtpFileName, ToWx(suggestedName));
        nameRow->Add(m_fileName, 1, wxALIGN_CENTER_VERTICAL);
        top->Add(nameRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(6));
    }
    SetSizer(top);

    // Text reported by the list is copied into the name field with ChangeValue, which raises no
    // text event.
    m_list->onFileNames = [this](const std::u16string& text) {
        if (m_fileName) m_fileName->ChangeValue(ToWx(text));
    };
    FillServers();
    // Without a remembered account (the first time, or it was deleted) the first one is offered rather
    // than an empty page.
    if (!m_servers->SelectName(Read(Settings(), kLastAccessedServer)) && m_servers->GetCount() > 0)
        m_servers->SetSelection(0);

    // Picking a server lists it only when Auto connect is checked; otherwise Connect or F5 is
    // needed.
    m_servers->Bind(wxEVT_COMBOBOX, &FtpFilePage::OnServerChanged, this);
    // Each folder change reported by the list refreshes the read-only folder field.
    Bind(CFTPListCtrl_DirChanged, &FtpFilePage::OnDirChanged, this);
    Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { ListSelectedAccount(false); }, msd::kConnect);
    Bind(wxEVT_TOOL, &FtpFilePage::OnEditAccounts, this, msd::kAccounts);
    Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { Up(); }, msd::kUp);
    Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { NewFolder(); }, msd::kNewFolder);
    m_autoConnect->Bind(wxEVT_CHECKBOX, [](wxCommandEvent&) {});
}

void FtpFilePage::FillServers()
{
    m_servers->Fill(ZELInetGetServerCollection().Accounts());
}

void FtpFilePage::Activate()
{
    // Only the first activation of this page acts, so returning to the FTP tab later neither
    // relists nor asks again.
    if (!m_firstActivation) return;
    m_firstActivation = false;
    // With no accounts the user is asked whether to open the account editor; nothing is listed
    // here either way, and OnEditAccounts lists afterwards only if Auto connect is on.
    if (ZELInetGetServerCollection().GetSize() == 0) {
        Question q;
        q.text = std::u16string(kNoServersYet);
        q.buttons = AskButtons::YesNo;
        q.icon = AskIcon::Question;
        q.id = StrId { 3000 };
        if (m_ask.Ask(q) == AskAnswer::Yes) {
            wxCommandEvent none;
            OnEditAccounts(none);
        }
        return;
    }
    // true lets the remembered folder be used for this first listing.
    ListSelectedAccount(true);
}

void FtpFilePage::ListSelectedAccount(bool remembered)
{
    auto account = m_servers->SelectedAccount();
    if (!account) return;
    // A listing still running for the previous account is aborted before the list is bound to the
    // new one.
    m_list->Abort();
    m_list->Initialise(account);
    std::u16string folder(Read(Settings(), kRecentDir));
    // The remembered folder is used only on the first listing and only when it starts with '/' and
    // is longer than the root; e.g. "/pub" is kept, while "/" or "pub" fall back to the account's
    // own remote folder.
    if (!remembered || folder.size() < 2 || folder.front() != u'/') folder = account->m_strRemoteDir;
    // An account with no remote folder starts at the root.
    m_list->SetDirectory(folder.empty() ? u"/" : folder, false);
}

void FtpFilePage::OnServerChanged(wxCommandEvent&)
{
    if (!m_autoConnect->GetValue()) return;
    ListSelectedAccount(false);
    m_list->SetFocus();
}

void FtpFilePage::OnDirChanged(wxCommandEvent& event)
{
    m_folder->ChangeValue(ToWx(m_list->GetRecentFolder()));
    // Skip lets other handlers still receive the folder-change event.
    event.Skip();
}

void FtpFilePage::OnEditAccounts(wxCommandEvent&)
{
    // The index and the account are read before the editor runs, since FillServers below replaces
    // the combo's contents.
    const auto selected = m_servers->GetSelection();
    const auto account = m_servers->SelectedAccount();
    const std::u16string name = account ? account->m_strName : std::u16string();
    // The editor opens on the selected account's name, or an empty one when none is selected; only
    // a result of 1 refreshes anything.
    if (ShowFTPConfigDialog(wxGetTopLevelParent(this), name.c_str()) != 1) return;
    // A listing in progress is aborted before the combo is refilled from the edited accounts.
    m_list->Abort();
    FillServers();
    // The account chosen before, by name (the editor may have moved it); else its place, else the
    // first one: after the first accounts were made, one of them is ready to list.
    const int count = static_cast<int>(m_servers->GetCount());
    // E.g. with three accounts, the second selected and then renamed, the name lookup fails and
    // index 1 is kept; if only one account is left, index 1 is out of range and 0 is chosen.
    if (!(account && m_servers->SelectName(name)) && count > 0)
        m_servers->SetSelection(selected >= 0 && selected < count ? selected : 0);
    if (m_autoConnect->GetValue()) {
        ListSelectedAccount(false);
        m_list->SetFocus();
    }
}

void FtpFilePage::Up()
{
    // Also reached by Alt+Up from the dialog's key hook, so the guard sits here rather than in the
    // tool handler.
    if (!m_list->CanNavigate()) return;
    m_list->SetDirectory(u"..", true);
}

void FtpFilePage::NewFolder()
{
    if (!m_list->CanNavigate()) return;
    CreateDirectoryDialog dialog(this);
    if (dialog.ShowModal() != wxID_OK) return;
    // The new path is built from the folder shown, e.g. "/pub" and "docs" give "/pub/docs";
    // whether to open it afterwards comes from the dialog's checkbox.
    m_list->MakeDirectory(m_list->GetRecentFolder() + u"/" + dialog.Name(), dialog.OpenAfterCreation());
}

std::vector<std::u16string> FtpFilePage::BuildResult()
{
    std::vector<std::u16string> result;
    std::u16string prefix;
    const auto account = m_list->Account();
    // An empty result keeps the dialog open: with no bound account, when PreparePrefix fails, or
    // while a listing is still running.
    if (!account || !m_list->PreparePrefix(prefix) || m_list->IsListing()) return result;
    const auto folder = m_list->GetRecentFolder();
    auto& pool = ZELGetRecentFilePool();
    if (m_open) {
        // Selected rows become addresses in selection order, each added to the recent pool as it
        // is accepted.
        for (const long item : m_list->SelectedItems()) {
            const auto& row = m_list->RowAt(item);
            if (row.entry.folder) {
                // A folder opens instead of ending the dialog.
                result.clear();
                // Entering the folder with an empty result keeps the dialog open; files met
                // earlier in the selection are dropped from the result.
                m_list->SetDirectory(Utf8ToUtf16(row.entry.name), true);
                return result;
            }
            // Listing names are UTF-8 and are converted to UTF-16 for the address.
            result.push_back(RemoteFileAddress(account->m_strName, folder, Utf8ToUtf16(row.entry.name)));
            pool.AddIfMissing(result.back());
        }
    } else {
        const auto name = FromWx(m_fileName->GetValue());
        // An empty name keeps the dialog open without a sound.
        if (name.empty()) return result;
        // A typed name must stay one name in the folder shown.
        if (!IsUsableRemoteName(Utf16ToUtf8(name)) || name.find(u'\\') != std::u16string::npos) {
            // A refused name only beeps and keeps the dialog open; a backslash is refused here in
            // addition to what IsUsableRemoteName checks.
            wxBell();
            return result;
        }
        // Only files in the current listing are compared, case-sensitively, so a folder of the
        // same name raises no question.
        for (long item = 0; item < m_list->GetItemCount(); ++item)
            if (!m_list->RowAt(item).entry.folder && Utf8ToUtf16(m_list->RowAt(item).entry.name) == name) {
                Question q;
                q.text = std::u16string(kReplaceRemote);
                // The "%1" placeholder takes the typed name, e.g. "a.txt" yields: The file "a.txt"
                // already exists in this directory.
                q.text.replace(q.text.find(u"%1"), 2, name);
                q.buttons = AskButtons::YesNo;
                q.icon = AskIcon::Question;
                q.id = StrId { 61523 };
                // Declining keeps the dialog open; after a Yes the scan stops at the first match.
                if (m_ask.Ask(q) != AskAnswer::Yes) return result;
                break;
            }
        result.push_back(RemoteFileAddress(account->m_strName, folder, name));
        pool.AddIfMissing(result.back());
    }
    // The pool is saved only when a result was produced; every early return above skips it.
    SaveRecentFilePool();
    return result;
}

void FtpFilePage::StoreSettings()
{
    const auto account = m_servers->SelectedAccount();
    // With no selected account all three values are cleared, and auto-connect is stored as off
    // even when checked.
    Write(Settings(), kLastAccessedServer, account ? std::u16string_view(account->m_strName) : u"");
    Write(Settings(), kAutoConnect, account && m_autoConnect->GetValue() ? 1 : 0);
    // This folder is what ListSelectedAccount offers on the next dialog's first listing.
    Write(Settings(), kRecentDir, account ? m_list->GetRecentFolder() : std::u16string());
}

// ---------------------------------------------------------------------------------------------------
// Recent Files page

namespace
{

// The pieces of a recent address shown in the list: whether it is FTP, its host, folder and file
// name.
struct RecentParts {
    bool ftp = false;
    std::u16string host, folder, name;
};

// Returns nothing for an address that does not parse; Fill leaves such entries out, so every
// address in m_shown parses and the later dereferences of PartsOf hold.
std::optional<RecentParts> PartsOf(const std::u16string& address)
{
    std::u16string scheme, host, path;
    if (!CRecentFile(address).Parse(scheme, host, path)) return std::nullopt;
    // The path is unescaped before it is split, so the columns show readable names.
    CRecentFile::UrlUnescapeW(path);
    return RecentParts { scheme == u"ftp", host, CRecentFile::RemoveFileSpec(path),
        CRecentFile::RemovePath(path) };
}

} // namespace

RecentFilePage::RecentFilePage(wxWindow* parent)
    : wxPanel(parent, wxID_ANY)
{
    // Stored sort settings are brought into range, e.g. a stored column 5 becomes 2 and a stored
    // direction 7 becomes 1.
    m_sortColumn = std::clamp(Read(Settings(), kSortColumn), -1, 2);
    const auto direction = Read(Settings(), kSortDirection);
    m_sortDirection = direction < 0 ? -1 : (direction > 0 ? 1 : 0);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, 1028, _("Please select recent file(s) to open:")), 0, wxALL, FromDIP(6));
    m_list = new wxListCtrl(
        this, msd::kRecentList, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxBORDER_THEME);
    m_list->SetToolTip(_("List of recently edited files."));
    auto* images = new wxImageList(16, 16);
    images->Add(wxArtProvider::GetBitmap(wxART_HARDDISK, wxART_LIST, wxSize(16, 16)));
    // Image 0 marks local entries and image 1 FTP ones, matching the index Sort passes to
    // InsertItem.
    images->Add(wxArtProvider::GetBitmap(wxART_GO_HOME, wxART_LIST, wxSize(16, 16)));
    m_list->AssignImageList(images, wxIMAGE_LIST_SMALL);
    const wxString captions[] = { _("Source"), _("Path"), _("Name") };
    for (int i = 0; i < 3; ++i)
        m_list->InsertColumn(
            i, captions[i], wxLIST_FORMAT_LEFT, ClampColumnWidth(Read(Settings(), *kRecentWidths[i])));
    top->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(6));
    auto* remove = new wxButton(this, msd::kRemoveRecent, _("&Remove Selected from the List"));
    remove->SetToolTip(_("Click to remove the selected files from the list. This operation does not delete "
                         "files from the storage."));
    top->Add(remove, 0, wxALL, FromDIP(6));
    SetSizer(top);

    remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RemoveSelected(); });
    m_list->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& e) { SortBy(e.GetColumn()); });
    // Delete removes the selected entries; other keys go on to the list's default handling.
    m_list->Bind(wxEVT_LIST_KEY_DOWN, [this](wxListEvent& e) {
        if (e.GetKeyCode() == WXK_DELETE)
            RemoveSelected();
        else
            e.Skip();
    });
    Fill();
}

RecentFilePage::~RecentFilePage()
{
    // Widths and sort state are saved when the page is destroyed with the dialog, whether it
    // closed by OK or Cancel.
    for (int i = 0; i < 3; ++i)
        Write(Settings(), *kRecentWidths[i], ClampColumnWidth(m_list->GetColumnWidth(i)));
    Write(Settings(), kSortColumn, m_sortColumn);
    Write(Settings(), kSortDirection, m_sortDirection);
    // The pool is saved here too, so removals made on this page last even after Cancel.
    SaveRecentFilePool();
}

void RecentFilePage::Fill()
{
    m_shown.clear();
    // Entries keep the pool's order; any that do not parse are left off the page but stay in the
    // pool.
    for (const auto& address : ZELGetRecentFilePool().Entries())
        if (PartsOf(address)) m_shown.push_back(address);
    Sort();
}

void RecentFilePage::Sort()
{
    // With column -1 the pool's order is kept.
    if (m_sortColumn >= 0) {
        const int column = m_sortColumn;
        const bool reversed = m_sortDirection == 1;
        // stable_sort keeps pool order among equal keys, e.g. FTP entries keep their relative
        // order when sorted by Source.
        std::stable_sort(m_shown.begin(), m_shown.end(), [column, reversed](const auto& a, const auto& b) {
            const auto pa = *PartsOf(a), pb = *PartsOf(b);
            int c = 0;
            if (column == 0)
                c = pa.ftp == pb.ftp ? 0 : (pa.ftp ? -1 : 1); // FTP entries before local ones
            else
                c = CompareNoCase(
                    column == 1 ? pa.host + pa.folder : pa.name, column == 1 ? pb.host + pb.folder : pb.name);
            // reversed (direction 1) turns the comparison round for a descending order.
            return reversed ? c > 0 : c < 0;
        });
    }
    // The list is rebuilt from m_shown, so row i always shows m_shown[i], which BuildResult relies
    // on.
    m_list->DeleteAllItems();
    for (std::size_t i = 0; i < m_shown.size(); ++i) {
        const auto parts = *PartsOf(m_shown[i]);
        const long item
            = m_list->InsertItem(static_cast<long>(i), parts.ftp ? _("FTP") : _("Local"), parts.ftp ? 1 : 0);
        // Local entries show only their folder, FTP entries the host in front of it.
        m_list->SetItem(item, 1, ToWx(parts.ftp ? parts.host + parts.folder : parts.folder));
        m_list->SetItem(item, 2, ToWx(parts.name));
    }
}

void RecentFilePage::SortBy(int column)
{
    // Every click flips the direction, even on a different column; from the default -1 the first
    // click gives 1, a descending order.
    m_sortDirection = m_sortDirection == 1 ? -1 : 1;
    // Column indexes outside 0..2 are pinned into that range.
    m_sortColumn = std::clamp(column, 0, 2);
    Sort();
}

std::vector<std::u16string> RecentFilePage::BuildResult() const
{
    std::vector<std::u16string> result;
    // Selected rows are walked in index order and mapped to addresses through m_shown by row
    // index.
    for (long item = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item != -1;
         item = m_list->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        result.push_back(m_shown.at(static_cast<std::size_t>(item)));
    return result;
}

void RecentFilePage::RemoveSelected()
{
    const auto selected = BuildResult();
    if (selected.empty()) return;
    // The first selected row is remembered so the selection lands near the removed entries
    // afterwards.
    const long first = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    auto& pool = ZELGetRecentFilePool();
    for (const auto& address : selected) {
        // The pool entry is found ignoring case, while m_shown drops only exact matches.
        if (const auto at = pool.FindNoCase(address)) pool.RemoveAt(*at);
        std::erase(m_shown, address);
    }
    Sort();
    if (m_list->GetItemCount() > 0) {
        // E.g. five rows with rows 3 and 4 removed leave three, and index 3 is pinned to 2, the
        // new last row.
        const long item = std::min<long>(first, m_list->GetItemCount() - 1);
        m_list->SetItemState(
            item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
    m_list->SetFocus();
}

// ---------------------------------------------------------------------------------------------------
// The dialog

CZELMultiSourceFileDialog::CZELMultiSourceFileDialog(bool open, const wxString& filter,
    const wxString& defaultExtension, const wxString& initialFile, wxWindow* parent, IAsk& ask,
    const wxString& initialFolder)
    : wxDialog(parent, wxID_ANY, open ? _("Open") : _("Save As"), wxDefaultPosition, wxDefaultSize,
        wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
    , m_ask(ask)
    , m_open(open)
    , m_defFtpExtension(defaultExtension)
{
    (void)m_ask;
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_tabs = new wxNotebook(this, msd::kTabs);
    // Only the name and extension of initialFile are used: the name seeds the local control and
    // the FTP name field.
    const wxFileName initial(initialFile);
    auto* localPage = new wxPanel(m_tabs, wxID_ANY);
    // Open allows several files and Save As one; an empty filter falls back to the library's
    // default wildcard.
    m_local = new wxGenericFileCtrl(localPage, wxID_ANY, initialFolder, initial.GetFullName(),
        filter.empty() ? wxString(wxFileSelectorDefaultWildcardStr) : filter,
        open ? (wxFC_OPEN | wxFC_MULTIPLE) : wxFC_SAVE);
    auto* localSizer = new wxBoxSizer(wxVERTICAL);
    localSizer->Add(m_local, 1, wxEXPAND);
    auto* viewRow = new wxBoxSizer(wxHORIZONTAL);
    viewRow->Add(
        new wxStaticText(localPage, wxID_ANY, _("View:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    const wxString views[] = { _("List"), _("Details") };
    m_localView = new wxChoice(localPage, msd::kLocalView, wxDefaultPosition, wxDefaultSize, 2, views);
    m_localView->SetToolTip(_("How the folder's files are listed."));
    viewRow->Add(m_localView, 0, wxALIGN_CENTER_VERTICAL);
    localSizer->Add(viewRow, 0, wxTOP, FromDIP(6));
    localPage->SetSizer(localSizer);
    m_tabs->AddPage(localPage, _("Local Files"));
    // The view left by the previous dialog of this run is applied.
    SetLocalView(RememberedLocalView());
    m_localView->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) {
        SetLocalView(event.GetSelection() == 1 ? LocalView::Details : LocalView::List);
    });
    std::u16string suggested = FromWx(initial.GetFullName());
    // The default extension is added only to a name that has none, e.g. "notes" with "txt" gives
    // "notes.txt" while "notes.md" stays.
    if (!suggested.empty() && !defaultExtension.empty() && initial.GetExt().empty())
        suggested.append(1, u'.').append(FromWx(defaultExtension));
    m_ftp = new FtpFilePage(m_tabs, ask, open, suggested);
    m_tabs->AddPage(m_ftp, _("FTP"));
    // Only Open has the Recent Files page, so m_recent stays null for Save As.
    if (open) {
        m_recent = new RecentFilePage(m_tabs);
        m_tabs->AddPage(m_recent, _("Recent Files"));
    }
    top->Add(m_tabs, 1, wxEXPAND | wxALL, FromDIP(10));
    // Only Save As has an encoding choice; m_encoding stays null for Open, which
    // SetEncodingByOrdinal and Confirm check.
    if (!open) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(
            new wxStaticText(this, 6017, _("&Encoding:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
        const wxString labels[] = { "ANSI", "Unicode", "UTF-8", "UTF-8 (without BOM)" };
        m_encoding = new wxChoice(this, msd::kEncoding, wxDefaultPosition, wxDefaultSize, 4, labels);
        m_encoding->SetSelection(m_encodingOrdinal);
        row->Add(m_encoding, 0, wxALIGN_CENTER_VERTICAL);
        top->Add(row, 0, wxLEFT | wxRIGHT, FromDIP(10));
    }
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, FromDIP(10));
    SetSizer(top);
    SetSize(FromDIP(wxSize(720, 520)));
    SetMinSize(FromDIP(wxSize(520, 380)));
    // A stored placement replaces the default size; without one the dialog is centred on its
    // parent.
    if (!nw::ui::RestoreWindowPlacement(*this, Settings(), kLayoutSection, kPositionValue, GetMinSize()))
        CentreOnParent();
    Bind(wxEVT_CHAR_HOOK, &CZELMultiSourceFileDialog::OnCharHook, this);

    m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CZELMultiSourceFileDialog::OnTabChanged, this);
    Bind(wxEVT_BUTTON, &CZELMultiSourceFileDialog::OnOk, this, wxID_OK);
    // Activating a local file acts as OK; if Confirm fails the dialog stays open.
    m_local->Bind(wxEVT_FILECTRL_FILEACTIVATED, [this](wxFileCtrlEvent&) {
        if (Confirm()) EndModal(wxID_OK);
    });
    m_ftp->List().Bind(wxEVT_LIST_ITEM_ACTIVATED, &CZELMultiSourceFileDialog::OnFtpFileActivated, this);
    if (m_recent)
        m_recent->List().Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) {
            if (Confirm()) EndModal(wxID_OK);
        });
    // -1 picks the page stored at the last close; the save chooser may call SetSelectedlTab again
    // before showing the dialog.
    SetSelectedlTab(-1);
}

CZELMultiSourceFileDialog::~CZELMultiSourceFileDialog()
{
    // A listing still running is aborted before the dialog's windows go away.
    m_ftp->List().Abort();
    // SetSelectedlTab(-1) restores this index next time; a stored 2 on Save As's two pages falls
    // back to Local Files.
    Write(Settings(), kOpenTab, m_tabs->GetSelection());
    nw::ui::SaveWindowPlacement(*this, Settings(), kLayoutSection, kPositionValue);
    RememberedLocalView() = GetLocalView();
}

void CZELMultiSourceFileDialog::SetLocalView(LocalView view)
{
    if (view == LocalView::Details)
        m_local->ChangeToReportMode();
    else
        m_local->ChangeToListMode();
    m_localView->SetSelection(view == LocalView::Details ? 1 : 0);
}

CZELMultiSourceFileDialog::LocalView CZELMultiSourceFileDialog::GetLocalView() const
{
    return m_local->GetFileList()->InReportView() ? LocalView::Details : LocalView::List;
}

void CZELMultiSourceFileDialog::SwitchTab(bool forward)
{
    const int pages = static_cast<int>(m_tabs->GetPageCount());
    // Adding pages-1 steps back without going negative, e.g. with three pages, back from page 0
    // gives (0+2)%3 = 2.
    const int next = (m_tabs->GetSelection() + (forward ? 1 : pages - 1)) % pages;
    m_tabs->SetSelection(static_cast<size_t>(next)); // sends the page-changed event
    // Focus moves into the new page so keyboard use goes on there.
    FocusPage();
}

void CZELMultiSourceFileDialog::FocusPage()
{
    switch (m_tabs->GetSelection()) {
    case FtpTab:
        m_ftp->List().SetFocus();
        break;
    case RecentTab:
        if (m_recent) m_recent->List().SetFocus();
        break;
    default:
        m_local->GetFileList()->SetFocus();
        break;
    }
}

void CZELMultiSourceFileDialog::OnCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const int modifiers = event.GetModifiers();
    // Ctrl+Tab and Ctrl+PgDn go to the next page, with Shift or PgUp to the one before, as in any
    // tabbed dialog; the pages wrap around.
    if ((modifiers == wxMOD_CONTROL || modifiers == (wxMOD_CONTROL | wxMOD_SHIFT)) && key == WXK_TAB) {
        // With Shift the previous page is chosen.
        SwitchTab(modifiers == wxMOD_CONTROL);
        return;
    }
    if (modifiers == wxMOD_CONTROL && (key == WXK_PAGEDOWN || key == WXK_PAGEUP)) {
        SwitchTab(key == WXK_PAGEDOWN);
        return;
    }
    // The FTP page's tool buttons take no focus: their commands have keys.
    if (m_tabs->GetSelection() == FtpTab) {
        // F5 relists the selected account as the Connect tool does, without the remembered folder.
        if (modifiers == wxMOD_NONE && key == WXK_F5) {
            m_ftp->ListSelectedAccount(false);
            m_ftp->List().SetFocus();
            return;
        }
        if (modifiers == wxMOD_ALT && key == WXK_UP) {
            m_ftp->Up();
            return;
        }
        // Both letter cases are accepted for the N key.
        if (modifiers == (wxMOD_CONTROL | wxMOD_SHIFT) && (key == 'N' || key == 'n')) {
            m_ftp->NewFolder();
            return;
        }
    }
    // Keys not handled here go on to normal processing.
    event.Skip();
}

void CZELMultiSourceFileDialog::SetEncodingByOrdinal(int ordinal)
{
    // Clamped to the four labels, e.g. 7 becomes 3; the ordinal is kept even for Open, where no
    // choice exists.
    m_encodingOrdinal = std::clamp(ordinal, 0, 3);
    if (m_encoding) m_encoding->SetSelection(m_encodingOrdinal);
}

void CZELMultiSourceFileDialog::SetSelectedlTab(int tab)
{
    // A negative tab means the page stored at the last close.
    if (tab < 0) tab = Read(Settings(), kOpenTab);
    const int pages = static_cast<int>(m_tabs->GetPageCount());
    // Invalid indexes, e.g. 2 on Save As's two pages, fall back to Local Files.
    if (tab < 0 || tab >= pages) tab = LocalTab;
    m_selectedTab = tab;
    // When the page is already shown no page-changed event comes, so the FTP page is activated
    // here directly; otherwise OnTabChanged does it.
    if (m_tabs->GetSelection() != tab)
        m_tabs->SetSelection(static_cast<size_t>(tab)); // sends the page-changed event
    else if (tab == FtpTab)
        m_ftp->Activate();
}

void CZELMultiSourceFileDialog::OnTabChanged(wxBookCtrlEvent& event)
{
    // Skip lets the notebook carry out its default handling of the change.
    event.Skip();
    m_selectedTab = event.GetSelection();
    // Activate acts only on the FTP page's first activation.
    if (m_selectedTab == FtpTab) m_ftp->Activate();
}

int CZELMultiSourceFileDialog::DoModal()
{
    m_results.clear();
    // Results are cleared first, and an OK counts only if something was gathered, so the caller
    // sees Cancel otherwise.
    return ShowModal() == wxID_OK && !m_results.empty() ? wxID_OK : wxID_CANCEL;
}

bool CZELMultiSourceFileDialog::ConfirmLocal()
{
    wxArrayString paths;
    // Open takes every selected path; Save As takes its one path only when a file name was
    // entered.
    if (m_open)
        m_local->GetPaths(paths);
    else if (!m_local->GetFilename().empty())
        paths.Add(m_local->GetPath());
    for (const auto& path : paths) {
        // The first missing path stops confirmation and clears anything gathered, so no partial
        // list is returned.
        if (m_open && !wxFileName::FileExists(path)) {
            // A folder name typed in the field opens that folder.
            if (wxFileName::DirExists(path)) {
                m_local->SetDirectory(path);
                m_results.clear();
                return false;
            }
            Tell(m_ask, FromWx(wxString::Format(_("\"%s\" does not exist."), path)), AskIcon::Warning);
            m_results.clear();
            return false;
        }
        // On Save As an existing file needs a Yes; any other answer keeps the dialog open.
        if (!m_open && wxFileName::FileExists(path)) {
            Question q;
            q.text = FromWx(wxString::Format(_("\"%s\" already exists. Do you want to replace it?"), path));
            q.buttons = AskButtons::YesNo;
            q.icon = AskIcon::Question;
            if (m_ask.Ask(q) != AskAnswer::Yes) {
                m_results.clear();
                return false;
            }
        }
        // Paths are stored as file addresses; TargetOf turns them back into paths for the caller.
        m_results.push_back(LocalPathToFileAddress(FromWx(path)));
    }
    // False when no path was gathered, e.g. Save As with an empty name.
    return !m_results.empty();
}

bool CZELMultiSourceFileDialog::Confirm()
{
    // Results are rebuilt on each attempt, and the chosen page and encoding are read at that
    // moment.
    m_results.clear();
    m_selectedTab = m_tabs->GetSelection();
    if (m_encoding) m_encodingOrdinal = m_encoding->GetSelection();
    switch (m_selectedTab) {
    case FtpTab:
        m_results = m_ftp->BuildResult();
        if (m_results.empty()) return false;
        // FTP settings are stored only for an accepted FTP choice.
        m_ftp->StoreSettings();
        return true;
    case RecentTab:
        m_results = m_recent ? m_recent->BuildResult() : std::vector<std::u16string> {};
        return !m_results.empty();
    default:
        // Local Files and any other index go through the local checks.
        return ConfirmLocal();
    }
}

void CZELMultiSourceFileDialog::OnOk(wxCommandEvent&)
{
    if (Confirm()) EndModal(wxID_OK);
}

void CZELMultiSourceFileDialog::OnFtpFileActivated(wxListEvent& event)
{
    // Folders are opened by the list itself; a file acts as OK.
    if (event.GetIndex() >= 0 && !m_ftp->List().RowAt(event.GetIndex()).entry.folder && Confirm())
        EndModal(wxID_OK);
}

// ---------------------------------------------------------------------------------------------------
// Registration

namespace
{

// A file address back to a local path; FTP addresses stay as they are.
wxString TargetOf(const std::u16string& address)
{
    // Only file addresses that convert to a local path are turned back; one that fails stays as
    // the address.
    if (ClassifyAddress(address) == AddressKind::File)
        if (auto path = FileAddressToLocalPath(address)) return ToWx(*path);
    return ToWx(address);
}

} // namespace

void InstallMultiSourceFileDialogs(IAsk& ask)
{
    // Both choosers capture ask by reference, so it must outlive this registration.
    nw::ui::SetFileChoosers(
        [&ask](const nw::ui::OpenFilesRequest& request) {
            CZELMultiSourceFileDialog dialog(
                true, request.filter, wxString(), wxString(), request.parent, ask, request.folder);
            std::vector<wxString> chosen;
            // Cancel gives an empty list.
            if (dialog.DoModal() != wxID_OK) return chosen;
            auto& pool = ZELGetRecentFilePool();
            for (const auto& address : dialog.Results()) {
                // Each chosen address enters the pool unless already present, and the pool is
                // saved once after the loop.
                pool.AddIfMissing(address);
                chosen.push_back(TargetOf(address));
            }
            SaveRecentFilePool();
            return chosen;
        },
        [&ask](const nw::ui::SaveFileRequest& request) -> std::optional<nw::ui::SaveFileChoice> {
            CZELMultiSourceFileDialog dialog(false, request.filter, request.defaultExtension, request.name,
                request.parent, ask, request.folder);
            // The encoding and page are set before DoModal; a requested FTP or Local side
            // overrides the stored page, any other side keeps it.
            dialog.SetEncodingByOrdinal(request.encodingOrdinal);
            if (request.side == nw::ui::SaveFileRequest::Side::Ftp)
                dialog.SetSelectedlTab(CZELMultiSourceFileDialog::FtpTab);
            else if (request.side == nw::ui::SaveFileRequest::Side::Local)
                dialog.SetSelectedlTab(CZELMultiSourceFileDialog::LocalTab);
            if (dialog.DoModal() != wxID_OK) return std::nullopt;
            // A Save As result holds exactly one address, so front() is the chosen target.
            return nw::ui::SaveFileChoice { TargetOf(dialog.Results().front()), dialog.GetEncodingOrdinal() };
        });
    // Every document the editor opens enters the pool (an entry already there keeps its place).
    nw::ui::SetOpenedDocumentNote([](const wxString& target) {
        const auto text = nw::ui::FromWx(target);
        const bool remote = text.size() >= 4 && (text[0] | 0x20) == u'f' && (text[1] | 0x20) == u't'
            && (text[2] | 0x20) == u'p' && text[3] == u':';
        // The pool is saved only when an entry was actually added.
        if (ZELGetRecentFilePool().AddIfMissing(remote ? text : RecentAddressOfLocalFile(text)))
            SaveRecentFilePool();
    });
}

} // namespace nw::inet::ui
