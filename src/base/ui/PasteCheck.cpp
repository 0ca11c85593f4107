#include "base/ui/PasteCheck.h"

#include <wx/clipbrd.h>
#include <wx/stc/stc.h>
#include <wx/stopwatch.h>

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

namespace nw::ui
{

bool CanPasteIntoNow(wxStyledTextCtrl& editor)
{
    // The window thread is the only one that updates menus, so plain statics are enough.
    static bool asking = false;
    static bool lastAnswer = false;
    if (asking) return lastAnswer;
    asking = true;
    lastAnswer = editor.CanPaste();
    asking = false;
    return lastAnswer;
}

#ifdef __WXGTK3__
namespace
{

// Keeps whether the clipboard holds text: asked without waiting at the start and whenever the clipboard
// changes hands; the answer arrives as an event.
class ClipboardTextWatch : public wxEvtHandler
{
public:
    ClipboardTextWatch()
    {
        Bind(wxEVT_CLIPBOARD_CHANGED, &ClipboardTextWatch::OnAnswer, this);
        g_signal_connect(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), "owner-change",
            G_CALLBACK(&ClipboardTextWatch::OnOwnerChange), this);
        Ask();
    }
    // The last answer; one older than a few seconds is asked again (for a desktop that does not report
    // changes of hands), without waiting for it.
    bool HoldsText()
    {
        if (!m_asking && m_since.Time() > kStaleMs) Ask();
        return m_holdsText;
    }

private:
    void Ask()
    {
        // One question at a time: a change while one is out is asked about when its answer comes.
        if (m_asking) {
            m_askAgain = true;
            return;
        }
        m_asking = wxTheClipboard->IsSupportedAsync(this);
        m_askAgain = !m_asking;
        m_since.Start();
    }
    void OnAnswer(wxClipboardEvent& event)
    {
        m_asking = false;
        m_holdsText = event.SupportsFormat(wxDataFormat(wxDF_UNICODETEXT))
            || event.SupportsFormat(wxDataFormat(wxDF_TEXT));
        if (m_askAgain) Ask();
    }
    static void OnOwnerChange(GtkClipboard*, GdkEvent*, gpointer self)
    {
        static_cast<ClipboardTextWatch*>(self)->Ask();
    }

    static constexpr long kStaleMs = 3000;
    wxStopWatch m_since;
    bool m_holdsText = false;
    bool m_asking = false;
    bool m_askAgain = false;
};

} // namespace

bool CanPasteInto(wxStyledTextCtrl& editor)
{
    // Made once and kept for the whole run: the clipboard's signal refers to it.
    static ClipboardTextWatch* const watch = new ClipboardTextWatch;
    return editor.IsEditable() && watch->HoldsText();
}
#else
bool CanPasteInto(wxStyledTextCtrl& editor)
{
    return CanPasteIntoNow(editor);
}
#endif

} // namespace nw::ui
