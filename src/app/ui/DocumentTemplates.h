// Document templates: one per language template, so each file type opens with its own colouring.
#pragma once

#include <wx/docview.h>

namespace nw::app::ui {

void RegisterDocumentTemplates(wxDocManager& manager);

} // namespace nw::app::ui
