// The paste check follows the clipboard (text put on it, the clipboard emptied) and an editor's read-only
// state, answering menu updates without waiting for the clipboard's owner.
#include "base/ui/PasteCheck.h"

#include "support/WxTestEnvironment.h"

#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/stc/stc.h>
#include <wx/stopwatch.h>

namespace
{

using nw::ui::CanPasteInto;

// Runs the event loop until the check gives `expected` or a generous limit passes.
bool Settles(wxStyledTextCtrl& editor, bool expected)
{
    wxStopWatch watch;
    while (CanPasteInto(editor) != expected && watch.Time() < 5000) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    return CanPasteInto(editor) == expected;
}

void SetClipboard(const char* text)
{
    ASSERT_TRUE(wxTheClipboard->Open());
    if (text)
        wxTheClipboard->SetData(new wxTextDataObject(text));
    else
        wxTheClipboard->Clear();
    wxTheClipboard->Close();
}

TEST(PasteCheck, FollowsTheClipboardAndTheEditorsReadOnlyState)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "test");
    auto* editor = new wxStyledTextCtrl(frame);
    frame->Show();

    SetClipboard("pasted");
    EXPECT_TRUE(Settles(*editor, true));
    EXPECT_TRUE(nw::ui::CanPasteIntoNow(*editor));
    editor->SetReadOnly(true);
    EXPECT_FALSE(CanPasteInto(*editor));
    editor->SetReadOnly(false);
    EXPECT_TRUE(CanPasteInto(*editor));

    SetClipboard(nullptr);
    EXPECT_TRUE(Settles(*editor, false));
    SetClipboard("again");
    EXPECT_TRUE(Settles(*editor, true));

    frame->Destroy();
    wxTheApp->ProcessIdle();
}

} // namespace
