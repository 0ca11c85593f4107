// The program's shell port over the real main frame: panes and the workspace bar's tabs, panes a
// subsystem provides, batch loading, and the output pane.
#include "app/ui/AppShell.h"

#include "app/core/AppCommands.h"
#include "app/ui/MainFrame.h"
#include "base/ui/AppServices.h"
#include "base/ui/WxString.h"
#include "documents/ui/DocumentEnvironment.h"
#include "support/WxTestEnvironment.h"
#include "workspace/core/WorkspaceBar.h"
#include "workspace/ui/WorkspaceBarWindow.h"

#include <wx/panel.h>
#include <wx/statusbr.h>

namespace
{

using namespace nw;
using nw::ui::Pane;

class AppShellTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // SetAppSettings installs m_settings as the settings that all of the program's code reads,
        // so it must come before the shell and frame are made; TearDown sets it back to nullptr
        // last.
        ui::SetAppSettings(&m_settings);
        m_manager = new documents::ui::CDocumentManager;
        m_shell = std::make_unique<app::ui::AppShell>(m_settings, *m_manager, false);
        m_frame = new CMainFrame(m_manager, "Nimbra Writer");
        // The shell is attached to the frame before the frame is shown, so every test below
        // reaches the frame's panes through the shell.
        m_shell->AttachFrame(m_frame);
        m_frame->Show();
    }
    void TearDown() override
    {
        // Destroy only schedules the frame's deletion, and ProcessIdle carries it out, so the
        // frame is gone before the shell and the document manager it was given are deleted.
        m_frame->Destroy();
        wxTheApp->ProcessIdle();
        m_shell.reset();
        delete m_manager;
        ui::SetAppSettings(nullptr);
    }

    // The shell as the subsystems see it.
    ui::IShell& Port() { return *m_shell; }

    MemorySettingsStore m_settings;
    documents::ui::CDocumentManager* m_manager = nullptr;
    std::unique_ptr<app::ui::AppShell> m_shell;
    CMainFrame* m_frame = nullptr;
};

TEST_F(AppShellTest, ShowingATabShowsTheBarAndBringsTheTabForward)
{
    // The bar is hidden first, so the loop proves that showing any of its tabs also shows the bar.
    // ShowPane returns true for the hide as well.
    ASSERT_TRUE(Port().ShowPane(Pane::WorkspaceBar, false));
    EXPECT_FALSE(m_shell->IsPaneShown(Pane::WorkspaceBar));
    auto* bar = m_frame->WorkspaceBar();
    ASSERT_NE(bar, nullptr);
    // Each case pairs a shell pane with the workspace bar tab that must be selected once that pane
    // is shown.
    const struct {
        Pane pane;
        std::int32_t tab;
    } cases[] = { { Pane::Library, workspace::pane::Library }, { Pane::Files, workspace::pane::Files },
        { Pane::Outline, workspace::pane::Outline } };
    for (const auto& c : cases) {
        EXPECT_TRUE(Port().ShowPane(c.pane));
        EXPECT_TRUE(m_shell->IsPaneShown(Pane::WorkspaceBar));
        EXPECT_EQ(bar->Tabs().SelectedPane(), std::optional<std::int32_t>(c.tab));
    }
    // The output pane is not a tab of the bar and is shown on its own.
    EXPECT_TRUE(Port().ShowPane(Pane::Output));
    EXPECT_TRUE(m_shell->IsPaneShown(Pane::Output));
}

// A subsystem gives the window of its tab through the shell; bars of their own take no factory.
TEST_F(AppShellTest, ProvidedPaneReplacesThePlaceholder)
{
    wxWindow* made = nullptr;
    // The factory is called at once with the bar as parent, which is why made is already set when
    // ProvidePane returns.
    ASSERT_TRUE(m_shell->ProvidePane(Pane::Themes, [&made](wxWindow* parent) {
        made = new wxPanel(parent, wxID_ANY);
        return made;
    }));
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(m_frame->WorkspaceBar()->Pane(workspace::pane::Themes), made);
    // The output pane is refused and ProvidePane returns false.
    EXPECT_FALSE(m_shell->ProvidePane(Pane::Output, [](wxWindow* parent) { return new wxPanel(parent); }));
}

TEST_F(AppShellTest, BatchLoadingHoldsUntilItEndsAndTheIdleTextReturns)
{
    EXPECT_FALSE(m_shell->IsBatchLoading());
    // BeginBatch is called twice but one EndBatch clears it below, so the calls are not counted.
    m_shell->BeginBatch();
    m_shell->BeginBatch();
    EXPECT_TRUE(m_shell->IsBatchLoading());
    // The text set while loading does not survive EndBatch: status field 0 goes back to the idle
    // message.
    m_shell->SetStatusText("Reloading workspace...");
    m_shell->EndBatch();
    EXPECT_FALSE(m_shell->IsBatchLoading());
    EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(0), ui::ToWx(LoadStr(app::str::IdleMessage)));
}

} // namespace
