// The program's own icon, drawn from the SVG it ships, for its windows and the About box.
#pragma once

#include <wx/bmpbndl.h>
#include <wx/iconbndl.h>

#include <filesystem>

class wxWindow;

namespace nw::app::ui
{

// icons/nimbra-writer.svg in the shipped resources.
[[nodiscard]] std::filesystem::path ProgramIconFile();

// The icon at any size; not ok when the file is missing or can't be read.
[[nodiscard]] wxBitmapBundle ProgramIcon(const std::filesystem::path& file = ProgramIconFile());

// The icon at the sizes window managers and task switchers ask for; empty without the file.
[[nodiscard]] wxIconBundle ProgramIconBundle();

// The About box: the program's name, version, what it is for, and its icon.
void ShowAboutBox(wxWindow* parent);

// Every top-level window that brings no icon of its own (the main window, the help viewer, a floating
// pane) is given ProgramIconBundle() when its native window is made: a filter that wx installs with
// this file's module when it starts.

} // namespace nw::app::ui
