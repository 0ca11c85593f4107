// The HTML bar (the entity chooser and the formatting tags as text buttons) and inserting text into
// the active view.
#pragma once

#include <string_view>

#include <wx/string.h>

class wxAuiToolBar;
class wxDocManager;
class wxWindow;

namespace nw::html::ui {

// The bar with the given window id; its buttons run through the same command rows as the menu and the
// keys, the entity chooser through the active view's Insert Entity command.
[[nodiscard]] wxAuiToolBar* CreateHtmlToolbar(wxWindow* parent, int id, wxDocManager& manager);

// Inserts UTF-8 text at the caret of the active view (replacing its selection) as one undo step, every
// line end made the document's own; the reason when there is no view to take it, else an empty text.
[[nodiscard]] wxString InsertIntoActiveView(wxDocManager& manager, std::string_view utf8);

} // namespace nw::html::ui
