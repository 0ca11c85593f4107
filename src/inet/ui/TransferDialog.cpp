// The transfer dialog. The worker never touches a window: it posts its status, progress and end to
// the dialog with CallAfter and waits for the one question it may ask (replace a remote file).
#include "inet/ui/TransferDialog.h"

#include "base/ui/WxString.h"
#include "inet/core/InetStrings.h"
#include "inet/ui/WorkerDialog.h"

#include <wx/activityindicator.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <chrono>
#include <mutex>

namespace nw::inet::ui
{
using nw::ui::ToWx;

namespace
{

// Monotonic milliseconds for the progress tracker: steady_clock never goes back, so changing the
// system clock cannot upset the rate or the time left.
std::int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Ids of the dialog's own controls; they must stay apart from each other and from the ids passed
// to AddProgressFooter.
constexpr int kStatusId = 1001;
constexpr int kHeaderId = 1002;
constexpr int kProgressId = 1003;
constexpr int kTimeLeftId = 1004;
constexpr int kRateId = 1005;

} // namespace

// Only builds the window. The worker is started by ShowModal, so a dialog that is constructed but
// never shown owns no thread.
CFTPTransferDlg::CFTPTransferDlg(wxWindow* parent, IAsk& ask, FtpConnection& connection,
    TransferRequest request, std::u16string server, bool silent)
    : wxDialog(parent, wxID_ANY, ToWx(InetStr(request.download ? str::DownloadCaption : str::UploadCaption)))
    , m_ask(ask)
    , m_connection(connection)
    , m_request(std::move(request))
    , m_server(std::move(server))
    , m_silent(silent)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    m_animation = new wxActivityIndicator(this, 1000);
    top->Add(m_animation, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(8));
    auto* texts = new wxBoxSizer(wxVERTICAL);
    const auto remote
        = m_request.download || m_request.jobs.empty() ? m_request.remotePath : m_request.remotePath;
    m_header = new wxStaticText(this, kHeaderId,
        ToWx(FormatInet(m_request.download ? str::HeaderDownload : str::HeaderUpload, remote, m_server)));
    m_status = new wxStaticText(this, kStatusId, wxEmptyString);
    texts->Add(m_header, 0, wxBOTTOM, FromDIP(4));
    texts->Add(m_status, 0);
    top->Add(texts, 1, wxEXPAND);
    sizer->Add(top, 0, wxEXPAND | wxALL, FromDIP(8));
    // A range of 100 lets ApplyProgress put the tracker's percent straight into the gauge.
    m_progress = new wxGauge(this, kProgressId, 100, wxDefaultPosition, FromDIP(wxSize(380, -1)));
    sizer->Add(m_progress, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(8));
    const ProgressFooter footer = AddProgressFooter(*this, *sizer, 6015, kTimeLeftId, 6016, kRateId);
    m_timeLeft = footer.timeLeft;
    m_rate = footer.rate;
    m_cancel = footer.cancel;
    SetSizerAndFit(sizer);
    // The fitted size becomes the minimum, so the user cannot shrink the dialog until its labels
    // are cut off.
    SetMinSize(GetSize());
    CentreOnParent();

    // Cancel, Esc and the close box all stop the worker first; the dialog ends when it has.
    RouteCancelToWorker(
        *this, [this] { return m_finished; }, [this] { OnCancel(); });
}

// Abort is set before the join, so a worker that is still running stops at its next check and the
// join does not wait for the whole transfer.
CFTPTransferDlg::~CFTPTransferDlg()
{
    m_monitor.abort = true;
    if (m_worker.joinable()) m_worker.join();
}

// The monitor's callbacks run on the worker thread, and each hands its work to the UI thread
// through CallAfter. They are all set before the thread starts, which is why the worker is created
// last.
int CFTPTransferDlg::ShowModal()
{
    m_animation->Start();
    // The worker's own state: the tracker decides what is worth posting, at most a few times a second.
    auto tracker = std::make_shared<ProgressTracker>(NowMs(), std::nullopt);
    m_monitor.status = [this](std::int32_t id) { CallAfter([this, id] { SetStatus(id); }); };
    // Only the worker calls this, so the shared tracker needs no lock. The expected size is set
    // again only when a total is known and differs: totals of 1000, 1000, 1000 set it once.
    // Nothing is posted when the tracker has no new field.
    m_monitor.progress = [this, tracker](std::uint64_t done, std::optional<std::uint64_t> total) {
        if (total && tracker->ExpectedSize() != total) tracker->SetExpectedSize(total);
        auto update = tracker->Update(NowMs(), done);
        if (update.percent || update.rate || update.timeLeft)
            CallAfter([this, update] { ApplyProgress(update); });
    };
    // The worker blocks on future.get until the UI thread answers. The shared promise keeps that
    // answer alive inside the queued call. If abort was already requested when the call runs, the
    // answer is no and the user is not asked.
    m_monitor.askOverwrite = [this](const std::u16string& remotePath) {
        auto answer = std::make_shared<std::promise<bool>>();
        auto future = answer->get_future();
        CallAfter([this, answer, remotePath] {
            Question q;
            q.text = FormatInet(str::ReplaceFile, remotePath);
            q.buttons = AskButtons::YesNo;
            q.icon = AskIcon::Question;
            q.id = StrId { str::ReplaceFile };
            answer->set_value(!m_monitor.abort.load() && m_ask.Ask(q) == AskAnswer::Yes);
        });
        return future.get();
    };
    // The outcome is moved into a mutable lambda so that OnFinished can take it by move on the UI
    // thread.
    m_worker = std::thread([this] {
        auto outcome = RunTransfer(m_connection, m_request, m_monitor);
        CallAfter([this, outcome = std::move(outcome)]() mutable { OnFinished(std::move(outcome)); });
    });
    return wxDialog::ShowModal();
}

void CFTPTransferDlg::SetStatus(std::int32_t stringId)
{
    // After a cancel, status posts that the worker sent late are dropped, so the "Aborting" label
    // stays.
    if (m_monitor.abort.load() && stringId != str::Aborting) return;
    m_status->SetLabel(ToWx(InetStr(stringId)));
}

void CFTPTransferDlg::ApplyProgress(const ProgressUpdate& update)
{
    if (update.percent) {
        m_progress->SetValue(*update.percent);
        const auto remote = m_request.remotePath;
        SetTitle(ToWx(FormatPercentCaption(*update.percent, remote)));
    }
    if (update.rate) m_rate->SetLabel(ToWx(*update.rate));
    if (update.timeLeft) m_timeLeft->SetLabel(ToWx(*update.timeLeft));
}

// Before the worker ends, Cancel only sets abort, disables the button so it cannot be pressed
// twice, and shows "Aborting". OnFinished then ends the dialog. After the end, Cancel closes it
// directly.
void CFTPTransferDlg::OnCancel()
{
    if (m_finished) {
        EndModal(wxID_CANCEL);
        return;
    }
    m_monitor.abort = true;
    m_cancel->Disable();
    SetStatus(str::Aborting);
}

// This runs on the UI thread as the thread body's last step, so the join returns at once. Skipped
// files are reported even on a cancel. An abort or a Cancelled status ends with wxID_CANCEL and no
// error box, though Error() still holds the text. Ok gives wxID_OK. Anything else shows the error,
// when there is one and the dialog is not silent.
void CFTPTransferDlg::OnFinished(TransferOutcome outcome)
{
    if (m_worker.joinable()) m_worker.join();
    m_finished = true;
    m_animation->Stop();
    m_outcome = std::move(outcome);
    m_strError = m_outcome.error;
    if (!m_silent)
        for (const auto& skipped : m_outcome.skipped)
            Tell(m_ask, skipped, AskIcon::Error);
    if (m_monitor.abort.load() || m_outcome.status == TransferStatus::Cancelled) {
        EndModal(wxID_CANCEL);
        return;
    }
    if (m_outcome.status == TransferStatus::Ok) {
        EndModal(wxID_OK);
        return;
    }
    if (!m_strError.empty() && !m_silent) Tell(m_ask, m_strError, AskIcon::Error);
    EndModal(wxID_CANCEL);
}

} // namespace nw::inet::ui
