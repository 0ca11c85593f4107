// Message boxes, the workspace file dialog and the Pick Files dialog behind the workspace core's questions.
#include "workspace/ui/WorkspaceAskDialogs.h"

#include "base/core/StringTable.h"
#include "base/ui/AppServices.h"
#include "base/ui/WxPlacement.h"
#include "base/ui/WxString.h"
#include "documents/core/DocumentPath.h"
#include "workspace/core/WorkspaceStrings.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

namespace nw::workspace::ui
{
namespace
{

namespace ws = nw::workspace;
using nw::ui::FromWx;
using nw::ui::ToWx;

// Where the Pick Files dialog keeps its placement: a section of its own, one value.
constexpr std::u16string_view kPlacementValue = u"Position";

} // namespace

// Every trailing '|' is removed, so "text|pattern||" becomes "text|pattern".
wxString WorkspaceDialogFilter()
{
    wxString filter = ToWx(ws::WorkspaceText(ws::str::WorkspaceFilter));
    while (filter.EndsWith("|"))
        filter.RemoveLast();
    return filter;
}

// ---- Pick Files

WorkspacePickFilesDialog::WorkspacePickFilesDialog(
    wxWindow* parent, std::u16string_view caption, std::span<const std::u16string> items)
    : wxDialog(parent, wxID_ANY, ToWx(caption), wxDefaultPosition, wxDefaultSize,
        wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    wxArrayString rows;
    for (const auto& item : items)
        rows.Add(ToWx(item));
    // wxLB_EXTENDED lets several rows be chosen with Shift and Ctrl.
    m_list = new wxListBox(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(460, 260)), rows, wxLB_EXTENDED);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_list, 1, wxEXPAND | wxALL, FromDIP(8));
    sizer->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, FromDIP(8));
    SetSizerAndFit(sizer);
    // Escape ends the dialog as Cancel.
    SetEscapeId(wxID_CANCEL);
    // OK stays disabled while no row is selected.
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(!Chosen().empty()); }, wxID_OK);
    // A double-click confirms only when a row is selected.
    m_list->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) {
        if (!Chosen().empty()) EndModal(wxID_OK);
    });

    // When no placement is stored under kPickFilesPlacementName, the dialog is centred on its
    // parent.
    if (!nw::ui::RestoreWindowPlacement(
            *this, nw::ui::AppSettings(), ws::kPickFilesPlacementName, kPlacementValue, wxSize(51, 51)))
        CentreOnParent();
}

WorkspacePickFilesDialog::~WorkspacePickFilesDialog()
{
    // The placement is saved whether the dialog ended with OK or Cancel.
    nw::ui::SaveWindowPlacement(*this, nw::ui::AppSettings(), ws::kPickFilesPlacementName, kPlacementValue);
}

std::vector<std::size_t> WorkspacePickFilesDialog::Chosen() const
{
    wxArrayInt selections;
    m_list->GetSelections(selections);
    std::vector<std::size_t> chosen;
    // Negative indices are dropped, and sorting gives ascending list order whatever order
    // GetSelections reports.
    for (const int index : selections)
        if (index >= 0) chosen.push_back(static_cast<std::size_t>(index));
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

// ---- questions

ws::Answer WxWorkspaceAsk::Ask(const ws::WorkspaceQuestion& question)
{
    return m_ask.Ask(ws::ToQuestion(question));
}

ws::Answer WxWorkspaceAsk::AskWithCheckBox(
    const ws::WorkspaceQuestion& question, std::u16string_view checkBoxText, bool& checked)
{
    // The pointer lets the asker write the check box's state back into the caller's `checked`,
    // which outlives this call.
    auto asked = ws::ToQuestion(question);
    asked.checkBoxText = checkBoxText;
    asked.checked = &checked;
    return m_ask.Ask(asked);
}

std::optional<std::filesystem::path> WxWorkspaceAsk::ChooseWorkspaceFile(ws::FileDialogMode mode)
{
    const bool save = mode == ws::FileDialogMode::Save;
    // Saving prompts before overwriting; opening accepts only an existing file.
    wxFileDialog dialog(m_parent, save ? _("Save Workspace") : _("Open Workspace"), wxString(), wxString(),
        WorkspaceDialogFilter(), save ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    auto path = nw::documents::PathFromText(FromWx(dialog.GetPath()));
    // GTK's dialog adds no extension of its own.
    if (save && !path.has_extension()) path += u"." + std::u16string(ws::kWorkspaceExtension);
    return path;
}

void WxWorkspaceAsk::ReportError(std::u16string_view text)
{
    nw::Tell(m_ask, std::u16string(text), nw::AskIcon::Error);
}

std::optional<std::vector<std::size_t>> WxWorkspaceAsk::PickFiles(
    std::u16string_view caption, std::span<const std::u16string> items)
{
    WorkspacePickFilesDialog dialog(m_parent, caption, items);
    // Cancel and an empty choice both give nullopt, so a caller never receives an empty list.
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    auto chosen = dialog.Chosen();
    if (chosen.empty()) return std::nullopt;
    return chosen;
}

} // namespace nw::workspace::ui
