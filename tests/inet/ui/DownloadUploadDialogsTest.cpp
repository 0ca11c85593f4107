// The HTTP download dialogs against a real HTTP server and the multiple upload dialog against a real FTP
// server, as real windows under Xvfb with a scripted ask port.
#include "inet/core/FtpServer.h"
#include "inet/core/InetStrings.h"
#include "inet/ui/HttpDownloadDialog.h"
#include "inet/ui/MultipleUploadDialog.h"

#include "base/core/Paths.h"
#include "base/core/Utf16.h"
#include "base/ui/WxString.h"
#include "support/FtpPeer.h"
#include "support/HttpPeer.h"
#include "support/ScriptedAsk.h"
#include "support/TestFolders.h"
#include "support/WxTestEnvironment.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace nw::inet::ui
{
namespace
{
namespace fs = std::filesystem;
using nw::ui::FromWx;
using nw::ui::ToWx;
using testsupport::ReadAll;
using testsupport::ScriptedAsk;

// The body the peer's "/ok" route is expected to serve; downloads are compared with it byte for
// byte, including the trailing newline.
const std::string kOkBody = "<html><body>ok</body></html>\n";

// ---- the input dialog ----

class DownloadInput : public testing::Test
{
protected:
    // Settings are held in memory, so each test starts with nothing stored and can read back
    // exactly what the dialog wrote.
    MemorySettingsStore m_settings;
    // Passwords are expected to land in this in-memory keyring rather than in m_settings, and
    // tests look them up by name and host.
    MemoryCredentialStore m_keyring;
    // ScriptedAsk records every question in asked (text, id, icon) and answers from queued and
    // names instead of showing a box.
    ScriptedAsk m_ask;
    // Every local target file goes into this temporary folder, so nothing is left behind between
    // tests.
    testsupport::TempFolder m_local;
};

// Four refused addresses: empty, no scheme, https and ftp. Each must raise the same error, start
// no transfer, leave the dialog open and store no URL.
TEST_F(DownloadInput, AddressesThatAreNotPlainHttpKeepTheDialogOpen)
{
    for (const auto* address : { u"", u"www.x.com/a", u"https://x/a", u"ftp://x/a" }) {
        SCOPED_TRACE(Utf16ToUtf8(address));
        // Cleared each round, so the size check of 1 counts only the question raised for this
        // address.
        m_ask.asked.clear();
        CInetDownloadDlg dialog(nullptr, m_ask, m_settings, &m_keyring);
        int transfers = 0;
        // runTransfer replaces the real transfer window. The comma expression counts the call and
        // still returns wxID_OK, so any call would show up in transfers.
        dialog.runTransfer = [&](CHttpDownloadDlg&) { return ++transfers, wxID_OK; };
        dialog.m_url->ChangeValue(ToWx(address));
        dialog.m_file->ChangeValue(ToWx((m_local.Path() / "x.html").u16string()));
        // OnDownload is expected to validate first and return before runTransfer and before
        // anything is saved.
        dialog.OnDownload();
        ASSERT_EQ(m_ask.asked.size(), 1u);
        EXPECT_EQ(m_ask.asked[0].text, u"The URL to download must be non-empty and valid.");
        EXPECT_EQ(m_ask.asked[0].icon, AskIcon::Error);
        // A return code of 0 means the dialog was never ended.
        EXPECT_EQ(dialog.GetReturnCode(), 0);
        EXPECT_EQ(transfers, 0);
        EXPECT_FALSE(m_settings.GetString(u"HTTP Downloader", u"URL").has_value());
    }
}

// With an empty file field and a URL ending in "/", the dialog is expected to propose index.txt in
// the private temp folder, select the extension, tell the user, and not download yet.
TEST_F(DownloadInput, EmptyFileFieldGetsATemporaryNameToReview)
{
    CInetDownloadDlg dialog(nullptr, m_ask, m_settings, &m_keyring);
    int transfers = 0;
    dialog.runTransfer = [&](CHttpDownloadDlg&) { return ++transfers, wxID_OK; };
    dialog.m_url->ChangeValue("http://h/dir/");
    dialog.m_file->ChangeValue("");
    dialog.OnDownload();
    std::error_code error;
    // The same private temp folder the dialog is expected to use is computed here. error_code
    // receives any failure instead of an exception.
    const auto temp = PrivateTempFolder(error);
    ASSERT_TRUE(temp.has_value());
    const auto suggested = ToWx((*temp / "index.txt").u16string());
    EXPECT_EQ(dialog.m_file->GetValue(), suggested);
    // The selection must cover exactly "txt", so the user can retype the extension straight away.
    long from = 0, to = 0;
    dialog.m_file->GetSelection(&from, &to);
    EXPECT_EQ(dialog.m_file->GetRange(from, to), "txt");
    ASSERT_EQ(m_ask.asked.size(), 1u);
    // The question is matched by its string id rather than its text.
    EXPECT_EQ(m_ask.asked[0].id.value, str::HttpSuggestedFile);
    EXPECT_EQ(m_ask.asked[0].icon, AskIcon::Information);
    EXPECT_EQ(transfers, 0);
    EXPECT_EQ(dialog.GetReturnCode(), 0);
}

// The inner scope ends the first dialog before the stored values are read, and before a second
// dialog reloads them.
TEST_F(DownloadInput, DownloadRemembersTheValuesAndKeepsThePasswordInTheKeyring)
{
    {
        CInetDownloadDlg dialog(nullptr, m_ask, m_settings, &m_keyring);
        // These are the defaults with no stored settings: agent "Mozilla", overwrite prompt off,
        // open-after-download on.
        EXPECT_EQ(dialog.m_agent->GetValue(), "Mozilla");
        EXPECT_FALSE(dialog.m_promptOverwrite->GetValue());
        EXPECT_TRUE(dialog.m_openFile->GetValue());
        dialog.m_url->ChangeValue("http://web.example/a.html");
        dialog.m_file->ChangeValue(ToWx((m_local.Path() / "a.html").u16string()));
        dialog.m_user->ChangeValue("bob");
        dialog.m_password->ChangeValue("secret");
        dialog.m_promptOverwrite->SetValue(true);
        dialog.m_openFile->SetValue(false);
        std::u16string seenPassword;
        // The transfer dialog arrives already filled from the input fields. Its password and flags
        // are captured instead of running a real download.
        dialog.runTransfer = [&](CHttpDownloadDlg& transfer) {
            seenPassword = transfer.m_sPassword;
            EXPECT_TRUE(transfer.m_bPromptFileOverwrite);
            // The HTTP and proxy detail prompts are expected on, even though only the overwrite
            // box was changed.
            EXPECT_TRUE(transfer.m_bPromptForHttpDetails);
            EXPECT_TRUE(transfer.m_bPromptForProxyDetails);
            return static_cast<int>(wxID_OK);
        };
        dialog.OnDownload();
        EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
        EXPECT_EQ(seenPassword, u"secret");
        // m_bOpenAfterDownload follows the cleared "open file" box.
        EXPECT_FALSE(dialog.m_bOpenAfterDownload);
    }
    EXPECT_EQ(m_settings.GetString(u"HTTP Downloader", u"URL"), u"http://web.example/a.html");
    EXPECT_EQ(m_settings.GetString(u"HTTP Downloader", u"Username"), u"bob");
    // The Password value is stored as an empty string, not left absent, while the real password
    // goes to the keyring.
    EXPECT_EQ(m_settings.GetString(u"HTTP Downloader", u"Password"), u"");
    EXPECT_EQ(m_settings.GetString(u"HTTP Downloader", u"UserAgent"), u"Mozilla");
    EXPECT_EQ(m_settings.GetInt(u"HTTP Downloader", u"PromptForFileOverwrite"), 1);
    EXPECT_EQ(m_settings.GetInt(u"HTTP Downloader", u"OpenFile"), 0);
    // The keyring entry is keyed by the section name joined with the user ("HTTP Downloader:bob")
    // and by the URL's host ("web.example").
    EXPECT_EQ(m_keyring.Find(u"HTTP Downloader:bob", u"web.example"), u"secret");
    // The next run finds everything again, the password from the keyring.
    CInetDownloadDlg again(nullptr, m_ask, m_settings, &m_keyring);
    // The password field is filled from the keyring, since settings now hold an empty string.
    EXPECT_EQ(again.m_password->GetValue(), "secret");
    EXPECT_EQ(again.m_file->GetValue(), ToWx((m_local.Path() / "a.html").u16string()));
}

// A plain password left in settings by an earlier run is shown, then moved to the keyring on the
// next download.
TEST_F(DownloadInput, PasswordLeftInTheSettingsMovesToTheKeyring)
{
    m_settings.Set(u"HTTP Downloader", u"URL", SettingValue(std::u16string(u"http://web.example/a.html")));
    m_settings.Set(
        u"HTTP Downloader", u"File", SettingValue(std::u16string((m_local.Path() / "a.html").u16string())));
    m_settings.Set(u"HTTP Downloader", u"Username", SettingValue(std::u16string(u"bob")));
    m_settings.Set(u"HTTP Downloader", u"Password", SettingValue(std::u16string(u"old-secret")));
    CInetDownloadDlg dialog(nullptr, m_ask, m_settings, &m_keyring);
    EXPECT_EQ(dialog.m_password->GetValue(), "old-secret");
    // Even a cancelled transfer still saves the values, so the move to the keyring happens.
    dialog.runTransfer = [](CHttpDownloadDlg&) { return static_cast<int>(wxID_CANCEL); };
    dialog.OnDownload();
    EXPECT_EQ(dialog.GetReturnCode(), wxID_CANCEL);
    EXPECT_EQ(m_settings.GetString(u"HTTP Downloader", u"Password"), u"");
    EXPECT_EQ(m_keyring.Find(u"HTTP Downloader:bob", u"web.example"), u"old-secret");
}

// chooseFile stands in for the save dialog. Returning nullopt means the user cancelled.
TEST_F(DownloadInput, BrowseReplacesTheFileOnlyWhenConfirmed)
{
    CInetDownloadDlg dialog(nullptr, m_ask, m_settings, &m_keyring);
    dialog.m_file->ChangeValue("/keep/me.html");
    dialog.chooseFile = [](const wxString&) -> std::optional<wxString> { return std::nullopt; };
    dialog.OnSaveFileInto();
    // A cancelled browse leaves the field untouched.
    EXPECT_EQ(dialog.m_file->GetValue(), "/keep/me.html");
    dialog.chooseFile = [](const wxString& current) -> std::optional<wxString> {
        // The hook receives the current field value as its starting point.
        EXPECT_EQ(current, "/keep/me.html");
        return wxString("/chosen/file.html");
    };
    dialog.OnSaveFileInto();
    EXPECT_EQ(dialog.m_file->GetValue(), "/chosen/file.html");
}

// ---- the transfer window ----

class DownloadWindow : public testing::Test
{
protected:
    // One HTTP peer serves the whole suite. It is created once and deleted in TearDownTestSuite.
    static void SetUpTestSuite() { s_peer = new testsupport::HttpPeer(); }
    static void TearDownTestSuite()
    {
        delete s_peer;
        s_peer = nullptr;
    }
    // Prepare points the transfer at a peer route and at a target file inside the temporary
    // folder.
    void Prepare(CHttpDownloadDlg& dialog, std::string_view route, const char* file = "page.html")
    {
        dialog.m_sURLToDownload = Utf8ToUtf16(s_peer->Url(route));
        dialog.m_sFileToDownloadInto = m_local.Path() / file;
    }
    // FolderEntries lists the temp folder's names, so tests can check that no partial or extra
    // file was left.
    std::vector<std::string> FolderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_local.Path()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    static testsupport::HttpPeer* s_peer;
    testsupport::TempFolder m_local;
    ScriptedAsk m_ask;
};
testsupport::HttpPeer* DownloadWindow::s_peer = nullptr;

TEST_F(DownloadWindow, CompleteDownloadEndsWithOk)
{
    // The peer is started in SetUpTestSuite. If it failed to start, each test stops here instead
    // of timing out.
    ASSERT_TRUE(s_peer->Running());
    CHttpDownloadDlg dialog(nullptr, m_ask);
    Prepare(dialog, "/ok");
    // ShowModal runs the real transfer and ends by itself with wxID_OK once the body is written.
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(ReadAll(m_local.Path() / "page.html"), kOkBody);
    // The file line is expected to show the route's file name and the peer's host.
    EXPECT_EQ(dialog.FileLineText(), "ok from 127.0.0.1");
    EXPECT_EQ(dialog.Percent(), 100);
    EXPECT_TRUE(m_ask.asked.empty());
}

// A 404 must end with Cancel and one error naming the code, and must leave no file at all, not
// even an empty one.
TEST_F(DownloadWindow, NotFoundIsToldWithItsCodeAndLeavesNoFile)
{
    ASSERT_TRUE(s_peer->Running());
    CHttpDownloadDlg dialog(nullptr, m_ask);
    Prepare(dialog, "/404");
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    ASSERT_EQ(m_ask.asked.size(), 1u);
    EXPECT_EQ(
        m_ask.asked[0].text, u"Failed to receive a valid HTTP response from the server, Response Code:404");
    EXPECT_EQ(m_ask.asked[0].icon, AskIcon::Error);
    EXPECT_TRUE(FolderEntries().empty());
}

// The first run answers No, so the existing file stays "MINE". The second answers Yes, so the file
// is replaced.
TEST_F(DownloadWindow, ExistingFileIsReplacedOnlyAfterYes)
{
    ASSERT_TRUE(s_peer->Running());
    testsupport::Put(m_local.Path() / "page.html", "MINE");
    {
        CHttpDownloadDlg dialog(nullptr, m_ask);
        Prepare(dialog, "/ok");
        dialog.m_bPromptFileOverwrite = true;
        // queued answers are consumed in order, one per question.
        m_ask.queued = { AskAnswer::No };
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
        ASSERT_EQ(m_ask.asked.size(), 1u);
        EXPECT_EQ(m_ask.asked[0].text,
            u"The file '" + (m_local.Path() / "page.html").u16string()
                + u"' already exists.\nDo you want to replace it?");
        EXPECT_EQ(ReadAll(m_local.Path() / "page.html"), "MINE");
    }
    CHttpDownloadDlg dialog(nullptr, m_ask);
    Prepare(dialog, "/ok");
    dialog.m_bPromptFileOverwrite = true;
    m_ask.queued = { AskAnswer::Yes };
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(ReadAll(m_local.Path() / "page.html"), kOkBody);
}

// The "/chunked" route sends no length. Progress stays at 0 and no time left is shown, but the
// whole body is still saved.
TEST_F(DownloadWindow, WithoutALengthProgressAndTimeLeftStayAsTheyWere)
{
    ASSERT_TRUE(s_peer->Running());
    CHttpDownloadDlg dialog(nullptr, m_ask);
    Prepare(dialog, "/chunked");
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(dialog.Percent(), 0);
    EXPECT_EQ(dialog.TimeLeftText(), "");
    EXPECT_EQ(ReadAll(m_local.Path() / "page.html"), "first second third\n");
}

// The two queued names answer the user name and password prompts in order. The password holds a
// non-ASCII letter and a blank.
TEST_F(DownloadWindow, LoginAskedThroughTheAskPort)
{
    ASSERT_TRUE(s_peer->Running());
    CHttpDownloadDlg dialog(nullptr, m_ask);
    Prepare(dialog, "/auth");
    m_ask.names = { std::u16string(u"bob"), std::u16string(u"s\u00e9 same") };
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    ASSERT_EQ(m_ask.prompts.size(), 2u);
    // The first prompt (user) is plain and the second (password) is asked as a secret.
    EXPECT_FALSE(m_ask.prompts[0].secret);
    EXPECT_TRUE(m_ask.prompts[1].secret);
    EXPECT_EQ(ReadAll(m_local.Path() / "page.html"), kOkBody);
}

// Cancelling mid-body must leave the earlier file untouched and raise no question.
TEST_F(DownloadWindow, CancelKeepsTheExistingFileAndSaysNothing)
{
    ASSERT_TRUE(s_peer->Running());
    testsupport::Put(m_local.Path() / "page.html", "MINE");
    CHttpDownloadDlg dialog(nullptr, m_ask);
    Prepare(dialog, "/slow");
    // Cancel once the body is coming in, as a user watching the progress would.
    wxTimer watch;
    // The timer fires every 20 ms while ShowModal runs. It acts once the status says the body is
    // arriving, then stops itself, so cancel is requested only once.
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (dialog.StatusText() == "Retrieving the file") {
            watch.Stop();
            dialog.RequestCancel();
            // RequestCancel is expected to change the status and disable the Cancel button at
            // once, before the worker has stopped.
            EXPECT_EQ(dialog.StatusText(), "Aborting transfer");
            EXPECT_FALSE(dialog.FindWindow(wxID_CANCEL)->IsEnabled());
        }
    });
    watch.Start(20);
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(m_ask.asked.empty());
    EXPECT_EQ(ReadAll(m_local.Path() / "page.html"), "MINE");
    // Only the original file remains, so no partial download survives the cancel.
    EXPECT_EQ(FolderEntries(), std::vector<std::string> { "page.html" });
}

// ---- the multiple upload dialog ----

class UploadDialog : public testing::Test
{
protected:
    // The server collection and account storage are process-wide. They are reset and pointed at
    // this fixture's members before each test.
    void SetUp() override
    {
        ResetServerCollection();
        SetAccountStorage({ &m_settings, &m_keyring, &m_ask });
        fs::create_directories(m_local.Path() / "site" / "img");
        // An empty subfolder is created too. The tree listings count regular files only, so it
        // never appears in the expected results.
        fs::create_directories(m_local.Path() / "site" / "empty");
        testsupport::Put(m_local.Path() / "site" / "x.html", "<p>x</p>");
        testsupport::Put(m_local.Path() / "site" / "img" / "y.png", "PNG");
        testsupport::Put(m_local.Path() / "top.css", "p{}");
    }
    // The storage is unhooked, so no later test reaches members of a destroyed fixture.
    void TearDown() override
    {
        ResetServerCollection();
        SetAccountStorage({});
    }
    // Local gives the absolute path of a name under the temp folder. Local("") ends in a
    // separator.
    std::u16string Local(std::string_view relative) const { return (m_local.Path() / relative).u16string(); }

    MemorySettingsStore m_settings;
    MemoryCredentialStore m_keyring;
    ScriptedAsk m_ask;
    testsupport::TempFolder m_local;
};

// The rule under test: Upload is enabled only with an account selected and at least one entry
// listed.
TEST_F(UploadDialog, UploadNeedsAnAccountAndSomethingToUpload)
{
    ZELInetGetServerCollection().AddServer(u"Site", u"ftp.example.com", u"", u"", u"/www");
    CFTPMultipleUploadDialog dialog(
        nullptr, m_ask, m_settings, std::vector<std::u16string> { Local("top.css") });
    EXPECT_EQ(dialog.m_accounts->GetSelection(), wxNOT_FOUND);
    EXPECT_FALSE(dialog.m_uploadButton->IsEnabled());
    EXPECT_FALSE(dialog.OnUpload());
    dialog.m_accounts->SetSelection(0);
    // SetSelection raises no selection event in wxWidgets, so the button state is re-evaluated by
    // hand.
    dialog.EnableOKButton();
    EXPECT_TRUE(dialog.m_uploadButton->IsEnabled());
    dialog.m_list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    dialog.RemoveSelected();
    // Removing the only entry disables Upload again.
    EXPECT_FALSE(dialog.m_uploadButton->IsEnabled());
}

TEST_F(UploadDialog, LastAccountIsPreselectedWithItsRemoteFolder)
{
    ZELInetGetServerCollection().AddServer(u"Other", u"ftp.other.com", u"", u"", u"/o");
    ZELInetGetServerCollection().AddServer(u"MySite", u"ftp.example.com", u"", u"", u"/www");
    // The stored name is lowercase "mysite" yet selects "MySite" at index 1, so the match ignores
    // case.
    m_settings.Set(u"FTP Client", u"LastAccessedServer", SettingValue(std::u16string(u"mysite")));
    CFTPMultipleUploadDialog dialog(nullptr, m_ask, m_settings, std::vector<std::u16string> {});
    EXPECT_EQ(dialog.m_accounts->GetSelection(), 1);
    // With no remembered folder, the account's own remote folder is shown.
    EXPECT_EQ(dialog.m_remoteDir->GetValue(), "/www");
    // A remembered folder wins over the account's.
    m_settings.Set(
        u"FTP Client\\FTPMultipleUpload", u"RemoteDirectory", SettingValue(std::u16string(u"/kept")));
    CFTPMultipleUploadDialog again(nullptr, m_ask, m_settings, std::vector<std::u16string> {});
    EXPECT_EQ(again.m_remoteDir->GetValue(), "/kept");
}

// The drop holds a folder, a file, a missing path and a repeat of the file. Only the first two are
// expected to be kept.
TEST_F(UploadDialog, DroppedFoldersFilesAndMissingPaths)
{
    CFTPMultipleUploadDialog dialog(nullptr, m_ask, m_settings, std::vector<std::u16string> {});
    EXPECT_FALSE(dialog.m_subfolders->IsEnabled());
    dialog.DropPaths({ m_local.Path() / "site", m_local.Path() / "top.css", m_local.Path() / "gone.html",
        m_local.Path() / "top.css" });
    EXPECT_EQ(dialog.Model().Entries(), (std::vector<std::u16string> { Local("site/*"), Local("top.css") }));
    EXPECT_EQ(dialog.m_list->GetItemCount(), 2);
    // Column 1 of a folder row shows "*". Column 0 of a file row shows its folder, with the
    // trailing separator.
    EXPECT_EQ(dialog.m_list->GetItemText(0, 1), "*");
    EXPECT_EQ(dialog.m_list->GetItemText(1, 0), ToWx(Local("")));
    // Item data 1 marks the folder row.
    EXPECT_EQ(dialog.m_list->GetItemData(0), 1u);
    // The folder options turn on only while a folder entry is listed.
    EXPECT_TRUE(dialog.m_subfolders->IsEnabled());
    EXPECT_TRUE(dialog.m_folderAsUnit->IsEnabled());
    // Removing the only folder turns the folder choices off.
    dialog.m_list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    dialog.RemoveSelected();
    EXPECT_EQ(dialog.Model().Entries(), std::vector<std::u16string> { Local("top.css") });
    EXPECT_FALSE(dialog.m_subfolders->IsEnabled());
    EXPECT_FALSE(dialog.m_folderAsUnit->IsEnabled());
}

// Without a given list, the dialog loads and keeps the stored FileList. With one, its changes must
// not overwrite that stored list.
TEST_F(UploadDialog, GivenListLeavesTheKeptListAlone)
{
    {
        CFTPMultipleUploadDialog dialog(nullptr, m_ask, m_settings);
        dialog.AddFile(Local("top.css"));
        dialog.AddFolder(Local("site"));
    }
    const auto kept = m_settings.GetBinary(u"FTP Client\\FTPMultipleUpload", u"FileList");
    ASSERT_TRUE(kept.has_value());
    {
        CFTPMultipleUploadDialog dialog(
            nullptr, m_ask, m_settings, std::vector<std::u16string> { Local("x") });
        dialog.AddFile(Local("site/x.html"));
    }
    // The second dialog was given a list, so the stored blob is byte-for-byte what the first
    // dialog left.
    EXPECT_EQ(m_settings.GetBinary(u"FTP Client\\FTPMultipleUpload", u"FileList"), kept);
    CFTPMultipleUploadDialog dialog(nullptr, m_ask, m_settings);
    // The kept list reloads in its original order, file first, then folder.
    EXPECT_EQ(dialog.Model().Entries(), (std::vector<std::u16string> { Local("top.css"), Local("site/*") }));
    EXPECT_EQ(dialog.m_list->GetItemCount(), 2);
}

TEST_F(UploadDialog, AccountsAreRefilledAfterTheEditorEvenWhenNoneAreLeft)
{
    ZELInetGetServerCollection().AddServer(u"Site", u"ftp.example.com", u"", u"", u"/www");
    CFTPMultipleUploadDialog dialog(
        nullptr, m_ask, m_settings, std::vector<std::u16string> { Local("top.css") });
    dialog.m_accounts->SetSelection(0);
    dialog.m_remoteDir->ChangeValue("/www");
    dialog.EnableOKButton();
    ASSERT_TRUE(dialog.m_uploadButton->IsEnabled());
    // editAccounts stands in for the account editor. This one deletes every account and reports a
    // change.
    dialog.editAccounts = [] {
        ZELInetGetServerCollection().RemoveAll();
        return true;
    };
    // A button event with this id is expected to reach editAccounts. The combo is then refilled
    // from the now empty collection.
    wxCommandEvent click(wxEVT_BUTTON, 6012);
    dialog.ProcessWindowEvent(click);
    EXPECT_EQ(dialog.m_accounts->GetCount(), 0u);
    // With no account left, the remote folder is cleared and Upload is disabled.
    EXPECT_EQ(dialog.m_remoteDir->GetValue(), "");
    EXPECT_FALSE(dialog.m_uploadButton->IsEnabled());
}

// Entries already listed, repeats within one pick, and empty names from openDocuments are all
// expected to be skipped.
TEST_F(UploadDialog, AddFilesAndOpenDocumentsSkipWhatIsListed)
{
    CFTPMultipleUploadDialog dialog(nullptr, m_ask, m_settings, std::vector<std::u16string> {});
    dialog.chooseFiles = [&] {
        return std::vector<wxString> { ToWx(Local("top.css")), ToWx(Local("site/x.html")),
            ToWx(Local("top.css")) };
    };
    dialog.openDocuments = [&] {
        return std::vector<std::u16string> { Local("site/x.html"), u"", Local("a.js") };
    };
    // Both menu commands go through the dialog's own event handling, as a menu click would.
    for (const int command : { upload_menu::AddFiles, upload_menu::AddOpenFiles }) {
        wxCommandEvent menu(wxEVT_MENU, command);
        dialog.ProcessWindowEvent(menu);
    }
    EXPECT_EQ(dialog.Model().Entries(),
        (std::vector<std::u16string> { Local("top.css"), Local("site/x.html"), Local("a.js") }));
}

// MakeManageMenu builds a new menu on every call, so Remove follows the current selection.
TEST_F(UploadDialog, ManageMenuOffersRemoveOnlyForASelection)
{
    CFTPMultipleUploadDialog dialog(
        nullptr, m_ask, m_settings, std::vector<std::u16string> { Local("top.css") });
    auto menu = dialog.MakeManageMenu();
    ASSERT_EQ(menu->GetMenuItemCount(), 5u);
    EXPECT_EQ(menu->GetLabelText(upload_menu::AddFiles), "Add Files...");
    EXPECT_EQ(menu->GetLabelText(upload_menu::AddOpenFiles), "Add All Open Files");
    EXPECT_FALSE(menu->IsEnabled(upload_menu::RemoveSelected));
    dialog.m_list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    EXPECT_TRUE(dialog.MakeManageMenu()->IsEnabled(upload_menu::RemoveSelected));
}

// One upload case: the two option values and the sorted files expected below the remote folder.
struct TreeCase {
    const char* name;
    bool subfolders, folderAsUnit;
    std::vector<std::string> listing; // the files that end up below the remote folder
};

// "AsUnit" keeps the dropped folder's name on the server. "Flat" puts its contents straight into
// the remote folder. Without subfolders, img/y.png is left out.
const TreeCase kTrees[] = {
    { "SubfoldersAsUnit", true, true, { "site/img/y.png", "site/x.html", "top.css" } },
    { "SubfoldersFlat", true, false, { "img/y.png", "top.css", "x.html" } },
    { "TopOnlyAsUnit", false, true, { "site/x.html", "top.css" } },
    { "TopOnlyFlat", false, false, { "top.css", "x.html" } },
};

// The dialog fixture is reused and extended with one FTP peer shared by the four cases.
class UploadTree : public UploadDialog, public testing::WithParamInterface<TreeCase>
{
protected:
    static void SetUpTestSuite() { s_peer = new testsupport::FtpPeer(); }
    static void TearDownTestSuite()
    {
        delete s_peer;
        s_peer = nullptr;
    }
    static testsupport::FtpPeer* s_peer;
};
testsupport::FtpPeer* UploadTree::s_peer = nullptr;

TEST_P(UploadTree, ListedOnTheServerAsChosen)
{
    ASSERT_TRUE(s_peer->Running());
    const auto& c = GetParam();
    auto& accounts = ZELInetGetServerCollection();
    // The account points at the local peer with its credentials and root "/". Its port and passive
    // mode are set directly on the stored account.
    accounts.AddServer(u"Loopback", u"127.0.0.1", Utf8ToUtf16(testsupport::FtpPeer::kUser),
        Utf8ToUtf16(testsupport::FtpPeer::kPassword), u"/");
    accounts.At(0)->m_nPort = static_cast<std::uint16_t>(s_peer->Port());
    accounts.At(0)->m_bPassive = 1;
    // Stored in lowercase, yet expected back as "Loopback" after the upload, so the real account
    // name is written.
    m_settings.Set(u"FTP Client", u"LastAccessedServer", SettingValue(std::u16string(u"loopback")));
    // Each case uploads into its own folder, so cases on the shared server never see each other's
    // files.
    const std::string target = std::string("/") + c.name;
    {
        CFTPMultipleUploadDialog dialog(nullptr, m_ask, m_settings);
        dialog.DropPaths({ m_local.Path() / "site", m_local.Path() / "top.css" });
        dialog.m_remoteDir->ChangeValue(target);
        // Overwrite questions are turned off, so any question at all means a failure.
        dialog.m_askOverwrite->SetValue(false);
        dialog.m_subfolders->SetValue(c.subfolders);
        dialog.m_folderAsUnit->SetValue(c.folderAsUnit);
        ASSERT_TRUE(dialog.m_uploadButton->IsEnabled());
        EXPECT_TRUE(dialog.OnUpload());
        EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    }
    // On failure, the first question's text is printed to show what went wrong.
    EXPECT_TRUE(m_ask.asked.empty()) << Utf16ToUtf8(m_ask.asked.empty() ? u"" : m_ask.asked[0].text);
    std::vector<std::string> listing;
    const auto root = s_peer->Root() / c.name;
    // Only regular files are listed, as generic relative paths, then sorted to compare with the
    // case.
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) listing.push_back(fs::relative(entry.path(), root).generic_string());
    std::sort(listing.begin(), listing.end());
    EXPECT_EQ(listing, c.listing);
    // x.html is found under site/ only when the folder was uploaded as a unit.
    EXPECT_EQ(ReadAll(root / (c.folderAsUnit ? "site/x.html" : "x.html")), "<p>x</p>");
    // The choices are remembered for the next run.
    EXPECT_EQ(
        m_settings.GetString(u"FTP Client\\FTPMultipleUpload", u"RemoteDirectory"), Utf8ToUtf16(target));
    EXPECT_EQ(m_settings.GetInt(u"FTP Client\\FTPMultipleUpload", u"UploadSubfolders"), c.subfolders ? 1 : 0);
    EXPECT_EQ(m_settings.GetInt(u"FTP Client\\FTPMultipleUpload", u"FolderAsUnit"), c.folderAsUnit ? 1 : 0);
    EXPECT_EQ(m_settings.GetString(u"FTP Client", u"LastAccessedServer"), u"Loopback");
}

// Each instance is named after its case row, for example
// Flags/UploadTree.ListedOnTheServerAsChosen/TopOnlyFlat.
INSTANTIATE_TEST_SUITE_P(Flags, UploadTree, testing::ValuesIn(kTrees),
    [](const testing::TestParamInfo<TreeCase>& row) { return std::string(row.param.name); });

} // namespace
} // namespace nw::inet::ui
