// The file choosers of File > Open and Save As. The platform's file dialog serves until a subsystem
// registers a richer one (the internet library's dialog with its FTP and recent-file pages).
#pragma once

#include <wx/string.h>

#include <functional>
#include <optional>
#include <vector>

class wxWindow;

namespace nw::ui
{

struct OpenFilesRequest {
    wxWindow* parent = nullptr;
    wxString folder; // where the local chooser starts
    wxString filter; // "Description (*.x)|*.x|..."
};

struct SaveFileRequest {
    wxWindow* parent = nullptr;
    wxString folder;
    wxString name; // the proposed file name
    wxString filter;
    wxString defaultExtension; // without the dot
    int encodingOrdinal = 0; // 0 ANSI, 1 Unicode, 2 UTF-8, 3 UTF-8 without BOM
    // The side a chooser with several opens on: the one it used last time, or the local files, or an
    // FTP server (Save As To FTP Server). The platform's dialog knows only local files.
    enum class Side { LastUsed, Local, Ftp } side = Side::LastUsed;
};

struct SaveFileChoice {
    wxString target; // a local path, or an "ftp://<account>/path" address
    int encodingOrdinal = 0;
};

// Local paths and "ftp://" addresses, in the order chosen; empty when cancelled.
using OpenFilesChooser = std::function<std::vector<wxString>(const OpenFilesRequest&)>;
// Nothing when cancelled.
using SaveFileChooser = std::function<std::optional<SaveFileChoice>(const SaveFileRequest&)>;

// Replaces the choosers; an empty function puts the platform's dialog back.
void SetFileChoosers(OpenFilesChooser open, SaveFileChooser save);

// Told of every document the editor opened: its local path, or its "ftp://" address (the internet
// library keeps them in its pool of recent files). Nothing is told until one is set; empty unsets it.
using OpenedDocumentNote = std::function<void(const wxString& target)>;
void SetOpenedDocumentNote(OpenedDocumentNote note);
void NoteOpenedDocument(const wxString& target);

[[nodiscard]] std::vector<wxString> ChooseFilesToOpen(const OpenFilesRequest& request);
[[nodiscard]] std::optional<SaveFileChoice> ChooseSaveTarget(const SaveFileRequest& request);

} // namespace nw::ui
