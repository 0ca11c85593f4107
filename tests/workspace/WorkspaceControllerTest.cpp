// The workspace commands with scripted answers: save, open, revert, close, pick files, the session at
// exit and at start, the changed flag and the title.
#include "workspace/core/WorkspaceController.h"

#include "WorkspaceTestSupport.h"
#include "base/core/Settings.h"
#include "documents/core/DocumentState.h"
#include "documents/core/RemoteDocuments.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <functional>

namespace nw::workspace::test
{
namespace
{

class ControllerTest : public WorkspaceFolderTest
{
protected:
    void SetUp() override
    {
        WorkspaceFolderTest::SetUp();
        // Hands the host the controller as its event receiver before any test adds or opens
        // documents.
        host.events = &controller;
    }

    // A workspace file on disk holding these files (selection 0-0), the first one on top.
    fs::path Workspace(
        const std::string& name, const std::vector<fs::path>& files, const std::u16string& layout = u"L1")
    {
        // Each file becomes an entry with the default state, and the first is recorded as active.
        // If the save fails, the EXPECT marks the test failed but the path is still returned.
        CWorkspaceFile record;
        for (const auto& f : files)
            record.entries.push_back(Entry(Text(f)));
        if (!files.empty()) record.activeFile = Text(files.front());
        const fs::path path = m_root / name;
        EXPECT_TRUE(SaveWorkspaceFile(path, record, FrameState { layout }).Ok());
        return path;
    }
    // Opens a workspace as the user would with its path, when nothing needs asking.
    void Named(const fs::path& path)
    {
        // ASSERT inside a void helper only leaves the helper; the calling test goes on to its next
        // line.
        ASSERT_EQ(controller.LoadWorkspaceFile(path), LoadOutcome::Loaded);
        ASSERT_EQ(controller.WorkspacePath(), path);
    }
    std::vector<std::u16string> EntriesOf(const fs::path& file)
    {
        // Reads the saved file back, so tests can see what a save actually wrote rather than what
        // the controller holds.
        std::vector<std::u16string> paths;
        for (const auto& e : ReadWorkspaceFileRecord(file).record.entries)
            paths.push_back(e.path);
        return paths;
    }

    MemorySettingsStore settings;
    FakeHost host;
    ScriptedAsk ask;
    // Declared after settings, host and ask, so those members are built before the controller
    // takes references to them.
    WorkspaceController controller { settings, host, ask };
};

using Ids = std::vector<std::int32_t>;

// ---- Save Workspace

TEST_F(ControllerTest, SaveWithoutANameAsksForAFileCancelEnds)
{
    host.Add(File("a.htm"));
    ask.ScriptFile(std::nullopt);
    // Cancelling the save dialog ends the command: the result is Cancelled, the workspace stays
    // unnamed, and no file is written.
    EXPECT_EQ(controller.SaveWorkspace(), SaveOutcome::Cancelled);
    EXPECT_EQ(ask.dialogs, (std::vector<FileDialogMode> { FileDialogMode::Save }));
    EXPECT_FALSE(controller.IsNamed());
}

TEST_F(ControllerTest, SaveNamesTheWorkspaceWritesDocumentsAndLayout)
{
    const fs::path a = File("a.htm"), b = File("b.htm");
    host.Add(a, { 1, 3, 0, { 2 } });
    host.Add(b);
    host.activeIndex = 0;
    host.layout = { u"layout-now" };
    // Marks the workspace as changed, so the test can check that a successful save clears the flag
    // and the title mark.
    controller.OnDocumentOpened();
    const fs::path target = m_root / "work.nbw";
    ask.ScriptFile(target);

    ASSERT_EQ(controller.SaveWorkspace(), SaveOutcome::Saved);
    const auto content = ReadWorkspaceFile(target);
    ASSERT_TRUE(content.Ok());
    EXPECT_EQ(content.record.entries,
        (std::vector<CPersistFileInfo> { Entry(Text(a), 1, 3, 0, { 2 }), Entry(Text(b)) }));
    EXPECT_EQ(content.record.activeFile, Text(a));
    EXPECT_EQ(content.frame.layout, u"layout-now");
    EXPECT_EQ(controller.WorkspacePath(), target);
    EXPECT_FALSE(controller.IsChanged());
    EXPECT_EQ(host.titlePath, target);
    EXPECT_FALSE(host.titleChanged);
    EXPECT_EQ(controller.RecentLists().Workspaces().Entries(), (std::vector<fs::path> { target }));
    // Saving again goes to the same file without a dialog.
    EXPECT_EQ(controller.SaveWorkspace(), SaveOutcome::Saved);
    EXPECT_EQ(ask.dialogs.size(), 1u);
}

// "Saving a workspace with no open documents over an existing named workspace asks message 347 first."
TEST_F(ControllerTest, EmptySaveOverANamedWorkspaceAsks347)
{
    const fs::path file = Workspace("work.nbw", { File("a.htm") });
    Named(file);
    // Closing everything leaves an empty record to save over a file that has entries, which is
    // what raises the question.
    host.CloseAllDocuments();
    // Compared byte for byte, to show that answering No leaves the file untouched.
    const std::string before = ReadAll(file);

    ask.Script(str::OverwriteWithEmpty, { Answer::No });
    EXPECT_EQ(controller.SaveWorkspace(), SaveOutcome::Cancelled);
    EXPECT_EQ(ReadAll(file), before);

    ask.Script(str::OverwriteWithEmpty, { Answer::Yes });
    EXPECT_EQ(controller.SaveWorkspace(), SaveOutcome::Saved);
    EXPECT_TRUE(EntriesOf(file).empty());
    EXPECT_EQ(ask.asked[0].text, WorkspaceText(str::OverwriteWithEmpty));
    ask.ExpectAllUsed();
}

// The question is about an empty record only: with documents open no question comes (the scripted
// ask fails the test on any question), and a new workspace never asks.
TEST_F(ControllerTest, SaveWithDocumentsOrWithoutANameDoesNotAsk347)
{
    const fs::path file = Workspace("work.nbw", { File("a.htm") });
    Named(file);
    host.Add(File("b.htm"));
    // With a document open the record is not empty, so the named file is overwritten without a
    // question.
    EXPECT_EQ(controller.SaveWorkspace(), SaveOutcome::Saved);
    EXPECT_EQ(EntriesOf(file).size(), 2u);

    host.documents.clear();
    // Uses the same settings, host and ask as the fixture but is unnamed. Saving it goes through
    // the dialog and never asks about an empty record.
    WorkspaceController fresh { settings, host, ask };
    ask.ScriptFile(m_root / "empty.nbw");
    EXPECT_EQ(fresh.SaveWorkspace(), SaveOutcome::Saved);
    EXPECT_TRUE(ask.asked.empty());
}

TEST_F(ControllerTest, FailedSaveIsReportedAndKeepsThePathAndTheFlag)
{
    // A folder already has the target name, so writing the workspace file fails. The controller
    // keeps no name, keeps its changed flag, and adds nothing to the recent list.
    fs::create_directory(m_root / "dir.nbw");
    host.Add(File("a.htm"));
    controller.OnDocumentOpened();
    ask.ScriptFile(m_root / "dir.nbw");
    EXPECT_EQ(controller.SaveWorkspace(), SaveOutcome::Failed);
    ASSERT_EQ(ask.errors.size(), 1u);
    EXPECT_FALSE(controller.IsNamed());
    EXPECT_TRUE(controller.IsChanged());
    EXPECT_TRUE(controller.RecentLists().Workspaces().Entries().empty());
}

// ---- asking to save a changed workspace

struct AskToSaveCase {
    const char* name;
    bool named;
    bool changed;
    std::int32_t autoSave;
    std::optional<Answer> answer; // the answer to 348, when it is asked
    bool saved;
    bool result;
};
void PrintTo(const AskToSaveCase& c, std::ostream* os)
{
    *os << c.name;
}
// An unnamed workspace returns false and never asks. An unchanged named one returns true without
// asking. AutoSaveProject set to 1 saves without asking. Only a changed named workspace with
// auto-save off asks the question.
const AskToSaveCase kAskToSaveCases[] = {
    { "default_workspace_never_asks", false, true, 0, std::nullopt, false, false },
    { "unchanged_named_does_not_ask", true, false, 0, std::nullopt, false, true },
    { "auto_save_saves_without_asking", true, true, 1, std::nullopt, true, true },
    { "yes_saves", true, true, 0, Answer::Yes, true, true },
    { "no_keeps_the_file", true, true, 0, Answer::No, false, true },
};

class AskToSaveTest : public ControllerTest, public testing::WithParamInterface<AskToSaveCase>
{
};

TEST_P(AskToSaveTest, Decides)
{
    const auto& c = GetParam();
    Write(settings, keys::AutoSaveProject, c.autoSave);
    const fs::path file = Workspace("work.nbw", { File("a.htm") });
    // When the workspace is not named, the file is still written but never loaded, so it keeps its
    // one entry whatever happens.
    if (c.named) Named(file);
    host.Add(File("b.htm"));
    if (c.changed) controller.OnDocumentOpened();
    if (c.answer) ask.Script(str::SaveChangedWorkspace, { *c.answer });

    EXPECT_EQ(controller.SaveWorkspaceIfNeeded(), c.result);
    // A save writes two entries: a, opened by loading the workspace, and the added b.
    EXPECT_EQ(EntriesOf(file).size(), c.saved ? 2u : 1u);
    if (c.answer) {
        ASSERT_EQ(ask.asked.size(), 1u);
        EXPECT_EQ(ask.asked[0].text,
            u"You have opened or closed files in the current workspace \"work.nbw\". Do you want to save the "
            u"current state of the workspace?");
    }
    ask.ExpectAllUsed();
}

INSTANTIATE_TEST_SUITE_P(Cases, AskToSaveTest, testing::ValuesIn(kAskToSaveCases),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ControllerTest, CloseDocumentsQuestionCountsNoWithoutDocuments)
{
    // With no documents open there is nothing to close. The answer is No at once and no question
    // is asked.
    EXPECT_EQ(controller.AskCloseDocuments(), Answer::No);
    EXPECT_TRUE(ask.asked.empty());
    host.Add(File("a.htm"));
    ask.Script(str::CloseAllDocuments, { Answer::Cancel });
    EXPECT_EQ(controller.AskCloseDocuments(), Answer::Cancel);
    EXPECT_EQ(ask.asked[0].buttons, AskButtons::YesNoCancel);
    EXPECT_EQ(ask.asked[0].text, u"Do you want to close all the open documents?");
}

// ---- Open Workspace

TEST_F(ControllerTest, OpenClosesDocumentsOnYesAndLoadsInOrderWithTheTopDocumentActive)
{
    const fs::path a = File("a.htm"), b = File("b.htm"), c = File("c.htm");
    CWorkspaceFile record;
    record.entries = { Entry(Text(a), 1, 2), Entry(Text(b), 0, 4, 1, { 7 }), Entry(Text(c)) };
    record.activeFile = Text(b);
    const fs::path file = m_root / "three.nbw";
    ASSERT_TRUE(SaveWorkspaceFile(file, record, FrameState { u"L3" }).Ok());
    host.Add(File("old.htm"));
    controller.SetNoProjectReload(true);
    // The close question is scripted before the file dialog because the command asks it first.
    ask.Script(str::CloseAllDocuments, { Answer::Yes });
    ask.ScriptFile(file);

    controller.OpenWorkspace();
    EXPECT_EQ(host.Paths(), (std::vector<std::string> { a.string(), b.string(), c.string() }));
    EXPECT_EQ(host.documents[1].pending, (ViewState { 0, 4, 1, { 7 } }));
    EXPECT_EQ(host.Active()->pathName, b);
    EXPECT_EQ(host.layout.layout, u"L3");
    EXPECT_EQ(controller.WorkspacePath(), file);
    EXPECT_FALSE(controller.IsChanged()); // the opens ran in a batch
    EXPECT_FALSE(controller.NoProjectReload());
    EXPECT_EQ(ask.dialogs, (std::vector<FileDialogMode> { FileDialogMode::Open }));
    EXPECT_EQ(controller.RecentLists().Workspaces().Entries(), (std::vector<fs::path> { file }));
    ask.ExpectAllUsed();
}

struct OpenRefusalCase {
    const char* name;
    Answer closeAnswer;
    bool saveQuestionsAccepted;
    bool dialogCancelled;
};
void PrintTo(const OpenRefusalCase& c, std::ostream* os)
{
    *os << c.name;
}
// Cancelling the close question stops at once. If the host's per-document save questions are
// refused, the command stops before the dialog. Cancelling the dialog stops before loading. In
// each case, only mine.htm stays open.
const OpenRefusalCase kOpenRefusals[] = {
    { "close_question_cancelled", Answer::Cancel, true, false },
    { "save_question_refused", Answer::Yes, false, false },
    { "file_dialog_cancelled", Answer::Yes, true, true },
};

class OpenRefusalTest : public ControllerTest, public testing::WithParamInterface<OpenRefusalCase>
{
};

TEST_P(OpenRefusalTest, NothingIsClosedOrLoaded)
{
    const auto& c = GetParam();
    const fs::path other = Workspace("other.nbw", { File("x.htm") });
    const fs::path mine = File("mine.htm");
    host.Add(mine);
    host.saveQuestionsAccepted = c.saveQuestionsAccepted;
    ask.Script(str::CloseAllDocuments, { c.closeAnswer });
    // The dialog is scripted only for the cases that reach it. ExpectAllUsed then shows it was
    // reached exactly there.
    if (c.closeAnswer != Answer::Cancel && c.saveQuestionsAccepted)
        ask.ScriptFile(c.dialogCancelled ? std::nullopt : std::optional(other));

    controller.OpenWorkspace();
    EXPECT_EQ(host.Paths(), (std::vector<std::string> { mine.string() }));
    EXPECT_FALSE(controller.IsNamed());
    ask.ExpectAllUsed();
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenRefusalTest, testing::ValuesIn(kOpenRefusals),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ControllerTest, OpenWithNoKeepsTheOpenDocuments)
{
    const fs::path other = Workspace("other.nbw", { File("x.htm") });
    const fs::path mine = File("mine.htm");
    host.Add(mine);
    ask.Script(str::CloseAllDocuments, { Answer::No });
    controller.OpenWorkspace(other);
    // Answering No keeps mine.htm open, and x.htm from the other workspace opens after it.
    EXPECT_EQ(host.Paths(), (std::vector<std::string> { mine.string(), (m_root / "x.htm").string() }));
    // No "save-questions" entry appears, so documents that stay open are not offered for saving.
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "save-questions"), 0);
}

// "Opening the current workspace's own file again asks message 357."
TEST_F(ControllerTest, OpeningTheCurrentFileAgainAsksToRevert)
{
    const fs::path a = File("a.htm");
    const fs::path file = Workspace("work.nbw", { a });
    Named(file);
    ask.Script(str::RevertWorkspace, { Answer::No });
    // Another spelling of the same file.
    controller.OpenWorkspace(m_root / "." / "work.nbw");
    // Only the revert question is asked; the close question and the file dialog never come.
    ASSERT_EQ(ask.AskedIds(), (Ids { 357 }));
    EXPECT_EQ(ask.asked[0].text, u"Do you want to revert to previously saved workspace \"work.nbw\"?");
    EXPECT_EQ(host.Paths().size(), 1u);
}

// Reverting means going back to the file as it was saved: the current state is neither offered for
// saving nor written behind the user's back.
TEST_F(ControllerTest, RevertNeverSavesTheStateBeingLeft)
{
    const fs::path a = File("a.htm");
    const fs::path file = Workspace("work.nbw", { a });
    // Runs once with the path given directly and once through the file dialog. Each pass starts by
    // loading the file again.
    for (const bool throughDialog : { false, true }) {
        SCOPED_TRACE(throughDialog);
        Named(file);
        host.Add(File("added.htm"));
        controller.OnDocumentOpened();
        ask.Script(str::RevertWorkspace, { Answer::Yes });
        ask.Script(str::CloseAllDocuments, { Answer::Yes });
        if (throughDialog) {
            // The dialog comes after the offer to save, which the user declines.
            ask.Script(str::SaveChangedWorkspace, { Answer::No });
            ask.ScriptFile(file);
            controller.OpenWorkspace();
        } else {
            controller.OpenWorkspace(file);
        }
        // The file still holds only a, so the added document was never written into it.
        EXPECT_EQ(EntriesOf(file), (std::vector<std::u16string> { Text(a) }));
        EXPECT_EQ(host.Paths(), (std::vector<std::string> { a.string() }));
        EXPECT_FALSE(controller.IsChanged());
        ask.ExpectAllUsed();
    }
}

// Declining to save the workspace being left is final: it is not saved again before the other opens.
TEST_F(ControllerTest, DeclinedSaveIsNotOverriddenWhenOpeningAnother)
{
    const fs::path file = Workspace("work.nbw", { File("a.htm") });
    const fs::path other = Workspace("other.nbw", { File("x.htm") });
    Named(file);
    host.Add(File("added.htm"));
    controller.OnDocumentOpened();
    ask.Script(str::CloseAllDocuments, { Answer::Yes });
    ask.Script(str::SaveChangedWorkspace, { Answer::No });
    ask.ScriptFile(other);
    controller.OpenWorkspace();
    // The refused save is respected, so work.nbw still has its single entry.
    EXPECT_EQ(EntriesOf(file).size(), 1u);
    EXPECT_EQ(controller.WorkspacePath(), other);
    ask.ExpectAllUsed();
}

// Without a change there is nothing to decline: the workspace being left is saved once more, so its
// selections and layout are kept.
TEST_F(ControllerTest, UnchangedWorkspaceIsSavedOnceMoreBeforeTheDialogsChoice)
{
    const fs::path a = File("a.htm");
    const fs::path file = Workspace("work.nbw", { a });
    const fs::path other = Workspace("other.nbw", { File("x.htm") });
    Named(file);
    // The live view is set and the pending state dropped, so the saved state must come from the
    // document as it is now, not from the loaded record.
    host.documents[0].view = { 2, 6, -1, {} };
    host.documents[0].pending.reset();
    ask.Script(str::CloseAllDocuments, { Answer::Yes });
    ask.ScriptFile(other);
    controller.OpenWorkspace();
    // The workspace being left was saved once more before the other one opened, so it now holds
    // the new selection 2 to 6.
    EXPECT_EQ(ReadWorkspaceFileRecord(file).record.entries[0].view, (ViewState { 2, 6, -1, {} }));
}

// "A workspace file whose frame-state part is damaged opens no documents and leaves the layout unchanged."
TEST_F(ControllerTest, DamagedFrameStateOpensNothingAndKeepsTheLayout)
{
    const fs::path file = Workspace("work.nbw", { File("a.htm") }, u"stored-layout");
    std::string bytes = ReadAll(file);
    bytes.resize(bytes.size() - 6); // cut inside the frame state
    Put(file, bytes);
    host.layout = { u"current" };
    // The close question is answered No, so the documents already open stay open and the result
    // depends only on the damaged file.
    ask.Script(str::CloseAllDocuments, { Answer::No });
    host.Add(File("mine.htm"));

    controller.OpenWorkspace(file);
    EXPECT_EQ(host.layout.layout, u"current");
    EXPECT_EQ(host.Paths().size(), 1u);
    EXPECT_EQ(ask.errors.size(), 1u);
    EXPECT_FALSE(controller.IsNamed());
    // No batch was begun, so the whole file, frame state included, is read and checked before any
    // document is touched.
    EXPECT_EQ(host.batchBegun, 0);
    // Calling the loader directly on the same file reports which part is damaged.
    EXPECT_EQ(controller.LoadWorkspaceFile(file), LoadOutcome::FrameStateDamaged);
}

TEST_F(ControllerTest, LoadFailuresAreReportedAndChangeNothing)
{
    const fs::path file = Workspace("work.nbw", { File("a.htm") });
    Named(file);
    const fs::path damaged = File("damaged.nbw", "not an archive at all");
    const struct {
        fs::path path;
        LoadOutcome outcome;
        std::u16string message;
    } cases[] = {
        { m_root / "missing.nbw", LoadOutcome::FileError,
            Text(m_root / "missing.nbw") + u"\nNo such file or directory." },
        { damaged, LoadOutcome::RecordDamaged, u"Unexpected file format." },
    };
    for (const auto& c : cases) {
        ask.errors.clear();
        EXPECT_EQ(controller.LoadWorkspaceFile(c.path), c.outcome) << c.path;
        EXPECT_EQ(ask.errors, (std::vector<std::u16string> { c.message }));
        // Each failed load leaves the current workspace named and its one document open.
        EXPECT_EQ(controller.WorkspacePath(), file);
        EXPECT_EQ(host.Paths().size(), 1u);
    }
}

// ---- Close Workspace

TEST_F(ControllerTest, CloseWithoutANamedWorkspaceDoesNothing)
{
    host.Add(File("a.htm"));
    // Without a named workspace the command is disabled, and calling it anyway asks nothing and
    // closes nothing.
    EXPECT_FALSE(controller.IsCloseWorkspaceEnabled());
    controller.CloseWorkspace();
    EXPECT_TRUE(ask.asked.empty());
    EXPECT_EQ(host.Paths().size(), 1u);
}

struct CloseCase {
    const char* name;
    Answer closeAnswer;
    std::optional<Answer> saveAnswer;
    bool documentsLeft;
    bool stillNamed;
};
void PrintTo(const CloseCase& c, std::ostream* os)
{
    *os << c.name;
}
// Cancel stops before the save question and keeps everything. Yes closes the documents and, after
// a Yes to saving, writes a and b. No keeps the documents open, declines the save, but still
// closes the workspace.
const CloseCase kCloseCases[] = {
    { "cancel_keeps_everything", Answer::Cancel, std::nullopt, true, true },
    { "yes_closes_documents_and_the_workspace", Answer::Yes, Answer::Yes, false, false },
    { "no_keeps_documents_but_closes_the_workspace", Answer::No, Answer::No, true, false },
};

class CloseTest : public ControllerTest, public testing::WithParamInterface<CloseCase>
{
};

TEST_P(CloseTest, Decides)
{
    const auto& c = GetParam();
    const fs::path file = Workspace("work.nbw", { File("a.htm") });
    Named(file);
    host.Add(File("b.htm"));
    controller.OnDocumentOpened();
    ask.Script(str::CloseAllDocuments, { c.closeAnswer });
    if (c.saveAnswer) ask.Script(str::SaveChangedWorkspace, { *c.saveAnswer });

    controller.CloseWorkspace();
    EXPECT_EQ(host.HasDocuments(), c.documentsLeft);
    EXPECT_EQ(controller.IsNamed(), c.stillNamed);
    // Two entries are written only when the save answer is Yes: a from loading and the added b.
    EXPECT_EQ(EntriesOf(file).size(), c.saveAnswer == Answer::Yes ? 2u : 1u);
    if (!c.stillNamed) {
        EXPECT_FALSE(controller.IsChanged());
        // Once the workspace is closed, the title shows no path.
        EXPECT_EQ(host.titlePath, fs::path());
    }
    ask.ExpectAllUsed();
}

INSTANTIATE_TEST_SUITE_P(Cases, CloseTest, testing::ValuesIn(kCloseCases),
    [](const auto& p) { return std::string(p.param.name); });

// ---- recent workspaces and Pick Files

TEST_F(ControllerTest, RecentWorkspaceItemOpensThatWorkspace)
{
    const fs::path one = Workspace("one.nbw", { File("1.htm") });
    const fs::path two = Workspace("two.nbw", { File("2.htm") });
    controller.RecentLists().AddRecentWorkspace(one);
    controller.RecentLists().AddRecentWorkspace(two);
    const auto items = controller.RecentWorkspaceMenu(cmd::RecentWorkspaceFirst);
    ASSERT_EQ(items.size(), 2u);

    // two.nbw was added last and is item 0, so items[1] opens one.nbw; the list runs most recent
    // first.
    controller.OpenRecentWorkspace(items[1].id);
    EXPECT_EQ(controller.WorkspacePath(), one);
    // Opening one.nbw moves it to the front of the list and marks it as current.
    EXPECT_TRUE(controller.RecentWorkspaceMenu(cmd::RecentWorkspaceFirst)[1].current);

    // While a batch loads, the open routine leaves workspace files alone.
    host.batch = true;
    controller.OpenRecentWorkspace(cmd::RecentWorkspaceFirst);
    EXPECT_EQ(controller.WorkspacePath(), one);
}

TEST_F(ControllerTest, PickFilesOpensOnlyTheChosenEntries)
{
    const fs::path a = File("a.htm"), c = File("c.htm");
    CWorkspaceFile record;
    record.entries = { Entry(Text(a), 3, 4), RemoteEntry(u"ftp://h/b.htm", u"/m/b.htm"), Entry(Text(c)) };
    // Written by another program: its frame state is not ours, and Pick Files does not need it.
    ByteVec bytes
        = Cat({ WorkspaceRecordBytes(record), Hex("FF FF 01 00 06 00"), Ascii("COther"), Hex("00") });
    const fs::path file = m_root / "foreign.nbw";
    PutBytes(file, bytes);
    controller.RecentLists().AddRecentWorkspace(file);
    // Picks items 0 and 2, so the remote entry in the middle is left closed.
    ask.ScriptPick(std::vector<std::size_t> { 0, 2 });

    controller.PickFiles(cmd::PickFilesFirst);
    EXPECT_EQ(
        ask.pickCaptions, (std::vector<std::u16string> { u"Pick Files From Workspace \"foreign.nbw\"" }));
    EXPECT_EQ(ask.pickItems, (std::vector<std::u16string> { Text(a), u"ftp://h/b.htm", Text(c) }));
    EXPECT_EQ(host.Paths(), (std::vector<std::string> { a.string(), c.string() }));
    EXPECT_EQ(host.documents[0].pending, (ViewState { 3, 4, -1, {} }));
    EXPECT_TRUE(controller.IsChanged()); // files joined the workspace
    // Picking files from a workspace does not make it the current one.
    EXPECT_FALSE(controller.IsNamed());
}

TEST_F(ControllerTest, PickFilesCancelledOrUnreadableOpensNothing)
{
    const fs::path file = Workspace("work.nbw", { File("a.htm") });
    const fs::path broken = File("broken.nbw", "xx");
    // work.nbw is added last, so it is the first item and gets PickFilesFirst. broken.nbw is the
    // next id, and the one after that has no entry.
    controller.RecentLists().AddRecentWorkspace(broken);
    controller.RecentLists().AddRecentWorkspace(file);
    // The single pick answer is a cancel, used by the first call. The other two calls must not
    // reach the dialog, or ExpectAllUsed fails.
    ask.ScriptPick(std::nullopt);
    controller.PickFiles(cmd::PickFilesFirst);
    controller.PickFiles(CmdId { 30611 }); // the unreadable one: no dialog, no message
    controller.PickFiles(CmdId { 30612 }); // no such entry
    EXPECT_TRUE(host.documents.empty());
    EXPECT_EQ(ask.pickCaptions.size(), 1u);
    EXPECT_TRUE(ask.errors.empty());
    ask.ExpectAllUsed();
}

TEST(PickFilesCaption, FileNameOrTheNotSavedTextAsItIs)
{
    // The caption uses only the file name, and a text that is not a path is shown as it is.
    EXPECT_EQ(PickFilesCaption(u"/w/sites/work.nbw"), u"Pick Files From Workspace \"work.nbw\"");
    EXPECT_EQ(PickFilesCaption(u"<not saved>"), u"Pick Files From Workspace \"<not saved>\"");
}

// ---- the session at exit and at start

TEST_F(ControllerTest, DefaultWorkspaceIsStoredInTheSettings)
{
    const fs::path a = File("a.htm");
    host.Add(a, { 5, 5, -1, {} });
    Write(settings, keys::WorkspaceFile, u"/stale.nbw");
    // With no named workspace, the remembered path is cleared and the documents are stored as a
    // record in WspFiles, with their states and the active file.
    controller.StoreSessionWorkspace();
    EXPECT_EQ(Read(settings, keys::WorkspaceFile), u"");
    const auto record = WorkspaceRecordFromBytes(Read(settings, keys::WspFiles));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->entries, (std::vector<CPersistFileInfo> { Entry(Text(a), 5, 5) }));
    EXPECT_EQ(record->activeFile, Text(a));
}

TEST_F(ControllerTest, NamedWorkspaceIsRememberedByItsPath)
{
    const fs::path file = Workspace("work.nbw", { File("a.htm") });
    Named(file);
    controller.OnDocumentOpened();
    // The workspace was changed, so storing the session first offers to save it.
    ask.Script(str::SaveChangedWorkspace, { Answer::Yes });
    controller.StoreSessionWorkspace();
    EXPECT_EQ(Read(settings, keys::WorkspaceFile), Text(file));
    EXPECT_FALSE(settings.GetBinary(u"Workspace", u"WspFiles"));
    ask.ExpectAllUsed();

    // Its file deleted meanwhile: the default workspace takes the documents.
    fs::remove(file);
    // The earlier Yes saved it, so nothing is changed and no question comes here. An unscripted
    // question would fail the test.
    controller.StoreSessionWorkspace();
    EXPECT_EQ(Read(settings, keys::WorkspaceFile), u"");
    EXPECT_TRUE(settings.GetBinary(u"Workspace", u"WspFiles"));
}

TEST_F(ControllerTest, NoProjectReloadLeavesTheRememberedWorkspaceFile)
{
    // With this flag set, storing the session leaves the remembered workspace path as it was.
    controller.SetNoProjectReload(true);
    Write(settings, keys::WorkspaceFile, u"/w/keep.nbw");
    host.Add(File("a.htm"));
    controller.StoreSessionWorkspace();
    EXPECT_EQ(Read(settings, keys::WorkspaceFile), u"/w/keep.nbw");

    // Opening a workspace during the run ends that.
    const fs::path file = Workspace("work.nbw", { File("b.htm") });
    ask.Script(str::CloseAllDocuments, { Answer::Yes });
    controller.OpenWorkspace(file);
    controller.StoreSessionWorkspace();
    EXPECT_EQ(Read(settings, keys::WorkspaceFile), Text(file));
}

TEST_F(ControllerTest, ReloadAtStartOpensTheNamedWorkspace)
{
    const fs::path a = File("a.htm");
    const fs::path file = Workspace("work.nbw", { a }, u"saved-layout");
    Write(settings, keys::WorkspaceFile, Text(file));
    // The reload is run inside a batch begun beforehand.
    host.BeginBatch(); // the start-up batch
    controller.ReloadAtStart();
    EXPECT_EQ(host.Paths(), (std::vector<std::string> { a.string() }));
    EXPECT_EQ(host.layout.layout, u"saved-layout");
    EXPECT_EQ(controller.WorkspacePath(), file);
    EXPECT_EQ(host.log.front(), "wait");
    // The reload is wrapped in a wait indicator: "wait" is the first log entry and "unwait" the
    // last.
    EXPECT_EQ(host.log.back(), "unwait");
}

struct ReloadCase {
    const char* name;
    std::string workspaceFileContent; // empty: no file
    bool storeRecord;
    bool opensDefault;
};
void PrintTo(const ReloadCase& c, std::ostream* os)
{
    *os << c.name;
}
// Without a named file, or with a four-byte file that is not a workspace, the record in WspFiles
// is opened. With no stored record nothing opens. No case shows an error message.
const ReloadCase kReloadCases[] = {
    { "no_named_file_applies_the_default", "", true, true },
    { "a_file_of_four_bytes_is_no_workspace", "abcd", true, true },
    { "no_default_record_opens_nothing", "", false, false },
};

class ReloadTest : public ControllerTest, public testing::WithParamInterface<ReloadCase>
{
};

TEST_P(ReloadTest, FallsBackToTheDefaultWorkspace)
{
    const auto& c = GetParam();
    const fs::path a = File("a.htm");
    const fs::path named = m_root / "named.nbw";
    // An empty content string means no file is written at all.
    if (!c.workspaceFileContent.empty()) Put(named, c.workspaceFileContent);
    Write(settings, keys::WorkspaceFile, Text(named));
    if (c.storeRecord) {
        CWorkspaceFile record;
        record.entries = { Entry(Text(a), 1, 1) };
        Write(settings, keys::WspFiles, WorkspaceRecordBytes(record));
    }
    controller.ReloadAtStart();
    EXPECT_EQ(host.Paths().size(), c.opensDefault ? 1u : 0u);
    EXPECT_FALSE(controller.IsNamed());
    EXPECT_TRUE(ask.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ReloadTest, testing::ValuesIn(kReloadCases),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ControllerTest, DamagedDefaultRecordIsIgnored)
{
    // Stored bytes that do not parse as a record are ignored silently: no document opens and no
    // error is shown.
    Write(settings, keys::WspFiles, Hex("FF FF 9A 01 0E 00 43"));
    controller.ReloadAtStart();
    EXPECT_TRUE(host.documents.empty());
    EXPECT_TRUE(ask.errors.empty());
}

// ---- changed flag and title

TEST_F(ControllerTest, ChangedFlagFollowsTheDocumentsAndRetitles)
{
    // A workspace with no entries, so saving it later means saving an empty record over a named
    // file.
    const fs::path file = Workspace("work.nbw", {});
    Named(file);
    struct Step {
        const char* name;
        std::function<void()> act;
        bool changed;
    };
    // Opening a document during a batch and closing an untitled one leave the flag alone. An
    // ordinary open or closing a titled document sets it. Saving, loading, and saving an untitled
    // document locally each set or clear it as listed.
    const Step steps[] = {
        { "open_during_a_batch",
            [&] {
                host.batch = true;
                controller.OnDocumentOpened();
                host.batch = false;
            },
            false },
        { "close_untitled", [&] { controller.OnDocumentClosed(false); }, false },
        { "open", [&] { controller.OnDocumentOpened(); }, true },
        { "save", [&] { controller.SaveWorkspace(); }, false },
        { "close_titled", [&] { controller.OnDocumentClosed(true); }, true },
        { "load", [&] { controller.LoadWorkspaceFile(file); }, false },
        { "untitled_saved", [&] { controller.OnUntitledDocumentSavedLocally(); }, true },
    };
    // The "save" step writes an empty record over the named file, so its empty-record question is
    // answered Yes in advance.
    ask.Script(str::OverwriteWithEmpty, { Answer::Yes });
    for (const auto& step : steps) {
        const int before = host.titles;
        step.act();
        EXPECT_EQ(controller.IsChanged(), step.changed) << step.name;
        EXPECT_EQ(host.titleChanged, step.changed) << step.name;
        if (step.changed) {
            // Each step that sets the flag also retitles the main window.
            EXPECT_GT(host.titles, before) << step.name;
        }
    }
    EXPECT_EQ(host.titlePath, file);
}

TEST_F(ControllerTest, TitleShowsTheOpenProjectFirst)
{
    host.projectPath = m_root / "site.nbpt";
    controller.OnDocumentOpened();
    // An open project's path is shown in the title ahead of the workspace path.
    EXPECT_EQ(host.titlePath, host.projectPath);
    host.projectPath.clear();
    controller.RetitleMainWindow();
    // With no project and no named workspace, the title shows no path, but the changed mark is
    // still set.
    EXPECT_EQ(host.titlePath, fs::path());
    EXPECT_TRUE(host.titleChanged);
}

// ---- the storage interface the project component uses

TEST_F(ControllerTest, StorageCapturesFilledRecordsAndRoundTripsThem)
{
    const fs::path a = File("a.htm");
    host.Add(a, { 0, 5, -1, { 3, 10 } });
    host.Add(fs::path()); // untitled
    IWorkspacePersistStorage& storage = controller;
    auto record = storage.CaptureRecord();
    // Two documents are open but only the titled one counts, so untitled documents are not stored.
    EXPECT_EQ(storage.Count(*record), 1u);

    ArchiveWriter writer;
    ASSERT_TRUE(storage.WriteRecord(writer, *record));
    ClassRegistry registry;
    // The reader needs the record classes registered so it can build the objects it reads.
    AddRecordClasses(registry);
    ArchiveReader reader(writer.Bytes(), &registry);
    auto read = storage.ReadRecord(reader);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->entries, record->entries);

    // The archive cut by one byte cannot be read, and ReadRecord returns an empty result instead
    // of a partial record.
    const ByteVec damaged(writer.Bytes().begin(), writer.Bytes().end() - 1);
    ArchiveReader bad(damaged, &registry);
    EXPECT_FALSE(storage.ReadRecord(bad));
    // The record is handed back to the storage, which takes ownership of it.
    storage.DeleteRecord(std::move(read));
}

// ---- placeholders and Save All

TEST(SaveAllRule, PlaceholdersAreNeverSaved)
{
    using documents::DF_NOT_LOADED;
    using documents::DF_SAVED_ONCE;
    // A document is saved only if it is modified and not DF_NOT_LOADED. DF_SAVED_ONCE makes no
    // difference either way.
    const struct {
        bool modified;
        std::uint32_t flags;
        bool saved;
    } cases[] = {
        { true, 0, true },
        { false, 0, false },
        { true, DF_SAVED_ONCE, true },
        { true, DF_NOT_LOADED, false },
        { false, DF_NOT_LOADED | DF_SAVED_ONCE, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSavedBySaveAll(c.modified, c.flags), c.saved) << c.flags;
}

} // namespace
} // namespace nw::workspace::test

namespace nw::workspace::test
{
namespace
{

// The internet library as the remote-documents port shows it to a workspace.
class PortWithCopies final : public documents::IRemoteDocuments
{
public:
    explicit PortWithCopies(fs::path folder)
        : m_folder(std::move(folder))
    {
    }
    std::vector<std::string> log;

    bool Available() const override { return true; }
    documents::RemoteResult Open(std::u16string_view) override { return {}; }
    documents::RemoteResult Save(std::u16string_view, const fs::path&) override { return {}; }
    documents::RemoteResult SaveAs(const fs::path&) override { return {}; }
    documents::RemoteResult Reload(std::u16string_view, const fs::path&) override { return {}; }
    documents::RemoteResult Upload(const fs::path&) override { return {}; }
    std::optional<documents::RemoteCopyPlace> LocalCopyOf(std::u16string_view address) override
    {
        // Any address containing "<Gone>" has no local copy. Every other address maps to a.htm in
        // the given folder with the flags true and false.
        if (address.find(u"<Gone>") != std::u16string_view::npos) return std::nullopt;
        return documents::RemoteCopyPlace { m_folder / "a.htm", true, false };
    }
    // Logs the copy's path and writes a fixed text, so the test can see the document was loaded
    // from this copy.
    std::optional<std::u16string> Fetch(std::u16string_view, const fs::path& copy) override
    {
        log.push_back("fetch " + copy.string());
        Put(copy, "from the server");
        return std::nullopt;
    }
    void BeginBatch() override { log.push_back("begin"); }
    void EndBatch() override { log.push_back("end"); }

private:
    fs::path m_folder;
};

TEST_F(ControllerTest, RemoteEntriesOpenThroughTheRegisteredRemoteDocuments)
{
    PortWithCopies port(m_root);
    // The port is registered for the whole program, so it is removed right after Apply and before
    // any ASSERT that could end the test early.
    documents::SetRemoteDocuments(&port);
    CWorkspaceFile record;
    record.entries = { RemoteEntry(u"ftp://<Site>/a.htm", u""), RemoteEntry(u"ftp://<Gone>/b.htm", u"") };
    ask.Script(str::FilesNotLoaded, { Answer::No }); // keep the placeholder of the entry no account serves
    const auto outcome = controller.Apply(record);
    documents::SetRemoteDocuments(nullptr);

    const fs::path copy = m_root / "a.htm";
    // Only the entry with a copy is fetched, and begin and end bracket that single fetch.
    EXPECT_EQ(port.log, (std::vector<std::string> { "begin", "fetch " + copy.string(), "end" }));
    ASSERT_EQ(host.documents.size(), 2u);
    EXPECT_EQ(host.documents[0].loadedFrom, "from the server");
    EXPECT_EQ(host.documents[0].pathName, "ftp://<Site>/a.htm?" + copy.string());
    EXPECT_FALSE(host.documents[0].placeholder);
    // Only the entry no account serves is reported as a failure.
    EXPECT_EQ(outcome.failures, (std::vector<std::u16string> { u"ftp://<Gone>/b.htm" }));
}

} // namespace
} // namespace nw::workspace::test
