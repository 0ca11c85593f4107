// The Files tab of the workspace bar.
#include "workspace/ui/ExplorerPane.h"

#include "base/core/OsLayer.h"
#include "base/core/Utf16.h"
#include "base/ui/PaneEvents.h"
#include "base/ui/Shell.h"
#include "base/ui/WxString.h"
#include "documents/core/DocumentPath.h"
#include "documents/core/RemoteDocuments.h"
#include "documents/ui/HtmEditDoc.h"
#include "workspace/core/ExplorerInsert.h"
#include "workspace/core/ExplorerModel.h"
#include "workspace/core/RecentWorkspaces.h"
#include "workspace/core/WorkspaceFile.h"
#include "workspace/core/WorkspaceStrings.h"
#include "workspace/ui/ExplorerFileList.h"
#include "workspace/ui/ExplorerFolderTree.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dataobj.h>
#include <wx/dialog.h>
#include <wx/dnd.h>
#include <wx/docview.h>
#include <wx/filedlg.h>
#include <wx/filehistory.h>
#include <wx/menu.h>
#include <wx/odcombo.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace nw::workspace::ui
{
namespace
{

namespace fs = std::filesystem;
namespace ws = nw::workspace;
namespace docs = nw::documents;
using nw::ui::FromWx;
using nw::ui::ToWx;

// Paths and toolkit strings are converted in both directions through UTF-8.
fs::path PathOfWx(const wxString& text)
{
    return fs::path(text.utf8_string());
}

wxString WxOfPath(const fs::path& path)
{
    return wxString::FromUTF8(path.string());
}

std::string Utf8(std::u16string_view text)
{
    return nw::Utf16ToUtf8(text);
}

// The Edit Filters dialog (267): the groups, one per line, and a note.
std::optional<std::u16string> AskFilterGroups(wxWindow* parent, const std::u16string& groups)
{
    // Returns nothing on Cancel; otherwise the text exactly as typed, which EditFilters then
    // normalizes.
    wxDialog dialog(parent, 267, _("Edit Filters"), wxDefaultPosition, wxDefaultSize,
        wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(
        new wxStaticText(&dialog, 1410,
            _("One filter group per line; separate the masks of a group with semicolons (*.htm;*.html).")),
        0, wxALL, dialog.FromDIP(8));
    auto* text = new wxTextCtrl(
        &dialog, 1411, ToWx(groups), wxDefaultPosition, dialog.FromDIP(wxSize(320, 200)), wxTE_MULTILINE);
    sizer->Add(text, 1, wxEXPAND | wxLEFT | wxRIGHT, dialog.FromDIP(8));
    sizer->Add(dialog.CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, dialog.FromDIP(8));
    dialog.SetSizerAndFit(sizer);
    text->SetFocus();
    // The caret goes after the existing groups, so typing adds a new group.
    text->SetInsertionPointEnd();
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return FromWx(text->GetValue());
}

// Both paths are normalized first. A folder counts as inside itself, because the relative path is
// ".". For example, /tmp/a in /tmp gives "a", which is true, and /var in /tmp gives "../var",
// which is false.
bool IsInside(const fs::path& path, const fs::path& folder)
{
    const auto rel = path.lexically_normal().lexically_relative(folder.lexically_normal());
    return !rel.empty() && *rel.begin() != "..";
}

// The filter box: the groups indented a little, and the entry that edits them last, in bold and not
// indented, so that it reads as a command rather than a filter.
class CExplorerFilterCombo final : public wxOwnerDrawnComboBox
{
public:
    // Starts empty. wxTE_PROCESS_ENTER makes Enter on typed masks arrive as wxEVT_TEXT_ENTER.
    explicit CExplorerFilterCombo(wxWindow* parent)
        : wxOwnerDrawnComboBox(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
            wxCB_DROPDOWN | wxTE_PROCESS_ENTER)
    {
    }

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override
    {
        if (item == wxNOT_FOUND) return;
        // The last item is the edit command: it is drawn bold and without indent.
        const bool command = static_cast<unsigned>(item) + 1 == GetCount();
        wxFont font = GetFont();
        if (command) font.MakeBold();
        dc.SetFont(font);
        dc.SetTextForeground(wxSystemSettings::GetColour(
            flags & wxODCB_PAINTING_SELECTED ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT));
        // The closed control's own text area is never indented, nor is the command.
        const int indent = (flags & wxODCB_PAINTING_CONTROL) || command ? 0 : FromDIP(5);
        // The text is centred vertically: with a row 20 high and characters 14 high, it is drawn 3
        // below the row's top.
        dc.DrawText(GetString(static_cast<unsigned>(item)), rect.x + FromDIP(2) + indent,
            rect.y + (rect.height - dc.GetCharHeight()) / 2);
    }
    wxCoord OnMeasureItem(size_t) const override { return GetCharHeight() + FromDIP(2); }
};

} // namespace

// Builds the callbacks that the pane uses to reach the application shell. The pane checks that
// each is set before calling it.
ExplorerHost ShellExplorerHost(
    ISettingsStore& settings, std::function<wxString(std::string_view utf8)> insert)
{
    ExplorerHost host;
    host.settings = &settings;
    host.ask = &nw::ui::Shell().Ask();
    host.insert = std::move(insert);
    // Three outcomes: nothing when no HTML document is active, an empty path for an unsaved or
    // remote document, and the file's path otherwise. The insert commands treat the empty path as
    // a document, since the optional holds a value; DragText refuses it.
    host.activeDocument = []() -> std::optional<fs::path> {
        auto* doc = dynamic_cast<CHtmEditDoc*>(nw::ui::Shell().ActiveDocument());
        if (!doc) return std::nullopt;
        if (!doc->HasPath() || doc->IsRemote()) return fs::path();
        return PathOfWx(doc->GetFilename());
    };
    host.openInEditor = [](const fs::path& path) { return nw::ui::Shell().OpenDocument(path) != nullptr; };
    host.openWithSystem = [](const fs::path& path) { return wxLaunchDefaultApplication(WxOfPath(path)); };
    host.findInFolder
        = [](const fs::path& folder) { return RequestFindInFolder(nw::ui::Shell().MainWindow(), folder); };
    // Gives nothing when remote documents are not available, an empty string on success or cancel,
    // and a message otherwise. Callers show only a message that is not empty.
    host.upload = [](const std::vector<fs::path>& files) -> std::optional<std::u16string> {
        auto& remote = docs::RemoteDocuments();
        if (!remote.Available()) return std::nullopt;
        // One upload dialog for the whole selection.
        const auto result = remote.UploadFiles(files);
        if (!result.Ok() && result.status != docs::RemoteStatus::Cancelled) return result.message;
        return std::u16string();
    };
    host.saveLayout = [] { return nw::ui::Shell().SaveLayout(); };
    host.openWorkspace = [](const fs::path& path) { (void)nw::ui::Shell().OpenDocument(path); };
    host.announceNewFile
        = [](const fs::path& path) { BroadcastFileOperation(nw::ui::Shell().MainWindow(), path); };
    host.chooseWorkspacePath = [](const fs::path& proposed) -> std::optional<fs::path> {
        const auto filter = ToWx(ws::WorkspaceText(ws::str::WorkspaceFilter));
        // The stored filter ends in "||", which the toolkit's dialog does not take.
        wxString wildcard = filter;
        // Every trailing '|' is removed, so "A|*.a||" becomes "A|*.a".
        while (wildcard.EndsWith("|"))
            wildcard.RemoveLast();
        // The proposed path is split into the dialog's starting folder and file name. Overwriting
        // an existing file needs the user's confirmation.
        wxFileDialog dialog(nw::ui::Shell().MainWindow(), _("Create Workspace"),
            WxOfPath(proposed.parent_path()), WxOfPath(proposed.filename()), wildcard,
            wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (dialog.ShowModal() != wxID_OK) return std::nullopt;
        return PathOfWx(dialog.GetPath());
    };
    host.focusView = [] {
        if (auto* doc = dynamic_cast<CHtmEditDoc*>(nw::ui::Shell().ActiveDocument()))
            if (auto* editor = doc->GetEditor()) editor->SetFocus();
    };
    return host;
}

CExplorerPane::CExplorerPane(wxWindow* parent, ExplorerHost host)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxCLIP_CHILDREN)
    , m_host(std::move(host))
{
    auto& settings = *m_host.settings;
    m_pathBox = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
        wxCB_DROPDOWN | wxCB_SORT | wxTE_PROCESS_ENTER);
    m_pathBox->SetToolTip(_("The folder shown; type a folder and press Enter to go there"));
    // Made at a useful size: GTK complains about scroll bars squeezed below their own height while the
    // bar is still laid out.
    m_splitter = new wxSplitterWindow(
        this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(200, 400)), wxSP_LIVE_UPDATE | wxSP_3DSASH);
    m_splitter->SetMinimumPaneSize(FromDIP(10));
    m_tree = new CShellTreeCtrlFx(m_splitter);
    m_list = new CFolderListView(m_splitter, settings);
    // The sash position comes from the settings and is at least 10; a stored 0 gives 10.
    m_splitter->SplitHorizontally(m_tree, m_list, std::max(10, Read(settings, ws::keys::FolderTreeHeight)));
    // With gravity 0, the list takes every change in the pane's height and the tree keeps its own.
    m_splitter->SetSashGravity(0.0);
    m_filterBox = new CExplorerFilterCombo(this);
    m_filterBox->SetToolTip(_("Masks of the files listed, separated by semicolons"));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pathBox, 0, wxEXPAND | wxBOTTOM, FromDIP(2));
    sizer->Add(m_splitter, 1, wxEXPAND);
    sizer->Add(m_filterBox, 0, wxEXPAND | wxTOP, FromDIP(2));
    SetSizer(sizer);

    const std::u16string filter = Read(settings, ws::keys::CurrentFilter);
    // The box is filled before its value is set, because BuildFilterBox clears the box.
    BuildFilterBox();
    m_filterBox->SetValue(ToWx(filter));
    // m_appliedFilter is the filter that StoreState writes, whatever text the box shows.
    m_appliedFilter = filter;
    m_list->SetFilter(filter);

    m_tree->SetSelectionHandler([this](const fs::path& folder) { OnFolderSelected(folder); });
    m_pathBox->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { OnPathEnter(); });
    // Choosing an entry from the drop-down navigates in the same way as pressing Enter.
    m_pathBox->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnPathEnter(); });
    m_pathBox->Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent&) { OnPathDropDown(); });
    m_pathBox->Bind(wxEVT_COMBOBOX_CLOSEUP, [this](wxCommandEvent&) { OnPathCloseUp(); });
    m_filterBox->Bind(
        wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { ApplyFilter(FromWx(m_filterBox->GetValue())); });
    m_filterBox->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnFilterChosen(); });
    // Escape in either box gives the focus back to the document, the path box showing the tree's folder.
    for (wxWindow* box : { static_cast<wxWindow*>(m_pathBox), static_cast<wxWindow*>(m_filterBox) }) {
        // Only Escape is consumed here; every other key is skipped on to the box.
        box->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
            if (event.GetKeyCode() != WXK_ESCAPE) {
                event.Skip();
                return;
            }
            // Any text typed into the path box is replaced by the tree's folder.
            if (auto folder = m_tree->SelectedFolder()) m_pathBox->SetValue(WxOfPath(*folder));
            if (m_host.focusView) m_host.focusView();
        });
    }
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &CExplorerPane::OnListActivated, this);
    m_list->Bind(wxEVT_CHAR_HOOK, &CExplorerPane::OnListKey, this);
    m_list->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &CExplorerPane::OnListMenu, this);
    m_list->Bind(wxEVT_LIST_BEGIN_DRAG, &CExplorerPane::OnBeginDrag, this);
    m_tree->Bind(wxEVT_TREE_ITEM_MENU, &CExplorerPane::OnTreeMenu, this);
    // The menu key (or Shift+F10) opens the menu of the selected item; the event must not go on up to
    // the tab control, whose own menu is about the tabs.
    m_tree->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& event) {
        // Only a menu asked for from the keyboard comes with the default position. An event with a
        // mouse position is consumed without a menu; the tree's mouse menu comes through
        // OnTreeMenu.
        if (event.GetPosition() == wxDefaultPosition) ShowTreeMenu(m_tree->GetSelection());
    });
    m_list->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& event) {
        if (event.GetPosition() != wxDefaultPosition) return;
        // Uses the focused row, and the first selected row when none has focus. ShowListMenu shows
        // nothing when FileAt finds no file for the row.
        long row = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
        if (row < 0) row = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        ShowListMenu(row);
    });
    // A file operation announced elsewhere updates the list for that path.
    Bind(EVT_NW_FILE_OPERATION,
        [this](wxCommandEvent& event) { m_list->OnFileOperation(PathOfWx(event.GetString())); });
    // A browse request from elsewhere goes through the same checks as typing a folder into the
    // path box.
    Bind(EVT_NW_BROWSE_FOLDER, [this](wxCommandEvent& event) { Navigate(FromWx(event.GetString())); });

    // Recent folders that are no longer directories are dropped on loading.
    m_recent = DecodeFolderList(Read(settings, ws::keys::RecentFolders));
    std::erase_if(m_recent, [](const std::u16string& folder) {
        std::error_code error;
        return !fs::is_directory(docs::PathFromText(folder), error);
    });
    m_recentLoaded = true;
    FillPathBox();
    // The folder shown last comes back as soon as the window is up. It is read then, not now: a pane
    // that replaces another (the tabs moved to another side) shows what that one showed last.
    CallAfter([this] {
        // Navigate also sets m_restored, so a navigation made before this runs wins over the
        // restore. With no stored folder and no HOME, the tree is left without a selection.
        if (m_restored) return;
        m_restored = true;
        wxBusyCursor wait;
        const std::u16string last = DecodeFolder(Read(*m_host.settings, ws::keys::RecentTreeFolder));
        std::error_code error;
        if (!last.empty() && fs::is_directory(docs::PathFromText(last), error))
            m_tree->Navigate(docs::PathFromText(last));
        else if (const char* home = std::getenv("HOME"); home && *home)
            m_tree->Navigate(fs::path(home));
    });
}

CExplorerPane::~CExplorerPane()
{
    // State is stored when the pane is destroyed, for example when it is replaced by a pane on
    // another side.
    StoreState();
}

void CExplorerPane::StoreState() const
{
    auto& settings = *m_host.settings;
    // The sash height is written only while the splitter is split, and the tree folder only when
    // one is selected.
    if (m_splitter->IsSplit()) Write(settings, ws::keys::FolderTreeHeight, m_splitter->GetSashPosition());
    Write(settings, ws::keys::CurrentFilter, m_appliedFilter);
    if (auto folder = m_tree->SelectedFolder())
        Write(settings, ws::keys::RecentTreeFolder, EncodeFolder(docs::PathToText(*folder)));
    // Folders that the drop-down added only for a while are left out, in case it is destroyed
    // before OnPathCloseUp removes them.
    std::vector<std::u16string> kept;
    for (const auto& entry : m_recent)
        if (std::find(m_temporary.begin(), m_temporary.end(), entry) == m_temporary.end())
            kept.push_back(entry);
    Write(settings, ws::keys::RecentFolders, EncodeFolderList(kept));
    m_list->StoreState();
}

// The edit entry is always appended last. OnDrawItem and OnFilterChosen both recognise it as the
// last index.
void CExplorerPane::BuildFilterBox()
{
    m_filterBox->Clear();
    for (const auto& group : FilterGroups(Read(*m_host.settings, ws::keys::ExplorerFilters)))
        m_filterBox->Append(ToWx(group));
    m_filterBox->Append(ToWx(ws::WorkspaceText(ws::str::EditFiltersEntry)));
}

void CExplorerPane::FillPathBox()
{
    // Clear also empties the text, so the shown text is saved first. It is put back with
    // ChangeValue, which sends no text event.
    const wxString shown = m_pathBox->GetValue();
    m_pathBox->Clear();
    for (const auto& folder : m_recent)
        m_pathBox->Append(ToWx(folder));
    m_pathBox->ChangeValue(shown);
}

void CExplorerPane::OnFolderSelected(const fs::path& folder)
{
    m_pathBox->ChangeValue(WxOfPath(folder));
    wxBusyCursor wait;
    // A read error is reported in the status bar, not in a dialog.
    m_list->Fill(folder);
    if (const auto error = m_list->ReadError())
        nw::ui::Shell().ShowStatusMessage(
            wxString::Format(_("The folder %s cannot be read: %s"), WxOfPath(folder), error.message()));
}

bool CExplorerPane::Navigate(std::u16string_view text)
{
    // Relative paths and anything that is not a directory are refused before the tree is touched.
    const std::u16string normalized = NormalizeNavigateText(text, ProcessEnvironment);
    if (normalized.empty()) return false;
    fs::path folder = docs::PathFromText(normalized);
    std::error_code error;
    if (folder.is_relative()) return false;
    if (!fs::is_directory(folder, error)) return false;
    // Set before the tree moves, so the restore still pending from the constructor does nothing.
    m_restored = true;
    wxBusyCursor wait;
    // When the tree stops partway, its selection has still moved, but the folder is not added to
    // the recent list and false is returned.
    if (!m_tree->Navigate(folder)) return false;
    AddRecentFolder(m_recent, docs::PathToText(folder.lexically_normal()));
    FillPathBox();
    m_pathBox->ChangeValue(WxOfPath(folder.lexically_normal()));
    return true;
}

void CExplorerPane::OnPathEnter()
{
    const wxString text = m_pathBox->GetValue();
    // On failure, the bell rings and the box goes back to the tree's folder.
    if (!Navigate(FromWx(text))) {
        wxBell();
        if (auto folder = m_tree->SelectedFolder()) m_pathBox->ChangeValue(WxOfPath(*folder));
    }
}

// Adds the folders of recent workspaces and of recently opened documents to the list, only until
// it closes. Folders are skipped when they are empty, lie inside the temporary directory, are not
// directories, or are already listed (`seen` starts with the recent folders). Each one added is
// also recorded in m_temporary.
void CExplorerPane::OnPathDropDown()
{
    wxBusyCursor wait;
    std::set<std::u16string> seen(m_recent.begin(), m_recent.end());
    std::error_code error;
    const auto temp = fs::temp_directory_path(error);
    auto offer = [&](const fs::path& folder) {
        // When temp_directory_path fails, temp is empty and nothing is filtered out as temporary.
        if (folder.empty() || (!temp.empty() && IsInside(folder, temp))) return;
        if (!fs::is_directory(folder, error)) return;
        const auto text = docs::PathToText(folder.lexically_normal());
        if (!seen.insert(text).second) return;
        m_recent.push_back(text);
        m_temporary.push_back(text);
    };
    ws::RecentPathList workspaces(*m_host.settings, ws::keys::RecentWorkspaces, docs::PathRole::Workspace);
    for (const auto& workspace : workspaces.Entries())
        if (fs::exists(workspace, error)) offer(workspace.parent_path());
    if (auto* manager = nw::ui::Shell().Documents())
        if (auto* history = manager->GetFileHistory())
            for (size_t i = 0; i < history->GetCount(); ++i)
                offer(PathOfWx(history->GetHistoryFile(i)).parent_path());
    // The sort is case-insensitive and stable, so entries that compare equal keep their order.
    std::stable_sort(m_recent.begin(), m_recent.end(),
        [](const std::u16string& a, const std::u16string& b) { return nw::CompareNoCase(a, b) < 0; });
    FillPathBox();
}

void CExplorerPane::OnPathCloseUp()
{
    if (m_temporary.empty()) return;
    // The entries added by OnPathDropDown are removed again, so they are neither kept nor stored.
    std::erase_if(m_recent, [this](const std::u16string& entry) {
        return std::find(m_temporary.begin(), m_temporary.end(), entry) != m_temporary.end();
    });
    m_temporary.clear();
    // Closing the list after choosing an entry navigates first; the box keeps the text it shows.
    CallAfter([this] { FillPathBox(); });
}

void CExplorerPane::ApplyFilter(std::u16string_view filter)
{
    wxBusyCursor wait;
    // ChangeValue sends no event, so setting the box's text does not apply the filter a second
    // time.
    m_filterBox->ChangeValue(ToWx(filter));
    m_appliedFilter = std::u16string(filter);
    m_list->SetFilter(filter);
}

void CExplorerPane::OnFilterChosen()
{
    const int chosen = m_filterBox->GetSelection();
    if (chosen == wxNOT_FOUND) return;
    // The last entry opens the edit dialog. CallAfter delays this until the combo box's own event
    // handling has returned.
    if (static_cast<unsigned>(chosen) + 1 == m_filterBox->GetCount()) {
        CallAfter([this] { EditFilters(); });
        return;
    }
    ApplyFilter(FromWx(m_filterBox->GetString(static_cast<unsigned>(chosen))));
}

void CExplorerPane::EditFilters()
{
    const wxString shown = ToWx(m_appliedFilter);
    const auto current = FilterGroups(Read(*m_host.settings, ws::keys::ExplorerFilters));
    std::u16string text;
    // Each group goes on its own line, with a newline after the last as well.
    for (const auto& group : current)
        text += group + u"\n";
    if (auto edited = AskFilterGroups(this, text)) {
        // The groups are normalized and joined before being written. The box is rebuilt from the
        // settings so that it lists the new groups.
        const auto groups = NormalizeFilterGroups(*edited);
        Write(*m_host.settings, ws::keys::ExplorerFilters, JoinFilterGroups(groups));
        BuildFilterBox();
    }
    // Whether OK or Cancel, the box shows what it showed before.
    m_filterBox->ChangeValue(shown);
}

std::vector<fs::path> CExplorerPane::SelectedPaths() const
{
    std::vector<fs::path> paths;
    for (const auto* record : m_list->SelectedFiles())
        paths.push_back(record->path);
    return paths;
}

void CExplorerPane::Tell(std::u16string_view text, AskIcon icon) const
{
    nw::Tell(*m_host.ask, text, icon);
}

void CExplorerPane::OpenFiles(const std::vector<fs::path>& files)
{
    // At most kMaxOpenAtOnce files are handled; the rest of the selection is ignored.
    const std::size_t count = std::min(files.size(), kMaxOpenAtOnce);
    for (std::size_t i = 0; i < count; ++i) {
        const fs::path& file = files[i];
        const std::u16string name = docs::PathToText(file.filename());
        // An image is inserted into the active document when there is one. Without a document it
        // falls through to the program check and the system opener, as does a file the editor
        // refused.
        if (IsImageFile(name)) {
            if (m_host.activeDocument && m_host.activeDocument()) {
                Insert(InsertAsImage, { file });
                continue;
            }
        } else if (m_host.openInEditor && m_host.openInEditor(file)) {
            continue;
        }
        // What the editor does not take goes to the desktop's program for its type, but a program is
        // never started from the list: that would run whatever a folder holds.
        if (IsProgramFile(file)) {
            Tell(u"\"" + name + u"\" is a program; the Files pane does not run programs.");
            continue;
        }
        if (!m_host.openWithSystem || !m_host.openWithSystem(file))
            Tell(u"No program could open \"" + name + u"\".");
    }
}

void CExplorerPane::OnListActivated(wxListEvent& event)
{
    // An activated row opens that one file.
    if (const auto* record = m_list->FileAt(event.GetIndex())) OpenFiles({ record->path });
}

void CExplorerPane::OnListKey(wxKeyEvent& event)
{
    // Enter opens the selection, Delete moves it to the trash after asking, and F5 reads the
    // folder again. Other keys are skipped on.
    switch (event.GetKeyCode()) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        OpenFiles(SelectedPaths());
        return;
    case WXK_DELETE:
        DeleteSelected();
        return;
    case WXK_F5:
        m_list->Refill();
        return;
    default:
        event.Skip();
    }
}

bool CExplorerPane::IsListCommandEnabled(int id, wxString* why) const
{
    // The inserts and uploads explain in `why` when they are disabled. The upload of the folder
    // needs no selection, and the refresh and find commands are always enabled.
    const bool selection = !m_list->SelectedFiles().empty();
    switch (id) {
    case InsertAsImage:
    case InsertAsHyperlink:
    case InsertAsSsi:
    case InsertAsObject:
        // A document without a path still counts here, because the optional holds an empty path.
        if (!(m_host.activeDocument && m_host.activeDocument())) {
            if (why) *why = _("Open a document to insert the file into.");
            return false;
        }
        return selection;
    case UploadFiles:
    case UploadFolder:
        if (!docs::RemoteDocuments().Available()) {
            if (why) *why = ToWx(docs::RemoteNotAvailableText());
            return false;
        }
        return id == UploadFolder || selection;
    case RefreshList:
    case RefreshTree:
    case FindInFolder:
        return true;
    default:
        return selection;
    }
}

bool CExplorerPane::RunListCommand(int id)
{
    wxString why;
    // A disabled command is refused with its reason, so a command chosen from a menu is checked
    // again before it runs. False is returned only for a disabled or unknown command.
    if (!IsListCommandEnabled(id, &why)) {
        if (!why.empty()) Tell(FromWx(why), AskIcon::Information);
        return false;
    }
    const auto files = SelectedPaths();
    switch (id) {
    case OpenInEditor:
        for (const auto& file : files)
            if (m_host.openInEditor && !m_host.openInEditor(file))
                Tell(u"\"" + docs::PathToText(file.filename()) + u"\" could not be opened.");
        return true;
    case InsertAsImage:
    case InsertAsHyperlink:
    case InsertAsSsi:
    case InsertAsObject:
        Insert(id, files);
        return true;
    case UploadFiles:
        // Nothing is told when upload is not available (no value) or when the upload succeeded or
        // was cancelled (empty text).
        if (auto problem = m_host.upload ? m_host.upload(files) : std::nullopt; problem && !problem->empty())
            Tell(*problem);
        return true;
    case CreateWorkspace:
        CreateWorkspaceOnSelected();
        return true;
    case DeleteFiles:
        DeleteSelected();
        return true;
    case OpenWithSystem:
        for (const auto& file : files) {
            if (IsProgramFile(file)) {
                Tell(u"\"" + docs::PathToText(file.filename())
                    + u"\" is a program; the Files pane does not run programs.");
                continue;
            }
            // Here the opener's result is ignored, unlike in OpenFiles.
            if (m_host.openWithSystem) (void)m_host.openWithSystem(file);
        }
        return true;
    case OpenContainingFolder:
        // Opens the folder the list shows, not each file's own folder.
        if (m_host.openWithSystem) (void)m_host.openWithSystem(m_list->Folder());
        return true;
    case RefreshList:
        m_list->Refill();
        return true;
    default:
        return false;
    }
}

// Builds one snippet per file, with the path made relative to the active document, and joins them
// into a single text. The text is passed to insert once, as UTF-8. An unknown id returns without
// inserting anything.
void CExplorerPane::Insert(int id, const std::vector<fs::path>& files)
{
    if (!m_host.insert || !m_host.activeDocument) return;
    const auto document = m_host.activeDocument();
    if (!document) return;
    std::u16string text;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const fs::path& file = files[i];
        const std::u16string relative = RelativePathForDocument(file, *document);
        const std::u16string name = docs::PathToText(file.filename());
        switch (id) {
        case InsertAsImage: {
            // When the size cannot be read, the width and height are left out of the image
            // snippet.
            const auto size = ReadImageSize(file);
            text += ImageInsertion(relative, size ? std::optional(size->width) : std::nullopt,
                size ? std::optional(size->height) : std::nullopt);
            break;
        }
        case InsertAsHyperlink: {
            const auto title = ReadHtmlTitle(file).value_or(name);
            // The last argument is true only for the last file.
            const auto parts = HyperlinkInsertion(relative, title, i + 1 == files.size());
            text += parts.open + parts.close;
            break;
        }
        case InsertAsSsi:
            text += IncludeInsertion(relative);
            break;
        case InsertAsObject:
            text += ObjectInsertion(relative, name, std::nullopt);
            break;
        default:
            return;
        }
    }
    // insert gives back a problem text; an empty one means the text went in.
    if (const wxString problem = m_host.insert(Utf8(text)); !problem.empty()) Tell(FromWx(problem));
}

void CExplorerPane::DeleteSelected()
{
    const auto files = SelectedPaths();
    if (files.empty()) return;
    // The question names the single file, for example "Move "a.htm" to the trash?", or gives the
    // count, for example "Move 3 files to the trash?".
    const std::u16string what = files.size() == 1
        ? u"\"" + docs::PathToText(files.front().filename()) + u"\""
        : nw::ToU16(static_cast<std::int64_t>(files.size())) + u" files";
    Question question;
    question.text = u"Move ";
    question.text.append(what).append(u" to the trash?");
    question.buttons = AskButtons::YesNo;
    question.icon = AskIcon::Question;
    // No is the default answer.
    question.defaultAnswer = AskAnswer::No;
    if (m_host.ask->Ask(question) != AskAnswer::Yes) return;
    std::u16string failures;
    for (const auto& file : files) {
        // Each file is tried on its own. The failures are collected with their reasons, and the
        // list is refilled even when some failed.
        if (const auto error = nw::os::MoveToTrash(file)) {
            failures += u"\n" + docs::PathToText(file.filename()) + u": " + nw::Utf8ToUtf16(error.message());
        }
    }
    m_list->Refill();
    if (!failures.empty())
        Tell(u"These files could not be moved to the trash and were left where they are:" + failures);
}

void CExplorerPane::CreateWorkspaceOnSelected()
{
    // The plan gives the files to record, a proposed path, and whether workspace files were left
    // out.
    const auto plan = PlanWorkspace(SelectedPaths(), m_list->Folder());
    if (plan.droppedWorkspaceFiles)
        Tell(ws::WorkspaceText(ws::str::WorkspaceFilesLeftOut), AskIcon::Information);
    if (plan.files.empty()) {
        Question question;
        question.text = std::u16string(ws::WorkspaceText(ws::str::EmptyNewWorkspace));
        question.buttons = AskButtons::YesNo;
        question.icon = AskIcon::Question;
        question.id = ws::str::EmptyNewWorkspace;
        if (m_host.ask->Ask(question) != AskAnswer::Yes) return;
    }
    if (!m_host.chooseWorkspacePath) return;
    const auto path = m_host.chooseWorkspacePath(plan.proposedPath);
    if (!path) return;
    CWorkspaceFile record;
    record.pathList = plan.files;
    // A document source with nothing in it: no open documents and no top view, so only the planned
    // files and the layout are written.
    struct NoDocuments final : IWorkspaceDocumentSource {
        std::vector<OpenDocumentInfo> AllEditDocuments() const override { return {}; }
        fs::path TopViewDocumentPath() const override { return {}; }
    } none;
    FillForWrite(record, none);
    // The frame layout is saved only when the host can provide one; otherwise it is an empty text.
    const FrameState frame { m_host.saveLayout ? m_host.saveLayout() : std::u16string() };
    const auto saved = SaveWorkspaceFile(*path, record, frame);
    if (!saved.Ok()) {
        Tell(u"The workspace could not be written to \"" + docs::PathToText(*path) + u"\": "
            + nw::Utf8ToUtf16(saved.code.message()));
        return;
    }
    // After writing, the new file is announced and the list is updated for it before the user is
    // offered to switch to it.
    if (m_host.announceNewFile) m_host.announceNewFile(*path);
    m_list->OnFileOperation(*path);
    Question question;
    question.text = std::u16string(ws::WorkspaceText(ws::str::SwitchToNewWorkspace));
    question.buttons = AskButtons::YesNo;
    question.icon = AskIcon::Question;
    question.id = ws::str::SwitchToNewWorkspace;
    if (m_host.ask->Ask(question) == AskAnswer::Yes && m_host.openWorkspace) m_host.openWorkspace(*path);
}

void CExplorerPane::OnListMenu(wxListEvent& event)
{
    ShowListMenu(event.GetIndex());
}

void CExplorerPane::ShowListMenu(long row)
{
    // No menu is shown for a row that holds no file.
    if (!m_list->FileAt(row)) return;
    wxMenu menu;
    menu.Append(OpenInEditor, _("Open in editor"));
    menu.AppendSeparator();
    menu.Append(InsertAsImage, _("Insert as image"));
    menu.Append(InsertAsHyperlink, _("Insert as hyperlink"));
    menu.Append(InsertAsSsi, _("Insert as SSI"));
    menu.Append(InsertAsObject, _("Insert as <OBJECT>"));
    menu.AppendSeparator();
    menu.Append(UploadFiles, _("Upload Files To FTP Server..."));
    menu.Append(CreateWorkspace, _("Create Workspace On Selected Files"));
    auto* desktop = new wxMenu;
    desktop->Append(OpenWithSystem, _("Open With Default Application"));
    desktop->Append(OpenContainingFolder, _("Open Containing Folder"));
    menu.AppendSubMenu(desktop, _("Explorer"));
    menu.AppendSeparator();
    menu.Append(DeleteFiles, _("Delete"));
    menu.Append(RefreshList, _("Refresh"));
    // Only the insert and upload items are enabled or disabled here, with the reason as their
    // help. The other items stay enabled, and RunListCommand checks again.
    for (const int id : { InsertAsImage, InsertAsHyperlink, InsertAsSsi, InsertAsObject, UploadFiles }) {
        wxString why;
        const bool enabled = IsListCommandEnabled(id, &why);
        menu.Enable(id, enabled);
        if (!enabled && !why.empty()) menu.FindItem(id)->SetHelp(why);
    }
    // A dismissed menu gives wxID_NONE.
    const int chosen = m_list->GetPopupMenuSelectionFromUser(menu);
    if (chosen != wxID_NONE) RunListCommand(chosen);
}

void CExplorerPane::OnTreeMenu(wxTreeEvent& event)
{
    ShowTreeMenu(event.GetItem());
}

void CExplorerPane::ShowTreeMenu(const wxTreeItemId& item)
{
    const auto folder = m_tree->FolderOf(item);
    wxMenu menu;
    // Find and upload are offered only for items with a folder, so `*folder` below is reached only
    // when it is set.
    if (folder) {
        menu.Append(FindInFolder, _("Find Files In This Folder..."));
        menu.Append(UploadFolder, _("Upload Folder Contents..."));
        menu.Enable(UploadFolder, docs::RemoteDocuments().Available());
        if (!docs::RemoteDocuments().Available())
            menu.FindItem(UploadFolder)->SetHelp(ToWx(docs::RemoteNotAvailableText()));
        menu.AppendSeparator();
    }
    menu.Append(RefreshTree, _("Refresh"));
    switch (m_tree->GetPopupMenuSelectionFromUser(menu)) {
    case FindInFolder:
        if (m_host.findInFolder && !m_host.findInFolder(*folder))
            Tell(u"Find in Files is not available.", AskIcon::Information);
        break;
    case UploadFolder:
        // The contents of the folder are uploaded as the mask folder/"*".
        if (auto problem = m_host.upload ? m_host.upload({ *folder / "*" }) : std::nullopt;
            problem && !problem->empty())
            Tell(*problem);
        break;
    case RefreshTree: {
        wxBusyCursor wait;
        m_tree->RebuildKeepingSelection();
        break;
    }
    default:
        break;
    }
}

std::u16string CExplorerPane::DragText(bool ctrl, bool alt) const
{
    const auto document = m_host.activeDocument ? m_host.activeDocument() : std::nullopt;
    // Without a document, or with an unsaved or remote one (empty path), there is no text and no
    // drag starts.
    if (!document || document->empty()) return {};
    std::vector<DragFile> files;
    for (const auto* record : m_list->SelectedFiles()) {
        std::u16string title = record->name;
        // The extension is lowercased, so ".HTM" also takes its title from the page.
        const auto ext = nw::ToLower(docs::PathToText(record->path.extension()));
        if (ext == u".htm" || ext == u".html" || ext == u".shtml" || ext == u".php")
            title = ReadHtmlTitle(record->path).value_or(record->name);
        files.push_back({ record->path, title });
    }
    DragOptions options;
    options.ctrl = ctrl;
    options.alt = alt;
    return BuildDragText(files, *document, options);
}

void CExplorerPane::OnBeginDrag(wxListEvent&)
{
    // The Ctrl and Alt state is read when the drag begins, and it chooses the kind of text built.
    const wxMouseState mouse = wxGetMouseState();
    const std::u16string text = DragText(mouse.ControlDown(), mouse.AltDown());
    if (text.empty()) return;
    wxTextDataObject data(ToWx(text));
    wxDropSource source(data, m_list);
    // Only a copy is offered, so a drop never moves the files.
    const wxDragResult result = source.DoDragDrop(wxDrag_CopyOnly);
    // After a drop the document where the text landed has the focus.
    if ((result == wxDragCopy || result == wxDragLink) && m_host.focusView) m_host.focusView();
}

} // namespace nw::workspace::ui
