// What the program plugs into its documents and views, owned by the document manager: the frame a
// view lives in, the editor's colouring, titles, the language, the closing rules, the outline pane,
// questions and the lifecycle commands. Tests build one instead of setting process-wide hooks.
#pragma once

#include "base/core/Ask.h"
#include "base/core/CommandTable.h"
#include "base/core/EnableContext.h"

#include <wx/docview.h>

#include <functional>

class CHtmEditDoc;
class wxStyledTextCtrl;

namespace nw::documents
{
struct LanguageTemplate;
class OutlineTree;
}

namespace nw::documents::ui
{

// The commands a document answers for itself (see kDocumentLevelCommands), run by the program's
// lifecycle support; the document binds them and passes each on.
class IDocumentCommands
{
public:
    virtual ~IDocumentCommands() = default;
    // Runs the command for `doc`; false when it is none of them.
    virtual bool Run(CHtmEditDoc& doc, CmdId id) = 0;
    // Sets the command's state for `doc`; false when it is none of them.
    virtual bool Update(CHtmEditDoc& doc, wxUpdateUIEvent& event) = 0;
};

struct DocumentEnvironment {
    // The child frame a new view lives in; without one no view can be made.
    std::function<wxWindow*(wxDocument* doc, wxView* view)> frameFactory;
    // Called for each new editor so the program can colour it by the document's template.
    std::function<void(wxStyledTextCtrl& editor, wxDocument* doc)> editorSetup;
    // How a view's frame takes a new title; the program holds titles still while a batch loads.
    std::function<void(wxWindow* frame, const wxString& title)> titleSetter;
    // The document's language template, as the program's document types know it; nullptr for none.
    std::function<const LanguageTemplate*(const wxDocument& doc)> language;
    // Called when a document closes, before its views go: the program's closing rules.
    std::function<void(CHtmEditDoc& doc)> closing;
    // Told after a document was saved to its file, whoever asked it to save: the program takes the
    // file's new time as the document's own, so its own writes never count as outside changes.
    std::function<void(CHtmEditDoc& doc)> saved;
    // Told when a document's outline changed (a new tree, or none); the outline pane listens.
    std::function<void(CHtmEditDoc& doc)> outlineChanged;
    // Whether the outline pane shows this document now; a forced rebuild of the one it shows first lets
    // the pane store its expanded states in the old tree (recordOutlineState), so the new tree keeps them.
    std::function<bool(const CHtmEditDoc& doc)> outlineShown;
    std::function<void(const CHtmEditDoc& doc, nw::documents::OutlineTree& tree)> recordOutlineState;
    // Where the documents' questions go; nullptr: the shell's.
    IAsk* ask = nullptr;
    // The lifecycle commands (reload, tidy, pairs, types, templates, upload); nullptr: the commands'
    // rows decide their state and nothing runs them.
    IDocumentCommands* commands = nullptr;
};

// A document manager that owns the environment of its documents.
class CDocumentManager : public wxDocManager
{
public:
    using wxDocManager::wxDocManager;
    [[nodiscard]] DocumentEnvironment& Environment() noexcept { return m_environment; }
    [[nodiscard]] const DocumentEnvironment& Environment() const noexcept { return m_environment; }

private:
    DocumentEnvironment m_environment;
};

// The environment of the document's manager; an empty one for a manager of another kind.
[[nodiscard]] const DocumentEnvironment& EnvironmentOf(const wxDocument* doc);
// What the generic enable rules need to know of a document (none: every field false).
[[nodiscard]] EnableContext EnableContextOf(wxDocument* doc);

// Binds the document-level commands on `doc`; they go to its environment's commands when they come.
void BindDocumentCommands(CHtmEditDoc& doc);

// Asks every modified document's save question before anything closes; Yes saves at once. Cancel (or
// a save that failed) stops: false, and the documents answered No keep their changes. Otherwise the
// documents answered No are marked unmodified, so closing them asks nothing more, and true.
[[nodiscard]] bool AskToSaveAll(wxDocManager& manager);

// The questions of the document's environment, else the shell's.
[[nodiscard]] IAsk& AskFor(const wxDocument* doc);

} // namespace nw::documents::ui
