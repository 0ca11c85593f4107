// The document lifecycle in the real main frame: outside changes and their one question, saves that are
// not outside changes, HTML Tidy into the output pane and a new document, pair files, templates.
#include "documents/ui/LifecycleSupport.h"

#include "app/core/AppCommands.h"
#include "app/core/OutputNavigation.h"
#include "app/ui/DocumentTabMenu.h"
#include "app/ui/LifecycleWindowFixture.h"
#include "app/ui/MainFrame.h"
#include "base/core/StringTable.h"
#include "base/core/Utf16.h"
#include "base/ui/AppServices.h"
#include "base/ui/WxString.h"
#include "documents/core/DocumentPath.h"
#include "documents/core/DocumentSettings.h"
#include "documents/core/DocumentState.h"
#include "documents/core/FilePairs.h"
#include "documents/core/LifecycleCommands.h"
#include "documents/core/OutsideChange.h"
#include "documents/core/RemoteDocuments.h"
#include "documents/core/SaveAsTemplate.h"
#include "documents/core/TidyRunner.h"
#include "documents/ui/DocumentEnvironment.h"
#include "documents/ui/HtmEditDoc.h"
#include "documents/ui/HtmEditView.h"
#include "support/TestFolders.h"
#include "support/WxTestEnvironment.h"

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/stc/stc.h>
#include <wx/stopwatch.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdlib.h>

namespace
{

namespace fs = std::filesystem;
namespace docs = nw::documents;
using namespace nw;
using nw::documents::ui::LifecycleSupport;

using testsupport::Put;
using testsupport::ReadAll;

// Copies the editor's whole buffer: GetCharacterPointer gives the contiguous text and GetLength
// its byte count, so the string holds exactly the document's bytes.
std::string EditorText(CHtmEditDoc* doc)
{
    auto* editor = doc->GetEditor();
    return std::string(editor->GetCharacterPointer(), static_cast<std::size_t>(editor->GetLength()));
}

// Each test gets a fresh temporary folder and a document manager whose one template, "All" with
// pattern "*", maps every file to CHtmEditDoc and CHtmEditView, so .htm, .txt and .cpp files all
// open the same way.
class LifecycleSupportTest : public testsupport::LifecycleWindowFixture
{
protected:
    void SetUp() override
    {
        // mkdtemp rewrites the trailing XXXXXX in place, so the pattern must be a writable array
        // rather than a string literal; m_root copies the resulting name.
        char name[] = "/tmp/nw-lifecycle-XXXXXX";
        m_root = ::mkdtemp(name);
        // Build hands the manager to the base fixture, which deletes it in TearDown; the
        // wxDocTemplate constructor registers the template with the manager, so it is not stored
        // here.
        auto* manager = new nw::documents::ui::CDocumentManager;
        new wxDocTemplate(
            manager, "All", "*", "", "", "Doc", "View", CLASSINFO(CHtmEditDoc), CLASSINFO(CHtmEditView));
        Build(manager);
    }
    // Records each path the lifecycle asks the shell to open and returns null, so pair-file tests
    // see what would open without a second document appearing.
    wxDocument* OpenRoutine(const fs::path& file) override
    {
        m_opened.push_back(file);
        return nullptr;
    }
    // The base closes the documents, destroys the frame and deletes the manager before the folder
    // and its files are removed.
    void TearDown() override
    {
        LifecycleWindowFixture::TearDown();
        fs::remove_all(m_root);
    }
    CHtmEditDoc* Open(const fs::path& p)
    {
        // wxDOC_SILENT opens without a dialog; the cast yields null when creation fails or makes
        // another type, which each test asserts against.
        return dynamic_cast<CHtmEditDoc*>(m_manager->CreateDocument(wxString(p.native()), wxDOC_SILENT));
    }
    // A file with a last-write time far from now, so that any write of the test or the program is a change.
    fs::path OldFile(const std::string& name, std::string_view bytes)
    {
        const auto p = m_root / name;
        Put(p, bytes);
        // Backdating by two hours means a file written at 10:00 carries 08:00, so a write made
        // during the test shows a different time.
        fs::last_write_time(p, fs::last_write_time(p) - std::chrono::hours(2));
        return p;
    }
    // Replaces the file's bytes behind the editor's back and gives it a time different from before.
    static void TouchOutside(const fs::path& p, std::string_view bytes)
    {
        // Taking the time before the write and adding five minutes keeps the new time different
        // from the recorded one even when Put lands within the filesystem's timestamp resolution.
        const auto before = fs::last_write_time(p);
        Put(p, bytes);
        fs::last_write_time(p, before + std::chrono::minutes(5));
    }
    void Drain()
    {
        for (int i = 0; i < 5; ++i)
            wxTheApp->Yield(true);
    }
    std::vector<wxDocument*> Documents() const
    {
        // Converts the manager's list into a std::vector so tests can index it and compare its
        // size.
        const auto all = m_manager->GetDocumentsVector();
        return { all.begin(), all.end() };
    }

    std::vector<fs::path> m_opened;
    fs::path m_root;
};

struct OutsideCase {
    const char* name;
    // The message-box code the recording ask returns for the outside-change question; expectedText
    // is what the editor must hold afterwards.
    int answer;
    std::string_view expectedText;
};
constexpr std::string_view kOriginal = "<p>mine</p>\n";
constexpr std::string_view kForeign = "<p>theirs</p>\n";
// Yes reloads, so the editor shows the outside bytes; No keeps the text that was loaded.
const OutsideCase kOutsideCases[] = {
    { "YesReloadsTheFile", wxYES, kForeign },
    { "NoKeepsTheText", wxNO, kOriginal },
};

class OutsideChangeTest : public LifecycleSupportTest, public testing::WithParamInterface<OutsideCase>
{
};

TEST_P(OutsideChangeTest, OneQuestionPerChange)
{
    const auto& row = GetParam();
    const auto file = OldFile("page.htm", kOriginal);
    auto* doc = Open(file);
    ASSERT_NE(doc, nullptr);
    // Records the file's current write time as the baseline that TouchOutside then moves.
    m_support->RecordDocument(doc);
    TouchOutside(file, kForeign);
    m_answer = row.answer;
    // The activation the question causes, and every later one, stay quiet until the file changes again.
    m_support->CheckOutsideChange(doc);
    m_support->CheckOutsideChange(doc);
    // A single recorded question proves the second check stayed quiet.
    const std::vector<wxString> expected { ui::ToWx(docs::OutsideChangeQuestion(file)) };
    EXPECT_EQ(m_asked, expected);
    EXPECT_EQ(EditorText(doc), row.expectedText);
    // The reloading flag must be clear once the check returns, whichever answer was given.
    EXPECT_FALSE(docs::HasFlag(doc->Flags(), docs::DF_RELOADING));
    ASSERT_NE(m_support->WatchOf(doc), nullptr);
    // With either answer the watch takes the file's new time, which is what keeps later checks
    // from asking again.
    EXPECT_EQ(m_support->WatchOf(doc)->LastWrite(), docs::LastWriteTimeOf(file));
}
// Names each instance after its row, for example Answers/OutsideChangeTest.YesReloadsTheFile.
INSTANTIATE_TEST_SUITE_P(Answers, OutsideChangeTest, testing::ValuesIn(kOutsideCases),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(LifecycleSupportTest, MainFrameActivationChecksTheActiveDocument)
{
    const auto file = OldFile("a.htm", kOriginal);
    auto* doc = Open(file);
    ASSERT_NE(doc, nullptr);
    m_support->RecordDocument(doc);
    TouchOutside(file, kForeign);
    // An activation with active set to true, addressed to the frame's id, as the window system
    // would send it.
    wxActivateEvent activate(wxEVT_ACTIVATE, true, m_frame->GetId());
    activate.SetEventObject(m_frame);
    m_frame->GetEventHandler()->ProcessEvent(activate);
    // The check may run after ProcessEvent returns, so RunUntil yields to the event loop until a
    // question is recorded or the ten-second default limit passes.
    ASSERT_TRUE(RunUntil([&] { return !m_asked.empty(); }));
    const std::vector<wxString> expected { ui::ToWx(docs::OutsideChangeQuestion(file)) };
    EXPECT_EQ(m_asked, expected);
}

// The program's own saves are never outside changes, whoever asks the document to save: the Save
// command, the tab menu, Save All (which Find in Files runs first), or the document itself (autosave).
struct SaveRouteCase {
    const char* name;
    // Each route receives all four objects so it can save through whichever one that route uses.
    std::function<void(CMainFrame&, app::ui::AppShell&, wxDocManager&, CHtmEditDoc&)> save;
};
const SaveRouteCase kSaveRoutes[] = {
    { "SaveCommand",
        [](CMainFrame& frame, app::ui::AppShell&, wxDocManager&, CHtmEditDoc&) {
            // A menu event with wxID_SAVE goes through the frame's handler chain, as if chosen
            // from the File menu.
            wxCommandEvent save(wxEVT_MENU, wxID_SAVE);
            frame.GetEventHandler()->ProcessEvent(save);
        } },
    { "TabMenuSave",
        [](CMainFrame&, app::ui::AppShell&, wxDocManager& manager, CHtmEditDoc& doc) {
            app::ui::RunTabCommand(manager, &doc, app::cmd::TabSave);
        } },
    { "SaveAll",
        [](CMainFrame&, app::ui::AppShell& shell, wxDocManager&, CHtmEditDoc&) { (void)shell.SaveAll(); } },
    { "TheDocumentItself",
        [](CMainFrame&, app::ui::AppShell&, wxDocManager&, CHtmEditDoc& doc) { (void)doc.Save(); } },
};
class SaveRouteTest : public LifecycleSupportTest, public testing::WithParamInterface<SaveRouteCase>
{
};

TEST_P(SaveRouteTest, ProgramSaveIsNoOutsideChange)
{
    const auto file = OldFile("saved.htm", kOriginal);
    auto* doc = Open(file);
    ASSERT_NE(doc, nullptr);
    // Activating the view makes the document the manager's current one, which the frame-level Save
    // command acts on.
    doc->GetFirstView()->Activate(true);
    m_support->RecordDocument(doc);
    // Moving the caret to the end makes AddText append after the original bytes, which the
    // read-back below checks.
    doc->GetEditor()->DocumentEnd();
    doc->GetEditor()->AddText("<p>more</p>\n");
    GetParam().save(*m_frame, *m_shell, *m_manager, *doc);
    ASSERT_EQ(ReadAll(file), std::string(kOriginal) + "<p>more</p>\n");
    // Without the save recording the new time, the watch would still hold the backdated baseline
    // and the check below would ask.
    EXPECT_EQ(m_support->WatchOf(doc)->LastWrite(), docs::LastWriteTimeOf(file))
        << "recorded by the save itself";
    m_support->CheckOutsideChange(doc);
    EXPECT_EQ(m_asked, std::vector<wxString> {});
}
INSTANTIATE_TEST_SUITE_P(Routes, SaveRouteTest, testing::ValuesIn(kSaveRoutes),
    [](const auto& p) { return std::string(p.param.name); });

// Closing the window asks every save question before any document closes: Cancel at the second leaves
// all three open, and the first, answered No, still counts as modified.
TEST_F(LifecycleSupportTest, ExitCancelledAtTheSecondQuestionClosesNothing)
{
    std::vector<CHtmEditDoc*> docs;
    for (const char* name : { "one.txt", "two.txt", "three.txt" }) {
        // Every document gets typed text, so all three are modified and each would be asked about.
        docs.push_back(Open(OldFile(name, "text\n")));
        ASSERT_NE(docs.back(), nullptr);
        docs.back()->GetEditor()->AddText("typed ");
    }
    // Queued answers: No for the first question, Cancel for the second; the third document is
    // never asked about.
    m_answers = { wxNO, wxCANCEL };
    // Close(false) returns false when the close is vetoed, here by the Cancel.
    EXPECT_FALSE(m_frame->Close(false));
    EXPECT_EQ(m_asked.size(), 2u);
    EXPECT_EQ(m_manager->GetDocumentsVector().size(), 3u);
    for (auto* doc : docs)
        EXPECT_TRUE(doc->IsModified()) << doc->GetFilename();
}

// When every question is answered, Yes has saved and No has let the changes go.
TEST_F(LifecycleSupportTest, AnsweredSaveQuestionsSaveOrDropEachDocument)
{
    const auto kept = OldFile("kept.txt", "old\n");
    const auto dropped = OldFile("dropped.txt", "old\n");
    auto* keep = Open(kept);
    auto* drop = Open(dropped);
    ASSERT_TRUE(keep && drop);
    for (auto* doc : { keep, drop })
        doc->GetEditor()->AddText("new ");
    m_answers = { wxYES, wxNO };
    // AskToSaveAll returns true because no question was cancelled.
    ASSERT_TRUE(nw::documents::ui::AskToSaveAll(*m_manager));
    // Opening leaves the caret at position 0, so the typed "new " lands before the old line.
    EXPECT_EQ(ReadAll(kept), "new old\n");
    EXPECT_EQ(ReadAll(dropped), "old\n");
    EXPECT_FALSE(keep->IsModified());
    // Answering No clears the modified flag although nothing was written.
    EXPECT_FALSE(drop->IsModified()) << "closing it asks nothing more";
}

// Reload Now reaches the document it is for: from a tab's menu the tab's document, from the File menu
// the active one; the other document keeps its edits. Both are modified, so each reload asks first.
struct ReloadRouteCase {
    const char* name;
    bool fromTabMenu;
};
class ReloadRouteTest : public LifecycleSupportTest, public testing::WithParamInterface<ReloadRouteCase>
{
};

TEST_P(ReloadRouteTest, ReloadsOnlyTheDocumentItIsFor)
{
    auto* a = Open(OldFile("a.txt", "a on disk\n"));
    auto* b = Open(OldFile("b.txt", "b on disk\n"));
    ASSERT_TRUE(a && b);
    // Both documents get an appended line, so a reload of either discards edits and must ask.
    for (auto* doc : { a, b }) {
        doc->GetEditor()->DocumentEnd();
        doc->GetEditor()->AddText("typed\n");
        ASSERT_TRUE(doc->IsModified());
    }
    a->GetFirstView()->Activate(true);
    ASSERT_EQ(m_manager->GetCurrentDocument(), a);
    // Yes to the single question lets the reload drop the target's edits.
    m_answer = wxYES;
    // The tab route aims at b, the inactive document; the File-menu route aims at a, the active
    // one.
    CHtmEditDoc* target = GetParam().fromTabMenu ? b : a;
    if (GetParam().fromTabMenu) {
        // The item travels as the popup's own id: the frame, which would pass a command of its own id
        // to the active document, leaves it alone; the menu maps it back for the tab's document.
        const auto menu = app::ui::BuildDocumentTabMenu(*b);
        // FindItem searches by label and returns the item's id, or wxNOT_FOUND.
        const int itemId = menu->FindItem("Reload Now");
        ASSERT_NE(itemId, wxNOT_FOUND);
        ASSERT_TRUE(menu->IsEnabled(itemId));
        wxCommandEvent chosen(wxEVT_MENU, itemId);
        m_frame->ProcessWindowEvent(chosen);
        // The fixed answer is Yes, so had the frame reloaded the active document it would have
        // asked, and m_asked would not be empty.
        EXPECT_TRUE(m_asked.empty()) << "the active document did not take the tab's command";
        // Maps the popup's id back to its tab command and runs it for b, as the popup's own
        // handler would.
        const auto command = app::ui::TabCommandOfMenuId(itemId);
        ASSERT_TRUE(command.has_value());
        app::ui::RunTabCommand(*m_manager, b, *command);
    } else {
        // The File-menu route sends the ReloadNow command id to the frame, which passes it to the
        // active document a.
        wxCommandEvent reload(wxEVT_MENU, docs::cmd::ReloadNow.value);
        m_frame->GetEventHandler()->ProcessEvent(reload);
    }
    CHtmEditDoc* other = target == a ? b : a;
    EXPECT_EQ(m_asked.size(), 1u) << "a modified document asks before its edits go";
    EXPECT_EQ(EditorText(target), target == a ? "a on disk\n" : "b on disk\n");
    EXPECT_FALSE(target->IsModified());
    EXPECT_TRUE(other->IsModified());
    // The other document must still be modified and contain its typed line.
    EXPECT_NE(EditorText(other).find("typed"), std::string::npos) << "the other document keeps its edits";
}
INSTANTIATE_TEST_SUITE_P(Routes, ReloadRouteTest,
    testing::Values(ReloadRouteCase { "TabMenuOfAnInactiveDocument", true },
        ReloadRouteCase { "FileMenuOfTheActiveDocument", false }),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(LifecycleSupportTest, ReloadOfAModifiedDocumentAnsweredNoKeepsTheEdits)
{
    const auto file = OldFile("keep.txt", "on disk\n");
    auto* doc = Open(file);
    ASSERT_NE(doc, nullptr);
    doc->GetEditor()->AddText("typed ");
    m_answer = wxNO;
    // Reload returns false when the question is declined; the caret at position 0 put the typed
    // text before the file's line.
    EXPECT_FALSE(m_support->Reload(*doc));
    EXPECT_EQ(m_asked.size(), 1u);
    EXPECT_EQ(EditorText(doc), "typed on disk\n");
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(LifecycleSupportTest, ReloadOfAVanishedFileKeepsTheText)
{
    const auto file = OldFile("gone.htm", kOriginal);
    auto* doc = Open(file);
    ASSERT_NE(doc, nullptr);
    // The file is removed after opening, so the reload has nothing to read.
    fs::remove(file);
    EXPECT_FALSE(m_support->Reload(*doc));
    EXPECT_EQ(EditorText(doc), kOriginal);
    EXPECT_FALSE(docs::HasFlag(doc->Flags(), docs::DF_RELOADING));
}

TEST_F(LifecycleSupportTest, TidyWritesNavigableLinesAndACleanedDocument)
{
    // The unclosed <p> and <b> elements give Tidy something to report and to repair.
    const auto file = OldFile(
        "dirty.html", "<html><head><title>t</title></head><body>\n<p>one\n<p>two<b>x</body></html>\n");
    auto* doc = Open(file);
    ASSERT_NE(doc, nullptr);
    m_support->RunHtmlTidy(*doc);

    // The expected result is computed separately with the editor's tab width and the ANSI code
    // page from settings, so the pane is compared against an equivalent Tidy run.
    const auto expected = docs::RunTidyOnFile(
        file, docs::StandardTidyOptions(doc->GetEditor()->GetTabWidth()), docs::ReadAnsiCodePage(m_settings));
    ASSERT_EQ(expected.status, docs::TidyStatus::Cleaned);
    ASSERT_FALSE(expected.messages.empty());
    std::u16string lines;
    // The pane must hold exactly these lines, each ending in a newline.
    for (const auto& line : docs::TidyOutputLines(file, expected))
        lines.append(line).append(u"\n");
    EXPECT_EQ(m_frame->OutputPane()->Text(), lines);

    // Each positioned message leads back to its line of the file.
    const auto tool = app::TidyVirtualTool();
    for (const auto& message : expected.messages) {
        if (message.line == 0) continue;
        // Formatting the line as "path: text" and resolving it with the Tidy tool must recover the
        // file, line and column.
        const auto target = app::ResolveOutputLine(docs::PathToText(file) + u": " + message.text, tool);
        ASSERT_TRUE(target.has_value()) << Utf16ToUtf8(message.text);
        EXPECT_EQ(target->file, file);
        EXPECT_EQ(target->line, message.line);
        EXPECT_EQ(target->column, message.column);
    }

    const auto open = Documents();
    // The cleaned text opens as a second document after the one being tidied.
    ASSERT_EQ(open.size(), 2u);
    auto* cleaned = dynamic_cast<CHtmEditDoc*>(open[1]);
    ASSERT_NE(cleaned, nullptr);
    EXPECT_EQ(cleaned->GetTitle(), ui::ToWx(docs::TidyOutputTitle(file)));
    // The cleaned document is new and unsaved, titled by TidyOutputTitle rather than by the file's
    // name.
    EXPECT_FALSE(cleaned->GetDocumentSaved());
    EXPECT_EQ(EditorText(cleaned), expected.cleanedText);
}

struct PairCase {
    const char* name;
    std::vector<std::string> files; // beside the document
    std::string document;
    // An empty value also means OpenRoutine must not be called.
    std::string opens; // empty: message 354
};
// Rows: .cs opens .aspx; .cpp with both .hpp and .h beside it picks .h; n.cpp has only an
// unrelated header; .txt has no table entry, so p.css is ignored.
const PairCase kPairCases[] = {
    { "CsOpensAspx", { "form.aspx" }, "form.cs", "form.aspx" },
    { "CppTakesHBeforeHpp", { "m.hpp", "m.h" }, "m.cpp", "m.h" },
    { "NoPairBeside", { "x.h" }, "n.cpp", "" },
    { "ExtensionWithoutEntry", { "p.css" }, "p.txt", "" },
};

class PairFileTest : public LifecycleSupportTest, public testing::WithParamInterface<PairCase>
{
};

TEST_P(PairFileTest, OpensTheFirstExistingPair)
{
    const auto& row = GetParam();
    // The candidate files are written before the document is opened beside them.
    for (const auto& name : row.files)
        Put(m_root / name, "x");
    auto* doc = Open(OldFile(row.document, "y"));
    ASSERT_NE(doc, nullptr);
    m_support->OpenPairFile(*doc);
    if (row.opens.empty()) {
        // An empty record shows the open routine was never reached.
        EXPECT_EQ(m_opened, std::vector<fs::path> {});
        EXPECT_EQ(
            m_frame->GetStatusBar()->GetStatusText(0), ui::ToWx(docs::LifecycleText(docs::str::NoPairFile)));
    } else {
        EXPECT_EQ(m_opened, std::vector<fs::path> { m_root / row.opens });
    }
}
INSTANTIATE_TEST_SUITE_P(Files, PairFileTest, testing::ValuesIn(kPairCases),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(LifecycleSupportTest, PairTableIsWrittenBackAtExit)
{
    auto* doc = Open(OldFile("a.cpp", "y"));
    ASSERT_NE(doc, nullptr);
    // WriteAtExit must store the pair table; with nothing else set in settings, the stored entries
    // equal the defaults' Store form.
    m_support->OpenPairFile(*doc);
    m_support->WriteAtExit();
    EXPECT_EQ(Read(m_settings, docs::keys::FilePairsEntries), docs::FilePairsTable::Defaults().Store());
}

TEST_F(LifecycleSupportTest, TemplateIsWrittenWithoutTouchingTheDocument)
{
    const auto folder = m_root / "templates";
    // The templates folder does not exist yet, so the save has to create it for Start.txt to be
    // read back.
    Write(m_settings, docs::keys::TemplatesFolder, docs::PathToText(folder));
    const auto file = OldFile("myWebPage.txt", "body\n");
    auto* doc = Open(file);
    ASSERT_NE(doc, nullptr);
    doc->GetEditor()->DocumentEnd();
    doc->GetEditor()->AddText("edited\n");
    std::vector<wxString> offered;
    // The prompt records the suggested name and answers "Start"; the file stem myWebPage is
    // expected to be offered as "my Web Page".
    m_names = [&](const NamePrompt& prompt) -> std::optional<std::u16string> {
        offered.push_back(ui::ToWx(prompt.initial));
        return u"Start";
    };
    m_support->SaveAsTemplate(*doc);
    EXPECT_EQ(offered, std::vector<wxString> { "my Web Page" });
    // The template takes the editor's current text, unsaved edit included, and the document's .txt
    // extension.
    EXPECT_EQ(ReadAll(folder / "Start.txt"), "body\nedited\n");
    // The document stays modified under its own filename: writing the template does not turn into
    // a Save As, and no .bak file is left.
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetFilename(), wxString(file.native()));
    EXPECT_FALSE(fs::exists(folder / "Start.txt.bak"));
}

TEST_F(LifecycleSupportTest, ExistingTemplateAnsweredNoAsksForANewName)
{
    const auto folder = m_root / "templates";
    fs::create_directories(folder);
    Put(folder / "Old.txt", "keep");
    Write(m_settings, docs::keys::TemplatesFolder, docs::PathToText(folder));
    auto* doc = Open(OldFile("t.txt", "new\n"));
    ASSERT_NE(doc, nullptr);
    // The first name, Old, already exists; the answer No leads to a second prompt, which gets
    // Fresh, and any further prompt returns nullopt.
    std::vector<std::u16string> names { u"Old", u"Fresh" };
    std::size_t next = 0;
    m_names = [&](const NamePrompt&) -> std::optional<std::u16string> {
        if (next >= names.size()) return std::nullopt;
        return names[next++];
    };
    m_answer = wxNO;
    m_support->SaveAsTemplate(*doc);
    EXPECT_EQ(ReadAll(folder / "Old.txt"), "keep");
    EXPECT_EQ(ReadAll(folder / "Fresh.txt"), "new\n");
    // A separate flow for the same folder, extension and encoding, given "Old", rebuilds the
    // expected overwrite question, so the test does not have to spell out its text.
    docs::SaveAsTemplateFlow flow(folder, u".txt", doc->GetEncoding());
    const auto step = flow.OnDialogClosed(u"Old");
    EXPECT_EQ(m_asked, std::vector<wxString> { ui::ToWx(step.question) });
}

} // namespace

namespace
{

// Upload needs a server: the commands are disabled while no internet library is registered, not
// enabled and then refusing.
TEST_F(LifecycleSupportTest, UploadIsDisabledUntilARemoteLibraryIsRegistered)
{
    auto* doc = Open(OldFile("page.html", kOriginal));
    ASSERT_NE(doc, nullptr);
    // Sends an update-UI event for the command id straight to the document and reads the enabled
    // state its handler leaves behind.
    const auto enabled = [doc](nw::CmdId id) {
        wxUpdateUIEvent update(id.value);
        doc->ProcessEvent(update);
        return update.GetEnabled();
    };
    EXPECT_FALSE(enabled(docs::cmd::UploadCurrentFile));
    EXPECT_FALSE(enabled(docs::cmd::Upload));
    EXPECT_TRUE(enabled(docs::cmd::BrowseFileFolder)) << "commands that need no server stay on";

    // A stub that reports itself available; its results are empty because only the registration
    // matters for enabling.
    struct Registered final : docs::IRemoteDocuments {
        bool Available() const override { return true; }
        docs::RemoteResult Open(std::u16string_view) override { return {}; }
        docs::RemoteResult Save(std::u16string_view, const fs::path&) override { return {}; }
        docs::RemoteResult SaveAs(const fs::path&) override { return {}; }
        docs::RemoteResult Reload(std::u16string_view, const fs::path&) override { return {}; }
        docs::RemoteResult Upload(const fs::path&) override { return {}; }
    } registered;
    docs::SetRemoteDocuments(&registered);
    EXPECT_TRUE(enabled(docs::cmd::UploadCurrentFile));
    // The registration is cleared with null so later tests see no remote library; this still runs
    // when an EXPECT above fails, because EXPECT does not stop the test.
    docs::SetRemoteDocuments(nullptr);
}

} // namespace
