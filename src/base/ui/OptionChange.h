// The options changed: an event every window that depends on a setting can listen for.
#pragma once

#include <wx/event.h>

class wxWindow;

// Broadcast through the whole window tree when the options changed.
wxDECLARE_EVENT(EVT_NW_OPTION_CHANGE, wxCommandEvent);

// Sends the option-change event to every window under `root`, then queues it to `root` itself.
void BroadcastOptionChange(wxWindow* root);

// Broadcast the same way when the program's language changed: windows set their texts again.
wxDECLARE_EVENT(EVT_NW_LANGUAGE_CHANGE, wxCommandEvent);
void BroadcastLanguageChange(wxWindow* root);
