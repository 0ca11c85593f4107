// The main window's menu bar and toolbars, assembled from every subsystem's descriptor.
#pragma once

#include "app/core/ToolbarPopups.h"
#include "base/core/CommandTable.h"
#include "base/core/Settings.h"
#include "base/ui/MenuBuilder.h"

#include <memory>
#include <string_view>
#include <vector>

class wxAuiToolBar;
class wxDocManager;
class wxMenu;
class wxWindow;

namespace nw::app::ui
{

// The menu bar; the "window" menu comes detached (the tabbed frame takes it as its window menu), the
// window-filled submenus ("document-types", "recent-workspaces", ...) empty for their owners to fill.
[[nodiscard]] nw::ui::BuiltMenuBar BuildMainMenuBar();

// A toolbar ("standard", "html") with its buttons in the descriptors' order; the HTML bar's entity
// chooser inserts into the active view of `manager`.
[[nodiscard]] wxAuiToolBar* BuildMainToolbar(
    wxWindow* parent, int id, std::string_view name, wxDocManager& manager);

// The window's bars as the toolbars drop-down shows and switches them.
class ICommandBars
{
public:
    virtual ~ICommandBars() = default;
    [[nodiscard]] virtual std::vector<CommandBarItem> CommandBarList() const = 0;
    virtual bool ShowBar(int barId, bool show) = 0;
};

// The drop-down lists, built each time one opens. The document types are commands of the active
// document (disabled without one); the editor fonts are items 1000.. and "Configure Fonts..."; the
// bars are items 1.. in list order, then Restore Default Layout.
[[nodiscard]] std::unique_ptr<wxMenu> BuildDocumentTypePopup(wxDocManager& manager);
[[nodiscard]] std::unique_ptr<wxMenu> BuildEditorFontPopup(const ISettingsStore& settings);
[[nodiscard]] std::unique_ptr<wxMenu> BuildToolbarsPopup(const ICommandBars& bars);

// Carries out the item `chosen` of the list of the tool `tool`: a document type goes to the active
// document, a font is stored as the editor font (open views take it), "Configure Fonts..." opens the
// options sheet at the editor's page, a bar is shown or hidden.
void RunPopupChoice(wxWindow& frame, CmdId tool, int chosen, ICommandBars& bars, ISettingsStore& settings);

// Binds the document-type, editor-font and toolbars tools: the tool's button, its arrow and its
// command (from the View menu or a key) open the tool's list under the tool, or under the pointer when
// the toolbar is hidden; the list is a menu, so the arrow keys and Enter work in it.
void BindToolbarPopupTools(wxWindow& frame, wxAuiToolBar& toolbar, wxDocManager& manager, ICommandBars& bars);

} // namespace nw::app::ui
