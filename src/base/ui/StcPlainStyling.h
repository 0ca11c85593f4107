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

// Styles [from, to) as UsePlainStyling does. Exposed for tests.
void StylePlainText(wxStyledTextCtrl& editor, int from, int to);

} // namespace nw::ui
