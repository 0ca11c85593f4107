// The preview pane following the active document and its edits.
#include "app/ui/PreviewPaneUpdater.h"

#include "base/ui/AppServices.h"
#include "base/ui/WxString.h"
#include "documents/ui/HtmEditDoc.h"
#include "html/core/BrowserPreview.h"
#include "html/ui/BrowserPreviewCommands.h"

#include <wx/docview.h>
#include <wx/intl.h>
#include <wx/stc/stc.h>

namespace nw::app::ui
{

PreviewPaneUpdater::PreviewPaneUpdater(IPreviewBrowser& browser, wxWindow& pane, wxDocManager& documents)
    : m_browser(browser)
    , m_pane(pane)
    , m_documents(documents)
{
    m_quiet.SetOwner(this);
    Bind(wxEVT_TIMER, &PreviewPaneUpdater::OnQuiet, this);
    // Idle time notices a new active document without a hook in every way one can become active.
    m_pane.Bind(wxEVT_IDLE, &PreviewPaneUpdater::OnIdle, this);
}

PreviewPaneUpdater::~PreviewPaneUpdater()
{
    m_quiet.Stop();
    m_pane.Unbind(wxEVT_IDLE, &PreviewPaneUpdater::OnIdle, this);
    if (m_editor) m_editor->Unbind(wxEVT_STC_MODIFIED, &PreviewPaneUpdater::OnModified, this);
}

void PreviewPaneUpdater::Refresh()
{
    Follow(m_documents.GetCurrentDocument());
    Show(false);
}

void PreviewPaneUpdater::Follow(wxDocument* document)
{
    auto* doc = dynamic_cast<CHtmEditDoc*>(document);
    wxStyledTextCtrl* editor = doc ? doc->GetEditor() : nullptr;
    if (m_editor.get() != editor) {
        if (m_editor) m_editor->Unbind(wxEVT_STC_MODIFIED, &PreviewPaneUpdater::OnModified, this);
        m_editor = editor;
        if (editor) editor->Bind(wxEVT_STC_MODIFIED, &PreviewPaneUpdater::OnModified, this);
    }
    m_document = document;
    m_shownDocument = document != nullptr;
}

void PreviewPaneUpdater::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    if (!m_pane.IsShownOnScreen()) return;
    auto* current = m_documents.GetCurrentDocument();
    // No active document (the focus went to a window of no document) keeps the page; a document
    // closed while shown gives way to the placeholder.
    const bool closed = !current && m_shownDocument && !m_document;
    if ((current && current != m_document.get()) || closed) {
        Refresh();
    } else if (m_stale && !m_quiet.IsRunning()) {
        m_stale = false;
        Show(true);
    }
}

void PreviewPaneUpdater::OnModified(wxStyledTextEvent& event)
{
    event.Skip();
    if (!(event.GetModificationType() & (wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT))) return;
    m_stale = true;
    // Every keystroke starts the wait again: the page loads once the typing rests.
    m_quiet.StartOnce(nw::html::kPreviewQuietMs);
}

void PreviewPaneUpdater::OnQuiet(wxTimerEvent&)
{
    if (!m_pane.IsShownOnScreen()) return; // shown when the pane comes back
    m_stale = false;
    Show(true);
}

void PreviewPaneUpdater::Show(bool keepScroll)
{
    auto* doc = dynamic_cast<CHtmEditDoc*>(m_document.get());
    auto* editor = doc ? doc->GetEditor() : nullptr;
    if (!editor) {
        m_browser.ShowPage("<html><body style='font-family:sans-serif;color:#555'><p>"
                + _("The preview of the active document appears here.") + "</p></body></html>",
            "", false);
        return;
    }
    if (doc->IsLarge()) {
        m_browser.ShowPage("<html><body style='font-family:sans-serif;color:#555'><p>"
                + _("This document is too large for the preview.") + "</p></body></html>",
            "", false);
        return;
    }
    std::u16string file;
    if (doc->HasPath()) file = nw::ui::FromWx(doc->GetFilename());
    const auto base = nw::html::PreviewBaseUrl(file, nw::html::ui::ServerMap(nw::ui::AppSettings()));
    m_browser.ShowPage(editor->GetText(), wxString::FromUTF8(base), keepScroll);
}

} // namespace nw::app::ui
