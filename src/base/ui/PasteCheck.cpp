// Clipboard questions that never nest.
#include "base/ui/PasteCheck.h"

#include <wx/stc/stc.h>

namespace nw::ui
{

bool CanPasteInto(wxStyledTextCtrl& editor)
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

} // namespace nw::ui
