// The editor's own commands on a view: find and replace, go to line, bookmarks, the text tools, view
// switches, auto-indent; and the caret facts the status bar shows.
#pragma once

#include <wx/string.h>

#include <cstdint>

class CHtmEditView;
class wxStyledTextCtrl;

namespace nw::documents::ui
{

// Binds the menu and update handlers of the editor commands on the view.
void BindEditorCommands(CHtmEditView& view);
// Per editor (a split pane has two): auto-indent on Enter.
void SetupEditorBehaviour(wxStyledTextCtrl& editor);

// Bookmarks are marker 1 of the editor, the one workspaces store.
inline constexpr int kBookmarkMarker = 1;
void ToggleBookmark(wxStyledTextCtrl& editor);
// Moves the caret to the next (previous) bookmarked line, wrapping round; false when there is none.
bool GoToBookmark(wxStyledTextCtrl& editor, bool forward);

// The status panes' texts for the caret of an editor.
[[nodiscard]] wxString PositionPaneText(wxStyledTextCtrl& editor);
[[nodiscard]] wxString CharCodePaneText(wxStyledTextCtrl& editor);

// The editor of the active document's view that had the focus last; nothing without a document.
[[nodiscard]] wxStyledTextCtrl* ActiveDocumentEditor();

} // namespace nw::documents::ui
