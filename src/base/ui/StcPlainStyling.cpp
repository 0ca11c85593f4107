// Plain styling through the editor's container-lexer hook.
#include "base/ui/StcPlainStyling.h"

#include <wx/stc/stc.h>

#include <algorithm>
#include <array>

namespace nw::ui
{

namespace
{

constexpr int kTwinStyle = 1; // the copy of the default style; no lexer is set that could use it
constexpr int kSetStylingEx = 2073;

// 0,1,0,1,... for SCI_SETSTYLINGEX, which takes the styles of a run byte by byte.
const std::array<char, 65536>& Alternating()
{
    static const auto pattern = [] {
        std::array<char, 65536> styles {};
        for (std::size_t i = 0; i < styles.size(); ++i)
            styles[i] = static_cast<char>(i & 1);
        return styles;
    }();
    return pattern;
}

void OnStyleNeeded(wxStyledTextEvent& event)
{
    auto* editor = dynamic_cast<wxStyledTextCtrl*>(event.GetEventObject());
    if (!editor || editor->GetLexer() != wxSTC_LEX_CONTAINER) {
        event.Skip();
        return;
    }
    StylePlainText(*editor, editor->GetEndStyled(), event.GetPosition());
}

} // namespace

void StylePlainText(wxStyledTextCtrl& editor, int from, int to)
{
    to = std::min(to, editor.GetLength());
    int line = editor.LineFromPosition(from);
    int at = std::max(from, 0);
    editor.StartStyling(at);
    while (at < to) {
        // Runs of ordinary lines in one call; a huge line alternates.
        int plainEnd = at;
        while (plainEnd < to) {
            const int next = std::min(editor.PositionFromLine(line + 1), editor.GetLength());
            if (next <= plainEnd) break;
            if (static_cast<std::size_t>(next - editor.PositionFromLine(line)) >= kHugeLineBytes) break;
            plainEnd = next;
            ++line;
        }
        if (plainEnd > at) {
            editor.SetStyling(std::min(plainEnd, to) - at, 0);
            at = std::min(plainEnd, to);
            continue;
        }
        const int lineEnd = std::min(std::min(editor.PositionFromLine(line + 1), editor.GetLength()), to);
        // The pattern starts on an even position, so a restyled piece keeps the parity of its neighbours.
        if (at & 1) {
            editor.SetStyling(1, kTwinStyle);
            ++at;
        }
        while (at < lineEnd) {
            const int run = std::min<int>(lineEnd - at, static_cast<int>(Alternating().size()));
            editor.SendMsg(
                kSetStylingEx, static_cast<wxUIntPtr>(run), reinterpret_cast<wxIntPtr>(Alternating().data()));
            at += run;
        }
        ++line;
    }
}

void UsePlainStyling(wxStyledTextCtrl& editor)
{
    editor.Unbind(wxEVT_STC_STYLENEEDED, &OnStyleNeeded);
    editor.Bind(wxEVT_STC_STYLENEEDED, &OnStyleNeeded);
    editor.SetLexer(wxSTC_LEX_CONTAINER);
}

} // namespace nw::ui
