// The find tool on a toolbar: its label and tooltip, the shared history that Enter fills, and the
// commands doing nothing without a tool.
#include "search/ui/FindTool.h"

#include "base/core/SearchHistory.h"
#include "base/ui/AppServices.h"
#include "base/ui/WxString.h"
#include "documents/core/EditorCommands.h"
#include "documents/ui/FindReplaceDialog.h"
#include "support/WxTestEnvironment.h"

#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>
#include <wx/tooltip.h>

namespace
{

using namespace nw;
namespace docs = nw::documents;

// Installs an in-memory settings store as the app settings and clears the shared find history
// before and after each test, because the history is global and would otherwise carry entries from
// one test into the next; TearDown clears it while the store is still installed.
class FindToolTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ui::SetAppSettings(&m_settings);
        docs::ui::FindHistory().Clear();
    }
    void TearDown() override
    {
        docs::ui::FindHistory().Clear();
        ui::SetAppSettings(nullptr);
    }
    MemorySettingsStore m_settings;
};

TEST_F(FindToolTest, WithoutAToolTheCommandsDoNothing)
{
    // No tool has been created, so the commands below must do nothing and leave the history empty.
    ASSERT_EQ(search::ui::CurrentFindTool(), nullptr);
    EXPECT_FALSE(search::ui::FocusFindTool());
    search::ui::ActivateFindTool();
    search::ui::CopyToFindTool();
    EXPECT_TRUE(docs::ui::FindHistory().Entries().empty());
}

TEST_F(FindToolTest, LabelledToolWithItsTooltipAndSharedHistory)
{
    // The frame owns the toolbar and the toolbar owns the tool, so destroying the frame at the end
    // removes all three.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "frame");
    auto* bar = new wxToolBar(frame, wxID_ANY);
    auto* tool = search::ui::CreateFindTool(*bar);
    bar->AddControl(tool);
    bar->Realize();
    auto* box = search::ui::CurrentFindTool();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetParent(), tool);
    bool labelled = false;
    for (auto* child : tool->GetChildren())
        if (auto* label = dynamic_cast<wxStaticText*>(child)) labelled = label->GetLabel() == "Find:";
    EXPECT_TRUE(labelled);
    ASSERT_NE(box->GetToolTip(), nullptr);
    EXPECT_EQ(box->GetToolTip()->GetTip(), "Activates Find Tool. Type text here and press \"Enter\".");

    // Confirming 'Foo' and then 'foo' stores two entries; 'Foo' again leaves 'foo' first.
    search::ui::FindToolTextEntered("Foo");
    search::ui::FindToolTextEntered("foo");
    search::ui::FindToolTextEntered("Foo");
    EXPECT_EQ(docs::ui::FindHistory().Entries(), (std::vector<std::u16string> { u"foo", u"Foo" }));
    // The last entered text is "Foo" even though the history keeps "foo" first.
    EXPECT_EQ(search::ui::FindToolLastText(), u"Foo");
    // The box lists the history, newest first, and the settings keep it.
    ASSERT_EQ(box->GetCount(), 2u);
    EXPECT_EQ(box->GetString(0), "foo");
    // The history is saved under section "FindComboBoxTool" as a Count and keys numbered from "0",
    // newest first.
    EXPECT_EQ(m_settings.GetInt(u"FindComboBoxTool", u"Count"), 2);
    EXPECT_EQ(m_settings.GetString(u"FindComboBoxTool", u"0"), u"foo");

    frame->Destroy();
    // Lets wx carry out the frame's delayed destruction before the fixture tears down.
    wxTheApp->ProcessIdle();
    wxTheApp->ProcessPendingEvents();
}

TEST_F(FindToolTest, IncrementalSearchSwitches)
{
    const bool before = search::ui::IncrementalSearchOn();
    // Toggled twice, so the global switch is left as the test found it.
    search::ui::ToggleIncrementalSearch();
    EXPECT_NE(search::ui::IncrementalSearchOn(), before);
    search::ui::ToggleIncrementalSearch();
    EXPECT_EQ(search::ui::IncrementalSearchOn(), before);
}

} // namespace
