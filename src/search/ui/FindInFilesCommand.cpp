// The Find in Files command over the shell port.
#include "search/ui/FindInFilesCommand.h"

#include "base/ui/PaneEvents.h"
#include "base/ui/WxString.h"
#include "documents/core/DocumentSettings.h"
#include "documents/ui/HtmEditDoc.h"
#include "search/core/FileSearchJob.h"
#include "search/core/SearchStrings.h"

#include <wx/docview.h>
#include <wx/window.h>

namespace nw::search::ui
{
namespace
{

// The Find In Files command (its row is the application's).
constexpr int kFindInFilesId = 27016;

// Builds a document entry from two wx strings: the user-readable name first, then the file name.
// The open-documents and active-document callbacks both build their entries here.
OpenDocumentInfo InfoOf(wxDocument& doc)
{
    return { nw::ui::FromWx(doc.GetUserReadableName()), nw::ui::FromWx(doc.GetFilename()) };
}

} // namespace

FindInFilesCommand::FindInFilesCommand(nw::ui::IShell& shell)
    : m_shell(shell)
    , m_window(shell.MainWindow())
{
    RegisterSearchStrings();
    FindScopeCallbacks scope;
    // SaveAll's result is discarded because the scope callback returns nothing, so a failure
    // cannot be passed on.
    scope.saveModifiedDocuments = [this] { (void)m_shell.SaveAll(); };
    scope.openDocuments = [this] {
        std::vector<OpenDocumentInfo> list;
        // With no document manager, the list stays empty, which counts as no open documents.
        if (auto* manager = m_shell.Documents())
            for (auto* doc : manager->GetDocumentsVector())
                list.push_back(InfoOf(*doc));
        return list;
    };
    scope.activeDocument = [this]() -> std::optional<OpenDocumentInfo> {
        auto* doc = m_shell.ActiveDocument();
        if (!doc) return std::nullopt;
        return InfoOf(*doc);
    };
    FindOutputCallbacks output;
    // Each run restarts the pane with the search's output tool, so the pane reads its lines with
    // the search's line pattern.
    output.clear = [this] { m_shell.BeginOutput(SearchOutputTool()); };
    output.show = [this] { m_shell.ShowPane(nw::ui::Pane::Output); };
    output.append = [this](const std::u16string& text) { m_shell.AppendOutput(text); };
    output.status = [this](const std::u16string& text) { m_shell.SetStatusText(nw::ui::ToWx(text)); };
    // Every callback captures this command. The controller is a member of the command and is
    // destroyed with it, so the callbacks never run after the command is gone.
    m_controller
        = std::make_unique<FindInFilesController>(std::move(scope), std::move(output), m_shell.Settings());
    // The code page is read from the settings each time a search starts, not once here.
    m_controller->SetAnsiCodePageSource(
        [this] { return nw::documents::ReadAnsiCodePage(m_shell.Settings()); });
    m_controller->SetFinishedHandler([this](const FindTotals&) { m_shell.ShowIdleStatus(); });
    // Without a main window the controller still exists and Run still works, but no menu or folder
    // event reaches it.
    if (!m_window) return;
    m_window->Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { (void)Run(); }, kFindInFilesId);
    // "Find Files In This Folder..." of the Files pane: the dialog opens with the folder given.
    m_window->Bind(EVT_NW_FIND_IN_FOLDER, [this](wxCommandEvent& event) {
        (void)m_controller->OnFindInFiles(m_window, std::nullopt, nw::ui::FromWx(event.GetString()));
    });
    m_window->Bind(wxEVT_DESTROY, &FindInFilesCommand::OnWindowDestroyed, this);
}

FindInFilesCommand::~FindInFilesCommand()
{
    // The search is cancelled first, so the controller's destructor waits only for threads that
    // have already been asked to stop.
    if (m_controller) m_controller->CancelSearch();
    // OnWindowDestroyed clears m_window, so a window that is already gone is never touched here.
    if (m_window) m_window->Unbind(wxEVT_DESTROY, &FindInFilesCommand::OnWindowDestroyed, this);
}

FindInvocation FindInFilesCommand::Run()
{
    // Only a CHtmEditDoc supplies an editor. For any other document the editor is null, and only a
    // focused text field can give the text.
    auto* doc = dynamic_cast<CHtmEditDoc*>(m_shell.ActiveDocument());
    return m_controller->OnFindInFiles(
        m_window, FindInFilesSelectionText(wxWindow::FindFocus(), doc ? doc->GetEditor() : nullptr));
}

void FindInFilesCommand::OnWindowDestroyed(wxWindowDestroyEvent& event)
{
    // The output goes to the window's panes: a search still running stops with it.
    if (event.GetEventObject() == m_window) {
        m_controller->CancelSearch();
        m_window = nullptr;
    }
    // Skip lets the other handlers of the destroy event run as well.
    event.Skip();
}

} // namespace nw::search::ui
