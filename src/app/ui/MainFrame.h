// The main window: tabbed documents, menus built from the command tables, the status bar.
#pragma once

#include <wx/aui/aui.h>
#include <wx/aui/tabmdi.h>
#include <wx/docmdi.h>
#include <wx/docview.h>
#include <wx/timer.h>

using CMainFrameBase = wxDocParentFrameAny<wxAuiMDIParentFrame>;

class CMainFrame : public CMainFrameBase {
public:
    CMainFrame(wxDocManager* manager, const wxString& title);
    ~CMainFrame() override;

    // A temporary status text; the idle text returns after five seconds.
    void ShowStatusMessage(const wxString& text);
    void UpdateMainTitle(const wxString& name, bool changed);
    // Applies the stored placement, or maximises when there is none.
    void RestorePlacement();
    void SavePlacement();

private:
    void BuildMenus();
    void OnStatusTimer(wxTimerEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnAbout(wxCommandEvent& event);

    wxAuiManager m_aui;
    wxTimer m_statusTimer;
};
