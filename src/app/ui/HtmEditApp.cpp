// Start-up in its fixed order: settings, command line, single instance, logo, frame, reload, first document.
#include "app/ui/HtmEditApp.h"

#include "app/core/Handover.h"

#include "app/core/AppCommands.h"
#include "app/core/AppSettings.h"
#include "app/core/BrowserDetection.h"
#include "app/core/ProgramPaths.h"
#include "app/core/StartupPlan.h"
#include "app/core/Subsystems.h"
#include "app/core/ToolCommands.h"
#include "app/ui/AppShell.h"
#include "app/ui/ChildFrame.h"
#include "app/ui/LogoWindow.h"
#include "app/ui/MainFrame.h"
#include "app/ui/OptionsSheet.h"
#include "app/ui/ShippedResources.h"
#include "app/ui/SingleInstance.h"
#include "base/core/SafeSave.h"
#include "base/core/StringTable.h"
#include "base/core/Utf16.h"
#include "base/ui/AppServices.h"
#include "base/ui/Shell.h"
#include "base/ui/WxAsk.h"
#include "base/ui/WxSettingsStore.h"
#include "base/ui/WxString.h"
#include "documents/core/DocumentCommands.h"
#include "documents/core/DocumentPath.h"
#include "documents/core/DocumentTypes.h"
#include "documents/core/LifecycleCommands.h"
#include "documents/core/OpenRouting.h"
#include "documents/ui/DocumentTemplates.h"
#include "documents/ui/EditorOptionsPage.h"
#include "documents/ui/HtmEditDoc.h"
#include "documents/ui/HtmEditView.h"
#include "documents/ui/LifecycleSupport.h"
#include "documents/ui/RecentFileHistory.h"
#include "html/core/HtmlCommands.h"
#include "html/ui/BrowserPreviewCommands.h"
#include "html/ui/HtmlElementFmtPage.h"
#include "html/ui/HtmlViewBinder.h"
#include "html/ui/HtmlViewServices.h"
#include "html/ui/StructureDialogs.h"
#include "inet/ui/InetSupport.h"
#include "search/ui/FindInFilesCommand.h"
#include "workspace/core/WorkspaceController.h"
#include "workspace/ui/ColourThemesPane.h"
#include "workspace/ui/WorkspaceSupport.h"

#include <wx/filehistory.h>
#include <wx/stc/stc.h>
#include <wx/stdpaths.h>
#include <wx/weakref.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using nw::ui::FromWx;
using nw::ui::ToWx;
namespace keys = nw::app::keys;

// wx builds the per-user folders of wxStandardPaths from the application and vendor names, so both
// are set here, before OnInit asks for any path or opens the settings.
CHtmEditApp::CHtmEditApp()
{
    SetAppName("Nimbra Writer");
    SetVendorName("Brunvale Software");
}

// OnExit normally joins the sweep thread already; this join covers a run that ends without it,
// since destroying a joinable std::thread calls std::terminate.
CHtmEditApp::~CHtmEditApp()
{
    if (m_staleSweep.joinable()) m_staleSweep.join();
}

// The failure is written to stderr and the method returns, so the program carries on past the
// failed check instead of waiting on a dialog.
void CHtmEditApp::OnAssertFailure(
    const wxChar* file, int line, const wxChar* func, const wxChar* cond, const wxChar* msg)
{
    std::fprintf(stderr, "nimbra-writer: assertion %s failed in %s (%s:%d): %s\n",
        wxString(cond).utf8_str().data(), wxString(func).utf8_str().data(), wxString(file).utf8_str().data(),
        line, wxString(msg).utf8_str().data());
}

bool CHtmEditApp::OnInit()
{
    // wxApp::OnInit would parse the command line with its own rules; ours are in the core parser.
    nw::app::RegisterSubsystemStrings();
    // The store is opened and published first: the start-up decision, the browser detection and
    // every subsystem installed below read their values through it.
    m_settings = nw::ui::WxSettingsStore::OpenUserStore();
    nw::ui::SetAppSettings(m_settings.get());
    auto& settings = *m_settings;

    // argv[0] is the program itself, so the arguments start at index 1; each is handed to the core
    // parser as UTF-8.
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i].utf8_string());
    m_cmdInfo = nw::app::ParseCommandLineUtf8(args);
    // The start-up decision (splash, reload, the final command) is made once here, from the parsed
    // command line and the stored settings.
    const nw::app::StartupDecision decision = nw::app::DecideStartup(m_cmdInfo, settings);

    // An unknown switch is only reported; start-up goes on with the options that were understood.
    for (const auto& unknown : m_cmdInfo.m_unknownSwitches)
        std::fprintf(
            stderr, "nimbra-writer: ignoring unknown option '%s'\n", nw::Utf16ToUtf8(unknown).c_str());

    m_bAutoTerm = nw::Read(settings, keys::AutoTerm);
    const bool allowMultiple = nw::Read(settings, keys::AllowMultipleInst) != 0;
    m_bAutoTags = nw::Read(settings, keys::AutoTags);
    m_bFirstRun = nw::Read(settings, keys::FirstRun);
    // Browsers are searched for on the first run only; an unset PATH is passed on as an empty
    // string rather than a null pointer.
    if (m_bFirstRun != 0) {
        const char* searchPath = std::getenv("PATH");
        nw::app::DetectBrowsers(settings, searchPath ? searchPath : "", nw::app::IsExecutableFile);
    }

    // The lock is created in both modes, but another running copy only matters when multiple
    // instances are not allowed; then the files are handed over and OnInit returns false, ending
    // this process with the exit code left in g_earlyExitCode.
    m_lock = std::make_unique<nw::app::ui::InstanceLock>();
    if (!allowMultiple && m_lock->AnotherIsRunning()) return HandOverToRunningInstance();

    if (decision.showSplash) m_logo = new CLogoScreenWnd;
    // Once the logo window is destroyed its handler clears m_logo, so FilterEvent and
    // ShowProgressText stop reaching a deleted window.
    if (m_logo) m_logo->Bind(wxEVT_DESTROY, &CHtmEditApp::OnLogoDestroyed, this);
    ShowProgressText(ToWx(nw::LoadStr(nw::app::str::InitialisingGui)));

    // The recent-file count is never below one: a stored 0 or -3 becomes 1. Language files come
    // from the shipped lex folder and the user's own Lex folder.
    m_docManager = new nw::documents::ui::CLexDocManager(
        static_cast<size_t>(std::max(1, nw::app::ReadMruCount(settings))),
        { nw::app::ui::ShippedResourcesFolder() / "lex", nw::app::GetUserDataFilePath("Lex") });
    m_docManager->SetMaxDocsOpen(100000);
    m_shell = std::make_unique<nw::app::ui::AppShell>(settings, *m_docManager, m_bFirstRun != 0);
    // Every open request that goes through the shell is routed to OpenDocumentFile, where the open
    // plan is made.
    m_shell->SetOpenRoutine([this](const std::filesystem::path& path) { return OpenDocumentFile(path); });
    nw::ui::SetShell(m_shell.get());
    // The recent-file list is read before the document templates are registered; LoadRecentFiles
    // also starts the background sweep of stale save files in the listed folders.
    LoadRecentFiles();
    RegisterDocumentTemplates();

    // Between BeginBatch and EndBatch the shell reports batch loading, which OpenDocumentFile
    // reads to keep the files it opens out of the recent-file history.
    m_shell->BeginBatch();
    m_mainFrame = new CMainFrame(m_docManager, ToWx(nw::LoadStr(nw::app::str::AppTitle)));
    m_shell->AttachFrame(m_mainFrame);
    SetTopWindow(m_mainFrame);
    m_mainFrame->Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { (void)m_shell->SaveAll(); }, nw::app::cmd::SaveAll.value);
    m_mainFrame->Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { m_docManager->CloseDocuments(false); },
        nw::app::cmd::CloseAll.value);
    m_shell->EndBatch();
    // The supports are installed only after the frame is attached to the shell, since each is
    // built on the shell; the workspace one is told whether the command line asked not to reload
    // projects.
    m_lifecycle = nw::documents::ui::InstallLifecycleSupport(*m_shell, *m_docManager);
    m_workspace = nw::workspace::ui::InstallWorkspaceSupport(*m_shell, m_cmdInfo.noprojectreload != 0);
    m_findInFiles = std::make_unique<nw::search::ui::FindInFilesCommand>(*m_shell);
    m_inet = nw::inet::ui::InstallInetSupport(*m_shell);
    m_browserPreview = nw::html::ui::InstallBrowserPreview(*m_shell);
    // A missing browser is named on the options sheet's Browsers page.
    m_browserPreview->SetOptionsOpener([this](int place) {
        if (m_mainFrame) nw::app::ui::OpenOptionsAt(*m_mainFrame, place);
    });
    nw::app::ui::RegisterAppOptionsPages(allowMultiple);
    nw::documents::ui::RegisterDocumentOptionsPages();
    nw::html::ui::RegisterHtmlOptionsPages();
    // The sheet's pages stored their values: the switches the application keeps are read again.
    nw::app::ui::BindOptionsCommand(*m_mainFrame, settings, [this] {
        // After the options sheet has stored its pages, only the auto-tags switch cached in this
        // object is read again; the other cached switches keep their start-up values.
        if (m_settings) m_bAutoTags = nw::Read(*m_settings, keys::AutoTags);
    });
    m_shell->SetAfterSaveAll([this] {
        if (m_workspace) m_workspace->StoreSessionWorkspace();
    });
    if (auto* tools = m_mainFrame->StandardToolbar()) m_workspace->AttachTools(*tools);
    m_workspace->AdoptRecentMenus(
        m_mainFrame->MenuByKey("recent-workspaces"), m_mainFrame->MenuByKey("pick-files-from-workspace"));
    // The session (open files, layout) is stored while the documents are still open.
    m_mainFrame->SetBeforeDocumentsCloseHook([this] {
        // m_workspace is checked first because OnExit resets it; storing here, before the frame
        // closes its documents, keeps them in the saved session.
        if (m_workspace) m_workspace->StoreAtExit();
    });
    if (auto* types = m_mainFrame->MenuByKey("document-types")) m_lifecycle->AdoptDocumentTypeMenu(*types);

    if (!allowMultiple) {
        // The server receives the files of later starts and opens each through OpenDocumentFile;
        // the second callback brings a minimised main window back, shows it and raises it.
        m_server = std::make_unique<nw::app::ui::InstanceServer>(
            [this](const std::filesystem::path& path) { OpenDocumentFile(path); },
            [this] {
                if (!m_mainFrame) return;
                if (m_mainFrame->IsIconized()) m_mainFrame->Iconize(false);
                m_mainFrame->Show();
                m_mainFrame->Raise();
            });
        // A server that cannot start is dropped, and this copy then runs without accepting
        // hand-overs.
        if (!m_server->Start()) m_server.reset();
    }

#ifndef __WXMSW__
    // A session logout or `kill` closes the window as its close button does, save questions included.
    for (int signal : { SIGTERM, SIGHUP })
        SetSignalHandler(signal, [](int) {
            // The handler finds the main frame through the shell and asks it to close; nothing
            // happens when the shell's main window is not a CMainFrame.
            if (auto* frame = dynamic_cast<CMainFrame*>(nw::ui::Shell().MainWindow())) frame->RequestClose();
        });
#endif
    // The executable's path is written on every start, so the stored value follows the program if
    // it moves.
    nw::Write(settings, keys::Path, nw::app::ExecutablePath().u16string());
    // Helper programs look the editor up here while it runs: put it on disk now, not at exit.
    settings.Flush();
    // Placement is restored before Show so the window first appears at its stored position and
    // size.
    m_mainFrame->RestorePlacement();
    m_mainFrame->Show();

    auto command = decision.shellCommand;
    if (decision.reload) {
        m_shell->BeginBatch();
        wxBusyCursor wait;
        ShowProgressText(ToWx(nw::LoadStr(nw::app::str::ReloadingWorkspace)));
        // The last workspace comes back (projects come with the project pane).
        if (nw::app::ShouldReloadWorkspace(decision, false) && m_workspace) m_workspace->ReloadAtStart();
        m_shell->EndBatch();
        // After the reload the start-up command is chosen again, told whether a view is now
        // current, so what the reload opened can change the final action.
        command = nw::app::AfterReload(decision, m_docManager->GetCurrentView() != nullptr);
    }
    switch (nw::app::FinalAction(command)) {
    case nw::app::StartupAction::NewDocument:
        // An empty path with wxDOC_NEW creates an untitled document from the default template;
        // nothing happens when there is no default template.
        if (auto* type = m_docManager->DefaultTemplate()) type->CreateDocument("", wxDOC_NEW);
        break;
    case nw::app::StartupAction::OpenFiles:
        for (const auto& file : m_cmdInfo.m_fileNames)
            // An address (ftp://account/page.html) names a remote document, not a file here.
            OpenDocumentFile(nw::app::IsDocumentAddress(file) ? file : std::filesystem::absolute(file));
        break;
    case nw::app::StartupAction::Nothing:
        break;
    }
    return true;
}

// Stays at -1 unless start-up ended on purpose: 0 after a hand-over the running copy accepted, 1
// after one it refused.
int g_earlyExitCode = -1;

// Returning true marks the event as processed, so the click or key that closes the logo reaches no
// window; Event_Skip lets every other event be handled as usual.
int CHtmEditApp::FilterEvent(wxEvent& event)
{
    if (m_logo) {
        const auto type = event.GetEventType();
        if (type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN || type == wxEVT_KEY_DOWN) {
            m_logo->CloseLogo();
            return true;
        }
    }
    return Event_Skip;
}

// Always returns false, so OnInit ends start-up in both cases; only g_earlyExitCode tells the two
// outcomes apart.
bool CHtmEditApp::HandOverToRunningInstance()
{
    std::wstring error;
    if (nw::app::ui::HandOverFiles(m_cmdInfo.m_fileNames, error)) {
        g_earlyExitCode = 0;
        return false;
    }
    // The files would otherwise be lost without a word.
    const wxString text
        = wxString::Format(_("The running Nimbra Writer did not take the files: %s."), wxString(error));
    // The text goes to stderr as well as into a box, so a start from a terminal or a script also
    // records it.
    std::fprintf(stderr, "nimbra-writer: %s\n", text.utf8_str().data());
    nw::ui::WxAsk ask(nullptr, *m_settings);
    nw::Tell(ask, FromWx(text), nw::AskIcon::Error);
    g_earlyExitCode = 1;
    return false;
}

void CHtmEditApp::RegisterDocumentTemplates()
{
    // The environment hooks are set before any template is registered; each data file is passed as
    // the user's copy followed by the shipped copy.
    InstallDocumentEnvironment();
    nw::html::ui::SetTagDefinitionFiles(
        nw::app::GetUserDataFilePath("", "Tags.dat"), nw::app::ui::ShippedResourcesFolder() / "Tags.dat");
    nw::html::ui::SetTableStyleFiles(
        nw::app::GetUserDataFilePath("", "Tables.ini"), nw::app::ui::ShippedResourcesFolder() / "Tables.ini");
    nw::workspace::ui::SetColourThemeFiles(nw::app::GetUserDataFilePath("", "ColourThemes.cfg"),
        nw::app::ui::ShippedResourcesFolder() / "ColourThemes.cfg");
    m_docManager->RegisterDocumentTemplates();
    // Paths the document manager opens by itself arrive as text and are converted, so they reach
    // the same OpenDocumentFile routine as every other open.
    m_docManager->SetOpenRoutine(
        [this](const wxString& path) { return OpenDocumentFile(nw::documents::PathFromText(FromWx(path))); });
}

void CHtmEditApp::InstallDocumentEnvironment()
{
    auto& env = m_docManager->Environment();
    // Without a main frame no child frame can be made, and the factory returns nullptr.
    env.frameFactory = [this](wxDocument* doc, wxView* view) -> wxWindow* {
        return m_mainFrame ? new CChildFrame(doc, view, m_mainFrame) : nullptr;
    };
    // Full language styling is applied unless the document reports itself as large; a document
    // that is not a CHtmEditDoc gets full styling. The HTML commands are attached to the
    // document's first view only.
    env.editorSetup = [this](wxStyledTextCtrl& editor, wxDocument* doc) {
        const auto* lex
            = doc ? dynamic_cast<nw::documents::ui::CLexDocTemplate*>(doc->GetDocumentTemplate()) : nullptr;
        const auto* document = dynamic_cast<CHtmEditDoc*>(doc);
        nw::documents::ui::ApplyLanguageStyle(
            editor, lex ? &lex->Language() : nullptr, !document || !document->IsLarge());
        if (auto* view = doc ? doc->GetFirstView() : nullptr)
            nw::html::ui::AttachHtmlCommands(*view, editor, nw::html::ui::ProgramViewHooks(doc));
    };
    // Only child frames use ApplyTitle; any other window has its label set only when the text
    // differs, which avoids a needless relabel.
    env.titleSetter = [](wxWindow* frame, const wxString& title) {
        if (auto* child = dynamic_cast<CChildFrame*>(frame))
            child->ApplyTitle(title);
        else if (frame->GetLabel() != title)
            frame->SetLabel(title);
    };
    env.closing = [this](CHtmEditDoc& doc) { OnDocumentClosing(doc); };
}

wxDocument* CHtmEditApp::OpenDocumentFile(const std::filesystem::path& path)
{
    if (!m_docManager) return nullptr;
    namespace docs = nw::documents;
    std::optional<docs::ActiveDocumentFacts> facts;
    auto* activeView = dynamic_cast<CHtmEditView*>(m_docManager->GetCurrentView());
    wxDocument* active = activeView ? activeView->GetDocument() : nullptr;
    // Facts exist only when the active view has an editor; they carry whether the document is
    // untitled, whether it is modified, its line count and whether its first line is empty, which
    // the plan uses to decide about replacing the blank start-up document.
    if (activeView && active && activeView->GetEditor()) {
        auto* editor = activeView->GetEditor();
        facts = docs::ActiveDocumentFacts { true, !active->GetDocumentSaved(), active->IsModified(),
            editor->GetLineCount(), editor->GetLineLength(0) == 0 };
    }
    // While a batch is loading the plan is told so, and the file is kept out of the recent-file
    // history below.
    const bool loading = m_shell && m_shell->IsBatchLoading();
    const auto plan = docs::PlanOpenDocument(path, loading, facts);
    switch (plan.action) {
    case docs::OpenAction::Nothing:
        return nullptr;
    // Without workspace support a workspace file falls through to the project case.
    case docs::OpenAction::OpenWorkspace:
        if (m_workspace) {
            m_workspace->OpenWorkspaceFile(path);
            return nullptr;
        }
        [[fallthrough]];
    case docs::OpenAction::OpenProject:
        // Projects and workspaces open through their own code, which this version does not have yet.
        nw::Tell(m_shell->Ask(),
            FromWx(wxString::Format(_("\"%s\" is a %s file; opening those is not available in this version."),
                wxString(path.native()),
                plan.action == docs::OpenAction::OpenProject ? _("project") : _("workspace"))),
            nw::AskIcon::Information);
        return nullptr;
    case docs::OpenAction::OpenDocument:
        break;
    }
    const wxString file(path.native());
    // A file that is already open is brought forward instead of being opened a second time.
    if (auto* existing = m_docManager->FindOpenDocument(file)) {
        if (auto* view = existing->GetFirstView()) view->Activate(true);
        return existing;
    }
    auto* doc = m_docManager->OpenWithTemplate(file);
    if (doc && !loading) m_docManager->AddFileToHistory(file);
    if (doc && m_lifecycle) m_lifecycle->RecordDocument(doc);
    if (doc && m_workspace) m_workspace->OnDocumentOpened();
    // The blank start-up document goes only once the file is open, so a failed open loses nothing.
    if (docs::ShouldCloseReplaced(plan, doc != nullptr, doc == active) && active
        && m_docManager->GetDocuments().IndexOf(active) != wxNOT_FOUND)
        m_docManager->CloseDocument(active, true);
    // The new document is returned even when the blank one it replaced was closed above; that
    // close happens only while the old document is still in the manager's list.
    return doc;
}

// While the logo exists the text goes there; otherwise it goes to the status bar, and without a
// shell it is dropped.
void CHtmEditApp::ShowProgressText(const wxString& text)
{
    if (m_logo) {
        m_logo->ShowProgressText(text);
    } else if (m_shell) {
        m_shell->SetStatusText(text);
    }
}

void CHtmEditApp::OnLogoDestroyed(wxWindowDestroyEvent& event)
{
    // Only the logo's own destruction clears the pointer; Skip lets other handlers of the event
    // run too.
    if (event.GetEventObject() == m_logo) m_logo = nullptr;
    event.Skip();
}

void CHtmEditApp::LoadRecentFiles()
{
    auto* recent = m_docManager->RecentFiles();
    if (!recent) return;
    recent->Load(*m_settings);
    std::vector<std::filesystem::path> folders;
    // Relative entries and those containing "://" are skipped, and each folder is kept once:
    // /a/x.html, /a/y.html and /b/z.html give the folders /a and /b.
    for (const auto& entry : recent->List().Entries()) {
        if (!entry.is_absolute() || entry.native().find("://") != std::string::npos)
            continue; // not a local file
        auto folder = entry.parent_path();
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(std::move(folder));
    }
    // No sweep starts when there is nothing to sweep or a sweep thread already exists; the thread
    // gets its own copy of the folder list.
    if (folders.empty() || m_staleSweep.joinable()) return;
    m_staleSweep = std::thread([folders = std::move(folders)] {
        for (const auto& folder : folders)
            (void)nw::RemoveStaleSaveFiles(folder);
    });
}

void CHtmEditApp::SaveRecentFiles()
{
    if (auto* recent = m_docManager ? m_docManager->RecentFiles() : nullptr) recent->Save(*m_settings);
}

void CHtmEditApp::OnDocumentClosing(CHtmEditDoc& doc)
{
    // An untitled document gives the close plan an empty path.
    const auto path
        = doc.HasPath() ? nw::documents::PathFromText(FromWx(doc.GetFilename())) : std::filesystem::path();
    const auto plan
        = nw::documents::PlanCloseDocument(path, doc.Flags(), nw::app::GetUserDataFilePath("Lex"));
    // The workspace learns of the close together with the plan's verdict on marking it changed; a
    // recompile, when the plan asks for one, is queued to the main frame rather than run here, so
    // it happens after the close in progress.
    if (m_workspace) m_workspace->OnDocumentClosed(&doc, plan.markWorkspaceChanged);
    // An edited language template takes effect once its window is closed.
    if (plan.recompileLexerTemplates && m_mainFrame)
        wxQueueEvent(
            m_mainFrame, new wxCommandEvent(wxEVT_MENU, nw::documents::cmd::RecompileLexerTemplates.value));
}

int CHtmEditApp::OnExit()
{
    // The sweep thread is joined first, so it has ended before any of the objects below are torn
    // down.
    if (m_staleSweep.joinable()) m_staleSweep.join();
    if (m_lifecycle) m_lifecycle->WriteAtExit();
    // Recent files and the cleared first-run switch are written before the flush, so the next
    // start no longer counts as a first run.
    if (m_settings) {
        SaveRecentFiles();
        nw::Write(*m_settings, keys::FirstRun, 0);
        m_settings->Flush();
    }
    m_server.reset();
    m_findInFiles.reset();
    m_inet.reset();
    m_browserPreview.reset(); // deletes the preview's temporary copies
    m_lifecycle.reset(); // the main frame is gone by now: its handlers into this object went with it
    m_workspace.reset();
    delete m_docManager;
    m_docManager = nullptr;
    // The global shell and settings pointers are cleared before their objects are destroyed, so
    // nothing reaches a freed object through them.
    nw::ui::SetShell(nullptr);
    m_shell.reset();
    nw::ui::SetAppSettings(nullptr);
    m_settings.reset();
    m_lock.reset();
    return wxApp::OnExit();
}
