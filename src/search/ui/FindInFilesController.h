// Find in Files in a main window: the entry points, the dialog, and a run's output carried to the window.
#pragma once

#include "base/core/CodePages.h"
#include "base/core/Settings.h"
#include "search/core/FileSearchJob.h"
#include "search/core/FindDialogModel.h"

#include <wx/event.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class wxStyledTextCtrl;
class wxWindow;

namespace nw::search::ui
{

class FindInFilesDialog;

struct FindProjectInfo {
    std::u16string basePath;
    bool hasElements = false; // the project finds an element for the name "*"
};

// What the frame knows about its documents and the project, as functions it fills from its document
// manager. Each is called on the window thread; a missing function means "nothing" (no documents,
// no active document, no project).
struct FindScopeCallbacks {
    // Saves the modified open documents and the open project, as Save All does, modified ones only.
    std::function<void()> saveModifiedDocuments;
    // Every open document of every document template, in the templates' order.
    std::function<std::vector<OpenDocumentInfo>()> openDocuments;
    std::function<std::optional<OpenDocumentInfo>()> activeDocument;
    std::function<std::optional<FindProjectInfo>()> project;
    // The open project's files whose names match one of the masks; nullopt when no project is open.
    std::function<std::optional<std::vector<std::u16string>>(std::span<const std::u16string> masks)>
        projectFiles;
};

// The scope source of a run over those functions.
class CallbackScopeSource final : public IFindScopeSource
{
public:
    explicit CallbackScopeSource(FindScopeCallbacks callbacks)
        : m_callbacks(std::move(callbacks))
    {
    }
    void SaveModifiedDocuments() override;
    [[nodiscard]] std::vector<OpenDocumentInfo> OpenDocuments() const override;
    [[nodiscard]] std::optional<OpenDocumentInfo> ActiveDocument() const override;
    [[nodiscard]] std::optional<std::vector<std::u16string>> ProjectFiles(
        std::span<const std::u16string> masks) const override;
    [[nodiscard]] std::optional<FindProjectInfo> Project() const;

private:
    FindScopeCallbacks m_callbacks;
};

// Where a run's output goes; all called on the window thread.
struct FindOutputCallbacks {
    // Empties the output pane and makes Find in Files its producer: the pane then follows its lines
    // with the virtual tool kSearchToolName, pattern kSearchLinePattern and the groups
    // kSearchFileGroup, kSearchLineGroup and kSearchColumnGroup.
    std::function<void()> clear;
    std::function<void()> show;
    // Text for the end of the pane, several output pieces at once; lines end in "\r\n".
    std::function<void(const std::u16string& text)> append;
    // The file being searched, for the status bar.
    std::function<void(const std::u16string& text)> status;
};

// How an invocation of Find in Files went.
enum class FindInvocation : std::int32_t {
    CancelledRun = 0, // a search was running: it was asked to stop, and no dialog opened
    DialogClosed = 1, // the dialog ended with Cancel
    Started = 2, // the dialog ended with Find and the search started (or ended at once)
};

// One per main window. Searches run on worker threads; their output reaches the window through
// CallAfter, gathered so that a worker never waits for the window: text that arrives while an
// earlier delivery is still queued joins it.
class FindInFilesController : public wxEvtHandler
{
public:
    FindInFilesController(FindScopeCallbacks scope, FindOutputCallbacks output, ISettingsStore& settings);
    // Asks a running search to stop and waits for its threads.
    ~FindInFilesController() override;
    FindInFilesController(const FindInFilesController&) = delete;
    FindInFilesController& operator=(const FindInFilesController&) = delete;

    // The entry points 27016, 27018 and 27031. While a search runs this only asks it to stop (its
    // output then ends with "Terminated at user request." and the summary). Otherwise the dialog opens
    // on a copy of the record, with `text` as the find text (the pattern option off) and `folder` in
    // the folder box when given; Find stores the record and starts the search.
    FindInvocation OnFindInFiles(wxWindow* parent, const std::optional<std::u16string>& text,
        const std::optional<std::u16string>& folder = std::nullopt);

    // Clears and shows the output, then starts a search; false while another one runs.
    bool StartSearch(const FindRequest& request);
    [[nodiscard]] bool IsSearching() const noexcept { return !m_activity.IsIdle(); }
    void CancelSearch() noexcept { m_activity.RequestCancel(); }

    // The ANSI code page of the system setting (Windows-1252 unless set).
    void SetAnsiCodePageSource(std::function<CodePage()> source) { m_ansiPage = std::move(source); }
    void SetAdvancedSearchHandler(std::function<void()> handler) { m_advanced = std::move(handler); }
    void SetHelpHandler(std::function<void()> handler) { m_help = std::move(handler); }
    // Called on the window thread once a run's output is all appended.
    void SetFinishedHandler(std::function<void(const FindTotals&)> handler)
    {
        m_finished = std::move(handler);
    }
    // Shows the dialog and returns its result; ShowModal unless replaced (tests fill and accept it).
    void SetDialogRunner(std::function<int(FindInFilesDialog&)> runner) { m_runDialog = std::move(runner); }
    // Searcher threads per run; 0 takes the machine's core count.
    void SetSearchThreads(unsigned threads) noexcept { m_threads = threads; }

private:
    class Relay;
    [[nodiscard]] FindDialogEnvironment Environment() const;
    // Hands what the workers left to the window.
    void DeliverPending();
    // A run that has ended but whose last delivery is still queued is finished here, so that none of
    // its output reaches the pane after the next run cleared it.
    void FinishEndedRun();

    CallbackScopeSource m_scope;
    FindOutputCallbacks m_output;
    ISettingsStore& m_settings;
    SearchActivity m_activity;
    std::function<CodePage()> m_ansiPage;
    std::function<void()> m_advanced, m_help;
    std::function<void(const FindTotals&)> m_finished;
    std::function<int(FindInFilesDialog&)> m_runDialog;
    unsigned m_threads = 0;
    // The job refers to the relay and the scope: it is declared last so that it goes first.
    std::unique_ptr<Relay> m_relay;
    std::unique_ptr<FileSearchJob> m_job;
};

// The text 27016 hands to Find in Files: the active editor's selection when that editor has the
// focus; otherwise the selection of a focused text field. None when nothing is selected.
[[nodiscard]] std::optional<std::u16string> FindInFilesSelectionText(
    wxWindow* focused, wxStyledTextCtrl* activeEditor);

} // namespace nw::search::ui
