// Sending the cross-subsystem pane events.
#include "base/ui/PaneEvents.h"

#include <wx/window.h>

#include <functional>

wxDEFINE_EVENT(EVT_NW_FILE_OPERATION, wxCommandEvent);
wxDEFINE_EVENT(EVT_NW_BROWSE_FOLDER, wxCommandEvent);
wxDEFINE_EVENT(EVT_NW_FIND_IN_FOLDER, wxCommandEvent);

namespace
{

wxString PathText(const std::filesystem::path& path)
{
    // Paths on Linux are UTF-8 bytes; the receivers convert back the same way.
    return wxString::FromUTF8(path.string());
}

// Every window under `root` gets the event once: it is kept from travelling up to the parents, which
// the walk reaches on their own.
bool Broadcast(wxWindow* root, wxEventType type, const wxString& text)
{
    if (!root) return false;
    bool taken = false;
    std::function<void(wxWindow*)> visit = [&](wxWindow* window) {
        for (auto* child : window->GetChildren()) {
            wxCommandEvent event(type);
            event.SetEventObject(root);
            event.SetString(text);
            event.StopPropagation();
            if (child->GetEventHandler()->ProcessEvent(event)) taken = true;
            visit(child);
        }
    };
    visit(root);
    return taken;
}

} // namespace

void BroadcastFileOperation(wxWindow* root, const std::filesystem::path& path)
{
    (void)Broadcast(root, EVT_NW_FILE_OPERATION, PathText(path));
}

bool BroadcastBrowseFolder(wxWindow* root, const std::filesystem::path& folder)
{
    return Broadcast(root, EVT_NW_BROWSE_FOLDER, PathText(folder));
}

bool RequestFindInFolder(wxWindow* mainWindow, const std::filesystem::path& folder)
{
    if (!mainWindow) return false;
    wxCommandEvent event(EVT_NW_FIND_IN_FOLDER);
    event.SetEventObject(mainWindow);
    event.SetString(PathText(folder));
    event.StopPropagation();
    return mainWindow->GetEventHandler()->ProcessEvent(event);
}
