// What the Find In Files dialog decides without a window: the start state of its boxes, the
// enabling rules of a click, validation, what Find stores, and the menu of pattern building blocks.
#pragma once

#include "search/core/FileSearchJob.h"
#include "search/core/FindInFilesSettings.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nw::search
{

// Control ids of the dialog (labels and buttons the rules name, too).
namespace ctl
{
inline constexpr int Browse = 1307; // "..." beside the folder box
inline constexpr int FindWhat = 1412; // "Find What:"
inline constexpr int FileTypes = 1413; // "In files/file types:"
inline constexpr int Folder = 1414; // "In Folder:"
inline constexpr int ActiveFileFolder = 1418; // "Look In Active File Folder"
inline constexpr int ProjectFiles = 1419; // "Look In Current Project Files"
inline constexpr int ActiveFile = 1420; // "Look In Active File"
inline constexpr int AllOpenFiles = 1421; // "Look In All Open Files"
inline constexpr int Subfolders = 1422; // "Look In Subfolders"
inline constexpr int WholeWords = 1424; // "Match Whole Words Only"
inline constexpr int RegularExpression = 1425; // "Regular Expression"
inline constexpr int FileTypesLabel = 1427;
inline constexpr int FolderLabel = 1428;
inline constexpr int ScopeLabel = 1429; // "Scope"
inline constexpr int OptionsLabel = 1430; // "Options"
inline constexpr int RegexMenu = 1431;
inline constexpr int Advanced = 1498; // "Advanced Search Features..."
} // namespace ctl

struct BoxState {
    bool enabled = true;
    bool checked = false;
    friend bool operator==(const BoxState&, const BoxState&) = default;
};

// The check boxes and the controls they switch. `locationEnabled` covers the file-type and folder
// boxes with their labels (1427, 1413, 1428, 1414) and the browse button 1307.
struct FindDialogState {
    BoxState allOpenFiles, activeFile, projectFiles, activeFileFolder, subfolders;
    BoxState matchCase, wholeWords, regularExpression;
    bool locationEnabled = true;
    friend bool operator==(const FindDialogState&, const FindDialogState&) = default;
};

// What the window knows when the dialog opens.
struct FindDialogEnvironment {
    bool hasActiveDocument = false;
    bool activeDocumentHasPath = false;
    bool projectOpen = false;
    bool projectHasElements = false; // the project finds an element for the name "*"
    std::u16string projectBasePath;
    std::u16string currentDirectory;
};

// The first step of every entry point (27016, 27018, 27031): while a run is active, choosing Find in
// Files only asks it to stop, and nothing opens (nullopt). Otherwise the dialog's copy of the record:
// a given text replaces the find text and turns the pattern option off; a given folder replaces the
// folders field.
[[nodiscard]] std::optional<FindInFilesSettings> OpenFindInFiles(SearchActivity& activity,
    const FindInFilesSettings& record, const std::optional<std::u16string>& text,
    const std::optional<std::u16string>& folder);

// Opens the dialog on `edited` (a copy of the record): the folder history gets the current folder
// when empty (and the folders field too when that is empty) and the project's base path, then the
// boxes take the record's state, the availability of the environment and the record's rules.
// A box that the environment leaves unavailable stays disabled whatever a rule says: the rules of
// "Look In All Open Files" would otherwise re-enable "Look In Active File Folder" with no document.
[[nodiscard]] FindDialogState StartFindDialog(FindInFilesSettings& edited, const FindDialogEnvironment& env);

// Applies the enabling rule of the box `controlId` after the user toggled it (its `checked` already
// holds the new state). Boxes without a rule change nothing.
void ClickBox(FindDialogState& state, int controlId, const FindDialogEnvironment& env);

// A combo box filled from a history: the entries, then the field when it is not one of them (and not
// empty); `selected` is the field's row, or npos when the box shows it only as edit text.
struct ComboFill {
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    std::vector<std::u16string> items;
    std::size_t selected = npos;
};
[[nodiscard]] ComboFill FillCombo(const std::vector<std::u16string>& history, std::u16string_view field);

// The message box text when Find cannot start: one line per failed condition ("Find What" empty,
// file types empty, neither folders nor a file scope, an invalid pattern), joined by line feeds.
// Reads the scope bits 1, 2, 4 and 8 from `state`.
[[nodiscard]] std::optional<std::u16string> ValidateFindDialog(
    const FindInFilesSettings& edited, const FindDialogState& state);

// Takes the boxes into `edited` (scope, case, words, pattern) and adds the three fields to their
// histories; the caller then makes `edited` the record and saves it.
void CommitFindDialog(FindInFilesSettings& edited, const FindDialogState& state);

// One entry of the menu of pattern building blocks (button 1431).
struct RegexBlock {
    std::u16string_view label;
    std::u16string_view text; // inserted in place of the find box's selection
    std::size_t caretFromEnd; // the caret lands this many characters before the end of `text`
};
[[nodiscard]] std::span<const RegexBlock> RegexBuildingBlocks();

// The find box after a block was chosen: `text` with [selStart, selEnd) replaced, and the caret.
struct InsertedBlock {
    std::u16string text;
    std::size_t caret = 0;
};
[[nodiscard]] InsertedBlock InsertBuildingBlock(
    std::u16string_view text, std::size_t selStart, std::size_t selEnd, const RegexBlock& block);

} // namespace nw::search
