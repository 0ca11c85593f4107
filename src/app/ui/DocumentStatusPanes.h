// The status bar's document panes: the active document's encoding, and whether it is local or remote
// (a drawn icon with the text after it).
#pragma once

#include <wx/string.h>

class CHtmEditDoc;
class wxStaticBitmap;
class wxStatusBar;
class wxStyledTextCtrl;

namespace nw::app::ui
{

class DocumentStatusPanes
{
public:
    // The panes are fields `encodingField` and `originField` of `bar`; the caret's position and the
    // code of the character at it go to `positionField` and `charCodeField`.
    DocumentStatusPanes(
        wxStatusBar& bar, int encodingField, int originField, int positionField = -1, int charCodeField = -1);
    // Shows the document's state (nothing for none); fields are written only when their text changes.
    void Update(const CHtmEditDoc* doc);
    // Shows the caret of the active editor (nothing for none).
    void UpdateCaret(wxStyledTextCtrl* editor);

private:
    void PlaceIcon();
    // Sizes the origin field for "Remote" or "Local" after the icon, whichever is wider.
    void FitOriginField();
    // Widens a field whose text would be cut short (never narrows it, so the bar keeps still while the
    // caret moves): the position of a file of a million lines needs more than the usual room.
    void WidenFieldFor(int field, const wxString& text);

    wxStatusBar& m_bar;
    int m_encodingField;
    int m_originField;
    int m_positionField;
    int m_charCodeField;
    wxString m_lastPositionText, m_lastCharCodeText;
    wxStaticBitmap* m_originIcon = nullptr;
    wxString m_lastEncodingText, m_lastOriginText;
    bool m_originRemote = false;
};

} // namespace nw::app::ui
