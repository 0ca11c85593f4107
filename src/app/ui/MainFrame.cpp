// Menus come from the command tables; the toolkit ids of standard commands are the toolkit's stock ids.
#include "app/ui/MainFrame.h"

#include "app/core/AppCommands.h"
#include "app/core/AppSettings.h"
#include "base/core/WindowPlacement.h"
#include "base/ui/AppServices.h"
#include "base/ui/WxString.h"

#include <wx/aboutdlg.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

namespace {

using nw::ui::ToWx;
namespace cmd = nw::app::cmd;
namespace stock = nw::app::stock;

static_assert(stock::Open == wxID_OPEN && stock::Close == wxID_CLOSE && stock::New == wxID_NEW);
static_assert(stock::Save == wxID_SAVE && stock::SaveAs == wxID_SAVEAS && stock::Exit == wxID_EXIT);
static_assert(stock::Undo == wxID_UNDO && stock::Redo == wxID_REDO && stock::About == wxID_ABOUT);
static_assert(stock::Cut == wxID_CUT && stock::Copy == wxID_COPY && stock::Paste == wxID_PASTE);
static_assert(stock::SelectAll == wxID_SELECTALL && stock::File1 == wxID_FILE1 && stock::CloseAll == wxID_CLOSE_ALL);

constexpr int kStatusTimerId = 1001;
constexpr int kStatusMessageMs = 5000;

wxString MenuLabel(const nw::CommandInfo& row)
{
    wxString text = ToWx(row.menuText);
    if (row.id == cmd::AppAbout)
        text = ToWx(nw::FormatString1(nw::LoadStr(nw::app::str::AboutFormat), nw::LoadStr(nw::app::str::AppTitle))) + "...";
    if (!row.key.empty()) text += "\t" + ToWx(row.key);
    return text;
}

} // namespace

CMainFrame::CMainFrame(wxDocManager* manager, const wxString& title)
    : CMainFrameBase(manager, nullptr, wxID_ANY, title, wxDefaultPosition, wxSize(800, 570)),
      m_statusTimer(this, kStatusTimerId)
{
    CreateStatusBar(1);
    SetStatusText(ToWx(nw::LoadStr(nw::app::str::IdleMessage)));
    BuildMenus();
    m_aui.SetManagedWindow(this);
    m_aui.AddPane(GetClientWindow(), wxAuiPaneInfo().CenterPane().PaneBorder(false));
    m_aui.Update();
    Bind(wxEVT_TIMER, &CMainFrame::OnStatusTimer, this, kStatusTimerId);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_MENU, &CMainFrame::OnAbout, this, wxID_ABOUT);
}

CMainFrame::~CMainFrame()
{
    m_aui.UnInit();
}

void CMainFrame::BuildMenus()
{
    auto* bar = new wxMenuBar;
    const auto commands = nw::app::AppCommands();
    for (const auto& spec : nw::app::MainMenus()) {
        auto* menu = new wxMenu;
        for (const auto id : spec.items) {
            if (id == nw::CmdId{}) {
                menu->AppendSeparator();
                continue;
            }
            if (id == cmd::RecentFirst) {
                // The recent-file list fills in here; the document manager owns its items.
                if (auto* manager = GetDocumentManager()) {
                    manager->FileHistoryUseMenu(menu);
                    manager->FileHistoryAddFilesToMenu(menu);
                }
                continue;
            }
            const auto* row = nw::app::FindCommand(commands, id);
            if (!row) continue;
            const int toolkitId = nw::ToolkitIdOf(*row);
            menu->Append(toolkitId, MenuLabel(*row), ToWx(nw::PromptPart(nw::LoadStr(nw::StrId{id.value}))));
        }
        bar->Append(menu, ToWx(spec.title));
    }
    SetMenuBar(bar);
}

void CMainFrame::ShowStatusMessage(const wxString& text)
{
    m_statusTimer.Stop();
    SetStatusText(text);
    m_statusTimer.StartOnce(kStatusMessageMs);
}

void CMainFrame::OnStatusTimer(wxTimerEvent&)
{
    SetStatusText(ToWx(nw::LoadStr(nw::app::str::IdleMessage)));
}

void CMainFrame::UpdateMainTitle(const wxString& name, bool changed)
{
    const wxString app = ToWx(nw::LoadStr(nw::app::str::AppTitle));
    if (name.empty()) {
        SetTitle(app);
        return;
    }
    const wxString file = wxFileName(name).GetFullName();
    SetTitle(changed ? wxString::Format("%s - {%s *}", app, file) : wxString::Format("%s - {%s}", app, file));
}

void CMainFrame::RestorePlacement()
{
    const auto placement = nw::DecodePlacement(nw::Read(nw::ui::AppSettings(), nw::app::keys::WPL));
    if (!placement) {
        Maximize(true);
        return;
    }
    const auto p = nw::PlacementForRestore(*placement);
    wxRect rect(p.left, p.top, p.right - p.left, p.bottom - p.top);
    // A monitor may have gone since: keep the window on a display that exists.
    if (wxDisplay::GetFromPoint(rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2)) == wxNOT_FOUND) rect = rect.CentreIn(wxDisplay(0u).GetClientArea());
    if (rect.width > 100 && rect.height > 100) SetSize(rect);
    if (p.show == nw::ShowState::Maximised) Maximize(true);
}

void CMainFrame::SavePlacement()
{
    nw::WindowPlacement p;
    const wxRect rect = GetRect();
    p.left = rect.x;
    p.top = rect.y;
    p.right = rect.GetRight() + 1;
    p.bottom = rect.GetBottom() + 1;
    p.show = IsIconized() ? nw::ShowState::Minimised : IsMaximized() ? nw::ShowState::Maximised : nw::ShowState::Normal;
    if (IsMaximized()) p.flags |= nw::WindowPlacement::kFlagRestoreToMaximised;
    nw::SavePlacement(nw::ui::AppSettings(), nw::app::keys::WPL.section, nw::app::keys::WPL.name, p);
}

void CMainFrame::OnClose(wxCloseEvent& event)
{
    // The documents are asked about first; the placement is kept only when the window really closes.
    if (auto* manager = GetDocumentManager(); manager && !manager->Clear(!event.CanVeto())) {
        event.Veto();
        return;
    }
    SavePlacement();
    event.Skip();
}

void CMainFrame::OnAbout(wxCommandEvent&)
{
    wxAboutDialogInfo info;
    info.SetName(ToWx(nw::LoadStr(nw::app::str::AppTitle)));
    info.SetVersion(NW_VERSION_TEXT);
    info.SetDescription(_("An editor for HTML, style sheets, scripts and source code."));
    wxAboutBox(info, this);
}
