// The shell port over the main frame and the document manager.
#include "app/ui/AppShell.h"

#include "app/core/AppCommands.h"
#include "app/ui/MainFrame.h"
#include "base/core/StringTable.h"
#include "base/ui/WxString.h"
#include "documents/ui/HtmEditDoc.h"
#include "workspace/core/WorkspaceBar.h"
#include "workspace/core/WorkspaceController.h"
#include "workspace/ui/WorkspaceBarWindow.h"

#include <optional>

#include <wx/aui/tabmdi.h>

namespace nw::app::ui
{

using nw::ui::FromWx;
using nw::ui::Pane;
using nw::ui::ToWx;

namespace
{

// The workspace bar's tab of a pane; nothing for a pane of its own.
std::optional<int> TabOf(Pane pane)
{
    switch (pane) {
    case Pane::Files:
        return nw::workspace::pane::Files;
    case Pane::Library:
        return nw::workspace::pane::Library;
    case Pane::Project:
        return nw::workspace::pane::Project;
    case Pane::Themes:
        return nw::workspace::pane::Themes;
    case Pane::Outline:
        return nw::workspace::pane::Outline;
    default:
        return std::nullopt;
    }
}

// Tab panes always map to the workspace bar; Output, BrowserPreview and DocumentSelector have bars
// of their own, and any other pane falls back to the workspace bar's id.
int BarOf(Pane pane)
{
    if (TabOf(pane)) return CMainFrame::kWorkspaceBarId;
    switch (pane) {
    case Pane::Output:
        return CMainFrame::kOutputPaneId;
    case Pane::BrowserPreview:
        return CMainFrame::kBrowserPreviewPaneId;
    case Pane::DocumentSelector:
        return CMainFrame::kDocumentSelectorId;
    default:
        return CMainFrame::kWorkspaceBarId;
    }
}

} // namespace

AppShell::AppShell(ISettingsStore& settings, wxDocManager& manager, bool firstRun)
    : m_settings(settings)
    , m_manager(manager)
    , m_firstRun(firstRun)
    , m_ask(nullptr, settings)
{
}

AppShell::~AppShell() = default;

void AppShell::AttachFrame(CMainFrame* frame)
{
    // m_frame is a weak reference, so it turns null once the frame is destroyed, and every method
    // checks it before use.
    m_frame = frame;
}

wxDocument* AppShell::OpenDocument(const std::filesystem::path& path)
{
    // With no routine set through SetOpenRoutine, nothing opens and the result is null.
    return m_open ? m_open(path) : nullptr;
}

bool AppShell::SaveAll()
{
    // Every modified document, untitled ones through Save As; a refused or failed save stops here.
    for (auto* doc : m_manager.GetDocumentsVector()) {
        // A document that is not a CHtmEditDoc skips the placeholder rule and is saved whenever it
        // is modified.
        const auto* htmDoc = dynamic_cast<CHtmEditDoc*>(doc);
        // Placeholders of files that failed to load are never saved as if they were the files.
        if (htmDoc && !nw::workspace::IsSavedBySaveAll(doc->IsModified(), htmDoc->Flags())) continue;
        // Stopping at the first refusal leaves later documents unsaved and skips the after-save
        // callback.
        if (doc->IsModified() && !doc->Save()) return false;
    }
    if (m_afterSaveAll) m_afterSaveAll();
    return true;
}

wxDocument* AppShell::ActiveDocument() const
{
    return m_manager.GetCurrentDocument();
}

void AppShell::EndBatch()
{
    // Reset rather than decremented: one EndBatch ends a batch however many times BeginBatch was
    // called.
    m_batch = 0;
    // Titles held still during the batch catch up now.
    for (auto* doc : m_manager.GetDocumentsVector())
        if (auto* htmDoc = dynamic_cast<CHtmEditDoc*>(doc)) htmDoc->UpdateTitle();
    ShowIdleStatus();
}

void AppShell::ShowIdleStatus()
{
    SetStatusText(ToWx(nw::LoadStr(nw::app::str::IdleMessage)));
}

void AppShell::ShowStatusMessage(const wxString& text)
{
    if (m_frame) m_frame->ShowStatusMessage(text);
}

void AppShell::SetStatusText(const wxString& text)
{
    if (m_frame) m_frame->SetStatusText(text);
}

bool AppShell::ShowPane(Pane pane, bool show)
{
    // With no frame, every pane counts as unknown and nothing is shown.
    if (!m_frame) return false;
    // The frame's answer says whether it knows the bar; a tab is brought forward only when a known
    // bar is being shown.
    const bool known = m_frame->ShowBar(BarOf(pane), show);
    auto* bar = m_frame->WorkspaceBar();
    if (const auto tab = TabOf(pane); known && show && tab && bar) {
        // The Files tab has its own entry point; any other tab is shown first, and the position it
        // reports selects it.
        if (*tab == nw::workspace::pane::Files)
            bar->ShowFilesPane();
        else
            bar->SelectTab(bar->ShowPane(*tab).position);
    }
    return known;
}

bool AppShell::ProvidePane(Pane pane, nw::ui::PaneFactory factory)
{
    const auto tab = TabOf(pane);
    auto* bar = m_frame ? m_frame->WorkspaceBar() : nullptr;
    // Only workspace-bar tabs take a factory, so Output, BrowserPreview and DocumentSelector are
    // refused.
    if (!tab || !bar) return false;
    bar->SetPaneFactory(*tab, std::move(factory));
    return true;
}

bool AppShell::IsPaneShown(Pane pane) const
{
    return m_frame && m_frame->IsBarShown(BarOf(pane));
}

wxWindow* AppShell::MainWindow() const
{
    return m_frame.get();
}

std::vector<wxDocument*> AppShell::DocumentsInTabOrder() const
{
    std::vector<wxDocument*> ordered;
    auto* notebook = m_frame ? m_frame->GetNotebook() : nullptr;
    // Notebook pages that are not document child frames, or that have no document, are skipped;
    // the order is the notebook's page order.
    for (size_t i = 0; notebook && i < notebook->GetPageCount(); ++i)
        if (auto* child = dynamic_cast<wxDocChildFrameAnyBase*>(notebook->GetPage(i)))
            if (auto* doc = child->GetDocument()) ordered.push_back(doc);
    return ordered;
}

std::u16string AppShell::SaveLayout()
{
    // An empty layout comes back without a frame, and LoadLayout ignores an empty one, so the pair
    // does nothing in that case.
    if (!m_frame) return {};
    // Full screen is a passing state: the layout is the one the user returns to.
    const bool fullScreen = m_frame->IsFullScreenMode();
    // Full screen is left, the perspective saved, then full screen entered again, so the user sees
    // the same state afterwards.
    if (fullScreen) m_frame->ToggleFullScreen();
    auto layout = FromWx(m_frame->Aui().SavePerspective());
    if (fullScreen) m_frame->ToggleFullScreen();
    return layout;
}

void AppShell::LoadLayout(std::u16string_view layout)
{
    if (!m_frame || layout.empty()) return;
    const bool fullScreen = m_frame->IsFullScreenMode();
    if (fullScreen) m_frame->ToggleFullScreen();
    // The true flag makes the loaded perspective take effect at once, while full screen is off,
    // before full screen is entered again.
    m_frame->Aui().LoadPerspective(ToWx(layout), true);
    if (fullScreen) m_frame->ToggleFullScreen();
}

void AppShell::SetMainTitle(const wxString& name, bool changed)
{
    if (m_frame) m_frame->UpdateMainTitle(name, changed);
}

void AppShell::BeginOutput(const OutputTool& tool)
{
    // Output calls do nothing when there is no frame or no output pane yet.
    if (auto* pane = m_frame ? m_frame->OutputPane() : nullptr) pane->BeginVirtualOutput(tool);
}

void AppShell::AppendOutput(std::u16string_view text)
{
    if (auto* pane = m_frame ? m_frame->OutputPane() : nullptr) pane->Append(text);
}

void AppShell::ClearOutput()
{
    if (auto* pane = m_frame ? m_frame->OutputPane() : nullptr) pane->Clear();
}

} // namespace nw::app::ui
