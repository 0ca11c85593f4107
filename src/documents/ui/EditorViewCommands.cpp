// The editor's own commands: thin handlers that collect input and run the core commands.
#include "documents/ui/EditorViewCommands.h"

#include "base/core/StringTable.h"
#include "base/core/Utf16.h"
#include "base/ui/Shell.h"
#include "base/ui/StcTextBuffer.h"
#include "base/ui/WxString.h"
#include "documents/core/EditorCommands.h"
#include "documents/core/HoverTips.h"
#include "documents/ui/CaretReferenceCommands.h"
#include "documents/ui/EditorPrinting.h"
#include "documents/ui/FindReplaceDialog.h"
#include "documents/ui/HtmEditView.h"
#include "documents/ui/SortTextDialog.h"

#include <wx/choicdlg.h>
#include <wx/docview.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/settings.h>
#include <wx/stc/stc.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include <array>

namespace nw::documents::ui
{
namespace
{

using nw::ui::FromWx;
using nw::ui::ToWx;

// Commands that run over the text alone, through the core dispatcher.
constexpr std::array kTextCommands = { cmd::ToLower, cmd::ToUpper, cmd::Capitalize, cmd::InvertCase,
    cmd::TabsToSpaces, cmd::SpacesToTabs, cmd::Indent, cmd::Unindent, cmd::OemToAnsi, cmd::AnsiToOem,
    cmd::DuplicateLine, cmd::JoinLines, cmd::Transliterate, cmd::JoinAndFormat, cmd::FormatLongLines };

// Maps a core command id to the toolkit's menu id by walking the command table row by row. Returns
// 0 when the id has no row, and BindEditorCommands skips rows whose toolkit id is 0.
int ToolkitId(CmdId id)
{
    for (const auto& row : EditorCommands())
        if (row.id == id) return ToolkitIdOf(row);
    return 0;
}

// The source looks the active editor up on every call instead of holding one editor. A search
// started later therefore follows whichever document is active at that moment.
FindReplaceDialog::EditorSource Source()
{
    return [] { return ActiveDocumentEditor(); };
}

// Runs a text-only core command on the view's focused editor, and does nothing when there is no
// editor or it is read-only. A Disabled status rings the bell, and any message goes to the status
// bar. The caret is then scrolled into view whatever the status was.
void RunText(CHtmEditView& view, CmdId id, const EditorParams& params = {})
{
    auto* editor = view.ActiveEditor();
    if (!editor || editor->GetReadOnly()) return;
    // The buffer puts the core's text interface over the editor, so the command edits the editor's
    // own text in place.
    nw::ui::StcTextBuffer buffer(*editor);
    const auto result = RunEditorCommand(buffer, nw::ui::Shell().Settings(), id, params);
    if (result.status == EditorStatus::Disabled) wxBell();
    if (!result.message.empty()) nw::ui::Shell().ShowStatusMessage(ToWx(result.message));
    editor->EnsureCaretVisible();
}

// The prompt names the line count. The field starts at the caret's line, made 1-based to match
// what the user types.
void GoToLine(wxStyledTextCtrl& editor)
{
    const int lines = editor.GetLineCount();
    const wxString prompt = ToWx(FormatString1(EditorText(str::GoToLinePrompt), ToU16(lines)));
    wxTextEntryDialog dialog(nw::ui::Shell().MainWindow(), prompt, _("Go to Line"),
        wxString::Format("%d", editor.GetCurrentLine() + 1));
    if (dialog.ShowModal() != wxID_OK) return;
    // ParseGoToLine is given the line count so it can check the range. An empty result, meaning
    // input it rejects, rings the bell and leaves the caret where it was.
    const auto line = ParseGoToLine(FromWx(dialog.GetValue()), lines);
    if (!line) {
        wxBell();
        return;
    }
    // Editor lines are 0-based and the dialog's are 1-based, so entering 42 goes to line index 41.
    // The next call unfolds and scrolls so that line can be seen.
    editor.GotoLine(*line - 1);
    editor.EnsureVisibleEnforcePolicy(*line - 1);
    editor.SetFocus();
}

// Lists every bookmarked line in document order in a choice dialog and moves the caret to the one
// picked. `lines` is filled in the same loop as `items`, so an index into one is an index into the
// other.
void BookmarkList(wxStyledTextCtrl& editor)
{
    wxArrayString items;
    std::vector<int> lines;
    // MarkerNext returns -1 when no later line has the bookmark bit, which ends the loop. Starting
    // each search at line + 1 keeps it from finding the same line again.
    for (int line = editor.MarkerNext(0, 1 << kBookmarkMarker); line >= 0;
         line = editor.MarkerNext(line + 1, 1 << kBookmarkMarker)) {
        wxString text = editor.GetLine(line);
        text.Trim(true).Trim(false);
        // Each entry is trimmed at both ends and cut to 80 characters plus "...". For example,
        // line index 9 holding "  <p>Hi  " is listed as "10: <p>Hi".
        if (text.length() > 80) text = text.Left(80) + "...";
        items.Add(wxString::Format("%d: %s", line + 1, text));
        lines.push_back(line);
    }
    // With no bookmarks a status message is shown instead of an empty dialog.
    if (lines.empty()) {
        nw::ui::Shell().ShowStatusMessage(ToWx(EditorText(str::NoBookmarks)));
        return;
    }
    wxSingleChoiceDialog dialog(
        nw::ui::Shell().MainWindow(), _("Go to the chosen bookmark:"), _("Bookmarks"), items);
    if (dialog.ShowModal() != wxID_OK) return;
    // The selection index points into `lines`, which holds the 0-based line behind each entry.
    const int line = lines[static_cast<std::size_t>(dialog.GetSelection())];
    editor.GotoLine(line);
    editor.EnsureVisibleEnforcePolicy(line);
}

// Opens the sort dialog with the saved sort settings. The confirmed settings are written back
// before the sort runs, because the core command gets only the settings store and no parameters.
// Cancelling leaves both the settings and the text unchanged.
void SortText(wxStyledTextCtrl& editor)
{
    auto& settings = nw::ui::Shell().Settings();
    SortTextDialog dialog(nw::ui::Shell().MainWindow(), ParseSortText(Read(settings, keys::SortText)));
    if (dialog.ShowModal() != wxID_OK) return;
    Write(settings, keys::SortText, FormatSortText(dialog.Settings()));
    nw::ui::StcTextBuffer buffer(editor);
    (void)RunEditorCommand(buffer, settings, cmd::SortText);
}

// Looks the term at the caret up in the external help file (an HTML help book: .zip, .htb or .hhp).
void HelpLookup(wxStyledTextCtrl& editor)
{
    // When no help file is set, the user is asked and then picks one, which is stored for later
    // lookups. Answering No or cancelling the file picker ends the lookup.
    auto& shell = nw::ui::Shell();
    auto file = Read(shell.Settings(), keys::ExtHelpFile);
    if (file.empty()) {
        Question q;
        q.text = std::u16string(EditorText(str::NeedHelpFile));
        q.buttons = AskButtons::YesNo;
        q.icon = AskIcon::Information;
        if (shell.Ask().Ask(q) != AskAnswer::Yes) return;
        const wxString chosen = wxFileSelector(_("External help file"), {}, {}, {},
            _("Help books (*.zip;*.htb;*.hhp)|*.zip;*.htb;*.hhp|All files (*)|*"),
            wxFD_OPEN | wxFD_FILE_MUST_EXIST, shell.MainWindow());
        if (chosen.empty()) return;
        Write(shell.Settings(), keys::ExtHelpFile, FromWx(chosen));
        file = FromWx(chosen);
    }
    // The term comes from the text at the caret. An empty term does nothing and opens no help
    // window.
    const nw::ui::StcTextBuffer buffer(editor);
    const auto term = HelpTermAt(buffer);
    if (term.empty()) return;
    // The controller and the name of the book last added both live for the rest of the run. A book
    // is added only when the configured file differs from the one already loaded.
    static wxHtmlHelpController* help = nullptr;
    static wxString loaded;
    if (!help) help = new wxHtmlHelpController(wxHF_DEFAULT_STYLE, shell.MainWindow());
    if (loaded != ToWx(file)) {
        // A failed AddBook leaves `loaded` as it was, so the next lookup tries to add the file
        // again.
        if (!help->AddBook(wxFileName(ToWx(file)))) {
            shell.ShowStatusMessage(wxString::Format(_("Cannot read the help file %s"), ToWx(file)));
            return;
        }
        loaded = ToWx(file);
    }
    // Shows the index when the keyword is not found.
    if (!help->KeywordSearch(ToWx(term), wxHELP_SEARCH_INDEX)) help->DisplayIndex();
}

// Every menu id bound on the view arrives here. Without an active editor the event is skipped so
// other handlers can take it. The text commands are matched first against their list, then the
// other ids one by one, and an unmatched id is skipped.
void OnCommand(CHtmEditView& view, wxCommandEvent& event)
{
    auto* editor = view.ActiveEditor();
    if (!editor) {
        event.Skip();
        return;
    }
    auto* parent = nw::ui::Shell().MainWindow();
    const int id = event.GetId();
    for (const auto text : kTextCommands)
        if (id == ToolkitId(text)) {
            RunText(view, text);
            return;
        }
    // Find and Replace share the single dialog. The flag only chooses whether its replace row is
    // shown.
    if (id == ToolkitId(cmd::Find) || id == ToolkitId(cmd::Replace)) {
        FindReplaceDialog::Get(parent, Source()).Open(id == ToolkitId(cmd::Replace));
    } else if (id == ToolkitId(cmd::FindNext) || id == ToolkitId(cmd::FindPrevious)) {
        // Repeats the last search from the editor, going forward for Find Next and backward for
        // Find Previous.
        FindAgain(parent, *editor, id == ToolkitId(cmd::FindNext), Source());
    } else if (id == ToolkitId(cmd::GoToLine)) {
        GoToLine(*editor);
    } else if (id == ToolkitId(cmd::ToggleBookmark)) {
        ToggleBookmark(*editor);
    } else if (id == ToolkitId(cmd::NextBookmark) || id == ToolkitId(cmd::PreviousBookmark)) {
        // False from GoToBookmark means no line in the document has a bookmark.
        if (!GoToBookmark(*editor, id == ToolkitId(cmd::NextBookmark)))
            nw::ui::Shell().ShowStatusMessage(ToWx(EditorText(str::NoBookmarks)));
    } else if (id == ToolkitId(cmd::BookmarkList)) {
        BookmarkList(*editor);
    } else if (id == ToolkitId(cmd::SortText)) {
        SortText(*editor);
    } else if (id == ToolkitId(cmd::Print) || id == ToolkitId(cmd::PrintDirect)
        || id == ToolkitId(cmd::PrintPreview)) {
        // Picks the print mode from the command. The document's readable name is passed along, or
        // an empty name when the view has no document.
        const auto how = id == ToolkitId(cmd::Print) ? PrintHow::Dialog
            : id == ToolkitId(cmd::PrintDirect)      ? PrintHow::Direct
                                                     : PrintHow::Preview;
        auto* doc = view.GetDocument();
        PrintEditor(*editor, doc ? doc->GetUserReadableName() : wxString(), how);
    } else if (id == ToolkitId(cmd::HelpLookup)) {
        HelpLookup(*editor);
    } else if (id == ToolkitId(cmd::PageSetup)) {
        ShowPageSetup(parent);
    } else if (id == ToolkitId(cmd::OpenFileAtCaret)) {
        OpenCaretReference();
    } else if (id == ToolkitId(cmd::CopyFileTo)) {
        CopyCaretReference(view.GetDocument());
    } else if (id == ToolkitId(cmd::WordWrap)) {
        // Word wrap flips between none and word wrap. Any other wrap mode counts as on, so it
        // turns to none.
        const int mode = editor->GetWrapMode() == wxSTC_WRAP_NONE ? wxSTC_WRAP_WORD : wxSTC_WRAP_NONE;
        editor->SetWrapMode(mode);
    } else if (id == ToolkitId(cmd::LineNumbers)) {
        CHtmEditView::ShowLineNumbers(*editor, !CHtmEditView::LineNumbersShown(*editor));
    } else if (id == ToolkitId(cmd::ShowWhitespace)) {
        // Any whitespace view other than invisible counts as shown, so the toggle makes it
        // invisible.
        editor->SetViewWhiteSpace(
            editor->GetViewWhiteSpace() == wxSTC_WS_INVISIBLE ? wxSTC_WS_VISIBLEALWAYS : wxSTC_WS_INVISIBLE);
    } else {
        event.Skip();
    }
}

// Keeps menu state in step with the focused editor: check marks are read from the editor itself.
// Sort Text and Join Lines are enabled only as the core allows, and every other id is enabled.
void OnUpdate(CHtmEditView& view, wxUpdateUIEvent& event)
{
    auto* editor = view.ActiveEditor();
    if (!editor) {
        event.Skip();
        return;
    }
    const int id = event.GetId();
    if (id == ToolkitId(cmd::WordWrap)) {
        event.Check(editor->GetWrapMode() != wxSTC_WRAP_NONE);
    } else if (id == ToolkitId(cmd::LineNumbers)) {
        event.Check(CHtmEditView::LineNumbersShown(*editor));
    } else if (id == ToolkitId(cmd::ShowWhitespace)) {
        event.Check(editor->GetViewWhiteSpace() != wxSTC_WS_INVISIBLE);
    } else if (id == ToolkitId(cmd::SortText) || id == ToolkitId(cmd::JoinLines)) {
        // The core decides from the current text and selection whether Sort Text or Join Lines can
        // run.
        const nw::ui::StcTextBuffer buffer(*editor);
        event.Enable(
            IsEditorCommandEnabled(buffer, id == ToolkitId(cmd::SortText) ? cmd::SortText : cmd::JoinLines));
    } else if (id == ToolkitId(cmd::OpenFileAtCaret) || id == ToolkitId(cmd::CopyFileTo)) {
        // The caret-reference items are updated by their own module. The flag tells it whether the
        // item is Copy File To.
        UpdateCaretReferenceItem(*editor, view.GetDocument(), event, id == ToolkitId(cmd::CopyFileTo));
    } else if (id == ToolkitId(cmd::ImageMapper) || id == ToolkitId(cmd::GradientTextMaker)) {
        // The wizard library is not part of this program yet.
        event.Enable(false);
    } else {
        // Ids with no special rule, including Find and the print commands, stay enabled whenever
        // there is an editor.
        event.Enable(true);
    }
}

} // namespace

// Binds one menu handler and one update handler for each table row that has a toolkit id. The
// handlers are bound on the view, so they run only for events that reach this view.
void BindEditorCommands(CHtmEditView& view)
{
    for (const auto& row : EditorCommands()) {
        const int id = ToolkitIdOf(row);
        // The find tool's commands go on to the frame, which has the tool.
        if (id == 0 || row.id == cmd::ActivateFindTool || row.id == cmd::CopyToFindTool
            || row.id == cmd::IncrementalSearch || row.id == cmd::PanePosition || row.id == cmd::PaneCharCode)
            continue;
        view.Bind(
            wxEVT_MENU, [&view](wxCommandEvent& e) { OnCommand(view, e); }, id);
        view.Bind(
            wxEVT_UPDATE_UI, [&view](wxUpdateUIEvent& e) { OnUpdate(view, e); }, id);
    }
}

// Sets the hover delay to 750 ms and binds the hover-tip and auto-indent handlers on one editor.
void SetupEditorBehaviour(wxStyledTextCtrl& editor)
{
    // Hover tips: a colour swatch over "#rrggbb", the element name over a tag.
    editor.SetMouseDwellTime(750);
    editor.Bind(wxEVT_STC_DWELLSTART, [&editor](wxStyledTextEvent& event) {
        event.Skip();
        const auto& settings = nw::ui::Shell().Settings();
        const bool colours = Read(settings, keys::ColourTips) != 0, tags = Read(settings, keys::TagTips) != 0;
        // No tip when both tip settings are off, when the dwell is not over text (negative
        // position), or while the autocompletion list is open.
        if ((!colours && !tags) || event.GetPosition() < 0 || editor.AutoCompActive()) return;
        const nw::ui::StcTextBuffer buffer(editor);
        // The event gives a byte position, which PosOfByte turns into the buffer's own position
        // before the token lookup.
        const auto token = HoverToken(buffer, buffer.PosOfByte(event.GetPosition()));
        if (!token) return;
        // The last argument tells the tip builder whether the editor uses the HTML lexer.
        const auto tip = TipForToken(*token, colours, tags, editor.GetLexer() == wxSTC_LEX_HTML);
        if (!tip) return;
        // Call-tip colours stay on the editor, so they are set again for every tip. A colour
        // swatch uses its own colour with white or black text as the tip chooses, and other tips
        // use the system tooltip colours.
        if (tip->background) {
            editor.CallTipSetBackground(wxColour(tip->background->r, tip->background->g, tip->background->b));
            editor.CallTipSetForeground(tip->whiteText ? *wxWHITE : *wxBLACK);
        } else {
            editor.CallTipSetBackground(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK));
            editor.CallTipSetForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT));
        }
        editor.CallTipShow(event.GetPosition(), ToWx(tip->text));
    });
    editor.Bind(wxEVT_STC_DWELLEND, [&editor](wxStyledTextEvent& event) {
        if (editor.CallTipActive()) editor.CallTipCancel();
        event.Skip();
    });
    // Auto-indent runs after a line break is typed.
    editor.Bind(wxEVT_STC_CHARADDED, [&editor](wxStyledTextEvent& event) {
        event.Skip();
        const int key = event.GetKey();
        const int eol = editor.GetEOLMode();
        // In CR-only mode Enter adds '\r'. In LF and CRLF modes the '\n' is the character checked,
        // so the handler runs once per break.
        const bool lineBroken = eol == wxSTC_EOL_CR ? key == '\r' : key == '\n';
        if (!lineBroken || Read(nw::ui::Shell().Settings(), keys::AutoIndent) == 0) return;
        const int line = editor.GetCurrentLine();
        if (line < 1) return;
        // Only a break at the end of what was typed: the new line must still start at the caret.
        if (editor.GetCurrentPos() != editor.PositionFromLine(line)) return;
        const nw::ui::StcTextBuffer buffer(editor);
        const auto indent = AutoIndentText(buffer.LineText(line - 1));
        if (indent.empty()) return;
        // The new line's own leading blanks (text moved down by the break) make way for the indent.
        const auto rest = buffer.LineText(line);
        // Counts the new line's leading blanks. For example, rest "  x" gives blanks = 2, so the
        // range [start, start+2) is replaced by the indent.
        std::size_t blanks = 0;
        while (blanks < rest.size() && (rest[blanks] == u' ' || rest[blanks] == u'\t'))
            ++blanks;
        const int start = editor.PositionFromLine(line);
        editor.SetTargetRange(start, start + static_cast<int>(blanks));
        const auto utf8 = nw::Utf16ToUtf8(indent);
        // ReplaceTargetRaw takes bytes, so the indent goes in as UTF-8. The caret is moved past
        // that many bytes, ending after the indent and before the text the break moved down.
        editor.ReplaceTargetRaw(utf8.data(), static_cast<int>(utf8.size()));
        editor.GotoPos(start + static_cast<int>(utf8.size()));
    });
}

void ToggleBookmark(wxStyledTextCtrl& editor)
{
    const int line = editor.GetCurrentLine();
    // MarkerGet returns a bitmask of the markers on the line, so the bookmark bit decides whether
    // to delete or add.
    if (editor.MarkerGet(line) & (1 << kBookmarkMarker))
        editor.MarkerDelete(line, kBookmarkMarker);
    else
        editor.MarkerAdd(line, kBookmarkMarker);
}

bool GoToBookmark(wxStyledTextCtrl& editor, bool forward)
{
    const int mask = 1 << kBookmarkMarker;
    const int current = editor.GetCurrentLine();
    int line = forward ? editor.MarkerNext(current + 1, mask) : editor.MarkerPrevious(current - 1, mask);
    if (line < 0)
        line = forward ? editor.MarkerNext(0, mask) : editor.MarkerPrevious(editor.GetLineCount() - 1, mask);
    if (line < 0) return false;
    editor.GotoLine(line);
    editor.EnsureVisibleEnforcePolicy(line);
    return true;
}

// Builds the position text from the 1-based line, the total line count and the 1-based column that
// StcColumn gives for the caret.
wxString PositionPaneText(wxStyledTextCtrl& editor)
{
    const int pos = editor.GetCurrentPos();
    const int line = editor.LineFromPosition(pos);
    return ToWx(
        nw::documents::PositionPaneText(line + 1, editor.GetLineCount(), nw::ui::StcColumn(editor, pos) + 1));
}

wxString CharCodePaneText(wxStyledTextCtrl& editor)
{
    const int pos = editor.GetCurrentPos();
    const int lineEnd = editor.GetLineEndPosition(editor.LineFromPosition(pos));
    // At or past the line end there is no character, so the pane gets code 0.
    if (pos >= lineEnd) return ToWx(nw::documents::CharCodePaneText(0));
    // One UTF-8 sequence from the document's bytes, without copying the line.
    unsigned char bytes[4] = {};
    int count = 0;
    // Reads at most 4 bytes and never past the line end, so a sequence cut short by the line end
    // is converted from the bytes that are there.
    for (; count < 4 && pos + count < lineEnd; ++count)
        bytes[count] = static_cast<unsigned char>(editor.GetCharAt(pos + count));
    const std::string_view seq(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(count));
    // The lead byte gives the sequence length: below 0x80 one byte, below 0xE0 two, below 0xF0
    // three, otherwise four. For example, "é" as C3 A9 gives length 2, which converts to U+00E9.
    const std::size_t length = bytes[0] < 0x80 ? 1 : bytes[0] < 0xE0 ? 2 : bytes[0] < 0xF0 ? 3 : 4;
    const auto utf16 = nw::Utf8ToUtf16(seq.substr(0, std::min(length, seq.size())));
    // Only the first UTF-16 unit is shown. A conversion that yields nothing shows 0.
    return ToWx(nw::documents::CharCodePaneText(utf16.empty() ? char16_t { 0 } : utf16.front()));
}

// Prefers the document manager's current view. If that is not an editor view, it falls back to the
// first view of the shell's active document, and returns null when neither gives one.
wxStyledTextCtrl* ActiveDocumentEditor()
{
    auto* manager = nw::ui::Shell().Documents();
    auto* view = manager ? dynamic_cast<CHtmEditView*>(manager->GetCurrentView()) : nullptr;
    if (!view) {
        auto* doc = nw::ui::Shell().ActiveDocument();
        view = doc ? dynamic_cast<CHtmEditView*>(doc->GetFirstView()) : nullptr;
    }
    return view ? view->ActiveEditor() : nullptr;
}

} // namespace nw::documents::ui
