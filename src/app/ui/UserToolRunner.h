// Running user tools: the Tool List menu, the process with its output in the pane, stopping it.
#pragma once

#include "app/core/ToolOutput.h"
#include "app/core/UserTools.h"

#include <wx/event.h>
#include <wx/timer.h>

#include <functional>
#include <span>

class wxMenu;
class wxWindow;
class wxProcess;
class wxStyledTextCtrl;

namespace nw::app::ui
{

class COutputPane;

// Replaces the Tool List items (ids 30246-30256) of `menu` with one item per tool, or with the
// disabled "(User Tool List)" placeholder; the items go where the first of them stood, or at the end.
void FillUserToolsMenu(wxMenu& menu, std::span<const UserTool> tools, bool customizing = false);

// The placeholders' values from the active view: its document's path (empty when untitled), the
// caret's line and column from 1 and the selected text. Without an editor, all empty.
[[nodiscard]] ToolContext MakeToolContext(
    const std::filesystem::path& documentPath, wxStyledTextCtrl* editor);

// Runs one tool at a time with captured output; tools that don't capture run on their own.
class UserToolRunner : public wxEvtHandler
{
public:
    explicit UserToolRunner(COutputPane& pane);
    ~UserToolRunner() override;
    UserToolRunner(const UserToolRunner&) = delete;
    UserToolRunner& operator=(const UserToolRunner&) = delete;

    // A capturing tool clears the pane, shows its command line, streams its stdout and stderr line
    // by line and ends with its exit code; the pane then follows its lines with the tool's pattern.
    // False when it could not start, or while another capturing tool still runs (`error` says why).
    bool Run(const UserTool& tool, const ToolContext& context, wxString* error = nullptr);
    // Ends the running tool (and what it started) and says so in the pane.
    void Stop();
    // True while a capturing tool runs: "Configure Tools..." is disabled then.
    [[nodiscard]] bool IsRedirectActive() const noexcept { return m_process != nullptr; }

    // Called with the exit code once a capturing tool has ended and its output is in the pane.
    void SetFinishedHandler(std::function<void(int exitCode)> handler) { m_onFinished = std::move(handler); }
    void SetPollInterval(int milliseconds) noexcept { m_pollMs = milliseconds; }

private:
    class ToolProcess;
    void OnPoll(wxTimerEvent& event);
    void OnProcessEnded(int exitCode);
    void Drain(std::size_t budget); // bytes per stream

    COutputPane& m_pane;
    ToolProcess* m_process = nullptr;
    long m_pid = 0;
    bool m_stopped = false;
    bool m_processEnded = false; // wx reported the end; the rest of the output is still to be read
    wxTimer m_poll;
    int m_pollMs = 50;
    ToolOutputLines m_stdout, m_stderr;
    std::function<void(int)> m_onFinished;
};

// Binds Configure Tools, the Tool List entries and the list's refill when its menu opens on `frame`;
// the tools run through `runner` for the shell's active document.
void BindUserToolCommands(wxWindow& frame, UserToolRunner& runner);

} // namespace nw::app::ui
