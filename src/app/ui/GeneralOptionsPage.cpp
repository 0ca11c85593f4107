// The "General Options" and "Output Pane" pages of the options sheet.
#include "app/ui/GeneralOptionsPage.h"

#include "app/core/AppCommands.h"
#include "app/core/DesktopFiles.h"
#include "app/core/ProgramPaths.h"
#include "app/ui/ShippedResources.h"
#include "base/core/Ask.h"
#include "base/core/CodePages.h"
#include "base/core/Utf16.h"
#include "base/ui/Shell.h"
#include "base/ui/WxString.h"
#include "documents/ui/OutlineOptionsDialog.h"
#include "html/ui/ColourPickerButton.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/fontenum.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

namespace nw::app::ui
{
namespace
{

using nw::ui::FromWx;
using nw::ui::ToWx;

// The string-table text for `id`, as a wxString ready for a control.
wxString Text(StrId id)
{
    return ToWx(LoadStr(id));
}

// Reads a number field for CheckValues. Blanks are trimmed from both ends, and the value is
// clamped to -1..1000000 so it always fits the int32 field. For example, " 25 " gives 25, "abc"
// gives -1, "-7" gives -1 and "5000000" gives 1000000.
std::int32_t IntOf(const wxTextCtrl* field)
{
    long value = 0;
    // Text that is no whole number is out of every range.
    if (!field->GetValue().Trim().Trim(false).ToLong(&value)) return -1;
    return static_cast<std::int32_t>(std::clamp<long>(value, -1, 1000000));
}

// The menu items of the three buttons (they share the page's menu resource).
constexpr int kBackupOnceItem = 27008;
// ChooseMenuItem stores Once as backupMode 1 and Every as 2; MakeBackupModeMenu checks them by
// those same numbers.
constexpr int kBackupEveryItem = 27009;
// The i-th item toggles the i-th of showTags, showProject, showThemes and showOutline. The arrays
// in MakePanesMenu and ChooseMenuItem must keep this order.
constexpr int kPaneItems[] = { 27000, 27001, 27002, 27021 };
// The index of the chosen item is stored as trayMode, so these items stand for modes 0, 1 and 2 in
// order.
constexpr int kTrayItems[] = { 30573, 30574, 30575 };

// The per-user desktop entry that the file-manager box checks for and removes.
std::filesystem::path UserDesktopEntry()
{
    return XdgDataHome() / "applications" / "nimbra-writer.desktop";
}

} // namespace

FileManagerEntryPort DesktopEntryPort()
{
    // File managers offer "Open With" a program by its desktop entry: the entry in the user's data folder
    // is what the box puts there and takes away. Nothing system-wide is touched.
    return { [] {
                std::error_code error;
                // The error_code overload makes a failure to stat count as "not present" instead
                // of throwing.
                return std::filesystem::is_regular_file(UserDesktopEntry(), error);
            },
        [](bool wanted) {
            if (wanted) {
                (void)InstallDesktopFiles(ShippedResourcesFolder(), XdgDataHome(), ExecutablePath());
            } else {
                std::error_code error;
                std::filesystem::remove(UserDesktopEntry(), error); // a failure is ignored, as before
            }
        } };
}

CVariousOptionsPage::CVariousOptionsPage(
    wxWindow* parent, bool allowMultipleAtStart, FileManagerEntryPort fileManager)
    : OptionsPage(parent, wxID_ANY)
    , m_allowMultipleAtStart(allowMultipleAtStart)
    , m_fileManager(std::move(fileManager))
{
    // The controls are made before any LoadValues, which finds them again by id.
    BuildControls();
}

void CVariousOptionsPage::BuildControls()
{
    // The spacing is in device-independent pixels, so the layout scales with the screen's DPI.
    const int gap = FromDIP(4);
    auto box = [this](int id, const wxString& text) { return new wxCheckBox(this, id, text); };
    auto* left = new wxBoxSizer(wxVERTICAL);
    // The boxes appear down the left column in this order; each is looked up later by its id,
    // never by its position.
    const std::pair<int, wxString> boxes[] = { { kAllowMultipleId, _("Allow Multiple Instances") },
        { kReloadWspId, _("Reload Workspace Files On Startup") },
        { kReloadProjectId, _("Reload Recent Project On Startup") },
        { kAlreadyOpenId, _("Notify If The File Is Already Open") },
        { kAutoSaveProjectId, _("Autosave Project And Named Workspace On Exit") },
        { kFollowDocId, _("Current Directory Follows Active Document") },
        { kShowLogoId, _("Show Logo Screen On Startup") }, { kFullPathId, _("Show Full Path In Title Bar") },
        { kLockFilesId, _("Lock Open Files") } };
    for (const auto& [id, text] : boxes)
        left->Add(box(id, text), 0, wxBOTTOM, gap);

    auto* backups = new wxBoxSizer(wxHORIZONTAL);
    // Proportion 1 lets the check box take the row's spare width, which pushes the Mode button to
    // the right edge.
    backups->Add(box(kBackupsId, _("Create Backup Copies of Files")), 1, wxALIGN_CENTER_VERTICAL);
    backups->Add(new wxButton(this, kBackupModeId, _("Mode")), 0, wxLEFT, gap);
    left->Add(backups, 0, wxEXPAND | wxBOTTOM, gap);
    auto* autosave = new wxBoxSizer(wxHORIZONTAL);
    autosave->Add(box(kAutosaveId, _("Autosave Files, Interval (min.):")), 1, wxALIGN_CENTER_VERTICAL);
    autosave->Add(
        new wxTextCtrl(this, kIntervalId, {}, wxDefaultPosition, FromDIP(wxSize(50, -1))), 0, wxLEFT, gap);
    left->Add(autosave, 0, wxEXPAND | wxBOTTOM, gap);
    auto* recent = new wxBoxSizer(wxHORIZONTAL);
    recent->Add(new wxStaticText(this, wxID_ANY, _("Recent Files List Keeps:")), 1, wxALIGN_CENTER_VERTICAL);
    recent->Add(
        new wxTextCtrl(this, kRecentFilesId, {}, wxDefaultPosition, FromDIP(wxSize(50, -1))), 0, wxLEFT, gap);
    left->Add(recent, 0, wxEXPAND | wxBOTTOM, gap);
    left->Add(new wxStaticText(this, wxID_ANY, _("External Help File (Ctrl+F1):")), 0, wxTOP, gap);
    auto* help = new wxBoxSizer(wxHORIZONTAL);
    auto* helpField = new wxTextCtrl(this, kHelpFileId);
    helpField->SetMaxLength(kMaxHelpFileLength);
    help->Add(helpField, 1, wxALIGN_CENTER_VERTICAL);
    help->Add(new wxButton(this, kHelpBrowseId, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT), 0,
        wxLEFT, gap);
    left->Add(help, 0, wxEXPAND | wxBOTTOM, gap);
    const wxString program = Text(str::AppTitle);
    // The label takes the program's title from the string table in place of %1.
    left->Add(box(kFileManagerId, ToWx(FormatString1(u"Add %1 to Explorer Context Menu", FromWx(program)))),
        0, wxTOP, gap);

    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(new wxStaticText(this, wxID_ANY, _("Ask Again")), 0, wxBOTTOM, gap);
    m_askAgain = new wxCheckListBox(this, kAskAgainId, wxDefaultPosition, FromDIP(wxSize(220, 130)));
    // The list's item i stands for askAgain[i] in LoadValues and Values, so entries are appended
    // in AskAgainEntries order.
    for (const auto& entry : AskAgainEntries())
        m_askAgain->Append(Text(entry.text));
    right->Add(m_askAgain, 0, wxEXPAND | wxBOTTOM, gap);
    right->Add(new wxButton(this, kPanesId, _("Workspace Panes")), 0, wxEXPAND | wxBOTTOM, gap);
    right->Add(new wxButton(this, kTrayId, _("Taskbar && Tray Icons")), 0, wxEXPAND | wxBOTTOM, gap);
    right->Add(new wxButton(this, kOutlineOptionsId, _("Outline Options")), 0, wxEXPAND | wxBOTTOM, gap);

    // Encodings: the single-byte code page, what plain ASCII files open as, and what new documents are.
    auto* encodingBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Encodings"));
    // Controls in a wxStaticBoxSizer are made as children of its static box, not of the page.
    auto* encodings = encodingBox->GetStaticBox();
    encodingBox->Add(new wxStaticText(encodings, wxID_ANY, _("ANSI code page:")), 0);
    m_codePage = new wxChoice(encodings, wxID_ANY);
    // Each entry reads "number  name", and its index equals the code page's index in
    // SupportedCodePages, which LoadValues and Values rely on.
    for (auto page : SupportedCodePages())
        m_codePage->Append(wxString::Format("%d  %s", static_cast<int>(page),
            wxString::FromUTF8(CodePageName(page).data(), CodePageName(page).size())));
    encodingBox->Add(m_codePage, 0, wxEXPAND | wxBOTTOM, gap);
    m_plainAscii = new wxCheckBox(encodings, wxID_ANY, _("Open plain ASCII files as ANSI"));
    encodingBox->Add(m_plainAscii, 0, wxBOTTOM, gap);
    encodingBox->Add(new wxStaticText(encodings, wxID_ANY, _("New documents:")), 0);
    m_newEncoding = new wxChoice(encodings, wxID_ANY);
    // The selection index is cast to and from NewDocumentEncoding in LoadValues and Values, so
    // this order has to follow the enum's values.
    for (const auto& name : { _("UTF-8"), _("UTF-8 with BOM"), _("ANSI"), _("Unicode") })
        m_newEncoding->Append(name);
    encodingBox->Add(m_newEncoding, 0, wxEXPAND | wxBOTTOM, gap);
    m_newLineEnds = new wxChoice(encodings, wxID_ANY);
    // The same holds here for LineEndMode: the selection index is the enum's value.
    for (const auto& name : { _("Windows (CR+LF)"), _("Mac (CR)"), _("Unix (LF)") })
        m_newLineEnds->Append(name);
    encodingBox->Add(m_newLineEnds, 0, wxEXPAND);
    right->Add(encodingBox, 0, wxEXPAND | wxTOP, gap);

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(left, 1, wxEXPAND | wxALL, gap * 2);
    sizer->Add(right, 0, wxEXPAND | wxALL, gap * 2);
    SetSizerAndFit(sizer);

    for (int id : { kBackupsId, kAutosaveId })
        Check(id)->Bind(wxEVT_CHECKBOX, [this, id](wxCommandEvent& event) {
            if (id == kBackupsId) SetCreateBackups(m_values, event.IsChecked());
            UpdateEnabled();
        });
    // Each menu button builds a fresh menu every time it is pressed, checked as m_values stands
    // now.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { PopUp(kBackupModeId, MakeBackupModeMenu()); }, kBackupModeId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { PopUp(kPanesId, MakePanesMenu()); }, kPanesId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { PopUp(kTrayId, MakeTrayMenu()); }, kTrayId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { (void)nw::documents::ui::ShowOutlineOptions(this); },
        kOutlineOptionsId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { BrowseHelpFile(); }, kHelpBrowseId);
}

wxCheckBox* CVariousOptionsPage::Check(int id) const
{
    // This is null when no child has the id or the child is of another type; callers dereference
    // the result at once.
    return dynamic_cast<wxCheckBox*>(FindWindow(id));
}

wxTextCtrl* CVariousOptionsPage::Field(int id) const
{
    return dynamic_cast<wxTextCtrl*>(FindWindow(id));
}

wxButton* CVariousOptionsPage::Button(int id) const
{
    return dynamic_cast<wxButton*>(FindWindow(id));
}

void CVariousOptionsPage::UpdateEnabled()
{
    // The Mode button works only while backups are on, and the interval field only while autosave
    // is on.
    Button(kBackupModeId)->Enable(Check(kBackupsId)->GetValue());
    Field(kIntervalId)->Enable(Check(kAutosaveId)->GetValue());
}

void CVariousOptionsPage::LoadValues(ISettingsStore& settings)
{
    // The entry's presence is probed once at load, and StoreValues compares against this to tell
    // whether the box was changed.
    m_fileManagerAtLoad = m_fileManager.present && m_fileManager.present();
    m_values = ReadGeneralOptions(settings, m_allowMultipleAtStart, m_fileManagerAtLoad);
    const auto& v = m_values;
    Check(kAllowMultipleId)->SetValue(v.allowMultipleInst);
    Check(kReloadWspId)->SetValue(v.reloadWsp);
    Check(kReloadProjectId)->SetValue(v.reloadProject);
    Check(kAlreadyOpenId)->SetValue(v.fileAlreadyOpenNotify);
    Check(kAutoSaveProjectId)->SetValue(v.autoSaveProject);
    Check(kFollowDocId)->SetValue(v.currentDirectoryFollowsDoc);
    Check(kShowLogoId)->SetValue(v.showSplash);
    Check(kFullPathId)->SetValue(v.showFullPath);
    Check(kLockFilesId)->SetValue(v.lockOpenFiles);
    Check(kBackupsId)->SetValue(v.createBackups);
    Check(kAutosaveId)->SetValue(v.autosaveFiles);
    Check(kFileManagerId)->SetValue(v.fileManagerEntry);
    // ChangeValue sets the text without sending a text event.
    Field(kIntervalId)->ChangeValue(wxString::Format("%d", v.autosavePeriod));
    Field(kRecentFilesId)->ChangeValue(wxString::Format("%d", v.mruCount));
    Field(kHelpFileId)->ChangeValue(ToWx(v.extHelpFile));
    for (std::size_t i = 0; i < kAskAgainCount; ++i)
        m_askAgain->Check(static_cast<unsigned>(i), v.askAgain[i]);
    const auto pages = SupportedCodePages();
    // A stored code page missing from the list selects the first entry, and storing then writes
    // that first page.
    const auto at = std::find(pages.begin(), pages.end(), static_cast<CodePage>(v.ansiCodePage));
    m_codePage->SetSelection(at == pages.end() ? 0 : static_cast<int>(at - pages.begin()));
    m_plainAscii->SetValue(v.plainAsciiAsAnsi);
    m_newEncoding->SetSelection(static_cast<int>(v.newEncoding));
    m_newLineEnds->SetSelection(static_cast<int>(v.newLineEnds));
    // Runs after the boxes are set, so the enabled states match the loaded values.
    UpdateEnabled();
}

GeneralOptions CVariousOptionsPage::Values() const
{
    // The backup mode, the panes and the tray mode have no control of their own; they come from
    // m_values, which the popup menus change.
    auto v = m_values; // the menus' choices
    v.allowMultipleInst = Check(kAllowMultipleId)->GetValue();
    v.reloadWsp = Check(kReloadWspId)->GetValue();
    v.reloadProject = Check(kReloadProjectId)->GetValue();
    v.fileAlreadyOpenNotify = Check(kAlreadyOpenId)->GetValue();
    v.autoSaveProject = Check(kAutoSaveProjectId)->GetValue();
    v.currentDirectoryFollowsDoc = Check(kFollowDocId)->GetValue();
    v.showSplash = Check(kShowLogoId)->GetValue();
    v.showFullPath = Check(kFullPathId)->GetValue();
    v.lockOpenFiles = Check(kLockFilesId)->GetValue();
    v.createBackups = Check(kBackupsId)->GetValue();
    v.autosaveFiles = Check(kAutosaveId)->GetValue();
    v.fileManagerEntry = Check(kFileManagerId)->GetValue();
    // Text that is not a number becomes -1 here, so CheckGeneralOptions reports it rather than
    // storing it.
    v.autosavePeriod = IntOf(Field(kIntervalId));
    v.mruCount = IntOf(Field(kRecentFilesId));
    v.extHelpFile = FromWx(Field(kHelpFileId)->GetValue());
    for (std::size_t i = 0; i < kAskAgainCount; ++i)
        v.askAgain[i] = m_askAgain->IsChecked(static_cast<unsigned>(i));
    const auto pages = SupportedCodePages();
    const int page = m_codePage->GetSelection();
    // With no selection (-1), the loaded code page is kept.
    if (page >= 0 && page < static_cast<int>(pages.size()))
        v.ansiCodePage = static_cast<std::int32_t>(pages[static_cast<std::size_t>(page)]);
    v.plainAsciiAsAnsi = m_plainAscii->GetValue();
    // max(0, …) turns no selection (-1) into the first enum value.
    v.newEncoding = static_cast<documents::NewDocumentEncoding>(std::max(0, m_newEncoding->GetSelection()));
    v.newLineEnds = static_cast<LineEndMode>(std::max(0, m_newLineEnds->GetSelection()));
    return v;
}

bool CVariousOptionsPage::CheckValues()
{
    const auto problem = CheckGeneralOptions(Values());
    if (!problem) return true;
    Tell(nw::ui::Shell().Ask(), problem->text, AskIcon::Warning);
    // Each reported field is mapped to its control; any other field falls to the help-file field.
    const int id = problem->field == GeneralField::RecentFiles ? kRecentFilesId
        : problem->field == GeneralField::AutosavePeriod       ? kIntervalId
                                                               : kHelpFileId;
    Field(id)->SetFocus();
    // Focusing and selecting the bad text lets the user simply type over it.
    Field(id)->SelectAll();
    return false;
}

void CVariousOptionsPage::StoreValues(ISettingsStore& settings)
{
    const auto values = Values();
    WriteGeneralOptions(settings, values);
    // The entry is touched only when the box changed: OK on an untouched page rewrites nothing outside.
    if (values.fileManagerEntry != m_fileManagerAtLoad && m_fileManager.set) {
        m_fileManager.set(values.fileManagerEntry);
        // Updating the baseline means a second store with the box unchanged does not apply the
        // entry again.
        m_fileManagerAtLoad = values.fileManagerEntry;
    }
}

// The menus are returned as raw pointers; PopUp takes ownership and deletes them.
wxMenu* CVariousOptionsPage::MakeBackupModeMenu() const
{
    auto* menu = new wxMenu;
    // A backupMode other than 1 or 2 leaves both items unchecked.
    menu->AppendCheckItem(kBackupOnceItem, Text(str::BackupOnce))->Check(m_values.backupMode == 1);
    menu->AppendCheckItem(kBackupEveryItem, Text(str::BackupEvery))->Check(m_values.backupMode == 2);
    return menu;
}

wxMenu* CVariousOptionsPage::MakePanesMenu() const
{
    auto* menu = new wxMenu;
    const bool shown[]
        = { m_values.showTags, m_values.showProject, m_values.showThemes, m_values.showOutline };
    const StrId texts[] = { str::ShowTagTab, str::ShowProjectTab, str::ShowThemesTab, str::ShowOutlineTab };
    for (std::size_t i = 0; i < std::size(kPaneItems); ++i)
        menu->AppendCheckItem(kPaneItems[i], Text(texts[i]))->Check(shown[i]);
    return menu;
}

wxMenu* CVariousOptionsPage::MakeTrayMenu() const
{
    auto* menu = new wxMenu;
    const StrId texts[] = { str::TrayOnly, str::TaskbarOnly, str::TrayAndTaskbar };
    for (std::size_t i = 0; i < std::size(kTrayItems); ++i)
        menu->AppendCheckItem(kTrayItems[i], Text(texts[i]))->Check(m_values.trayMode == static_cast<int>(i));
    return menu;
}

void CVariousOptionsPage::ChooseMenuItem(int id)
{
    // Each id matches at most one of the groups, and an unknown id changes nothing. Pane items
    // flip their flag, while tray items set trayMode to their index.
    if (id == kBackupOnceItem || id == kBackupEveryItem) m_values.backupMode = id == kBackupOnceItem ? 1 : 2;
    bool* panes[]
        = { &m_values.showTags, &m_values.showProject, &m_values.showThemes, &m_values.showOutline };
    for (std::size_t i = 0; i < std::size(kPaneItems); ++i)
        if (id == kPaneItems[i]) *panes[i] = !*panes[i];
    for (std::size_t i = 0; i < std::size(kTrayItems); ++i)
        if (id == kTrayItems[i]) m_values.trayMode = static_cast<std::int32_t>(i);
}

void CVariousOptionsPage::PopUp(int buttonId, wxMenu* menu)
{
    // The menu is deleted when PopUp returns, after PopupMenu has shown it and the user has chosen
    // or dismissed it.
    std::unique_ptr<wxMenu> owned(menu);
    // The handler is bound on the menu itself, so a choice goes to ChooseMenuItem and not to the
    // page's own menu handlers.
    menu->Bind(wxEVT_MENU, [this](wxCommandEvent& event) { ChooseMenuItem(event.GetId()); });
    auto* button = Button(buttonId);
    // The menu opens just under the button: the button's position in the page, moved down by its
    // height.
    PopupMenu(menu, button->GetPosition() + wxPoint(0, button->GetSize().y));
}

void CVariousOptionsPage::BrowseHelpFile()
{
    const auto filter = LoadStr(str::HelpFileFilter);
    // The stored filter ends "||" as the old file dialogs wanted; wx takes it without the empty pair.
    auto wxFilter = ToWx(filter);
    // Every trailing '|' is removed; for example, "A|*.x||" becomes "A|*.x".
    while (wxFilter.EndsWith("|"))
        wxFilter.RemoveLast();
    wxFileDialog dialog(this, wxFileSelectorPromptStr, {}, {}, wxFilter, wxFD_OPEN);
    // SetValue, unlike ChangeValue, sends a text event, as typing the path would.
    if (dialog.ShowModal() == wxID_OK) Field(kHelpFileId)->SetValue(dialog.GetPath());
}

// ---- Output Pane

COutputPaneProperties::COutputPaneProperties(wxWindow* parent)
    : OptionsPage(parent, wxID_ANY)
{
    const int gap = FromDIP(4);
    // The face box is read-only, so only listed faces can be picked; LoadValues adds a stored face
    // that is missing from the list.
    auto faces = wxFontEnumerator::GetFacenames();
    faces.Sort();
    m_face = new wxComboBox(
        this, kFaceId, {}, wxDefaultPosition, FromDIP(wxSize(220, -1)), faces, wxCB_READONLY | wxCB_SORT);
    m_size = new wxComboBox(this, kSizeId, {}, wxDefaultPosition, FromDIP(wxSize(70, -1)));
    m_bold = new wxCheckBox(this, kBoldId, _("Bold"));
    m_background = new nw::html::ui::ColourPickerButton(this, kBackgroundId, nw::html::kColourDefault);
    m_text = new nw::html::ui::ColourPickerButton(this, kTextId, nw::html::kColourDefault);

    auto* grid = new wxFlexGridSizer(2, gap, gap * 2);
    grid->Add(new wxStaticText(this, wxID_ANY, _("Font:")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_face, 0, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, _("Size:")), 0, wxALIGN_CENTER_VERTICAL);
    auto* sizeRow = new wxBoxSizer(wxHORIZONTAL);
    sizeRow->Add(m_size, 0);
    sizeRow->Add(m_bold, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, gap * 3);
    grid->Add(sizeRow);
    grid->Add(new wxStaticText(this, wxID_ANY, _("Background:")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_background);
    grid->Add(new wxStaticText(this, wxID_ANY, _("Text:")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_text);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 0, wxALL, gap * 2);
    auto* explanation = new wxStaticText(this, 1352,
        _("The output pane shows the results of Find in Files, HTML Tidy and the user tools. "
          "Double-click a line, or press Enter on it, to open the file it names."));
    explanation->Wrap(FromDIP(420));
    sizer->Add(explanation, 0, wxALL, gap * 2);
    SetSizerAndFit(sizer);

    // Choosing a face refills the size list; FillSizes keeps the size text across the refill.
    m_face->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { FillSizes(); });
    // The corrected number goes back into the box at once, as typing it.
    m_size->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { CorrectSize(); });
    // Fills the size list at creation, before any face has been chosen.
    FillSizes();
}

void COutputPaneProperties::FillSizes()
{
    // Every face here scales; the list is the usual sizes, the box also takes any other.
    const wxString current = m_size->GetValue();
    // Clear also empties the box's text, so the text is saved first and put back with ChangeValue,
    // which does not start CorrectSize again.
    m_size->Clear();
    for (int size : { 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72 })
        m_size->Append(wxString::Format("%d", size));
    m_size->ChangeValue(current);
}

void COutputPaneProperties::CorrectSize()
{
    const wxString typed = m_size->GetValue();
    // An empty box or a lone minus sign is left alone, so the user can keep typing; otherwise it
    // would be rewritten at once.
    if (typed.empty() || typed == "-") return; // still being typed
    const wxString corrected = wxString::Format("%d", CorrectTypedFontSize(FromWx(typed)));
    if (corrected != typed) {
        // ChangeValue sends no text event, so the correction does not start itself again. The
        // caret goes to the end so typing continues after the digits.
        m_size->ChangeValue(corrected);
        m_size->SetInsertionPointEnd();
    }
}

void COutputPaneProperties::LoadValues(ISettingsStore& settings)
{
    const auto font = ZELGetOutputPaneFont(settings);
    const auto [background, text] = ZELGetOutputPaneColour(settings);
    wxString face = ToWx(font.face);
    // With no stored face, the face of a 10-point teletype-family font is used.
    if (face.empty()) face = wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE)).GetFaceName();
    // A stored face that is not installed is added to the list, so it stays selected and is
    // written back unchanged.
    if (m_face->FindString(face) == wxNOT_FOUND) m_face->Append(face);
    m_face->SetStringSelection(face);
    m_size->ChangeValue(wxString::Format("%d", font.size));
    m_bold->SetValue(ShowsBold(font.weight));
    m_background->SetValue(background);
    m_text->SetValue(text);
}

void COutputPaneProperties::StoreValues(ISettingsStore& settings)
{
    // Correcting first makes the box show the same number that gets stored.
    CorrectSize();
    OutputPaneFont font;
    // The face name is cut to kMaxFontFaceLength code units.
    font.face = FromWx(m_face->GetStringSelection()).substr(0, kMaxFontFaceLength);
    font.size = CorrectTypedFontSize(FromWx(m_size->GetValue()));
    font.weight = WeightOfBold(m_bold->GetValue());
    ZELSetOutputPaneFont(settings, font);
    // "Default" is the pane's own colour.
    auto colour = [](const nw::html::ui::ColourPickerButton* control, const SettingKey<std::int32_t>& key) {
        const auto value = control->Value();
        // A value that is not a real colour (the Default choice) is stored as the setting key's
        // default value.
        return nw::html::IsRealColour(value) ? value : static_cast<std::uint32_t>(key.defaultValue);
    };
    ZELSetOutputPaneColour(
        settings, colour(m_background, keys::OutputBackColour), colour(m_text, keys::OutputTextColour));
}

} // namespace nw::app::ui
