// Browser preview: the commands, the browser processes and the temporary copies.
#include "html/ui/BrowserPreviewCommands.h"

#include "base/core/FileCodec.h"
#include "base/core/OsLayer.h"
#include "base/core/Paths.h"
#include "base/core/Utf16.h"
#include "base/ui/OptionsPages.h"
#include "base/ui/WxString.h"
#include "documents/core/DocumentSettings.h"
#include "documents/ui/HtmEditDoc.h"
#include "html/ui/BrowserOptionsPages.h"

#include <wx/dialog.h>
#include <wx/process.h>
#include <wx/sizer.h>
#include <wx/stc/stc.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>
#include <chrono>
#include <optional>

namespace nw::html::ui
{
namespace fs = std::filesystem;
using nw::ui::FromWx;
using nw::ui::ToWx;

namespace
{

std::optional<WebServerMap>& MapSlot()
{
    // A function-local static created at the first call; it stays empty until ServerMap loads the
    // map, then lasts for the process.
    static std::optional<WebServerMap> map;
    return map;
}

// 0 is normal mode, 1 ends the started browser when the editor is activated again;
// SetBrowserExecutionMode is its only writer.
int g_executionMode = 0;

// Ctrl asks for the file itself instead of its web-server address. Ctrl+F5 and Ctrl+F11 are the keys
// of two of these commands, so Ctrl held together with the command's own key says nothing.
bool DirectFileRequested(CmdId command)
{
    // Example: Ctrl+F5 on the default-browser command finds Ctrl and F5 both down and returns
    // false, so the command's own key is not read as a request for the file; Ctrl with a menu
    // click returns true.
    if (!wxGetKeyState(WXK_CONTROL)) return false;
    if (command == cmd::ViewInDefaultBrowser && wxGetKeyState(WXK_F5)) return false;
    if (command == cmd::ViewInChrome && wxGetKeyState(WXK_F11)) return false;
    return true;
}

// The page alone in a dialog: OK stores what it holds.
void ShowBrowsersPageAlone(wxWindow* parent, ISettingsStore& settings)
{
    wxDialog dialog(parent, wxID_ANY, ToWx(LoadStr(str::BrowsersPage)), wxDefaultPosition, wxDefaultSize,
        wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    auto* page = new CBrowserPage(&dialog);
    page->LoadValues(settings);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(page, 1, wxEXPAND | wxALL, dialog.FromDIP(8));
    sizer->Add(dialog.CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, dialog.FromDIP(8));
    dialog.SetSizerAndFit(sizer);
    // Cancel stores nothing; OK stores only when the page's CheckValues accepts it. The page is a
    // child of the dialog and goes with it.
    if (dialog.ShowModal() == wxID_OK && page->CheckValues()) page->StoreValues(settings);
}

} // namespace

WebServerMap& ServerMap(const ISettingsStore& settings)
{
    auto& map = MapSlot();
    // Loaded only at the first call; later calls return the same map and ignore the settings
    // passed.
    if (!map) map = LoadServerMap(settings);
    return *map;
}

void StoreServerMap(ISettingsStore& settings, const WebServerMap& map)
{
    MapSlot() = map;
    SaveServerMap(settings, map);
}

int BrowserExecutionMode() noexcept
{
    return g_executionMode;
}

void SetBrowserExecutionMode(int mode) noexcept
{
    g_executionMode = ExecutionMode(mode);
}

// A browser we started. It tells the preview when it ends and deletes itself then; the preview forgets
// it, so that a later process with the same id is never mistaken for it.
class BrowserPreview::BrowserProcess final : public wxProcess
{
public:
    explicit BrowserProcess(BrowserPreview* owner)
        : m_owner(owner)
    {
    }
    void Orphan() noexcept { m_owner = nullptr; }
    // wxWidgets calls this when the asynchronous child ends; the object was created with new and
    // deletes itself here, telling the owner only if not orphaned.
    void OnTerminate(int, int) override
    {
        if (m_owner) m_owner->ProcessEnded(this);
        delete this;
    }

private:
    BrowserPreview* m_owner;
};

BrowserPreview::BrowserPreview(nw::ui::IShell& shell)
    : m_shell(shell)
    , m_window(shell.MainWindow())
{
    m_launchDefault = [](const std::string& url) { return wxLaunchDefaultBrowser(wxString::FromUTF8(url)); };
    // The default opener ignores the requested place and shows the Browsers page alone in a
    // dialog.
    m_openOptions = [this](int) { ShowBrowsersPageAlone(m_window, m_shell.Settings()); };
    SetBrowserExecutionMode(Read(shell.Settings(), keys::AutoTerm));
    // Without a main window nothing is bound, so the preview acts only through direct calls such
    // as Run.
    if (!m_window) return;
    for (const auto& row : PreviewCommands())
        m_window->Bind(wxEVT_MENU, &BrowserPreview::OnCommand, this, row.id.value);
    m_window->Bind(wxEVT_ACTIVATE, &BrowserPreview::OnActivate, this);
    m_window->Bind(wxEVT_DESTROY, &BrowserPreview::OnWindowDestroyed, this);
}

BrowserPreview::~BrowserPreview()
{
    // m_window is null once the main window was destroyed, and its handlers must not be unbound
    // then.
    if (m_window) {
        for (const auto& row : PreviewCommands())
            m_window->Unbind(wxEVT_MENU, &BrowserPreview::OnCommand, this, row.id.value);
        m_window->Unbind(wxEVT_ACTIVATE, &BrowserPreview::OnActivate, this);
        m_window->Unbind(wxEVT_DESTROY, &BrowserPreview::OnWindowDestroyed, this);
    }
    // Browsers still running outlive the editor; their process objects go when they end.
    for (auto* process : m_started)
        process->Orphan();
    // The browsers have had their time to read the copies; none is left behind.
    DeleteCopies(true);
}

void BrowserPreview::OnCommand(wxCommandEvent& event)
{
    // The menu id is the command; Run reports its own failures, so its result is dropped.
    const CmdId command { event.GetId() };
    (void)Run(command, DirectFileRequested(command));
}

void BrowserPreview::OnActivate(wxActivateEvent& event)
{
    if (event.GetActive()) OnReturnToEditor();
    event.Skip();
}

void BrowserPreview::OnWindowDestroyed(wxWindowDestroyEvent& event)
{
    // Only the main window's own destroy event clears the pointer; the event is passed on either
    // way.
    if (event.GetEventObject() == m_window) m_window = nullptr;
    event.Skip();
}

void BrowserPreview::OnReturnToEditor()
{
    // Acts only in mode 1 and while the last started browser is known to run.
    if (BrowserExecutionMode() != 1 || !m_live) return;
    // Only our own child that has not ended yet: its id cannot belong to anyone else.
    (void)wxProcess::Kill(static_cast<int>(m_live->GetPid()), wxSIGTERM);
    // Cleared at once so a second activation does not signal again; the process object stays in
    // m_started until its OnTerminate.
    m_live = nullptr;
}

void BrowserPreview::ProcessEnded(BrowserProcess* process)
{
    if (m_live == process) m_live = nullptr;
    std::erase(m_started, process);
}

bool BrowserPreview::BrowserPath(CmdId command, std::u16string& path)
{
    const auto* key = BrowserKeyOf(command);
    if (!key) return true; // the default browser needs none
    auto& settings = m_shell.Settings();
    path = Read(settings, *key);
    // An empty or blank setting offers the Browsers page; after Yes the path is read again, so a
    // path entered there is used at once.
    if (TrimAddress(path).empty()) {
        Question question;
        question.text = std::u16string(LoadStr(str::BrowserNotFound));
        question.buttons = AskButtons::YesNo;
        question.icon = AskIcon::Warning;
        question.id = str::BrowserNotFound;
        if (m_shell.Ask().Ask(question) == AskAnswer::Yes && m_openOptions) {
            m_openOptions(nw::ui::options_place::Browsers);
            path = Read(settings, *key);
        }
    }
    // The placeholder target only tests whether the path yields a command line; if none, the user
    // is told and nothing runs.
    if (BrowserArgv(path, u"x").empty()) {
        Question question;
        question.text = std::u16string(LoadStr(str::BrowserPathUndefined));
        question.icon = AskIcon::Warning;
        question.id = str::BrowserPathUndefined;
        (void)m_shell.Ask().Ask(question);
        return false;
    }
    return true;
}

bool BrowserPreview::Run(CmdId command, bool direct)
{
    std::u16string program;
    // The browser is checked before the document is touched, so a missing browser never causes a
    // save or a temporary copy.
    if (!BrowserPath(command, program)) return false;
    auto* doc = dynamic_cast<CHtmEditDoc*>(m_shell.ActiveDocument());
    if (!doc) return false;
    fs::path file;
    if (!PrepareFile(*doc, file)) return false;
    // With direct set the web-server map is skipped; the browser starts in the file's folder.
    const auto target = ChoosePreviewTarget(file.u16string(), ServerMap(m_shell.Settings()), direct);
    if (StartBrowser(program, target.text, file.parent_path())) return true;
    // Without a word the user would wait for a window that never comes.
    m_shell.ShowStatusMessage(wxString::Format(_("The browser could not be started: %s"),
        program.empty() ? wxString(_("the desktop's default browser")) : ToWx(program)));
    return false;
}

bool BrowserPreview::PrepareFile(CHtmEditDoc& doc, fs::path& file)
{
    const bool modified = doc.IsModified();
    const bool hasPath = doc.HasPath();
    const bool autoSave = Read(m_shell.Settings(), keys::BrowseAutoSaveFile) == 1;
    // Stays Cancel when no question is asked; PlanPreview then decides from the other three
    // values.
    AskAnswer answer = AskAnswer::Cancel;
    if (AsksBeforePreview(modified, autoSave)) {
        Question question;
        question.text = FormatPrintf(
            LoadStr(str::PreviewSaveChanges), { std::u16string_view(FromWx(doc.GetUserReadableName())) });
        question.buttons = AskButtons::YesNoCancel;
        question.icon = AskIcon::Warning;
        question.id = str::PreviewSaveChanges;
        answer = m_shell.Ask().Ask(question);
    }
    switch (PlanPreview(modified, hasPath, autoSave, answer)) {
    case PreviewStep::Stop:
        return false;
    case PreviewStep::Save:
        // A Save that reports success but leaves the document modified or without a path is not
        // previewed.
        if (!doc.Save() || doc.IsModified() || !doc.HasPath()) return false;
        file = fs::path(FromWx(doc.GetFilename()));
        return true;
    case PreviewStep::UseDiskFile:
        file = fs::path(FromWx(doc.GetFilename()));
        return true;
    case PreviewStep::MakeTemp:
        return WriteTempCopy(doc, file);
    }
    return false;
}

bool BrowserPreview::WriteTempCopy(CHtmEditDoc& doc, fs::path& file)
{
    auto* editor = doc.GetEditor();
    if (!editor) return false;
    std::error_code error;
    const auto folder = PrivateTempFolder(error);
    std::optional<os::TempFile> temp;
    if (folder) temp = os::CreateTempFile(*folder, kTempCopyPrefix, kTempCopySuffix, error);
    if (!temp) {
        m_shell.ShowStatusMessage(wxString::Format(
            _("No temporary copy for the preview: %s"), wxString::FromUTF8(error.message())));
        return false;
    }
    const wxCharBuffer utf8 = editor->GetTextRaw();
    EncodeOptions options;
    // Written in the document's own encoding, with the code page from the settings when the
    // document names none.
    options.state = doc.GetEncoding();
    options.ansiPage = doc.GetEncoding().page.value_or(nw::documents::ReadAnsiCodePage(m_shell.Settings()));
    options.lossy = true;
    const auto encoded = EncodeFromUtf8(std::string_view(utf8.data(), utf8.length()), options);
    error = os::WriteAll(temp->file, encoded.bytes);
    if (!error) error = temp->file.Close();
    // Registered with its deletion timer even when writing failed, so a partly written file is
    // removed later as well.
    TempCopy copy { temp->path, std::make_unique<wxTimer>() };
    copy.timer->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { DeleteCopies(false); });
    copy.timer->StartOnce(m_copyLifetimeMs);
    m_copies.push_back(std::move(copy));
    if (error) {
        m_shell.ShowStatusMessage(wxString::Format(
            _("No temporary copy for the preview: %s"), wxString::FromUTF8(error.message())));
        return false;
    }
    file = temp->path;
    return true;
}

std::vector<fs::path> BrowserPreview::PendingCopies() const
{
    std::vector<fs::path> paths;
    for (const auto& copy : m_copies)
        paths.push_back(copy.path);
    return paths;
}

void BrowserPreview::DeleteCopies(bool all)
{
    for (auto it = m_copies.begin(); it != m_copies.end();) {
        // A running timer means the copy's lifetime is not over. Example: of one copy whose timer
        // fired and one still running, all false removes only the first; the destructor's true
        // removes both.
        if (!all && it->timer->IsRunning()) {
            ++it;
            continue;
        }
        (void)os::RemoveFile(it->path);
        it = m_copies.erase(it);
    }
}

bool BrowserPreview::StartBrowser(
    const std::u16string& program, const std::u16string& target, const fs::path& folder)
{
    if (program.empty()) {
        // Without a program the default launcher gets the address as UTF-8 or, for a plain path,
        // its file URL.
        const bool isAddress = target.find(u"://") != std::u16string::npos;
        return m_launchDefault(isAddress ? Utf16ToUtf8(target) : FileUrl(target));
    }
    const auto argv = BrowserArgv(program, target);
    std::vector<wxString> args;
    for (const auto& arg : argv)
        args.push_back(ToWx(arg));
    // args owns the wide strings, so these pointers stay valid through wxExecute, which needs the
    // array ended by a null pointer.
    std::vector<const wxChar*> raw;
    for (const auto& arg : args)
        raw.push_back(arg.wc_str());
    raw.push_back(nullptr);
    wxExecuteEnv env; // an empty variable map: the browser inherits ours
    env.cwd = ToWx(folder.u16string());
    auto* process = new BrowserProcess(this);
    // Asynchronous: returns at once, and the process object hears of the end through OnTerminate.
    const long pid = wxExecute(raw.data(), wxEXEC_ASYNC, process, &env);
    if (pid <= 0) {
        // A failed start never calls OnTerminate, so the object is deleted here.
        delete process;
        return false;
    }
    m_started.push_back(process);
    // Every started browser is kept for orphaning in the destructor; only the latest is the one
    // terminate mode ends.
    m_live = process;
    return true;
}

std::unique_ptr<BrowserPreview> InstallBrowserPreview(nw::ui::IShell& shell)
{
    StringTable::Instance().Register(PreviewStrings());
    RegisterBrowserOptionsPages();
    return std::make_unique<BrowserPreview>(shell);
}

} // namespace nw::html::ui
