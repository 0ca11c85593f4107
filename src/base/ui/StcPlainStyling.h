// Styling for editors shown without colouring (large files, files with huge lines).
#pragma once

#include <cstddef>

class wxStyledTextCtrl;

namespace nw::ui
{

// Lines at least this long are styled one character at a time (see UsePlainStyling).
inline constexpr std::size_t kHugeLineBytes = 1024 * 1024;

// Shows the editor's text in its default style with no lexer. The editor measures a line one styled run at
// a time and remembers the widths of short runs only; a huge line in one style is measured afresh in long
// runs, which takes seconds. Here such lines alternate between the default style and an identical copy, so
// every run is one character and its width comes from the remembered ones: the line looks the same and is
// laid out many times faster. Other lines keep the default style. The styling follows edits.
// Call it after StyleClearAll, which makes the copy.
void UsePlainStyling(wxStyledTextCtrl& editor);

// Typing in a huge line: the editor measures the whole line for each key, which takes longer than keys
// come in a burst. A plain character typed there waits until the keys already queued are handled, and
// those that came meanwhile go in together: one measurement for them all, and the window shows each
// batch. Any other key, a click or leaving the editor inserts what waits first. UsePlainStyling sets it up.
// Inserts the characters that wait now.
void InsertPendingTyping(wxStyledTextCtrl& editor);

// Styles [from, to) afresh: ordinary lines in the default style, huge lines alternating with the copy.
void StylePlainText(wxStyledTextCtrl& editor, int from, int to);

// What the editor runs when it needs [from, to) styled after edits. Styles move with their text, so an
// edit leaves the styling right except where inserted text or a joint has two neighbours in one style
// (inserted text comes in the default style). Only those characters of huge lines get another of three
// identical styles; ordinary lines are left alone, as every style looks like the default. Typing in a huge
// line then restyles a few characters instead of the rest of the line, and the editor measures the line
// once per key instead of again after the restyling.
void MendPlainStyling(wxStyledTextCtrl& editor, int from, int to);

} // namespace nw::ui
