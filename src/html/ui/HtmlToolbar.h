// The HTML bar's own controls (the entity chooser), the menu's "HTML Elements..." item, and inserting
// text into the active view.
#pragma once

#include <string_view>

#include <wx/string.h>

class wxAuiToolBar;
class wxControl;
class wxDocManager;
class wxMenu;

namespace nw::html::ui
{

// The entity chooser for the HTML bar: it inserts through the active view's Insert Entity command.
[[nodiscard]] wxControl* CreateInsertEntityControl(wxAuiToolBar& bar, wxDocManager& manager);

// Appends "HTML Elements..." to the menu; it works with or without a document open.
void AppendHtmlElementsItem(wxMenu& menu, const wxString& text, const wxString& prompt);

// Inserts UTF-8 text at the caret of the active view (replacing its selection) as one undo step, every
// line end made the document's own; the reason when there is no view to take it, else an empty text.
[[nodiscard]] wxString InsertIntoActiveView(wxDocManager& manager, std::string_view utf8);

} // namespace nw::html::ui
