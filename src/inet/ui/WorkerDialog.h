// What the transfer dialogs share while their worker runs.
#pragma once

#include <functional>

class wxDialog;

namespace nw::inet::ui
{

// Cancel, Esc and the close box all go to `cancel` while the worker has not `finished`: the dialog ends
// when the worker has, never with a worker still running. Once finished, the close box closes it.
void RouteCancelToWorker(wxDialog& dialog, std::function<bool()> finished, std::function<void()> cancel);

} // namespace nw::inet::ui
