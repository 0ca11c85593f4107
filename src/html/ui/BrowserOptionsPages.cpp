// The Browsers and Local Web Servers pages, and the web-server assignment dialog.
#include "html/ui/BrowserOptionsPages.h"

#include "base/core/Settings.h"
#include "base/core/StringTable.h"
#include "base/ui/Shell.h"
#include "base/ui/WxString.h"
#include "html/core/BrowserPreview.h"
#include "html/ui/BrowserPreviewCommands.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dirctrl.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace nw::html::ui
{
using nw::ui::FromWx;
using nw::ui::ToWx;

namespace
{

// Entry i of this table, of BrowserLabel, of kPathIds, of kBrowseIds and of m_paths all belong to
// the same browser, so the five must keep the same order; LoadValues and StoreValues pair edit i
// with key i.
constexpr std::array<const SettingKey<std::u16string_view>*, 4> kPathKeys { &keys::IE, &keys::Mozilla,
    &keys::Opera, &keys::Chrome };

wxString BrowserLabel(std::size_t browser)
{
    // Indexed by the same browser number as kPathKeys, with no bounds check, so only 0 to 3 may be
    // passed; the ampersands mark access keys.
    static const char* const labels[] = { "&Internet Explorer:", "&Firefox:", "&Opera:", "&Chrome:" };
    return wxGetTranslation(labels[browser]);
}

// The filter of the browse dialogs. Programs on POSIX systems have no extension, so the Windows
// filter of executable files would hide every browser there.
wxString ProgramFilter()
{
#ifdef __WXMSW__
    // wxFileDialog reads the filter as description|pattern pairs, so each trailing separator is
    // cut off rather than left as an unpaired entry.
    wxString filter = ToWx(LoadStr(str::ExecutableFilter));
    while (filter.EndsWith("|"))
        filter.RemoveLast();
    return filter;
#else
    return _("Programs (*)|*");
#endif
}

} // namespace

// ---- Browsers

CBrowserPage::CBrowserPage(wxWindow* parent)
    : OptionsPage(parent, wxID_ANY)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* paths = new wxStaticBoxSizer(wxVERTICAL, this, _("Browser programs"));
    // Three columns per row (label, edit, browse button); only column 1 grows, so widening the
    // page stretches the edits alone.
    auto* grid = new wxFlexGridSizer(3, FromDIP(4), FromDIP(4));
    grid->AddGrowableCol(1, 1);
    for (std::size_t i = 0; i < m_paths.size(); ++i) {
        grid->Add(
            new wxStaticText(paths->GetStaticBox(), wxID_ANY, BrowserLabel(i)), 0, wxALIGN_CENTER_VERTICAL);
        // The control gets kPathIds[i], the same index as its label and its settings key.
        m_paths[i] = new wxTextCtrl(
            paths->GetStaticBox(), kPathIds[i], "", wxDefaultPosition, wxSize(FromDIP(300), -1));
        m_paths[i]->SetMaxLength(kMaxPathLength);
        grid->Add(m_paths[i], 1, wxEXPAND);
        auto* browse = new wxButton(
            paths->GetStaticBox(), kBrowseIds[i], "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        browse->SetToolTip(_("Choose the browser's program"));
        browse->Bind(wxEVT_BUTTON, &CBrowserPage::OnBrowse, this);
        grid->Add(browse, 0);
    }
    paths->Add(grid, 1, wxEXPAND | wxALL, FromDIP(4));
    top->Add(paths, 0, wxEXPAND | wxBOTTOM, FromDIP(8));

    auto* mode = new wxStaticBoxSizer(wxVERTICAL, this, _("Execution Mode"));
    m_normal = new wxRadioButton(mode->GetStaticBox(), kNormalModeId, _("&Normal mode (just launch browser)"),
        wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_terminate = new wxRadioButton(mode->GetStaticBox(), kTerminateModeId,
        ToWx(FormatString1(u"Automatically &terminate when switched back to %1", u"Nimbra Writer")));
    mode->Add(m_normal, 0, wxALL, FromDIP(4));
    mode->Add(m_terminate, 0, wxALL, FromDIP(4));
    top->Add(mode, 0, wxEXPAND | wxBOTTOM, FromDIP(8));

    m_autoSave = new wxCheckBox(this, kAutoSaveId, _("&Auto save file before preview"));
    top->Add(m_autoSave, 0, wxALL, FromDIP(4));
    SetSizerAndFit(top);
}

void CBrowserPage::LoadValues(ISettingsStore& settings)
{
    for (std::size_t i = 0; i < m_paths.size(); ++i)
        m_paths[i]->ChangeValue(ToWx(Read(settings, *kPathKeys[i])));
    // Taken from the in-memory mode, not the settings, so the page shows what the running preview
    // uses; any value but 1 shows as normal mode.
    const bool terminate = BrowserExecutionMode() == 1;
    m_normal->SetValue(!terminate);
    m_terminate->SetValue(terminate);
    m_autoSave->SetValue(Read(settings, keys::BrowseAutoSaveFile) == 1);
}

void CBrowserPage::StoreValues(ISettingsStore& settings)
{
    for (std::size_t i = 0; i < m_paths.size(); ++i)
        Write(settings, *kPathKeys[i], FromWx(m_paths[i]->GetValue()));
    Write(settings, keys::BrowseAutoSaveFile, m_autoSave->GetValue() ? 1 : 0);
    // Set in memory first so that the next return to the editor already follows the new mode.
    const int mode = m_terminate->GetValue() ? 1 : 0;
    SetBrowserExecutionMode(mode);
    // Kept now rather than at exit, so that a session that ends abnormally keeps the choice too.
    Write(settings, keys::AutoTerm, mode);
}

void CBrowserPage::OnBrowse(wxCommandEvent& event)
{
    // Maps the clicked button to its browser: with kBrowseIds {1001, 1013, 1011, 1009}, id 1011 is
    // found at index 2 and picks the third edit. An unknown id does nothing.
    const auto it = std::find(kBrowseIds.begin(), kBrowseIds.end(), event.GetId());
    if (it == kBrowseIds.end()) return;
    auto* edit = m_paths[static_cast<std::size_t>(it - kBrowseIds.begin())];
    wxFileDialog dialog(this, _("Choose the browser's program"), "", edit->GetValue(), ProgramFilter(),
        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // The dialog started from the edit's text and allows only an existing file; SetValue, unlike
    // LoadValues' ChangeValue, sends a text-change event, and Cancel leaves the edit unchanged.
    if (dialog.ShowModal() == wxID_OK) edit->SetValue(dialog.GetPath());
}

// ---- Web server directory assignment

CWebServerAssignDialog::CWebServerAssignDialog(wxWindow* parent, const std::optional<MappingEdit>& existing)
    : wxDialog(parent, wxID_ANY, _("Web server directory assignment"), wxDefaultPosition, wxDefaultSize,
        wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_tree = new wxGenericDirCtrl(this, wxID_ANY, existing ? ToWx(existing->folder) : wxString(),
        wxDefaultPosition, wxSize(FromDIP(380), FromDIP(240)), wxDIRCTRL_DIR_ONLY);
    top->Add(m_tree, 1, wxEXPAND | wxALL, FromDIP(8));
    top->Add(
        new wxStaticText(this, wxID_ANY, _("&Map this root directory (type or select in the tree above):")),
        0, wxLEFT | wxRIGHT, FromDIP(8));
    m_folder = new wxTextCtrl(this, kFolderId, existing ? ToWx(existing->folder) : wxString());
    top->Add(m_folder, 0, wxEXPAND | wxALL, FromDIP(8));
    top->Add(new wxStaticText(this, wxID_ANY, _("&To this host name:")), 0, wxLEFT | wxRIGHT, FromDIP(8));
    // A new mapping starts with a local address already long enough for CanAccept, so OK is on
    // from the start.
    m_address
        = new wxTextCtrl(this, kAddressId, existing ? ToWx(existing->address) : wxString("http://localhost"));
    top->Add(m_address, 0, wxEXPAND | wxALL, FromDIP(8));
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, FromDIP(8));
    SetSizerAndFit(top);
    m_tree->Bind(wxEVT_DIRCTRL_SELECTIONCHANGED, &CWebServerAssignDialog::OnTreeSelection, this);
    // OK follows CanAccept on each UI update; the stricter need for both fields is checked in
    // TransferDataFromWindow when OK is pressed.
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(CanAccept()); }, wxID_OK);
    (existing ? m_address : m_folder)->SetFocus();
}

void CWebServerAssignDialog::OnTreeSelection(wxCommandEvent&)
{
    // A selection that yields no path leaves the typed folder alone; ChangeValue sets the text
    // without a text-change event.
    const wxString path = m_tree->GetPath();
    if (!path.empty()) m_folder->ChangeValue(path);
}

bool CWebServerAssignDialog::CanAccept() const
{
    // Example: address "ab" with an empty folder gives false; address "http" gives true whatever
    // the folder holds.
    return m_address->GetValue().length() > 2 || !m_folder->GetValue().empty();
}

MappingEdit CWebServerAssignDialog::Result() const
{
    // Both texts are trimmed at both ends: " /srv/site " becomes "/srv/site", and a field of
    // spaces becomes empty.
    return { FromWx(m_folder->GetValue().Strip(wxString::both)),
        FromWx(m_address->GetValue().Strip(wxString::both)) };
}

bool CWebServerAssignDialog::TransferDataFromWindow()
{
    // A mapping needs both texts; closing with one missing would drop the entry without a word.
    const auto result = Result();
    // Returning false keeps the dialog open; focus goes to the folder when it is empty, else to
    // the address.
    if (result.folder.empty() || result.address.empty()) {
        Tell(nw::ui::Shell().Ask(),
            FromWx(_("Please give both the folder and the host name it is served at.")));
        (result.folder.empty() ? m_folder : m_address)->SetFocus();
        return false;
    }
    return true;
}

// ---- Local Web Servers

CWebServersDialog::CWebServersDialog(wxWindow* parent)
    : OptionsPage(parent, wxID_ANY)
{
    // The default editor shows the assignment dialog modally and turns Cancel into nullopt;
    // SetMappingEditor can replace it, and AddMapping and ModifySelected reach an editor only
    // through this member.
    m_editMapping = [this](const std::optional<MappingEdit>& existing) -> std::optional<MappingEdit> {
        CWebServerAssignDialog dialog(this, existing);
        if (dialog.ShowModal() != wxID_OK) return std::nullopt;
        return dialog.Result();
    };
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* tip = new wxStaticText(this, kTipId,
        _("A file in a mapped folder, or below it, is previewed at the web server's address instead of its "
          "path. Hold Ctrl when starting a preview to open the file itself."));
    tip->Wrap(FromDIP(400));
    top->Add(tip, 0, wxEXPAND | wxBOTTOM, FromDIP(8));
    top->Add(new wxStaticText(this, wxID_ANY, _("Web server assignments:")), 0, wxBOTTOM, FromDIP(4));
    m_list = new wxListCtrl(this, kListId, wxDefaultPosition, wxSize(FromDIP(400), FromDIP(200)),
        wxLC_REPORT | wxLC_HRULES | wxLC_VRULES);
    // Each row's check box shows whether its mapping is enabled; Fill sets it and OnCheck writes
    // changes back.
    m_list->EnableCheckBoxes();
    m_list->AppendColumn(ToWx(LoadStr(str::PathColumn)), wxLIST_FORMAT_LEFT, FromDIP(254));
    m_list->AppendColumn(ToWx(LoadStr(str::HostColumn)), wxLIST_FORMAT_LEFT, FromDIP(125));
    top->Add(m_list, 1, wxEXPAND | wxBOTTOM, FromDIP(8));
    m_manage = new wxButton(this, kManageId, _("&Manage Web Servers..."));
    top->Add(m_manage, 0, wxALIGN_RIGHT);
    SetSizerAndFit(top);

    m_manage->Bind(wxEVT_BUTTON, &CWebServersDialog::OnManage, this);
    m_list->Bind(wxEVT_LIST_ITEM_CHECKED, &CWebServersDialog::OnCheck, this);
    m_list->Bind(wxEVT_LIST_ITEM_UNCHECKED, &CWebServersDialog::OnCheck, this);
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &CWebServersDialog::OnActivated, this);
    m_list->Bind(wxEVT_LIST_KEY_DOWN, &CWebServersDialog::OnKey, this);
}

void CWebServersDialog::LoadValues(ISettingsStore& settings)
{
    // Copies the process-wide map, so edits stay local to the page until StoreValues; that map is
    // read from the settings only at its first use, so a later call here does not re-read them.
    m_map = ServerMap(settings);
    Fill();
}

void CWebServersDialog::StoreValues(ISettingsStore& settings)
{
    // Replaces the process-wide map too, so the next preview uses the edited mappings.
    StoreServerMap(settings, m_map);
}

void CWebServersDialog::Fill()
{
    // CheckItem below can raise checked events; the flag makes OnCheck ignore them while the rows
    // are rebuilt.
    m_filling = true;
    m_list->DeleteAllItems();
    long row = 0;
    for (const auto& entry : m_map.Entries()) {
        m_list->InsertItem(row, ToWx(entry.folder));
        // Column 1 shows ShownAddress of the stored address; the box is on unless
        // IsDisabledAddress finds the stored form marked disabled.
        m_list->SetItem(row, 1, ToWx(ShownAddress(entry.address)));
        m_list->CheckItem(row, !IsDisabledAddress(entry.address));
        ++row;
    }
    m_filling = false;
}

long CWebServersDialog::Selected() const
{
    return m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

void CWebServersDialog::OnManage(wxCommandEvent&)
{
    wxMenu menu;
    menu.Append(kAddId, _("&Add a Web Server..."));
    menu.Append(kModifyId, _("&Modify Selected"));
    menu.Append(kRemoveId, _("&Remove Selected"));
    // Modify and Remove are greyed out without a selection, so they are only chosen with a row
    // selected.
    const bool selected = Selected() >= 0;
    menu.Enable(kModifyId, selected);
    menu.Enable(kRemoveId, selected);
    // The menu opens under the button's bottom edge; a dismissed menu returns an id matching none
    // of the three.
    const int chosen = m_manage->GetPopupMenuSelectionFromUser(menu, 0, m_manage->GetSize().y);
    if (chosen == kAddId) AddMapping();
    if (chosen == kModifyId) ModifySelected();
    if (chosen == kRemoveId) RemoveSelected();
}

void CWebServersDialog::AddMapping()
{
    const auto edit = m_editMapping ? m_editMapping(std::nullopt) : std::nullopt;
    if (!edit || edit->folder.empty() || edit->address.empty()) return;
    // Without an editor the edit counts as cancelled; cancel or an empty text adds nothing, and
    // new mappings are stored enabled.
    m_map.Set(edit->folder, StoredAddress(edit->address, true));
    Fill();
    const auto key = FolderKey(edit->folder, m_map.Style());
    // Fill cleared the selection, so the new row is looked up by the folder's key text and
    // selected and focused; if no row text matches, nothing is selected.
    const long row = m_list->FindItem(-1, ToWx(key));
    if (row >= 0)
        m_list->SetItemState(
            row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

void CWebServersDialog::ModifySelected()
{
    const long row = Selected();
    if (row < 0 || !m_editMapping) return;
    const auto oldFolder = FromWx(m_list->GetItemText(row, 0));
    // Read before the edit so the modified mapping keeps its enabled or disabled state.
    const bool enabled = m_list->IsItemChecked(row);
    // The editor gets the shown texts: column 0's folder and column 1's shown address.
    const auto edit = m_editMapping(MappingEdit { oldFolder, FromWx(m_list->GetItemText(row, 1)) });
    if (!edit || edit->folder.empty() || edit->address.empty()) return;
    // A changed folder moves the mapping: the old folder must not stay mapped where no row shows it.
    if (FolderKey(edit->folder, m_map.Style()) != oldFolder) (void)m_map.Remove(oldFolder);
    m_map.Set(edit->folder, StoredAddress(edit->address, enabled));
    Fill();
}

void CWebServersDialog::RemoveSelected()
{
    // Folders of all selected rows are collected first; the rows stay until Fill rebuilds the list
    // from the reduced map.
    std::vector<std::u16string> folders;
    for (long row = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
         row = m_list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        folders.push_back(FromWx(m_list->GetItemText(row, 0)));
    for (const auto& folder : folders)
        (void)m_map.Remove(folder);
    Fill();
}

void CWebServersDialog::OnCheck(wxListEvent& event)
{
    if (m_filling) return;
    const long row = event.GetIndex();
    const auto folder = FromWx(m_list->GetItemText(row, 0));
    // Only the enabled flag changes: the stored address is rewritten with the row's new state; a
    // folder no longer in the map is ignored.
    if (const auto* stored = m_map.Find(folder))
        m_map.Set(folder, StoredAddress(*stored, m_list->IsItemChecked(row)));
}

void CWebServersDialog::OnActivated(wxListEvent&)
{
    ModifySelected();
}

void CWebServersDialog::OnKey(wxListEvent& event)
{
    // Delete removes every selected row and Insert adds a mapping; other keys are skipped on so
    // the list's own navigation keeps working.
    if (event.GetKeyCode() == WXK_DELETE || event.GetKeyCode() == WXK_NUMPAD_DELETE)
        RemoveSelected();
    else if (event.GetKeyCode() == WXK_INSERT)
        AddMapping();
    else
        event.Skip();
}

void RegisterBrowserOptionsPages()
{
    // Titles are functions, so the strings are looked up when the sheet asks; each factory creates
    // a new page on the parent given.
    nw::ui::RegisterOptionsPage(
        { nw::ui::options_place::Browsers, [] { return std::u16string(LoadStr(str::BrowsersPage)); },
            [](wxWindow* parent) -> nw::ui::OptionsPage* { return new CBrowserPage(parent); } });
    nw::ui::RegisterOptionsPage(
        { nw::ui::options_place::WebServers, [] { return std::u16string(LoadStr(str::WebServersPage)); },
            [](wxWindow* parent) -> nw::ui::OptionsPage* { return new CWebServersDialog(parent); } });
}

} // namespace nw::html::ui
