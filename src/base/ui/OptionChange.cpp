// Sending the option-change event through a window tree.
#include "base/ui/OptionChange.h"

#include <wx/window.h>

#include <functional>

wxDEFINE_EVENT(EVT_NW_OPTION_CHANGE, wxCommandEvent);

void BroadcastOptionChange(wxWindow* root)
{
    if (!root) return;
    std::function<void(wxWindow*)> visit = [&](wxWindow* window) {
        for (auto* child : window->GetChildren()) {
            wxCommandEvent event(EVT_NW_OPTION_CHANGE);
            event.SetEventObject(root);
            // Every window gets its own event: one that went on up to the parents would reach each
            // parent once per child.
            event.StopPropagation();
            child->GetEventHandler()->ProcessEvent(event);
            visit(child);
        }
    };
    visit(root);
    root->GetEventHandler()->QueueEvent(new wxCommandEvent(EVT_NW_OPTION_CHANGE));
}

wxDEFINE_EVENT(EVT_NW_LANGUAGE_CHANGE, wxCommandEvent);

void BroadcastLanguageChange(wxWindow* root)
{
    if (!root) return;
    std::function<void(wxWindow*)> visit = [&](wxWindow* window) {
        for (auto* child : window->GetChildren()) {
            wxCommandEvent event(EVT_NW_LANGUAGE_CHANGE);
            event.SetEventObject(root);
            child->GetEventHandler()->ProcessEvent(event);
            visit(child);
        }
    };
    visit(root);
    root->GetEventHandler()->QueueEvent(new wxCommandEvent(EVT_NW_LANGUAGE_CHANGE));
}
