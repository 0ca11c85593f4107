// Find and Replace in the active document: one non-modeless dialog for the whole program, with a
// replace row that Replace shows and Find hides, and the repeat commands (F3, Shift+F3).
#pragma once

#include "base/core/SearchHistory.h"
#include "documents/core/FindReplace.h"

#include <wx/dialog.h>

#include <functional>
#include <optional>

class wxCheckBox;
class wxComboBox;
class wxStaticText;
class wxStyledTextCtrl;
class wxButton;
class wxSizer;

namespace nw::documents::ui
{

// The find history the find tools share with the dialog, and the dialog's replace history; loaded
// from the settings on first use and written back whenever they change.
[[nodiscard]] SearchHistory& FindHistory();
[[nodiscard]] SearchHistory& ReplaceHistory();
void SaveFindHistories();

// The options of the last search (the dialog's, or the find tool's text).
[[nodiscard]] FindOptions& LastFindOptions();

class FindReplaceDialog final : public wxDialog
{
public:
    // The editor the dialog works on; nothing when no document is active.
    using EditorSource = std::function<wxStyledTextCtrl*()>;

    // The one dialog, made on first use.
    static FindReplaceDialog& Get(wxWindow* parent, EditorSource source);
    [[nodiscard]] static FindReplaceDialog* Existing();
    bool Destroy() override;

    // Shows the dialog for finding, or finding and replacing, starting with the selection or the word
    // at the caret; a selection over several lines becomes the "in selection" range.
    void Open(bool replace);

    // The buttons' work, also for tests.
    FindResult FindNextMatch(bool forward);
    FindResult ReplaceOne();
    ReplaceAllResult ReplaceEvery();

    void SetFindText(const wxString& text);
    void SetReplaceText(const wxString& text);
    void SetChecks(bool matchCase, bool wholeWord, bool pattern);
    [[nodiscard]] FindOptions CurrentOptions() const;
    [[nodiscard]] bool ReplaceShown() const noexcept { return m_replaceMode; }

private:
    FindReplaceDialog(wxWindow* parent, EditorSource source);
    void BuildLayout();
    void ShowReplaceRow(bool show);
    void Remember(const FindOptions& options);
    void ReportFind(const FindOptions& options, const FindResult& result);
    void FillHistories();
    void OnClose(wxCloseEvent& event);
    void OnChar(wxKeyEvent& event);

    EditorSource m_source;
    wxComboBox* m_find = nullptr;
    wxComboBox* m_replace = nullptr;
    wxStaticText* m_replaceLabel = nullptr;
    wxCheckBox* m_matchCase = nullptr;
    wxCheckBox* m_wholeWord = nullptr;
    wxCheckBox* m_pattern = nullptr;
    wxCheckBox* m_inSelection = nullptr;
    wxCheckBox* m_wrap = nullptr;
    wxButton* m_replaceButton = nullptr;
    wxButton* m_replaceAllButton = nullptr;
    wxSizer* m_grid = nullptr;
    bool m_replaceMode = false;
    // The range "in selection" searches; its end moves with replacements.
    std::optional<TEXTBAND> m_scope;
    wxStyledTextCtrl* m_scopeEditor = nullptr;
};

// F3 / Shift+F3 with the last options; the dialog opens when nothing was searched yet.
void FindAgain(
    wxWindow* parent, wxStyledTextCtrl& editor, bool forward, const FindReplaceDialog::EditorSource& source);

// Finds a plain text forward from the caret, once more from the start of the document when it is not
// found below the caret (the find tool's search). True when found.
bool FindPlainText(wxStyledTextCtrl& editor, std::u16string_view text);

} // namespace nw::documents::ui
