// The Find In Files dialog through its real controls: start state, the boxes' rules, validation and
// what Find keeps, the building blocks at the find box's selection.
#include "search/ui/FindInFilesDialog.h"

#include "base/ui/WxString.h"
#include "support/WxTestEnvironment.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{

using namespace nw;
using namespace nw::search;
using namespace nw::search::ui;
using nw::ui::FromWx;

// An environment in which every scope box can be enabled: an active document with a path, an open
// project with elements, and a current folder. DialogHolder uses it unless a test passes its own.
FindDialogEnvironment FullEnvironment()
{
    FindDialogEnvironment env;
    env.hasActiveDocument = true;
    env.activeDocumentHasPath = true;
    env.projectOpen = true;
    env.projectHasElements = true;
    env.currentDirectory = u"/srv/site";
    return env;
}

wxCheckBox* Box(wxDialog& dialog, int id)
{
    // wxDynamicCast gives null when the id is missing or the window is not a check box, so callers
    // that dereference the result rely on the id naming a check box.
    return wxDynamicCast(dialog.FindWindow(id), wxCheckBox);
}

// What a mouse click does: the box toggles, then its handler runs.
void Click(wxDialog& dialog, int id)
{
    wxCheckBox* box = Box(dialog, id);
    // ASSERT_NE in a void helper returns from Click only, not from the calling test, so the test
    // goes on after a missing box.
    ASSERT_NE(box, nullptr) << id;
    box->SetValue(!box->GetValue());
    wxCommandEvent event(wxEVT_CHECKBOX, id);
    event.SetEventObject(box);
    // The event's int carries the box's new state as 1 or 0, as wx sets it for a real click, so
    // handlers that read the event rather than the box see the same value.
    event.SetInt(box->GetValue() ? 1 : 0);
    box->GetEventHandler()->ProcessEvent(event);
}

// The dialog is a top-level window: Destroy, never delete, once a test is done with it.
struct DialogHolder {
    // The problem reporter is installed right after construction so validation reports land in
    // `reports` instead of reaching the user; the lambda captures `this`, so the reports go to
    // this holder's vector for as long as the dialog lives.
    explicit DialogHolder(FindInFilesSettings record, const FindDialogEnvironment& env = FullEnvironment())
        : dialog(new FindInFilesDialog(nullptr, std::move(record), env))
    {
        dialog->SetProblemReporter([this](const wxString& text) { reports.push_back(FromWx(text)); });
    }
    ~DialogHolder() { dialog->Destroy(); }
    // Lets tests call dialog members as `dialog->...`, while `dialog.dialog` gives the raw pointer
    // that the helpers taking a wxDialog& need.
    FindInFilesDialog* operator->() const { return dialog; }
    FindInFilesDialog* dialog;
    std::vector<std::u16string> reports;
};

TEST(FindInFilesDialog, StartsFromTheRecordTheHistoriesAndTheEnvironment)
{
    FindInFilesSettings record;
    record.findText = u"BETA"; // listed in other letter case: the listed entry is selected
    record.findHistory = { u"alpha", u"beta" };
    record.fileTypes = u"*.zz"; // not listed: added and shown as the edit text
    record.filterHistory = { u"*.htm", u"*.css" };
    record.regularExpression = true;
    record.wholeWords = true;
    record.scope = kScopeAllOpenFiles; // stored, but there is nothing open now
    // Only the current folder is set, so the disabled scope boxes expected below rely on the other
    // environment flags staying at their defaults.
    FindDialogEnvironment nothingOpen;
    nothingOpen.currentDirectory = u"/srv/site";
    DialogHolder dialog(record, nothingOpen);

    EXPECT_EQ(dialog->FindWhatBox()->GetCount(), 2u);
    EXPECT_EQ(dialog->FindWhatBox()->GetSelection(), 1);
    EXPECT_EQ(dialog->FindWhatBox()->GetValue(), "beta");
    // The filter history holds two entries, so the unlisted mask is appended at index 2 and the
    // count becomes 3.
    EXPECT_EQ(dialog->FileTypesBox()->GetCount(), 3u);
    EXPECT_EQ(dialog->FileTypesBox()->GetString(2), "*.zz");
    EXPECT_EQ(dialog->FileTypesBox()->GetValue(), "*.zz");
    // An empty folder history and field take the current folder.
    EXPECT_EQ(dialog->FolderBox()->GetValue(), "/srv/site");

    // No document and no project: the boxes that need them are unavailable.
    for (int id : { ctl::AllOpenFiles, ctl::ActiveFile, ctl::ActiveFileFolder, ctl::ProjectFiles })
        EXPECT_FALSE(Box(*dialog.dialog, id)->IsEnabled()) << id;
    // The stored All Open Files scope is unchecked as well as disabled, so the folder and
    // subfolder controls stay available.
    EXPECT_FALSE(Box(*dialog.dialog, ctl::AllOpenFiles)->GetValue());
    EXPECT_TRUE(dialog->FolderBox()->IsEnabled());
    EXPECT_TRUE(Box(*dialog.dialog, ctl::Subfolders)->IsEnabled());
    // The pattern option's rule is applied at the start.
    EXPECT_TRUE(Box(*dialog.dialog, ctl::RegularExpression)->GetValue());
    // Whole words ends up disabled and unchecked although the record had it on, because the record
    // also turns on regular expressions.
    EXPECT_FALSE(Box(*dialog.dialog, ctl::WholeWords)->IsEnabled());
    EXPECT_FALSE(Box(*dialog.dialog, ctl::WholeWords)->GetValue());
}

// One row of the parameterized rule test: the check box that is clicked and what checking it must
// do to the other controls.
struct RuleCase {
    int box;
    std::vector<int> disabled; // while the box is checked; enabled again when it is unchecked
    std::vector<int> cleared; // by checking the box
};
// The ids of the file-mask and folder controls and the Browse button, which a scope covering whole
// files disables; Location appends further ids after them.
const int kLocation[] = { ctl::FileTypesLabel, ctl::FileTypes, ctl::FolderLabel, ctl::Folder, ctl::Browse };
std::vector<int> Location(std::initializer_list<int> more)
{
    std::vector<int> ids(std::begin(kLocation), std::end(kLocation));
    ids.insert(ids.end(), more);
    return ids;
}
// For example, Active File disables the location controls, Subfolders and Active File Folder, and
// clears Subfolders; Project Files disables nothing, so its row only checks that clicking twice
// leaves everything enabled.
const RuleCase kRuleCases[] = {
    { ctl::AllOpenFiles, Location({ ctl::Subfolders }), { ctl::Subfolders } },
    { ctl::ActiveFile, Location({ ctl::Subfolders, ctl::ActiveFileFolder }), { ctl::Subfolders } },
    { ctl::ActiveFileFolder, { ctl::ActiveFile }, {} },
    { ctl::RegularExpression, { ctl::WholeWords }, { ctl::WholeWords } },
    { ctl::ProjectFiles, {}, {} },
};

// gtest finds this overload by argument-dependent lookup in the same namespace as RuleCase, so a
// failing case is named by its box id instead of a byte dump.
void PrintTo(const RuleCase& c, std::ostream* os)
{
    *os << c.box;
}

class FindInFilesDialogRules : public testing::TestWithParam<RuleCase>
{
};

TEST_P(FindInFilesDialogRules, CheckingDisablesAndClearsUncheckingEnables)
{
    const RuleCase& c = GetParam();
    FindInFilesSettings record;
    // Subfolders and whole words start checked, so the `cleared` lists can see a box go from
    // checked to unchecked.
    record.scope = kScopeSubfolders;
    record.wholeWords = true;
    DialogHolder dialog(record);
    // Works through FindWindow for any control type, not only check boxes; every id passed to it
    // must exist in the dialog.
    const auto enabled = [&](int id) { return dialog->FindWindow(id)->IsEnabled(); };

    Click(*dialog.dialog, c.box);
    EXPECT_TRUE(Box(*dialog.dialog, c.box)->GetValue());
    for (int id : c.disabled)
        EXPECT_FALSE(enabled(id)) << id;
    for (int id : c.cleared)
        EXPECT_FALSE(Box(*dialog.dialog, id)->GetValue()) << id;
    // Controls outside the row's disabled list must stay enabled while the box is checked, so a
    // rule that reaches too far also fails.
    for (int id :
        { ctl::FindWhat, ctl::RegexMenu, ctl::AllOpenFiles, ctl::ProjectFiles, ctl::RegularExpression }) {
        if (std::find(c.disabled.begin(), c.disabled.end(), id) == c.disabled.end()) {
            EXPECT_TRUE(enabled(id)) << id;
        }
    }

    // The second click unchecks the box; the disabled controls must come back, but the cleared
    // boxes are not expected to be checked again.
    Click(*dialog.dialog, c.box);
    for (int id : c.disabled)
        EXPECT_TRUE(enabled(id)) << id;
    EXPECT_EQ(dialog->BoxStates().locationEnabled, true);
}

// Each instance is named by its box's numeric id.
INSTANTIATE_TEST_SUITE_P(Boxes, FindInFilesDialogRules, testing::ValuesIn(kRuleCases),
    [](const auto& p) { return std::to_string(p.param.box); });

TEST(FindInFilesDialog, AllOpenFilesAndActiveFileExcludeEachOther)
{
    // With Active File checked the folder field is disabled; checking All Open Files then unchecks
    // Active File, just as Active File unchecked All Open Files.
    DialogHolder dialog(FindInFilesSettings {});
    Click(*dialog.dialog, ctl::AllOpenFiles);
    Click(*dialog.dialog, ctl::ActiveFile);
    EXPECT_FALSE(Box(*dialog.dialog, ctl::AllOpenFiles)->GetValue());
    EXPECT_FALSE(dialog->FolderBox()->IsEnabled());
    Click(*dialog.dialog, ctl::AllOpenFiles);
    EXPECT_FALSE(Box(*dialog.dialog, ctl::ActiveFile)->GetValue());
    // "Look In All Open Files" always makes the active file's folder available again.
    EXPECT_TRUE(Box(*dialog.dialog, ctl::ActiveFileFolder)->IsEnabled());
}

struct FindCase {
    const char* name;
    std::u16string_view what, types, folder;
    int scopeBox; // checked before Find; 0 for none
    bool regex;
    std::u16string_view problem; // empty: Find is accepted
};
// AllEmpty yields all three problems joined by newlines into a single report;
// ScopeBoxInsteadOfFolder is accepted because Project Files stands in for the empty folder;
// InvalidPattern fails because "(a" leaves a group open.
const FindCase kFindCases[] = {
    { "AllEmpty", u"", u"", u"", 0, false,
        u"The \"Find What\" field is empty.\nThe \"File Mask\" field is empty.\nThe search location or scope "
        u"is not specified." },
    { "ScopeBoxInsteadOfFolder", u"x", u"*.htm", u"", ctl::ProjectFiles, false, u"" },
    { "InvalidPattern", u"(a", u"*.*", u"/w", 0, true, u"The regular expression is invalid." },
};

void PrintTo(const FindCase& c, std::ostream* os)
{
    *os << c.name;
}

class FindInFilesDialogFind : public testing::TestWithParam<FindCase>
{
};

TEST_P(FindInFilesDialogFind, ValidatesTheControlsAndKeepsTheResult)
{
    const FindCase& c = GetParam();
    FindInFilesSettings record;
    // One older entry, so an accepted Find must put the new text in front of it.
    record.findHistory = { u"older" };
    DialogHolder dialog(record);
    // ChangeValue sets the text without sending a text event, so only validation sees the new
    // values.
    dialog->FindWhatBox()->ChangeValue(nw::ui::ToWx(c.what));
    dialog->FileTypesBox()->ChangeValue(nw::ui::ToWx(c.types));
    dialog->FolderBox()->ChangeValue(nw::ui::ToWx(c.folder));
    if (c.scopeBox) Click(*dialog.dialog, c.scopeBox);
    // Subfolders is clicked in every case; the accepted case expects kScopeSubfolders in the kept
    // scope, so the click has to check it.
    Click(*dialog.dialog, ctl::Subfolders);
    if (c.regex) Click(*dialog.dialog, ctl::RegularExpression);

    // TransferDataFromWindow is the validate-and-keep step that wx runs for the OK button; here it
    // is called directly.
    const bool accepted = dialog->TransferDataFromWindow();
    if (!c.problem.empty()) {
        EXPECT_FALSE(accepted);
        EXPECT_EQ(dialog.reports, std::vector<std::u16string> { std::u16string(c.problem) });
        EXPECT_TRUE(dialog->Settings().findText.empty()) << "a refused Find changes nothing";
        return;
    }
    ASSERT_TRUE(accepted);
    EXPECT_TRUE(dialog.reports.empty());
    const FindInFilesSettings& kept = dialog->Settings();
    EXPECT_EQ(kept.findText, c.what);
    EXPECT_EQ(kept.fileTypes, c.types);
    EXPECT_EQ(kept.scope, kScopeProjectFiles | kScopeSubfolders);
    // The accepted text becomes the newest history entry, ahead of "older".
    EXPECT_EQ(kept.findHistory, (std::vector<std::u16string> { std::u16string(c.what), u"older" }));
    EXPECT_EQ(kept.filterHistory.front(), c.types);
}

INSTANTIATE_TEST_SUITE_P(Fields, FindInFilesDialogFind, testing::ValuesIn(kFindCases),
    [](const auto& p) { return std::string(p.param.name); });

struct BlockCase {
    const char* name;
    std::u16string_view text;
    long selFrom, selTo; // wx positions when the box lost the focus; -1: it never did
    std::u16string_view block;
    std::u16string_view expected;
    long caret; // wx position
};
// "abcd" with 1..3 selected loses "bc" and gets "[]", giving "a[]d" with the caret at 2, inside
// the brackets; the expected caret sits before a bracketed block's last character and after a
// one-character block such as ".". In the last row wx position 1..2 covers "x", because the emoji
// counts as one code point there but as two UTF-16 units in the string.
const BlockCase kBlockCases[] = {
    { "ReplacesTheSelection", u"abcd", 1, 3, u"[]", u"a[]d", 2 },
    { "CaretAtTheSelection", u"abcd", 4, 4, u"()", u"abcd()", 5 },
    { "AtTheEndBeforeTheBoxWasLeft", u"ab", -1, -1, u".", u"ab.", 3 },
    // wx counts code points where the model counts UTF-16 units.
    { "AfterACharacterOutsideTheBmp", u"\U0001F600xy", 1, 2, u"[^]", u"\U0001F600[^]y", 3 },
};

void PrintTo(const BlockCase& c, std::ostream* os)
{
    *os << c.name;
}

class FindInFilesDialogBlocks : public testing::TestWithParam<BlockCase>
{
};

TEST_P(FindInFilesDialogBlocks, ReplaceTheSelectionTheFindBoxHadAndTurnThePatternOptionOn)
{
    const BlockCase& c = GetParam();
    FindInFilesSettings record;
    record.wholeWords = true;
    DialogHolder dialog(record);
    wxComboBox* box = dialog->FindWhatBox();
    box->ChangeValue(nw::ui::ToWx(c.text));
    // The kill-focus event is sent by hand so the dialog records the selection the box had when it
    // was left; a negative selFrom sends none, and insertion then goes at the end.
    if (c.selFrom >= 0) {
        box->SetSelection(c.selFrom, c.selTo);
        wxFocusEvent lost(wxEVT_KILL_FOCUS, box->GetId());
        lost.SetEventObject(box);
        box->GetEventHandler()->ProcessEvent(lost);
    }
    box->SetSelection(0L, 0L); // what the box shows later does not matter, only what it had when left

    // The block is found by its text, so the test does not depend on the order of
    // RegexBuildingBlocks; InsertRegexBlock takes the index.
    const auto blocks = RegexBuildingBlocks();
    const auto it
        = std::find_if(blocks.begin(), blocks.end(), [&](const auto& b) { return b.text == c.block; });
    ASSERT_NE(it, blocks.end());
    dialog->InsertRegexBlock(static_cast<std::size_t>(it - blocks.begin()));

    EXPECT_EQ(FromWx(box->GetValue()), c.expected);
    EXPECT_EQ(box->GetInsertionPoint(), c.caret);
    // Inserting a block turns the pattern option on with the same whole-words rule as clicking it:
    // disabled and cleared, although the record had whole words on.
    EXPECT_TRUE(Box(*dialog.dialog, ctl::RegularExpression)->GetValue());
    EXPECT_FALSE(Box(*dialog.dialog, ctl::WholeWords)->IsEnabled());
    EXPECT_FALSE(Box(*dialog.dialog, ctl::WholeWords)->GetValue());
}

INSTANTIATE_TEST_SUITE_P(Selections, FindInFilesDialogBlocks, testing::ValuesIn(kBlockCases),
    [](const auto& p) { return std::string(p.param.name); });

TEST(FindInFilesDialog, AdvancedSearchAndHelpNeedTheirHandlers)
{
    DialogHolder dialog(FindInFilesSettings {});
    auto* advanced = wxDynamicCast(dialog->FindWindow(ctl::Advanced), wxButton);
    auto* help = wxDynamicCast(dialog->FindWindow(wxID_HELP), wxButton);
    ASSERT_TRUE(advanced && help);
    // With no handlers set, both buttons start disabled; setting the advanced-search handler
    // enables its button.
    EXPECT_FALSE(advanced->IsEnabled());
    EXPECT_FALSE(help->IsEnabled());

    int launched = 0;
    dialog->SetAdvancedSearchHandler([&launched] { ++launched; });
    ASSERT_TRUE(advanced->IsEnabled());
    // A button click sent as a command event must run the handler exactly once.
    wxCommandEvent click(wxEVT_BUTTON, ctl::Advanced);
    click.SetEventObject(advanced);
    advanced->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(launched, 1);
}

} // namespace
