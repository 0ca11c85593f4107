// Rows and texts of the editor's own commands, and the dispatcher of its text commands.
#include "documents/core/EditorCommands.h"

#include "base/core/CodePages.h"
#include "base/core/SharedSettings.h"
#include "base/core/Utf16.h"
#include "documents/core/FindReplace.h"
#include "documents/core/LineTools.h"
#include "documents/core/SortText.h"

#include <algorithm>

namespace nw::documents
{
namespace
{

using R = EnableRule;
using K = KeyScope;
using Kind = CommandKind;

// clang-format off
constexpr CommandInfo kEditorCommands[] = {
    // id                      menu text                        key            enable          scope     toolkit id
    {cmd::Find,                u"&Find...",                     u"Ctrl+F",     R::HasDocument, K::Frame, toolkit::Find},
    {cmd::Replace,             u"R&eplace...",                  u"Ctrl+H",     R::HasDocument, K::Frame, toolkit::Replace},
    {cmd::FindNext,            u"Find Next",                    u"F3",         R::Always,      K::Frame},
    {cmd::FindPrevious,        u"Find Previous",                u"Shift+F3",   R::HasDocument, K::Frame},
    {cmd::GoToLine,            u"Go to Line",                   u"Ctrl+G",     R::HasDocument, K::Frame},
    {cmd::WordWrap,            u"Word Wrap",                    u"",           R::HasDocument, K::Frame, 0, Kind::Check},
    {cmd::BookmarkList,        u"&Bookmark List...",            u"",           R::HasDocument, K::Frame},
    {cmd::ToggleBookmark,      u"Toggle Bookmark",              u"Ctrl+F2",    R::HasDocument, K::Frame},
    {cmd::NextBookmark,        u"Go to Next Bookmark",          u"F2",         R::HasDocument, K::Frame},
    {cmd::PreviousBookmark,    u"Go to Previous Bookmark",      u"Shift+F2",   R::HasDocument, K::Frame},
    {cmd::Indent,              u"Indent",                       u"",           R::HasDocument, K::Frame, toolkit::Indent},
    {cmd::Unindent,            u"Unindent",                     u"",           R::HasDocument, K::Frame, toolkit::Unindent},
    {cmd::OemToAnsi,           u"OEM 2 ANSI",                   u"",           R::HasDocument, K::Frame},
    {cmd::AnsiToOem,           u"ANSI 2 OEM",                   u"",           R::HasDocument, K::Frame},
    {cmd::TabsToSpaces,        u"Tabs To Spaces",               u"",           R::HasDocument, K::Frame},
    {cmd::SpacesToTabs,        u"Spaces To Tabs",               u"",           R::HasDocument, K::Frame},
    {cmd::ToLower,             u"to lower",                     u"",           R::HasDocument, K::Frame},
    {cmd::ToUpper,             u"TO UPPER",                     u"",           R::HasDocument, K::Frame},
    {cmd::Capitalize,          u"Capitalize",                   u"",           R::HasDocument, K::Frame},
    {cmd::InvertCase,          u"Invert Case",                  u"",           R::HasDocument, K::Frame},
    {cmd::DuplicateLine,       u"Duplicate Line",               u"Ctrl+D",     R::HasDocument, K::Frame},
    {cmd::JoinLines,           u"Join Lines",                   u"",           R::HasDocument, K::Frame},
    {cmd::Transliterate,       u"Trans-literate",               u"",           R::HasDocument, K::Frame},
    {cmd::Print,               u"&Print...",                    u"Ctrl+P",     R::HasDocument, K::Frame, toolkit::Print},
    {cmd::PrintDirect,         u"Print Direct",                 u"",           R::HasDocument, K::Frame, toolkit::PrintDirect},
    {cmd::PrintPreview,        u"Print Pre&view",               u"",           R::HasDocument, K::Frame, toolkit::PrintPreview},
    {cmd::PageSetup,           u"Pa&ge Setup...",               u"",           R::HasDocument, K::Frame, toolkit::PageSetup},
    {cmd::JoinAndFormat,       u"Join And Format To Margin",    u"",           R::HasDocument, K::Frame},
    {cmd::FormatLongLines,     u"Format Long Lines To Margin",  u"",           R::HasDocument, K::Frame},
    {cmd::SortText,            u"Sort Text...",                 u"",           R::HasDocument, K::Frame},
    {cmd::LineNumbers,         u"Line Numbers",                 u"",           R::HasDocument, K::Frame, 0, Kind::Check},
    {cmd::ShowWhitespace,      u"Show Whitespace",              u"",           R::HasDocument, K::Frame, 0, Kind::Check},
    {cmd::OpenFileAtCaret,     u"Open file...",                 u"",           R::HasDocument, K::Frame},
    {cmd::CopyFileTo,          u"Copy This File To...",         u"",           R::HasDocument, K::Frame},
    {cmd::ActivateFindTool,    u"Activate Find Tool",           u"Ctrl+K",     R::Always,      K::Frame},
    {cmd::CopyToFindTool,      u"Copy To Find Tool",            u"",           R::HasDocument, K::Frame},
    {cmd::IncrementalSearch,   u"Incremental Search...",        u"",           R::HasDocument, K::Frame, 0, Kind::Check},
    {cmd::HelpLookup,          u"Search Language Extension Help", u"",         R::HasDocument, K::Frame},
    {cmd::ImageMapper,         u"Image Mapper...",              u"",           R::HasDocument, K::Frame},
    {cmd::GradientTextMaker,   u"Gradient Text Maker...",       u"",           R::HasDocument, K::Frame},
};

// Command prompts share their command's number as StrId. Each prompt is two parts split at '\n': a
// longer description, then a short name. The rows keyed by str:: ids are messages whose %1 is
// filled by FormatString1, as RunFind does. The PanePosition row uses %u fields; PositionPaneText
// builds the same shape by concatenation instead.
constexpr StringEntry kEditorStrings[] = {
    {StrId{cmd::Find.value},              u"Find the specified text\nFind"},
    {StrId{cmd::Replace.value},           u"Replace specific text with different text\nReplace"},
    {StrId{cmd::FindNext.value},          u"Finds the next occurence of the specified text\nFind Next"},
    {StrId{cmd::FindPrevious.value},      u"Finds the previous occurence of the specified text\nFind Previous"},
    {StrId{cmd::GoToLine.value},          u"Scrolls the contents and sets the cursor at the specified line\nGo to Line"},
    {StrId{cmd::WordWrap.value},          u"Toggles word-wrapping mode on/off\nWord Wrap"},
    {StrId{cmd::BookmarkList.value},      u"Edits and navigates bookmarks\nBookmark List"},
    {StrId{cmd::ToggleBookmark.value},    u"Sets or clears a bookmark at the cursor location\nToggle Bookmark"},
    {StrId{cmd::NextBookmark.value},      u"Scrolls the cursor to the next bookmark\nNext Bookmark"},
    {StrId{cmd::PreviousBookmark.value},  u"Scrolls the cursor to the previous bookmark\nPrevious Bookmark"},
    {StrId{cmd::Indent.value},            u"Indents the selected text\nIndent"},
    {StrId{cmd::Unindent.value},          u"Unindents the selected text\nUnindent"},
    {StrId{cmd::OemToAnsi.value},         u"Converts the selected text from OEM charset to ANSI\nOEM 2 ANSI"},
    {StrId{cmd::AnsiToOem.value},         u"Converts the selected text from ANSI charset to OEM\nANSI 2 OEM"},
    {StrId{cmd::TabsToSpaces.value},      u"Replaces tabs with proper number of spaces\nTabs To Spaces"},
    {StrId{cmd::SpacesToTabs.value},      u"Replaces spaces with proper number of tabs\nSpaces To Tabs"},
    {StrId{cmd::ToLower.value},           u"Makes the selection lowercase\nto lower"},
    {StrId{cmd::ToUpper.value},           u"Makes the selection uppercase\nTO UPPER"},
    {StrId{cmd::Capitalize.value},        u"Capitalizes the selection\nCapitalize"},
    {StrId{cmd::InvertCase.value},        u"Inverts the case of the selection\nInvert Case"},
    {StrId{cmd::DuplicateLine.value},     u"Duplicates the current line\nDuplicate Line"},
    {StrId{cmd::JoinLines.value},         u"Joins the selected lines\nJoin Lines"},
    {StrId{cmd::Transliterate.value},     u"Converts characters between english and local keyboard layouts (trans-literate)\nTrans-literate"},
    {StrId{cmd::Print.value},             u"Print the active document\nPrint"},
    {StrId{cmd::PrintDirect.value},       u"Print current document using system default printer\nPrint Direct"},
    {StrId{cmd::PrintPreview.value},      u"Display full pages\nPrint Preview"},
    {StrId{cmd::PageSetup.value},         u"Change the printing options\nPage Setup"},
    {StrId{cmd::JoinAndFormat.value},     u"Joins the lines and wraps them at the format margin\nJoin And Format To Margin"},
    {StrId{cmd::FormatLongLines.value},   u"Wraps the lines longer than the format margin\nFormat Long Lines To Margin"},
    {StrId{cmd::SortText.value},          u"Sorts selected text lines\nSort Text"},
    {StrId{cmd::LineNumbers.value},       u"Shows or hides line numbers\nLine Numbers"},
    {StrId{cmd::ShowWhitespace.value},    u"Shows or hides spaces and tabs\nShow Whitespace"},
    {StrId{cmd::OpenFileAtCaret.value},   u"Open this file\nOpen file"},
    {StrId{cmd::CopyFileTo.value},        u"Copies the file named at the cursor to a folder\nCopy This File To"},
    {StrId{cmd::ActivateFindTool.value},  u"Activates the Find Combobox Tool\nActivates Find Tool. Type text here and press \"Enter\"."},
    {StrId{cmd::CopyToFindTool.value},    u"Copies the selected text to the Find Tool\nCopy To Find Tool"},
    {StrId{cmd::IncrementalSearch.value}, u"Finds the text as you type it\nIncremental Search"},
    {StrId{cmd::HelpLookup.value},        u"Looks the term at the cursor up in the external help file\nSearch Language Extension Help"},
    {StrId{cmd::ImageMapper.value},       u"Invokes the Image Map wizard\nImage Mapper"},
    {StrId{cmd::GradientTextMaker.value}, u"Invokes the Gradient Text wizard\nGradient Text Maker"},
    {StrId{cmd::PanePosition.value},      u"\tLn %u:%u : Col %u"},
    {StrId{cmd::PaneCharCode.value},      u"AAAA."},
    {str::OpenFileFormat,                 u"Open file \"%1\""},
    {str::CopyFileFormat,                 u"Copy \"%1\" To..."},
    {str::At,                             u"at"},
    {str::BookmarkNotFound,               u"Couldn't find the bookmark"},
    {str::NotFound,                       u"Cannot find the string \"%1\""},
    {str::Wrapped,                        u"Passed the end of the document; continued from the start"},
    {str::WrappedBack,                    u"Passed the start of the document; continued from the end"},
    {str::InvalidPattern,                 u"The pattern \"%1\" is not valid"},
    {str::ReplacedCount,                  u"%1 occurrence(s) replaced"},
    {str::GoToLinePrompt,                 u"Line number (1 - %1):"},
    {str::NoBookmarks,                    u"There are no bookmarks in this document"},
    {str::NeedHelpFile,                   u"This feature requires that you specify an external help file in which Nimbra Editor will search for the language term. Would you like to specify the help file now?"},
};

// This is the same set of ids that Dispatch handles, so a command found by FindEditorCommandByName
// can always be run. Print, bookmark, view-toggle and helper commands are absent and fall through
// Dispatch as NotHandled.
constexpr EditorCommand kTextCommands[] = {
    {cmd::ToLower, u"ToLower"},
    {cmd::ToUpper, u"ToUpper"},
    {cmd::Capitalize, u"Capitalize"},
    {cmd::InvertCase, u"InvertCase"},
    {cmd::TabsToSpaces, u"TabsToSpaces"},
    {cmd::SpacesToTabs, u"SpacesToTabs"},
    {cmd::Indent, u"Indent"},
    {cmd::Unindent, u"Unindent"},
    {cmd::OemToAnsi, u"OemToAnsi"},
    {cmd::AnsiToOem, u"AnsiToOem"},
    {cmd::DuplicateLine, u"DuplicateLine"},
    {cmd::JoinLines, u"JoinLines"},
    {cmd::Transliterate, u"Transliterate"},
    {cmd::JoinAndFormat, u"JoinAndFormat"},
    {cmd::FormatLongLines, u"FormatLongLines"},
    {cmd::SortText, u"SortText"},
    {cmd::GoToLine, u"GoToLine"},
    {cmd::FindNext, u"FindNext"},
    {cmd::FindPrevious, u"FindPrevious"},
    {cmd::Replace, u"Replace"},
    {cmd::Find, u"Find"},
};
// clang-format on

std::u16string Normalised(std::u16string_view text)
{
    // Spaces, hyphens and underscores are dropped and the rest is lowercased. So "to-lower", "To
    // Lower" and "TO_LOWER" all become "tolower", which matches the row named "ToLower".
    std::u16string out;
    for (const char16_t c : text)
        if (c != u' ' && c != u'-' && c != u'_') out.push_back(ToLower(c));
    return out;
}

// A flag is true only for "1" or for "true" or "yes" in any case. A missing flag, or any other
// value such as "0", "on" or "", reads as false.
bool Flag(const EditorParams& params, std::string_view name)
{
    const auto it = params.find(name);
    return it != params.end()
        && (it->second == u"1" || EqualsNoCase(it->second, u"true") || EqualsNoCase(it->second, u"yes"));
}

// The pointer refers into the map and lasts as long as params is unchanged. Null means "absent",
// which RunFind keeps apart from an empty value. An empty "replace" deletes the matches, while a
// missing one asks for input.
const std::u16string* Param(const EditorParams& params, std::string_view name)
{
    const auto it = params.find(name);
    return it == params.end() ? nullptr : &it->second;
}

// The width passed to TabsToSpaces, SpacesToTabs and UnindentLine is kept within 1..16. A stored 0
// reads as 1 and a stored 40 reads as 16.
std::int32_t TabWidth(const ISettingsStore& settings)
{
    return std::clamp(Read(settings, keys::TabSize), 1, 16);
}

CodePage AnsiPage(const ISettingsStore& settings)
{
    // A number that CodePageFromNumber does not recognise falls back to kDefaultAnsiCodePage
    // instead of failing the conversion.
    return CodePageFromNumber(Read(settings, sharedkeys::AnsiCodePage)).value_or(kDefaultAnsiCodePage);
}

// The selection, or the word at the caret; nothing when there is neither.
std::optional<TEXTBAND> SelectionOrWord(const ITextBuffer& buffer)
{
    const auto sel = buffer.GetSel();
    if (!sel.Empty()) return sel.Band();
    return WordAt(buffer, sel.caret);
}

// Reported when a command has nothing to act on, such as no selection and no word at the caret. No
// edit has been made by then.
EditorResult Disabled()
{
    return EditorResult { EditorStatus::Disabled, {}, {} };
}

// Replaces a range and selects the new text when the range was the selection.
void ReplaceKeepingSelection(ITextBuffer& buffer, const TEXTBAND& band, std::u16string_view text)
{
    // The selection and the caret are read before ReplaceRange because the replacement moves them.
    // Without a selection, the caret's old position is put back.
    const bool wasSelected = !buffer.GetSel().Empty();
    const auto caret = buffer.Caret();
    // placed is the range the new text now covers, which can be longer or shorter than band.
    // Selecting it keeps exactly the converted text selected.
    const auto placed = buffer.ReplaceRange(band, text);
    if (wasSelected)
        buffer.SetSel(placed.Start(), placed.End());
    else
        buffer.SetSel(caret, caret);
}

template <typename F> EditorResult TransformText(ITextBuffer& buffer, F transform)
{
    const auto band = SelectionOrWord(buffer);
    if (!band) return Disabled();
    // The range is taken with "\n" between lines, so every transform sees the same line break
    // whatever the file uses.
    const auto text = buffer.GetTextRange(*band, u"\n");
    const auto changed = transform(text);
    // When the transform changes nothing, for example ToLower on text that is already lowercase,
    // no edit is made and the selection is not touched.
    if (changed != text) ReplaceKeepingSelection(buffer, *band, changed);
    return {};
}

// Replaces the selected lines, each by `transform(line)`; the lines stay selected when they were.
template <typename F> EditorResult TransformLines(ITextBuffer& buffer, F transform)
{
    const auto sel = buffer.GetSel();
    auto lines = buffer.GetSelectedLines();
    bool changed = false;
    for (auto& line : lines.lines) {
        auto next = transform(line);
        changed = changed || next != line;
        line = std::move(next);
    }
    // When no line changed, the buffer is not written and the selection stays as it was.
    if (!changed) return {};
    const auto placed = buffer.ReplaceLines(lines.first, lines.last, lines.lines);
    if (!sel.Empty())
        buffer.SetSel(TextPos { placed.startLine, 0 }, placed.End());
    else
        buffer.SetSel(buffer.Clamp(sel.caret), buffer.Clamp(sel.caret));
    return {};
}

// Lines first..last replaced by `lines`, all of them selected afterwards.
void ReplaceLinesSelected(
    ITextBuffer& buffer, std::int32_t first, std::int32_t last, const std::vector<std::u16string>& lines)
{
    // Shared by the format and sort commands. Whole lines are selected afterwards, from column 0
    // of the first replaced line to the end of the new text.
    const auto placed = buffer.ReplaceLines(first, last, lines);
    buffer.SetSel(TextPos { placed.startLine, 0 }, placed.End());
}

EditorResult DuplicateCaretLine(ITextBuffer& buffer)
{
    const auto caret = buffer.Caret();
    const auto text = buffer.LineText(caret.line);
    // Inserting "\n" plus the line's text at the end of the caret's line makes the copy the next
    // line. Example: caret at (3,5) on "hello world" inserts at (3,11) and moves to (4,5) on the
    // copy. Any selection is dropped.
    buffer.InsertAtPosition(TextPos { caret.line, buffer.LineLength(caret.line) }, u"\n" + text);
    buffer.SetSel(TextPos { caret.line + 1, caret.col }, TextPos { caret.line + 1, caret.col });
    return {};
}

EditorResult JoinSelectedLines(ITextBuffer& buffer)
{
    const auto sel = buffer.GetSel();
    std::int32_t first = sel.Start().line, last = sel.End().line;
    // Without a selection over several lines, the caret's line takes the next one.
    if (first == last) last = first + 1;
    if (last >= buffer.LineCount()) return Disabled();
    std::vector<std::u16string> lines;
    for (std::int32_t l = first; l <= last; ++l)
        lines.push_back(buffer.LineText(l));
    const auto joined = JoinLines(lines);
    const auto placed = buffer.ReplaceLines(first, last, std::vector<std::u16string> { joined });
    if (sel.Empty()) {
        // The caret goes to a column equal to the length of the first original line. Clamp keeps
        // that column inside the joined line.
        const TextPos at { placed.startLine, static_cast<std::int32_t>(lines.front().size()) };
        buffer.SetSel(buffer.Clamp(at), buffer.Clamp(at));
    } else {
        buffer.SetSel(TextPos { placed.startLine, 0 }, placed.End());
    }
    return {};
}

// The lines that Join And Format and Format Long Lines work on: from the smaller to the larger of the
// caret's and the anchor's lines, the last one included even when only part of it is selected.
EditorResult FormatToMargin(ITextBuffer& buffer, const ISettingsStore& settings, bool longOnly)
{
    const auto sel = buffer.GetSel();
    // The anchor and caret lines are used directly, so a selection ending at column 0 of a line
    // still includes that line. SortSelectedLines drops such a line.
    const std::int32_t first = std::min(sel.anchor.line, sel.caret.line);
    const std::int32_t last = std::max(sel.anchor.line, sel.caret.line);
    std::vector<std::u16string> lines;
    for (std::int32_t l = first; l <= last; ++l)
        lines.push_back(buffer.LineText(l));
    // A FormatMargin of 0 or less reads as 1, and anything above 100000 reads as 100000.
    const auto margin = std::clamp(Read(settings, keys::FormatMargin), 1, 100000);
    const auto formatted
        = longOnly ? FormatLongLinesToMargin(lines, margin) : FormatLinesToMargin(lines, margin);
    // The lines are replaced and selected whatever the result, with no check for an unchanged
    // text.
    ReplaceLinesSelected(buffer, first, last, formatted);
    return {};
}

EditorResult SortSelectedLines(
    ITextBuffer& buffer, const ISettingsStore& settings, const EditorParams& params)
{
    const auto* text = Param(params, "settings");
    // A "settings" parameter, when present, takes the place of the stored Settings/SortText string
    // for this one run.
    const auto sortSettings
        = ParseSortText(text ? std::u16string_view(*text) : Read(settings, keys::SortText));
    const auto sel = buffer.GetSel();
    const std::int32_t first = sel.Start().line;
    std::int32_t last = sel.End().line;
    if (sel.End().col == 0 && last > first) --last;
    // At least two lines must be selected. A single-line selection, or a buffer with fewer than
    // two lines, gives Disabled.
    if (first >= last || buffer.LineCount() < 2) return Disabled();
    std::vector<std::u16string> lines;
    for (std::int32_t l = first; l <= last; ++l)
        lines.push_back(buffer.LineText(l));
    ReplaceLinesSelected(buffer, first, last, SortLines(std::move(lines), sortSettings));
    return {};
}

FindOptions OptionsFrom(const EditorParams& params)
{
    FindOptions o;
    if (const auto* what = Param(params, "find")) o.what = *what;
    if (const auto* with = Param(params, "replace")) o.replaceWith = *with;
    o.matchCase = Flag(params, "case");
    o.wholeWord = Flag(params, "word");
    o.pattern = Flag(params, "pattern");
    o.inSelection = Flag(params, "selection");
    // Searching runs forward unless "backward" is set.
    o.forward = !Flag(params, "backward");
    // Wrap changes only when "wrap" is given, and then it is on for any value but "0". A missing
    // "wrap" keeps FindOptions' default.
    if (const auto* wrap = Param(params, "wrap")) o.wrap = *wrap != u"0";
    return o;
}

// The wrap message follows the search direction. NotFound and InvalidPattern put the search text
// into %1. Any other outcome gives an empty message.
std::u16string OutcomeMessage(const FindOptions& o, FindOutcome outcome)
{
    switch (outcome) {
    case FindOutcome::Wrapped:
        return std::u16string(EditorText(o.forward ? str::Wrapped : str::WrappedBack));
    case FindOutcome::NotFound:
        return FormatString1(EditorText(str::NotFound), o.what);
    case FindOutcome::InvalidPattern:
        return FormatString1(EditorText(str::InvalidPattern), o.what);
    default:
        return {};
    }
}

EditorResult RunFind(ITextBuffer& buffer, const EditorParams& params, CmdId id)
{
    auto o = OptionsFrom(params);
    // An empty search text asks the caller for the "find" field. This happens before anything
    // changes the selection.
    if (o.what.empty()) return EditorResult { EditorStatus::NeedsInput, {}, "find" };
    // FindPrevious always searches backward, whatever the "backward" parameter says. Find and
    // FindNext follow the parameter.
    if (id == cmd::FindPrevious) o.forward = false;
    std::optional<TEXTBAND> scope;
    // A search in the selection keeps the selected band as its scope. It then collapses the caret
    // to the band's start when going forward, or its end when going backward, so the search begins
    // at the scope's edge. Without a selection, "selection" is ignored and the whole document is
    // searched.
    if (o.inSelection && buffer.HasSelection()) {
        scope = buffer.GetSel().Band();
        const TextPos start = o.forward ? scope->Start() : scope->End();
        buffer.SetSel(start, start);
    }
    EditorResult result;
    if (id == cmd::Replace) {
        if (!Param(params, "replace")) return EditorResult { EditorStatus::NeedsInput, {}, "replace" };
        // The Replace command always replaces every match within the scope, not one at a time.
        const auto all = ReplaceAll(buffer, o, scope);
        // Both outcomes return early with their message. Only an invalid pattern also sets Failed;
        // a search with no match keeps the default status.
        if (all.outcome == FindOutcome::InvalidPattern || all.outcome == FindOutcome::NotFound) {
            result.message = OutcomeMessage(o, all.outcome);
            if (all.outcome == FindOutcome::InvalidPattern) result.status = EditorStatus::Failed;
            return result;
        }
        // Example message: "3 occurrence(s) replaced".
        result.message = FormatString1(EditorText(str::ReplacedCount), ToU16(all.count));
        return result;
    }
    const auto found = FindAndSelect(buffer, o, scope);
    result.message = OutcomeMessage(o, found.outcome);
    // A match, a wrap or no match at all keeps the default status. Only a pattern that cannot be
    // used reports Failed.
    if (found.outcome == FindOutcome::InvalidPattern) result.status = EditorStatus::Failed;
    return result;
}

EditorResult RunGoToLine(ITextBuffer& buffer, const EditorParams& params)
{
    const auto* text = Param(params, "line");
    // Without a "line" parameter, the caller is asked for the line number.
    if (!text) return EditorResult { EditorStatus::NeedsInput, {}, "line" };
    const auto line = ParseGoToLine(*text, buffer.LineCount());
    if (!line) return EditorResult { EditorStatus::Failed, u"Not a line number: " + *text, {} };
    // ParseGoToLine gives a 1-based line already clamped to the document, while GotoTextXY takes a
    // 0-based one. Example: "250" in a 100-line document gives 100, which becomes line index 99,
    // column 0.
    buffer.GotoTextXY(*line - 1, 0);
    return {};
}

EditorResult Dispatch(
    ITextBuffer& buffer, const ISettingsStore& settings, CmdId id, const EditorParams& params)
{
    // The tab width is read once per command, even for commands that do not use it.
    const auto tab = TabWidth(settings);
    if (id == cmd::ToLower || id == cmd::ToUpper || id == cmd::Capitalize || id == cmd::InvertCase) {
        const auto change = id == cmd::ToLower ? CaseChange::Lower
            : id == cmd::ToUpper               ? CaseChange::Upper
            : id == cmd::Capitalize            ? CaseChange::Capitalize
                                               : CaseChange::Invert;
        return TransformText(buffer, [change](const std::u16string& t) { return ChangeCase(t, change); });
    }
    if (id == cmd::Transliterate)
        return TransformText(buffer, [](const std::u16string& t) { return nw::documents::Transliterate(t); });
    if (id == cmd::OemToAnsi || id == cmd::AnsiToOem) {
        // The code page is read at run time, so a changed AnsiCodePage setting takes effect on the
        // next conversion. The lambda captures the page and the direction by value.
        const auto page = AnsiPage(settings);
        const bool toAnsi = id == cmd::OemToAnsi;
        return TransformText(buffer, [page, toAnsi](const std::u16string& t) {
            return toAnsi ? nw::documents::OemToAnsi(t, page) : nw::documents::AnsiToOem(t, page);
        });
    }
    if (id == cmd::TabsToSpaces)
        return TransformLines(
            buffer, [tab](const std::u16string& l) { return nw::documents::TabsToSpaces(l, tab); });
    if (id == cmd::SpacesToTabs)
        return TransformLines(
            buffer, [tab](const std::u16string& l) { return nw::documents::SpacesToTabs(l, tab); });
    if (id == cmd::Indent)
        return TransformLines(buffer, [](const std::u16string& l) { return IndentLine(l); });
    if (id == cmd::Unindent)
        return TransformLines(buffer, [tab](const std::u16string& l) { return UnindentLine(l, tab); });
    // Each remaining command goes to its own helper, which works on the buffer's current selection
    // or caret line.
    if (id == cmd::DuplicateLine) return DuplicateCaretLine(buffer);
    if (id == cmd::JoinLines) return JoinSelectedLines(buffer);
    if (id == cmd::JoinAndFormat) return FormatToMargin(buffer, settings, false);
    if (id == cmd::FormatLongLines) return FormatToMargin(buffer, settings, true);
    if (id == cmd::SortText) return SortSelectedLines(buffer, settings, params);
    if (id == cmd::GoToLine) return RunGoToLine(buffer, params);
    if (id == cmd::FindNext || id == cmd::FindPrevious || id == cmd::Find || id == cmd::Replace)
        return RunFind(buffer, params, id);
    // Any id outside the text commands is returned as NotHandled, leaving it to other handlers.
    return EditorResult { EditorStatus::NotHandled, {}, {} };
}

} // namespace

CommandTableView EditorCommands()
{
    return kEditorCommands;
}

StringTableView EditorStrings()
{
    return kEditorStrings;
}

std::u16string_view EditorText(StrId id) noexcept
{
    // Only kEditorStrings is searched, so ids from the other string tables are not found here.
    return TextIn(kEditorStrings, id);
}

std::span<const EditorCommand> TextEditorCommands() noexcept
{
    return kTextCommands;
}

// When the text parses as a number, only command ids are compared, with no fallback to names; a
// number that is no id gives nullptr. Otherwise the normalised names are compared, so "to upper"
// finds ToUpper.
const EditorCommand* FindEditorCommandByName(std::u16string_view text)
{
    std::int64_t number = 0;
    const bool numeric = ParseInt(text, number);
    const auto wanted = Normalised(text);
    for (const auto& c : kTextCommands) {
        if (numeric && c.id.value == number) return &c;
        if (!numeric && Normalised(c.name) == wanted) return &c;
    }
    return nullptr;
}

EditorResult RunEditorCommand(
    ITextBuffer& buffer, const ISettingsStore& settings, CmdId id, const EditorParams& params)
{
    try {
        // The UndoGroup spans the whole dispatch. Its scope ends on return, or when an exception
        // leaves the try block, before the catch runs.
        UndoGroup step(buffer);
        return Dispatch(buffer, settings, id, params);
    } catch (const std::exception& e) {
        // Only exceptions derived from std::exception become a Failed result, with what()
        // converted as ASCII. Other exceptions propagate.
        return EditorResult { EditorStatus::Failed, AsciiToUtf16(e.what()), {} };
    }
}

bool IsEditorCommandEnabled(const ITextBuffer& buffer, CmdId id)
{
    if (id == cmd::SortText) {
        // A selection that ends in column 0 does not take that line.
        const auto sel = buffer.GetSel();
        // This is the same last-line rule as SortSelectedLines. (2,0)-(5,0) gives last 4, so the
        // command is enabled. (2,3)-(3,0) gives last 2, so it is disabled.
        const auto last = sel.End().line - (sel.End().col == 0 && sel.End().line > sel.Start().line ? 1 : 0);
        return last > sel.Start().line;
    }
    if (id == cmd::JoinLines) {
        const auto sel = buffer.GetSel();
        // Enabled for a selection over several lines, or when a line follows the caret's. This
        // matches the Disabled test in JoinSelectedLines.
        return sel.End().line > sel.Start().line || sel.caret.line + 1 < buffer.LineCount();
    }
    // Every other id reports true here.
    return true;
}

std::u16string PositionPaneText(std::int32_t line, std::int32_t lineCount, std::int32_t column)
{
    // Example: (12, 340, 5) gives "\tLn 12:340 : Col 5".
    return u"\tLn " + ToU16(line) + u":" + ToU16(lineCount) + u" : Col " + ToU16(column);
}

std::u16string CharCodePaneText(char16_t code)
{
    constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string hex;
    unsigned value = code;
    // The loop builds uppercase hex with no leading zeros, one digit at a time from the lowest.
    // Because it is a do-while, code 0 still gives "0". Example: 0x00E9 gives "\tE9".
    do {
        hex.insert(hex.begin(), kDigits[value % 16]);
        value /= 16;
    } while (value != 0);
    return u"\t" + hex;
}

std::u16string AutoIndentText(std::u16string_view previousLine)
{
    // The new line takes exactly the leading indent of the previous line, copied as it is.
    return std::u16string(LeadingIndent(previousLine));
}

std::optional<std::int32_t> ParseGoToLine(std::u16string_view text, std::int32_t lineCount)
{
    std::int64_t value = 0;
    if (!ParseInt(TrimView(text), value)) return std::nullopt;
    // The value is parsed as 64-bit after trimming and is clamped before narrowing, so huge
    // numbers cannot wrap. A lineCount of 0 counts as 1. Examples: "0" and "-5" give 1, "999" in a
    // 120-line document gives 120, and "abc" gives nothing.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 1, std::max(lineCount, 1)));
}

} // namespace nw::documents
