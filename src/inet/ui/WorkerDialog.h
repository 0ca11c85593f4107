// What the transfer dialogs share while their worker runs.
#pragma once

#include <functional>

class wxButton;
class wxDialog;
class wxSizer;
class wxStaticText;

namespace nw::inet::ui
{

// Cancel, Esc and the close box all go to `cancel` while the worker has not `finished`: the dialog ends
// when the worker has, never with a worker still running. Once finished, the close box closes it.
void RouteCancelToWorker(wxDialog& dialog, std::function<bool()> finished, std::function<void()> cancel);

// The foot of a transfer dialog: "Time left" and "Transfer rate" with their values, then Cancel.
struct ProgressFooter {
    wxStaticText* timeLeft = nullptr;
    wxStaticText* rate = nullptr;
    wxButton* cancel = nullptr;
};
[[nodiscard]] ProgressFooter AddProgressFooter(
    wxDialog& dialog, wxSizer& sizer, int timeLeftLabelId, int timeLeftId, int rateLabelId, int rateId);

} // namespace nw::inet::ui
