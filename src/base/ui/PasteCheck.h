// Whether an editor can paste, asked from menu and toolbar updates.
#pragma once

class wxStyledTextCtrl;

namespace nw::ui
{

// Whether `editor` takes a paste now: it is editable and the clipboard holds text. Menus and bars ask this
// at every idle moment. Asking the clipboard directly waits for its owner in a nested event loop (on a
// large file each wait repainted the editor and a typed key could take seconds to show, and a question
// asked while one waits is refused by GTK), so under GTK the answer is kept: it is asked again without
// waiting whenever the clipboard changes hands, and the last answer is given meanwhile.
[[nodiscard]] bool CanPasteInto(wxStyledTextCtrl& editor);

// The same, asking the clipboard now: for a menu the user opened (a context menu), where the answer must be
// current. Safe against a question nested in another's wait.
[[nodiscard]] bool CanPasteIntoNow(wxStyledTextCtrl& editor);

} // namespace nw::ui
