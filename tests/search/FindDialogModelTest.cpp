// The Find In Files dialog without a window: start state, enabling rules, validation, commit and
// the building-block menu.
#include "search/core/FindDialogModel.h"

#include "base/core/Pattern.h"
#include "search/core/SearchStrings.h"

#include <gtest/gtest.h>

namespace
{

using namespace nw::search;

// Builds an environment where every box is possible: an active document with a path, an open
// project with elements and base path /proj, and current folder /home/u. Tests that need a box
// ruled out start from a default FindDialogEnvironment instead.
FindDialogEnvironment FullEnvironment()
{
    FindDialogEnvironment env;
    env.hasActiveDocument = true;
    env.activeDocumentHasPath = true;
    env.projectOpen = true;
    env.projectHasElements = true;
    env.projectBasePath = u"/proj";
    env.currentDirectory = u"/home/u";
    return env;
}

// StartFindDialog turns the stored scope flags and options into box states, and it may fill in the
// record's folder fields, so s is passed as a mutable record and inspected afterwards.
TEST(FindDialogStart, BoxesFollowTheRecordAndTheFolderHistoryGetsTheCurrentFolder)
{
    FindInFilesSettings s;
    s.scope = kScopeProjectFiles | kScopeSubfolders;
    s.matchCase = true;
    const FindDialogState state = StartFindDialog(s, FullEnvironment());
    EXPECT_TRUE(state.projectFiles.checked);
    EXPECT_TRUE(state.subfolders.checked);
    EXPECT_TRUE(state.matchCase.checked);
    EXPECT_FALSE(state.wholeWords.checked);
    // The folder fields stay enabled because neither all open files nor the active file is
    // checked.
    EXPECT_TRUE(state.locationEnabled);
    // An empty folder history takes the current folder, and so does an empty folders field; the
    // project's base path is appended.
    EXPECT_EQ(s.folderHistory, (std::vector<std::u16string> { u"/home/u", u"/proj" }));
    EXPECT_EQ(s.folders, u"/home/u");
}

// The base path /proj is not appended because "/PROJ" is already in the history, so that
// comparison ignores case. The typed folders field is also kept, and only the side effects on s
// matter here, so the returned state is discarded.
TEST(FindDialogStart, HistoryAndFieldAreKeptWhenPresentAndTheBasePathIsNotRepeated)
{
    FindInFilesSettings s;
    s.folders = u"/typed";
    s.folderHistory = { u"/PROJ", u"/old" };
    (void)StartFindDialog(s, FullEnvironment());
    EXPECT_EQ(s.folderHistory, (std::vector<std::u16string> { u"/PROJ", u"/old" }));
    EXPECT_EQ(s.folders, u"/typed");
}

// A default environment has no document and no project, so each box that needs one comes out both
// disabled and unchecked, even though the stored scope asked for it.
TEST(FindDialogStart, BoxesTheEnvironmentRulesOutAreDisabledAndCleared)
{
    FindInFilesSettings s;
    s.scope = kScopeActiveFile | kScopeActiveFileFolder | kScopeProjectFiles;
    FindDialogEnvironment env; // no document, no project
    const FindDialogState state = StartFindDialog(s, env);
    EXPECT_EQ(state.activeFile, (BoxState { false, false }));
    EXPECT_EQ(state.activeFileFolder, (BoxState { false, false }));
    EXPECT_EQ(state.projectFiles, (BoxState { false, false }));
    // All open files was not in the stored scope, so only its enabled flag is checked.
    EXPECT_FALSE(state.allOpenFiles.enabled);

    // A document without a path: all open files is possible, the active file and its folder are not.
    env.hasActiveDocument = true;
    // Only hasActiveDocument changes while activeDocumentHasPath stays false, and that difference
    // is what separates all open files from the two path-dependent boxes.
    const FindDialogState unsaved = StartFindDialog(s, env);
    EXPECT_TRUE(unsaved.allOpenFiles.enabled);
    EXPECT_FALSE(unsaved.activeFile.enabled);
    EXPECT_FALSE(unsaved.activeFileFolder.enabled);
}

// Boxes checked in the record impose their rules at start, just as the ClickBox cases do. All open
// files locks the folder location and clears subfolders, and the regular expression option clears
// and disables whole words.
TEST(FindDialogStart, StoredScopeAppliesTheRulesOfItsBoxes)
{
    FindInFilesSettings s;
    s.scope = kScopeAllOpenFiles | kScopeSubfolders;
    s.regularExpression = true;
    s.wholeWords = true;
    const FindDialogState state = StartFindDialog(s, FullEnvironment());
    EXPECT_TRUE(state.allOpenFiles.checked);
    EXPECT_FALSE(state.locationEnabled);
    EXPECT_EQ(state.subfolders, (BoxState { false, false }));
    EXPECT_EQ(state.wholeWords, (BoxState { false, false }));
    // The active file folder stays enabled because the full environment has a document with a
    // path.
    EXPECT_TRUE(state.activeFileFolder.enabled);
}

// With nothing open, the all open files box is cleared before its rule can apply, so the folder
// location and subfolders stay usable.
TEST(FindDialogStart, AStoredAllOpenFilesWithNothingOpenDoesNotLockTheFolderFields)
{
    FindInFilesSettings s;
    s.scope = kScopeAllOpenFiles | kScopeSubfolders;
    const FindDialogState state = StartFindDialog(s, FindDialogEnvironment {});
    EXPECT_EQ(state.allOpenFiles, (BoxState { false, false }));
    EXPECT_TRUE(state.locationEnabled);
    EXPECT_TRUE(state.subfolders.enabled);
}

TEST(FindDialogStart, AllOpenFilesDoesNotEnableTheActiveFolderWithoutAnActiveDocument)
{
    // The rule of "Look In All Open Files" enables "Look In Active File Folder" afterwards; without
    // an active document that box would lead only to a message about no open file.
    FindInFilesSettings s;
    s.scope = kScopeAllOpenFiles;
    FindDialogEnvironment env;
    // The default environment has no active document, so the active file folder stays disabled
    // even after the all open files rule has run.
    const FindDialogState state = StartFindDialog(s, env);
    EXPECT_FALSE(state.activeFileFolder.enabled);
}

// One row of the parameterised click test. The name becomes the instance's name suffix, box is a
// ctl identifier, and expected is the whole dialog state after checking that box, starting from
// Fresh().
struct ClickCase {
    const char* name;
    int box;
    bool checkedAfterClick;
    FindDialogState expected;
};

// Subfolders and whole words start checked, so any rule that clears them shows up as a difference
// in the expected state.
FindDialogState Fresh()
{
    FindDialogState s;
    s.subfolders.checked = true;
    s.activeFile.checked = false;
    s.wholeWords.checked = true;
    return s;
}

// Each case copies Fresh() and changes only what the rule touches: the clicked box becomes checked
// and the boxes it rules out become {false, false}. For example, checking the active file locks
// the location, subfolders and the active file folder, while checking the active file folder
// clears only the active file.
std::vector<ClickCase> ClickCases()
{
    std::vector<ClickCase> cases;
    {
        auto e = Fresh();
        e.allOpenFiles.checked = true;
        e.locationEnabled = false;
        e.subfolders = { false, false };
        cases.push_back({ "AllOpenFilesOn", ctl::AllOpenFiles, true, e });
    }
    {
        auto e = Fresh();
        e.activeFile.checked = true;
        e.locationEnabled = false;
        e.subfolders = { false, false };
        e.activeFileFolder = { false, false };
        cases.push_back({ "ActiveFileOn", ctl::ActiveFile, true, e });
    }
    {
        auto e = Fresh();
        e.activeFileFolder.checked = true;
        e.activeFile = { false, false };
        cases.push_back({ "ActiveFolderOn", ctl::ActiveFileFolder, true, e });
    }
    {
        auto e = Fresh();
        e.regularExpression.checked = true;
        e.wholeWords = { false, false };
        cases.push_back({ "RegexOn", ctl::RegularExpression, true, e });
    }
    {
        auto e = Fresh();
        e.projectFiles.checked = true;
        // Project files has no rule, so only its own checked flag differs from Fresh().
        cases.push_back({ "ProjectHasNoRule", ctl::ProjectFiles, true, e });
    }
    return cases;
}

class ClickBoxTest : public testing::TestWithParam<ClickCase>
{
};
// ClickBox is called after the box's checked flag has been set, as a checkbox event would deliver
// it, and it adjusts the other boxes from that new value.
TEST_P(ClickBoxTest, CheckingAppliesTheRuleAndUncheckingUndoesIt)
{
    const auto& c = GetParam();
    FindDialogState s = Fresh();
    // Maps the case's ctl identifier to the BoxState it flips. Project files is reached through
    // the default branch.
    const auto box = [&](FindDialogState& st) -> BoxState& {
        switch (c.box) {
        case ctl::AllOpenFiles:
            return st.allOpenFiles;
        case ctl::ActiveFile:
            return st.activeFile;
        case ctl::ActiveFileFolder:
            return st.activeFileFolder;
        case ctl::RegularExpression:
            return st.regularExpression;
        default:
            return st.projectFiles;
        }
    };
    box(s).checked = true;
    ClickBox(s, c.box, FullEnvironment());
    // The whole state is compared, so a box changed beyond what the rule covers fails the case.
    EXPECT_EQ(s, c.expected);
    // Unchecking enables what checking disabled; cleared boxes stay cleared.
    box(s).checked = false;
    // Unchecking enables again the boxes the rule disabled, but their checked flags are not
    // restored; for example, subfolders stays unchecked.
    ClickBox(s, c.box, FullEnvironment());
    EXPECT_TRUE(s.locationEnabled);
    EXPECT_TRUE(s.subfolders.enabled);
    EXPECT_TRUE(s.activeFile.enabled);
    EXPECT_TRUE(s.activeFileFolder.enabled);
    EXPECT_TRUE(s.wholeWords.enabled);
}
// The name lambda names each instance after its case's name instead of its index.
INSTANTIATE_TEST_SUITE_P(Rules, ClickBoxTest, testing::ValuesIn(ClickCases()),
    [](const auto& p) { return std::string(p.param.name); });

// Checking the active file after all open files clears all open files. The location stays disabled
// because the active file's own rule disables it as well.
TEST(ClickBox, AllOpenFilesAndActiveFileExcludeEachOther)
{
    FindDialogState s;
    s.allOpenFiles.checked = true;
    ClickBox(s, ctl::AllOpenFiles, FullEnvironment());
    s.activeFile.checked = true;
    ClickBox(s, ctl::ActiveFile, FullEnvironment());
    EXPECT_FALSE(s.allOpenFiles.checked);
    EXPECT_FALSE(s.locationEnabled);
}

// The lookup ignores case, so "b" selects "B" at index 1 and leaves the list unchanged. "c" is
// appended with npos selected, so it shows as edit text, and an empty field adds nothing.
TEST(FillCombo, TheFieldIsSelectedWhenListedOtherwiseAddedAsEditText)
{
    const std::vector<std::u16string> history { u"a", u"B" };
    EXPECT_EQ(FillCombo(history, u"b").selected, 1u);
    EXPECT_EQ(FillCombo(history, u"b").items, history);
    const ComboFill added = FillCombo(history, u"c");
    EXPECT_EQ(added.items, (std::vector<std::u16string> { u"a", u"B", u"c" }));
    EXPECT_EQ(added.selected, ComboFill::npos);
    EXPECT_EQ(FillCombo(history, u"").items, history);
}

// expected holds the message lines joined by newlines, in a fixed order: find text, file mask,
// location, pattern.
struct ValidateCase {
    const char* name;
    std::u16string_view what, types, folders;
    bool scopeBox, regex;
    std::u16string_view expected; // empty: acceptable
};
// Either a folder or a checked scope box satisfies the location line. The pattern is compiled only
// when the regular expression box is checked and the find text is not empty, so "(a" passes
// without the option and an empty text with the option gives only the empty-field line.
const ValidateCase kValidateCases[] = {
    { "AllEmpty", u"", u"", u"", false, false,
        u"The \"Find What\" field is empty.\nThe \"File Mask\" field is empty.\nThe search location or scope "
        u"is not specified." },
    { "NoLocation", u"x", u"*.*", u"", false, false, u"The search location or scope is not specified." },
    { "ScopeInsteadOfFolder", u"x", u"*.*", u"", true, false, u"" },
    { "FolderOnly", u"x", u"*.*", u"/w", false, false, u"" },
    { "InvalidPattern", u"(a", u"*.*", u"/w", false, true, u"The regular expression is invalid." },
    { "PatternNotCheckedWithoutTheOption", u"(a", u"*.*", u"/w", false, false, u"" },
    { "EmptyPatternIsOnlyEmpty", u"", u"*.*", u"/w", false, true, u"The \"Find What\" field is empty." },
    { "EveryLineInOrder", u"(", u"", u"", false, true,
        u"The \"File Mask\" field is empty.\nThe search location or scope is not specified.\nThe regular "
        u"expression is invalid." },
};
class ValidateTest : public testing::TestWithParam<ValidateCase>
{
};
TEST_P(ValidateTest, Lines)
{
    const auto& c = GetParam();
    FindInFilesSettings s;
    s.findText = c.what;
    s.fileTypes = c.types;
    s.folders = c.folders;
    // The project files box stands in for any scope box here, and the rest of the state keeps its
    // defaults.
    FindDialogState state;
    state.projectFiles.checked = c.scopeBox;
    state.regularExpression.checked = c.regex;
    // When a message is expected, value_or yields "(accepted)" so that an unexpected acceptance
    // appears as a readable mismatch.
    const auto problem = ValidateFindDialog(s, state);
    if (c.expected.empty())
        EXPECT_FALSE(problem.has_value());
    else
        EXPECT_EQ(problem.value_or(u"(accepted)"), c.expected);
}
INSTANTIATE_TEST_SUITE_P(Rules, ValidateTest, testing::ValuesIn(kValidateCases),
    [](const auto& p) { return std::string(p.param.name); });

// CommitFindDialog rebuilds the scope from the checked boxes alone, copies the option flags, and
// adds each field to its history. "needle" is not added to the find history because "NEEDLE" is
// already there, the same case-blind match the folder history uses.
TEST(CommitFindDialog, TakesTheBoxesAndAddsTheFieldsToTheirHistories)
{
    FindInFilesSettings s;
    s.findText = u"needle";
    s.fileTypes = u"*.txt";
    s.folders = u"/w";
    s.findHistory = { u"NEEDLE", u"older" };
    s.scope = kScopeActiveFile; // replaced by the boxes
    FindDialogState state;
    state.subfolders.checked = true;
    state.activeFileFolder.checked = true;
    state.matchCase.checked = true;
    state.regularExpression.checked = true;
    CommitFindDialog(s, state);
    EXPECT_EQ(s.scope, kScopeSubfolders | kScopeActiveFileFolder);
    EXPECT_TRUE(s.matchCase);
    EXPECT_FALSE(s.wholeWords);
    EXPECT_TRUE(s.regularExpression);
    EXPECT_EQ(s.findHistory, (std::vector<std::u16string> { u"NEEDLE", u"older" }));
    EXPECT_EQ(s.filterHistory, (std::vector<std::u16string> { u"*.txt" }));
    EXPECT_EQ(s.folderHistory, (std::vector<std::u16string> { u"/w" }));
}

// caretFromEnd counts characters back from the end of the inserted text, so it can be at most the
// text's length. For "[]" inserted after "ab" the caret ends at 3, which means caretFromEnd is 1.
TEST(RegexBuildingBlocks, EachBlockHasALabelAndTheCaretLandsInsideBrackets)
{
    ASSERT_FALSE(RegexBuildingBlocks().empty());
    for (const auto& block : RegexBuildingBlocks()) {
        EXPECT_LE(block.caretFromEnd, block.text.size())
            << std::string(block.label.begin(), block.label.end());
        EXPECT_FALSE(block.label.empty());
    }
    // The test relies on the menu having a block whose text is exactly "[]", and the first such
    // block is used.
    const auto& brackets = *std::find_if(RegexBuildingBlocks().begin(), RegexBuildingBlocks().end(),
        [](const auto& b) { return b.text == u"[]"; });
    // The selection "xyz" of "abxyzc" is replaced; the caret goes between the brackets.
    const InsertedBlock r = InsertBuildingBlock(u"abxyzc", 2, 5, brackets);
    EXPECT_EQ(r.text, u"ab[]c");
    EXPECT_EQ(r.caret, 3u);
    // A selection past the end is clamped rather than trusted.
    const InsertedBlock end = InsertBuildingBlock(u"ab", 7, 9, brackets);
    // Both ends lie beyond the two-character text and are clamped to 2, so the block is appended
    // and the caret lands at 2 + 2 - 1 = 3.
    EXPECT_EQ(end.text, u"ab[]");
    EXPECT_EQ(end.caret, 3u);
}

} // namespace

namespace
{

using namespace nw::search;

// OpenFindInFiles returns the settings the dialog should show, or nothing while a search runs, in
// which case it asks the activity to cancel.
TEST(OpenFindInFiles, ARunningSearchIsCancelledAndNoDialogOpens)
{
    SearchActivity activity;
    FindInFilesSettings record;
    record.findText = u"old";
    record.folders = u"/old";
    record.regularExpression = true;

    // A selected text replaces the find text and turns the pattern option off; a folder replaces
    // the folders field.
    const auto fromSelection = OpenFindInFiles(activity, record, u"picked", std::nullopt);
    ASSERT_TRUE(fromSelection.has_value());
    EXPECT_EQ(fromSelection->findText, u"picked");
    EXPECT_FALSE(fromSelection->regularExpression);
    // The second call still sees the original text and pattern option, so the first call did not
    // change record.
    EXPECT_EQ(fromSelection->folders, u"/old");
    const auto fromExplorer = OpenFindInFiles(activity, record, std::nullopt, u"/clicked");
    EXPECT_EQ(fromExplorer->findText, u"old");
    EXPECT_TRUE(fromExplorer->regularExpression);
    EXPECT_EQ(fromExplorer->folders, u"/clicked");

    // TryStart marks a run as active, and from then on OpenFindInFiles cancels instead of opening.
    ASSERT_TRUE(activity.TryStart());
    EXPECT_FALSE(OpenFindInFiles(activity, record, std::nullopt, std::nullopt).has_value());
    EXPECT_TRUE(activity.CancelRequested());
    // Asking again while the run winds down still opens nothing.
    EXPECT_FALSE(OpenFindInFiles(activity, record, std::nullopt, std::nullopt).has_value());
}

// AppendHitLine writes the line that the output pane's navigation pattern parses. The path
// contains a space, which shows the file group does not stop at blanks.
TEST(SearchTool, TheNavigationPatternFindsFileLineAndColumnOfAHitLine)
{
    const auto pattern = nw::Pattern::Compile(kSearchLinePattern);
    ASSERT_TRUE(pattern.has_value());
    std::u16string line;
    AppendHitLine(line, u"/w/a b.htm", 12, 3, u"if (x) y;");
    nw::PatternMatch m;
    ASSERT_TRUE(pattern->FindFirst(line, 0, nw::PatternMatch::npos, true, m));
    // Extracts match group g using the start and end offsets the pattern recorded.
    const auto group = [&](int g) { return line.substr(m.start[g], m.end[g] - m.start[g]); };
    // The tool's groups 0, 1, 2 are the pattern's first three.
    EXPECT_EQ(group(kSearchFileGroup + 1), u"/w/a b.htm");
    EXPECT_EQ(group(kSearchLineGroup + 1), u"12");
    EXPECT_EQ(group(kSearchColumnGroup + 1), u"3");
}

} // namespace
