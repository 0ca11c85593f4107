// The HTTP download dialogs: CInetDownloadDlg asks for the address, the local file and the login,
// then runs CHttpDownloadDlg, which fetches the file on a worker thread with progress and Cancel.
#pragma once

#include "base/core/Ask.h"
#include "base/core/Settings.h"
#include "inet/core/Credentials.h"
#include "inet/transfer/HttpTransfer.h"

#include <wx/dialog.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

class wxActivityIndicator;
class wxButton;
class wxCheckBox;
class wxGauge;
class wxStaticText;
class wxTextCtrl;

namespace nw::inet::ui
{

class CHttpDownloadDlg : public wxDialog
{
public:
    CHttpDownloadDlg(wxWindow* parent, IAsk& ask);
    ~CHttpDownloadDlg() override;

    // Checks the address and the local file, asks before replacing it when told to, starts the worker
    // and runs modally. wxID_OK after a complete transfer, wxID_CANCEL otherwise.
    int ShowModal() override;

    std::u16string m_sURLToDownload;
    std::filesystem::path m_sFileToDownloadInto;
    std::u16string m_sUserName;
    std::u16string m_sPassword;
    std::u16string m_sUserAgent;
    bool m_bPromptFileOverwrite = false;
    bool m_bPromptForProxyDetails = true;
    bool m_bPromptForHttpDetails = true;

    [[nodiscard]] const HttpDownloadOutcome& Outcome() const noexcept { return m_outcome; }
    // Test aids: as if the user pressed Cancel; the texts the window shows.
    void RequestCancel() { OnCancel(); }
    [[nodiscard]] wxString StatusText() const;
    [[nodiscard]] wxString FileLineText() const;
    [[nodiscard]] wxString TimeLeftText() const;
    [[nodiscard]] wxString RateText() const;
    [[nodiscard]] int Percent() const;

private:
    void OnCancel();
    void OnFinished(HttpDownloadOutcome outcome);
    void SetStatus(std::int32_t id, const std::u16string& text);
    std::optional<HttpCredentials> AskCredentials(bool proxy);

    IAsk& m_ask;
    HttpDownloadEvents m_events;
    std::thread m_worker;
    bool m_finished = false;
    std::u16string m_displayName;
    std::string m_server;
    HttpDownloadOutcome m_outcome;

    wxActivityIndicator* m_animation = nullptr;
    wxStaticText* m_status = nullptr;
    wxStaticText* m_fileLine = nullptr;
    wxGauge* m_progress = nullptr;
    wxStaticText* m_timeLeft = nullptr;
    wxStaticText* m_rate = nullptr;
    wxButton* m_cancel = nullptr;
};

class CInetDownloadDlg : public wxDialog
{
public:
    // The seven remembered values are read here; `credentials` (may be null: this run's memory only)
    // keeps the password.
    CInetDownloadDlg(wxWindow* parent, IAsk& ask, ISettingsStore& settings, ICredentialStore* credentials);

    // Button 1005: checks the address, suggests a local file when there is none, else writes the
    // remembered values and runs the transfer dialog; this dialog then ends with its result.
    void OnDownload();
    // Button 6001: a save-type file chooser for the local file.
    void OnSaveFileInto();

    // Read by the caller afterwards.
    std::u16string m_sURLToDownload;
    std::u16string m_sFileToDownloadInto;
    std::u16string m_sUserName;
    std::u16string m_sPassword;
    std::u16string m_sUserAgent;
    bool m_bPromptFileOverwrite = false;
    bool m_bOpenAfterDownload = true;

    // The file chooser (a test replaces it): the chosen path, or nothing for Cancel.
    std::function<std::optional<wxString>(const wxString& current)> chooseFile;
    // Runs the transfer dialog (a test may look at it before and after).
    std::function<int(CHttpDownloadDlg&)> runTransfer;

    wxTextCtrl* m_url = nullptr;
    wxTextCtrl* m_file = nullptr;
    wxTextCtrl* m_user = nullptr;
    wxTextCtrl* m_password = nullptr;
    wxTextCtrl* m_agent = nullptr;
    wxCheckBox* m_promptOverwrite = nullptr;
    wxCheckBox* m_openFile = nullptr;

private:
    void TakeValues();
    void ShowValues();
    void Finish(int result);
    void StorePassword();

    IAsk& m_ask;
    ISettingsStore& m_settings;
    ICredentialStore* m_credentials;
};

} // namespace nw::inet::ui
