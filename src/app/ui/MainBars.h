// The main window's menu bar and toolbars, assembled from every subsystem's descriptor.
#pragma once

#include "base/ui/MenuBuilder.h"

#include <string_view>

class wxAuiToolBar;
class wxDocManager;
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

} // namespace nw::app::ui
