// The HTML commands as menus and keys: the frame's "HTML" menu, the view's context menus, key parsing.
#include "html/ui/HtmlMenus.h"

#include "base/ui/WxString.h"
#include "html/core/HtmlCommands.h"
#include "html/core/ViewCommands.h"
#include "html/ui/HtmlElementFmtPage.h"

#include <wx/accel.h>
#include <wx/menu.h>
#include <wx/window.h>

#include <cctype>

namespace nw::html::ui
{
namespace
{

using nw::ui::ToWx;

// The standard edit commands keep the toolkit's stock ids (their own numbers are too large for wx).
struct StockEdit {
    CmdId id;
    int menuId;
};
// Lookups scan this table before the view's command tables, so these four commands always map to
// the toolkit's stock ids.
constexpr StockEdit kStockEdits[] = {
    { cmd::EditCut, wxID_CUT },
    { cmd::EditCopy, wxID_COPY },
    { cmd::EditPaste, wxID_PASTE },
    { cmd::EditSelectAll, wxID_SELECTALL },
};

// A default-constructed CmdId in a context menu spec stands for a separator rather than a command.
constexpr CmdId kSeparator {};

// The prompt is taken from the HTML string that has the command's own number.
wxString PromptOf(CmdId id)
{
    return ToWx(PromptPart(HtmlString(StrId { id.value })));
}

void AppendCommand(wxMenu& menu, CmdId id)
{
    // Stock items are appended with only their id, so the toolkit supplies their standard label.
    for (const auto& edit : kStockEdits)
        if (edit.id == id) {
            menu.Append(edit.menuId);
            return;
        }
    const auto* row = FindViewCommandInfo(id);
    // An id found in neither table adds nothing to the menu.
    if (!row) return;
    menu.Append(ToolkitIdOf(*row), MenuLabelOf(*row), PromptOf(id));
}

} // namespace

std::optional<CommandKey> ParseCommandKey(std::u16string_view key)
{
    if (key.empty()) return std::nullopt;
    wxAcceleratorEntry entry;
    if (!entry.FromString(ToWx(key))) return std::nullopt;
    // Only the Alt, Ctrl and Shift flags are kept. A lowercase letter is upper-cased, so "ctrl+l"
    // parses to keyCode 'L' (76), not 'l' (108), and compares equal to "Ctrl+L".
    CommandKey parsed { entry.GetFlags() & (wxACCEL_ALT | wxACCEL_CTRL | wxACCEL_SHIFT), entry.GetKeyCode() };
    if (parsed.keyCode >= 'a' && parsed.keyCode <= 'z') parsed.keyCode = std::toupper(parsed.keyCode);
    return parsed;
}

int MenuIdOf(CmdId id) noexcept
{
    for (const auto& edit : kStockEdits)
        if (edit.id == id) return edit.menuId;
    const auto* row = FindViewCommandInfo(id);
    return row ? ToolkitIdOf(*row) : 0;
}

// Stock edit ids are checked first, then every view table row in order; the first row whose
// toolkit id matches wins.
std::optional<CmdId> CommandOfMenuId(int menuId) noexcept
{
    for (const auto& edit : kStockEdits)
        if (edit.menuId == menuId) return edit.id;
    for (const auto table : ViewCommandTables())
        for (const auto& row : table)
            if (ToolkitIdOf(row) == menuId) return row.id;
    return std::nullopt;
}

wxString MenuLabelOf(const CommandInfo& row)
{
    wxString text
        = row.menuText.empty() ? ToWx(TooltipPart(HtmlString(StrId { row.id.value }))) : ToWx(row.menuText);
    // The tab makes wx show the key as the item's accelerator; for example, "&Bold" with key
    // "Ctrl+B" gives "&Bold\tCtrl+B".
    if (!row.key.empty()) text += "\t" + ToWx(row.key);
    return text;
}

std::unique_ptr<wxMenu> BuildContextMenu(
    const ContextMenuSpec& menuSpec, const std::function<bool(CmdId)>& enabled)
{
    auto menu = std::make_unique<wxMenu>();
    for (const auto id : menuSpec.items) {
        if (id == kSeparator) {
            menu->AppendSeparator();
            continue;
        }
        AppendCommand(*menu, id);
        // Enabling is skipped when the command has no toolkit id or when `enabled` is an empty
        // function, so those items stay enabled.
        if (const int menuId = MenuIdOf(id); menuId != 0 && enabled) menu->Enable(menuId, enabled(id));
    }
    return menu;
}

// The view's binder binds the same ids on the view, and the frame's handler is reached only when
// the view skips them.
void DisableHtmlCommandsWithoutView(wxWindow& frame)
{
    for (const auto table : ViewCommandTables())
        for (const auto& row : table)
            frame.Bind(
                wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(false); }, ToolkitIdOf(row));
}

} // namespace nw::html::ui
