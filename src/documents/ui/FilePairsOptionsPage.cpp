// The File Pairs page: a report list over the page model, two edits and three buttons.
#include "documents/ui/FilePairsOptionsPage.h"

#include "base/ui/Shell.h"
#include "base/ui/WxString.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace nw::documents::ui
{
namespace
{

using nw::ui::FromWx;
using nw::ui::ToWx;

wxString Text(StrId id)
{
    return ToWx(FilePairsPageText(id));
}

} // namespace

// The `table` provider is stored and called only when values are loaded or stored. The list rows
// mirror the model's rows by index.
CFilePairsOptions::CFilePairsOptions(wxWindow* parent, std::function<FilePairsTable*()> table, IAsk& ask)
    : OptionsPage(parent, wxID_ANY)
    , m_table(std::move(table))
    , m_ask(ask)
{
    const int gap = FromDIP(6);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* description = new wxStaticText(this, 1487, Text(str::PairsDescription));
    description->Wrap(FromDIP(420));
    top->Add(description, 0, wxEXPAND | wxBOTTOM, gap);

    m_list = new wxListCtrl(this, kListId, wxDefaultPosition, FromDIP(wxSize(420, 160)),
        wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_NO_SORT_HEADER);
    m_list->AppendColumn(Text(str::PairsExtensionColumn), wxLIST_FORMAT_LEFT, FromDIP(80));
    m_list->AppendColumn(Text(str::PairsFilesColumn), wxLIST_FORMAT_LEFT, FromDIP(330));
    top->Add(m_list, 1, wxEXPAND);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, kAddId, _("Add")), 0, wxLEFT, gap);
    buttons->Add(new wxButton(this, kDeleteId, _("Delete")), 0, wxLEFT, gap);
    buttons->Add(new wxButton(this, kResetId, _("Reset All")), 0, wxLEFT, gap);
    top->Add(buttons, 0, wxEXPAND | wxTOP | wxBOTTOM, gap);

    // The two cue texts appear as hints while the edits are empty.
    const auto [keyHint, lookupHint] = FilePairsCueBanners();
    // Two columns, labels and edits, and only the edit column grows.
    auto* edits = new wxFlexGridSizer(2, gap, gap);
    edits->AddGrowableCol(1);
    m_key = new wxTextCtrl(this, kKeyEditId);
    m_key->SetHint(ToWx(keyHint));
    m_lookup = new wxTextCtrl(this, kLookupEditId);
    m_lookup->SetHint(ToWx(lookupHint));
    edits->Add(new wxStaticText(this, kKeyLabelId, _("Key Extension:")), 0, wxALIGN_CENTER_VERTICAL);
    edits->Add(m_key, 1, wxEXPAND);
    edits->Add(new wxStaticText(this, kLookupLabelId, _("Lookup Extensions:")), 0, wxALIGN_CENTER_VERTICAL);
    edits->Add(m_lookup, 1, wxEXPAND);
    top->Add(edits, 0, wxEXPAND);
    SetSizer(top);

    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, &CFilePairsOptions::OnItemSelected, this);
    // A click on the list's empty area clears the selection; see OnListClick.
    m_list->Bind(wxEVT_LEFT_DOWN, &CFilePairsOptions::OnListClick, this);
    // The columns keep the list's width: the second takes what the first leaves.
    m_list->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        // For example, a client width of 420 with a first column of 80 sets the second column to
        // 340. A remainder of 20 or less leaves the column as it is.
        const int rest = m_list->GetClientSize().x - m_list->GetColumnWidth(0);
        if (rest > 20) m_list->SetColumnWidth(1, rest);
    });
    // Typing in the key edit updates the model's selected row. Column 0 is then set from the
    // model's stored key, which can differ from the typed text, while column 1 below takes the
    // typed text as it stands.
    m_key->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        // Changes are ignored while the page is filling the controls itself.
        if (m_updating) return;
        m_model.KeyEdited(FromWx(m_key->GetValue()));
        if (m_model.Selected() >= 0)
            m_list->SetItem(m_model.Selected(), 0,
                ToWx(m_model.Rows()[static_cast<std::size_t>(m_model.Selected())].key));
    });
    m_lookup->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (m_updating) return;
        m_model.LookupEdited(FromWx(m_lookup->GetValue()));
        if (m_model.Selected() >= 0) m_list->SetItem(m_model.Selected(), 1, m_lookup->GetValue());
    });
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // After adding, the list is rebuilt from the model and the key edit takes the focus
            // for the new row.
            m_model.Add();
            FillList();
            m_key->SetFocus();
        },
        kAddId);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // The model chooses which row is selected after the delete, and the refill shows that
            // choice.
            m_model.Delete();
            FillList();
        },
        kDeleteId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { ResetAll(); }, kResetId);
}

// The settings store is not used. The model opens on the program's table, or on an empty table
// when the provider is missing or returns null.
void CFilePairsOptions::LoadValues(ISettingsStore&)
{
    const FilePairsTable* table = m_table ? m_table() : nullptr;
    m_model.Open(table ? *table : FilePairsTable {});
    FillList();
}

// Rebuilds every list row from the model, with m_updating set so the selection events the list
// raises meanwhile are ignored. It then shows the model's selection.
void CFilePairsOptions::FillList()
{
    m_updating = true;
    m_list->DeleteAllItems();
    for (const auto& row : m_model.Rows()) {
        const long item = m_list->InsertItem(m_list->GetItemCount(), ToWx(row.key));
        m_list->SetItem(item, 1, ToWx(row.lookup));
    }
    m_updating = false;
    ShowSelection();
}

// Pushes the model's selection into the list, the edits and the enabled states. m_updating is held
// for the whole time.
void CFilePairsOptions::ShowSelection()
{
    m_updating = true;
    const int selected = m_model.Selected();
    if (selected >= 0) {
        m_list->SetItemState(selected, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        m_list->EnsureVisible(selected);
    } else {
        // With no selection in the model, every selected list item is unselected. GetNextItem
        // returns -1 when none is left.
        for (long item = -1;
             (item = m_list->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1;)
            m_list->SetItemState(item, 0, wxLIST_STATE_SELECTED);
    }
    // ChangeValue sets the text without raising a text event.
    m_key->ChangeValue(ToWx(m_model.KeyText()));
    m_lookup->ChangeValue(ToWx(m_model.LookupText()));
    // The labels, edits and Delete button are enabled only when the model allows editing.
    const bool enable = m_model.EditsEnabled();
    for (const int id : { kKeyLabelId, kLookupLabelId, kKeyEditId, kLookupEditId, kDeleteId })
        if (auto* window = FindWindow(id)) window->Enable(enable);
    m_updating = false;
}

void CFilePairsOptions::OnItemSelected(wxListEvent& event)
{
    if (m_updating) return;
    m_model.Select(static_cast<int>(event.GetIndex()));
    ShowSelection();
}

void CFilePairsOptions::OnListClick(wxMouseEvent& event)
{
    // The click is skipped on so the list still handles it. A click that hits no item clears the
    // model's selection.
    event.Skip();
    int flags = 0;
    if (m_list->HitTest(event.GetPosition(), flags) == wxNOT_FOUND) {
        m_model.Select(-1);
        ShowSelection();
    }
}

// The table is reset only on a Yes answer.
bool CFilePairsOptions::ResetAll()
{
    Question question;
    question.text = std::u16string(FilePairsPageText(str::PairsResetQuestion));
    question.buttons = AskButtons::YesNo;
    question.icon = AskIcon::Question;
    question.id = str::PairsResetQuestion;
    if (m_ask.Ask(question) != AskAnswer::Yes) return false;
    m_model.ResetAll();
    FillList();
    return true;
}

bool CFilePairsOptions::CheckValues()
{
    // Check returns the string id of the first problem, or nothing when the rows are valid. A
    // problem is shown as a warning, the list takes the focus, and false is returned.
    const auto problem = m_model.Check();
    if (!problem) return true;
    Question question;
    question.text = std::u16string(FilePairsPageText(*problem));
    question.icon = AskIcon::Warning;
    question.id = *problem;
    (void)m_ask.Ask(question);
    m_list->SetFocus();
    return false;
}

void CFilePairsOptions::StoreValues(ISettingsStore&)
{
    // The edited rows reach the program's table only here, and only when the provider gives a
    // table.
    if (auto* table = m_table ? m_table() : nullptr) m_model.Store(*table);
}

void RegisterFilePairsPage(std::function<FilePairsTable*()> table)
{
    // The factory keeps the provider and builds the page with the shell's asker each time the
    // sheet creates the page.
    nw::ui::RegisterOptionsPage(
        { nw::ui::options_place::FilePairs, [] { return std::u16string(kFilePairsPageCaption); },
            [table = std::move(table)](wxWindow* parent) -> nw::ui::OptionsPage* {
                return new CFilePairsOptions(parent, table, nw::ui::Shell().Ask());
            } });
}

} // namespace nw::documents::ui
