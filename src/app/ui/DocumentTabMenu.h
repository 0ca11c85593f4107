// The context menu of a document's tab in the document selector: its commands are for that tab's
// document, whichever document is active.
#pragma once

#include "base/core/CommandTable.h"

#include <memory>
#include <optional>

class wxAuiMDIParentFrame;
class wxDocManager;
class wxDocument;
class wxMenu;
class wxWindow;

namespace nw::app::ui
{

// The menu for `doc`'s tab, its items enabled as the document says. The items carry ids of their own,
// which nothing in the window answers: the frame would hand the commands' own ids to the active document.
[[nodiscard]] std::unique_ptr<wxMenu> BuildDocumentTabMenu(wxDocument& doc);
// The command of an item of that menu; nothing for another id.
[[nodiscard]] std::optional<CmdId> TabCommandOfMenuId(int menuId) noexcept;

// A right click on a document's tab in the frame's client area shows the menu for that tab's document.
void BindDocumentTabMenu(wxAuiMDIParentFrame& frame);

// Shows the menu over `window` and runs the chosen command for `doc`.
void ShowDocumentTabMenu(wxWindow& window, wxDocManager& manager, wxDocument* doc);

// A command of the tab menu (Close, Reload Now, Save, Open File Folder, Close Other Files) for `doc`.
void RunTabCommand(wxDocManager& manager, wxDocument* doc, CmdId id);

} // namespace nw::app::ui
