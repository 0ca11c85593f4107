// User tools in the window: the Tool List menu items, starting a tool, its output, stopping it.
#include "app/ui/UserToolRunner.h"

#include "app/core/ToolCommands.h"
#include "app/core/UserTools.h"
#include "app/ui/OutputPane.h"
#include "app/ui/UserToolsDialog.h"
#include "base/core/StringTable.h"
#include "base/core/Utf16.h"
#include "base/ui/Shell.h"
#include "base/ui/StcTextBuffer.h"
#include "base/ui/WxString.h"
#include "documents/ui/HtmEditDoc.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/process.h>
#include <wx/stc/stc.h>
#include <wx/utils.h>

#include <limits>
#include <vector>

namespace nw::app::ui
{

using nw::ui::FromWx;
using nw::ui::ToWx;

namespace
{

constexpr std::size_t kPollBudget = 1 << 20;

bool IsToolListId(int id)
{
    return ToolIndexOf(CmdId { id }).has_value();
}

// A program named without a folder is looked up on PATH, as the system would when starting it.
bool ProgramExists(const wxString& program)
{
    if (program.empty()) return false;
    if (program.Find(wxFileName::GetPathSeparator()) != wxNOT_FOUND)
        return wxFileName::IsFileExecutable(program);
    wxPathList path;
    path.AddEnvList("PATH");
    const auto found = path.FindAbsoluteValidPath(program);
    return !found.empty() && wxFileName::IsFileExecutable(found);
}

// The tool leads its own process group, so what it started ends with it. Right after the start the
// child may not have made its group yet: then the child alone is enough, it hasn't started anything.
void KillTool(long pid)
{
    if (wxKill(pid, wxSIGKILL, nullptr, wxKILL_CHILDREN) != 0) wxKill(pid, wxSIGKILL);
}

} // namespace

void FillUserToolsMenu(wxMenu& menu, std::span<const UserTool> tools, bool customizing)
{
    size_t insertAt = menu.GetMenuItemCount();
    for (size_t i = menu.GetMenuItemCount(); i-- > 0;) {
        auto* item = menu.FindItemByPosition(i);
        if (!IsToolListId(item->GetId())) continue;
        insertAt = i;
        menu.Destroy(item);
    }
    for (const auto& entry : ToolMenuItems(tools, customizing)) {
        auto* item = menu.Insert(
            insertAt++, entry.id.value, ToWx(entry.text), ToWx(LoadStr(cmd::ToolListFirst.value)));
        item->Enable(entry.enabled);
    }
}

ToolContext MakeToolContext(const std::filesystem::path& documentPath, wxStyledTextCtrl* editor)
{
    ToolContext context;
    context.filePath = documentPath;
    if (!editor) return context;
    const auto caret = nw::ui::StcTextBuffer(*editor).PosOfByte(editor->GetCurrentPos());
    context.line = caret.line + 1;
    context.column = caret.col + 1;
    const auto selected = editor->GetSelectedTextRaw();
    context.selectedText = Utf8ToUtf16(std::string_view(selected.data(), selected.length()));
    return context;
}

// The child process with redirected output. wx pushes the output that was still buffered at the
// child's exit back into the streams only after OnTerminate returns, so the runner reads the
// rest in a call queued from here, never inside it. A process whose runner went away deletes
// itself when wx reports its end.
class UserToolRunner::ToolProcess : public wxProcess
{
public:
    explicit ToolProcess(UserToolRunner& runner)
        : wxProcess(wxPROCESS_REDIRECT)
        , m_runner(&runner)
    {
    }
    void Orphan() noexcept { m_runner = nullptr; }
    void OnTerminate(int, int status) override
    {
        if (!m_runner) {
            delete this;
            return;
        }
        m_runner->m_processEnded = true;
        m_runner->CallAfter([runner = m_runner, status] { runner->OnProcessEnded(status); });
    }

private:
    UserToolRunner* m_runner;
};

UserToolRunner::UserToolRunner(COutputPane& pane)
    : m_pane(pane)
    , m_poll(this)
{
    Bind(wxEVT_TIMER, &UserToolRunner::OnPoll, this);
}

UserToolRunner::~UserToolRunner()
{
    m_poll.Stop();
    if (!m_process) return;
    // The frame is closing. An ended tool whose last output was still queued is simply deleted;
    // a running one is killed and deletes itself when wx reports its end.
    if (m_processEnded) {
        delete m_process;
        return;
    }
    KillTool(m_pid);
    m_process->Orphan();
}

bool UserToolRunner::Run(const UserTool& tool, const ToolContext& context, wxString* error)
{
    const auto fail = [error](const wxString& message) {
        if (error) *error = message;
        return false;
    };
    if (tool.captureOutput && m_process) return fail(ToWx(text::ToolBusy));

    std::error_code ignored;
    const auto launch = BuildToolLaunch(tool, context, std::filesystem::current_path(ignored));
    std::vector<wxString> words;
    for (const auto& word : launch.argv)
        words.push_back(ToWx(word));
    const auto commandLine = ToWx(DisplayCommandLine(launch.argv));
    if (!ProgramExists(words.front()) || !wxDirExists(launch.folder.string()))
        return fail(ToWx(FormatString1(text::ToolFailedToStart, DisplayCommandLine(launch.argv))));

    std::vector<const wchar_t*> argv;
    for (const auto& word : words)
        argv.push_back(word.wc_str());
    argv.push_back(nullptr);
    wxExecuteEnv env;
    env.cwd = launch.folder.string(); // an empty environment map means the child inherits ours

    if (!tool.captureOutput) {
        if (wxExecute(argv.data(), wxEXEC_ASYNC | wxEXEC_MAKE_GROUP_LEADER, nullptr, &env) > 0) return true;
        return fail(ToWx(FormatString1(text::ToolFailedToStart, FromWx(commandLine))));
    }

    m_pane.Clear();
    m_pane.Append(FormatString1(text::ToolStarted, FromWx(commandLine)) + u"\n");
    auto* process = new ToolProcess(*this);
    // wx may report a child that ended at once before wxExecute returns.
    m_processEnded = false;
    const long pid = wxExecute(argv.data(), wxEXEC_ASYNC | wxEXEC_MAKE_GROUP_LEADER, process, &env);
    if (pid <= 0) {
        delete process;
        m_pane.Append(FormatString1(text::ToolFailedToStart, FromWx(commandLine)) + u"\n");
        return fail(ToWx(FormatString1(text::ToolFailedToStart, FromWx(commandLine))));
    }
    // A tool that reads its input would wait for ever on a pipe nobody writes to.
    process->CloseOutput();
    m_process = process;
    m_pid = pid;
    m_stopped = false;
    m_stdout = {};
    m_stderr = {};
    m_pane.Tools().SetLastActiveTool(OutputToolOf(tool, launch.folder));
    m_pane.SetToolRunning(true);
    m_poll.Start(m_pollMs);
    return true;
}

void UserToolRunner::Stop()
{
    if (!m_process || m_stopped) return;
    m_stopped = true;
    m_pane.Append(std::u16string(text::ToolStopped) + u"\n");
    KillTool(m_pid);
}

void UserToolRunner::Drain(std::size_t budget)
{
    if (!m_process) return;
    char buffer[4096];
    std::u16string lines;
    const auto read = [&](wxInputStream* stream, ToolOutputLines& assembler) {
        std::size_t taken = 0;
        while (stream && taken < budget && stream->CanRead()) {
            stream->Read(buffer, sizeof buffer);
            const auto count = stream->LastRead();
            if (count == 0) break;
            taken += count;
            assembler.Add(std::string_view(buffer, count), lines);
        }
    };
    read(m_process->GetInputStream(), m_stdout);
    read(m_process->GetErrorStream(), m_stderr);
    m_pane.Append(lines);
}

void UserToolRunner::OnPoll(wxTimerEvent&)
{
    // A tool that writes faster than the pane takes it must not hold the window: one share per tick.
    Drain(kPollBudget);
}

void UserToolRunner::OnProcessEnded(int exitCode)
{
    m_poll.Stop();
    Drain(std::numeric_limits<std::size_t>::max());
    std::u16string rest;
    m_stdout.Finish(rest);
    m_stderr.Finish(rest);
    rest += FormatString1(text::ToolExited, ToU16(exitCode)) + u"\n";
    m_pane.Append(rest);
    delete m_process;
    m_process = nullptr;
    m_pid = 0;
    m_pane.SetToolRunning(false);
    if (m_onFinished) m_onFinished(exitCode);
}

void BindUserToolCommands(wxWindow& frame, UserToolRunner& runner)
{
    namespace cmd = nw::app::cmd;
    frame.Bind(
        wxEVT_MENU, [&frame](wxCommandEvent&) { ConfigureUserTools(&frame, nw::ui::Shell().Settings()); },
        cmd::ConfigureTools.value);
    frame.Bind(
        wxEVT_UPDATE_UI, [&runner](wxUpdateUIEvent& e) { e.Enable(!runner.IsRedirectActive()); },
        cmd::ConfigureTools.value);
    frame.Bind(
        wxEVT_MENU,
        [&runner](wxCommandEvent& event) {
            auto& shell = nw::ui::Shell();
            const auto tools = LoadUserTools(shell.Settings());
            const auto index = ToolIndexOf(nw::CmdId { event.GetId() });
            if (!index || *index >= tools.size()) return;
            if (tools[*index].captureOutput) shell.ShowPane(nw::ui::Pane::Output);
            std::filesystem::path path;
            wxStyledTextCtrl* editor = nullptr;
            if (auto* doc = dynamic_cast<CHtmEditDoc*>(shell.ActiveDocument())) {
                editor = doc->GetEditor();
                if (doc->HasPath()) path = std::filesystem::path(doc->GetFilename().utf8_string());
            }
            wxString error;
            if (!runner.Run(tools[*index], MakeToolContext(path, editor), &error))
                shell.ShowStatusMessage(error);
        },
        cmd::ToolListFirst.value, cmd::ToolListLast.value);
    // The tool list is rebuilt when its menu opens (GTK runs update handlers only then anyway).
    frame.Bind(wxEVT_MENU_OPEN, [](wxMenuEvent& e) {
        wxMenu* owner = nullptr;
        if (e.GetMenu() && e.GetMenu()->FindItem(cmd::ToolListFirst.value, &owner) && owner)
            FillUserToolsMenu(*owner, LoadUserTools(nw::ui::Shell().Settings()));
        e.Skip();
    });
}

} // namespace nw::app::ui
