// The toolkit's animations, which a text editor turns off.
#pragma once

namespace nw::ui
{

// GTK fades its overlay scroll bars in and out around each scroll. Every frame of the fade invalidates a
// strip as high as the window, and a text control repaints each line the strip crosses: a jump to the end
// of a large file cost a second of drawing, and typing stalled behind it. Without animations the bars show
// and hide at once and the text is drawn once. Elsewhere this does nothing; calling it again is harmless.
void TurnOffToolkitAnimations();

} // namespace nw::ui
