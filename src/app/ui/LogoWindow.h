// The logo shown while the program starts, with progress texts; it fades out after a short hold.
#pragma once

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/timer.h>

class CLogoScreenWnd : public wxFrame
{
public:
    CLogoScreenWnd();
    // Shows `text` in the progress line; an empty text repaints the last one.
    void ShowProgressText(const wxString& text);
    // Closes at once (a click or a key does this too).
    void CloseLogo();

private:
    void OnPaint(wxPaintEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnAnyInput(wxEvent& event);

    wxBitmap m_picture;
    wxString m_text;
    wxTimer m_hold;
    wxTimer m_fade;
    int m_opacity = 255;
    bool m_closing = false;
};
