// Requests and news that cross subsystems through the window tree: a file was created or saved under a
// new name, the Files pane is to show a folder, Find in Files is to search a folder.
#pragma once

#include <wx/event.h>

#include <filesystem>

class wxWindow;

// A file was created or first saved under its name; the string is the path. Broadcast to every window
// under the main window (a pane that shows the file's folder lists it again).
wxDECLARE_EVENT(EVT_NW_FILE_OPERATION, wxCommandEvent);
// The Files pane is to show a folder (the string), as if it had been typed into its path box.
wxDECLARE_EVENT(EVT_NW_BROWSE_FOLDER, wxCommandEvent);
// Find in Files is to open its dialog for a folder (the string); sent to the main window.
wxDECLARE_EVENT(EVT_NW_FIND_IN_FOLDER, wxCommandEvent);

// Sends EVT_NW_FILE_OPERATION with `path` to every window under `root` (each once; it does not travel
// up to the parents).
void BroadcastFileOperation(wxWindow* root, const std::filesystem::path& path);
// Sends EVT_NW_BROWSE_FOLDER with `folder` to every window under `root`; true when one took it.
bool BroadcastBrowseFolder(wxWindow* root, const std::filesystem::path& folder);
// Sends EVT_NW_FIND_IN_FOLDER to `mainWindow`; true when Find in Files took it.
bool RequestFindInFolder(wxWindow* mainWindow, const std::filesystem::path& folder);
