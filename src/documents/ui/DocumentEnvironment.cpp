// Finding a document's environment through its manager.
#include "documents/ui/DocumentEnvironment.h"

#include "base/ui/Shell.h"
#include "documents/core/LanguageTemplate.h"
#include "documents/ui/HtmEditDoc.h"

#include <wx/stc/stc.h>

namespace nw::documents::ui
{

const DocumentEnvironment& EnvironmentOf(const wxDocument* doc)
{
    static const DocumentEnvironment none;
    const auto* manager = doc ? dynamic_cast<const CDocumentManager*>(doc->GetDocumentManager()) : nullptr;
    return manager ? manager->Environment() : none;
}

EnableContext EnableContextOf(wxDocument* doc)
{
    EnableContext context;
    auto* document = dynamic_cast<CHtmEditDoc*>(doc);
    if (!document) return context;
    context.hasDocument = true;
    context.modified = document->IsModified();
    context.hasPath = document->HasPath();
    const auto* language = document->Language();
    context.isHtml = language && language->lexer == "hypertext";
    if (const auto* editor = document->GetEditor()) {
        context.hasSelection = editor->GetSelectionStart() != editor->GetSelectionEnd();
        context.readOnly = editor->GetReadOnly();
    }
    return context;
}

IAsk& AskFor(const wxDocument* doc)
{
    auto* ask = EnvironmentOf(doc).ask;
    return ask ? *ask : nw::ui::Shell().Ask();
}

} // namespace nw::documents::ui
