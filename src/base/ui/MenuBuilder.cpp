// The menu bar from the merged layout: commands, check items, submenus, slots and separators.
#include "base/ui/MenuBuilder.h"

#include "base/core/StandardCommands.h"
#include "base/ui/WxString.h"

#include <wx/intl.h>
#include <wx/menu.h>

#include <algorithm>

// The standard commands' toolkit ids are the toolkit's own stock ids.
static_assert(nw::stock::Open == wxID_OPEN && nw::stock::Close == wxID_CLOSE && nw::stock::New == wxID_NEW);
// The build fails here if any standard command's id differs from the toolkit's stock id, so the
// stock menu entries and their handlers keep agreeing.
static_assert(
    nw::stock::Save == wxID_SAVE && nw::stock::SaveAs == wxID_SAVEAS && nw::stock::Exit == wxID_EXIT);
static_assert(nw::stock::Undo == wxID_UNDO && nw::stock::Redo == wxID_REDO && nw::stock::About == wxID_ABOUT);
static_assert(nw::stock::Cut == wxID_CUT && nw::stock::Copy == wxID_COPY && nw::stock::Paste == wxID_PASTE);
static_assert(nw::stock::SelectAll == wxID_SELECTALL && nw::stock::File1 == wxID_FILE1);
static_assert(nw::stock::CloseAll == wxID_CLOSE_ALL && nw::stock::HelpContents == wxID_HELP_CONTENTS);

namespace nw::ui
{
namespace
{

struct StockSlot {
    std::string_view name;
    int id;
};
// The only slots with a default. AppendSlot matches the slot's id against these names exactly.
constexpr StockSlot kStockSlots[] = {
    { "window-tile", wxID_MDI_WINDOW_TILE_HORZ },
    { "window-next", wxID_MDI_WINDOW_NEXT },
    { "window-previous", wxID_MDI_WINDOW_PREV },
};

// wxGetTranslation returns the text unchanged when the catalogue has no entry for it.
wxString Translated(std::u16string_view text)
{
    return wxGetTranslation(ToWx(text));
}

// The menu is recorded before anything is filled, so MenuOfSlot finds it even when the slot adds
// nothing. A fillSlot that returns true wins; otherwise only a matching stock slot appends an
// item.
void AppendSlot(wxMenu& menu, const MenuItem& item, const MenuBuildOptions& options, BuiltMenuBar& built)
{
    built.slotMenus[std::string(item.id)] = &menu;
    if (options.fillSlot && options.fillSlot(menu, item)) return;
    for (const auto& stock : kStockSlots)
        if (stock.name == item.id) menu.Append(stock.id, Translated(item.text), ToWx(item.prompt));
}

} // namespace

// For example, the text "CRLF\t(Windows)" with no key becomes "CRLF  (Windows)". The same text
// with key "Ctrl+L" becomes "CRLF  (Windows)\tCtrl+L".
wxString MenuItemLabel(const MenuItem& item)
{
    wxString text = ToWx(item.text);
    // A tab in a menu text only aligns a remark ("CRLF\t(Windows)"); to the toolkit it would start a key.
    text.Replace("\t", "  ");
    if (!item.key.empty()) text += "\t" + ToWx(item.key);
    return text;
}

wxMenu* BuiltMenuBar::Menu(std::string_view id) const
{
    const auto it = menus.find(id);
    return it == menus.end() ? nullptr : it->second;
}

wxMenu* BuiltMenuBar::MenuOfSlot(std::string_view slot) const
{
    const auto it = slotMenus.find(slot);
    return it == slotMenus.end() ? nullptr : it->second;
}

void AppendMenuItems(
    wxMenu& menu, const std::vector<MenuItem>& items, const MenuBuildOptions& options, BuiltMenuBar& built)
{
    for (const auto& item : items) {
        switch (item.kind) {
        case MenuItemKind::Separator:
            menu.AppendSeparator();
            break;
        case MenuItemKind::Command:
            // A row without a toolkit id would give the toolkit id 0, so it is left out of the
            // menu.
            if (item.toolkitId == 0) break; // the command checker reports such rows
            if (item.check == CommandKind::Normal)
                menu.Append(item.toolkitId, MenuItemLabel(item), ToWx(item.prompt));
            else
                menu.AppendCheckItem(item.toolkitId, MenuItemLabel(item), ToWx(item.prompt));
            break;
        // The children are appended first, recursively, and then the submenu goes to its parent,
        // which owns it from then on. Only window-filled submenus have their text translated; the
        // others are shown as given.
        case MenuItemKind::Submenu: {
            auto* submenu = new wxMenu;
            AppendMenuItems(*submenu, item.items, options, built);
            // Ids share one map with top-level menus, so a later menu or submenu with the same id
            // replaces the earlier entry.
            built.menus[std::string(item.id)] = submenu;
            menu.AppendSubMenu(
                submenu, item.windowFilled ? Translated(item.text) : ToWx(item.text), ToWx(item.prompt));
            break;
        }
        case MenuItemKind::Slot:
            AppendSlot(menu, item, options, built);
            break;
        }
    }
}

// Each top-level menu is recorded by id, whether or not it is detached. For example, with detach
// {"window"}, the Window menu appears in menus and detached but is never appended to the bar.
BuiltMenuBar BuildMenuBar(const std::vector<nw::Menu>& layout, const MenuBuildOptions& options)
{
    BuiltMenuBar built;
    built.bar = new wxMenuBar;
    for (const auto& declared : layout) {
        auto* menu = new wxMenu;
        AppendMenuItems(*menu, declared.items, options, built);
        built.menus[std::string(declared.id)] = menu;
        if (std::find(options.detach.begin(), options.detach.end(), declared.id) != options.detach.end())
            built.detached.push_back(menu);
        else
            built.bar->Append(menu, Translated(declared.title));
    }
    // The bar and the detached menus are not owned by the returned value. The caller must hand
    // them to a frame or delete them.
    return built;
}

} // namespace nw::ui
