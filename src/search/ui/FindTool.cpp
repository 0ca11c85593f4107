// The find tool on the toolbar, its process-wide instance list, last text and shared history.
#include "search/ui/FindTool.h"

#include "base/core/StringTable.h"
#include "base/ui/Shell.h"
#include "base/ui/StcTextBuffer.h"
#include "base/ui/WxString.h"
#include "documents/core/EditorCommands.h"
#include "documents/ui/EditorViewCommands.h"
#include "documents/ui/FindReplaceDialog.h"

#include <wx/combobox.h>
#include <wx/control.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stc/stc.h>

#include <algorithm>
#include <vector>

namespace nw::search::ui
{
namespace
{

using nw::ui::FromWx;
using nw::ui::ToWx;
namespace docs = nw::documents;

// Newest first: the current tool is the first.
std::vector<wxComboBox*>& Instances()
{
    // A function-local static, so the list exists before the first tool is made and lasts for the
    // process; each box adds itself at the front and removes itself when destroyed.
    static std::vector<wxComboBox*> tools;
    return tools;
}

// The text ActivateFindTool searches for: set by FindToolTextEntered and emptied whenever
// FocusFindTool moves the focus into a tool.
std::u16string g_lastText;
bool g_incremental = false;
// Where an incremental search started: the caret when the text was first typed.
int g_incrementalStart = -1;

// Clear empties the edit text as well as the list, so the text is saved first; ChangeValue puts it
// back without a wxEVT_TEXT, so refilling never starts an incremental step.
void Refill(wxComboBox& box)
{
    const wxString text = box.GetValue();
    box.Clear();
    for (const auto& entry : docs::ui::FindHistory().Entries())
        box.Append(ToWx(entry));
    box.ChangeValue(text);
}

// Acts only while incremental mode is on and this box has the focus, so text changed elsewhere
// does not move the selection.
void IncrementalStep(wxComboBox& box)
{
    if (!g_incremental || !box.HasFocus()) return;
    auto* editor = docs::ui::ActiveDocumentEditor();
    if (!editor) return;
    // The caret is taken once per typing session; leaving the box or toggling the mode sets the
    // start back to -1.
    if (g_incrementalStart < 0) g_incrementalStart = editor->GetCurrentPos();
    const auto text = FromWx(box.GetValue());
    nw::ui::StcTextBuffer buffer(*editor);
    // GetCurrentPos gives a byte position, so it is turned into a TextPos before searching.
    const TextPos from = buffer.PosOfByte(g_incrementalStart);
    if (text.empty()) {
        buffer.SetSel(from, from);
        return;
    }
    auto found = FindTextW(buffer, TEXTBAND::Between(from, buffer.DocEnd()), text, true, false, false, false);
    // Nothing between the start and the end: the search wraps to the whole document; if that fails
    // too, only the bell sounds.
    if (!found) found = FindTextW(buffer, TEXTBAND::WholeDocument(), text, true, false, false, false);
    if (found) {
        buffer.SetSel(found->range.Start(), found->range.End());
        editor->EnsureCaretVisible();
    } else {
        wxBell();
    }
}

// The static list keeps a frame from getting its handlers twice when it holds several toolbars.
void BindFrameCommands(wxWindow& frame)
{
    static std::vector<wxWindow*> bound;
    if (std::find(bound.begin(), bound.end(), &frame) != bound.end()) return;
    bound.push_back(&frame);
    frame.Bind(wxEVT_DESTROY, [&frame](wxWindowDestroyEvent& e) {
        // Only the frame's own destruction unlists it, so a later frame at the same address is
        // bound again.
        if (e.GetEventObject() == &frame) std::erase(bound, &frame);
        e.Skip();
    });
    frame.Bind(
        wxEVT_MENU, [](wxCommandEvent&) { ActivateFindTool(); }, docs::cmd::ActivateFindTool.value);
    frame.Bind(
        wxEVT_MENU, [](wxCommandEvent&) { CopyToFindTool(); }, docs::cmd::CopyToFindTool.value);
    frame.Bind(
        wxEVT_MENU, [](wxCommandEvent&) { ToggleIncrementalSearch(); }, docs::cmd::IncrementalSearch.value);
    frame.Bind(
        wxEVT_UPDATE_UI,
        [](wxUpdateUIEvent& e) {
            auto* editor = docs::ui::ActiveDocumentEditor();
            // Copying needs an editor with a non-empty selection and a living tool.
            e.Enable(editor && editor->GetSelectionStart() != editor->GetSelectionEnd() && CurrentFindTool());
        },
        docs::cmd::CopyToFindTool.value);
    frame.Bind(
        wxEVT_UPDATE_UI,
        [](wxUpdateUIEvent& e) {
            e.Enable(docs::ui::ActiveDocumentEditor() != nullptr && CurrentFindTool());
            e.Check(g_incremental);
        },
        docs::cmd::IncrementalSearch.value);
}

} // namespace

wxControl* CreateFindTool(wxWindow& toolbar)
{
    // A control (the toolbar takes controls) holding the label and the box.
    auto* panel = new wxControl(&toolbar, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    auto* label = new wxStaticText(panel, wxID_ANY, _("Find:"));
    auto* box = new wxComboBox(panel, wxID_ANY, {}, wxDefaultPosition, panel->FromDIP(wxSize(180, -1)), 0,
        nullptr, wxTE_PROCESS_ENTER);
    box->SetName("find-tool");
    const wxString tip = ToWx(TooltipPart(docs::EditorText(StrId { docs::cmd::ActivateFindTool.value })));
    box->SetToolTip(tip);
    label->SetToolTip(tip);
    box->SetHint(_("Find in document"));
    sizer->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, panel->FromDIP(4));
    sizer->Add(box, 1, wxALIGN_CENTER_VERTICAL);
    panel->SetSizerAndFit(sizer);
    Refill(*box);

    // The newest box goes first and so becomes the current tool.
    Instances().insert(Instances().begin(), box);
    box->Bind(wxEVT_DESTROY, [box](wxWindowDestroyEvent& e) {
        if (e.GetEventObject() == box) std::erase(Instances(), box);
        e.Skip();
    });
    // The box has the focus here, so FocusFindTool does nothing and the just-entered text is
    // searched at once.
    box->Bind(wxEVT_TEXT_ENTER, [box](wxCommandEvent&) {
        FindToolTextEntered(box->GetValue());
        ActivateFindTool();
    });
    // Opening the list makes the box current again if it is missing from the list, and fills it
    // from the shared history.
    box->Bind(wxEVT_COMBOBOX_DROPDOWN, [box](wxCommandEvent& e) {
        if (std::find(Instances().begin(), Instances().end(), box) == Instances().end())
            Instances().insert(Instances().begin(), box);
        Refill(*box);
        e.Skip();
    });
    box->Bind(wxEVT_COMBOBOX, [box](wxCommandEvent&) {
        // Choosing an entry of the history finds it at once.
        FindToolTextEntered(box->GetValue());
        ActivateFindTool();
    });
    box->Bind(wxEVT_TEXT, [box](wxCommandEvent& e) {
        IncrementalStep(*box);
        e.Skip();
    });
    box->Bind(wxEVT_KILL_FOCUS, [](wxFocusEvent& e) {
        g_incrementalStart = -1;
        e.Skip();
    });
    // Escape hands the focus back to the editor and is not skipped, so the key goes no further;
    // other keys pass on.
    box->Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent& e) {
        if (e.GetKeyCode() != WXK_ESCAPE) {
            e.Skip();
            return;
        }
        if (auto* editor = docs::ui::ActiveDocumentEditor()) editor->SetFocus();
    });
    if (auto* frame = wxGetTopLevelParent(&toolbar)) BindFrameCommands(*frame);
    return panel;
}

wxComboBox* CurrentFindTool()
{
    return Instances().empty() ? nullptr : Instances().front();
}

bool FocusFindTool(const std::u16string* text)
{
    auto* box = CurrentFindTool();
    // When the box already has the focus nothing changes, and the last text is kept.
    if (!box || box->HasFocus()) return false;
    if (text) box->ChangeValue(ToWx(*text));
    box->SetFocus();
    box->SelectAll();
    // Emptying the last text makes the ActivateFindTool call that focused the box stop short of
    // searching.
    g_lastText.clear();
    return true;
}

void FindToolTextEntered(const wxString& text)
{
    g_lastText = FromWx(text);
    // The histories are saved only when Add returns true.
    if (docs::ui::FindHistory().Add(g_lastText)) docs::ui::SaveFindHistories();
    for (auto* box : Instances())
        Refill(*box);
}

const std::u16string& FindToolLastText()
{
    return g_lastText;
}

// First call: focuses the tool and, with the last text emptied, stops. Later calls while the tool
// has the focus search the last text again.
void ActivateFindTool()
{
    (void)FocusFindTool();
    if (g_lastText.empty()) return;
    if (auto* editor = docs::ui::ActiveDocumentEditor()) (void)docs::ui::FindPlainText(*editor, g_lastText);
}

void CopyToFindTool()
{
    auto* editor = docs::ui::ActiveDocumentEditor();
    if (!editor || editor->GetSelectionStart() == editor->GetSelectionEnd()) return;
    const nw::ui::StcTextBuffer buffer(*editor);
    // A selection spanning several lines is joined with "\n" before it goes into the box.
    const auto text = buffer.GetTextRange(buffer.GetSel().Band(), u"\n");
    (void)FocusFindTool(&text);
}

void ToggleIncrementalSearch()
{
    g_incremental = !g_incremental;
    // Either way a new session starts from the caret when typing begins.
    g_incrementalStart = -1;
    if (g_incremental) (void)FocusFindTool();
}

bool IncrementalSearchOn()
{
    return g_incremental;
}

} // namespace nw::search::ui
