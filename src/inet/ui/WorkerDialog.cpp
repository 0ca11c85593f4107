/*
 * Sends every way of dismissing a dialog whose worker is running to one cancel callback, and
 * builds the time-left, rate and Cancel footer that such dialogs share. AddProgressFooter makes
 * its Cancel button with wxID_CANCEL, which is the id RouteCancelToWorker binds, so a dialog that
 * uses both gets a Cancel button that stops the worker rather than closing the window.
 */
#include "inet/ui/WorkerDialog.h"

#include "base/ui/WxString.h"
#include "inet/core/InetStrings.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <utility>

namespace nw::inet::ui
{

void RouteCancelToWorker(wxDialog& dialog, std::function<bool()> finished, std::function<void()> cancel)
{
    // The handler does not call Skip, so wxDialog's own wxID_CANCEL handling, which would end the
    // modal loop, never runs.
    dialog.Bind(
        wxEVT_BUTTON, [cancel](wxCommandEvent&) { cancel(); }, wxID_CANCEL);
    // Once the worker has finished, Skip lets the default close go ahead; before that the window
    // stays open and only the worker is told to stop.
    dialog.Bind(wxEVT_CLOSE_WINDOW, [finished, cancel](wxCloseEvent& event) {
        if (finished())
            event.Skip();
        else
            cancel();
    });
    // With no escape id, wx does not turn Esc into a cancel of its own; the char hook below routes
    // Esc to `cancel` instead.
    dialog.SetEscapeId(wxID_NONE);
    dialog.Bind(wxEVT_CHAR_HOOK, [cancel = std::move(cancel)](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE)
            cancel();
        else
            event.Skip();
    });
}

ProgressFooter AddProgressFooter(
    wxDialog& dialog, wxSizer& sizer, int timeLeftLabelId, int timeLeftId, int rateLabelId, int rateId)
{
    using nw::ui::ToWx;
    ProgressFooter footer;
    // Two columns of label and value; the value column is the growable one, so rate and time-left
    // texts get the spare width.
    auto* grid = new wxFlexGridSizer(2, dialog.FromDIP(wxSize(8, 4)));
    grid->Add(new wxStaticText(&dialog, timeLeftLabelId, ToWx(InetStr(str::TimeLeftLabel))));
    footer.timeLeft = new wxStaticText(&dialog, timeLeftId, wxEmptyString);
    grid->Add(footer.timeLeft, 1, wxEXPAND);
    grid->Add(new wxStaticText(&dialog, rateLabelId, ToWx(InetStr(str::RateLabel))));
    footer.rate = new wxStaticText(&dialog, rateId, wxEmptyString);
    grid->Add(footer.rate, 1, wxEXPAND);
    grid->AddGrowableCol(1);
    sizer.Add(grid, 0, wxEXPAND | wxALL, dialog.FromDIP(8));
    footer.cancel = new wxButton(&dialog, wxID_CANCEL, "Cancel");
    sizer.Add(footer.cancel, 0, wxALIGN_RIGHT | wxALL, dialog.FromDIP(8));
    return footer;
}

} // namespace nw::inet::ui
