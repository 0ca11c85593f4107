// Registers the editor's document template(s) with the document manager.
#include "app/ui/DocumentTemplates.h"

#include "documents/ui/HtmEditDoc.h"
#include "documents/ui/HtmEditView.h"

namespace nw::app::ui {

void RegisterDocumentTemplates(wxDocManager& manager)
{
    new wxDocTemplate(&manager, _("All files"), "*", "", "", "Text document", "Text view", CLASSINFO(CHtmEditDoc),
                      CLASSINFO(CHtmEditView));
}

} // namespace nw::app::ui
