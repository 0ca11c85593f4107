#include "inet/ui/WorkerDialog.h"

#include <wx/dialog.h>

#include <utility>

namespace nw::inet::ui
{

void RouteCancelToWorker(wxDialog& dialog, std::function<bool()> finished, std::function<void()> cancel)
{
    dialog.Bind(
        wxEVT_BUTTON, [cancel](wxCommandEvent&) { cancel(); }, wxID_CANCEL);
    dialog.Bind(wxEVT_CLOSE_WINDOW, [finished, cancel](wxCloseEvent& event) {
        if (finished())
            event.Skip();
        else
            cancel();
    });
    dialog.SetEscapeId(wxID_NONE);
    dialog.Bind(wxEVT_CHAR_HOOK, [cancel = std::move(cancel)](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE)
            cancel();
        else
            event.Skip();
    });
}

} // namespace nw::inet::ui
