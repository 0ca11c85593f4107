// The switching keys are seen in the window's key hook, before the editor (which would take Ctrl+Tab as
// a tab) and the toolkit's focus navigation.
#include "app/ui/DocumentSwitching.h"

#include "app/core/FrameRules.h"

namespace nw::app::ui
{

void BindDocumentSwitching(wxAuiMDIParentFrame& frame)
{
    auto* parent = &frame;
    frame.Bind(
        wxEVT_MENU, [parent](wxCommandEvent&) { parent->ActivateNext(); }, wxID_MDI_WINDOW_NEXT);
    frame.Bind(
        wxEVT_MENU, [parent](wxCommandEvent&) { parent->ActivatePrevious(); }, wxID_MDI_WINDOW_PREV);
    for (const int id : { wxID_MDI_WINDOW_NEXT, wxID_MDI_WINDOW_PREV })
        frame.Bind(
            wxEVT_UPDATE_UI,
            [parent](wxUpdateUIEvent& event) { event.Enable(parent->GetClientWindow()->GetPageCount() > 1); },
            id);
    frame.Bind(
        wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(false); }, wxID_MDI_WINDOW_TILE_HORZ);
    frame.Bind(wxEVT_CHAR_HOOK, [parent](wxKeyEvent& event) {
        const int code = event.GetKeyCode();
        const auto key = code == WXK_TAB ? SwitchKey::Tab
            : code == WXK_PAGEDOWN       ? SwitchKey::PageDown
            : code == WXK_PAGEUP         ? SwitchKey::PageUp
                                         : SwitchKey::Other;
        // RawControlDown: the Ctrl key itself (ControlDown is Cmd on a Mac).
        const int step = DocumentSwitchStep(key, event.RawControlDown(), event.ShiftDown(), event.AltDown());
        if (step > 0)
            parent->ActivateNext();
        else if (step < 0)
            parent->ActivatePrevious();
        else
            event.Skip();
    });
}

} // namespace nw::app::ui
