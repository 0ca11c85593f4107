// The workspace commands in the main frame and the application's workspace moments.
#include "workspace/ui/WorkspaceSupport.h"

#include "base/core/StringTable.h"
#include "base/ui/AppServices.h"
#include "base/ui/WxString.h"
#include "documents/core/LifecycleCommands.h"
#include "workspace/core/WorkspaceStrings.h"
#include "workspace/ui/WorkspaceAskDialogs.h"

#include <wx/artprov.h>
#include <wx/menu.h>

namespace nw::workspace::ui
{
namespace
{

namespace ws = nw::workspace;
using nw::ui::ToWx;

wxString PromptOf(CmdId id)
{
    return ToWx(nw::PromptPart(ws::WorkspaceText(StrId { id.value })));
}

// Both ends count: an id equal to `first` or to `last` is in range.
bool InRange(int id, CmdId first, CmdId last)
{
    return id >= first.value && id <= last.value;
}

} // namespace

WorkspaceSupport::WorkspaceSupport(ISettingsStore& settings, wxDocManager& manager, nw::ui::IShell& shell,
    std::unique_ptr<ws::IWorkspaceAsk> ask)
    : m_host(manager, shell)
    , m_ask(std::move(ask))
    , m_frame(shell.MainWindow())
{
    // With no `ask` given, the questions come from the program's dialogs over the main window. The
    // object must exist before the next line, which keeps a reference to it for as long as the
    // controller lives.
    if (!m_ask) m_ask = std::make_unique<WxWorkspaceAsk>(shell.MainWindow(), shell.Ask());
    m_controller = std::make_unique<ws::WorkspaceController>(settings, m_host, *m_ask);
    // Without a main window nothing is bound, and the destructor makes the same check. `m_frame`
    // is a weak reference, so a frame destroyed first is simply not unbound.
    if (!m_frame) return;
    for (const CmdId id : { ws::cmd::OpenWorkspace, ws::cmd::SaveWorkspace, ws::cmd::CloseWorkspace })
        m_frame->Bind(wxEVT_MENU, &WorkspaceSupport::OnCommand, this, id.value);
    // One range binding covers every id from RecentWorkspaceFirst to PickFilesLast. OnRecent tells
    // the recent and pick ranges apart and ignores any other id in that span.
    m_frame->Bind(wxEVT_MENU, &WorkspaceSupport::OnRecent, this, ws::cmd::RecentWorkspaceFirst.value,
        ws::cmd::PickFilesLast.value);
    m_frame->Bind(wxEVT_UPDATE_UI, &WorkspaceSupport::OnUpdateClose, this, ws::cmd::CloseWorkspace.value);
    m_frame->Bind(wxEVT_MENU_OPEN, &WorkspaceSupport::OnMenuOpen, this);
}

WorkspaceSupport::~WorkspaceSupport()
{
    if (!m_frame) return;
    for (const CmdId id : { ws::cmd::OpenWorkspace, ws::cmd::SaveWorkspace, ws::cmd::CloseWorkspace })
        m_frame->Unbind(wxEVT_MENU, &WorkspaceSupport::OnCommand, this, id.value);
    // Unbind takes the same handler, id range and object as the Bind did; otherwise the binding
    // would stay and call into a destroyed object.
    m_frame->Unbind(wxEVT_MENU, &WorkspaceSupport::OnRecent, this, ws::cmd::RecentWorkspaceFirst.value,
        ws::cmd::PickFilesLast.value);
    m_frame->Unbind(wxEVT_UPDATE_UI, &WorkspaceSupport::OnUpdateClose, this, ws::cmd::CloseWorkspace.value);
    m_frame->Unbind(wxEVT_MENU_OPEN, &WorkspaceSupport::OnMenuOpen, this);
}

void WorkspaceSupport::AdoptRecentMenus(wxMenu* recent, wxMenu* pick)
{
    m_recentMenu = recent;
    m_pickMenu = pick;
    RebuildRecentMenus();
}

void WorkspaceSupport::FillRecentMenu(wxMenu& menu, CmdId first) const
{
    // The old items are destroyed first so that each fill replaces the menu rather than adding to
    // it.
    while (menu.GetMenuItemCount() > 0)
        menu.Destroy(menu.FindItemByPosition(0));
    const auto items = m_controller->RecentWorkspaceMenu(first);
    for (const auto& item : items) {
        // Every entry shares the prompt of the menu's first id, and the check marks the entry the
        // controller reports as current.
        auto* entry = menu.AppendCheckItem(item.id.value, ToWx(item.title), PromptOf(first));
        entry->Check(item.current);
    }
    // An empty list still gives the menu one item, disabled, so it never opens blank.
    if (items.empty()) menu.Append(wxID_ANY, _("(none)"))->Enable(false);
}

std::unique_ptr<wxMenu> WorkspaceSupport::BuildRecentWorkspaceMenu(CmdId first) const
{
    auto menu = std::make_unique<wxMenu>();
    FillRecentMenu(*menu, first);
    return menu;
}

void WorkspaceSupport::AttachTools(wxAuiToolBar& toolbar)
{
    m_toolbar = &toolbar;
    for (const CmdId id : { ws::cmd::RecentWorkspaces, ws::cmd::PickFilesFromWorkspace })
        toolbar.Bind(wxEVT_MENU, &WorkspaceSupport::OnTool, this, id.value);
    // Only the two pop-up tools are handled; other tools' arrows are skipped so later handlers
    // still get them. The arrow is turned into a menu event so that it and the button itself both
    // run OnTool.
    toolbar.Bind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, [this](wxAuiToolBarEvent& event) {
        const int id = event.GetId();
        if (id != ws::cmd::RecentWorkspaces.value && id != ws::cmd::PickFilesFromWorkspace.value) {
            event.Skip();
            return;
        }
        wxCommandEvent command(wxEVT_MENU, id);
        OnTool(command);
    });
}

void WorkspaceSupport::OnTool(wxCommandEvent& event)
{
    // Both halves of a pop-up tool open its menu under the tool; the items are commands of the frame.
    if (!m_toolbar) return;
    // The pressed tool chooses the id range: PickFilesFirst for the pick tool,
    // RecentWorkspaceFirst for the other.
    const bool pick = event.GetId() == ws::cmd::PickFilesFromWorkspace.value;
    const auto menu
        = BuildRecentWorkspaceMenu(pick ? ws::cmd::PickFilesFirst : ws::cmd::RecentWorkspaceFirst);
    const wxRect rect = m_toolbar->GetToolRect(event.GetId());
    // The choice goes to the frame, where the recent-workspace commands are bound.
    const int chosen = m_toolbar->GetPopupMenuSelectionFromUser(*menu, rect.GetBottomLeft());
    // wxID_NONE means the menu was dismissed without a choice.
    if (chosen == wxID_NONE || !m_frame) return;
    wxCommandEvent command(wxEVT_MENU, chosen);
    // The choice is sent through the frame's handler so that the range binding in the constructor
    // delivers it to OnRecent.
    m_frame->GetEventHandler()->ProcessEvent(command);
}

void WorkspaceSupport::RebuildRecentMenus()
{
    if (m_recentMenu) FillRecentMenu(*m_recentMenu, ws::cmd::RecentWorkspaceFirst);
    if (m_pickMenu) FillRecentMenu(*m_pickMenu, ws::cmd::PickFilesFirst);
}

void WorkspaceSupport::OnMenuOpen(wxMenuEvent& event)
{
    // Skipped first so the frame's other menu-open handlers still run.
    event.Skip();
    // Built when opened: entries whose file went are dropped then.
    auto* menu = event.GetMenu();
    // A menu that holds Save Workspace also triggers a rebuild, so the submenus are current before
    // the user reaches them from it.
    if (menu == m_recentMenu || menu == m_pickMenu
        || (menu && menu->FindChildItem(ws::cmd::SaveWorkspace.value)))
        RebuildRecentMenus();
}

void WorkspaceSupport::OnCommand(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (id == ws::cmd::OpenWorkspace.value)
        m_controller->OpenWorkspace();
    else if (id == ws::cmd::SaveWorkspace.value)
        (void)m_controller->SaveWorkspace();
    else if (id == ws::cmd::CloseWorkspace.value)
        m_controller->CloseWorkspace();
}

void WorkspaceSupport::OnRecent(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (InRange(id, ws::cmd::RecentWorkspaceFirst, ws::cmd::RecentWorkspaceLast))
        m_controller->OpenRecentWorkspace(CmdId { id });
    else if (InRange(id, ws::cmd::PickFilesFirst, ws::cmd::PickFilesLast))
        m_controller->PickFiles(CmdId { id });
}

// Enabled whenever the controller reports that closing the workspace is possible.
void WorkspaceSupport::OnUpdateClose(wxUpdateUIEvent& event)
{
    event.Enable(m_controller->IsCloseWorkspaceEnabled());
}

void WorkspaceSupport::ReloadAtStart()
{
    m_controller->ReloadAtStart();
}

void WorkspaceSupport::StoreAtExit()
{
    // The session workspace is stored first and the recent lists are written last.
    m_controller->StoreSessionWorkspace();
    m_controller->SaveRecentLists();
}

void WorkspaceSupport::OpenWorkspaceFile(const std::filesystem::path& path)
{
    m_controller->OpenWorkspace(path);
}

void WorkspaceSupport::OnDocumentOpened()
{
    m_controller->OnDocumentOpened();
}

void WorkspaceSupport::OnDocumentClosed(wxDocument* doc, bool titled)
{
    // A null document is ignored. Its waiting view state is dropped before the controller hears of
    // the close, since a later document may get the same address.
    if (!doc) return;
    m_host.ForgetDocument(doc);
    m_controller->OnDocumentClosed(titled);
}

std::unique_ptr<WorkspaceSupport> InstallWorkspaceSupport(nw::ui::IShell& shell, bool noProjectReload)
{
    auto* manager = shell.Documents();
    // Without a document manager there is no workspace support, and the caller gets null.
    if (!manager) return nullptr;
    auto support = std::make_unique<WorkspaceSupport>(shell.Settings(), *manager, shell);
    // The flag is set after construction, so it must be in place before ReloadAtStart is called.
    support->Controller().SetNoProjectReload(noProjectReload);
    return support;
}

} // namespace nw::workspace::ui
