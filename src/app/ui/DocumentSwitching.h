// Switching between the open documents of the tabbed main window: the keys and the Window menu.
#pragma once

#include <wx/aui/tabmdi.h>

namespace nw::app::ui
{

// Ctrl+Tab and Ctrl+PgDn go to the next document, Ctrl+Shift+Tab and Ctrl+PgUp to the previous, as do
// Window > Next and Previous; Window > Tile is disabled (the tabbed layout has no tiling).
void BindDocumentSwitching(wxAuiMDIParentFrame& frame);

} // namespace nw::app::ui
