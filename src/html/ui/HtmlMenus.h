// The HTML commands as menus and keys: the frame's "HTML" menu, the view's context menus, key parsing.
#pragma once

#include "base/core/CommandTable.h"
#include "html/core/MouseChords.h"

#include <wx/defs.h>
#include <wx/string.h>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

class wxMenu;
class wxWindow;

namespace nw::html::ui
{

// The temporary entry that opens the "HTML Elements" page in a dialog until the options sheet hosts it.
inline constexpr int kHtmlElementsMenuId = wxID_HIGHEST + 248;

// A command key as the toolkit matches it: wxACCEL_* flags and a wx key code (letters in upper case).
struct CommandKey {
    int flags = 0;
    int keyCode = 0;
    friend bool operator==(const CommandKey&, const CommandKey&) = default;
};
[[nodiscard]] std::optional<CommandKey> ParseCommandKey(std::u16string_view key);

// The toolkit id of a command the view's menus offer (the standard edit commands included); 0 when
// there is none.
[[nodiscard]] int MenuIdOf(CmdId id) noexcept;
// The command of a toolkit id, the inverse of MenuIdOf; nothing for an id the view does not know.
[[nodiscard]] std::optional<CmdId> CommandOfMenuId(int menuId) noexcept;

// Its menu text with the key after a tab; a command without menu text is called by its tooltip.
[[nodiscard]] wxString MenuLabelOf(const CommandInfo& row);

// A context menu of the view, each item enabled as `enabled` says.
[[nodiscard]] std::unique_ptr<wxMenu> BuildContextMenu(
    const ContextMenuSpec& menuSpec, const std::function<bool(CmdId)>& enabled);

// Without a document nothing answers the HTML commands: they are disabled on `frame` (the active view
// answers them first when there is one).
void DisableHtmlCommandsWithoutView(wxWindow& frame);

} // namespace nw::html::ui
