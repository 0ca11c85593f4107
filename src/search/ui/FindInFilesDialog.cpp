// The Find In Files dialog: layout, the combo boxes' histories, the boxes' rules from the model,
// the building-block menu and the folder browser.
#include "search/ui/FindInFilesDialog.h"

#include "base/core/StringTable.h"
#include "base/ui/Shell.h"
#include "base/ui/WxString.h"
#include "search/core/FileSearchJob.h"
#include "search/core/SearchStrings.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dirdlg.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>

namespace nw::search::ui
{

using nw::ui::FromWx;
using nw::ui::ToWx;

namespace
{

// The building-block menu ids start above wxID_HIGHEST so they cannot clash with the dialog's own
// ids. Block i gets kRegexMenuFirst + i.
constexpr int kRegexMenuFirst = wxID_HIGHEST + 1;
// This is only the upper width limit for resizing. When the fitted design is already wider, the
// design width wins.
constexpr int kMaxDialogWidth = 1024;

// wx counts positions in its own characters (UTF-32 code points on Linux, UTF-16 units on Windows);
// the model counts UTF-16 units.
std::size_t Utf16Offset(const wxString& text, long position)
{
    // A negative or past-the-end position maps to the full UTF-16 length, which is the end of the
    // text. Example: "a😀b" on Linux has wx length 3. Position 2 gives Left(2) = "a😀", which is 3
    // UTF-16 units.
    if (position < 0 || static_cast<std::size_t>(position) >= text.length()) return FromWx(text).size();
    return FromWx(text.Left(static_cast<std::size_t>(position))).size();
}

// This is the reverse of Utf16Offset: the offset is clamped to the text size, and the wx length of
// that prefix is returned. Example: offset 3 in "a😀b" takes the prefix "a😀", which has wx length 2
// on Linux.
long WxPosition(std::u16string_view text, std::size_t offset)
{
    return static_cast<long>(ToWx(text.substr(0, std::min(offset, text.size()))).length());
}

// FillCombo decides the items and which one is selected. When none is selected, the field text is
// set with ChangeValue, which sends no text event.
void Fill(wxComboBox* combo, const std::vector<std::u16string>& history, std::u16string_view field)
{
    const ComboFill fill = FillCombo(history, field);
    wxArrayString items;
    for (const auto& item : fill.items)
        items.push_back(ToWx(item));
    combo->Set(items);
    if (fill.selected != ComboFill::npos)
        combo->SetSelection(static_cast<int>(fill.selected));
    else
        combo->ChangeValue(ToWx(field));
}

} // namespace

FindInFilesDialog::FindInFilesDialog(
    wxWindow* parent, FindInFilesSettings edited, const FindDialogEnvironment& env)
    : wxDialog(parent, wxID_ANY, "Find In Files", wxDefaultPosition, wxDefaultSize,
        wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
    , m_edited(std::move(edited))
    , m_env(env)
    , m_report([](const wxString& text) { nw::Tell(nw::ui::Shell().Ask(), nw::ui::FromWx(text)); })
{
    RegisterSearchStrings();
    m_state = StartFindDialog(m_edited, m_env);
    BuildLayout();
    FillCombos();
    ShowState();
    CentreOnParent();
}

void FindInFilesDialog::BuildLayout()
{
    const auto label = [this](int id, const wxString& text) { return new wxStaticText(this, id, text); };
    const auto combo = [this](int id) {
        return new wxComboBox(
            this, id, "", wxDefaultPosition, FromDIP(wxSize(320, -1)), 0, nullptr, wxCB_DROPDOWN);
    };
    m_findWhat = combo(ctl::FindWhat);
    m_fileTypes = combo(ctl::FileTypes);
    m_folder = combo(ctl::Folder);
    // Clicking the building-block button takes the focus away and the selection with it. Saving
    // the range here lets InsertRegexBlock replace exactly what the user had selected.
    m_findWhat->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        m_findWhat->GetSelection(&m_findSelFrom, &m_findSelTo);
        event.Skip();
    });

    auto* regexButton
        = new wxButton(this, ctl::RegexMenu, ">", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    regexButton->SetToolTip("Regular expression building blocks");
    regexButton->Bind(wxEVT_BUTTON, &FindInFilesDialog::OnRegexMenu, this);
    auto* browse = new wxButton(this, ctl::Browse, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    browse->Bind(wxEVT_BUTTON, &FindInFilesDialog::OnBrowse, this);
    auto* fileTypesLabel = label(ctl::FileTypesLabel, "In files/file types:");
    auto* folderLabel = label(ctl::FolderLabel, "In Folder:");
    // These five controls are enabled and disabled together by ShowState, following
    // locationEnabled.
    m_location = { fileTypesLabel, m_fileTypes, folderLabel, m_folder, browse };

    // The grid has three columns: label, field and button. Only the field column grows with the
    // dialog.
    auto* fields = new wxFlexGridSizer(3, FromDIP(wxSize(6, 6)));
    fields->AddGrowableCol(1);
    fields->Add(label(wxID_ANY, "Find What:"), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(m_findWhat, 1, wxEXPAND);
    fields->Add(regexButton, 0, wxEXPAND);
    fields->Add(fileTypesLabel, 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(m_fileTypes, 1, wxEXPAND);
    // The file-types row has no button, so an empty cell keeps the folder row starting in the
    // first column.
    fields->AddSpacer(0);
    fields->Add(folderLabel, 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(m_folder, 1, wxEXPAND);
    fields->Add(browse, 0, wxEXPAND);

    // Both sections widen with the dialog; their boxes are children of the static box, as wx asks.
    const auto section = [this](int id, const wxString& text) {
        return new wxStaticBoxSizer(new wxStaticBox(this, id, text), wxVERTICAL);
    };
    // Each box is recorded with the FindDialogState member it mirrors. ReadBoxes, ShowState and
    // BoxStates walk only this list, so a new box needs nothing beyond a call here.
    const auto addBox
        = [this](wxStaticBoxSizer* sizer, int id, const wxString& text, BoxState FindDialogState::*state) {
              auto* box = new wxCheckBox(sizer->GetStaticBox(), id, text);
              sizer->Add(box, 0, wxALL, FromDIP(3));
              m_boxes.push_back({ box, state });
              return box;
          };
    auto* scope = section(ctl::ScopeLabel, "Scope");
    addBox(scope, ctl::AllOpenFiles, "Look In All Open Files", &FindDialogState::allOpenFiles);
    addBox(scope, ctl::ActiveFile, "Look In Active File", &FindDialogState::activeFile);
    addBox(scope, ctl::ProjectFiles, "Look In Current Project Files", &FindDialogState::projectFiles);
    addBox(scope, ctl::ActiveFileFolder, "Look In Active File Folder", &FindDialogState::activeFileFolder);
    addBox(scope, ctl::Subfolders, "Look In Subfolders", &FindDialogState::subfolders);
    auto* options = section(ctl::OptionsLabel, "Options");
    // Match Case has no fixed id, so it is reached through the kept pointer rather than by id.
    m_matchCase = addBox(options, wxID_ANY, "Match Case", &FindDialogState::matchCase);
    addBox(options, ctl::WholeWords, "Match Whole Words Only", &FindDialogState::wholeWords);
    addBox(options, ctl::RegularExpression, "Regular Expression", &FindDialogState::regularExpression);
    // A single handler serves every check box. ClickBox tells the boxes apart by the event id.
    Bind(wxEVT_CHECKBOX, &FindInFilesDialog::OnBoxClicked, this);

    auto* sections = new wxBoxSizer(wxHORIZONTAL);
    sections->Add(scope, 1, wxEXPAND | wxRIGHT, FromDIP(8));
    sections->Add(options, 1, wxEXPAND);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(fields, 0, wxEXPAND);
    left->Add(sections, 0, wxEXPAND | wxTOP, FromDIP(10));

    auto* find = new wxButton(this, wxID_OK, "Find");
    find->SetDefault();
    // As the affirmative id, Find runs TransferDataFromWindow before the dialog closes. Escape
    // maps to Cancel.
    SetAffirmativeId(wxID_OK);
    SetEscapeId(wxID_CANCEL);
    m_helpButton = new wxButton(this, wxID_HELP, "Help");
    m_helpButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (m_help) m_help();
    });
    // Both buttons start disabled. Their setters enable them only when a handler is given.
    m_helpButton->Disable();
    m_advancedButton = new wxButton(this, ctl::Advanced, "Advanced Search Features...");
    m_advancedButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (m_advanced) m_advanced();
    });
    m_advancedButton->Disable();
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    for (auto* button : { find, new wxButton(this, wxID_CANCEL, "Cancel"), m_helpButton })
        buttons->Add(button, 0, wxEXPAND | wxBOTTOM, FromDIP(4));
    // The stretch spacer keeps Find, Cancel and Help at the top and pushes Advanced to the bottom.
    buttons->AddStretchSpacer();
    buttons->Add(m_advancedButton, 0, wxEXPAND);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(left, 1, wxEXPAND | wxALL, FromDIP(10));
    top->Add(buttons, 0, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, FromDIP(10));
    // The dialog is fitted to its contents before the design size is read below.
    SetSizerAndFit(top);
    // Wider only: the design size is the minimum, and the height never changes.
    const wxSize design = GetSize();
    // Example: a 700×400 design can grow between 700 and 1024 wide, while its height stays at 400.
    SetSizeHints(design, wxSize(std::max(design.x, kMaxDialogWidth), design.y));
}

void FindInFilesDialog::FillCombos()
{
    Fill(m_findWhat, m_edited.findHistory, m_edited.findText);
    Fill(m_fileTypes, m_edited.filterHistory, m_edited.fileTypes);
    Fill(m_folder, m_edited.folderHistory, m_edited.folders);
}

void FindInFilesDialog::SetAdvancedSearchHandler(std::function<void()> handler)
{
    m_advanced = std::move(handler);
    // Passing an empty function disables the button again.
    m_advancedButton->Enable(static_cast<bool>(m_advanced));
}

void FindInFilesDialog::SetHelpHandler(std::function<void()> handler)
{
    m_help = std::move(handler);
    m_helpButton->Enable(static_cast<bool>(m_help));
}

// The checked and enabled flags come from the widgets, not from m_state. The folder box stands in
// for the whole location group.
FindDialogState FindInFilesDialog::BoxStates() const
{
    FindDialogState state = m_state;
    for (const auto& [box, member] : m_boxes)
        state.*member = BoxState { box->IsEnabled(), box->GetValue() };
    state.locationEnabled = m_folder->IsEnabled();
    return state;
}

// Only the checked flags are copied. The enabled flags stay as the model last set them.
void FindInFilesDialog::ReadBoxes()
{
    for (const auto& [box, member] : m_boxes)
        (m_state.*member).checked = box->GetValue();
}

// wxCheckBox::SetValue sends no wxEVT_CHECKBOX, so showing the state never triggers OnBoxClicked
// again.
void FindInFilesDialog::ShowState()
{
    for (const auto& [box, member] : m_boxes) {
        box->SetValue((m_state.*member).checked);
        box->Enable((m_state.*member).enabled);
    }
    for (auto* control : m_location)
        control->Enable(m_state.locationEnabled);
}

// The click just made is read into m_state first, so ClickBox applies its rules to it. ShowState
// then reflects any boxes the rules unchecked or disabled.
void FindInFilesDialog::OnBoxClicked(wxCommandEvent& event)
{
    ReadBoxes();
    ClickBox(m_state, event.GetId(), m_env);
    ShowState();
}

void FindInFilesDialog::InsertRegexBlock(std::size_t index)
{
    const auto blocks = RegexBuildingBlocks();
    if (index >= blocks.size()) return;
    const wxString current = m_findWhat->GetValue();
    const std::size_t end = FromWx(current).size();
    // A negative saved position means there is no selection, so the block goes at the end.
    // Example: "ab" with nothing saved gives from = to = 2, and the block is appended.
    const std::size_t from = m_findSelFrom < 0 ? end : Utf16Offset(current, m_findSelFrom);
    const std::size_t to = m_findSelTo < 0 ? end : Utf16Offset(current, m_findSelTo);
    const InsertedBlock inserted = InsertBuildingBlock(FromWx(current), from, to, blocks[index]);

    // Focus first: GTK selects an entry's whole text when it takes the focus, which would hide the caret.
    m_findWhat->SetFocus();
    m_findWhat->ChangeValue(ToWx(inserted.text));
    // The caret is also stored as the saved selection, so a second insertion lands after the first
    // one without a focus change.
    const long caret = WxPosition(inserted.text, inserted.caret);
    m_findWhat->SetInsertionPoint(caret);
    m_findSelFrom = m_findSelTo = caret;

    // Checked as if clicked, so "Match Whole Words Only" follows the rule of the pattern box; a
    // pattern with whole words still on is a state the rules never allow otherwise.
    ReadBoxes();
    // The box is set checked before ClickBox, just as a real click would leave it.
    m_state.regularExpression.checked = true;
    ClickBox(m_state, ctl::RegularExpression, m_env);
    ShowState();
}

void FindInFilesDialog::OnRegexMenu(wxCommandEvent& event)
{
    const auto blocks = RegexBuildingBlocks();
    wxMenu menu;
    for (std::size_t i = 0; i < blocks.size(); ++i)
        menu.Append(kRegexMenuFirst + static_cast<int>(i), ToWx(blocks[i].label));
    auto* button = static_cast<wxWindow*>(event.GetEventObject());
    // This finds the button's bottom-left corner on screen and converts it back to dialog client
    // coordinates, which the popup position expects.
    const wxPoint below = ScreenToClient(button->ClientToScreen(wxPoint(0, button->GetSize().y)));
    const int chosen = GetPopupMenuSelectionFromUser(menu, below);
    // A dismissed menu returns an id outside this range, so nothing is inserted.
    if (chosen >= kRegexMenuFirst && chosen < kRegexMenuFirst + static_cast<int>(blocks.size()))
        InsertRegexBlock(static_cast<std::size_t>(chosen - kRegexMenuFirst));
}

void FindInFilesDialog::OnBrowse(wxCommandEvent&)
{
    // The box may list several folders: the browser starts at the first.
    const auto folders = SplitFolderList(FromWx(m_folder->GetValue()));
    // Existing folders only, which also leaves out the new-folder button.
    wxDirDialog browser(this, ToWx(LoadStr(str::SelectFolderTitle)),
        folders.empty() ? wxString() : ToWx(folders[0]), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    // The chosen path replaces the whole box, including any other folders it listed.
    if (browser.ShowModal() == wxID_OK) m_folder->ChangeValue(browser.GetPath());
}

bool FindInFilesDialog::TransferDataFromWindow()
{
    // The settings are edited on a copy, so a failed check leaves m_edited unchanged while m_state
    // still holds the boxes just read.
    FindInFilesSettings edited = m_edited;
    edited.findText = FromWx(m_findWhat->GetValue());
    edited.fileTypes = FromWx(m_fileTypes->GetValue());
    edited.folders = FromWx(m_folder->GetValue());
    ReadBoxes();
    // The problem is shown, and returning false keeps the dialog open for correction.
    if (const auto problem = ValidateFindDialog(edited, m_state)) {
        m_report(ToWx(*problem));
        return false;
    }
    CommitFindDialog(edited, m_state);
    m_edited = std::move(edited);
    return true;
}

} // namespace nw::search::ui
