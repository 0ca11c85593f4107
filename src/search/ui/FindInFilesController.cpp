// Find in Files in a main window: the entry points, the dialog, and the relay that carries a run's
// output from its worker threads to the window.
#include "search/ui/FindInFilesController.h"

#include "base/ui/Shell.h"
#include "base/ui/StcTextBuffer.h"
#include "base/ui/WxString.h"
#include "search/ui/FindInFilesDialog.h"

#include <wx/msgdlg.h>
#include <wx/stc/stc.h>
#include <wx/textentry.h>
#include <wx/utils.h>

#include <mutex>
#include <utility>

namespace nw::search::ui
{

using nw::ui::FromWx;
using nw::ui::ToWx;

void CallbackScopeSource::SaveModifiedDocuments()
{
    if (m_callbacks.saveModifiedDocuments) m_callbacks.saveModifiedDocuments();
}

std::vector<OpenDocumentInfo> CallbackScopeSource::OpenDocuments() const
{
    return m_callbacks.openDocuments ? m_callbacks.openDocuments() : std::vector<OpenDocumentInfo> {};
}

std::optional<OpenDocumentInfo> CallbackScopeSource::ActiveDocument() const
{
    return m_callbacks.activeDocument ? m_callbacks.activeDocument() : std::nullopt;
}

std::optional<std::vector<std::u16string>> CallbackScopeSource::ProjectFiles(
    std::span<const std::u16string> masks) const
{
    return m_callbacks.projectFiles ? m_callbacks.projectFiles(masks) : std::nullopt;
}

std::optional<FindProjectInfo> CallbackScopeSource::Project() const
{
    return m_callbacks.project ? m_callbacks.project() : std::nullopt;
}

// What the workers hand over, kept until the window takes it. Only one delivery is queued at a
// time: whatever arrives meanwhile joins it, so a fast search costs the window a few large appends
// instead of one repaint per batch, and a worker holds the lock only to append to a string.
class FindInFilesController::Relay final : public IFindOutputSink
{
public:
    struct Pending {
        std::u16string text;
        std::optional<std::u16string> status;
        std::optional<FindTotals> finished;
    };

    explicit Relay(FindInFilesController& owner)
        : m_owner(owner)
    {
    }

    void Append(std::u16string_view text) override
    {
        std::lock_guard lock(m_mutex);
        m_pending.text += text;
        ScheduleLocked();
    }
    void Progress(std::u16string_view path)
    {
        std::lock_guard lock(m_mutex);
        m_pending.status.emplace(path);
        ScheduleLocked();
    }
    void Finished(const FindTotals& totals)
    {
        std::lock_guard lock(m_mutex);
        m_pending.finished = totals;
        ScheduleLocked();
    }
    Pending Take()
    {
        std::lock_guard lock(m_mutex);
        m_scheduled = false;
        return std::exchange(m_pending, Pending {});
    }

private:
    void ScheduleLocked()
    {
        if (m_scheduled) return;
        m_scheduled = true;
        // QueueEvent underneath: safe from any thread, and dropped if the controller goes first.
        m_owner.CallAfter(&FindInFilesController::DeliverPending);
    }

    FindInFilesController& m_owner;
    std::mutex m_mutex;
    Pending m_pending;
    bool m_scheduled = false;
};

FindInFilesController::FindInFilesController(
    FindScopeCallbacks scope, FindOutputCallbacks output, ISettingsStore& settings)
    : m_scope(std::move(scope))
    , m_output(std::move(output))
    , m_settings(settings)
    , m_relay(std::make_unique<Relay>(*this))
{
}

FindInFilesController::~FindInFilesController()
{
    // While the job winds down its threads may still queue deliveries; wx drops them with this handler.
    m_job.reset();
}

FindInvocation FindInFilesController::OnFindInFiles(
    wxWindow* parent, const std::optional<std::u16string>& text, const std::optional<std::u16string>& folder)
{
    FindInFilesSettings& record = ProcessFindInFilesSettings(m_settings);
    std::optional<FindInFilesSettings> edited = OpenFindInFiles(m_activity, record, text, folder);
    if (!edited) return FindInvocation::CancelledRun;

    FindInFilesDialog dialog(parent, std::move(*edited), Environment());
    dialog.SetAdvancedSearchHandler(m_advanced);
    dialog.SetHelpHandler(m_help);
    const int result = m_runDialog ? m_runDialog(dialog) : dialog.ShowModal();
    if (result != wxID_OK) return FindInvocation::DialogClosed;

    record = dialog.Settings();
    record.Save(m_settings);
    StartSearch(FindRequest::From(record, m_ansiPage ? m_ansiPage() : kDefaultAnsiCodePage));
    return FindInvocation::Started;
}

bool FindInFilesController::StartSearch(const FindRequest& request)
{
    if (!m_activity.IsIdle()) return false;
    FinishEndedRun();
    if (m_output.clear) m_output.clear();
    if (m_output.show) m_output.show();

    FindOptions options;
    options.threads = m_threads;
    Relay* relay = m_relay.get();
    options.progress = [relay](const FindProgress& progress) { relay->Progress(progress.path); };
    options.finished = [relay](const FindTotals& totals) { relay->Finished(totals); };
    try {
        m_job = std::make_unique<FileSearchJob>(request, m_scope, *m_relay, m_activity, std::move(options));
        if (m_job->Start()) return true;
    } catch (const std::exception& e) {
        // No thread could be started (or no memory): this run is over before it began.
        m_activity.Finish();
        nw::Tell(nw::ui::Shell().Ask(), nw::ui::FromWx(wxString::FromUTF8(e.what())), nw::AskIcon::Error);
    }
    m_job.reset();
    return false;
}

FindDialogEnvironment FindInFilesController::Environment() const
{
    FindDialogEnvironment env;
    const auto active = m_scope.ActiveDocument();
    env.hasActiveDocument = active.has_value();
    env.activeDocumentHasPath = active && !active->pathName.empty();
    if (const auto project = m_scope.Project()) {
        env.projectOpen = true;
        env.projectHasElements = project->hasElements;
        env.projectBasePath = project->basePath;
    }
    env.currentDirectory = FromWx(wxGetCwd());
    return env;
}

void FindInFilesController::DeliverPending()
{
    Relay::Pending pending = m_relay->Take();
    if (!pending.text.empty() && m_output.append) m_output.append(pending.text);
    if (pending.status && m_output.status) m_output.status(*pending.status);
    if (pending.finished) {
        // The run has called its last function: joining its threads takes no time.
        if (m_job) m_job->Wait();
        m_job.reset();
        if (m_finished) m_finished(*pending.finished);
    }
}

void FindInFilesController::FinishEndedRun()
{
    if (!m_job) return;
    m_job->Wait();
    DeliverPending();
    m_job.reset();
}

std::optional<std::u16string> FindInFilesSelectionText(wxWindow* focused, wxStyledTextCtrl* activeEditor)
{
    if (!focused) return std::nullopt;
    std::u16string text;
    if (activeEditor && (focused == activeEditor || activeEditor->IsDescendant(focused)))
        text = nw::ui::StcTextBuffer(*activeEditor).GetSelectedText();
    else if (auto* field = dynamic_cast<wxTextEntryBase*>(focused))
        text = FromWx(field->GetStringSelection());
    if (text.empty()) return std::nullopt;
    return text;
}

} // namespace nw::search::ui
