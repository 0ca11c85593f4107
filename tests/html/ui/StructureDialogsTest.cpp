// The structure dialogs as real windows: the list, table conversion and table of contents dialogs, the
// grid picker, and whole commands through the view with a dialog answered or cancelled.
#include "html/ui/StructureDialogs.h"
#include "html/ui/ColourPickerButton.h"
#include "html/ui/HtmlViewBinder.h"
#include "html/ui/ListStyleDialog.h"
#include "html/ui/TableConvertDialog.h"
#include "html/ui/TableGridPicker.h"
#include "html/ui/TocDialog.h"

#include "base/ui/AppServices.h"
#include "base/ui/StcTextBuffer.h"
#include "html/core/StructureSettings.h"

#include "html/HtmlTestSupport.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/stc/stc.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <regex>

namespace
{

using namespace nw;
using namespace nw::html;
using namespace nw::html::ui;
using nw::html::test::MakeBuffer;
using nw::html::test::Render;
using nw::html::test::Show;

// The fixture gives every dialog a shown 700×500 parent frame. TearDown clears the dialog runner
// so one test's scripted answers cannot reach the next. ProcessIdle carries out the frame's
// deferred deletion.
class StructureDialogsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "structure", wxDefaultPosition, wxSize(700, 500));
        m_frame->Show();
    }
    void TearDown() override
    {
        SetStructureDialogRunner({});
        m_frame->Destroy();
        wxTheApp->ProcessIdle();
    }
    wxFrame* m_frame = nullptr;
};

// Numbered type 2 with start 3 offers 27 start entries with "C" selected. Changing to type 4
// refills the list to 10 entries and resets the start to 0. A bullet dialog hides the start, shows
// Compact, offers 4 types and keeps the stored start.
TEST_F(StructureDialogsTest, ListDialogRefillsStartItemsAndHidesWhatAListTypeLacks)
{
    ListOptions o;
    o.type = 2;
    o.start = 3;
    ListStyleDialog numbered(m_frame, ListKind::Numbered, o);
    EXPECT_EQ(numbered.Start()->GetCount(), 27u);
    EXPECT_EQ(numbered.Start()->GetStringSelection(), "C");
    EXPECT_FALSE(numbered.Compact()->IsShown());
    numbered.Type()->SetSelection(4);
    // Setting the selection in code sends no event, so the choice event is sent by hand to run the
    // dialog's refill.
    wxCommandEvent change(wxEVT_CHOICE, numbered.Type()->GetId());
    change.SetEventObject(numbered.Type());
    numbered.Type()->ProcessWindowEvent(change);
    EXPECT_EQ(numbered.Start()->GetCount(), 10u);
    EXPECT_EQ(numbered.Options().type, 4);
    EXPECT_EQ(numbered.Options().start, 0);

    o.start = 7; // a bullet list's stored start stays as it was
    ListStyleDialog bullet(m_frame, ListKind::Bullet, o);
    EXPECT_FALSE(bullet.Start()->IsShown());
    EXPECT_TRUE(bullet.Compact()->IsShown());
    EXPECT_EQ(bullet.Type()->GetCount(), 4u);
    EXPECT_EQ(bullet.Options().start, 7);
}

TEST_F(StructureDialogsTest, TableDialogComputesColumnsAndFollowsTheStyle)
{
    TableConversionOptions o;
    o.separator = TableSeparator::Semicolon;
    o.rowColour = MakeColour(1, 2, 3);
    // With ";" the first line "a;b;c" has 3 fields and "d" has 1, so 3 columns are computed.
    TableConvertDialog dialog(m_frame, BuiltInTableStyles(), o, u"a;b;c\nd");
    EXPECT_EQ(dialog.Columns()->GetValue(), 3);
    // The user may raise the number; a smaller one gives way to the computed one on leaving.
    dialog.Columns()->SetValue(5);
    // ColumnsLeft is the dialog's leave-the-field step. It keeps 5, which is above the computed 3,
    // but puts 2 back up to 3.
    dialog.ColumnsLeft();
    EXPECT_EQ(dialog.Columns()->GetValue(), 5);
    dialog.Columns()->SetValue(2);
    dialog.ColumnsLeft();
    EXPECT_EQ(dialog.Columns()->GetValue(), 3);
    // Another separator recomputes; a pattern that matches empty strings does not hang the dialog.
    dialog.SeparatorButton(TableSeparator::Pattern)->SetValue(true);
    // "x*" matches the empty string at every position, so computing columns must still finish,
    // giving 1 here.
    dialog.PatternField()->ChangeValue("x*");
    dialog.SeparatorChanged();
    EXPECT_EQ(dialog.Columns()->GetValue(), 1);
    dialog.SeparatorButton(TableSeparator::None)->SetValue(true);
    dialog.SeparatorChanged();
    EXPECT_EQ(dialog.Columns()->GetValue(), 1);

    // Style None has no row colour; Modern one ("Cell Color:"); Modern Alt Colour two.
    EXPECT_FALSE(dialog.RowColour()->IsShown());
    // Style 4 shows one colour with the label "Cell Color:" and a border of "3", and its colour
    // value is 0, not the rowColour given in the options. Style 5 adds the odd-row colour.
    dialog.ChooseStyle(4);
    EXPECT_TRUE(dialog.RowColour()->IsShown());
    EXPECT_FALSE(dialog.OddColour()->IsShown());
    EXPECT_EQ(dialog.RowLabel()->GetLabel(), "Cell Color:");
    EXPECT_EQ(dialog.Border()->GetValue(), "3");
    EXPECT_EQ(dialog.RowColour()->Value(), 0u);
    dialog.ChooseStyle(5);
    EXPECT_TRUE(dialog.OddColour()->IsShown());
    EXPECT_EQ(dialog.RowLabel()->GetLabel(), "Even Row Color:");

    // The header's colours and bold follow the header box.
    EXPECT_FALSE(dialog.Bold()->IsEnabled());
    dialog.Header()->SetValue(true);
    wxCommandEvent click(wxEVT_CHECKBOX, dialog.Header()->GetId());
    click.SetEventObject(dialog.Header());
    dialog.Header()->ProcessWindowEvent(click);
    EXPECT_TRUE(dialog.Bold()->IsEnabled());
    EXPECT_TRUE(dialog.HeadColour()->IsEnabled());

    const auto chosen = dialog.Options();
    EXPECT_EQ(chosen.style, 5);
    EXPECT_EQ(chosen.separator, TableSeparator::None);
    EXPECT_TRUE(chosen.firstRowHeader);
    EXPECT_EQ(chosen.border, 0);
}

TEST_F(StructureDialogsTest, TableDialogBorderWidthEmptyMeansNone)
{
    TableConvertDialog dialog(m_frame, BuiltInTableStyles(), TableConversionOptions {}, u"a b");
    // An empty border field passes validation and reads as -1. Options reads the field as it
    // stands, so "12" is seen without another transfer.
    dialog.Border()->ChangeValue("");
    EXPECT_TRUE(dialog.TransferDataFromWindow());
    EXPECT_EQ(dialog.Options().border, -1);
    dialog.Border()->ChangeValue("12");
    EXPECT_EQ(dialog.Options().border, 12);
}

TEST_F(StructureDialogsTest, ColourButtonShowsDefaultOrTheColour)
{
    // kColourDefault shows as "Default", and a chosen colour shows as #RRGGBB. A value carrying
    // kColourKeepMark is returned unchanged.
    ColourPickerButton button(m_frame, wxID_ANY, kColourDefault);
    EXPECT_EQ(button.GetLabel(), "Default");
    button.Choose(MakeColour(0x12, 0x34, 0x56));
    EXPECT_EQ(button.GetLabel(), "#123456");
    EXPECT_EQ(button.Value(), MakeColour(0x12, 0x34, 0x56));
    button.SetValue(kColourKeepMark | 0xFF);
    EXPECT_EQ(button.Value(), kColourKeepMark | 0xFF);
}

TEST_F(StructureDialogsTest, GridPickerGrowsWithTheMouseAndNamesTheSize)
{
    TableGridPicker picker(m_frame, wxPoint(50, 50));
    // Cells are 22 px with a 2 px margin on each side. The picker starts at 6×4 cells, plus 4 px
    // in width and 24 px below for the status text.
    EXPECT_EQ(picker.GetClientSize(), wxSize(6 * 22 + 4, 4 * 22 + 24));
    EXPECT_EQ(picker.StatusText(), "Cancel");
    // The point (51, 29) is in column index 2 and row index 1, so it names a table of 3 × 2 cells.
    picker.MouseAt({ 2 + 2 * 22 + 5, 2 + 1 * 22 + 5 });
    EXPECT_EQ(picker.StatusText(), "Table of 3 x 2 cells");
    // Reaching the last column opens another, up to 16.
    for (int c = 6; c <= 20; ++c)
        picker.MouseAt({ 2 + (std::min(c, picker.GridColumns()) - 1) * 22 + 5, 10 });
    EXPECT_EQ(picker.GridColumns(), 16);
    EXPECT_EQ(picker.GetClientSize().x, 16 * 22 + 4);
    // Released outside the grid: nothing chosen.
    picker.ReleaseAt({ 1, 1 });
    EXPECT_FALSE(picker.Choice());

    TableGridPicker second(m_frame, wxPoint(50, 50));
    // The point (27, 27) is in cell index (1, 1), which gives 2 columns and 2 rows.
    second.ReleaseAt({ 2 + 1 * 22 + 3, 2 + 1 * 22 + 3 });
    ASSERT_TRUE(second.Choice());
    EXPECT_EQ(*second.Choice(), (std::pair { 2, 2 }));
}

TEST_F(StructureDialogsTest, TocDialogKeepsOneSourceAndEnablesTemplatesByLevel)
{
    MemorySettingsStore none;
    TocDialog dialog(m_frame, ReadTocSettings(none));
    EXPECT_TRUE(dialog.Template(0)->IsEnabled());
    EXPECT_FALSE(dialog.Template(2)->IsEnabled());
    // Unticking anchors and then headings ticks anchors again, so at least one source stays
    // chosen. The level and template controls follow the headings box.
    dialog.IncludeAnchors()->SetValue(false);
    dialog.AnchorsClicked();
    dialog.IncludeHeadings()->SetValue(false);
    dialog.HeadingsClicked();
    EXPECT_TRUE(dialog.IncludeAnchors()->GetValue());
    EXPECT_FALSE(dialog.Level(0)->IsEnabled());
    EXPECT_FALSE(dialog.Template(0)->IsEnabled());
    dialog.IncludeAnchors()->SetValue(false);
    dialog.AnchorsClicked();
    EXPECT_TRUE(dialog.IncludeHeadings()->GetValue());
    dialog.ListTag()->SetValue("ol");
    const auto s = dialog.Settings();
    EXPECT_EQ(s.listTag, u"ol");
    EXPECT_EQ(TocFlagsText(s), u"1:1:1:0:0:0:0:1:0");
    EXPECT_EQ(s.templates[0], u"<a href=\"#%bmk%\">%title%</a>");
}

// Whole commands through a view: the dialog's answer goes in as the command's parameters.
class StructureCommandWindowTest : public StructureDialogsTest
{
protected:
    // The list, table and TOC settings are removed so the commands start from their defaults
    // rather than from stored values.
    void SetUp() override
    {
        StructureDialogsTest::SetUp();
        auto& settings = nw::ui::AppSettings();
        for (const auto* key :
            { &keys::ListAskAgain, &keys::ListULStyle, &keys::ListCompact, &keys::TableAskAgain })
            settings.Remove(key->section, key->name);
        settings.Remove(keys::CreateTOCTocTag.section, keys::CreateTOCTocTag.name);
        m_editor = new wxStyledTextCtrl(m_frame, wxID_ANY);
        m_editor->SetCodePage(wxSTC_CP_UTF8);
        m_frame->SetSizer(new wxBoxSizer(wxVERTICAL));
        m_frame->GetSizer()->Add(m_editor, 1, wxEXPAND);
        m_frame->Layout();
        m_view = std::make_unique<wxEvtHandler>();
        HtmlViewHooks hooks;
        hooks.language = [] { return ViewLanguage { u"HTML", "hypertext", { u"<!--", u"-->", u"" } }; };
        hooks.ask = [](const Question&) { return AskAnswer::Ok; };
        AttachHtmlCommands(*m_view, *m_editor, hooks);
    }
    void TearDown() override
    {
        // The base TearDown destroys the frame and the editor before the view is reset, so here
        // the editor goes first.
        StructureDialogsTest::TearDown();
        m_view.reset();
    }
    void Load(std::u16string_view marked)
    {
        const auto source = MakeBuffer(marked, LineEndMode::Lf);
        nw::ui::StcTextBuffer buffer(*m_editor);
        buffer.SetLineEndMode(LineEndMode::Lf);
        buffer.ResetText(source.ToString());
        buffer.SetSel(source.GetSel().anchor, source.GetSel().caret);
    }
    std::u16string Marked() const
    {
        const nw::ui::StcTextBuffer buffer(*m_editor);
        return Render(buffer);
    }
    void SendMenu(CmdId id)
    {
        wxCommandEvent event(wxEVT_MENU, id.value);
        m_view->ProcessEvent(event);
    }
    wxStyledTextCtrl* m_editor = nullptr;
    std::unique_ptr<wxEvtHandler> m_view;
};

TEST_F(StructureCommandWindowTest, ListDialogAnsweredThenCancelled)
{
    Load(u"«one\ntwo»");
    int shown = 0;
    // The runner replaces showing the dialog. It counts calls, picks type 3 in a list dialog and
    // cancels any other dialog. The result must be a square-bullet list, with 3 stored as the new
    // list style.
    SetStructureDialogRunner([&shown](wxDialog& dialog) {
        ++shown;
        auto* list = dynamic_cast<ListStyleDialog*>(&dialog);
        if (!list) return wxID_CANCEL;
        list->Type()->SetSelection(3);
        return wxID_OK;
    });
    SendMenu(cmd::BulletList);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Show(Marked()), Show(u"<UL TYPE=\"square\">\n\t<li>one</li>\n\n\t<li>two</li>\n\n</UL>\n\n‸"));
    EXPECT_EQ(Read(nw::ui::AppSettings(), keys::ListULStyle), 3);
    // One undo step gives the lines back.
    m_editor->Undo();
    // A single Undo must remove the whole list.
    EXPECT_EQ(Show(Marked()).find("<UL"), std::string::npos);

    Load(u"«one»");
    // When the dialog is cancelled, nothing is inserted and nothing is added to the undo history.
    SetStructureDialogRunner([](wxDialog&) { return wxID_CANCEL; });
    SendMenu(cmd::BulletList);
    EXPECT_EQ(Marked(), u"«one»");
    EXPECT_FALSE(m_editor->CanUndo());
}

TEST_F(StructureCommandWindowTest, TableConversionAndGridPickerThroughTheirDialogs)
{
    Load(u"«a;b\nc»");
    // Choosing Semicolon and recomputing gives two columns. The short line "c" gets an empty
    // second cell, and the separator's index, 2, is stored.
    SetStructureDialogRunner([](wxDialog& dialog) {
        auto* table = dynamic_cast<TableConvertDialog*>(&dialog);
        if (!table) return wxID_CANCEL;
        table->SeparatorButton(TableSeparator::Semicolon)->SetValue(true);
        table->SeparatorChanged();
        return wxID_OK;
    });
    SendMenu(cmd::ConvertToTable);
    EXPECT_EQ(Show(Marked()),
        Show(u"<table border=\"0\">\n<tr style=\"color:#000000\">\n<td>a</td>\n<td>b</td>\n</tr>\n"
             u"<tr style=\"color:#000000\">\n<td>c</td>\n<td></td>\n</tr>\n</table>\n‸"));
    EXPECT_EQ(Read(nw::ui::AppSettings(), keys::TableSeparatorIdx), 2);

    Load(u"x‸");
    SetStructureDialogRunner([](wxDialog& dialog) {
        auto* picker = dynamic_cast<TableGridPicker*>(&dialog);
        if (!picker) return wxID_CANCEL;
        // The point (27, 5) is in column index 1 of the first row, so the picker inserts a table
        // of one row with two empty cells after the caret.
        picker->ReleaseAt({ 2 + 22 + 3, 5 });
        return wxID_OK;
    });
    SendMenu(cmd::ConvertToTable);
    EXPECT_EQ(Show(Marked()),
        Show(u"x<table border=\"0\">\n\t<tr> <!-- Row 1 "
             u"-->\n\t\t<td></td>\n\t\t<td></td>\n\t</tr>\n</table>\n‸"));
}

TEST_F(StructureCommandWindowTest, TocThroughItsDialogIsOneUndoStep)
{
    Load(u"‸\n<h1>One</h1>\n<h2>Two words</h2>");
    SetStructureDialogRunner([](wxDialog& dialog) {
        auto* toc = dynamic_cast<TocDialog*>(&dialog);
        if (!toc) return wxID_CANCEL;
        toc->ListTag()->SetValue("ul");
        return wxID_OK;
    });
    SendMenu(cmd::CreateToc);
    const auto text = nw::Utf16ToUtf8(Marked());
    // The two groups capture the generated bookmark names, each with eight hex digits. The back
    // references then require each heading's anchor to use the same name as its link.
    const std::regex expected(
        "<ul>\n\t<li><a href=\"#(One_bmk[0-9A-F]{8})\">One</a></li>\n"
        "\t<li>&nbsp;<a href=\"#(Two_words_bmk[0-9A-F]{8})\">Two words</a></li>\n</ul>\n‸\n"
        "<a name=\"\\1\"></a><h1>One</h1>\n<a name=\"\\2\"></a><h2>Two words</h2>");
    EXPECT_TRUE(std::regex_match(text, expected)) << text;
    m_editor->Undo();
    // No "bmk" left after one Undo shows that the list and both anchors were inserted as one step.
    EXPECT_EQ(Show(Marked()).find("bmk"), std::string::npos);
}

} // namespace
