// The tools dialog edits its copy of the list, keeps the eleven-tool cap and refuses tools it can't store.
#include "app/ui/UserToolsDialog.h"

#include "base/ui/WxString.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

namespace
{

using namespace nw;
using namespace nw::app;
using namespace nw::app::ui;

// Only name and program are set; the other fields keep their defaults, which the round trip
// through the store must reproduce.
std::vector<UserTool> TwoTools()
{
    std::vector<UserTool> tools(2);
    tools[0].name = u"Lint";
    tools[0].program = u"tidy";
    tools[1].name = u"Build";
    tools[1].program = u"make";
    return tools;
}

TEST(UserToolsDialog, EditsReachTheListAndTheResult)
{
    UserToolsDialog dialog(nullptr, TwoTools());
    // A non-empty list opens with its first tool selected and shown in the fields.
    ASSERT_EQ(dialog.List()->GetCount(), 2u);
    EXPECT_EQ(dialog.Selection(), 0);
    EXPECT_EQ(dialog.NameField()->GetValue(), "Lint");

    dialog.SelectTool(1);
    dialog.NameField()->SetValue("Build all");
    dialog.ArgumentsField()->SetValue("-C \"$(FileDir)\"");
    // Typing in the name field renames the list entry at once, before any transfer.
    EXPECT_EQ(dialog.List()->GetString(1), "Build all");

    // Moves the selected tool up one place, from 1 to 0, and the selection moves with it.
    dialog.MoveTool(-1);
    EXPECT_EQ(dialog.Selection(), 0);
    EXPECT_EQ(dialog.NameField()->GetValue(), "Build all");

    // Copies the fields into Tools() in list order, so the moved tool comes first.
    ASSERT_TRUE(dialog.TransferDataFromWindow());
    const auto& tools = dialog.Tools();
    ASSERT_EQ(tools.size(), 2u);
    EXPECT_EQ(tools[0].name, u"Build all");
    EXPECT_EQ(tools[0].arguments, u"-C \"$(FileDir)\"");
    EXPECT_EQ(tools[1].name, u"Lint");
    dialog.Destroy();
}

TEST(UserToolsDialog, AddStopsAtElevenTools)
{
    UserToolsDialog dialog(nullptr, {});
    // With an empty list nothing is selected and the fields are disabled.
    EXPECT_EQ(dialog.Selection(), wxNOT_FOUND);
    EXPECT_FALSE(dialog.NameField()->IsEnabled());
    for (std::size_t i = 0; i < kMaxUserTools; ++i) {
        ASSERT_TRUE(dialog.AddButton()->IsEnabled()) << i;
        dialog.AddTool();
    }
    EXPECT_EQ(dialog.List()->GetCount(), kMaxUserTools);
    EXPECT_FALSE(dialog.AddButton()->IsEnabled());
    // A direct call beyond the cap adds nothing, even though the button is already disabled.
    dialog.AddTool();
    EXPECT_EQ(dialog.Tools().size(), kMaxUserTools);
    dialog.Destroy();
}

TEST(UserToolsDialog, AToolThatCannotBeStoredKeepsTheDialogOpen)
{
    UserToolsDialog dialog(nullptr, TwoTools());
    std::vector<wxString> reports;
    dialog.SetProblemReporter([&reports](const wxString& text) { reports.push_back(text); });

    dialog.SelectTool(1);
    // The bad pattern goes on tool 1 and tool 0 is then selected, so the failing transfer must
    // find the fault itself and show that tool.
    dialog.PatternField()->SetValue("(unclosed");
    dialog.SelectTool(0);
    EXPECT_FALSE(dialog.TransferDataFromWindow());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(dialog.Selection(), 1); // the faulty tool is shown

    // Removing the faulty tool selects the one that is left, and the transfer then succeeds.
    dialog.RemoveTool();
    EXPECT_EQ(dialog.Selection(), 0);
    EXPECT_TRUE(dialog.TransferDataFromWindow());
    EXPECT_EQ(dialog.Tools().size(), 1u);
    dialog.Destroy();
}

TEST(UserToolsDialog, ResultIsStored)
{
    MemorySettingsStore store;
    SaveUserTools(store, TwoTools());
    UserToolsDialog dialog(nullptr, LoadUserTools(store));
    EXPECT_EQ(dialog.Tools(), TwoTools());
    dialog.Destroy();
}

} // namespace
