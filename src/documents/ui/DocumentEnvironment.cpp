// Finding a document's environment through its manager.
#include "documents/ui/DocumentEnvironment.h"

#include "base/ui/Shell.h"
#include "documents/core/LanguageTemplate.h"
#include "documents/core/LifecycleCommands.h"
#include "documents/ui/HtmEditDoc.h"

#include <wx/stc/stc.h>

#include <vector>

namespace nw::documents::ui
{

const DocumentEnvironment& EnvironmentOf(const wxDocument* doc)
{
    // The empty environment is static. The reference returned for a null document, or for a
    // manager of another kind, therefore stays valid for the whole process.
    static const DocumentEnvironment none;
    const auto* manager = doc ? dynamic_cast<const CDocumentManager*>(doc->GetDocumentManager()) : nullptr;
    return manager ? manager->Environment() : none;
}

// Any document that is not a CHtmEditDoc gets the all-false context. isHtml needs both a language
// template and an HTML lexer. Without an editor, the selection and read-only fields stay false.
EnableContext EnableContextOf(wxDocument* doc)
{
    EnableContext context;
    auto* document = dynamic_cast<CHtmEditDoc*>(doc);
    if (!document) return context;
    context.hasDocument = true;
    context.modified = document->IsModified();
    context.hasPath = document->HasPath();
    const auto* language = document->Language();
    context.isHtml = language && IsHtmlLexer(language->lexer);
    if (const auto* editor = document->GetEditor()) {
        context.hasSelection = editor->GetSelectionStart() != editor->GetSelectionEnd();
        context.readOnly = editor->GetReadOnly();
    }
    return context;
}

void BindDocumentCommands(CHtmEditDoc& doc)
{
    // The commands are looked up when they come: the environment comes with the document's manager,
    // which the document does not know while it is being made.
    const auto run = [&doc](wxCommandEvent& event) {
        auto* commands = EnvironmentOf(&doc).commands;
        // Skipping lets the event travel on to other handlers when there are no commands, or when
        // they do not handle this id.
        if (!commands || !commands->Run(doc, CmdId { event.GetId() })) event.Skip();
    };
    const auto update = [&doc](wxUpdateUIEvent& event) {
        auto* commands = EnvironmentOf(&doc).commands;
        if (!commands || !commands->Update(doc, event)) event.Skip();
    };
    // Each listed command is bound on its own. The document-type commands are bound as one id
    // range.
    for (const auto id : kDocumentLevelCommands) {
        doc.Bind(wxEVT_MENU, run, id.value);
        doc.Bind(wxEVT_UPDATE_UI, update, id.value);
    }
    doc.Bind(wxEVT_MENU, run, cmd::DocumentTypeFirst.value, cmd::DocumentTypeLast.value);
    doc.Bind(wxEVT_UPDATE_UI, update, cmd::DocumentTypeFirst.value, cmd::DocumentTypeLast.value);
}

// Documents answered No are only collected at first. They are marked unmodified after every
// question has been asked, so a later Cancel leaves them modified. Documents of other kinds use
// the toolkit's own save question.
bool AskToSaveAll(wxDocManager& manager)
{
    std::vector<wxDocument*> discarded;
    for (auto* doc : manager.GetDocumentsVector()) {
        if (auto* document = dynamic_cast<CHtmEditDoc*>(doc)) {
            const auto answer = document->AskToSave();
            if (answer == AskAnswer::Cancel) return false;
            if (answer == AskAnswer::No) discarded.push_back(doc);
        } else if (!doc->OnSaveModified()) {
            return false;
        }
    }
    for (auto* doc : discarded)
        doc->Modify(false);
    return true;
}

IAsk& AskFor(const wxDocument* doc)
{
    auto* ask = EnvironmentOf(doc).ask;
    return ask ? *ask : nw::ui::Shell().Ask();
}

} // namespace nw::documents::ui
