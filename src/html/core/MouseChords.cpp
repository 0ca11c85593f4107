// The mouse chords that select a tag scope, and which context menu the view shows.
#include "html/core/MouseChords.h"

#include "html/core/HtmlCommands.h"
#include "html/core/TagScope.h"

namespace nw::html
{
namespace
{

constexpr CmdId kSeparator { 0 };

// The editing commands people reach for with the mouse: the clipboard, then the commands of this
// view that act on the place clicked.
// clang-format off
constexpr CmdId kHtmlMenu[] = {
    cmd::EditCut, cmd::EditCopy, cmd::EditPaste, kSeparator,
    cmd::SelectTag, cmd::MatchBracket, kSeparator,
    cmd::Bold, cmd::Italic, cmd::Underline, kSeparator,
    cmd::Paragraph, cmd::Break, kSeparator,
    cmd::CommentOut, cmd::AddKeyword, kSeparator,
    cmd::EditSelectAll,
};
constexpr CmdId kCommonFilesMenu[] = {
    cmd::EditCut, cmd::EditCopy, cmd::EditPaste, kSeparator,
    cmd::MatchBracket, cmd::SelectToBracket, cmd::CommentOut, kSeparator,
    cmd::EditSelectAll,
};
// clang-format on

constexpr ContextMenuSpec kHtml { u"HTML", kHtmlMenu };
constexpr ContextMenuSpec kCommonFiles { u"Common Files", kCommonFilesMenu };

} // namespace

const ContextMenuSpec& ContextMenuFor(bool isHtml) noexcept
{
    return isHtml ? kHtml : kCommonFiles;
}

MouseChords::ButtonResult MouseChords::LeftButtonDown(ITextBuffer& buffer, bool rightButtonDown, bool altDown)
{
    ButtonResult r;
    if (!rightButtonDown && !altDown) return r;
    r.scopeTried = true;
    r.scopeFound = SelectTagScope(buffer);
    r.showScopeFailure = !r.scopeFound;
    m_suppressContextMenu = r.scopeFound && !altDown;
    m_swallowAltRelease = altDown;
    return r;
}

MouseChords::ButtonResult MouseChords::RightButtonDown(ITextBuffer& buffer, bool leftButtonDown)
{
    ButtonResult r;
    if (!leftButtonDown) return r;
    r.scopeTried = true;
    r.scopeFound = SelectTagScope(buffer);
    m_suppressContextMenu = r.scopeFound;
    return r;
}

std::optional<ContextMenuSpec> MouseChords::ContextMenuRequest(bool isHtml)
{
    const bool suppressed = m_suppressContextMenu;
    m_suppressContextMenu = false;
    if (suppressed) return std::nullopt;
    return ContextMenuFor(isHtml);
}

bool MouseChords::SystemKeyUp()
{
    const bool swallow = m_swallowAltRelease;
    m_swallowAltRelease = false;
    return swallow;
}

} // namespace nw::html
