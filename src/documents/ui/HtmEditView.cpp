// The Scintilla view: created in the child frame the program supplies, edit commands, modified state.
#include "documents/ui/HtmEditView.h"

#include "base/ui/OptionChange.h"
#include "base/ui/PasteCheck.h"
#include "base/ui/Shell.h"
#include "base/ui/ToolkitAnimations.h"
#include "documents/core/EditorCommands.h"
#include "documents/core/EditorOptions.h"
#include "documents/ui/DocumentEnvironment.h"
#include "documents/ui/EditorOptionsPage.h"
#include "documents/ui/EditorViewCommands.h"
#include "documents/ui/HtmEditDoc.h"

#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/stc/stc.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

namespace
{

// Digits the line-number margin always has room for, so that short files keep a steady margin.
constexpr int kMinLineNumberDigits = 5;

// The editor's client object: the digits its line-number margin was last measured for.
class MarginDigits final : public wxClientData
{
public:
    int digits = 0;
    bool hidden = false; // the user switched line numbers off
};

MarginDigits& MarginDigitsOf(wxStyledTextCtrl& editor)
{
    auto* known = dynamic_cast<MarginDigits*>(editor.GetClientObject());
    if (!known) {
        known = new MarginDigits;
        editor.SetClientObject(known);
    }
    return *known;
}

int DigitsOf(int number)
{
    int digits = 1;
    for (; number >= 10; number /= 10)
        ++digits;
    return digits;
}

std::uint64_t g_newestFocusRequest = 0;

// A view gives its text the focus once its page has settled (CallAfter). The focus brings forward the
// tab that holds it, and wx runs the requests of different editors in turns rather than in the order
// they were made: when several documents open at once (a workspace), the editor with the most requests
// would have the last word and take the front from the document activated last. Only the newest request
// is carried out.
void FocusWhenSettled(wxStyledTextCtrl* editor)
{
    const auto request = ++g_newestFocusRequest;
    editor->CallAfter([editor, request] {
        if (request == g_newestFocusRequest) editor->SetFocus();
    });
}

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(CHtmEditView, wxView);

// clang-format off
wxBEGIN_EVENT_TABLE(CHtmEditView, wxView)
    EVT_MENU(wxID_UNDO, CHtmEditView::OnEditCommand)
    EVT_MENU(wxID_REDO, CHtmEditView::OnEditCommand)
    EVT_MENU(wxID_CUT, CHtmEditView::OnEditCommand)
    EVT_MENU(wxID_COPY, CHtmEditView::OnEditCommand)
    EVT_MENU(wxID_PASTE, CHtmEditView::OnEditCommand)
    EVT_MENU(wxID_SELECTALL, CHtmEditView::OnEditCommand)
    EVT_UPDATE_UI(wxID_UNDO, CHtmEditView::OnUpdateEditCommand)
    EVT_UPDATE_UI(wxID_REDO, CHtmEditView::OnUpdateEditCommand)
    EVT_UPDATE_UI(wxID_CUT, CHtmEditView::OnUpdateEditCommand)
    EVT_UPDATE_UI(wxID_COPY, CHtmEditView::OnUpdateEditCommand)
    EVT_UPDATE_UI(wxID_PASTE, CHtmEditView::OnUpdateEditCommand)
    EVT_UPDATE_UI(wxID_SELECTALL, CHtmEditView::OnUpdateEditCommand)
wxEND_EVENT_TABLE()
    // clang-format on

    bool CHtmEditView::OnCreate(wxDocument* doc, long flags)
{
    if (!wxView::OnCreate(doc, flags)) return false;
    const auto& factory = nw::documents::ui::EnvironmentOf(doc).frameFactory;
    wxWindow* frame = factory ? factory(doc, this) : nullptr;
    if (!frame) return false;
    SetFrame(frame);
    // A frame with a splitter takes the editor as the splitter's first pane.
    wxSplitterWindow* splitter = nullptr;
    for (auto* child : frame->GetChildren())
        if ((splitter = dynamic_cast<wxSplitterWindow*>(child)) != nullptr) break;
    m_editor = new wxStyledTextCtrl(splitter ? static_cast<wxWindow*>(splitter) : frame, wxID_ANY);
    m_editor->Bind(wxEVT_STC_SAVEPOINTLEFT, &CHtmEditView::OnSavePoint, this);
    m_editor->Bind(wxEVT_STC_SAVEPOINTREACHED, &CHtmEditView::OnSavePoint, this);
    SetupEditor(*m_editor);
    nw::documents::ui::BindEditorCommands(*this);
    if (splitter) {
        splitter->Initialize(m_editor);
    } else {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_editor, 1, wxEXPAND);
        frame->SetSizer(sizer);
    }
    frame->Layout();
    frame->Show(true);
    Activate(true);
    // The tab strip takes the focus while the new page settles: give it to the text once that's done.
    FocusWhenSettled(m_editor);
    return true;
}

void CHtmEditView::SetupEditor(wxStyledTextCtrl& editor)
{
    editor.SetCodePage(wxSTC_CP_UTF8);
    nw::ui::TurnOffToolkitAnimations();
    const auto options = nw::documents::ReadEditorOptions(nw::ui::Shell().Settings());
    editor.StyleSetFont(wxSTC_STYLE_DEFAULT, nw::documents::ui::EditorFontOf(options));
    editor.StyleClearAll();
    editor.SetMarginType(0, wxSTC_MARGIN_NUMBER);
    FitLineNumberMargin(editor);
    // Only a change of the line count can change the margin; the check itself is one comparison.
    editor.Bind(wxEVT_STC_MODIFIED, [&editor](wxStyledTextEvent& event) {
        if (event.GetLinesAdded() != 0) FitLineNumberMargin(editor);
        event.Skip();
    });
    // Margin 1 shows bookmarks (marker 1), which workspaces store and restore.
    editor.SetMarginType(1, wxSTC_MARGIN_SYMBOL);
    editor.SetMarginMask(1, 1 << 1);
    editor.SetMarginWidth(1, editor.FromDIP(12));
    editor.MarkerDefine(1, wxSTC_MARK_CIRCLE, wxColour(40, 90, 160), wxColour(120, 170, 230));
    nw::documents::ui::SetupEditorBehaviour(editor);
    // The view may go before its editors do (the frame destroys them at idle time).
    wxWeakRef<CHtmEditView> self(this);
    editor.Bind(wxEVT_SET_FOCUS, [self, &editor](wxFocusEvent& event) {
        if (self) self->m_focused = &editor;
        event.Skip();
    });
    editor.Bind(wxEVT_DESTROY, [self, &editor](wxWindowDestroyEvent& event) {
        if (self && event.GetEventObject() == &editor && self->m_focused == &editor)
            self->m_focused = nullptr;
        event.Skip();
    });
    editor.SetScrollWidthTracking(true);
    editor.SetScrollWidth(1);
    if (const auto& setup = nw::documents::ui::EnvironmentOf(GetDocument()).editorSetup)
        setup(editor, GetDocument());
    nw::documents::ui::ApplyEditorOptions(editor, options, IsLargeDocument());
    // The options sheet changed the editor's options: the font goes with the colouring, so that is set
    // up again too.
    editor.Bind(EVT_NW_OPTION_CHANGE, [self, &editor](wxCommandEvent& event) {
        event.Skip();
        if (!self) return;
        if (const auto& setup = nw::documents::ui::EnvironmentOf(self->GetDocument()).editorSetup)
            setup(editor, self->GetDocument());
        nw::documents::ui::ApplyEditorOptions(
            editor, nw::documents::ReadEditorOptions(nw::ui::Shell().Settings()), self->IsLargeDocument());
    });
}

bool CHtmEditView::IsLargeDocument() const
{
    const auto* doc = dynamic_cast<const CHtmEditDoc*>(GetDocument());
    return doc && doc->IsLarge();
}

wxStyledTextCtrl* CHtmEditView::ActiveEditor() const noexcept
{
    return m_focused ? m_focused : m_editor;
}

void CHtmEditView::ShowLineNumbers(wxStyledTextCtrl& editor, bool show)
{
    auto& known = MarginDigitsOf(editor);
    known.hidden = !show;
    known.digits = 0;
    if (show)
        FitLineNumberMargin(editor);
    else
        editor.SetMarginWidth(0, 0);
}

bool CHtmEditView::LineNumbersShown(wxStyledTextCtrl& editor)
{
    return !MarginDigitsOf(editor).hidden;
}

void CHtmEditView::FitLineNumberMargin(wxStyledTextCtrl& editor)
{
    auto* known = &MarginDigitsOf(editor);
    if (known->hidden) return;
    const int digits = std::max(kMinLineNumberDigits, DigitsOf(editor.GetLineCount()));
    if (digits == known->digits) return;
    known->digits = digits;
    editor.SetMarginWidth(
        0, editor.TextWidth(wxSTC_STYLE_LINENUMBER, "_" + wxString('9', static_cast<std::size_t>(digits))));
}

void CHtmEditView::ApplyEditorSetup()
{
    ApplyEditorSetup(GetDocument() ? GetDocument()->GetFilename() : wxString());
}

void CHtmEditView::ApplyEditorSetup(const wxString& name)
{
    m_setupName = name;
    const auto& setup = nw::documents::ui::EnvironmentOf(GetDocument()).editorSetup;
    if (m_editor && setup) setup(*m_editor, GetDocument());
}

bool CHtmEditView::OnClose(bool deleteWindow)
{
    if (!wxView::OnClose(deleteWindow)) return false;
    Activate(false);
    if (deleteWindow && GetFrame()) {
        GetFrame()->Destroy();
        SetFrame(nullptr);
    }
    m_editor = nullptr;
    m_focused = nullptr;
    return true;
}

void CHtmEditView::OnActivateView(bool activate, wxView*, wxView*)
{
    if (activate && m_editor) FocusWhenSettled(m_editor);
    if (activate) FollowDocumentFolder();
}

void CHtmEditView::FollowDocumentFolder()
{
    auto& shell = nw::ui::Shell();
    auto* doc = dynamic_cast<CHtmEditDoc*>(GetDocument());
    if (!doc || !doc->HasPath() || shell.IsBatchLoading()
        || nw::Read(shell.Settings(), nw::documents::keys::CurrentDirectoryFollowsDoc) == 0)
        return;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(doc->GetFilename().wc_str()).parent_path();
    const auto temp = std::filesystem::temp_directory_path(error);
    // A document in the temporary folder (an FTP download, a scratch copy) leaves the folder alone.
    if (folder.empty() || (!temp.empty() && folder.native().starts_with(temp.native()))) return;
    if (std::filesystem::current_path(error) != folder) std::filesystem::current_path(folder, error);
}

void CHtmEditView::OnChangeFilename()
{
    wxView::OnChangeFilename();
    // The toolkit calls this when the modified state changes too, to renew titles. Only a new name can
    // bring a new type: setting the colouring up again at the first keystroke would re-colour the text.
    const wxString name = GetDocument() ? GetDocument()->GetFilename() : wxString();
    if (name != m_setupName) ApplyEditorSetup(name);
}

void CHtmEditView::OnEditCommand(wxCommandEvent& event)
{
    if (!m_editor) return;
    switch (event.GetId()) {
    case wxID_UNDO:
        m_editor->Undo();
        break;
    case wxID_REDO:
        m_editor->Redo();
        break;
    case wxID_CUT:
        m_editor->Cut();
        break;
    case wxID_COPY:
        m_editor->Copy();
        break;
    case wxID_PASTE:
        m_editor->Paste();
        break;
    case wxID_SELECTALL:
        m_editor->SelectAll();
        break;
    default:
        event.Skip();
    }
}

void CHtmEditView::OnUpdateEditCommand(wxUpdateUIEvent& event)
{
    if (!m_editor) {
        event.Enable(false);
        return;
    }
    switch (event.GetId()) {
    case wxID_UNDO:
        event.Enable(m_editor->CanUndo());
        break;
    case wxID_REDO:
        event.Enable(m_editor->CanRedo());
        break;
    case wxID_CUT:
    case wxID_COPY:
        event.Enable(m_editor->GetSelectionStart() != m_editor->GetSelectionEnd());
        break;
    case wxID_PASTE:
        event.Enable(nw::ui::CanPasteInto(*m_editor));
        break;
    default:
        event.Enable(true);
    }
}

void CHtmEditView::OnSavePoint(wxStyledTextEvent& event)
{
    // Titles show "*" for modified documents: let the frame know the state changed.
    if (GetDocument()) GetDocument()->Modify(event.GetEventType() == wxEVT_STC_SAVEPOINTLEFT);
    event.Skip();
}
