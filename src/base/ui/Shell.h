// The shell port: what the subsystems' windows ask of the program, instead of reaching for the
// application object or the main frame. The application implements it and installs it at start;
// until then (and in tests that install none) a quiet stand-in answers.
#pragma once

#include "base/core/Ask.h"
#include "base/core/OutputTool.h"
#include "base/core/Settings.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class wxDocument;
class wxDocManager;
class wxString;
class wxWindow;

namespace nw::ui
{

// The program's panes. Workspace bar, output, preview and document selector are bars of their own;
// Files, Library, Project, Themes and Outline are tabs of the workspace bar (showing one shows the bar
// and brings its tab forward).
enum class Pane : int {
    WorkspaceBar,
    Output,
    BrowserPreview,
    DocumentSelector,
    Files,
    Library,
    Project,
    Themes,
    Outline
};

// Makes a pane's window in the parent the shell gives.
using PaneFactory = std::function<wxWindow*(wxWindow* parent)>;

class IShell
{
public:
    virtual ~IShell() = default;

    // ---- documents
    // Opens through the program's open routine (already-open files come forward, workspace files open
    // as workspaces); the document, or nullptr.
    virtual wxDocument* OpenDocument(const std::filesystem::path& path) = 0;
    // Saves every modified document, untitled ones through Save As; false when one was refused or failed.
    virtual bool SaveAll() = 0;
    [[nodiscard]] virtual wxDocument* ActiveDocument() const = 0;
    [[nodiscard]] virtual wxDocManager* Documents() const = 0;

    // ---- batch loading: titles, recent lists and opening hold still while it runs
    virtual void BeginBatch() = 0;
    virtual void EndBatch() = 0;
    [[nodiscard]] virtual bool IsBatchLoading() const = 0;

    // ---- the frame
    // A temporary status text; the idle text returns by itself.
    virtual void ShowStatusMessage(const wxString& text) = 0;
    // A status text that stays until the next one (progress).
    virtual void SetStatusText(const wxString& text) = 0;
    // The status bar's idle text again.
    virtual void ShowIdleStatus() = 0;
    // Shows or hides a pane; false when there is no such pane.
    virtual bool ShowPane(Pane pane, bool show = true) = 0;
    [[nodiscard]] virtual bool IsPaneShown(Pane pane) const = 0;
    // A subsystem gives the window of one of the workspace bar's tabs (it replaces the placeholder, now
    // and whenever the bar makes its tabs again); false for a pane that is no such tab.
    virtual bool ProvidePane(Pane pane, PaneFactory factory) = 0;
    [[nodiscard]] virtual wxWindow* MainWindow() const = 0;
    // The documents in the order of their tabs; documents without a tab follow in the manager's order.
    [[nodiscard]] virtual std::vector<wxDocument*> DocumentsInTabOrder() const = 0;
    // The layout of bars and panes as a text, taken as it is outside full screen, and applied again.
    [[nodiscard]] virtual std::u16string SaveLayout() = 0;
    virtual void LoadLayout(std::u16string_view layout) = 0;
    // The main window's title names the workspace or project; `changed` marks it modified.
    virtual void SetMainTitle(const wxString& name, bool changed) = 0;

    // ---- the output pane
    // Empties the pane for a producer whose lines lead to files as `tool` says.
    virtual void BeginOutput(const OutputTool& tool) = 0;
    virtual void AppendOutput(std::u16string_view text) = 0;
    // Empties the pane; its lines lead nowhere until the next producer.
    virtual void ClearOutput() = 0;

    // ---- questions and settings
    [[nodiscard]] virtual IAsk& Ask() = 0;
    [[nodiscard]] virtual ISettingsStore& Settings() = 0;
    // True on the program's first run (some tables are seeded then).
    [[nodiscard]] virtual bool IsFirstRun() const = 0;
};

// The installed shell, or the stand-in: it opens nothing, shows nothing and answers every question
// with its careful answer.
[[nodiscard]] IShell& Shell();
void SetShell(IShell* shell);

} // namespace nw::ui
