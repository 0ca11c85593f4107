// The caret's pane in the status bar holds the position of a file of a million lines without cutting it.
#include "app/ui/DocumentStatusPanes.h"

#include "support/WxTestEnvironment.h"

#include <wx/frame.h>
#include <wx/statusbr.h>
#include <wx/stc/stc.h>

#include <string>

namespace
{

TEST(DocumentStatusPanes, PositionPaneGrowsForTheLineNumbersOfALongFileAndKeepsItsWidthForShortOnes)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "test", wxDefaultPosition, wxSize(900, 300));
    auto* bar = frame->CreateStatusBar(5);
    const int usual = frame->FromDIP(150);
    const int widths[] = { -1, usual, 60, 120, 90 };
    bar->SetStatusWidths(5, widths);
    nw::app::ui::DocumentStatusPanes panes(*bar, 3, 4, 1, 2);
    auto* editor = new wxStyledTextCtrl(frame);
    frame->Show();
    // The text, its tab drawn as spaces, fits the field's rectangle with a margin on each side. (The bar's
    // own "ellipsized" note cannot tell: it counts the expanded tab as a change.)
    const auto shows = [&] {
        wxString text = bar->GetStatusText(1);
        text.Replace("\t", wxString(' ', 4));
        wxRect field;
        return bar->GetFieldRect(1, field) && bar->GetTextExtent(text).x + frame->FromDIP(8) <= field.width;
    };

    editor->AddTextRaw("short\nfile\n");
    panes.UpdateCaret(editor);
    EXPECT_TRUE(shows());
    EXPECT_EQ(bar->GetStatusWidth(1), usual);

    const std::string lines(1100000, '\n');
    editor->AddTextRaw(lines.data(), static_cast<int>(lines.size()));
    editor->DocumentEnd();
    panes.UpdateCaret(editor);
    EXPECT_TRUE(shows()) << bar->GetStatusText(1) << " in " << bar->GetStatusWidth(1);
    const int grown = bar->GetStatusWidth(1);
    EXPECT_GT(grown, usual);

    // Back at the start the pane keeps its width: the bar does not jump as the caret moves.
    editor->DocumentStart();
    panes.UpdateCaret(editor);
    EXPECT_EQ(bar->GetStatusWidth(1), grown);
    frame->Destroy();
    wxTheApp->ProcessIdle();
}

} // namespace
