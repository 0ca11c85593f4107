// What a view command that runs for a while may use of the window: modifier keys, the wait cursor and
// the status bar's text and progress indicator.
#pragma once

#include "html/core/ViewCommands.h"

#include <string_view>

namespace nw::html
{

// The window's ViewServices implements this beside ViewServices; commands find it with FeedbackOf and
// do without it (nimbra-cli, most tests) when it is missing.
class ICommandFeedback
{
public:
    virtual ~ICommandFeedback() = default;
    // Shift is held as the command starts.
    [[nodiscard]] virtual bool ShiftHeld() const = 0;
    // An Escape press is waiting; it is left for the window, which gets it once the command is done.
    [[nodiscard]] virtual bool EscapePending() = 0;
    // Wait cursor on and `text` in the status bar; with `withProgress` the progress indicator too, at 0
    // of a range 0 to 100.
    virtual void BeginBusy(std::u16string_view text, bool withProgress) = 0;
    virtual void SetProgress(int percent) = 0;
    // Indicator hidden, cursor back, the idle text in the status bar again.
    virtual void EndBusy() = 0;
};

[[nodiscard]] inline ICommandFeedback* FeedbackOf(ViewServices& services) noexcept
{
    return dynamic_cast<ICommandFeedback*>(&services);
}

// BeginBusy for the scope's life, EndBusy however it is left.
class BusyScope
{
public:
    BusyScope(ICommandFeedback* feedback, std::u16string_view text, bool withProgress)
        : m_feedback(feedback)
    {
        if (m_feedback) m_feedback->BeginBusy(text, withProgress);
    }
    ~BusyScope()
    {
        if (m_feedback) m_feedback->EndBusy();
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    ICommandFeedback* m_feedback;
};

} // namespace nw::html
