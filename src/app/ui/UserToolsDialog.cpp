// The user tools dialog: a list with its buttons beside the fields of the selected tool.
#include "app/ui/UserToolsDialog.h"

#include "app/core/OutputNavigation.h"
#include "base/ui/Shell.h"
#include "base/ui/WxString.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace nw::app::ui
{

using nw::ui::FromWx;
using nw::ui::ToWx;

namespace
{

// The placeholders offered by the "$()" button, in menu order: entry i gets the id
// kPlaceholderMenuFirst + i, so "$(Line)" at index 5 is wxID_HIGHEST + 6.
constexpr std::u16string_view kPlaceholders[] = { u"$(FilePath)", u"$(FileDir)", u"$(FileName)",
    u"$(FileTitle)", u"$(FileExt)", u"$(Line)", u"$(Column)", u"$(SelText)" };
// The ids start above wxID_HIGHEST, the last id wx reserves for itself, so the popup's items
// cannot clash with the stock ids of the dialog's buttons.
constexpr int kPlaceholderMenuFirst = wxID_HIGHEST + 1;

} // namespace

// The dialog edits its own copy of the tools; ConfigureUserTools reads the result through Tools()
// only after OK, so Cancel leaves the stored list untouched.
UserToolsDialog::UserToolsDialog(wxWindow* parent, std::vector<UserTool> tools)
    : wxDialog(parent, wxID_ANY, _("Configure Tools"), wxDefaultPosition, wxDefaultSize,
        wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
    , m_tools(std::move(tools))
    , m_report([](const wxString& text) { nw::Tell(nw::ui::Shell().Ask(), nw::ui::FromWx(text)); })
{
    // Tools beyond kMaxUserTools are dropped here, so the rule that Add is enabled only below the
    // limit holds from the first refresh.
    if (m_tools.size() > kMaxUserTools) m_tools.resize(kMaxUserTools);
    // BuildLayout must run first: RefreshList, SelectTool and UpdateButtons all use the list, the
    // buttons and m_fields it creates.
    BuildLayout();
    RefreshList();
    SelectTool(m_tools.empty() ? wxNOT_FOUND : 0);
}

void UserToolsDialog::BuildLayout()
{
    // Each text field is capped at kMaxToolFieldLength and writes back into the selected tool on
    // every change. It also joins m_fields, so UpdateButtons enables it only while a tool is
    // selected.
    const auto addText = [this](wxWindow* parent, long style = 0) {
        auto* text = new wxTextCtrl(parent, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, style);
        text->SetMaxLength(kMaxToolFieldLength);
        text->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { StoreSelected(); });
        m_fields.push_back(text);
        return text;
    };
    // The group spins run from -1 to kMaxOutputGroup and start at 0; -1 stands for "no group", as
    // the hint below tells the user.
    const auto addGroup = [this](wxWindow* parent) {
        auto* spin = new wxSpinCtrl(
            parent, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, -1, kMaxOutputGroup, 0);
        spin->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent&) { StoreSelected(); });
        m_fields.push_back(spin);
        return spin;
    };

    // The list and its buttons.
    m_list = new wxListBox(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(180, 240)));
    // A click in the list shows that tool's fields. Edits were already stored as they were typed,
    // so nothing is lost on the switch.
    m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& e) { SelectTool(e.GetSelection()); });
    m_add = new wxButton(this, wxID_ADD, _("&Add"));
    m_remove = new wxButton(this, wxID_REMOVE, _("&Remove"));
    m_up = new wxButton(this, wxID_UP, _("Move &Up"));
    m_down = new wxButton(this, wxID_DOWN, _("Move &Down"));
    m_add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddTool(); });
    m_remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RemoveTool(); });
    m_up->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MoveTool(-1); });
    m_down->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MoveTool(1); });
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    for (auto* button : { m_add, m_remove, m_up, m_down })
        buttons->Add(button, 0, wxEXPAND | wxBOTTOM, FromDIP(4));
    auto* left = new wxBoxSizer(wxHORIZONTAL);
    left->Add(m_list, 1, wxEXPAND | wxRIGHT, FromDIP(6));
    left->Add(buttons, 0);

    // The fields of the selected tool.
    m_name = addText(this);
    m_program = addText(this);
    m_arguments = addText(this);
    m_folder = addText(this);
    m_capture = new wxCheckBox(this, wxID_ANY, _("&Capture output in the output pane"));
    m_capture->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { StoreSelected(); });
    // The check box joins m_fields like the text fields, so it is disabled while nothing is
    // selected.
    m_fields.push_back(m_capture);
    m_pattern = addText(this);
    m_fileGroup = addGroup(this);
    m_lineGroup = addGroup(this);
    m_columnGroup = addGroup(this);

    auto* browseProgram
        = new wxButton(this, wxID_ANY, _("..."), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    auto* placeholders
        = new wxButton(this, wxID_ANY, _("$()"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    auto* browseFolder
        = new wxButton(this, wxID_ANY, _("..."), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    browseProgram->Bind(wxEVT_BUTTON, &UserToolsDialog::OnBrowseProgram, this);
    placeholders->Bind(wxEVT_BUTTON, &UserToolsDialog::OnInsertPlaceholder, this);
    browseFolder->Bind(wxEVT_BUTTON, &UserToolsDialog::OnBrowseFolder, this);
    // The three small buttons also join m_fields, so browsing or inserting a placeholder is
    // impossible without a selected tool to receive the result.
    for (auto* button : { browseProgram, placeholders, browseFolder })
        m_fields.push_back(button);

    // Three columns: label, field, and an extra button or spacer. Only column 1, the fields, grows
    // when the dialog is resized.
    auto* grid = new wxFlexGridSizer(3, FromDIP(wxSize(6, 6)));
    grid->AddGrowableCol(1);
    // Each row fills all three cells, adding a zero spacer when there is no extra button, so the
    // next label starts again in column 0.
    const auto row = [this, grid](const wxString& label, wxWindow* field, wxWindow* extra) {
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(field, 1, wxEXPAND);
        if (extra)
            grid->Add(extra, 0);
        else
            grid->AddSpacer(0);
    };
    row(_("&Name:"), m_name, nullptr);
    row(_("&Program:"), m_program, browseProgram);
    row(_("Ar&guments:"), m_arguments, placeholders);
    row(_("&Folder:"), m_folder, browseFolder);
    // The capture check box sits in the field column: an empty label cell before it and an empty
    // third cell after it keep the grid aligned.
    grid->AddSpacer(0);
    grid->Add(m_capture);
    grid->AddSpacer(0);
    row(_("Output &pattern:"), m_pattern, nullptr);
    auto* groups = new wxBoxSizer(wxHORIZONTAL);
    for (const auto& [label, spin] : { std::pair { _("File"), m_fileGroup },
             std::pair { _("Line"), m_lineGroup }, std::pair { _("Column"), m_columnGroup } }) {
        groups->Add(
            new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(4));
        groups->Add(spin, 0, wxRIGHT, FromDIP(10));
    }
    grid->Add(new wxStaticText(this, wxID_ANY, _("Groups:")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(groups);
    grid->AddSpacer(0);
    auto* hint = new wxStaticText(this, wxID_ANY,
        _("Groups count the pattern's parentheses from 0; -1 means none. Without a folder "
          "the tool runs in the document's folder."));
    hint->Wrap(FromDIP(380));

    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(grid, 0, wxEXPAND);
    right->Add(hint, 0, wxTOP, FromDIP(8));

    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(left, 0, wxEXPAND | wxRIGHT, FromDIP(12));
    body->Add(right, 1, wxEXPAND);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(body, 1, wxEXPAND | wxALL, FromDIP(10));
    top->Add(
        CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(10));
    SetSizerAndFit(top);
    SetEscapeId(wxID_CANCEL);
}

void UserToolsDialog::RefreshList()
{
    wxArrayString names;
    for (const auto& tool : m_tools)
        names.push_back(ToWx(tool.name));
    m_list->Set(names);
    // Set replaces all entries and drops the list's selection, so the current selection is applied
    // again afterwards.
    if (m_selection != wxNOT_FOUND) m_list->SetSelection(m_selection);
    UpdateButtons();
}

void UserToolsDialog::UpdateButtons()
{
    const bool selected = m_selection != wxNOT_FOUND;
    // Add stays enabled only below kMaxUserTools, whether or not a tool is selected.
    m_add->Enable(m_tools.size() < kMaxUserTools);
    m_remove->Enable(selected);
    m_up->Enable(selected && m_selection > 0);
    // Down needs a tool below the selection: with 3 tools and selection 2, 2 + 1 < 3 is false, so
    // it is disabled.
    m_down->Enable(selected && m_selection + 1 < static_cast<int>(m_tools.size()));
    for (auto* field : m_fields)
        field->Enable(selected);
}

void UserToolsDialog::SelectTool(int index)
{
    // Any index outside the list, wxNOT_FOUND included, clears the selection, and the fields then
    // show an empty tool.
    m_selection = index >= 0 && index < static_cast<int>(m_tools.size()) ? index : wxNOT_FOUND;
    if (m_selection != wxNOT_FOUND)
        m_list->SetSelection(m_selection);
    else
        m_list->SetSelection(wxNOT_FOUND);
    ShowSelected();
    UpdateButtons();
}

void UserToolsDialog::ShowSelected()
{
    // While this flag is set, StoreSelected returns at once, so an event raised while the fields
    // are being filled cannot write a half-updated tool back.
    m_showing = true;
    const UserTool empty;
    const auto& tool = m_selection != wxNOT_FOUND ? m_tools[static_cast<std::size_t>(m_selection)] : empty;
    m_name->ChangeValue(ToWx(tool.name));
    m_program->ChangeValue(ToWx(tool.program));
    m_arguments->ChangeValue(ToWx(tool.arguments));
    m_folder->ChangeValue(ToWx(tool.folder));
    m_capture->SetValue(tool.captureOutput);
    m_pattern->ChangeValue(ToWx(tool.pattern));
    m_fileGroup->SetValue(tool.fileGroup);
    m_lineGroup->SetValue(tool.lineGroup);
    m_columnGroup->SetValue(tool.columnGroup);
    m_showing = false;
}

void UserToolsDialog::StoreSelected()
{
    if (m_showing || m_selection == wxNOT_FOUND) return;
    auto& tool = m_tools[static_cast<std::size_t>(m_selection)];
    // Only a rename rewrites the list entry, so edits in the other fields leave the list box
    // alone.
    const bool renamed = tool.name != FromWx(m_name->GetValue());
    tool.name = FromWx(m_name->GetValue());
    tool.program = FromWx(m_program->GetValue());
    tool.arguments = FromWx(m_arguments->GetValue());
    tool.folder = FromWx(m_folder->GetValue());
    tool.captureOutput = m_capture->GetValue();
    tool.pattern = FromWx(m_pattern->GetValue());
    tool.fileGroup = m_fileGroup->GetValue();
    tool.lineGroup = m_lineGroup->GetValue();
    tool.columnGroup = m_columnGroup->GetValue();
    if (renamed) m_list->SetString(static_cast<unsigned>(m_selection), m_name->GetValue());
}

void UserToolsDialog::AddTool()
{
    UserTool tool;
    tool.name = FromWx(_("New Tool"));
    // AddUserTool returns the new tool's index, or nothing when no tool can be added; in that case
    // the dialog stays as it was.
    if (const auto index = AddUserTool(m_tools, std::move(tool))) {
        // The selection is set before RefreshList so that the refreshed list already marks the new
        // entry. The name is then focused and selected, so typing replaces "New Tool".
        m_selection = static_cast<int>(*index);
        RefreshList();
        SelectTool(m_selection);
        m_name->SetFocus();
        m_name->SelectAll();
    }
}

void UserToolsDialog::RemoveTool()
{
    if (m_selection == wxNOT_FOUND) return;
    // RemoveUserTool gives the index to select next, or nothing once the list is empty; the empty
    // case clears the selection and disables the fields.
    const auto next = RemoveUserTool(m_tools, static_cast<std::size_t>(m_selection));
    m_selection = next ? static_cast<int>(*next) : wxNOT_FOUND;
    RefreshList();
    SelectTool(m_selection);
}

void UserToolsDialog::MoveTool(int delta)
{
    if (m_selection == wxNOT_FOUND) return;
    // MoveUserTool returns the moved tool's new index, so the selection follows the tool rather
    // than staying at its old position.
    m_selection = static_cast<int>(MoveUserTool(m_tools, static_cast<std::size_t>(m_selection), delta));
    RefreshList();
    SelectTool(m_selection);
}

bool UserToolsDialog::TransferDataFromWindow()
{
    // The fields are stored once more before checking. On the first problem the faulty tool is
    // selected and the problem is reported, and returning false keeps the dialog open.
    StoreSelected();
    if (const auto problem = FirstToolProblem(m_tools)) {
        SelectTool(static_cast<int>(problem->index));
        m_report(ToWx(problem->text));
        return false;
    }
    return true;
}

void UserToolsDialog::OnBrowseProgram(wxCommandEvent&)
{
    wxFileDialog dialog(this, _("Choose the program"), "", m_program->GetValue(),
        wxFileSelectorDefaultWildcardStr, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // SetValue, unlike ChangeValue, sends wxEVT_TEXT, so the chosen path also reaches the tool
    // through StoreSelected.
    if (dialog.ShowModal() == wxID_OK) m_program->SetValue(dialog.GetPath());
}

void UserToolsDialog::OnBrowseFolder(wxCommandEvent&)
{
    wxDirDialog dialog(this, _("Choose the working folder"), m_folder->GetValue());
    if (dialog.ShowModal() == wxID_OK) m_folder->SetValue(dialog.GetPath());
}

void UserToolsDialog::OnInsertPlaceholder(wxCommandEvent&)
{
    wxMenu menu;
    for (std::size_t i = 0; i < std::size(kPlaceholders); ++i)
        menu.Append(kPlaceholderMenuFirst + static_cast<int>(i), ToWx(kPlaceholders[i]));
    // A dismissed popup returns an id outside the placeholder range, and the range check below
    // then inserts nothing.
    const int chosen = GetPopupMenuSelectionFromUser(menu);
    if (chosen < kPlaceholderMenuFirst
        || chosen >= kPlaceholderMenuFirst + static_cast<int>(std::size(kPlaceholders)))
        return;
    // WriteText inserts at the caret, replacing any selected text, and its text event stores the
    // new arguments in the tool.
    m_arguments->WriteText(ToWx(kPlaceholders[static_cast<std::size_t>(chosen - kPlaceholderMenuFirst)]));
}

bool ConfigureUserTools(wxWindow* parent, ISettingsStore& store)
{
    // The tools are saved only after OK; the return value tells the caller whether anything was
    // saved.
    UserToolsDialog dialog(parent, LoadUserTools(store));
    if (dialog.ShowModal() != wxID_OK) return false;
    SaveUserTools(store, dialog.Tools());
    return true;
}

} // namespace nw::app::ui
