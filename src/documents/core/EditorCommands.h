// The editor's own view commands (find and replace, go to line, bookmarks, line tools, case, sorting,
// printing, view switches): their numbers, rows, texts and settings, and the dispatcher that runs the
// text commands over any editor buffer, in the window and in nimbra-cli alike.
#pragma once

#include "base/core/CommandTable.h"
#include "base/core/Settings.h"
#include "base/core/StringTable.h"
#include "base/core/TextBuffer.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace nw::documents
{

namespace cmd
{
inline constexpr CmdId Find { 57636 };
inline constexpr CmdId Replace { 57641 };
inline constexpr CmdId FindNext { 30029 };
inline constexpr CmdId FindPrevious { 27102 };
inline constexpr CmdId GoToLine { 30031 };
inline constexpr CmdId WordWrap { 30278 };
inline constexpr CmdId BookmarkList { 30023 };
inline constexpr CmdId ToggleBookmark { 30043 };
inline constexpr CmdId NextBookmark { 30021 };
inline constexpr CmdId PreviousBookmark { 30022 };
inline constexpr CmdId Indent { 58371 };
inline constexpr CmdId Unindent { 58372 };
inline constexpr CmdId OemToAnsi { 30035 };
inline constexpr CmdId AnsiToOem { 30020 };
inline constexpr CmdId TabsToSpaces { 30040 };
inline constexpr CmdId SpacesToTabs { 30039 };
inline constexpr CmdId ToLower { 30041 };
inline constexpr CmdId ToUpper { 30042 };
inline constexpr CmdId Capitalize { 30024 };
inline constexpr CmdId InvertCase { 30032 };
inline constexpr CmdId DuplicateLine { 30028 };
inline constexpr CmdId JoinLines { 30033 };
inline constexpr CmdId Transliterate { 30044 };
inline constexpr CmdId Print { 57607 };
inline constexpr CmdId PrintDirect { 57608 };
inline constexpr CmdId PrintPreview { 57609 };
inline constexpr CmdId PageSetup { 57606 };
inline constexpr CmdId JoinAndFormat { 27013 };
inline constexpr CmdId FormatLongLines { 27014 };
inline constexpr CmdId SortText { 27017 };
inline constexpr CmdId LineNumbers { 30271 };
inline constexpr CmdId ShowWhitespace { 30701 };
inline constexpr CmdId OpenFileAtCaret { 30216 };
inline constexpr CmdId CopyFileTo { 30702 };
inline constexpr CmdId ActivateFindTool { 30101 };
inline constexpr CmdId CopyToFindTool { 27023 };
inline constexpr CmdId IncrementalSearch { 30037 };
inline constexpr CmdId ImageMapper { 27004 };
inline constexpr CmdId GradientTextMaker { 27006 };
inline constexpr CmdId HelpLookup { 30123 };
inline constexpr CmdId PanePosition { 59153 };
inline constexpr CmdId PaneCharCode { 59156 };
} // namespace cmd

// The toolkit ids of the commands whose numbers the toolkit can't take.
namespace toolkit
{
inline constexpr std::int32_t Find = 27100, Replace = 27101, Print = 27103, PrintDirect = 27104,
                              PrintPreview = 27105, PageSetup = 27106, Indent = 27107, Unindent = 27108;
}

namespace str
{
inline constexpr StrId OpenFileFormat { 30547 }; // Open file "%1"
inline constexpr StrId CopyFileFormat { 30564 }; // Copy "%1" To...
inline constexpr StrId At { 30557 };
inline constexpr StrId BookmarkNotFound { 30506 };
inline constexpr StrId NotFound { 27200 };
inline constexpr StrId Wrapped { 27201 };
inline constexpr StrId WrappedBack { 27202 };
inline constexpr StrId InvalidPattern { 27203 };
inline constexpr StrId ReplacedCount { 27204 };
inline constexpr StrId GoToLinePrompt { 27205 };
inline constexpr StrId NoBookmarks { 27206 };
inline constexpr StrId NeedHelpFile { 315 };
} // namespace str

namespace keys
{
inline constexpr SettingKey<std::u16string_view> SortText { u"Settings", u"SortText",
    u"1(1:0:0:0),2(0:0:0:0),3(0:0:0:0),(1:0)" };
// Enter keeps the indentation of the line it breaks.
inline constexpr SettingKey<std::int32_t> AutoIndent { u"View", u"AutoIndent", 1 };
// The right margin that Join And Format and Format Long Lines wrap at, in characters.
inline constexpr SettingKey<std::int32_t> FormatMargin { u"View", u"FormatMargin", 80 };
inline constexpr SettingKey<std::int32_t> TabSize { u"View", u"TabSize", 4 };
inline constexpr SettingKey<std::u16string_view> ExtHelpFile { u"Settings", u"ExtHelpFile", u"" };
// Find and Replace remember their last options between runs.
inline constexpr SettingKey<std::int32_t> FindMatchCase { u"FindReplace", u"MatchCase", 0 };
inline constexpr SettingKey<std::int32_t> FindWholeWord { u"FindReplace", u"WholeWord", 0 };
inline constexpr SettingKey<std::int32_t> FindPattern { u"FindReplace", u"Pattern", 0 };
inline constexpr SettingKey<std::int32_t> FindWrap { u"FindReplace", u"Wrap", 1 };
// Hover tips over colours ("#000080") and tag names.
inline constexpr SettingKey<std::int32_t> ColourTips { u"View", u"ColourTips", 1 };
inline constexpr SettingKey<std::int32_t> TagTips { u"View", u"TagTips", 1 };
// The process's current folder follows the active document.
inline constexpr SettingKey<std::int32_t> CurrentDirectoryFollowsDoc { u"Workspace",
    u"CurrentDirectoryFollowsDoc", 1 };
} // namespace keys

// The section of the find history that the find tools and the Find dialog share, and the dialog's
// own replace history.
inline constexpr std::u16string_view kFindHistorySection = u"FindComboBoxTool";
inline constexpr std::u16string_view kReplaceHistorySection = u"ReplaceHistory";

[[nodiscard]] CommandTableView EditorCommands();
[[nodiscard]] StringTableView EditorStrings();
[[nodiscard]] std::u16string_view EditorText(StrId id) noexcept;

// Parameters by name ("line", "find", "replace", "case", "word", "pattern", "selection", "backward").
using EditorParams = std::map<std::string, std::u16string, std::less<>>;

enum class EditorStatus : std::int32_t { Done = 0, NotHandled = 1, Disabled = 2, NeedsInput = 3, Failed = 4 };

struct EditorResult {
    EditorStatus status = EditorStatus::Done;
    std::u16string message; // a status-bar text, when the command has one
    std::string missingParam;
};

// A command that runs over the text alone, by number or by name ("ToUpper", "sort-text", "30042").
struct EditorCommand {
    CmdId id;
    std::u16string_view name;
};
[[nodiscard]] std::span<const EditorCommand> TextEditorCommands() noexcept;
[[nodiscard]] const EditorCommand* FindEditorCommandByName(std::u16string_view text);

// Runs one text command as one undo step. Sort Text reads its keys from `settings` (Settings/SortText),
// the format commands their margin. Never throws.
EditorResult RunEditorCommand(
    ITextBuffer& buffer, const ISettingsStore& settings, CmdId id, const EditorParams& params = {});

// The enable rule of a text command over this buffer.
[[nodiscard]] bool IsEditorCommandEnabled(const ITextBuffer& buffer, CmdId id);

// Pane 59153: "\tLn line:lines : Col column", all counted from 1.
[[nodiscard]] std::u16string PositionPaneText(std::int32_t line, std::int32_t lineCount, std::int32_t column);
// Pane 59156: a tab and the character's code in upper-case hexadecimal without leading zeros; "0" at a
// line's end.
[[nodiscard]] std::u16string CharCodePaneText(char16_t code);

// The indentation Enter gives the new line: that of the line the caret was on.
[[nodiscard]] std::u16string AutoIndentText(std::u16string_view previousLine);

// Line and column a Go to Line entry takes the caret to: the line clamped into 1..lineCount; nothing
// for a text that is not a number.
[[nodiscard]] std::optional<std::int32_t> ParseGoToLine(std::u16string_view text, std::int32_t lineCount);

} // namespace nw::documents
