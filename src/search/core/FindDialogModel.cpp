// The Find In Files dialog's decisions: start state, enabling rules, validation and commit.
#include "search/core/FindDialogModel.h"

#include "base/core/Pattern.h"
#include "base/core/Utf16.h"
#include "search/core/FileMask.h"
#include "search/core/SearchStrings.h"

#include <algorithm>

namespace nw::search
{
namespace
{

// Unchecks as well as disables, so a box the environment forbids never carries a checked state
// into the scope bits that CommitFindDialog builds.
void Disable(BoxState& box)
{
    box.enabled = false;
    box.checked = false;
}

// Steps 5 and 6 of the start: what the environment allows at all.
void ApplyAvailability(FindDialogState& s, const FindDialogEnvironment& env)
{
    // The project box needs an open project that also has elements; missing either one clears it.
    if (!(env.projectOpen && env.projectHasElements)) Disable(s.projectFiles);
    // Both active-file boxes depend on a document that has a path on disk; a document without a
    // path clears both.
    if (!(env.hasActiveDocument && env.activeDocumentHasPath)) {
        Disable(s.activeFile);
        Disable(s.activeFileFolder);
    }
    // Cleared as well as disabled: a stored "Look In All Open Files" would otherwise keep the folder
    // fields disabled by its rule, with a box the user cannot uncheck and no document to search.
    if (!env.hasActiveDocument) Disable(s.allOpenFiles);
}

// Applies the exclusion rule of one box from its current checked value; ids without a rule leave
// the state unchanged.
void ApplyRule(FindDialogState& s, int controlId)
{
    switch (controlId) {
    case ctl::AllOpenFiles: {
        const bool on = s.allOpenFiles.checked;
        s.locationEnabled = !on;
        s.subfolders.enabled = !on;
        if (on) {
            s.activeFile.checked = false;
            s.subfolders.checked = false;
        }
        // Enabled whether the rule turns on or off, which undoes a disable from the ActiveFile
        // rule; ApplyAvailability afterwards clears it again when the document has no path.
        s.activeFileFolder.enabled = true;
        break;
    }
    // Checking the active file excludes every other location: the folder field, subfolders and the
    // active-file folder are disabled and unchecked, and All Open Files is unchecked but stays
    // enabled.
    case ctl::ActiveFile: {
        const bool on = s.activeFile.checked;
        s.locationEnabled = !on;
        s.subfolders.enabled = !on;
        s.activeFileFolder.enabled = !on;
        if (on) {
            s.allOpenFiles.checked = false;
            s.subfolders.checked = false;
            s.activeFileFolder.checked = false;
        }
        break;
    }
    // The active file and its folder exclude each other: checking the folder disables and unchecks
    // the file box.
    case ctl::ActiveFileFolder:
        s.activeFile.enabled = !s.activeFileFolder.checked;
        if (s.activeFileFolder.checked) s.activeFile.checked = false;
        break;
    // Whole words apply to plain text only, so the regular-expression box disables and unchecks
    // it.
    case ctl::RegularExpression:
        s.wholeWords.enabled = !s.regularExpression.checked;
        if (s.regularExpression.checked) s.wholeWords.checked = false;
        break;
    default:
        break;
    }
}

bool ContainsNoCase(const std::vector<std::u16string>& list, std::u16string_view entry)
{
    return std::any_of(list.begin(), list.end(), [&](const auto& e) { return EqualsNoCase(e, entry); });
}

} // namespace

// While a search is running, opening only requests its cancellation and returns nothing. Otherwise
// it returns a copy of the stored settings with any given text and folder put in.
std::optional<FindInFilesSettings> OpenFindInFiles(SearchActivity& activity,
    const FindInFilesSettings& record, const std::optional<std::u16string>& text,
    const std::optional<std::u16string>& folder)
{
    if (!activity.IsIdle()) {
        activity.RequestCancel();
        return std::nullopt;
    }
    FindInFilesSettings copy = record;
    if (text) {
        copy.findText = *text;
        // Given text is taken as literal text, so the regular-expression option is cleared for it.
        copy.regularExpression = false;
    }
    if (folder) copy.folders = *folder;
    return copy;
}

FindDialogState StartFindDialog(FindInFilesSettings& edited, const FindDialogEnvironment& env)
{
    FindDialogState s;
    s.allOpenFiles.checked = (edited.scope & kScopeAllOpenFiles) != 0;
    s.activeFile.checked = (edited.scope & kScopeActiveFile) != 0;
    s.projectFiles.checked = (edited.scope & kScopeProjectFiles) != 0;
    s.activeFileFolder.checked = (edited.scope & kScopeActiveFileFolder) != 0;
    s.subfolders.checked = (edited.scope & kScopeSubfolders) != 0;
    s.matchCase.checked = edited.matchCase;
    s.wholeWords.checked = edited.wholeWords;
    s.regularExpression.checked = edited.regularExpression;

    // The current directory seeds only an empty history, and it fills the folder field only when
    // that field is empty too.
    if (edited.folderHistory.empty() && !env.currentDirectory.empty()) {
        edited.folderHistory.push_back(env.currentDirectory);
        if (edited.folders.empty()) edited.folders = env.currentDirectory;
    }
    // The project base path is added once, compared without case, so reopening the dialog does not
    // duplicate it.
    if (env.projectOpen && !env.projectBasePath.empty()
        && !ContainsNoCase(edited.folderHistory, env.projectBasePath))
        edited.folderHistory.push_back(env.projectBasePath);

    // Availability comes first so the rules read boxes already cleared: a stored ActiveFile scope
    // with no document is unchecked here, and its rule then sees it off and re-enables the folder
    // field.
    ApplyAvailability(s, env);
    if (edited.scope & kScopeAllOpenFiles) ApplyRule(s, ctl::AllOpenFiles);
    if (edited.scope & kScopeActiveFile) ApplyRule(s, ctl::ActiveFile);
    if (edited.scope & kScopeActiveFileFolder) ApplyRule(s, ctl::ActiveFileFolder);
    if (edited.regularExpression) ApplyRule(s, ctl::RegularExpression);
    // Applied again because a rule can re-enable a box, as the AllOpenFiles rule does with the
    // active-file folder box even when there is no document path.
    ApplyAvailability(s, env);
    return s;
}

void ClickBox(FindDialogState& state, int controlId, const FindDialogEnvironment& env)
{
    // The rule runs before availability, so a rule can never leave enabled a box that the
    // environment forbids.
    ApplyRule(state, controlId);
    ApplyAvailability(state, env);
}

// Selects the first history entry equal to the field, ignoring case. For example, history
// {"a","B"} with field "b" selects 1. With no match, a non-empty field is appended as an extra
// item and the selection stays npos.
ComboFill FillCombo(const std::vector<std::u16string>& history, std::u16string_view field)
{
    ComboFill fill { history, ComboFill::npos };
    for (std::size_t i = 0; i < history.size(); ++i)
        if (EqualsNoCase(history[i], field)) {
            fill.selected = i;
            return fill;
        }
    if (!field.empty()) fill.items.emplace_back(field);
    return fill;
}

std::optional<std::u16string> ValidateFindDialog(
    const FindInFilesSettings& edited, const FindDialogState& state)
{
    // A folder is required only when no scope box is checked; subfolders alone does not count as a
    // location.
    const bool anyScope = state.allOpenFiles.checked || state.activeFile.checked || state.projectFiles.checked
        || state.activeFileFolder.checked;
    std::u16string message;
    const auto addLine = [&message](StrId id) {
        if (!message.empty()) message += u'\n';
        message += LoadStr(id);
    };
    // The strings are registered before addLine loads any of them.
    RegisterSearchStrings();
    if (edited.findText.empty()) addLine(str::FindWhatEmpty);
    if (edited.fileTypes.empty()) addLine(str::FileMaskEmpty);
    if (edited.folders.empty() && !anyScope) addLine(str::NoLocation);
    // Every failing check adds its own line, so one message can report an empty find text and a
    // bad pattern together.
    if (state.regularExpression.checked && !Pattern::Compile(edited.findText)) addLine(str::InvalidRegex);
    if (message.empty()) return std::nullopt;
    return message;
}

// Scope bits are rebuilt from the checked values alone, and each history list receives the text
// now in its field.
void CommitFindDialog(FindInFilesSettings& edited, const FindDialogState& state)
{
    std::uint32_t scope = 0;
    if (state.allOpenFiles.checked) scope |= kScopeAllOpenFiles;
    if (state.activeFile.checked) scope |= kScopeActiveFile;
    if (state.projectFiles.checked) scope |= kScopeProjectFiles;
    if (state.activeFileFolder.checked) scope |= kScopeActiveFileFolder;
    if (state.subfolders.checked) scope |= kScopeSubfolders;
    edited.scope = scope;
    edited.matchCase = state.matchCase.checked;
    edited.wholeWords = state.wholeWords.checked;
    edited.regularExpression = state.regularExpression.checked;
    AddToHistory(edited.findHistory, edited.findText);
    AddToHistory(edited.filterHistory, edited.fileTypes);
    AddToHistory(edited.folderHistory, edited.folders);
}

namespace
{

// The dialect's building blocks (see Pattern.h); the caret goes inside a pair of brackets.
constexpr RegexBlock kRegexBlocks[] = {
    { u"Any character", u".", 0 },
    { u"Character in range", u"[]", 1 },
    { u"Character not in range", u"[^]", 1 },
    { u"Beginning of line", u"^", 0 },
    { u"End of line", u"$", 0 },
    { u"Tagged expression", u"()", 1 },
    { u"Group", u"{}", 1 },
    { u"Or", u"|", 0 },
    { u"Zero or one", u"?", 0 },
    { u"Zero or more", u"*", 0 },
    { u"One or more", u"+", 0 },
    { u"Zero or more, shortest", u"@", 0 },
    { u"One or more, shortest", u"#", 0 },
    { u"Whitespace", u"\\s", 0 },
    { u"Not whitespace", u"\\S", 0 },
    { u"Word character", u"\\w", 0 },
    { u"Not a word character", u"\\W", 0 },
    { u"Digit", u"\\d", 0 },
    { u"Not a digit", u"\\D", 0 },
    { u"Tab", u"\\t", 0 },
    { u"Hexadecimal character code", u"\\x", 0 },
};

} // namespace

std::span<const RegexBlock> RegexBuildingBlocks()
{
    return kRegexBlocks;
}

// Clamping turns a reversed or out-of-range selection into an insertion point at selStart.
InsertedBlock InsertBuildingBlock(
    std::u16string_view text, std::size_t selStart, std::size_t selEnd, const RegexBlock& block)
{
    selStart = std::min(selStart, text.size());
    selEnd = std::clamp(selEnd, selStart, text.size());
    InsertedBlock result;
    result.text.reserve(text.size() + block.text.size());
    result.text.append(text.substr(0, selStart));
    result.text.append(block.text);
    result.text.append(text.substr(selEnd));
    // Example: for text "ab", selection 1..1 and block "[]" with caretFromEnd 1, the result is
    // "a[]b" with caret 1+2-1=2, between the brackets. The min keeps the caret from passing the
    // block's start.
    result.caret = selStart + block.text.size() - std::min(block.caretFromEnd, block.text.size());
    return result;
}

} // namespace nw::search
