// The status bar's document panes: the active document's encoding, and whether it is local or remote
// (a drawn icon with the text after it).
#pragma once

#include <wx/string.h>

class CHtmEditDoc;
class wxStaticBitmap;
class wxStatusBar;

namespace nw::app::ui
{

class DocumentStatusPanes
{
public:
    // The panes are fields `encodingField` and `originField` of `bar`.
    DocumentStatusPanes(wxStatusBar& bar, int encodingField, int originField);
    // Shows the document's state (nothing for none); fields are written only when their text changes.
    void Update(const CHtmEditDoc* doc);

private:
    void PlaceIcon();

    wxStatusBar& m_bar;
    int m_encodingField;
    int m_originField;
    wxStaticBitmap* m_originIcon = nullptr;
    wxString m_lastEncodingText, m_lastOriginText;
    bool m_originRemote = false;
};

} // namespace nw::app::ui
