// Scroll bars beside a window's content rather than over it.
#pragma once

class wxWindow;

namespace nw::ui
{

// GTK draws overlay scroll bars over a window's content and fades them in and out around each scroll.
// Every frame of the fade invalidates a strip as high as the window, and a text control repaints each
// line the strip crosses: a jump to the end of a large file cost a second of drawing. Classic scroll
// bars beside the content are drawn once. Elsewhere this does nothing.
void KeepScrollBarsBesideContent(wxWindow& window);

} // namespace nw::ui
