#include "base/ui/ToolkitAnimations.h"

#include <wx/defs.h> // says which toolkit this is

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

namespace nw::ui
{

void TurnOffToolkitAnimations()
{
#ifdef __WXGTK3__
    if (GtkSettings* settings = gtk_settings_get_default())
        g_object_set(settings, "gtk-enable-animations", FALSE, nullptr);
#endif
}

} // namespace nw::ui
