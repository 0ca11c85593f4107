// The mouse chords that select a tag scope, and which context menu the view shows.
#pragma once

#include "base/core/CommandTable.h"
#include "base/core/TextBuffer.h"

#include <optional>
#include <span>
#include <string_view>

namespace nw::html
{

// A context menu of the view: its name and items; CmdId{0} is a separator.
struct ContextMenuSpec {
    std::u16string_view name;
    std::span<const CmdId> items;
};

// "HTML" for HTML documents, "Common Files" for all others.
[[nodiscard]] const ContextMenuSpec& ContextMenuFor(bool isHtml) noexcept;

// Where the menu opens: three pixels left of and above the mouse.
inline constexpr int kContextMenuOffset = -3;

// The two flags a view keeps between the mouse messages. The window calls these after the editor
// control has handled the click itself, and applies what they return.
class MouseChords
{
public:
    struct ButtonResult {
        bool scopeTried = false;
        bool scopeFound = false;
        // The status bar should say that no scope could be defined (string 307, for 5 seconds); only
        // the left button's chord says so.
        bool showScopeFailure = false;
    };

    // Left button pressed: with the right button also down, or with Alt held, the tag scope at the
    // caret is selected. The context menu that the right button brings is then swallowed (unless Alt
    // is held, when no menu comes), and with Alt the release of Alt is swallowed, so that the menu
    // bar does not activate. The window releases the mouse capture after a chord.
    ButtonResult LeftButtonDown(ITextBuffer& buffer, bool rightButtonDown, bool altDown);
    // Right button pressed while the left one is down: the same chord from the other side; a found
    // scope swallows the context menu.
    ButtonResult RightButtonDown(ITextBuffer& buffer, bool leftButtonDown);
    // A context-menu request: the menu to show, or nothing when a chord swallows it. Clears the flag.
    [[nodiscard]] std::optional<ContextMenuSpec> ContextMenuRequest(bool isHtml);
    // A system key released: true when it is swallowed (the Alt of an Alt+click). Clears the flag.
    [[nodiscard]] bool SystemKeyUp();

    [[nodiscard]] bool SuppressContextMenu() const noexcept { return m_suppressContextMenu; }
    [[nodiscard]] bool SwallowAltRelease() const noexcept { return m_swallowAltRelease; }

private:
    bool m_suppressContextMenu = false;
    bool m_swallowAltRelease = false;
};

} // namespace nw::html
