// The window's side of a view command that runs for a while: keys from the toolkit, the wait cursor,
// and the main frame's status bar through hooks.
#pragma once

#include "html/core/CommandFeedback.h"

#include <wx/string.h>

#include <functional>

namespace nw::html::ui
{

// What the main frame offers; every member may be left empty.
struct StatusBarHooks {
    std::function<void(const wxString& text)> showText;
    // 0..100 shows the progress indicator at that value; -1 hides it.
    std::function<void(int percent)> showProgress;
    // The idle text ("Ready; ...") back in the status bar.
    std::function<void()> showIdleText;
};

// View services of the window derive from this beside ViewServices, so that the commands find it.
class WxCommandFeedback : public ICommandFeedback
{
public:
    explicit WxCommandFeedback(StatusBarHooks hooks = {})
        : m_hooks(std::move(hooks))
    {
    }
    ~WxCommandFeedback() override;

    void SetStatusBarHooks(StatusBarHooks hooks) { m_hooks = std::move(hooks); }

    [[nodiscard]] bool ShiftHeld() const override;
    // The toolkit can't peek into the event queue without dispatching it, so a held Escape key is
    // what counts: the run stops while the user presses it.
    [[nodiscard]] bool EscapePending() override;
    void BeginBusy(std::u16string_view text, bool withProgress) override;
    void SetProgress(int percent) override;
    void EndBusy() override;

private:
    StatusBarHooks m_hooks;
    int m_busyDepth = 0;
    bool m_progressShown = false;
};

} // namespace nw::html::ui
