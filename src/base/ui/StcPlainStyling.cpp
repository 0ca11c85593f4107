// Plain styling through the editor's container-lexer hook.
#include "base/ui/StcPlainStyling.h"

#include <wx/stc/stc.h>

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

namespace nw::ui
{

namespace
{

constexpr int kTwinStyle = 1; // the copy of the default style; no lexer is set that could use it
constexpr int kTwinStyles = 3; // the default style and its two copies: styles 0, 1 and 2
constexpr int kSetStylingEx = 2073;
constexpr int kMendChunk = 65536; // styles read and mended at a time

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
    MendPlainStyling(*editor, editor->GetEndStyled(), event.GetPosition());
}

// Characters typed into huge lines and not inserted yet, by editor.
std::unordered_map<const wxStyledTextCtrl*, wxString>& PendingTyping()
{
    static std::unordered_map<const wxStyledTextCtrl*, wxString> pending;
    return pending;
}

bool IsHugeLine(wxStyledTextCtrl& editor, int line)
{
    const int start = editor.PositionFromLine(line);
    const int next
        = line + 1 < editor.GetLineCount() ? editor.PositionFromLine(line + 1) : editor.GetLength();
    return static_cast<std::size_t>(next - start) >= kHugeLineBytes;
}

// Shows the caret now and starts its blink afresh, as the editor does for the keys it inserts itself. A
// caret moved by program keeps its blink: a key typed while the caret blinked off left it hidden until the
// next blink, up to half a second. Setting a new blink period is what turns the caret on and restarts it.
void ShowCaretAsTyped(wxStyledTextCtrl& editor)
{
    const int period = editor.GetCaretPeriod();
    editor.SetCaretPeriod(period + 1);
    editor.SetCaretPeriod(period);
}

// A plain character typed at a lone caret in a huge line, which can wait to be inserted with the next ones.
bool CanWait(wxStyledTextCtrl& editor, const wxKeyEvent& event)
{
    const wxChar key = event.GetUnicodeKey();
    if (key == WXK_NONE || key < ' ' || key == WXK_DELETE || event.HasAnyModifiers()) return false;
    if (editor.GetLexer() != wxSTC_LEX_CONTAINER || editor.GetReadOnly() || editor.GetOvertype()
        || editor.GetSelections() != 1 || !editor.GetSelectionEmpty() || editor.AutoCompActive())
        return false;
    return IsHugeLine(editor, editor.GetCurrentLine());
}

void OnTypedChar(wxKeyEvent& event)
{
    auto* editor = dynamic_cast<wxStyledTextCtrl*>(event.GetEventObject());
    if (!editor) {
        event.Skip();
        return;
    }
    if (!CanWait(*editor, event)) {
        InsertPendingTyping(*editor);
        event.Skip();
        return;
    }
    auto& pending = PendingTyping()[editor];
    if (pending.empty()) editor->CallAfter([editor] { InsertPendingTyping(*editor); });
    pending += event.GetUnicodeKey();
}

// Anything but another plain character inserts what waits first, so that keys keep their order.
void OnKeyDown(wxKeyEvent& event)
{
    event.Skip();
    auto* editor = dynamic_cast<wxStyledTextCtrl*>(event.GetEventObject());
    const wxChar key = event.GetUnicodeKey();
    if (editor && (key == WXK_NONE || key < ' ' || key == WXK_DELETE || event.HasAnyModifiers()))
        InsertPendingTyping(*editor);
}

void OnMouseOrFocus(wxEvent& event)
{
    event.Skip();
    if (auto* editor = dynamic_cast<wxStyledTextCtrl*>(event.GetEventObject())) InsertPendingTyping(*editor);
}

void OnDestroy(wxWindowDestroyEvent& event)
{
    event.Skip();
    PendingTyping().erase(dynamic_cast<wxStyledTextCtrl*>(event.GetEventObject()));
}

// Gives every character of [from, to) in a huge line a style other than its neighbours', keeping the styles
// that already differ. `lineStart` is the line's first position.
void MendHugeLine(wxStyledTextCtrl& editor, int lineStart, int from, int to)
{
    // At the line's start the pattern follows the position's parity, as StylePlainText's does.
    int previous = from > lineStart ? editor.GetStyleAt(from - 1) : 1 - (from & 1);
    std::vector<char> mended;
    for (int at = from; at < to;) {
        const int end = std::min(at + kMendChunk, to);
        // One character more than the piece: a new style must differ from the next character's too.
        const int lookEnd = std::min(end + 1, editor.GetLength());
        const wxMemoryBuffer styled = editor.GetStyledText(at, lookEnd);
        const auto* pairs = static_cast<const unsigned char*>(styled.GetData());
        const int count = static_cast<int>(styled.GetDataLen() / 2);
        const auto styleAt = [&](int i) { return i < count ? static_cast<int>(pairs[2 * i + 1]) : -1; };
        int firstChange = -1;
        int lastChange = -1;
        mended.resize(static_cast<std::size_t>(end - at));
        for (int i = 0; i < end - at; ++i) {
            int style = styleAt(i);
            if (style >= kTwinStyles || style == previous) {
                const int next = styleAt(i + 1);
                style = 0;
                while (style == previous || style == next)
                    ++style;
                if (firstChange < 0) firstChange = i;
                lastChange = i;
            }
            mended[static_cast<std::size_t>(i)] = static_cast<char>(style);
            previous = style;
        }
        if (firstChange >= 0) {
            editor.StartStyling(at + firstChange);
            editor.SendMsg(kSetStylingEx, static_cast<wxUIntPtr>(lastChange - firstChange + 1),
                reinterpret_cast<wxIntPtr>(mended.data() + firstChange));
        }
        at = end;
    }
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

void MendPlainStyling(wxStyledTextCtrl& editor, int from, int to)
{
    const int length = editor.GetLength();
    to = std::min(to, length);
    from = std::max(from, 0);
    int line = editor.LineFromPosition(from);
    int lineStart = editor.PositionFromLine(line);
    while (lineStart < to) {
        // A line is huge when it still holds the position kHugeLineBytes - 1 past its start; the lines
        // before the one that does are all shorter and are passed over together.
        const int probe = lineStart + static_cast<int>(kHugeLineBytes) - 1;
        if (probe >= length) break;
        const int probeLine = editor.LineFromPosition(probe);
        if (probeLine != line) {
            line = probeLine;
            lineStart = editor.PositionFromLine(line);
            continue;
        }
        const int next = line + 1 < editor.GetLineCount() ? editor.PositionFromLine(line + 1) : length;
        if (next > from) MendHugeLine(editor, lineStart, std::max(from, lineStart), std::min(next, to));
        ++line;
        lineStart = next;
    }
    editor.StartStyling(to);
}

void InsertPendingTyping(wxStyledTextCtrl& editor)
{
    auto& pending = PendingTyping();
    const auto found = pending.find(&editor);
    if (found == pending.end()) return;
    const wxString text = std::move(found->second);
    pending.erase(found);
    if (text.empty()) return;
    if (!editor.GetSelectionEmpty() || editor.GetReadOnly()) {
        if (!editor.GetReadOnly()) editor.ReplaceSelection(text);
        editor.ChooseCaretX();
        ShowCaretAsTyped(editor);
        return;
    }
    // Inserted and styled before the caret moves, which is when the editor measures the line: styled later,
    // the line would be measured a second time. The styles after the text moved with it and stay right.
    const wxScopedCharBuffer utf8 = text.utf8_str();
    const int at = editor.GetCurrentPos();
    const int styledTo = editor.GetEndStyled();
    const int line = editor.LineFromPosition(at);
    editor.InsertTextRaw(at, utf8.data());
    const int count = static_cast<int>(utf8.length());
    if (editor.GetLexer() == wxSTC_LEX_CONTAINER && IsHugeLine(editor, line)) {
        int previous = at > editor.PositionFromLine(line) ? editor.GetStyleAt(at - 1) : -1;
        const int next = at + count < editor.GetLength() ? editor.GetStyleAt(at + count) : -1;
        std::vector<char> styles(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            int style = 0;
            while (style == previous || (i == count - 1 && style == next))
                ++style;
            styles[static_cast<std::size_t>(i)] = static_cast<char>(style);
            previous = style;
        }
        editor.StartStyling(at);
        editor.SendMsg(
            kSetStylingEx, static_cast<wxUIntPtr>(count), reinterpret_cast<wxIntPtr>(styles.data()));
        // Styling moved the mark of what is styled; it goes back where the edit left it.
        editor.StartStyling(styledTo >= at ? styledTo + count : styledTo);
    }
    // As typed: the caret after the text and in view, its column remembered for moves up and down.
    editor.GotoPos(at + count);
    editor.ChooseCaretX();
    ShowCaretAsTyped(editor);
}

void UsePlainStyling(wxStyledTextCtrl& editor)
{
    editor.Unbind(wxEVT_STC_STYLENEEDED, &OnStyleNeeded);
    editor.Bind(wxEVT_STC_STYLENEEDED, &OnStyleNeeded);
    editor.Unbind(wxEVT_CHAR, &OnTypedChar);
    editor.Bind(wxEVT_CHAR, &OnTypedChar);
    editor.Unbind(wxEVT_KEY_DOWN, &OnKeyDown);
    editor.Bind(wxEVT_KEY_DOWN, &OnKeyDown);
    for (const auto& type : { wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN, wxEVT_MIDDLE_DOWN }) {
        editor.Unbind(type, &OnMouseOrFocus);
        editor.Bind(type, &OnMouseOrFocus);
    }
    editor.Unbind(wxEVT_KILL_FOCUS, &OnMouseOrFocus);
    editor.Bind(wxEVT_KILL_FOCUS, &OnMouseOrFocus);
    editor.Unbind(wxEVT_DESTROY, &OnDestroy);
    editor.Bind(wxEVT_DESTROY, &OnDestroy);
    editor.SetLexer(wxSTC_LEX_CONTAINER);
}

} // namespace nw::ui
