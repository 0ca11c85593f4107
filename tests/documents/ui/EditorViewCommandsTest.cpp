// The editor's own commands in a real view: Find and Replace through the dialog, the menu commands,
// bookmarks, auto-indent, the status panes and a printout to a PDF file.
#include "documents/ui/EditorViewCommands.h"
#include "base/ui/AppServices.h"
#include "documents/core/EditorCommands.h"
#include "documents/core/PrintSettings.h"
#include "documents/ui/DocumentEnvironment.h"
#include "documents/ui/EditorPrinting.h"
#include "documents/ui/FindReplaceDialog.h"
#include "documents/ui/HtmEditDoc.h"
#include "documents/ui/HtmEditView.h"
#include "support/ScriptedAsk.h"
#include "support/WxTestEnvironment.h"

#include <wx/frame.h>
#include <wx/stc/stc.h>
#include <wx/utils.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <stdlib.h>

namespace
{

namespace fs = std::filesystem;
using namespace nw;
namespace docs = nw::documents;

// Each test gets its own temporary folder, an in-memory settings store, a document manager whose
// frames are plain top-level windows, and a scripted ask so that no dialog waits for a user.
class EditorViewCommandsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string templ = (fs::temp_directory_path() / "nw-editcmd-XXXXXX").string();
        // mkdtemp fills in the "XXXXXX" of the template in place and returns the folder it made.
        m_root = ::mkdtemp(templ.data());
        // The settings are registered for this test only; TearDown clears them again.
        ui::SetAppSettings(&m_settings);
        m_manager = new docs::ui::CDocumentManager;
        m_manager->Environment().frameFactory = [](wxDocument* doc, wxView*) -> wxWindow* {
            return new wxFrame(nullptr, wxID_ANY, doc->GetUserReadableName());
        };
        m_manager->Environment().ask = &m_ask;
        // One template for every file name makes each opened file a CHtmEditDoc with a
        // CHtmEditView.
        new wxDocTemplate(
            m_manager, "All", "*", "", "", "Doc", "View", CLASSINFO(CHtmEditDoc), CLASSINFO(CHtmEditView));
    }
    void TearDown() override
    {
        // The Find and Replace dialog is shared and holds a getter for an editor, so it is
        // destroyed before the documents close.
        if (auto* dialog = docs::ui::FindReplaceDialog::Existing()) dialog->Destroy();
        for (auto* doc : m_manager->GetDocumentsVector())
            doc->Modify(false);
        m_manager->CloseDocuments(true);
        delete m_manager;
        ui::SetAppSettings(nullptr);
        fs::remove_all(m_root);
    }
    // Writes the text as a new numbered file in binary, so "\n" stays "\n", then opens it silently
    // and returns its editor, or null if the document or view has another type.
    wxStyledTextCtrl* OpenText(const std::string& text)
    {
        const auto file = m_root / ("doc" + std::to_string(++m_count) + ".txt");
        std::ofstream(file, std::ios::binary) << text;
        auto* doc
            = dynamic_cast<CHtmEditDoc*>(m_manager->CreateDocument(wxString(file.native()), wxDOC_SILENT));
        m_view = doc ? dynamic_cast<CHtmEditView*>(doc->GetFirstView()) : nullptr;
        return m_view ? m_view->GetEditor() : nullptr;
    }
    docs::ui::FindReplaceDialog& Dialog(wxStyledTextCtrl* editor)
    {
        // Get binds the shared dialog to this editor through the lambda.
        auto& dialog = docs::ui::FindReplaceDialog::Get(nullptr, [editor] { return editor; });
        return dialog;
    }
    // Finds the toolkit id of a command in the editor command table and sends it to the view as a
    // menu event; an id that is not in the table sends 0.
    void Menu(CmdId id)
    {
        int toolkitId = 0;
        for (const auto& row : docs::EditorCommands())
            if (row.id == id) toolkitId = ToolkitIdOf(row);
        wxCommandEvent event(wxEVT_MENU, toolkitId);
        m_view->ProcessEvent(event);
    }

    MemorySettingsStore m_settings;
    docs::ui::CDocumentManager* m_manager = nullptr;
    CHtmEditView* m_view = nullptr;
    nw::testsupport::ScriptedAsk m_ask;
    fs::path m_root;
    int m_count = 0;
};

TEST_F(EditorViewCommandsTest, ReplaceAllWithPatternGroupsIsUndoneInOneStep)
{
    auto* editor = OpenText("mail ann@example and bob@test\nnone here\ncarl@site\n");
    ASSERT_NE(editor, nullptr);
    auto& dialog = Dialog(editor);
    dialog.Open(true);
    EXPECT_TRUE(dialog.ReplaceShown());
    // "@" is the dialect's shortest repetition: the address's "@" is escaped.
    dialog.SetFindText("(\\w+)\\@(\\w+)");
    dialog.SetReplaceText("\\2 at \\1");
    dialog.SetChecks(false, false, true);
    ASSERT_TRUE(dialog.CurrentOptions().pattern);
    ASSERT_EQ(dialog.CurrentOptions().replaceWith, u"\\2 at \\1");
    // Three addresses on two lines are replaced, and one Undo restores them all, so Replace All is
    // a single undo step, and the file opened with nothing to undo.
    const auto result = dialog.ReplaceEvery();
    EXPECT_EQ(result.count, 3);
    EXPECT_EQ(editor->GetText(), "mail example at ann and test at bob\nnone here\nsite at carl\n");
    editor->Undo();
    EXPECT_EQ(editor->GetText(), "mail ann@example and bob@test\nnone here\ncarl@site\n");
    EXPECT_FALSE(editor->CanUndo());
    // The find and replace texts went into the histories.
    EXPECT_EQ(docs::ui::FindHistory().Entries().front(), u"(\\w+)\\@(\\w+)");
    EXPECT_EQ(docs::ui::ReplaceHistory().Entries().front(), u"\\2 at \\1");
    dialog.SetChecks(false, false, false);
}

TEST_F(EditorViewCommandsTest, ReplaceInSelectionOnlyTouchesTheSelectedLines)
{
    auto* editor = OpenText("a1\na2\na3\na4\n");
    ASSERT_NE(editor, nullptr);
    editor->SetSelection(editor->PositionFromLine(1), editor->PositionFromLine(3));
    auto& dialog = Dialog(editor);
    dialog.Open(true); // a selection over several lines becomes the range
    ASSERT_TRUE(dialog.CurrentOptions().inSelection);
    dialog.SetFindText("a");
    dialog.SetReplaceText("b");
    EXPECT_EQ(dialog.ReplaceEvery().count, 2);
    EXPECT_EQ(editor->GetText(), "a1\nb2\nb3\na4\n");
}

TEST_F(EditorViewCommandsTest, FindNextWrapsAndFindPreviousGoesBack)
{
    auto* editor = OpenText("x one\ny one\nz");
    ASSERT_NE(editor, nullptr);
    // The caret starts on the last line, after every "one", so the first forward search has to
    // wrap.
    editor->GotoPos(editor->PositionFromLine(2));
    auto& dialog = Dialog(editor);
    dialog.Open(false);
    EXPECT_FALSE(dialog.ReplaceShown());
    dialog.SetFindText("one");
    EXPECT_EQ(dialog.FindNextMatch(true).outcome, docs::FindOutcome::Wrapped);
    // The first "one" is at offset 2 of "x one".
    EXPECT_EQ(editor->GetSelectionStart(), 2);
    EXPECT_EQ(dialog.FindNextMatch(true).outcome, docs::FindOutcome::Found);
    EXPECT_EQ(editor->GetLineCount() > 1 && editor->LineFromPosition(editor->GetSelectionStart()), 1);
    EXPECT_EQ(dialog.FindNextMatch(false).outcome, docs::FindOutcome::Found);
    EXPECT_EQ(editor->GetSelectionStart(), 2);
    // F3 repeats the last search.
    docs::ui::FindAgain(nullptr, *editor, true, [editor] { return editor; });
    EXPECT_EQ(editor->LineFromPosition(editor->GetSelectionStart()), 1);
}

TEST_F(EditorViewCommandsTest, MenuCommandsRunOnTheView)
{
    auto* editor = OpenText("hello world\n\tindented");
    ASSERT_NE(editor, nullptr);
    editor->SetSelection(0, 5);
    // Upper case acts on the selection "hello" only.
    Menu(docs::cmd::ToUpper);
    EXPECT_EQ(editor->GetText(), "HELLO world\n\tindented");
    editor->GotoPos(0);
    // With no selection, DuplicateLine copies the caret's line, and one Undo removes the copy.
    Menu(docs::cmd::DuplicateLine);
    EXPECT_EQ(editor->GetText(), "HELLO world\nHELLO world\n\tindented");
    editor->Undo();
    EXPECT_EQ(editor->GetText(), "HELLO world\n\tindented");
    Menu(docs::cmd::WordWrap);
    EXPECT_NE(editor->GetWrapMode(), wxSTC_WRAP_NONE);
    // Line numbers start shown, so the first toggle hides margin 0 and the second shows it again.
    Menu(docs::cmd::LineNumbers);
    EXPECT_EQ(editor->GetMarginWidth(0), 0);
    Menu(docs::cmd::LineNumbers);
    EXPECT_GT(editor->GetMarginWidth(0), 0);
}

TEST_F(EditorViewCommandsTest, BookmarksToggleAndWrap)
{
    auto* editor = OpenText("0\n1\n2\n3\n");
    ASSERT_NE(editor, nullptr);
    editor->GotoLine(1);
    docs::ui::ToggleBookmark(*editor);
    editor->GotoLine(3);
    docs::ui::ToggleBookmark(*editor);
    editor->GotoLine(0);
    ASSERT_TRUE(docs::ui::GoToBookmark(*editor, true));
    EXPECT_EQ(editor->GetCurrentLine(), 1);
    ASSERT_TRUE(docs::ui::GoToBookmark(*editor, true));
    EXPECT_EQ(editor->GetCurrentLine(), 3);
    ASSERT_TRUE(docs::ui::GoToBookmark(*editor, true)); // wraps to the first
    EXPECT_EQ(editor->GetCurrentLine(), 1);
    ASSERT_TRUE(docs::ui::GoToBookmark(*editor, false)); // and back round to the last
    EXPECT_EQ(editor->GetCurrentLine(), 3);
    docs::ui::ToggleBookmark(*editor); // line 3 off again
    ASSERT_TRUE(docs::ui::GoToBookmark(*editor, true));
    EXPECT_EQ(editor->GetCurrentLine(), 1);
    docs::ui::ToggleBookmark(*editor);
    // Once no bookmark is left, GoToBookmark returns false.
    EXPECT_FALSE(docs::ui::GoToBookmark(*editor, true));
}

TEST_F(EditorViewCommandsTest, EnterKeepsTheIndentationAndPanesShowTheCaret)
{
    auto* editor = OpenText("\t  <ul>");
    ASSERT_NE(editor, nullptr);
    editor->DocumentEnd();
    // Auto-indent copies the tab and two spaces of the line above.
    editor->CmdKeyExecute(wxSTC_CMD_NEWLINE);
    EXPECT_EQ(editor->GetLine(1), "\t  ");
    // With tab width 4 the tab reaches column 4, and the two spaces take the caret to column 7 in
    // the pane's count.
    EXPECT_EQ(docs::ui::PositionPaneText(*editor), "\tLn 2:2 : Col 7"); // the tab counts to column 4
    // At the end of the text there is no character under the caret, so the code is 0; at offset 1
    // the space shows as 20.
    EXPECT_EQ(docs::ui::CharCodePaneText(*editor), "\t0");
    editor->GotoPos(1);
    EXPECT_EQ(docs::ui::CharCodePaneText(*editor), "\t20");
    // Switched off, Enter starts at column 0.
    Write(m_settings, docs::keys::AutoIndent, 0);
    editor->DocumentEnd();
    editor->CmdKeyExecute(wxSTC_CMD_NEWLINE);
    EXPECT_EQ(editor->GetLine(2), "");
}

TEST_F(EditorViewCommandsTest, PrintoutToPdfCarriesTheHeader)
{
    std::string text;
    // 150 lines are enough to reach a second page, so the header's page number must show 2.
    for (int i = 1; i <= 150; ++i)
        text += "Line " + std::to_string(i) + " of the printed document\n";
    auto* editor = OpenText(text);
    ASSERT_NE(editor, nullptr);
    // In the header, &F becomes the name passed to the printout and &P the page number, with &L
    // and &R marking the left and right parts.
    Write(m_settings, docs::keys::PrintHeader, u"&LNimbra header &F&RPage &P");
    const auto pdf = m_root / "out.pdf";
    ASSERT_TRUE(docs::ui::PrintEditorToFile(*editor, "printed.txt", wxString(pdf.native())));
    ASSERT_TRUE(fs::exists(pdf));
    ASSERT_GT(fs::file_size(pdf), 1000u);
    // The PDF's text, through poppler's pdftotext.
    const auto txt = m_root / "out.txt";
    // The test needs pdftotext on the path to read the printed text back.
    const std::string command = "pdftotext '" + pdf.string() + "' '" + txt.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(txt);
    std::stringstream all;
    all << in.rdbuf();
    EXPECT_NE(all.str().find("Nimbra header printed.txt"), std::string::npos) << all.str().substr(0, 400);
    EXPECT_NE(all.str().find("Page 2"), std::string::npos);
    EXPECT_NE(all.str().find("Line 150 of the printed document"), std::string::npos);
}

} // namespace
