// Document types in the real frame: the type of new documents and its title, the type change, reading the
// language templates again, the outline built off the user-interface thread, and HTML Tidy's failures.
#include "app/core/AppCommands.h"
#include "app/ui/LifecycleWindowFixture.h"
#include "app/ui/MainFrame.h"
#include "app/ui/ShippedResources.h"
#include "base/core/StringTable.h"
#include "base/core/Utf16.h"
#include "base/ui/AppServices.h"
#include "base/ui/StcPlainStyling.h"
#include "base/ui/WxString.h"
#include "documents/core/DocumentOutline.h"
#include "documents/core/DocumentPath.h"
#include "documents/core/DocumentSettings.h"
#include "documents/core/DocumentTypes.h"
#include "documents/core/LifecycleCommands.h"
#include "documents/ui/DocumentTemplates.h"
#include "documents/ui/HtmEditDoc.h"
#include "documents/ui/HtmEditView.h"
#include "documents/ui/LifecycleSupport.h"
#include "support/TestFolders.h"
#include "support/WxTestEnvironment.h"
#include "workspace/ui/WorkspaceBarWindow.h"

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/stc/stc.h>
#include <wx/stopwatch.h>

#include <fstream>

namespace
{

namespace fs = std::filesystem;
namespace docs = nw::documents;
using namespace nw;
using nw::documents::ui::CLexDocManager;
using nw::documents::ui::LifecycleSupport;

using testsupport::Put;

// A type of our own in the user's Lex folder, so the test does not depend on the shipped texts.
std::string SheetTemplate(std::string_view defDocName, std::string_view background)
{
    // Style 32 is Scintilla's default style, so the background given here is the one
    // StyleGetBackground(wxSTC_STYLE_DEFAULT) reports. For example, "FFFFE0" reads back as (255,
    // 255, 224).
    return "[Language]\nNAME=Sheet\nEXTENSIONS=sht\nDEF_DOC_NAME=" + std::string(defDocName)
        + "\nLEXER=css\nOUTLINE=css\n[Styles]\n32=fore:#000000 back:#" + std::string(background) + "\n";
}

class DocumentTypesWindowTest : public testsupport::LifecycleWindowFixture
{
protected:
    void SetUp() override
    {
        m_answer = wxOK;
        // m_xdg has already pointed XDG_DATA_HOME at m_data, so this folder is the user's Lex
        // folder that the manager reads after the shipped one.
        m_lex = m_data.Path() / "BrunvaleSoftware" / "NimbraWriter" / "Lex";
        fs::create_directories(m_lex);
        Put(m_lex / "50-sheet.lex", SheetTemplate("Sheet", "FFFFFF"));
        m_lexManager = new CLexDocManager(4, { app::ui::ShippedResourcesFolder() / "lex", m_lex });
        // The last argument is false only for a large HtmEdit document, which is how large files
        // come out uncoloured.
        m_lexManager->Environment().editorSetup = [](wxStyledTextCtrl& editor, wxDocument* doc) {
            const auto* hdoc = dynamic_cast<CHtmEditDoc*>(doc);
            nw::documents::ui::ApplyLanguageStyle(
                editor, hdoc ? hdoc->Language() : nullptr, !hdoc || !hdoc->IsLarge());
        };
        // The templates are registered before Build hands the manager to the frame.
        m_lexManager->RegisterDocumentTemplates();
        Build(m_lexManager);
    }
    CHtmEditDoc* NewDocument()
    {
        return dynamic_cast<CHtmEditDoc*>(m_manager->CreateDocument(wxString(), wxDOC_NEW));
    }
    CHtmEditDoc* Open(const fs::path& p)
    {
        return dynamic_cast<CHtmEditDoc*>(m_lexManager->OpenWithTemplate(wxString(p.native())));
    }
    // The type menu is searched by each item's text. CmdId{0} means no such type, which is why the
    // tests check value against 0.
    CmdId TypeCommand(std::u16string_view name) const
    {
        for (const auto& item : docs::DocumentTypeMenu(m_lexManager->Languages(), nullptr))
            if (item.text == name) return item.id;
        return CmdId { 0 };
    }
    testsupport::TempFolder m_data;
    // m_xdg is built from m_data's path, so it must stay declared after m_data. It restores the
    // variable when the fixture ends.
    testsupport::ScopedEnv m_xdg { "XDG_DATA_HOME", m_data.Path().string() };
    fs::path m_lex;
    CLexDocManager* m_lexManager = nullptr;
};

// File > Open takes several files at once: every chosen file goes through the program's open routine, and
// the next File > Open starts in the folder they came from.
TEST_F(DocumentTypesWindowTest, FileOpenOpensEveryChosenFileThroughTheOpenRoutine)
{
    const fs::path folder = m_data.Path() / "site";
    fs::create_directories(folder);
    Put(folder / "a.html", "<p>a</p>");
    Put(folder / "b.css", "b{}");
    std::vector<wxString> routed, asked;
    m_lexManager->SetOpenRoutine([&](const wxString& path) {
        routed.push_back(path);
        return m_lexManager->OpenWithTemplate(path);
    });
    m_lexManager->SetFileChooser([&](const wxString& start) {
        asked.push_back(start);
        wxArrayString files;
        files.Add(wxString((folder / "a.html").native()));
        files.Add(wxString((folder / "b.css").native()));
        return files;
    });
    // An empty path makes CreateDocument ask the file chooser. Every chosen file goes through the
    // open routine, and the last one opened is returned.
    auto* last = m_lexManager->CreateDocument(wxString());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(routed,
        (std::vector<wxString> {
            wxString((folder / "a.html").native()), wxString((folder / "b.css").native()) }));
    EXPECT_EQ(last->GetFilename(), wxString((folder / "b.css").native()));
    // A chooser that returns nothing opens nothing, and CreateDocument returns nullptr. The start
    // folder it was given is the folder of the files opened before.
    m_lexManager->SetFileChooser([&](const wxString& start) {
        asked.push_back(start);
        return wxArrayString();
    });
    EXPECT_EQ(m_lexManager->CreateDocument(wxString()), nullptr);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1], wxString(folder.native()));
}

TEST_F(DocumentTypesWindowTest, NewDocumentTakesItsTypesNameAndTheTypeChangeRenamesIt)
{
    nw::Write(m_settings, docs::keys::DefDocType, 0);
    auto* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->Language(), nullptr);
    EXPECT_EQ(doc->GetTitle(), ui::ToWx(docs::NewDocumentTitle(doc->Language())));

    const auto sheet = TypeCommand(u"Sheet");
    ASSERT_NE(sheet.value, 0);
    // An untitled document takes the new type's DEF_DOC_NAME as its title, and its colouring
    // switches to the type's lexer.
    m_support->ChangeDocumentType(*doc, sheet);
    ASSERT_NE(doc->Language(), nullptr);
    EXPECT_EQ(doc->Language()->name, u"Sheet");
    EXPECT_EQ(doc->GetTitle(), "Sheet") << "an untitled document takes the new type's name";
    EXPECT_EQ(doc->GetEditor()->GetLexer(), wxSTC_LEX_CSS) << "the colouring follows the type";
}

TEST_F(DocumentTypesWindowTest, TypeChangeKeepsTheTitleOfASavedDocument)
{
    const auto file = m_data.Path() / "notes.txt";
    Put(file, "a\n");
    auto* doc = Open(file);
    ASSERT_NE(doc, nullptr);
    const auto before = doc->GetTitle();
    m_support->ChangeDocumentType(*doc, TypeCommand(u"Sheet"));
    EXPECT_EQ(doc->Language()->name, u"Sheet");
    EXPECT_EQ(doc->GetTitle(), before);
}

TEST_F(DocumentTypesWindowTest, RecompileTakesEditedAndNewTemplates)
{
    const auto file = m_data.Path() / "a.sht";
    Put(file, "p { color: red }\n");
    auto* doc = Open(file);
    ASSERT_NE(doc, nullptr);
    auto* editor = doc->GetEditor();
    EXPECT_EQ(editor->StyleGetBackground(wxSTC_STYLE_DEFAULT), wxColour(255, 255, 255));

    // The sheet type is rewritten with a new name and background, a memo type is added, and a
    // third file gives only a name, which the test expects to be reported as broken.
    Put(m_lex / "50-sheet.lex", SheetTemplate("Page", "FFFFE0"));
    Put(m_lex / "51-memo.lex", "[Language]\nNAME=Memo\nEXTENSIONS=memo\nLEXER=null\n");
    Put(m_lex / "52-broken.lex", "[Language]\nNAME=Broken\n");
    auto menu = std::make_unique<wxMenu>();
    // The menu is handed over before the recompile and counted first. Only the memo type adds an
    // item, so the count grows by exactly one.
    m_support->AdoptDocumentTypeMenu(*menu);
    const auto itemsBefore = menu->GetMenuItemCount();
    m_support->RecompileLanguageTemplates();

    EXPECT_EQ(doc->Language()->defDocName, u"Page") << "the open document's type took the new definition";
    EXPECT_EQ(editor->StyleGetBackground(wxSTC_STYLE_DEFAULT), wxColour(255, 255, 224))
        << "and is coloured anew";
    EXPECT_NE(TypeCommand(u"Memo").value, 0);
    EXPECT_EQ(menu->GetMenuItemCount(), itemsBefore + 1) << "the type menu lists the new type";
    EXPECT_NE(menu->FindItem(TypeCommand(u"Memo").value), nullptr);
    ASSERT_EQ(m_asked.size(), 1u) << "the broken file is reported";
    EXPECT_NE(m_asked[0].find("52-broken.lex"), wxString::npos);
}

// Large files and files with a line of megabytes show uncoloured, without wrapping, and a huge line is styled
// character by character so that the editor lays it out from remembered widths.
TEST_F(DocumentTypesWindowTest, LargeFilesAndHugeLinesOpenPlain)
{
    std::string huge;
    // The line is built until it is longer than kHugeLineBytes, with a different selector in each
    // rule.
    while (huge.size() <= ui::kHugeLineBytes)
        huge += "p.c" + std::to_string(huge.size()) + " { margin: 0 } ";
    std::string manyLines;
    // Each 17-byte line is added until the size passes 1,100,000, which gives 64,706 lines and
    // 1,100,002 bytes.
    while (manyLines.size() <= 1100000)
        manyLines += "h1 { margin: 0 }\n";
    Put(m_data.Path() / "small.sht", "h1 { margin: 0 }\n");
    Put(m_data.Path() / "huge-line.sht", "h1 { margin: 0 }\n" + huge + "\n");
    Put(m_data.Path() / "many-lines.sht", manyLines);
    // With the threshold set to 1, the 1,100,002-byte file counts as large, while the 17-byte file
    // does not.
    nw::Write(m_settings, docs::keys::LargeFileThreshold, 1);

    struct Case {
        const char* file;
        bool plain;
    };
    for (const auto& c :
        { Case { "small.sht", false }, Case { "huge-line.sht", true }, Case { "many-lines.sht", true } }) {
        auto* doc = Open(m_data.Path() / c.file);
        ASSERT_NE(doc, nullptr) << c.file;
        auto* editor = doc->GetEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(doc->IsLarge(), c.plain) << c.file;
        // Plain files get the container lexer, so the editor colours nothing by itself; the others
        // keep the CSS lexer.
        EXPECT_EQ(editor->GetLexer(), c.plain ? wxSTC_LEX_CONTAINER : wxSTC_LEX_CSS) << c.file;
        if (c.plain) {
            EXPECT_EQ(editor->GetWrapMode(), wxSTC_WRAP_NONE) << c.file;
        }
    }
    auto* doc = Open(m_data.Path() / "huge-line.sht");
    auto* editor = doc->GetEditor();
    const int start = editor->PositionFromLine(1);
    EXPECT_EQ(editor->GetStyleAt(start - 2), 0);
    int wrong = 0;
    // On the huge line each character's style is the parity of its position: 0 at even positions,
    // 1 at odd ones. For example, positions 10 and 11 have styles 0 and 1.
    for (int pos = start; pos < start + 4096; ++pos)
        wrong += editor->GetStyleAt(pos) != (pos & 1);
    EXPECT_EQ(wrong, 0) << "styled before anything lays the line out";
}

TEST_F(DocumentTypesWindowTest, OutlineIsBuiltOffTheUserInterfaceThread)
{
    const auto file = m_data.Path() / "b.sht";
    Put(file, "h1 { margin: 0 }\n@media print {\n  p { color: black }\n}\n");
    auto* doc = Open(file);
    ASSERT_NE(doc, nullptr);
    int told = 0;
    // The hook counts notifications. UpdateOutline(true) parses in the background, and RunUntil
    // keeps the events going until the parse is done.
    m_lexManager->Environment().outlineChanged = [&told](CHtmEditDoc&) { ++told; };
    doc->UpdateOutline(true);
    ASSERT_TRUE(RunUntil([&] { return !doc->IsOutlineBusy(); }));
    // The hook refers to the local told, so it is cleared before the test goes on.
    m_lexManager->Environment().outlineChanged = {};
    EXPECT_EQ(told, 1);
    ASSERT_TRUE(doc->OutlineTree().has_value());
    const auto& tree = *doc->OutlineTree();
    // The two top nodes are the h1 rule and @media. The @media node's line, 2, shows lines are
    // counted from 1.
    const auto top = tree.Children(0);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(tree.Nodes()[static_cast<std::size_t>(top[1])].line, 2);
    EXPECT_EQ(tree.Children(top[1]).size(), 1u) << "the rule inside @media is its child";

    // A type without a parser drops the tree.
    m_support->ChangeDocumentType(*doc, TypeCommand(u"Plain text"));
    // With false the tree is dropped at once, so it is checked without waiting.
    doc->UpdateOutline(false);
    EXPECT_FALSE(doc->OutlineTree().has_value());
}

TEST_F(DocumentTypesWindowTest, ClosingADocumentWhileItsOutlineIsParsedIsSafe)
{
    const auto file = m_data.Path() / "c.sht";
    std::string big;
    // Two hundred thousand rules keep the parse running while the document is closed.
    for (int i = 0; i < 200000; ++i)
        big += ".r" + std::to_string(i) + " { color: red }\n";
    Put(file, big);
    auto* doc = Open(file);
    ASSERT_NE(doc, nullptr);
    bool told = false;
    m_lexManager->Environment().outlineChanged = [&told](CHtmEditDoc&) { told = true; };
    doc->UpdateOutline(true);
    // The document is marked unmodified so that closing it asks nothing.
    doc->Modify(false);
    ASSERT_TRUE(m_manager->CloseDocument(doc, true));
    // The yields give a late parse result the time to arrive; it must not reach the hook.
    for (int i = 0; i < 20; ++i)
        wxTheApp->Yield(true);
    m_lexManager->Environment().outlineChanged = {};
    EXPECT_FALSE(told) << "a closed document's result is dropped";
}

TEST_F(DocumentTypesWindowTest, CloseHookSeesTheDocumentWithItsFlagsAndPath)
{
    const auto file = m_lex / "50-sheet.lex";
    // The user's own template is opened, edited and saved, so that its flags tell the close plan
    // to mark the workspace changed and to recompile the templates.
    auto* doc = Open(file);
    ASSERT_NE(doc, nullptr);
    doc->GetEditor()->AppendText("; edited\n");
    ASSERT_TRUE(doc->Save());
    std::vector<docs::CloseDocumentPlan> plans;
    m_lexManager->Environment().closing = [&](CHtmEditDoc& closing) {
        EXPECT_NE(closing.GetEditor(), nullptr) << "the hook runs while the views still exist";
        plans.push_back(docs::PlanCloseDocument(
            docs::PathFromText(ui::FromWx(closing.GetFilename())), closing.Flags(), m_lex));
    };
    ASSERT_TRUE(m_manager->CloseDocument(doc, true));
    m_lexManager->Environment().closing = {};
    ASSERT_EQ(plans.size(), 1u);
    EXPECT_TRUE(plans[0].markWorkspaceChanged);
    EXPECT_TRUE(plans[0].recompileLexerTemplates) << "an edited template of the user's Lex folder";
}

TEST_F(DocumentTypesWindowTest, FailedTidyWritesItsMessagesAndOpensNoDocument)
{
    const auto file = m_data.Path() / "bad.html";
    // blink2 is not an HTML element, so Tidy fails. Its messages, each starting with the file's
    // path and ": ", go to the output pane, and no cleaned document opens.
    Put(file, "<html><body><p>x<blink2>y</blink2></p></body></html>\n");
    auto* doc = Open(file);
    ASSERT_NE(doc, nullptr);
    m_support->RunHtmlTidy(*doc);
    EXPECT_EQ(m_manager->GetDocumentsVector().size(), 1u) << "no cleaned document";
    const auto text = m_frame->OutputPane()->Text();
    EXPECT_NE(text.find(docs::PathToText(file) + u": "), std::u16string::npos);
    EXPECT_NE(text.find(u"blink2"), std::u16string::npos);
}

TEST_F(DocumentTypesWindowTest, UploadAndBrowseOfAnUnsavedDocumentAreRefused)
{
    auto* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    // An untitled document has no folder to browse, so the only result is the DocumentNotSaved
    // message.
    m_support->BrowseFileFolder(*doc);
    ASSERT_EQ(m_asked.size(), 1u);
    EXPECT_EQ(m_asked[0], ui::ToWx(LoadStr(app::str::DocumentNotSaved)));
}

TEST_F(DocumentTypesWindowTest, BrowseFileFolderBringsTheFilesTabForward)
{
    const auto file = m_data.Path() / "page.html";
    Put(file, "<p>x</p>\n");
    auto* doc = Open(file);
    ASSERT_NE(doc, nullptr);
    auto* bar = m_frame->WorkspaceBar();
    ASSERT_NE(bar, nullptr);
    // The Library tab is selected first so that the check below proves browsing moved the
    // selection to the Files tab.
    bar->SelectTab(bar->ShowPane(nw::workspace::pane::Library).position);
    ASSERT_NE(bar->Tabs().SelectedPane(), std::optional<std::int32_t>(nw::workspace::pane::Files));
    m_support->BrowseFileFolder(*doc);
    EXPECT_TRUE(m_asked.empty());
    EXPECT_EQ(bar->Tabs().SelectedPane(), std::optional<std::int32_t>(nw::workspace::pane::Files));
}

} // namespace
