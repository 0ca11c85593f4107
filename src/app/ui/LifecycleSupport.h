// The window side of a document's lifecycle: outside changes and reload, HTML Tidy, pair files,
// document types and saving as a template.
#pragma once

#include "base/core/CommandTable.h"
#include "base/core/Settings.h"
#include "documents/core/FilePairs.h"
#include "documents/core/OutsideChange.h"

#include <wx/event.h>
#include <wx/string.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class CHtmEditApp;
class CHtmEditDoc;
class CMainFrame;
class wxDocManager;
class wxDocument;
class wxMenu;

namespace nw::app::ui {

// What the lifecycle commands need of the program.
struct LifecycleHost {
    wxDocManager* docManager = nullptr; // a CLexDocManager for the document types
    CMainFrame* frame = nullptr;
    std::function<wxDocument*(const std::filesystem::path&)> openDocument; // the document-open routine
    ISettingsStore* settings = nullptr;
    bool firstRun = false;
};

class LifecycleSupport : public wxEvtHandler {
public:
    // Shows a message box; returns wxYES, wxNO, wxCANCEL or wxOK. Tests script it.
    using Asker = std::function<int(const wxString& text, long style)>;
    // Asks for a template name starting with `initial`; nothing for Cancel.
    using NameAsker = std::function<std::optional<wxString>(const wxString& initial)>;

    explicit LifecycleSupport(LifecycleHost host);
    ~LifecycleSupport() override;
    LifecycleSupport(const LifecycleSupport&) = delete;
    LifecycleSupport& operator=(const LifecycleSupport&) = delete;

    void SetAsker(Asker asker) { m_ask = std::move(asker); }
    void SetNameAsker(NameAsker asker) { m_askName = std::move(asker); }

    // Binds the commands, their update handlers and the activation events on the frame.
    void Install();
    // The "Document Type" submenu: one check item per listed type and "no type".
    [[nodiscard]] wxMenu* CreateDocumentTypeMenu() const;
    void FillDocumentTypeMenu(wxMenu& menu) const;

    // Takes the file's current time as the document's known state (after open, save and reload).
    void RecordDocument(wxDocument* doc);
    // The activation check: asks 30538 at most once per change and reloads on Yes.
    void CheckOutsideChange(wxDocument* doc);
    // Reload Now: false when the document could not be reloaded (its text is kept then).
    bool Reload(CHtmEditDoc& doc);
    void RunHtmlTidy(CHtmEditDoc& doc);
    void OpenPairFile(CHtmEditDoc& doc);
    void ChangeDocumentType(CHtmEditDoc& doc, CmdId id);
    void SaveAsTemplate(CHtmEditDoc& doc);
    // Reads the language templates again, rebuilds the type menu and colours every open document anew.
    void RecompileLanguageTemplates();
    // Upload: saves first (asking for a titled document, Save As for an untitled one).
    void UploadDocument(CHtmEditDoc& doc);
    // Shows the document's folder in the Files pane.
    void BrowseFileFolder(CHtmEditDoc& doc);
    // The end of the run: the file-pairs table is written back.
    void WriteAtExit();

    [[nodiscard]] const documents::OutsideChangeWatch* WatchOf(wxDocument* doc) const;
    [[nodiscard]] documents::FilePairsStore& FilePairs() noexcept { return m_pairs; }

private:
    class SaveObserver;
    struct Watched {
        documents::OutsideChangeWatch watch;
        wxString file;
    };

    [[nodiscard]] CHtmEditDoc* ActiveDocument() const;
    [[nodiscard]] bool IsOpen(wxDocument* doc) const;
    void ForgetClosedDocuments();
    void ScheduleActivationCheck();
    void Warn(const wxString& text) const;
    void BindCommands();
    void BindUpdates();

    LifecycleHost m_host;
    Asker m_ask;
    NameAsker m_askName;
    std::map<wxDocument*, Watched> m_watches;
    documents::FilePairsStore m_pairs;
    std::unique_ptr<SaveObserver> m_saveObserver;
    mutable wxMenu* m_typeMenu = nullptr; // the "Document Type" submenu, owned by the menu bar
    bool m_checkPending = false;
};

// Builds the support for the running program, reads the file-pairs table and binds everything.
[[nodiscard]] std::unique_ptr<LifecycleSupport> InstallLifecycleSupport(CHtmEditApp& app, CMainFrame& frame);

} // namespace nw::app::ui
