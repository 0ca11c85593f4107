// Whether an editor can paste, asked safely from menu and toolbar updates.
#pragma once

class wxStyledTextCtrl;

namespace nw::ui
{

// The editor's answer to "is there something to paste?". Asking the clipboard waits for its owner in
// a nested event loop, and that loop may run other updates (or a page script's own loop may run this
// one) that ask again: a question asked while one is still waiting gets the last answer instead of
// a second clipboard request, which GTK builds of the toolkit refuse.
[[nodiscard]] bool CanPasteInto(wxStyledTextCtrl& editor);

} // namespace nw::ui
