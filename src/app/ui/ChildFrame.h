// A document window inside the main frame's tabbed client area: a splittable view and the save prompt.
#pragma once

#include <wx/aui/tabmdi.h>
#include <wx/docmdi.h>
#include <wx/docview.h>
#include <wx/timer.h>

class wxSplitterWindow;
class wxStyledTextCtrl;

using CChildFrameBase = wxDocChildFrameAny<wxAuiMDIChildFrame, wxAuiMDIParentFrame>;

class CChildFrame : public CChildFrameBase
{
public:
    static constexpr int kAutosaveTimerId = 1000;

    CChildFrame(wxDocument* doc, wxView* view, wxAuiMDIParentFrame* parent);

    // The window the view's editor goes into.
    [[nodiscard]] wxSplitterWindow* Splitter() const noexcept { return m_splitter; }
    // Splits the view into two panes over the same text, or joins them again.
    void ToggleSplit();
    // Re-reads the file settings the frame keeps in step (also on the option-change broadcast).
    void ApplySettings(bool initial);
    // Takes a new title, holding still while a batch is loading (only an empty caption is filled in).
    void ApplyTitle(const wxString& title);

#ifdef __WXGTK__
    void GTKHandleRealized() override;
#endif

private:
    void OnAutosaveTimer(wxTimerEvent& event);
    void OnOptionChange(wxCommandEvent& event);

    wxSplitterWindow* m_splitter = nullptr;
    wxStyledTextCtrl* m_second = nullptr;
    wxTimer m_autosave;
    int m_showFullPath = 0;
    int m_backupMode = 0;
    int m_lockOpenFiles = 0;
    int m_autosaveFiles = 0;
    int m_autosavePeriod = 5;
};
