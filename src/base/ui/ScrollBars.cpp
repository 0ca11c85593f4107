#include "base/ui/ScrollBars.h"

#include <wx/window.h>

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

namespace nw::ui
{

void KeepScrollBarsBesideContent(wxWindow& window)
{
#ifdef __WXGTK3__
    // A window with scroll bars is a GtkScrolledWindow around its drawing area.
    GtkWidget* widget = window.GetHandle();
    if (widget && GTK_IS_SCROLLED_WINDOW(widget))
        gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(widget), FALSE);
#else
    (void)window;
#endif
}

} // namespace nw::ui
