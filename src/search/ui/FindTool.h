// The find tool: a labelled text box with a drop-down history on the standard toolbar. Enter finds the
// text in the active document; the history is shared by every find tool and the Find dialog.
#pragma once

#include <wx/string.h>

#include <string>
#include <string_view>

class wxComboBox;
class wxControl;
class wxWindow;

namespace nw::search::ui
{

// The tool's window (a label and the box) for a toolbar; it binds the find-tool commands on the
// toolbar's frame the first time.
[[nodiscard]] wxControl* CreateFindTool(wxWindow& toolbar);

// The current find tool's box (the one made last that still lives); nothing when there is none.
[[nodiscard]] wxComboBox* CurrentFindTool();

// Gives the current tool the focus (with `text` when given) unless it already has it; the last text
// is emptied then. False when there is no tool or it already had the focus.
bool FocusFindTool(const std::u16string* text = nullptr);

// What Enter in a tool does before its command runs: the text becomes the last text and enters the
// history.
void FindToolTextEntered(const wxString& text);
[[nodiscard]] const std::u16string& FindToolLastText();

// The three commands around the tool, as the menus and keys run them.
void ActivateFindTool();
void CopyToFindTool();
void ToggleIncrementalSearch();
[[nodiscard]] bool IncrementalSearchOn();

} // namespace nw::search::ui
