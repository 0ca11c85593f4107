// The window's side of a view command that runs for a while: keys from the toolkit, the wait cursor,
// and the main frame's status bar through hooks.
#include "html/ui/WxCommandFeedback.h"

#include "base/ui/WxString.h"

#include <wx/utils.h>

#include <algorithm>

namespace nw::html::ui
{

WxCommandFeedback::~WxCommandFeedback()
{
    // A command left by an exception after BeginBusy must not leave the cursor busy for good.
    while (m_busyDepth > 0)
        EndBusy();
}

bool WxCommandFeedback::ShiftHeld() const
{
    return wxGetKeyState(WXK_SHIFT);
}

bool WxCommandFeedback::EscapePending()
{
    return wxGetKeyState(WXK_ESCAPE);
}

void WxCommandFeedback::BeginBusy(std::u16string_view text, bool withProgress)
{
    ++m_busyDepth;
    wxBeginBusyCursor();
    if (m_hooks.showText) m_hooks.showText(nw::ui::ToWx(text));
    if (withProgress && m_hooks.showProgress) {
        m_hooks.showProgress(0);
        m_progressShown = true;
    }
}

void WxCommandFeedback::SetProgress(int percent)
{
    if (m_progressShown && m_hooks.showProgress) m_hooks.showProgress(std::clamp(percent, 0, 100));
}

void WxCommandFeedback::EndBusy()
{
    if (m_busyDepth == 0) return;
    --m_busyDepth;
    wxEndBusyCursor();
    if (m_busyDepth > 0) return;
    if (m_progressShown && m_hooks.showProgress) m_hooks.showProgress(-1);
    m_progressShown = false;
    if (m_hooks.showIdleText) m_hooks.showIdleText();
}

} // namespace nw::html::ui
