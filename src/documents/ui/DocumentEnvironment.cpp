// Finding a document's environment through its manager.
#include "documents/ui/DocumentEnvironment.h"

#include "base/ui/Shell.h"

namespace nw::documents::ui {

const DocumentEnvironment& EnvironmentOf(const wxDocument* doc)
{
    static const DocumentEnvironment none;
    const auto* manager = doc ? dynamic_cast<const CDocumentManager*>(doc->GetDocumentManager()) : nullptr;
    return manager ? manager->Environment() : none;
}

IAsk& AskFor(const wxDocument* doc)
{
    auto* ask = EnvironmentOf(doc).ask;
    return ask ? *ask : nw::ui::Shell().Ask();
}

} // namespace nw::documents::ui
