// The output pane: a read-only text pane for tools, Find in Files and Tidy that follows lines to files.
#pragma once

#include "app/core/OutputNavigation.h"
#include "app/core/OutputPaneSettings.h"
#include "base/core/Settings.h"

#include <wx/panel.h>

#include <filesystem>
#include <string_view>

class wxStyledTextCtrl;
class wxStyledTextEvent;

namespace nw::app::ui
{

// What the pane asks of the frame that docks it.
class IOutputNavigationHost
{
public:
    virtual ~IOutputNavigationHost() = default;
    // Opens the document through the document-open routine, puts the caret at the line and column
    // (both from 1; 0 means not given: the first line, the line's start) and focuses its view.
    // False when nothing opened.
    virtual bool OpenDocumentAt(const std::filesystem::path& file, int line, int column) = 0;
    // A temporary status-bar message.
    virtual void ShowStatusMessage(const wxString& text) = 0;
    // The user asks the running tool to stop.
    virtual void StopActiveTool() = 0;
};

class COutputPane : public wxPanel
{
public:
    COutputPane(wxWindow* parent, IOutputNavigationHost& host, wxWindowID id = wxID_ANY);

    // Adds text at the end (the end is selected and the selection replaced, so the pane shows the
    // end); several lines at once cost one update. Line breaks may be "\n" or "\r\n".
    void Append(std::u16string_view text);
    void Clear();
    [[nodiscard]] std::u16string Text() const;

    // A producer that is not a user tool (Find in Files, Tidy) starts: the text is cleared, the last
    // user tool is forgotten and the producer's line pattern is used for navigation.
    void BeginVirtualOutput(OutputTool tool);
    [[nodiscard]] OutputToolRegistry& Tools() noexcept { return m_tools; }

    // Follows the line under the caret (Enter and double-click do this); true when a document
    // opened. The whole line is selected afterwards.
    bool NavigateCurrentLine();

    // The running tool's state, for the "Stop Tool" menu item.
    void SetToolRunning(bool running) noexcept { m_toolRunning = running; }
    [[nodiscard]] bool IsToolRunning() const noexcept { return m_toolRunning; }

    void SetPaneStyle(const OutputPaneStyle& style);
    [[nodiscard]] const OutputPaneStyle& GetPaneStyle() const noexcept { return m_style; }
    // The font and colours from and to the settings (keys in OutputPaneSettings.h).
    void LoadState(const ISettingsStore& store);
    void SaveState(ISettingsStore& store) const;

    [[nodiscard]] wxStyledTextCtrl* Editor() const noexcept { return m_text; }

private:
    void OnKeyDown(wxKeyEvent& event);
    void OnDoubleClick(wxStyledTextEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    [[nodiscard]] std::u16string CurrentLine() const;

    IOutputNavigationHost& m_host;
    wxStyledTextCtrl* m_text = nullptr;
    OutputToolRegistry m_tools;
    OutputPaneStyle m_style;
    bool m_toolRunning = false;
};

// Opens the file through the shell's open routine and puts the caret at the 1-based line and column
// (a column of 0: the line's start); false when no editor took the file.
bool OpenDocumentAt(const std::filesystem::path& file, int line, int column);

} // namespace nw::app::ui
