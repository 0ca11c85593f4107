// The workspace bar over the tab model of the workspace core: the model decides, the tab control follows.
#include "workspace/ui/WorkspaceBarWindow.h"

#include "base/ui/OptionChange.h"
#include "base/ui/Shell.h"
#include "base/ui/WxString.h"
#include "documents/ui/HtmEditDoc.h"
#include "documents/ui/HtmEditView.h"
#include "workspace/core/WorkspaceStrings.h"
#include "workspace/ui/ColourThemesPane.h"
#include "workspace/ui/ExplorerPane.h"
#include "workspace/ui/PanePlaceholders.h"
#include "workspace/ui/PaneTabBook.h"
#include "workspace/ui/ResourceLibraryPane.h"

#include <wx/artprov.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stc/stc.h>

#include <algorithm>

namespace nw::workspace::ui
{
namespace
{

namespace ws = nw::workspace;
using nw::ui::ToWx;

long StyleOf(ws::TabOrientation orientation)
{
    switch (orientation) {
    case ws::TabOrientation::Left:
        return wxBK_LEFT;
    case ws::TabOrientation::Top:
        return wxBK_TOP;
    case ws::TabOrientation::Right:
        return wxBK_RIGHT;
    case ws::TabOrientation::Bottom:
        break;
    }
    return wxBK_BOTTOM;
}

// One image per pane, in the order of the pane table.
std::unique_ptr<wxImageList> TabImages()
{
    const wxSize size(16, 16);
    auto images = std::make_unique<wxImageList>(size.x, size.y, true, ws::pane::Count);
    for (const char* art :
        { wxART_FOLDER, wxART_HELP_BOOK, wxART_EXECUTABLE_FILE, wxART_TIP, wxART_REPORT_VIEW })
        images->Add(wxArtProvider::GetBitmap(art, wxART_OTHER, size));
    return images;
}

wxString TabTextOf(int paneIndex)
{
    for (const auto& info : ws::PaneTable())
        if (info.index == paneIndex) return ToWx(ws::WorkspaceText(info.text));
    return {};
}

} // namespace

CWorkspaceBar::CWorkspaceBar(
    wxWindow* parent, wxWindowID id, ISettingsStore& settings, std::filesystem::path libraryFolder)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxCLIP_CHILDREN)
    , m_settings(settings)
    , m_images(TabImages())
{
    SetSizer(new wxBoxSizer(wxVERTICAL));
    m_factories[ws::pane::Files] = [this](wxWindow* host) -> wxWindow* {
        // The pane inserts where the library does: at the caret of the active view.
        return new CExplorerPane(host, ShellExplorerHost(m_settings, [this](std::string_view utf8) {
            return m_libraryInserter ? m_libraryInserter(utf8)
                                     : wxString(_("There is no document to insert into."));
        }));
    };
    m_factories[ws::pane::Library] = [folder = std::move(libraryFolder)](wxWindow* host) -> wxWindow* {
        return new ResourceLibraryPane(host, folder);
    };
    m_factories[ws::pane::Project] = CreateProjectPane;
    m_factories[ws::pane::Themes]
        = [this](wxWindow* host) -> wxWindow* { return new ColourThemesPane(host, m_settings); };
    m_factories[ws::pane::Outline] = CreateOutlinePane;
    m_model.Fill(m_settings);
    m_model.SelectAtStart(Read(m_settings, ws::keys::ActiveWspPane));
    CreateTabControl();
    Bind(EVT_NW_OPTION_CHANGE, &CWorkspaceBar::OnOptionChange, this);
    Bind(EVT_NW_LANGUAGE_CHANGE, [this](wxCommandEvent&) { UpdateTabTexts(); });
    // The system's font or theme changed: the tabs take the new font and size; the tabs stay as they are.
    Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& event) {
        ApplyTabLook();
        event.Skip();
    });
}

CWorkspaceBar::~CWorkspaceBar()
{
    StoreState();
}

// The tab control and every pane, once: another side of the tabs later only moves the strip.
void CWorkspaceBar::CreateTabControl()
{
    m_tabs = new CPaneTabBook(this, kTabControlId, StyleOf(m_model.Orientation()) | wxCLIP_CHILDREN);
    m_tabs->SetImageList(m_images.get());
    m_tabs->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, &CWorkspaceBar::OnPageChanged, this);
    m_tabs->Bind(wxEVT_CONTEXT_MENU, &CWorkspaceBar::OnTabContextMenu, this);
    // The tab strip keeps no focus of its own: the current pane takes it.
    m_tabs->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        CallAfter([this] {
            if (wxWindow::FindFocus() != m_tabs) return;
            if (const auto selected = m_model.SelectedPane()) Pane(*selected)->SetFocus();
        });
    });
    // Every pane exists; a pane without a tab waits hidden.
    for (int index = 0; index < ws::pane::Count; ++index)
        m_panes[static_cast<std::size_t>(index)] = MakePane(index);
    GetSizer()->Add(m_tabs, 1, wxEXPAND);
    ShowSelection();
    ApplyTabLook();
    Layout();
}

wxWindow* CWorkspaceBar::MakePane(int paneIndex)
{
    wxWindow* pane = m_factories[static_cast<std::size_t>(paneIndex)](m_tabs);
    pane->Hide();
    WatchFocus(pane);
    if (auto* library = dynamic_cast<ResourceLibraryPane*>(pane); library && m_libraryInserter)
        library->SetInserter(m_libraryInserter);
    return pane;
}

void CWorkspaceBar::AddTab(int paneIndex)
{
    auto* pane = m_panes[static_cast<std::size_t>(paneIndex)];
    // A hidden page can never become the selected one (GTK refuses to switch to it).
    pane->Show();
    m_tabs->AddPage(pane, TabTextOf(paneIndex), false, ImageOf(paneIndex));
}

int CWorkspaceBar::ImageOf(int paneIndex) const
{
    // The classic look has plain text tabs; the modern one shows each pane's image.
    return m_model.DrawingMode() == ws::kClassicTabs ? wxNOT_FOUND : paneIndex;
}

void CWorkspaceBar::WatchFocus(wxWindow* window)
{
    // A pane's control that loses the focus to no window of the program (its tab was switched away or
    // hidden) hands it to the active document's view, so the keyboard never ends up nowhere.
    window->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        CallAfter([this] {
            const wxWindow* focus = wxWindow::FindFocus();
            if (focus && focus != m_tabs) return;
            FocusActiveView();
        });
    });
    for (auto* child : window->GetChildren())
        WatchFocus(child);
}

bool CWorkspaceBar::FocusActiveView()
{
    auto* doc = dynamic_cast<CHtmEditDoc*>(nw::ui::Shell().ActiveDocument());
    auto* view = doc ? doc->GetEditView() : nullptr;
    auto* editor = view ? (view->ActiveEditor() ? view->ActiveEditor() : view->GetEditor()) : nullptr;
    if (!editor || !editor->IsShownOnScreen()) return false;
    editor->SetFocus();
    return true;
}

wxSize CWorkspaceBar::TabSize() const
{
    std::vector<ws::TabExtent> extents;
    wxClientDC dc(m_tabs);
    dc.SetFont(m_tabs->GetFont());
    for (const auto id : ws::TabSizeTexts()) {
        const wxSize extent = dc.GetTextExtent(ToWx(ws::WorkspaceText(id)));
        extents.push_back({ extent.x, extent.y });
    }
    const auto size = ws::FixedTabSize(extents);
    return { size.width, size.height };
}

void CWorkspaceBar::ApplyTabLook()
{
    if (!m_tabs) return;
    // The tabs follow the system's font, and with it their size.
    m_tabs->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    m_tabs->SetTabSize(TabSize());
    m_tabs->SetClassicLook(m_model.DrawingMode() == ws::kClassicTabs);
    for (std::size_t position = 0; position < m_tabs->GetPageCount(); ++position)
        m_tabs->SetPageImage(position, ImageOf(m_model.Tabs()[position]));
    m_tabs->Refresh();
}

// Makes the tab control's pages those of the model, in its order, with its selection. The model only
// removes tabs and adds them at the end, so the pages that stay keep their order.
void CWorkspaceBar::ShowSelection()
{
    m_syncing = true;
    for (int i = static_cast<int>(m_tabs->GetPageCount()) - 1; i >= 0; --i) {
        auto* page = m_tabs->GetPage(static_cast<std::size_t>(i));
        const auto it = std::find(m_panes.begin(), m_panes.end(), page);
        const int paneIndex = static_cast<int>(it - m_panes.begin());
        if (it != m_panes.end() && m_model.PositionOf(paneIndex)) continue;
        m_tabs->RemovePage(static_cast<std::size_t>(i));
        page->Hide();
    }
    const auto& tabs = m_model.Tabs();
    for (std::size_t position = m_tabs->GetPageCount(); position < tabs.size(); ++position)
        AddTab(tabs[position]);
    const int selected = m_model.Selected();
    if (selected >= 0 && m_tabs->GetSelection() != selected)
        m_tabs->ChangeSelection(static_cast<std::size_t>(selected));
    m_syncing = false;
}

CWorkspaceBar::ShownPane CWorkspaceBar::ShowPane(int paneIndex)
{
    const int position = m_model.ShowPane(paneIndex);
    if (position < 0) return {};
    ShowSelection();
    return { position, m_panes[static_cast<std::size_t>(paneIndex)] };
}

bool CWorkspaceBar::HidePane(int paneIndex)
{
    if (!m_model.HidePane(paneIndex)) return false;
    ShowSelection();
    return true;
}

void CWorkspaceBar::SelectTab(int position)
{
    m_model.SelectTab(position);
    ShowSelection();
}

void CWorkspaceBar::ShowProjectPane()
{
    m_model.ShowProjectPane(m_settings);
    ShowSelection();
}

void CWorkspaceBar::ShowFilesPane()
{
    m_model.ShowFilesPane();
    ShowSelection();
}

void CWorkspaceBar::ApplyOptionChange()
{
    m_model.ApplyOptionChange(m_settings);
    ShowSelection();
    Layout();
}

std::unique_ptr<wxMenu> CWorkspaceBar::BuildTabMenu() const
{
    auto menu = std::make_unique<wxMenu>();
    for (const auto& item : ws::TabContextMenu(m_model)) {
        if (item.id == 0) {
            menu->AppendSeparator();
            continue;
        }
        menu->AppendCheckItem(item.id, ToWx(ws::WorkspaceText(item.text)))->Check(item.checked);
    }
    return menu;
}

bool CWorkspaceBar::ChooseTabMenuItem(int id)
{
    const auto orientation = m_model.Orientation();
    if (!ws::ApplyTabMenuChoice(m_model, id)) return false;
    if (m_model.Orientation() != orientation) m_tabs->SetTabSide(StyleOf(m_model.Orientation()));
    ApplyTabLook();
    Layout();
    Refresh();
    return true;
}

void CWorkspaceBar::SetOrientation(ws::TabOrientation orientation)
{
    ChooseTabMenuItem(static_cast<int>(orientation) + 1);
}

void CWorkspaceBar::UpdateTabTexts()
{
    const auto& tabs = m_model.Tabs();
    for (std::size_t position = 0; position < tabs.size() && position < m_tabs->GetPageCount(); ++position)
        m_tabs->SetPageText(position, TabTextOf(tabs[position]));
    ApplyTabLook();
}

void CWorkspaceBar::StoreState() const
{
    m_model.Store(m_settings);
}

wxWindow* CWorkspaceBar::Pane(int paneIndex) const
{
    if (paneIndex < 0 || paneIndex >= ws::pane::Count) return nullptr;
    return m_panes[static_cast<std::size_t>(paneIndex)];
}

void CWorkspaceBar::SetPaneFactory(int paneIndex, PaneFactory factory)
{
    if (!factory || paneIndex < 0 || paneIndex >= ws::pane::Count) return;
    const auto slot = static_cast<std::size_t>(paneIndex);
    m_factories[slot] = std::move(factory);
    wxWindow* old = m_panes[slot];
    wxWindow* pane = MakePane(paneIndex);
    m_syncing = true;
    if (const auto position = m_model.PositionOf(paneIndex)) {
        pane->Show();
        m_tabs->InsertPage(
            static_cast<std::size_t>(*position), pane, TabTextOf(paneIndex), false, ImageOf(paneIndex));
        m_tabs->RemovePage(static_cast<std::size_t>(*position) + 1);
    }
    m_panes[slot] = pane;
    m_syncing = false;
    old->Destroy();
    ShowSelection();
}

void CWorkspaceBar::SetLibraryInserter(std::function<wxString(std::string_view utf8)> inserter)
{
    m_libraryInserter = std::move(inserter);
    if (auto* library = Library()) library->SetInserter(m_libraryInserter);
}

ResourceLibraryPane* CWorkspaceBar::Library() const
{
    return dynamic_cast<ResourceLibraryPane*>(m_panes[ws::pane::Library]);
}

void CWorkspaceBar::OnPageChanged(wxBookCtrlEvent& event)
{
    if (event.GetEventObject() == m_tabs && !m_syncing) m_model.SelectTab(event.GetSelection());
    event.Skip();
}

void CWorkspaceBar::OnTabContextMenu(wxContextMenuEvent& event)
{
    // Right clicks inside a pane arrive here too; only the tab strip has this menu.
    if (event.GetEventObject() != m_tabs && event.GetEventObject() != m_tabs->Strip()) {
        event.Skip();
        return;
    }
    const auto menu = BuildTabMenu();
    const int id = GetPopupMenuSelectionFromUser(*menu);
    if (id != wxID_NONE) ChooseTabMenuItem(id);
}

void CWorkspaceBar::OnOptionChange(wxCommandEvent&)
{
    // The event reaches every window below the main frame and rises from each: reacting more than
    // once changes nothing.
    ApplyOptionChange();
    UpdateTabTexts();
}

} // namespace nw::workspace::ui
