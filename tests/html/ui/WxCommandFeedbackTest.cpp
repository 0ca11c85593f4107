// The window's feedback for long view commands: the wait cursor and the status bar hooks in their order.
#include "html/ui/WxCommandFeedback.h"

#include "base/ui/WxString.h"
#include "support/WxTestEnvironment.h"

#include <wx/utils.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nw::html::ui
{
namespace
{

struct Recorder {
    std::vector<std::string> log;
    StatusBarHooks Hooks()
    {
        return { [this](const wxString& t) { log.push_back("text " + t.utf8_string()); },
            [this](int p) { log.push_back("progress " + std::to_string(p)); },
            [this] { log.push_back("idle"); } };
    }
};

TEST(WxCommandFeedbackTest, BusyWithProgressFromBeginToEnd)
{
    Recorder r;
    WxCommandFeedback feedback(r.Hooks());
    ASSERT_FALSE(wxIsBusy());
    feedback.BeginBusy(u"Hyphnating... Press Escape to abort.", true);
    EXPECT_TRUE(wxIsBusy());
    feedback.SetProgress(40);
    feedback.SetProgress(140); // never past the indicator's range
    feedback.EndBusy();
    EXPECT_FALSE(wxIsBusy());
    EXPECT_EQ(r.log,
        (std::vector<std::string> { "text Hyphnating... Press Escape to abort.", "progress 0", "progress 40",
            "progress 100", "progress -1", "idle" }));
}

TEST(WxCommandFeedbackTest, WithoutProgressTheIndicatorStaysHidden)
{
    Recorder r;
    WxCommandFeedback feedback(r.Hooks());
    feedback.BeginBusy(u"Stripping tags...", false);
    feedback.SetProgress(50);
    feedback.EndBusy();
    feedback.EndBusy(); // one too many changes nothing
    EXPECT_FALSE(wxIsBusy());
    EXPECT_EQ(r.log, (std::vector<std::string> { "text Stripping tags...", "idle" }));
}

TEST(WxCommandFeedbackTest, GoingAwayWhileBusyGivesTheCursorBack)
{
    {
        WxCommandFeedback feedback;
        feedback.BeginBusy(u"x", true);
        EXPECT_TRUE(wxIsBusy());
    }
    EXPECT_FALSE(wxIsBusy());
}

TEST(WxCommandFeedbackTest, KeysAreReadFromTheKeyboard)
{
    // Nothing is pressed on the test display.
    WxCommandFeedback feedback;
    EXPECT_FALSE(feedback.ShiftHeld());
    EXPECT_FALSE(feedback.EscapePending());
}

} // namespace
} // namespace nw::html::ui
