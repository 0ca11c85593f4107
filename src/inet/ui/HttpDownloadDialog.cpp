// The HTTP download dialogs. The worker never touches a window: statuses, progress and its end come
// to the dialog through CallAfter, and a login prompt waits on a promise that the window thread keeps.
#include "inet/ui/HttpDownloadDialog.h"

#include "base/core/Paths.h"
#include "base/core/Utf16.h"
#include "base/ui/WxString.h"
#include "inet/core/InetStrings.h"
#include "inet/core/TransferProgress.h"
#include "inet/ui/WorkerDialog.h"

#include <wx/activityindicator.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <chrono>
#include <future>

namespace nw::inet::ui
{
using nw::ui::FromWx;
using nw::ui::ToWx;
namespace fs = std::filesystem;

namespace
{

std::int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

namespace id
{
constexpr int Animation = 1000;
constexpr int Status = 1001;
constexpr int FileLine = 1002;
constexpr int Progress = 1003;
constexpr int TimeLeft = 1004;
constexpr int Rate = 1005;
constexpr int Download = 1005;
constexpr int Url = 1006;
constexpr int File = 1007;
constexpr int User = 1008;
constexpr int Password = 1009;
constexpr int Agent = 1013;
constexpr int PromptOverwrite = 1014;
constexpr int Browse = 6001;
constexpr int OpenFile = 6002;
} // namespace id

void AskAbout(IAsk& ask, std::int32_t stringId, std::u16string text, AskIcon icon)
{
    Question q;
    q.text = std::move(text);
    q.icon = icon;
    q.id = StrId { stringId };
    (void)ask.Ask(q);
}

std::u16string HostOf(std::u16string_view url)
{
    const auto parsed = ParseHttpAddress(url);
    return parsed ? Utf8ToUtf16(parsed->host) : std::u16string();
}

} // namespace

// ---- the transfer window ----

CHttpDownloadDlg::CHttpDownloadDlg(wxWindow* parent, IAsk& ask)
    : wxDialog(parent, wxID_ANY, "HTTP File Download")
    , m_ask(ask)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    m_animation = new wxActivityIndicator(this, id::Animation);
    top->Add(m_animation, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(8));
    auto* texts = new wxBoxSizer(wxVERTICAL);
    m_fileLine = new wxStaticText(this, id::FileLine, wxEmptyString);
    m_status = new wxStaticText(this, id::Status, wxEmptyString);
    texts->Add(m_fileLine, 0, wxBOTTOM, FromDIP(4));
    texts->Add(m_status, 0);
    top->Add(texts, 1, wxEXPAND);
    sizer->Add(top, 0, wxEXPAND | wxALL, FromDIP(8));
    m_progress = new wxGauge(this, id::Progress, 100, wxDefaultPosition, FromDIP(wxSize(380, -1)));
    sizer->Add(m_progress, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(8));
    const ProgressFooter footer
        = AddProgressFooter(*this, *sizer, wxID_ANY, id::TimeLeft, wxID_ANY, id::Rate);
    m_timeLeft = footer.timeLeft;
    m_rate = footer.rate;
    m_cancel = footer.cancel;
    SetSizerAndFit(sizer);
    SetMinSize(GetSize());
    CentreOnParent();

    RouteCancelToWorker(
        *this, [this] { return m_finished; }, [this] { OnCancel(); });
}

CHttpDownloadDlg::~CHttpDownloadDlg()
{
    m_events.cancel = true;
    if (m_worker.joinable()) m_worker.join();
}

// Runs only when the address parses. Otherwise it returns wxID_CANCEL at once, with no message and
// no worker started.
int CHttpDownloadDlg::ShowModal()
{
    const auto address = ParseHttpAddress(m_sURLToDownload);
    if (!address) return wxID_CANCEL;
    // This is the error_code form of exists, so a path that cannot be examined counts as absent
    // instead of throwing, and the replace question is skipped.
    std::error_code error;
    if (m_bPromptFileOverwrite && fs::exists(m_sFileToDownloadInto, error)) {
        Question q;
        q.text = FormatInet(str::HttpReplaceFile, m_sFileToDownloadInto.u16string());
        q.buttons = AskButtons::YesNo;
        q.icon = AskIcon::Question;
        q.id = StrId { str::HttpReplaceFile };
        if (m_ask.Ask(q) != AskAnswer::Yes) return wxID_CANCEL;
    }
    // The host and display name are kept for the header line, the credential prompts and the
    // percent caption, all of which run on the window thread later.
    m_server = address->host;
    m_displayName = DownloadDisplayName(address->object);
    m_fileLine->SetLabel(ToWx(FormatInet(str::HttpHeader, m_displayName, Utf8ToUtf16(m_server))));

    HttpDownloadRequest request;
    request.address = *address;
    request.target = m_sFileToDownloadInto;
    request.user = m_sUserName;
    // A password goes out only together with a user name. An empty name drops whatever password
    // field the caller set.
    request.password = m_sUserName.empty() ? std::u16string() : m_sPassword;
    request.userAgent = m_sUserAgent;
    request.promptForHttpDetails = m_bPromptForHttpDetails;
    request.promptForProxyDetails = m_bPromptForProxyDetails;

    // One tracker is shared by every progress call of this transfer. Its clock starts now, and the
    // expected size stays unknown until the worker reports a length.
    auto tracker = std::make_shared<ProgressTracker>(NowMs(), std::nullopt);
    // This runs on the worker. CallAfter copies the id and text and moves the label change to the
    // window thread, since the worker must not touch controls.
    m_events.status = [this](std::int32_t statusId, std::u16string text) {
        CallAfter([this, statusId, text] { SetStatus(statusId, text); });
    };
    m_events.progress = [this, tracker](std::uint64_t done, std::optional<std::uint64_t> length) {
        // The length may arrive only with a later call, or change. The tracker is told only when
        // the reported length differs from what it holds.
        if (length && tracker->ExpectedSize() != length) tracker->SetExpectedSize(length);
        auto update = tracker->Update(NowMs(), done);
        // When the tracker has nothing new to show, no event is queued at all, so frequent small
        // reads do not pile up work for the window thread.
        if (!(update.percent || update.rate || update.timeLeft)) return;
        CallAfter([this, update] {
            if (update.percent) {
                m_progress->SetValue(*update.percent);
                SetTitle(ToWx(FormatPercentCaption(*update.percent, m_displayName)));
            }
            if (update.rate) m_rate->SetLabel(ToWx(*update.rate));
            if (update.timeLeft) m_timeLeft->SetLabel(ToWx(*update.timeLeft));
        });
    };
    // Called on the worker, which blocks in future.get() until the window thread has run
    // AskCredentials and filled the promise. The promise is held by shared_ptr because the queued
    // lambda outlives this call's stack frame.
    m_events.askCredentials = [this](bool proxy) {
        auto answer = std::make_shared<std::promise<std::optional<HttpCredentials>>>();
        auto future = answer->get_future();
        CallAfter([this, answer, proxy] { answer->set_value(AskCredentials(proxy)); });
        return future.get();
    };
    m_animation->Start();
    // The worker gets its own copy of the request, but it reaches the callbacks through m_events
    // in this dialog. Its last act posts the outcome to OnFinished, which joins it.
    m_worker = std::thread([this, request] {
        auto outcome = RunHttpDownload(request, m_events);
        CallAfter([this, outcome = std::move(outcome)]() mutable { OnFinished(std::move(outcome)); });
    });
    // The base event loop runs until OnFinished or OnCancel calls EndModal, and its value is the
    // result returned here.
    return wxDialog::ShowModal();
}

std::optional<HttpCredentials> CHttpDownloadDlg::AskCredentials(bool proxy)
{
    // After Cancel no prompt appears. Returning nothing reads to the worker as if the user
    // declined the login.
    if (m_events.cancel.load()) return std::nullopt;
    const auto server = Utf8ToUtf16(m_server);
    NamePrompt user;
    user.caption = InetStr(proxy ? str::HttpProxyCredentialsCaption : str::HttpCredentialsCaption);
    // A proxy prompt names the proxy literally rather than the server host from the address.
    user.label = FormatInet(str::HttpUserPrompt, proxy ? u"the proxy" : server);
    user.initial = m_sUserName;
    auto name = m_ask.AskName(user);
    // A cancelled or empty name ends the exchange before the password prompt. An empty password,
    // by contrast, is accepted, and only cancelling that prompt refuses.
    if (!name || name->empty()) return std::nullopt;
    NamePrompt password;
    password.caption = user.caption;
    password.label = FormatInet(str::HttpPasswordPrompt, *name, proxy ? u"the proxy" : server);
    password.secret = true;
    auto secret = m_ask.AskName(password);
    if (!secret) return std::nullopt;
    return HttpCredentials { *name, *secret };
}

void CHttpDownloadDlg::SetStatus(std::int32_t statusId, const std::u16string& text)
{
    // After Cancel, statuses the worker queued earlier would still arrive. Dropping all but
    // HttpAborting keeps the aborting text from being overwritten.
    if (m_events.cancel.load() && statusId != str::HttpAborting) return;
    m_status->SetLabel(ToWx(FormatInet(statusId, text)));
}

void CHttpDownloadDlg::OnCancel()
{
    // When the worker has ended or never started, Cancel closes the window directly. Otherwise the
    // first press only flags the worker and disables the button, and the dialog stays open until
    // OnFinished ends it.
    if (m_finished || !m_worker.joinable()) {
        m_finished = true;
        if (IsModal()) EndModal(wxID_CANCEL);
        return;
    }
    m_events.cancel = true;
    m_cancel->Disable();
    SetStatus(str::HttpAborting, {});
}

void CHttpDownloadDlg::OnFinished(HttpDownloadOutcome outcome)
{
    // The worker posted this call as its last step, so the join here waits at most for the thread
    // to return.
    if (m_worker.joinable()) m_worker.join();
    m_finished = true;
    m_animation->Stop();
    m_outcome = std::move(outcome);
    int result = wxID_CANCEL;
    // A user cancel wins over the outcome kind. A transfer that completed after Cancel was pressed
    // still yields wxID_CANCEL.
    if (m_events.cancel.load() || m_outcome.kind == HttpOutcomeKind::Cancelled) {
        result = wxID_CANCEL;
    } else if (m_outcome.kind == HttpOutcomeKind::Ok) {
        result = wxID_OK;
    } else {
        // Every other outcome shows its error message and leaves the result at wxID_CANCEL.
        AskAbout(m_ask, m_outcome.messageId, m_outcome.error, AskIcon::Error);
    }
    // When the dialog is not running modally, the outcome and finished state are still recorded
    // but nothing is ended.
    if (IsModal()) EndModal(result);
}

// These read labels back as the window shows them. Values sent from the worker appear only after
// their queued CallAfter calls have run.
wxString CHttpDownloadDlg::StatusText() const
{
    return m_status->GetLabel();
}
wxString CHttpDownloadDlg::FileLineText() const
{
    return m_fileLine->GetLabel();
}
wxString CHttpDownloadDlg::TimeLeftText() const
{
    return m_timeLeft->GetLabel();
}
wxString CHttpDownloadDlg::RateText() const
{
    return m_rate->GetLabel();
}
int CHttpDownloadDlg::Percent() const
{
    return m_progress->GetValue();
}

// ---- the input dialog ----

CInetDownloadDlg::CInetDownloadDlg(
    wxWindow* parent, IAsk& ask, ISettingsStore& settings, ICredentialStore* credentials)
    : wxDialog(parent, wxID_ANY, "HTTP File Download ", wxDefaultPosition, wxDefaultSize,
        wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
    , m_ask(ask)
    , m_settings(settings)
    , m_credentials(credentials)
{
    m_sURLToDownload = Read(settings, http_keys::Url);
    m_sFileToDownloadInto = Read(settings, http_keys::File);
    m_sUserName = Read(settings, http_keys::Username);
    m_sUserAgent = Read(settings, http_keys::UserAgent);
    // The two switches are stored as numbers, and any nonzero value means on.
    m_bPromptFileOverwrite = Read(settings, http_keys::PromptForFileOverwrite) != 0;
    m_bOpenAfterDownload = Read(settings, http_keys::OpenFile) != 0;
    // A password an older version left in the settings is taken once; the next download moves it
    // into the keyring and empties the value.
    m_sPassword = Read(settings, http_keys::Password);
    // The stored credentials are searched only when the settings held no password and there is a
    // user name. The key is the account built from that name plus the host of the remembered
    // address, which may be empty.
    if (m_sPassword.empty() && !m_sUserName.empty()) {
        const auto account = HttpKeyringAccount(m_sUserName);
        const auto host = HostOf(m_sURLToDownload);
        std::optional<std::u16string> known;
        // The keyring is tried first. This run's session memory is used when there is no keyring,
        // it is unavailable, or it has no entry.
        if (m_credentials && m_credentials->Available()) known = m_credentials->Find(account, host);
        if (!known) known = SessionPasswords::Instance().Find(account, host);
        if (known) m_sPassword = *known;
    }

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // This is a two-column grid of label and field. Only column 1 grows when the resizable dialog
    // is widened.
    auto* grid = new wxFlexGridSizer(2, FromDIP(wxSize(8, 6)));
    grid->AddGrowableCol(1);
    // The helper adds only the label to the grid and returns the control. The caller places the
    // control itself, which lets the file field share a row with the browse button.
    auto addField = [&](const wxString& label, int fieldId, long style) {
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        auto* field = new wxTextCtrl(
            this, fieldId, wxEmptyString, wxDefaultPosition, FromDIP(wxSize(320, -1)), style);
        return field;
    };
    m_url = addField("URL to download:", id::Url, 0);
    grid->Add(m_url, 1, wxEXPAND);
    m_file = addField("File to download into:", id::File, 0);
    auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
    fileRow->Add(m_file, 1, wxEXPAND);
    auto* browse = new wxButton(this, id::Browse, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    fileRow->Add(browse, 0, wxLEFT, FromDIP(4));
    grid->Add(fileRow, 1, wxEXPAND);
    m_user = addField("HTTP Username:", id::User, 0);
    grid->Add(m_user, 1, wxEXPAND);
    m_password = addField("HTTP Password:", id::Password, wxTE_PASSWORD);
    grid->Add(m_password, 1, wxEXPAND);
    m_agent = addField("User Agent:", id::Agent, 0);
    grid->Add(m_agent, 1, wxEXPAND);
    sizer->Add(grid, 0, wxEXPAND | wxALL, FromDIP(8));
    m_promptOverwrite = new wxCheckBox(this, id::PromptOverwrite, "Prompt For File Overwrites");
    m_openFile = new wxCheckBox(this, id::OpenFile, "Open file after download completes");
    sizer->Add(m_promptOverwrite, 0, wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(8));
    sizer->Add(m_openFile, 0, wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(8));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    auto* download = new wxButton(this, id::Download, "Download");
    download->SetDefault();
    buttons->Add(download, 0, wxRIGHT, FromDIP(4));
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxRIGHT, FromDIP(4));
    buttons->Add(new wxButton(this, wxID_HELP, "Help"));
    sizer->Add(buttons, 0, wxEXPAND | wxALL, FromDIP(8));
    SetSizerAndFit(sizer);
    SetMinSize(GetSize());
    CentreOnParent();
    // ChangeValue fills the fields without sending text-change events.
    ShowValues();
    m_url->SetFocus();

    // The default chooser is a save-mode dialog that asks before an existing file is chosen. It
    // returns nothing when the user cancels.
    chooseFile = [this](const wxString& current) -> std::optional<wxString> {
        wxFileDialog dialog(this, wxFileSelectorPromptStr, wxEmptyString, current, "*.*|*.*",
            wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (dialog.ShowModal() != wxID_OK) return std::nullopt;
        return dialog.GetPath();
    };
    runTransfer = [](CHttpDownloadDlg& transfer) { return transfer.ShowModal(); };

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnDownload(); }, id::Download);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnSaveFileInto(); }, id::Browse);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            Tell(m_ask,
                u"Type the http:// address of the file and the local file to keep it in (leave it empty to "
                u"have one suggested in the temporary folder). The user name and password are sent only "
                u"when the server asks for a login; the password is kept in the desktop keyring.",
                AskIcon::Information);
        },
        wxID_HELP);
}

// Both button handlers call this first, so they work on what is typed now rather than on the
// values read at construction.
void CInetDownloadDlg::TakeValues()
{
    m_sURLToDownload = FromWx(m_url->GetValue());
    m_sFileToDownloadInto = FromWx(m_file->GetValue());
    m_sUserName = FromWx(m_user->GetValue());
    m_sPassword = FromWx(m_password->GetValue());
    m_sUserAgent = FromWx(m_agent->GetValue());
    m_bPromptFileOverwrite = m_promptOverwrite->GetValue();
    m_bOpenAfterDownload = m_openFile->GetValue();
}

void CInetDownloadDlg::ShowValues()
{
    m_url->ChangeValue(ToWx(m_sURLToDownload));
    m_file->ChangeValue(ToWx(m_sFileToDownloadInto));
    m_user->ChangeValue(ToWx(m_sUserName));
    m_password->ChangeValue(ToWx(m_sPassword));
    m_agent->ChangeValue(ToWx(m_sUserAgent));
    m_promptOverwrite->SetValue(m_bPromptFileOverwrite);
    m_openFile->SetValue(m_bOpenAfterDownload);
}

// Outside a modal loop, for example when OnDownload is called directly, only the return code is
// set.
void CInetDownloadDlg::Finish(int result)
{
    if (IsModal())
        EndModal(result);
    else
        SetReturnCode(result);
}

void CInetDownloadDlg::StorePassword()
{
    const auto account = HttpKeyringAccount(m_sUserName);
    const auto host = HostOf(m_sURLToDownload);
    // Without a user name nothing is stored or removed.
    if (m_sUserName.empty()) return;
    // With a usable keyring, an empty password removes the entry and a successful store ends here.
    // A failed store, or an empty password, falls through, so the session memory is also forgotten
    // or remembered.
    if (m_credentials && m_credentials->Available()) {
        if (m_sPassword.empty())
            m_credentials->Remove(account, host);
        else if (m_credentials->Store(account, host, m_sPassword))
            return;
    }
    if (m_sPassword.empty())
        SessionPasswords::Instance().Forget(account, host);
    else
        SessionPasswords::Instance().Remember(account, host, m_sPassword);
}

void CInetDownloadDlg::OnDownload()
{
    TakeValues();
    const auto address = ParseHttpAddress(m_sURLToDownload);
    // For an unparsable address the dialog stays open with the focus on the URL field.
    if (!address) {
        AskAbout(m_ask, str::HttpBadUrl, std::u16string(InetStr(str::HttpBadUrl)), AskIcon::Error);
        m_url->SetFocus();
        return;
    }
    // No local file was given. A path is suggested in the private temporary folder, or else the
    // system one, and shown selected. The method then returns, so the user must press Download
    // again to start the transfer.
    if (m_sFileToDownloadInto.empty()) {
        std::error_code error;
        const auto temp = PrivateTempFolder(error);
        const auto suggested
            = ((temp ? *temp : fs::temp_directory_path(error)) / SuggestDownloadName(address->object))
                  .u16string();
        m_sFileToDownloadInto = suggested;
        m_file->ChangeValue(ToWx(suggested));
        m_file->SetFocus();
        // The offset is measured in the converted wxString, so it counts in the control's own
        // positions rather than UTF-16 units.
        const auto from
            = static_cast<long>(ToWx(suggested.substr(0, ExtensionSelectionStart(suggested))).length());
        m_file->SetSelection(from, m_file->GetLastPosition());
        AskAbout(m_ask, str::HttpSuggestedFile, std::u16string(InetStr(str::HttpSuggestedFile)),
            AskIcon::Information);
        // The toolkit may drop the selection while the message box has the focus.
        m_file->SetFocus();
        m_file->SetSelection(from, m_file->GetLastPosition());
        return;
    }

    // The transfer dialog lives on this stack frame for one run. Both login prompts are always
    // enabled for it.
    CHttpDownloadDlg transfer(this, m_ask);
    transfer.m_sURLToDownload = m_sURLToDownload;
    transfer.m_sFileToDownloadInto = fs::path(m_sFileToDownloadInto);
    transfer.m_sUserName = m_sUserName;
    transfer.m_sPassword = m_sPassword;
    transfer.m_sUserAgent = m_sUserAgent;
    transfer.m_bPromptFileOverwrite = m_bPromptFileOverwrite;
    transfer.m_bPromptForProxyDetails = true;
    transfer.m_bPromptForHttpDetails = true;

    // The values are written before the transfer starts, so they stay even when it is cancelled or
    // fails. The password setting is always emptied, and the password itself goes to
    // StorePassword.
    Write(m_settings, http_keys::Url, m_sURLToDownload);
    Write(m_settings, http_keys::File, m_sFileToDownloadInto);
    Write(m_settings, http_keys::Username, m_sUserName);
    Write(m_settings, http_keys::Password, u"");
    Write(m_settings, http_keys::UserAgent, m_sUserAgent);
    Write(m_settings, http_keys::PromptForFileOverwrite, m_bPromptFileOverwrite ? 1 : 0);
    Write(m_settings, http_keys::OpenFile, m_bOpenAfterDownload ? 1 : 0);
    StorePassword();

    // This dialog ends with whatever result the transfer dialog returned.
    Finish(runTransfer(transfer));
}

void CInetDownloadDlg::OnSaveFileInto()
{
    // The fields are taken first so that ShowValues afterwards does not reset what was typed
    // elsewhere. When the chooser is cancelled, nothing changes.
    TakeValues();
    if (const auto chosen = chooseFile(ToWx(m_sFileToDownloadInto))) {
        m_sFileToDownloadInto = FromWx(*chosen);
        ShowValues();
    }
}

} // namespace nw::inet::ui
