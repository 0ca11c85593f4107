// Child frames carry the document's name as their tab title.
#include "app/ui/ChildFrame.h"

CChildFrame::CChildFrame(wxDocument* doc, wxView* view, wxAuiMDIParentFrame* parent)
    : CChildFrameBase(doc, view, parent, wxID_ANY, doc ? doc->GetUserReadableName() : wxString())
{
}
