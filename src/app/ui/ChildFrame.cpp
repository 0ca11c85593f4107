// Child frames: the splitter, the periodic save prompt and the settings they follow.
#include "app/ui/ChildFrame.h"

#include "app/core/AppSettings.h"
#include "app/core/FrameRules.h"
#include "app/ui/MainFrame.h"
#include "base/ui/AppServices.h"
#include "base/ui/Shell.h"
#include "documents/ui/HtmEditDoc.h"
#include "documents/ui/HtmEditView.h"

#include <wx/splitter.h>
#include <wx/stc/stc.h>

namespace keys = nw::app::keys;

#ifdef __WXGTK__
void CChildFrame::GTKHandleRealized()
{
    // A tabbed child frame is a frame to the toolkit but a plain panel to GTK: the top-level window's
    // handling would treat that panel as a GTK window (and GTK warns about the invalid cast each time).
    wxWindow::GTKHandleRealized();
}
#endif

CChildFrame::CChildFrame(wxDocument* doc, wxView* view, wxAuiMDIParentFrame* parent)
    : m_autosave(this, kAutosaveTimerId)
{
    // Made here rather than by the base's constructor, so that the native window's realization reaches
    // this class's GTKHandleRealized below.
    Create(doc, view, parent, wxID_ANY, doc ? doc->GetUserReadableName() : wxString());
    m_splitter
        = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D | wxSP_LIVE_UPDATE);
    m_splitter->SetMinimumPaneSize(32);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_splitter, 1, wxEXPAND);
    SetSizer(sizer);
    Bind(wxEVT_TIMER, &CChildFrame::OnAutosaveTimer, this, kAutosaveTimerId);
    Bind(EVT_NW_OPTION_CHANGE, &CChildFrame::OnOptionChange, this);
    ApplySettings(true);
}

void CChildFrame::ToggleSplit()
{
    auto* view = dynamic_cast<CHtmEditView*>(GetView());
    auto* first = view ? view->GetEditor() : nullptr;
    if (!first) return;
    if (m_splitter->IsSplit()) {
        m_splitter->Unsplit(m_second);
        m_second->Destroy();
        m_second = nullptr;
        first->SetFocus();
        return;
    }
    // A second view of the same Scintilla document: edits show in both at once.
    m_second = new wxStyledTextCtrl(m_splitter, wxID_ANY);
    m_second->SetDocPointer(first->GetDocPointer());
    view->SetupEditor(*m_second);
    m_splitter->SplitHorizontally(first, m_second);
    m_second->SetFirstVisibleLine(first->GetFirstVisibleLine());
}

void CChildFrame::ApplySettings(bool initial)
{
    auto& settings = nw::ui::AppSettings();
    auto* doc = dynamic_cast<CHtmEditDoc*>(GetDocument());
    const int showFullPath = nw::Read(settings, keys::ShowFullPath);
    if (!initial && showFullPath != m_showFullPath && doc) doc->UpdateTitle();
    m_showFullPath = showFullPath;

    const int period = nw::app::ClampAutosavePeriod(nw::Read(settings, keys::AutosavePeriod));
    const int autosave = nw::Read(settings, keys::AutosaveFiles);
    if (initial || autosave != m_autosaveFiles || period != m_autosavePeriod) {
        m_autosave.Stop();
        if (autosave) m_autosave.Start(period * 60 * 1000);
    }
    m_autosaveFiles = autosave;
    m_autosavePeriod = period;

    const int lock = nw::Read(settings, keys::LockOpenFiles);
    if (!initial && lock != m_lockOpenFiles && doc) {
        if (lock && doc->HasPath())
            doc->LockFile(doc->GetFilename());
        else
            doc->UnlockFile();
    }
    m_lockOpenFiles = lock;

    const int backup = nw::Read(settings, keys::BackupMode);
    if (!initial && backup != m_backupMode && doc) doc->SetBackupMode(backup);
    m_backupMode = backup;
}

void CChildFrame::ApplyTitle(const wxString& title)
{
    // While a batch loads, only an empty caption is filled in; the batch end refreshes the rest.
    if (nw::ui::Shell().IsBatchLoading() && !GetTitle().empty()) return;
    if (GetTitle() != title) SetTitle(title);
}

void CChildFrame::OnAutosaveTimer(wxTimerEvent&)
{
    m_autosave.Stop();
    auto* doc = GetDocument();
    // The platform's own question: an unchanged document passes silently, a changed one is asked about.
    auto* htmDoc = dynamic_cast<CHtmEditDoc*>(doc);
    if (htmDoc && htmDoc->HasPath()) htmDoc->OnSaveModified();
    if (m_autosaveFiles) m_autosave.Start(m_autosavePeriod * 60 * 1000);
}

void CChildFrame::OnOptionChange(wxCommandEvent& event)
{
    ApplySettings(false);
    event.Skip();
}
