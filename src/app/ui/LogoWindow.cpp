// The logo picture is drawn at start-up (no image file to lose); hold 750 ms, then fade in 5 ms steps.
#include "app/ui/LogoWindow.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

namespace
{

// Both timers send their ticks to the one OnTimer handler, which tells hold from fade by these
// ids.
constexpr int kHoldTimer = 1;
constexpr int kFadeTimer = 2;
constexpr int kHoldMs = 750;
constexpr int kFadeStepMs = 5;
// The fade starts at opacity 250 and drops 10 every 5 ms, so it takes 25 ticks (250 - 25 × 10 =
// 0); on the 25th tick the value reaches 0 and the window closes rather than being set fully
// transparent.
constexpr int kFadeStep = 10;
// The progress box is 164 × 12 pixels at (78, 184), near the bottom of the 320 × 210 picture;
// DrawPicture and OnPaint both fill it white.
const wxRect kTextRect(78, 184, 242 - 78, 196 - 184);

wxBitmap DrawPicture()
{
    const wxSize size(320, 210);
    wxBitmap bitmap(size);
    wxMemoryDC dc(bitmap);
    dc.GradientFillLinear(wxRect(size), wxColour(28, 64, 120), wxColour(90, 150, 210), wxSOUTH);
    dc.SetTextForeground(*wxWHITE);
    dc.SetFont(wxFontInfo(22).Bold().Family(wxFONTFAMILY_SWISS));
    dc.DrawText("Nimbra Writer", 40, 60);
    dc.SetFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS));
    dc.DrawText("HTML, style sheets, scripts and code", 40, 100);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.SetPen(*wxWHITE_PEN);
    dc.DrawRectangle(kTextRect);
    return bitmap;
}

} // namespace

CLogoScreenWnd::CLogoScreenWnd()
    : wxFrame(nullptr, wxID_ANY, "Nimbra Writer - starting", wxDefaultPosition, wxDefaultSize,
        wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP | wxBORDER_NONE | wxFRAME_TOOL_WINDOW)
    , m_picture(DrawPicture())
    , m_hold(this, kHoldTimer)
    , m_fade(this, kFadeTimer)
{
    // wxAutoBufferedPaintDC in OnPaint needs the paint background style, so no separate erase step
    // flickers under the buffered drawing.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetClientSize(m_picture.GetSize());
    SetCursor(wxCursor(wxCURSOR_ARROW));
    Centre(wxBOTH);
    Bind(wxEVT_PAINT, &CLogoScreenWnd::OnPaint, this);
    Bind(wxEVT_TIMER, &CLogoScreenWnd::OnTimer, this);
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) { OnAnyInput(e); });
    Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& e) { OnAnyInput(e); });
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) { OnAnyInput(e); });
    // Show and Update paint the logo at once, before the hold starts, so it appears even if
    // start-up work keeps the event loop busy.
    Show();
    Update();
    m_hold.StartOnce(kHoldMs);
}

void CLogoScreenWnd::ShowProgressText(const wxString& text)
{
    // An empty text keeps m_text, and only the progress box is redrawn.
    if (!text.empty()) m_text = text;
    RefreshRect(kTextRect);
    Update();
}

void CLogoScreenWnd::CloseLogo()
{
    // Timer ticks, clicks and keys can all reach this before the deferred Destroy takes effect;
    // the flag makes the stop-and-destroy run once.
    if (m_closing) return;
    m_closing = true;
    m_hold.Stop();
    m_fade.Stop();
    Destroy();
}

void CLogoScreenWnd::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.DrawBitmap(m_picture, 0, 0);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.SetPen(*wxWHITE_PEN);
    dc.DrawRectangle(kTextRect);
    // The text is drawn from y 183, one pixel above the box, and the clip keeps it and any long
    // text inside the white box.
    dc.SetClippingRegion(kTextRect);
    dc.SetFont(wxFontInfo(8).Family(wxFONTFAMILY_SWISS));
    dc.SetTextForeground(*wxBLACK);
    dc.DrawText(m_text, 80, 183);
}

void CLogoScreenWnd::OnTimer(wxTimerEvent& event)
{
    if (event.GetId() == kHoldTimer) {
        // Without transparency there is nothing to fade: close at once.
        if (!CanSetTransparent()) {
            CloseLogo();
            return;
        }
        m_opacity = 250;
        SetTransparent(static_cast<wxByte>(m_opacity));
        m_fade.Start(kFadeStepMs);
        return;
    }
    m_opacity -= kFadeStep;
    if (m_opacity <= 0) {
        CloseLogo();
        return;
    }
    SetTransparent(static_cast<wxByte>(m_opacity));
}

void CLogoScreenWnd::OnAnyInput(wxEvent&)
{
    CloseLogo();
}
