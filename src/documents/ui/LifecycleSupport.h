// The window side of a document's lifecycle: outside changes and reload, HTML Tidy, pair files,
// document types and saving as a template.
#pragma once

#include "base/core/CommandTable.h"
#include "base/core/Settings.h"
#include "base/ui/Shell.h"
#include "documents/core/DocumentTypes.h"
#include "documents/core/FilePairs.h"
#include "documents/core/OutsideChange.h"
#include "documents/ui/DocumentEnvironment.h"

#include <wx/event.h>
#include <wx/string.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class CHtmEditDoc;
class wxDocManager;
class wxDocument;
class wxMenu;

namespace nw::documents::ui
{

// The document-type list of `manager`'s active document, its type checked ("no type" last); empty when
// the manager has no language templates.
[[nodiscard]] std::vector<documents::DocumentTypeMenuItem> ActiveDocumentTypeMenu(wxDocManager& manager);

// The lifecycle commands of a document. They are bound on the document itself (see BindDocumentCommands), so
// the toolkit's command routing brings a command to the document it is for, from a tab's menu too; only
// Recompile Lexer Templates and the activation check belong to the program's window.
class LifecycleSupport : public wxEvtHandler, public IDocumentCommands
{
public:
    // `manager` must be the shell's document manager or one the test made; a CLexDocManager gives the
    // document types. Everything else (questions, panes, opening) goes through `shell`.
    LifecycleSupport(nw::ui::IShell& shell, wxDocManager& manager);
    ~LifecycleSupport() override;
    LifecycleSupport(const LifecycleSupport&) = delete;
    LifecycleSupport& operator=(const LifecycleSupport&) = delete;

    // Binds Recompile Lexer Templates, the fallback update handlers (no document: disabled) and the
    // activation events on the program's window.
    void Install();
    // The document-level commands, as a document passes them on.
    bool Run(CHtmEditDoc& doc, CmdId id) override;
    bool Update(CHtmEditDoc& doc, wxUpdateUIEvent& event) override;
    // Takes the "Document Type" submenu (one check item per listed type and "no type") to fill now and
    // whenever the templates are read again; the menu must outlive this object or be adopted again.
    void AdoptDocumentTypeMenu(wxMenu& menu);
    void FillDocumentTypeMenu(wxMenu& menu) const;

    // Takes the file's current time as the document's known state (after open, save and reload).
    void RecordDocument(wxDocument* doc);
    // The activation check: asks 30538 at most once per change and reloads on Yes.
    void CheckOutsideChange(wxDocument* doc);
    // Reload Now: false when the document could not be reloaded (its text is kept then). A modified
    // document asks first unless `askFirst` is false (the outside-change question already asked).
    bool Reload(CHtmEditDoc& doc, bool askFirst = true);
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
    struct Watched {
        documents::OutsideChangeWatch watch;
        wxString file;
    };

    [[nodiscard]] CHtmEditDoc* ActiveDocument() const;
    [[nodiscard]] bool IsOpen(wxDocument* doc) const;
    [[nodiscard]] bool IsUpdateEnabled(const CHtmEditDoc& doc, CmdId id) const;
    void ForgetClosedDocuments();
    void ScheduleActivationCheck();
    void Warn(const wxString& text) const;

    nw::ui::IShell& m_shell;
    wxDocManager& m_manager;
    wxWindow* m_window = nullptr; // where Install bound its handlers
    std::map<wxDocument*, Watched> m_watches;
    documents::FilePairsStore m_pairs;
    wxMenu* m_typeMenu = nullptr; // the "Document Type" submenu, owned by the menu bar
    bool m_checkPending = false;
};

// Builds the support for the running program, reads the file-pairs table and binds everything.
[[nodiscard]] std::unique_ptr<LifecycleSupport> InstallLifecycleSupport(
    nw::ui::IShell& shell, wxDocManager& manager);

} // namespace nw::documents::ui
