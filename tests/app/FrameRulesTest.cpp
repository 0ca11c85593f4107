// Main-frame rules: titles, the autosave clamp, shared prompts, full-screen bars and tray clicks.
#include "app/core/FrameRules.h"

#include <gtest/gtest.h>

namespace
{

using namespace nw;
using namespace nw::app;

// Only the last path component of the workspace or project is shown, in braces, with " *" inside
// when modified. Backslash separators are split as well, and with an empty path the modified flag
// is ignored.
TEST(FrameRules, Title)
{
    // With no workspace and no project the title is "Nimbra Writer"; after a workspace change it ends in "
    // *}".
    EXPECT_EQ(MainTitle(u"Nimbra Writer", u"", true), u"Nimbra Writer");
    EXPECT_EQ(MainTitle(u"Nimbra Writer", u"/w/site.nbw", false), u"Nimbra Writer - {site.nbw}");
    EXPECT_EQ(MainTitle(u"Nimbra Writer", u"/w/site.nbw", true), u"Nimbra Writer - {site.nbw *}");
    EXPECT_EQ(MainTitle(u"Nimbra Writer", u"C:\\p\\x.nbpt", false), u"Nimbra Writer - {x.nbpt}");
}

// The period is clamped to 1..60 minutes; values inside the range, such as 5, pass unchanged.
TEST(FrameRules, AutosavePeriodIsClamped)
{
    // AutosavePeriod 0 or negative gives 1 minute; 90 gives 60.
    const std::pair<std::int32_t, std::int32_t> cases[]
        = { { 0, 1 }, { -5, 1 }, { 5, 5 }, { 60, 60 }, { 90, 60 } };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(ClampAutosavePeriod(in), out) << in;
}

// Several command ids in one family share a single prompt id, while ids outside any family, such
// as 57603, map to themselves.
TEST(FrameRules, FamiliesShareTheirPrompt)
{
    const std::pair<std::int32_t, std::int32_t> cases[]
        = { { 30073, 30577 }, { 30093, 30577 }, { 30590, 30577 }, { 30605, 30600 }, { 30612, 30610 },
              { 30623, 30620 }, { 30690, 30680 }, { 30696, 30696 }, { 57603, 57603 } };
    for (const auto& [id, prompt] : cases)
        EXPECT_EQ(PromptStringFor(CmdId { id }).value, prompt) << id;
}

// Only docked bars other than the menu bar are recorded, each with its visibility at entry,
// including hidden ones. Leaving returns exactly that list and clears it, so a second leave
// restores nothing.
TEST(FrameRules, LeavingFullScreenRestoresExactlyTheVisibleBars)
{
    const std::vector<BarState> bars = {
        { 1, true, false, true }, // the menu bar stays
        { 300, true, false, false }, // visible toolbar
        { 301, false, false, false }, // hidden toolbar stays hidden afterwards
        { 31003, true, true, false }, // a floating bar is left alone
        { 59393, true, false, false },
    };
    FullScreenState state = EnterFullScreen(bars);
    const std::vector<std::pair<std::int32_t, bool>> expected
        = { { 300, true }, { 301, false }, { 59393, true } };
    // Bar 301 is recorded as false so that leaving sets it back to hidden explicitly instead of
    // showing it along with the others.
    EXPECT_EQ(state.hiddenBars, expected);
    EXPECT_EQ(LeaveFullScreen(state), expected);
    EXPECT_TRUE(state.hiddenBars.empty());
}

// Each row pairs a tray mode and a window state with the expected click action; in Both mode only
// the third state (true, false, true) leads to minimising.
TEST(FrameRules, TrayClicks)
{
    struct Case {
        TrayMode mode;
        WindowState window;
        TrayClickAction action;
    };
    const Case cases[] = {
        { TrayMode::Both, { false, false, false }, TrayClickAction::RestoreAndRaise },
        { TrayMode::Both, { true, true, false }, TrayClickAction::RestoreAndRaise },
        { TrayMode::Both, { true, false, true }, TrayClickAction::Minimise },
        { TrayMode::TrayOnly, { false, false, false }, TrayClickAction::ShowFromTray },
        { TrayMode::TrayOnly, { true, false, true }, TrayClickAction::HideToTray },
        { TrayMode::TaskbarOnly, { true, false, false }, TrayClickAction::Raise },
        { TrayMode::TaskbarOnly, { true, false, true }, TrayClickAction::Nothing },
    };
    for (const auto& c : cases)
        EXPECT_EQ(OnTrayClick(c.mode, c.window), c.action);
    EXPECT_EQ(TrayModeFromSetting(7), TrayMode::TaskbarOnly);
    // Minimising hides the window to the tray in TrayOnly mode but not in Both.
    EXPECT_TRUE(MinimiseHidesToTray(TrayMode::TrayOnly));
    EXPECT_FALSE(MinimiseHidesToTray(TrayMode::Both));
}

} // namespace

namespace
{

// One key press with its modifiers and the expected step: 1 is next document, -1 is previous, 0 is
// no switch.
struct SwitchCase {
    const char* name;
    nw::app::SwitchKey key;
    bool ctrl, shift, alt;
    int step;
};
// The rules shown here: Ctrl is required and Alt cancels the switch. Shift reverses Tab but
// cancels PageUp and PageDown, and any other key never switches.
const SwitchCase kSwitchCases[] = {
    { "CtrlTabIsNext", nw::app::SwitchKey::Tab, true, false, false, 1 },
    { "CtrlShiftTabIsPrevious", nw::app::SwitchKey::Tab, true, true, false, -1 },
    { "CtrlPageDownIsNext", nw::app::SwitchKey::PageDown, true, false, false, 1 },
    { "CtrlPageUpIsPrevious", nw::app::SwitchKey::PageUp, true, false, false, -1 },
    { "TabAloneIsTyping", nw::app::SwitchKey::Tab, false, false, false, 0 },
    { "PageDownAloneScrolls", nw::app::SwitchKey::PageDown, false, false, false, 0 },
    { "CtrlShiftPageUpIsNoSwitch", nw::app::SwitchKey::PageUp, true, true, false, 0 },
    { "AltCtrlTabIsNoSwitch", nw::app::SwitchKey::Tab, true, false, true, 0 },
    { "CtrlOtherKeyIsNoSwitch", nw::app::SwitchKey::Other, true, false, false, 0 },
};
class DocumentSwitchTest : public testing::TestWithParam<SwitchCase>
{
};
TEST_P(DocumentSwitchTest, Steps)
{
    const auto& c = GetParam();
    EXPECT_EQ(nw::app::DocumentSwitchStep(c.key, c.ctrl, c.shift, c.alt), c.step);
}
// The generator names each instance after its row, so the names must stay unique and valid as
// gtest test names.
INSTANTIATE_TEST_SUITE_P(Keys, DocumentSwitchTest, testing::ValuesIn(kSwitchCases),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
