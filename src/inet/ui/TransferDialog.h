// The transfer dialog (6001): runs one transfer on a worker thread and shows its progress, rate and
// time left; Cancel (or Esc) stops the worker at its next check.
#pragma once

#include "base/core/Ask.h"
#include "inet/core/TransferProgress.h"
#include "inet/transfer/TransferJob.h"

#include <wx/dialog.h>

#include <future>
#include <thread>

class wxActivityIndicator;
class wxButton;
class wxGauge;
class wxStaticText;

namespace nw::inet::ui
{

class CFTPTransferDlg : public wxDialog
{
public:
    // The connection must outlive the dialog; the worker is joined before the dialog goes.
    CFTPTransferDlg(wxWindow* parent, IAsk& ask, FtpConnection& connection, TransferRequest request,
        std::u16string server, bool silent);
    ~CFTPTransferDlg() override;

    // Starts the worker, then runs modally. wxID_OK when the transfer completed.
    int ShowModal() override;

    [[nodiscard]] const std::u16string& Error() const noexcept { return m_strError; }
    [[nodiscard]] const TransferOutcome& Outcome() const noexcept { return m_outcome; }
    // Test aid: as if the user pressed Cancel.
    void RequestCancel() { OnCancel(); }

private:
    void OnCancel();
    void OnFinished(TransferOutcome outcome);
    void ApplyProgress(const ProgressUpdate& update);
    void SetStatus(std::int32_t stringId);

    IAsk& m_ask;
    FtpConnection& m_connection;
    TransferRequest m_request;
    std::u16string m_server;
    bool m_silent;
    TransferMonitor m_monitor;
    std::thread m_worker;
    bool m_finished = false;
    std::u16string m_strError;
    TransferOutcome m_outcome;

    wxActivityIndicator* m_animation = nullptr;
    wxStaticText* m_status = nullptr;
    wxStaticText* m_header = nullptr;
    wxGauge* m_progress = nullptr;
    wxStaticText* m_timeLeft = nullptr;
    wxStaticText* m_rate = nullptr;
    wxButton* m_cancel = nullptr;
};

} // namespace nw::inet::ui
