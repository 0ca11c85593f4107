// Menus and the standard toolbar come from the command tables; panes are AUI panes kept in one layout.
#include "app/ui/MainFrame.h"

#include "app/core/AppCommands.h"
#include "app/core/AppSettings.h"
#include "app/core/Subsystems.h"
#include "app/ui/ChildFrame.h"
#include "app/ui/DocumentStatusPanes.h"
#include "app/ui/DocumentSwitching.h"
#include "app/ui/DocumentTabMenu.h"
#include "app/ui/HelpBook.h"
#include "app/ui/MainBars.h"
#include "app/ui/OptionsSheet.h"
#include "app/ui/ProgramIcon.h"
#include "app/ui/TrayIcon.h"
#include "app/ui/UserToolRunner.h"
#include "base/core/Paths.h"
#include "base/ui/AppServices.h"
#include "base/ui/EnableRules.h"
#include "base/ui/WxPlacement.h"
#include "base/ui/WxString.h"
#include "documents/ui/DocumentEnvironment.h"
#include "documents/ui/EditorViewCommands.h"
#include "documents/ui/HtmEditDoc.h"
#include "documents/ui/RecentFileHistory.h"
#include "html/ui/HtmlMenus.h"
#include "html/ui/HtmlToolbar.h"
#include "workspace/core/ResourceLibrary.h"
#include "workspace/core/WorkspaceStrings.h"
#include "workspace/ui/WorkspaceBarWindow.h"

#include <wx/artprov.h>
#include <wx/aui/auibar.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/statusbr.h>
#include <wx/wupdlock.h>

namespace
{

using nw::ui::FromWx;
using nw::ui::ToWx;
namespace cmd = nw::app::cmd;
namespace stock = nw::app::stock;

constexpr int kStatusTimerId = 1001;

enum StatusField {
    kMessageField = 0,
    kPositionField = 1,
    kCharCodeField = 2,
    kEncodingField = 3,
    kOriginField = 4
};

// The AUI names of the panes and bars, which the stored layout refers to.
constexpr std::pair<int, const char*> kPaneNames[] = { { CMainFrame::kBrowserPreviewPaneId, "preview" },
    { CMainFrame::kOutputPaneId, "output" }, { CMainFrame::kWorkspaceBarId, "workspace" },
    { CMainFrame::kStandardToolbarId, "toolbar300" }, { CMainFrame::kHtmlToolbarId, "toolbar301" } };

wxString PaneName(int barId)
{
    for (const auto& [id, name] : kPaneNames)
        if (id == barId) return name;
    return {};
}

int BarOfCommand(int id)
{
    if (id == cmd::WorkspaceBar.value) return CMainFrame::kWorkspaceBarId;
    if (id == cmd::DocumentSelector.value) return CMainFrame::kDocumentSelectorId;
    if (id == cmd::OutputPane.value) return CMainFrame::kOutputPaneId;
    if (id == cmd::BrowserPreviewPane.value) return CMainFrame::kBrowserPreviewPaneId;
    return 0;
}

} // namespace

CMainFrame::CMainFrame(wxDocManager* manager, const wxString& title)
    : CMainFrameBase(manager, nullptr, wxID_ANY, title, wxDefaultPosition, wxSize(800, 570))
    , m_statusTimer(this, kStatusTimerId)
{
    auto* status = CreateStatusBar(5, wxSTB_DEFAULT_STYLE);
    // The character-code pane is as wide as its sample text "AAAA." needs; the encoding pane holds
    // "ANSI 20866" for a file in a page other than the system's.
    const int codeWidth = status->GetTextExtent("AAAA.").x + FromDIP(16);
    const int widths[] = { -1, FromDIP(150), codeWidth, 120, 90 };
    status->SetStatusWidths(5, widths);
    SetStatusText(ToWx(nw::LoadStr(nw::app::str::IdleMessage)), kMessageField);
    m_statusPanes = std::make_unique<nw::app::ui::DocumentStatusPanes>(
        *status, kEncodingField, kOriginField, kPositionField, kCharCodeField);

    // The menus and bars show the subsystems' texts: they are in the table before anything is built.
    nw::app::RegisterSubsystemStrings();
    BuildMenus();
    m_aui.SetManagedWindow(this);
    m_aui.AddPane(GetClientWindow(), wxAuiPaneInfo().Name("documents").CenterPane().PaneBorder(false));
    BuildToolbar();
    BuildPanes();
    m_aui.Update();

    Bind(wxEVT_TIMER, &CMainFrame::OnStatusTimer, this, kStatusTimerId);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_ICONIZE, &CMainFrame::OnIconize, this);
    Bind(wxEVT_IDLE, &CMainFrame::OnIdle, this);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { nw::app::ui::ShowAboutBox(this); }, wxID_ABOUT);
    for (int id : { cmd::WorkspaceBar.value, cmd::DocumentSelector.value, cmd::OutputPane.value,
             cmd::BrowserPreviewPane.value }) {
        Bind(wxEVT_MENU, &CMainFrame::OnToggleBar, this, id);
        Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateToggleBar, this, id);
    }
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { ToggleFullScreen(); }, cmd::FullScreen.value);
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Check(m_bFullScreen); }, cmd::FullScreen.value);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { ApplyDefaultLayout(); }, cmd::RestoreDefaultLayout.value);
    Bind(wxEVT_MENU, &CMainFrame::OnSplit, this, stock::WindowSplit);
    nw::app::ui::BindDocumentSwitching(*this);
    nw::app::ui::BindDocumentTabMenu(*this);
    Bind(EVT_NW_OPTION_CHANGE, &CMainFrame::OnOptionChange, this);
    // The rows' enable rules, for the commands no handler of their own decides.
    m_enableRules = std::make_unique<nw::ui::EnableRuleBinder>(*this, nw::app::AllCommandTables(),
        [this] { return nw::documents::ui::EnableContextOf(GetDocumentManager()->GetCurrentDocument()); });
    // Without a document nothing answers the HTML items: the active view handles them first when there is
    // one.
    nw::html::ui::DisableHtmlCommandsWithoutView(*this);
    nw::app::ui::BindUserToolCommands(*this, *m_toolRunner);

    // The list is laid out when it changes; laid out while the menu opens, it would be drawn cut off.
    if (auto* recent = RecentFiles()) recent->SetChangeListener([this] { RefreshRecentFiles(); });
    RefreshRecentFiles();

    SetTrayIconMode(nw::app::TrayModeFromSetting(nw::Read(nw::ui::AppSettings(), nw::app::keys::TrayIcon)));
}

CMainFrame::~CMainFrame()
{
    if (auto* recent = RecentFiles()) recent->SetChangeListener({});
    m_enableRules.reset();
    m_toolRunner.reset(); // stops a running tool
    if (m_trayIcon) m_trayIcon->RemoveIcon();
    m_previewUpdater.reset();
    nw::app::ui::SetOptionsHelp({});
    m_aui.UnInit();
}

nw::documents::ui::RecentFileHistory* CMainFrame::RecentFiles() const
{
    auto* manager = GetDocumentManager();
    return manager ? dynamic_cast<nw::documents::ui::RecentFileHistory*>(manager->GetFileHistory()) : nullptr;
}

void CMainFrame::RefreshRecentFiles()
{
    auto* manager = GetDocumentManager();
    if (m_fileMenu && manager && manager->GetFileHistory())
        nw::documents::ui::LayOutRecentFiles(*m_fileMenu, *manager->GetFileHistory(), m_recentSeparator);
}

void CMainFrame::BuildMenus()
{
    auto built = nw::app::ui::BuildMainMenuBar();
    // The recent files go into the File menu above Exit. The toolkit's own list would append new
    // entries at the end of the menu, below Exit: the frame lays them out itself instead.
    m_fileMenu = built.MenuOfSlot("recent-files");
    m_menus = built.menus;
    if (auto* window = built.Menu("window")) SetWindowMenu(window);
    SetMenuBar(built.bar);
}

void CMainFrame::BuildToolbar()
{
    auto* manager = GetDocumentManager();
    auto* standard = nw::app::ui::BuildMainToolbar(this, kStandardToolbarId, "standard", *manager);
    m_aui.AddPane(standard,
        wxAuiPaneInfo().Name(PaneName(kStandardToolbarId)).Caption(_("Standard")).ToolbarPane().Top());
    nw::app::ui::BindToolbarPopupTools(*this, *standard, *manager, *this);
    auto* html = nw::app::ui::BuildMainToolbar(this, kHtmlToolbarId, "html", *manager);
    m_aui.AddPane(html,
        wxAuiPaneInfo()
            .Name(PaneName(kHtmlToolbarId))
            .Caption(_("HTML"))
            .ToolbarPane()
            .Top()
            .Row(0)
            .Position(1));
}

void CMainFrame::BuildPanes()
{
    // The library is read from the user's data folder, never created there: a missing folder only shows a
    // hint.
    m_workspaceBar = new nw::workspace::ui::CWorkspaceBar(
        this, kWorkspaceBarId, nw::ui::AppSettings(), nw::workspace::LibraryFolderIn(nw::UserDataFolder()));
    m_workspaceBar->SetLibraryInserter([this](std::string_view utf8) {
        return nw::html::ui::InsertIntoActiveView(*GetDocumentManager(), utf8);
    });
    m_aui.AddPane(m_workspaceBar,
        wxAuiPaneInfo()
            .Name(PaneName(kWorkspaceBarId))
            .Caption(ToWx(nw::workspace::WorkspaceText(nw::workspace::str::WorkspaceBar)))
            .Left()
            .BestSize(FromDIP(wxSize(340, 550)))
            .MinSize(FromDIP(wxSize(120, 120)))
            .Layer(1));
    m_outputHost = new wxPanel(this, kOutputPaneId);
    m_outputHost->SetSizer(new wxBoxSizer(wxVERTICAL));
    m_outputPane = new nw::app::ui::COutputPane(m_outputHost, *this);
    m_outputHost->GetSizer()->Add(m_outputPane, 1, wxEXPAND);
    m_outputPane->LoadState(nw::ui::AppSettings());
    m_toolRunner = std::make_unique<nw::app::ui::UserToolRunner>(*m_outputPane);
    m_help = std::make_unique<nw::app::ui::HelpBook>(this);
    m_help->BindHelpCommand(*this);
    // The options sheet's F1 opens its pages' topics in this help.
    nw::app::ui::SetOptionsHelp(
        [help = m_help.get()](std::u16string_view topic) { return help->OpenTopic(topic); });
    m_aui.AddPane(m_outputHost,
        wxAuiPaneInfo()
            .Name(PaneName(kOutputPaneId))
            .Caption(_("Output"))
            .Bottom()
            .BestSize(FromDIP(wxSize(800, 184)))
            .Hide());
    m_previewHost = new wxPanel(this, kBrowserPreviewPaneId);
    m_previewHost->SetSizer(new wxBoxSizer(wxVERTICAL));
    m_aui.AddPane(m_previewHost,
        wxAuiPaneInfo()
            .Name(PaneName(kBrowserPreviewPaneId))
            .Caption(_("Browser Preview"))
            .Bottom()
            .Row(1)
            .BestSize(FromDIP(wxSize(800, 184)))
            .Hide());
}

bool CMainFrame::ShowBar(int barId, bool show)
{
    if (barId == kDocumentSelectorId) {
        // The document tabs belong to the client area: hiding them means a tab strip of no height.
        if (auto* client = GetClientWindow()) client->SetTabCtrlHeight(show ? -1 : 0);
        m_documentTabsShown = show;
        return true;
    }
    if (barId == kStatusBarId) {
        if (auto* status = GetStatusBar()) status->Show(show);
        SendSizeEvent();
        return true;
    }
    auto& pane = m_aui.GetPane(PaneName(barId));
    if (!pane.IsOk()) return false;
    if (show && barId == kBrowserPreviewPaneId) EnsurePreview();
    pane.Show(show);
    m_aui.Update();
    // The pane shows the active document as it is now, not as it was when the pane was hidden.
    if (show && barId == kBrowserPreviewPaneId && m_previewUpdater) m_previewUpdater->Refresh();
    return true;
}

std::vector<nw::app::CommandBarItem> CMainFrame::CommandBarList() const
{
    const std::pair<int, wxString> bars[] = { { kStandardToolbarId, _("Standard Toolbar") },
        { kHtmlToolbarId, _("HTML Toolbar") }, { kStatusBarId, _("Status Bar") },
        { kDocumentSelectorId, _("Document Selector") }, { kWorkspaceBarId, _("Workspace") },
        { kOutputPaneId, _("Output") }, { kBrowserPreviewPaneId, _("Browser Preview") } };
    std::vector<nw::app::CommandBarItem> list;
    for (const auto& [id, caption] : bars)
        list.push_back({ id, FromWx(caption), IsBarShown(id) });
    return list;
}

bool CMainFrame::IsBarShown(int barId) const
{
    if (barId == kDocumentSelectorId) return m_documentTabsShown;
    if (barId == kStatusBarId) return GetStatusBar() && GetStatusBar()->IsShown();
    const auto& pane = const_cast<wxAuiManager&>(m_aui).GetPane(PaneName(barId));
    return pane.IsOk() && pane.IsShown();
}

void CMainFrame::ApplyDefaultLayout()
{
    wxWindowUpdateLocker lock(this);
    ShowBar(kStatusBarId, true);
    ShowBar(kDocumentSelectorId, true);
    m_aui.GetPane(PaneName(kOutputPaneId))
        .Bottom()
        .Row(0)
        .Position(0)
        .BestSize(FromDIP(wxSize(800, 184)))
        .Hide();
    m_aui.GetPane(PaneName(kBrowserPreviewPaneId))
        .Bottom()
        .Row(1)
        .Position(0)
        .BestSize(FromDIP(wxSize(800, 184)))
        .Hide();
    m_aui.GetPane(PaneName(kStandardToolbarId)).ToolbarPane().Top().Row(0).Position(0).Show();
    m_aui.GetPane(PaneName(kHtmlToolbarId)).ToolbarPane().Top().Row(0).Position(1).Show();
    m_aui.GetPane(PaneName(kWorkspaceBarId)).Left().Layer(1).BestSize(FromDIP(wxSize(340, 550))).Show();
    m_aui.Update();
}

void CMainFrame::SaveLayout()
{
    auto& settings = nw::ui::AppSettings();
    namespace keys = nw::app::keys;
    nw::Write(settings, keys::LayoutPerspective, FromWx(m_aui.SavePerspective()));
    nw::Write(settings, keys::LayoutVersion, std::int32_t { kLayoutVersion });
    nw::Write(settings, keys::LayoutDocumentTabs, std::int32_t { m_documentTabsShown ? 1 : 0 });
    nw::Write(settings, keys::LayoutStatusBar, std::int32_t { IsBarShown(kStatusBarId) ? 1 : 0 });
}

void CMainFrame::RestorePlacement()
{
    auto& settings = nw::ui::AppSettings();
    const auto& key = nw::app::keys::WPL;
    if (!nw::ui::RestoreWindowPlacement(*this, settings, key.section, key.name, wxSize(101, 101))) {
        // The first start: most of the work area of the display the window is on, centred.
        const wxRect area = wxDisplay(this).GetClientArea();
        SetSize(area.Deflate(area.width / 16, area.height / 16));
    }
    // The first start (no stored layout) gets the default layout; later starts what was left.
    namespace keys = nw::app::keys;
    const bool haveLayout = nw::Read(settings, keys::LayoutVersion) == kLayoutVersion;
    const auto perspective = nw::Read(settings, keys::LayoutPerspective);
    if (!haveLayout || perspective.empty() || !m_aui.LoadPerspective(ToWx(perspective), true)) {
        ApplyDefaultLayout();
        return;
    }
    if (IsBarShown(kBrowserPreviewPaneId)) EnsurePreview();
    ShowBar(kDocumentSelectorId, nw::Read(settings, keys::LayoutDocumentTabs) != 0);
    ShowBar(kStatusBarId, nw::Read(settings, keys::LayoutStatusBar) != 0);
}

void CMainFrame::SavePlacement()
{
    nw::ui::SaveWindowPlacement(
        *this, nw::ui::AppSettings(), nw::app::keys::WPL.section, nw::app::keys::WPL.name);
}

void CMainFrame::ShowStatusMessage(const wxString& text)
{
    m_statusTimer.Stop();
    SetStatusText(text, kMessageField);
    m_statusTimer.StartOnce(m_statusIntervalMs);
}

void CMainFrame::OnStatusTimer(wxTimerEvent&)
{
    SetStatusText(ToWx(nw::LoadStr(nw::app::str::IdleMessage)), kMessageField);
}

void CMainFrame::UpdateMainTitle(const wxString& name, bool changed)
{
    const wxString title
        = ToWx(nw::app::MainTitle(nw::LoadStr(nw::app::str::AppTitle), FromWx(name), changed));
    if (GetTitle() != title) SetTitle(title);
}

void CMainFrame::ToggleFullScreen()
{
    wxWindowUpdateLocker lock(this);
    if (!m_bFullScreen) {
        std::vector<nw::app::BarState> bars;
        for (int id :
            { kStandardToolbarId, kHtmlToolbarId, kWorkspaceBarId, kOutputPaneId, kBrowserPreviewPaneId }) {
            const auto& pane = m_aui.GetPane(PaneName(id));
            bars.push_back({ id, pane.IsShown(), pane.IsFloating(), false });
        }
        bars.push_back({ kDocumentSelectorId, m_documentTabsShown, false, false });
        bars.push_back({ kStatusBarId, IsBarShown(kStatusBarId), false, false });
        m_fullScreenBars = nw::app::EnterFullScreen(bars);
        for (const auto& [id, visible] : m_fullScreenBars.hiddenBars)
            ShowBar(id, false);
        m_bFullScreen = true;
        ShowFullScreen(true, wxFULLSCREEN_NOBORDER | wxFULLSCREEN_NOCAPTION);
    } else {
        ShowFullScreen(false);
        for (const auto& [id, visible] : nw::app::LeaveFullScreen(m_fullScreenBars))
            ShowBar(id, visible);
        m_bFullScreen = false;
    }
    m_aui.Update();
}

void CMainFrame::SetTrayIconMode(nw::app::TrayMode mode)
{
    // Without a tray (many desktops, every virtual display) the window stays on the taskbar.
    if (!wxTaskBarIcon::IsAvailable()) mode = nw::app::TrayMode::TaskbarOnly;
    if (mode == m_trayMode && (m_trayIcon != nullptr) == nw::app::TrayIconWanted(mode)) return;
    m_trayMode = mode;
    if (nw::app::TrayIconWanted(mode)) {
        if (!m_trayIcon)
            m_trayIcon = std::make_unique<nw::app::ui::CTrayIcon>(*this, [this] { return m_trayMode; });
        m_trayIcon->SetIcon(wxArtProvider::GetIcon(wxART_NORMAL_FILE, wxART_OTHER, wxSize(16, 16)),
            ToWx(nw::LoadStr(nw::app::str::AppTitle)));
    } else {
        if (!IsShown()) Show();
        if (m_trayIcon) {
            m_trayIcon->RemoveIcon();
            m_trayIcon.reset();
        }
    }
}

void CMainFrame::OnIconize(wxIconizeEvent& event)
{
    if (event.IsIconized() && nw::app::MinimiseHidesToTray(m_trayMode) && m_trayIcon) Hide();
    event.Skip();
}

void CMainFrame::UpdateStatusPanes()
{
    auto* manager = GetDocumentManager();
    m_statusPanes->Update(manager ? dynamic_cast<CHtmEditDoc*>(manager->GetCurrentDocument()) : nullptr);
    m_statusPanes->UpdateCaret(nw::documents::ui::ActiveDocumentEditor());
}

void CMainFrame::RequestClose()
{
    auto* loop = wxEventLoopBase::GetActive();
    if (m_closing || (loop && loop != wxTheApp->GetMainLoop())) {
        // A save question or another dialog is open: the request waits for the main loop, once.
        if (!m_closing) m_closeRequested = true;
        return;
    }
    Close(false);
}

void CMainFrame::OnIdle(wxIdleEvent& event)
{
    if (m_closeRequested && wxEventLoopBase::GetActive() == wxTheApp->GetMainLoop()) {
        m_closeRequested = false;
        Close(false);
    }
    UpdateStatusPanes();
    event.Skip();
}

void CMainFrame::OnClose(wxCloseEvent& event)
{
    if (m_closing) {
        // A second close request (a signal) while the save questions are open changes nothing.
        if (event.CanVeto()) event.Veto();
        return;
    }
    m_closing = true;
    // The layout is stored as it is outside full screen.
    if (m_bFullScreen) ToggleFullScreen();
    SaveLayout();
    SavePlacement();
    if (m_workspaceBar) m_workspaceBar->StoreState();
    if (m_outputPane) m_outputPane->SaveState(nw::ui::AppSettings());
    auto* manager = GetDocumentManager();
    // Every save question comes before any document closes: Cancel at any of them leaves all open, and
    // a "No" drops nothing until every question is answered.
    if (manager && event.CanVeto() && !nw::documents::ui::AskToSaveAll(*manager)) {
        m_closing = false;
        event.Veto();
        return;
    }
    if (m_beforeDocumentsClose) m_beforeDocumentsClose();
    if (manager && !manager->Clear(!event.CanVeto())) {
        m_closing = false;
        event.Veto();
        return;
    }
    nw::Write(nw::ui::AppSettings(), nw::app::keys::TrayIcon, static_cast<std::int32_t>(m_trayMode));
    event.Skip();
}

void CMainFrame::OnToggleBar(wxCommandEvent& event)
{
    const int bar = BarOfCommand(event.GetId());
    const bool show = !IsBarShown(bar);
    if (show && bar == kBrowserPreviewPaneId) EnsurePreview();
    ShowBar(bar, show);
}

void CMainFrame::EnsurePreview()
{
    // The browser engine is heavy to load: it is made the first time the pane is wanted.
    if (m_previewTried) return;
    m_previewTried = true;
    m_preview = nw::app::ui::FillPreviewPane(*m_previewHost);
    if (m_preview && GetDocumentManager())
        m_previewUpdater = std::make_unique<nw::app::ui::PreviewPaneUpdater>(
            *m_preview, *m_previewHost, *GetDocumentManager());
}

void CMainFrame::OnUpdateToggleBar(wxUpdateUIEvent& event)
{
    event.Check(IsBarShown(BarOfCommand(event.GetId())));
}

void CMainFrame::OnOptionChange(wxCommandEvent& event)
{
    SetTrayIconMode(nw::app::TrayModeFromSetting(nw::Read(nw::ui::AppSettings(), nw::app::keys::TrayIcon)));
    event.Skip();
}

void CMainFrame::StopActiveTool()
{
    if (m_toolRunner) m_toolRunner->Stop();
}

bool CMainFrame::OpenDocumentAt(const std::filesystem::path& file, int line, int column)
{
    return nw::app::ui::OpenDocumentAt(file, line, column);
}

void CMainFrame::OnSplit(wxCommandEvent&)
{
    if (auto* child = dynamic_cast<CChildFrame*>(GetActiveChild())) child->ToggleSplit();
}

wxMenu* CMainFrame::MenuByKey(std::string_view key) const
{
    const auto found = m_menus.find(key);
    return found == m_menus.end() ? nullptr : found->second;
}

wxAuiToolBar* CMainFrame::StandardToolbar() const
{
    return dynamic_cast<wxAuiToolBar*>(FindWindow(kStandardToolbarId));
}
