// The editor's view: a Scintilla control in a child frame, with the edit commands routed to it.
#pragma once

#include <wx/docview.h>

#include <functional>

class wxStyledTextCtrl;
class wxStyledTextEvent;

class CHtmEditView : public wxView
{
public:
    // The child frame and the editor's colouring come from the document manager's environment.
    CHtmEditView() = default;

    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC*) override { }
    bool OnClose(bool deleteWindow = true) override;
    void OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) override;
    void OnChangeFilename() override;

    [[nodiscard]] wxStyledTextCtrl* GetEditor() const noexcept { return m_editor; }
    // Of the view's editors (a split pane has two), the one that had the focus last.
    [[nodiscard]] wxStyledTextCtrl* ActiveEditor() const noexcept;
    // Re-applies the colouring (after the document's template changed).
    void ApplyEditorSetup();
    // The same for the file name the document is about to take (a file being opened), so that taking
    // the name does not set the colouring up a second time.
    void ApplyEditorSetup(const wxString& name);
    // Gives another editor over this view's text (a split pane) the same settings and colouring.
    void SetupEditor(wxStyledTextCtrl& editor);
    // Makes the line-number margin as wide as the largest line number needs (at least five digits);
    // measures only when the number of digits changed. Editing calls it by itself; a text loaded
    // without change notifications calls it once it is in.
    static void FitLineNumberMargin(wxStyledTextCtrl& editor);
    // The line-number margin switch of one editor.
    static void ShowLineNumbers(wxStyledTextCtrl& editor, bool show);
    [[nodiscard]] static bool LineNumbersShown(wxStyledTextCtrl& editor);

private:
    [[nodiscard]] bool IsLargeDocument() const;
    // The process's current folder becomes the document's (a setting; not during batch loading).
    void FollowDocumentFolder();
    void OnEditCommand(wxCommandEvent& event);
    void OnUpdateEditCommand(wxUpdateUIEvent& event);
    void OnSavePoint(wxStyledTextEvent& event);

    wxStyledTextCtrl* m_editor = nullptr;
    wxStyledTextCtrl* m_focused = nullptr; // the editor that had the focus last
    wxString m_setupName; // the file name the colouring was last set up for

    wxDECLARE_DYNAMIC_CLASS(CHtmEditView);
    wxDECLARE_EVENT_TABLE();
};
