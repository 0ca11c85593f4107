// Builds the toolkit's menu bar from the merged menu layout of the subsystems' descriptors.
#pragma once

#include "base/core/Subsystem.h"

#include <wx/string.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class wxMenu;
class wxMenuBar;

namespace nw::ui
{

// An item's label as the toolkit takes it: the text, then the key after a tab.
[[nodiscard]] wxString MenuItemLabel(const MenuItem& item);

struct MenuBuildOptions {
    // Menus built but left off the bar, e.g. "window": a tabbed MDI frame inserts its window menu itself.
    std::vector<std::string> detach;
    // Puts what a slot stands for into `menu` (its place: the end of the menu so far); true when it did.
    // Slots it leaves get the default: the window list items ("window-tile", "window-next",
    // "window-previous") become the toolkit's own; any other slot adds nothing and is only recorded.
    std::function<bool(wxMenu& menu, const MenuItem& slot)> fillSlot;
};

struct BuiltMenuBar {
    wxMenuBar* bar = nullptr; // not owned: hand it to the frame, or delete it
    // Every menu and submenu by id (window submenus by their name), the detached ones included.
    std::map<std::string, wxMenu*, std::less<>> menus;
    // The menu that holds each slot, by the slot's name ("recent-files" → the File menu).
    std::map<std::string, wxMenu*, std::less<>> slotMenus;
    // The detached menus in menu order; the caller owns them.
    std::vector<wxMenu*> detached;

    [[nodiscard]] wxMenu* Menu(std::string_view id) const;
    [[nodiscard]] wxMenu* MenuOfSlot(std::string_view slot) const;
};

// Menus in layout order, titled through the translation catalogue. Check and radio rows become check
// items: the command's update handler marks the current choice, and a toolkit radio group would move
// the mark itself before the command has decided (an encoding the text can't take is refused).
[[nodiscard]] BuiltMenuBar BuildMenuBar(
    const std::vector<nw::Menu>& layout, const MenuBuildOptions& options = {});

// Appends items (separators and submenus included) to an existing menu; submenus and slots are
// recorded in `built` as BuildMenuBar does.
void AppendMenuItems(
    wxMenu& menu, const std::vector<MenuItem>& items, const MenuBuildOptions& options, BuiltMenuBar& built);

} // namespace nw::ui
