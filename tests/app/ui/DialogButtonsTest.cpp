// Every dialog of the program: Enter presses its affirmative button, which is the default one, and
// Escape its Cancel button.
#include "app/ui/UserToolsDialog.h"
#include "base/core/Settings.h"
#include "base/ui/AppServices.h"
#include "html/ui/HtmlElementFmtPage.h"
#include "search/ui/FindInFilesDialog.h"
#include "workspace/ui/WorkspaceAskDialogs.h"

#include <wx/button.h>
#include <wx/dialog.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace nw;

// A row gives the test's name, a factory for the dialog, and the id its affirmative button must
// have.
struct DialogCase {
    const char* name;
    std::function<wxDialog*()> make;
    int affirmative;
};

// These are the files the pick dialog is given to list.
const std::vector<std::u16string> kPickItems = { u"/site/index.html", u"/site/b.js" };

// One row per dialog; a new dialog of the program gets a row here.
const DialogCase kDialogs[] = {
    { "PickFiles",
        [] { return new workspace::ui::WorkspacePickFilesDialog(nullptr, u"site.nbw", kPickItems); },
        wxID_OK },
    { "UserTools", [] { return new app::ui::UserToolsDialog(nullptr, {}); }, wxID_OK },
    { "FindInFiles",
        [] { return new search::ui::FindInFilesDialog(nullptr, {}, search::FindDialogEnvironment {}); },
        wxID_OK },
    { "HtmlElements", [] { return new html::ui::HtmlElementsDialog(nullptr); }, wxID_OK },
};

class DialogButtonsTest : public testing::TestWithParam<DialogCase>
{
protected:
    // The dialogs read and write the settings through the global store, so the store is installed
    // for each test and removed after it.
    void SetUp() override { ui::SetAppSettings(&m_settings); }
    void TearDown() override { ui::SetAppSettings(nullptr); }
    MemorySettingsStore m_settings;
};

TEST_P(DialogButtonsTest, EnterPressesTheAffirmativeButtonAndEscapeCancels)
{
    // Deleted at once, not at the next idle time: its destructor still finds the settings it writes to.
    const std::unique_ptr<wxDialog> dialog(GetParam().make());
    ASSERT_NE(dialog, nullptr);
    // Besides wx's affirmative and escape ids, the default item must itself be a button with the
    // affirmative id, and a Cancel button must exist among the dialog's children.
    EXPECT_EQ(dialog->GetAffirmativeId(), GetParam().affirmative);
    EXPECT_EQ(dialog->GetEscapeId(), wxID_CANCEL);
    auto* preferred = dynamic_cast<wxButton*>(dialog->GetDefaultItem());
    ASSERT_NE(preferred, nullptr) << "no default button: Enter in a field would do nothing";
    EXPECT_EQ(preferred->GetId(), GetParam().affirmative);
    EXPECT_NE(dynamic_cast<wxButton*>(dialog->FindWindow(wxID_CANCEL)), nullptr);
}

// The row's name becomes the test's name. gtest allows only letters, digits and underscores in it,
// and each name must be unique.
INSTANTIATE_TEST_SUITE_P(Dialogs, DialogButtonsTest, testing::ValuesIn(kDialogs),
    [](const testing::TestParamInfo<DialogCase>& row) { return std::string(row.param.name); });

} // namespace
