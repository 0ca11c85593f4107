// Keeps the browser preview pane showing the active document: a new active document shows at once, an
// edit once the typing rests, and the pane stays where it was scrolled.
#pragma once

#include "app/ui/PreviewBrowser.h"

#include <wx/event.h>
#include <wx/timer.h>
#include <wx/weakref.h>

class wxDocManager;
class wxDocument;
class wxStyledTextCtrl;
class wxStyledTextEvent;

namespace nw::app::ui
{

class PreviewPaneUpdater final : public wxEvtHandler
{
public:
    // `pane` is the window the browser sits in: nothing is shown while it is hidden.
    PreviewPaneUpdater(IPreviewBrowser& browser, wxWindow& pane, wxDocManager& documents);
    ~PreviewPaneUpdater() override;
    PreviewPaneUpdater(const PreviewPaneUpdater&) = delete;
    PreviewPaneUpdater& operator=(const PreviewPaneUpdater&) = delete;

    // Shows the active document now (the pane was just shown, or the document changed).
    void Refresh();
    // The document the pane shows; null for none.
    [[nodiscard]] wxDocument* Shown() const { return m_document.get(); }

private:
    void OnIdle(wxIdleEvent& event);
    void OnModified(wxStyledTextEvent& event);
    void OnQuiet(wxTimerEvent& event);
    void Follow(wxDocument* document);
    void Show(bool keepScroll);

    IPreviewBrowser& m_browser;
    wxWindow& m_pane;
    wxDocManager& m_documents;
    wxWeakRef<wxDocument> m_document;
    wxWeakRef<wxStyledTextCtrl> m_editor;
    wxTimer m_quiet;
    bool m_stale = false; // an edit came while the pane was hidden
    bool m_shownDocument = false; // the page is a document's, not the placeholder
};

} // namespace nw::app::ui
