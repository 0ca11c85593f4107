// The context menu of a document's tab in the document selector: its commands are for that tab's
// document, whichever document is active.
#pragma once

#include "base/core/CommandTable.h"

class wxDocManager;
class wxDocument;
class wxWindow;

namespace nw::app::ui {

// Shows the menu over `window` and runs the chosen command for `doc`.
void ShowDocumentTabMenu(wxWindow& window, wxDocManager& manager, wxDocument* doc);

// A command of the tab menu (Close, Reload Now, Save, Open File Folder, Close Other Files) for `doc`.
void RunTabCommand(wxDocManager& manager, wxDocument* doc, CmdId id);

} // namespace nw::app::ui
