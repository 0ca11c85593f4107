// The Find / Replace dialog: collects the options, runs the core search over the active editor and
// reports the outcome in its own line and on the status bar.
#include "documents/ui/FindReplaceDialog.h"

#include "base/core/StringTable.h"
#include "base/core/Utf16.h"
#include "base/ui/Shell.h"
#include "base/ui/StcTextBuffer.h"
#include "base/ui/WxString.h"
#include "documents/core/EditorCommands.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stc/stc.h>
#include <wx/utils.h>

namespace nw::documents::ui
{
namespace
{

using nw::ui::FromWx;
using nw::ui::ToWx;

// The single live dialog. It is cleared when the dialog is destroyed.
FindReplaceDialog* g_dialog = nullptr;

// Loads a history from the settings on the first call only; the flag keeps later calls from
// reloading it.
SearchHistory& LoadedHistory(SearchHistory& history, bool& loaded, std::u16string_view section)
{
    if (!loaded) {
        loaded = true;
        history.Load(nw::ui::Shell().Settings(), section);
    }
    return history;
}

wxString Text(StrId id)
{
    return ToWx(EditorText(id));
}

// The wrap message depends on the search direction. Not-found and invalid-pattern messages include
// the search text, and any other outcome gives an empty text, which Report ignores.
wxString OutcomeText(const FindOptions& o, FindOutcome outcome)
{
    switch (outcome) {
    case FindOutcome::Wrapped:
        return Text(o.forward ? str::Wrapped : str::WrappedBack);
    case FindOutcome::NotFound:
        return ToWx(FormatString1(EditorText(str::NotFound), o.what));
    case FindOutcome::InvalidPattern:
        return ToWx(FormatString1(EditorText(str::InvalidPattern), o.what));
    default:
        return {};
    }
}

void Report(const wxString& text)
{
    if (!text.empty()) nw::ui::Shell().ShowStatusMessage(text);
}

} // namespace

// Each history is a function-local static, loaded on first use and kept for the rest of the run.
SearchHistory& FindHistory()
{
    static SearchHistory history;
    static bool loaded = false;
    return LoadedHistory(history, loaded, kFindHistorySection);
}

SearchHistory& ReplaceHistory()
{
    static SearchHistory history;
    static bool loaded = false;
    return LoadedHistory(history, loaded, kReplaceHistorySection);
}

void SaveFindHistories()
{
    auto& settings = nw::ui::Shell().Settings();
    FindHistory().Save(settings, kFindHistorySection);
    ReplaceHistory().Save(settings, kReplaceHistorySection);
}

FindOptions& LastFindOptions()
{
    // Match case, whole word, pattern and wrap are read from the settings once, on the first call.
    // Every other field keeps its FindOptions default.
    static FindOptions options = [] {
        FindOptions o;
        const auto& s = nw::ui::Shell().Settings();
        o.matchCase = Read(s, keys::FindMatchCase) != 0;
        o.wholeWord = Read(s, keys::FindWholeWord) != 0;
        o.pattern = Read(s, keys::FindPattern) != 0;
        o.wrap = Read(s, keys::FindWrap) != 0;
        return o;
    }();
    return options;
}

// Creates the dialog on the first call only. Later calls replace just the editor source, and their
// parent is not used.
FindReplaceDialog& FindReplaceDialog::Get(wxWindow* parent, EditorSource source)
{
    if (!g_dialog)
        g_dialog = new FindReplaceDialog(parent, std::move(source));
    else
        g_dialog->m_source = std::move(source);
    return *g_dialog;
}

bool FindReplaceDialog::Destroy()
{
    if (g_dialog == this) g_dialog = nullptr;
    return wxDialog::Destroy();
}

FindReplaceDialog* FindReplaceDialog::Existing()
{
    return g_dialog;
}

FindReplaceDialog::FindReplaceDialog(wxWindow* parent, EditorSource source)
    : wxDialog(parent, wxID_ANY, _("Find"), wxDefaultPosition, wxDefaultSize,
        wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
    , m_source(std::move(source))
{
    BuildLayout();
    Bind(wxEVT_CLOSE_WINDOW, &FindReplaceDialog::OnClose, this);
    Bind(wxEVT_CHAR_HOOK, &FindReplaceDialog::OnChar, this);
    // Destroy events of child controls can reach this handler, so only the dialog's own clears the
    // global. This also covers destruction that does not go through Destroy.
    Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& e) {
        if (e.GetEventObject() == this && g_dialog == this) g_dialog = nullptr;
        e.Skip();
    });
}

void FindReplaceDialog::BuildLayout()
{
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, FromDIP(wxSize(6, 6)));
    grid->AddGrowableCol(1);
    m_grid = grid;
    grid->Add(new wxStaticText(this, wxID_ANY, _("Fi&nd what:")), 0, wxALIGN_CENTER_VERTICAL);
    m_find = new wxComboBox(this, wxID_ANY, {}, wxDefaultPosition, FromDIP(wxSize(280, -1)));
    grid->Add(m_find, 1, wxEXPAND);
    m_replaceLabel = new wxStaticText(this, wxID_ANY, _("Re&place with:"));
    grid->Add(m_replaceLabel, 0, wxALIGN_CENTER_VERTICAL);
    m_replace = new wxComboBox(this, wxID_ANY);
    grid->Add(m_replace, 1, wxEXPAND);
    left->Add(grid, 0, wxEXPAND | wxALL, FromDIP(8));

    // The check boxes start from the last-used options, and In selection always starts off.
    const auto& last = LastFindOptions();
    m_matchCase = new wxCheckBox(this, wxID_ANY, _("Match &case"));
    m_wholeWord = new wxCheckBox(this, wxID_ANY, _("&Whole word only"));
    m_pattern = new wxCheckBox(this, wxID_ANY, _("Use &pattern (\\1 to \\9 in the replacement)"));
    m_inSelection = new wxCheckBox(this, wxID_ANY, _("In &selection"));
    m_wrap = new wxCheckBox(this, wxID_ANY, _("Wrap a&round"));
    m_matchCase->SetValue(last.matchCase);
    m_wholeWord->SetValue(last.wholeWord);
    m_pattern->SetValue(last.pattern);
    m_wrap->SetValue(last.wrap);
    for (auto* box : { m_matchCase, m_wholeWord, m_pattern, m_inSelection, m_wrap })
        left->Add(box, 0, wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(8));
    top->Add(left, 1, wxEXPAND);

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    auto* findNext = new wxButton(this, wxID_ANY, _("&Find Next"));
    auto* findPrevious = new wxButton(this, wxID_ANY, _("Find Pre&vious"));
    m_replaceButton = new wxButton(this, wxID_ANY, _("&Replace"));
    m_replaceAllButton = new wxButton(this, wxID_ANY, _("Replace &All"));
    auto* close = new wxButton(this, wxID_CANCEL, _("Close"));
    findNext->SetDefault();
    for (auto* b : { findNext, findPrevious, m_replaceButton, m_replaceAllButton, close })
        buttons->Add(b, 0, wxEXPAND | wxBOTTOM, FromDIP(4));
    top->Add(buttons, 0, wxALL, FromDIP(8));
    SetSizerAndFit(top);

    findNext->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { (void)FindNextMatch(true); });
    findPrevious->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { (void)FindNextMatch(false); });
    m_replaceButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { (void)ReplaceOne(); });
    m_replaceAllButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { (void)ReplaceEvery(); });
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Hide(); });
    // Ticking In selection captures the current selection and the editor it belongs to. With no
    // selection the box is unticked again.
    m_inSelection->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        // Ticking the box takes the selection as it is now.
        m_scope.reset();
        auto* editor = m_source ? m_source() : nullptr;
        if (m_inSelection->GetValue() && editor) {
            const nw::ui::StcTextBuffer buffer(*editor);
            if (buffer.HasSelection()) {
                m_scope = buffer.GetSel().Band();
                m_scopeEditor = editor;
            } else {
                m_inSelection->SetValue(false);
            }
        }
    });
}

// SetSizeHints refits the dialog's minimum size to the controls now visible, so hiding the replace
// row shrinks it.
void FindReplaceDialog::ShowReplaceRow(bool show)
{
    m_replaceMode = show;
    m_replaceLabel->Show(show);
    m_replace->Show(show);
    m_replaceButton->Show(show);
    m_replaceAllButton->Show(show);
    SetTitle(show ? _("Replace") : _("Find"));
    GetSizer()->SetSizeHints(this);
    Layout();
}

// Clearing a combo box also empties its text, so the typed texts are saved first and put back
// after refilling.
void FindReplaceDialog::FillHistories()
{
    const wxString findText = m_find->GetValue(), replaceText = m_replace->GetValue();
    m_find->Clear();
    for (const auto& entry : FindHistory().Entries())
        m_find->Append(ToWx(entry));
    m_replace->Clear();
    for (const auto& entry : ReplaceHistory().Entries())
        m_replace->Append(ToWx(entry));
    m_find->SetValue(findText);
    m_replace->SetValue(replaceText);
}

// Refills the histories and clears any old scope. The text at the caret or in the selection
// becomes the search text, and a selection over more than one line also becomes the In selection
// scope. An empty field falls back to the front history entry.
void FindReplaceDialog::Open(bool replace)
{
    FillHistories();
    auto* editor = m_source ? m_source() : nullptr;
    m_scope.reset();
    m_inSelection->SetValue(false);
    if (editor) {
        const nw::ui::StcTextBuffer buffer(*editor);
        const auto initial = InitialFindText(buffer);
        if (!initial.empty()) m_find->SetValue(ToWx(initial));
        const auto sel = buffer.GetSel();
        if (!sel.Empty() && sel.Start().line != sel.End().line) {
            m_scope = sel.Band();
            m_scopeEditor = editor;
            m_inSelection->SetValue(true);
        }
    }
    if (m_find->GetValue().empty() && !FindHistory().Entries().empty())
        m_find->SetValue(ToWx(FindHistory().Entries().front()));
    ShowReplaceRow(replace);
    Show();
    Raise();
    m_find->SetFocus();
    // Selecting everything lets typing replace the offered text.
    m_find->SelectAll();
}

void FindReplaceDialog::SetFindText(const wxString& text)
{
    m_find->SetValue(text);
}

void FindReplaceDialog::SetReplaceText(const wxString& text)
{
    m_replace->SetValue(text);
}

void FindReplaceDialog::SetChecks(bool matchCase, bool wholeWord, bool pattern)
{
    m_matchCase->SetValue(matchCase);
    m_wholeWord->SetValue(wholeWord);
    m_pattern->SetValue(pattern);
}

// `forward` is not set here; each caller sets it.
FindOptions FindReplaceDialog::CurrentOptions() const
{
    FindOptions o;
    o.what = FromWx(m_find->GetValue());
    o.replaceWith = FromWx(m_replace->GetValue());
    o.matchCase = m_matchCase->GetValue();
    o.wholeWord = m_wholeWord->GetValue();
    o.pattern = m_pattern->GetValue();
    o.inSelection = m_inSelection->GetValue();
    o.wrap = m_wrap->GetValue();
    return o;
}

void FindReplaceDialog::Remember(const FindOptions& o)
{
    auto& last = LastFindOptions();
    last = o;
    last.inSelection = false; // F3 searches the document
    // Histories are saved and the combos refilled only when an Add reports a change. The replace
    // history grows only in replace mode, and Add comes first so it always runs.
    bool changed = FindHistory().Add(o.what);
    if (m_replaceMode) changed = ReplaceHistory().Add(o.replaceWith) || changed;
    if (changed) {
        SaveFindHistories();
        FillHistories();
    }
    auto& s = nw::ui::Shell().Settings();
    // The four check box states are written on every search.
    Write(s, keys::FindMatchCase, o.matchCase ? 1 : 0);
    Write(s, keys::FindWholeWord, o.wholeWord ? 1 : 0);
    Write(s, keys::FindPattern, o.pattern ? 1 : 0);
    Write(s, keys::FindWrap, o.wrap ? 1 : 0);
}

void FindReplaceDialog::ReportFind(const FindOptions& o, const FindResult& result)
{
    const wxString text = OutcomeText(o, result.outcome);
    if (result.outcome == FindOutcome::NotFound || result.outcome == FindOutcome::InvalidPattern) wxBell();
    Report(text);
}

// The stored scope is used only when In selection is ticked and the scope was taken in this same
// editor. Otherwise the whole document is searched.
FindResult FindReplaceDialog::FindNextMatch(bool forward)
{
    auto* editor = m_source ? m_source() : nullptr;
    FindResult result;
    if (!editor) return result;
    auto o = CurrentOptions();
    o.forward = forward;
    Remember(o);
    nw::ui::StcTextBuffer buffer(*editor);
    const auto scope = o.inSelection && m_scopeEditor == editor ? m_scope : std::nullopt;
    result = FindAndSelect(buffer, o, scope);
    if (result.match) editor->EnsureCaretVisible();
    ReportFind(o, result);
    return result;
}

FindResult FindReplaceDialog::ReplaceOne()
{
    auto* editor = m_source ? m_source() : nullptr;
    FindResult result;
    if (!editor) return result;
    auto o = CurrentOptions();
    Remember(o);
    nw::ui::StcTextBuffer buffer(*editor);
    // The scope is a local copy that the replace call is handed. It is copied back afterwards so
    // the stored scope follows the edit.
    std::optional<TEXTBAND> scope = o.inSelection && m_scopeEditor == editor ? m_scope : std::nullopt;
    bool replaced = false;
    result = ReplaceAndFindNext(buffer, o, replaced, scope);
    if (scope) m_scope = scope;
    if (result.match) editor->EnsureCaretVisible();
    ReportFind(o, result);
    return result;
}

ReplaceAllResult FindReplaceDialog::ReplaceEvery()
{
    auto* editor = m_source ? m_source() : nullptr;
    ReplaceAllResult result;
    if (!editor) return result;
    auto o = CurrentOptions();
    Remember(o);
    nw::ui::StcTextBuffer buffer(*editor);
    const auto scope = o.inSelection && m_scopeEditor == editor ? m_scope : std::nullopt;
    // The busy cursor stays for as long as the replacements run.
    wxBusyCursor busy;
    result = ReplaceAll(buffer, o, scope);
    // After replacing within a scope, the buffer's selection becomes the new scope.
    if (scope && result.count > 0) m_scope = buffer.GetSel().Band();
    if (result.outcome == FindOutcome::InvalidPattern || result.outcome == FindOutcome::NotFound) {
        wxBell();
        Report(OutcomeText(o, result.outcome));
    } else {
        // Otherwise the status bar shows how many replacements were made.
        Report(ToWx(FormatString1(EditorText(str::ReplacedCount), ToU16(result.count))));
    }
    return result;
}

void FindReplaceDialog::OnClose(wxCloseEvent& event)
{
    // The dialog lives on for the next Find; closing only hides it.
    if (event.CanVeto()) {
        Hide();
        event.Veto();
        return;
    }
    event.Skip();
}

void FindReplaceDialog::OnChar(wxKeyEvent& event)
{
    // Escape hides the dialog, and F3 or Shift+F3 searches forward or backward from inside it.
    if (event.GetKeyCode() == WXK_ESCAPE) {
        Hide();
        return;
    }
    // GTK's combo box puts its drop-down button in the tab order: Tab goes from one text to the other.
    if (event.GetKeyCode() == WXK_TAB && !event.ControlDown() && !event.AltDown()) {
        wxWindow* focus = FindFocus();
        // Tab moves to the replace box only in replace mode, since that box is hidden when
        // finding.
        if (!event.ShiftDown() && focus == m_find && m_replaceMode) {
            m_replace->SetFocus();
            m_replace->SelectAll();
            return;
        }
        if (event.ShiftDown() && focus == m_replace) {
            m_find->SetFocus();
            m_find->SelectAll();
            return;
        }
    }
    if (event.GetKeyCode() == WXK_F3) {
        (void)FindNextMatch(!event.ShiftDown());
        return;
    }
    event.Skip();
}

// Repeats the search with the last-used options over the whole document, with no scope and without
// changing the histories. With no search text yet, it opens the dialog in find mode instead.
void FindAgain(
    wxWindow* parent, wxStyledTextCtrl& editor, bool forward, const FindReplaceDialog::EditorSource& source)
{
    auto o = LastFindOptions();
    if (o.what.empty()) {
        FindReplaceDialog::Get(parent, source).Open(false);
        return;
    }
    o.forward = forward;
    nw::ui::StcTextBuffer buffer(editor);
    const auto result = FindAndSelect(buffer, o);
    if (result.match) editor.EnsureCaretVisible();
    if (result.outcome == FindOutcome::NotFound || result.outcome == FindOutcome::InvalidPattern) wxBell();
    Report(OutcomeText(o, result.outcome));
}

// Finds text case-sensitively from the caret to the document's end, then in the whole document,
// which also catches a hit before the caret. It selects the match and makes the text the last
// search text, so F3 goes on with it.
bool FindPlainText(wxStyledTextCtrl& editor, std::u16string_view text)
{
    if (text.empty()) return false;
    nw::ui::StcTextBuffer buffer(editor);
    FindOptions o;
    o.what = std::u16string(text);
    o.matchCase = true;
    o.wrap = false;
    const auto caret = buffer.Caret();
    auto found
        = FindTextW(buffer, TEXTBAND::Between(caret, buffer.DocEnd()), o.what, true, true, false, false);
    // An empty selection at a match would find the same place again: go on after the selection.
    const auto sel = buffer.GetSel();
    // When the first hit is exactly the current selection, the search starts again at the
    // selection's end.
    if (found && !sel.Empty() && found->range == sel.Band())
        found = FindTextW(
            buffer, TEXTBAND::Between(sel.End(), buffer.DocEnd()), o.what, true, true, false, false);
    if (!found) found = FindTextW(buffer, TEXTBAND::WholeDocument(), o.what, true, true, false, false);
    if (!found) {
        wxBell();
        Report(OutcomeText(o, FindOutcome::NotFound));
        return false;
    }
    // Selects the match, and the next line scrolls it into view.
    buffer.SetSel(found->range.Start(), found->range.End());
    editor.EnsureCaretVisible();
    LastFindOptions().what = o.what;
    return true;
}

} // namespace nw::documents::ui
