// Find in Files as a command of the program's window: the controller wired to the shell's documents,
// output pane and status bar.
#pragma once

#include "base/ui/Shell.h"
#include "search/ui/FindInFilesController.h"

#include <memory>

class wxWindowDestroyEvent;

namespace nw::search::ui
{

class FindInFilesCommand
{
public:
    // Binds the command on the shell's main window; a running search stops when that window goes.
    explicit FindInFilesCommand(nw::ui::IShell& shell);
    ~FindInFilesCommand();
    FindInFilesCommand(const FindInFilesCommand&) = delete;
    FindInFilesCommand& operator=(const FindInFilesCommand&) = delete;

    [[nodiscard]] FindInFilesController& Controller() noexcept { return *m_controller; }
    // What the command does: the selected text of the focused editor (or edit box) becomes the text to find.
    FindInvocation Run();

private:
    void OnWindowDestroyed(wxWindowDestroyEvent& event);

    nw::ui::IShell& m_shell;
    wxWindow* m_window = nullptr;
    std::unique_ptr<FindInFilesController> m_controller;
};

} // namespace nw::search::ui
