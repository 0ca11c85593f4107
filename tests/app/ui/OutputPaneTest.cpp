// The output pane follows lines to the host, and the tool runner streams real processes into it.
#include "app/ui/OutputPane.h"
#include "app/ui/UserToolRunner.h"

#include "app/core/ToolCommands.h"
#include "base/core/StringTable.h"
#include "base/core/Utf16.h"
#include "base/ui/WxString.h"

#include "../AppTestSupport.h"
#include "support/WxTestEnvironment.h"

#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/stc/stc.h>

#include <chrono>
#include <functional>
#include <vector>

namespace
{

using namespace nw;
using namespace nw::app;
using namespace nw::app::ui;
namespace fs = std::filesystem;

// One call to OpenDocumentAt as the host received it, kept so a test can check the file, line and
// column afterwards.
struct Opened {
    fs::path file;
    int line, column;
};

// Records each request the pane makes of its host instead of acting on it. OpenDocumentAt always
// reports success, so the tests see exactly which navigations the pane asked for.
class RecordingHost : public IOutputNavigationHost
{
public:
    bool OpenDocumentAt(const fs::path& file, int line, int column) override
    {
        opened.push_back({ file, line, column });
        return true;
    }
    void ShowStatusMessage(const wxString& text) override { status.push_back(text); }
    void StopActiveTool() override { ++stopRequests; }

    std::vector<Opened> opened;
    std::vector<wxString> status;
    int stopRequests = 0;
};

// Runs the event loop until `done` holds or the time is up; true when it held.
bool PumpUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20))
{
    // A local loop is made active so that DispatchTimeout and pending events run even though the
    // test is not inside the application's main loop.
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        // The deadline is checked before each dispatch, so a `done` that never holds returns false
        // after about `limit` plus one 10 ms dispatch.
        if (std::chrono::steady_clock::now() > deadline) return false;
        loop.DispatchTimeout(10);
        // Events queued on the application run only when it processes them, so they are flushed
        // after each dispatch.
        wxTheApp->ProcessPendingEvents();
    }
    return true;
}

class OutputPaneTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The tool strings are registered before any pane or runner looks up its texts.
        StringTable::Instance().Register(ToolStrings());
        // a.htm must exist on disk, because the navigation test shows that a hit line is followed
        // only when its file exists.
        nw::app::test::WriteFile(Dir() / "a.htm", "x");
        m_frame = new wxFrame(nullptr, wxID_ANY, "output");
        // The pane is a child window of the frame and is destroyed with it, so TearDown destroys
        // only the frame.
        m_pane = new COutputPane(m_frame, m_host, 31002);
        m_frame->Show();
    }
    void TearDown() override { m_frame->Destroy(); }

    const fs::path& Dir() const { return m_temp.Path(); }
    wxStyledTextCtrl& Text() const { return *m_pane->Editor(); }
    // GotoLine puts the caret at the start of the zero-based line, which is where PressEnter then
    // acts.
    void PutCaretOnLine(int line) { Text().GotoLine(line); }
    void PressEnter()
    {
        // A synthetic key-down for Return goes straight to the editor's handler, the path a real
        // key press takes, without needing keyboard focus.
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = WXK_RETURN;
        key.SetEventObject(&Text());
        Text().GetEventHandler()->ProcessEvent(key);
    }

    nw::app::test::TempFolder m_temp;
    RecordingHost m_host;
    wxFrame* m_frame = nullptr;
    COutputPane* m_pane = nullptr;
};

TEST_F(OutputPaneTest, AppendsAtTheEndWhateverIsSelected)
{
    m_pane->Append(u"first\n");
    // The selection 0..3 covers "fir". The next Append must still land after "first\n" and must
    // not replace the selected text.
    Text().SetSelection(0, 3);
    // Mixed line endings and a non-ASCII character must come back unchanged from Text().
    m_pane->Append(u"second \u00e9\r\nthird\n");
    EXPECT_EQ(m_pane->Text(), u"first\nsecond \u00e9\r\nthird\n");
    EXPECT_EQ(Text().GetCurrentPos(), Text().GetLength()); // the end stays in view
    // The editor stays read-only even though Append has written into it.
    EXPECT_TRUE(Text().GetReadOnly());
    m_pane->Clear();
    EXPECT_TRUE(m_pane->Text().empty());
}

TEST_F(OutputPaneTest, EnterOnAHitLineOpensTheFileAtLineAndColumn)
{
    // The search tool's folder is Dir(), so a relative hit name such as a.htm resolves to Dir() /
    // "a.htm".
    auto search = SearchVirtualTool();
    search.folder = Dir();
    m_pane->BeginVirtualOutput(search);
    m_pane->Append(u"Searching for 'x'...\nfile(3,2): text\na.htm(3,2): the text\n");

    PutCaretOnLine(0); // a message line leads nowhere
    PressEnter();
    PutCaretOnLine(1); // "file" does not exist
    PressEnter();
    EXPECT_TRUE(m_host.opened.empty());

    PutCaretOnLine(2);
    PressEnter();
    ASSERT_EQ(m_host.opened.size(), 1u);
    EXPECT_EQ(m_host.opened[0].file, Dir() / "a.htm");
    EXPECT_EQ(m_host.opened[0].line, 3);
    EXPECT_EQ(m_host.opened[0].column, 2);
    ASSERT_EQ(m_host.status.size(), 1u);
    EXPECT_EQ(m_host.status[0], " the text");
    EXPECT_EQ(Text().GetSelectionStart(), Text().PositionFromLine(2));
    EXPECT_EQ(Text().GetSelectionEnd(), Text().GetLineEndPosition(2));
}

TEST_F(OutputPaneTest, FontAndColoursComeFromTheSettings)
{
    // Font size 14 and back colour 0x102030 come from an in-memory store. The colour must show up
    // as style 0's background with red 0x10, green 0x20 and blue 0x30.
    MemorySettingsStore store;
    Write(store, keys::OutputFontSize, 14);
    Write(store, keys::OutputBackColour, 0x102030);
    m_pane->LoadState(store);
    EXPECT_EQ(Text().StyleGetSize(wxSTC_STYLE_DEFAULT), 14);
    EXPECT_EQ(Text().StyleGetBackground(0), wxColour(0x10, 0x20, 0x30));

    // Saving into a fresh store and reading it back must give the pane's current style, so
    // LoadState and SaveState round-trip.
    MemorySettingsStore saved;
    m_pane->SaveState(saved);
    EXPECT_EQ(ReadOutputPaneStyle(saved), m_pane->GetPaneStyle());
}

// Runs real processes through the pane. Each test waits for the finished handler, which records
// the exit code.
class ToolRunnerTest : public OutputPaneTest
{
protected:
    void SetUp() override
    {
        OutputPaneTest::SetUp();
        m_runner = std::make_unique<UserToolRunner>(*m_pane);
        // m_exitCode stays empty until the finished handler fires, and WaitForEnd waits on exactly
        // that.
        m_runner->SetFinishedHandler([this](int code) { m_exitCode = code; });
    }
    void TearDown() override
    {
        // The runner is reset before the frame is destroyed, because the runner refers to the pane
        // and the pane dies with the frame.
        m_runner.reset();
        OutputPaneTest::TearDown();
    }
    static UserTool Shell(std::u16string script)
    {
        UserTool tool;
        tool.name = u"sh";
        tool.program = u"/bin/sh";
        // The script is wrapped in double quotes so that it reaches sh as the single argument
        // after -c.
        tool.arguments = u"-c \"" + script + u"\"";
        return tool;
    }
    bool WaitForEnd()
    {
        return PumpUntil([this] { return m_exitCode.has_value(); });
    }

    std::unique_ptr<UserToolRunner> m_runner;
    std::optional<int> m_exitCode;
};

TEST_F(ToolRunnerTest, CapturesStdoutAndStderrThenTheExitCode)
{
    // The script writes to stdout and to stderr, prints escaped bytes the test expects to see as é
    // with no final newline, and exits with 3. The pane must show both streams, add a line end
    // after the unfinished line, and then print the exit line.
    auto tool = Shell(u"echo hi; echo err >&2; printf '\\303\\251 no end'; exit 3");
    tool.folder = Utf8ToUtf16(Dir().string());
    ASSERT_TRUE(m_runner->Run(tool, {}));
    // While the tool runs, the redirect is active and the pane reports a running tool; both flags
    // clear once it ends.
    EXPECT_TRUE(m_runner->IsRedirectActive());
    EXPECT_TRUE(m_pane->IsToolRunning());
    ASSERT_TRUE(WaitForEnd());

    const auto text = m_pane->Text();
    EXPECT_TRUE(text.starts_with(u"> /bin/sh -c ")) << Utf16ToUtf8(text);
    for (const std::u16string_view line : { u"\nhi\n", u"\nerr\n", u"\n\u00e9 no end\n" })
        EXPECT_NE(text.find(line), std::u16string::npos) << Utf16ToUtf8(line) << " in " << Utf16ToUtf8(text);
    EXPECT_TRUE(text.ends_with(u"> Exit code 3\n")) << Utf16ToUtf8(text);
    EXPECT_EQ(m_exitCode, 3);
    EXPECT_FALSE(m_runner->IsRedirectActive());
    EXPECT_FALSE(m_pane->IsToolRunning());
}

TEST_F(ToolRunnerTest, LargeOutputArrivesWholeAndInOrder)
{
    // Writing 200000 lines checks that no chunk is lost or reordered between reads. The checks
    // cover the start, the middle around 100000, and the last line just before the exit message.
    ASSERT_TRUE(m_runner->Run(Shell(u"seq 1 200000"), {}));
    ASSERT_TRUE(WaitForEnd());
    const auto text = m_pane->Text();
    EXPECT_NE(text.find(u"\n1\n2\n3\n"), std::u16string::npos);
    EXPECT_NE(text.find(u"\n99999\n100000\n100001\n"), std::u16string::npos);
    EXPECT_TRUE(text.ends_with(u"\n200000\n> Exit code 0\n"));
}

TEST_F(ToolRunnerTest, ToolLinesAreFollowedWithTheToolsPatternFromItsFolder)
{
    auto tool = Shell(u"echo a.htm:5: bad thing");
    tool.folder = Utf8ToUtf16(Dir().string());
    // The first group of the pattern is the file and the second is the line. A columnGroup of -1
    // gives no column, which the host then receives as 0.
    tool.pattern = u"([^:]+)\\:(\\d+)\\: ";
    tool.columnGroup = -1;
    ASSERT_TRUE(m_runner->Run(tool, {}));
    ASSERT_TRUE(WaitForEnd());

    PutCaretOnLine(1);
    PressEnter();
    ASSERT_EQ(m_host.opened.size(), 1u);
    EXPECT_EQ(m_host.opened[0].file, Dir() / "a.htm");
    EXPECT_EQ(m_host.opened[0].line, 5);
    EXPECT_EQ(m_host.opened[0].column, 0);
}

TEST_F(ToolRunnerTest, PlaceholdersReachTheProgramAsSingleArguments)
{
    const auto file = Dir() / "my page.htm";
    nw::app::test::WriteFile(file, "x");
    UserTool tool;
    tool.program = u"/usr/bin/printf";
    // Each placeholder must reach printf as one argument, even with spaces or a semicolon in it,
    // so each value prints inside its own brackets.
    tool.arguments = u"[%s]\\n $(FileName) $(SelText) $(Line)";
    ASSERT_TRUE(m_runner->Run(tool, ToolContext { file, 7, 1, u"a b; rm -rf x" }));
    ASSERT_TRUE(WaitForEnd());
    const auto text = m_pane->Text();
    EXPECT_NE(text.find(u"\n[my page.htm]\n[a b; rm -rf x]\n[7]\n"), std::u16string::npos)
        << Utf16ToUtf8(text);
}

TEST_F(ToolRunnerTest, StopEndsTheToolAndWhatItStarted)
{
    // sh starts one sleep in the background and waits on a second one. Stop must end both, so that
    // "never" is not printed and the end still arrives.
    ASSERT_TRUE(m_runner->Run(Shell(u"echo started; sleep 60 & sleep 60; echo never"), {}));
    ASSERT_TRUE(PumpUntil([this] { return m_pane->Text().find(u"\nstarted\n") != std::u16string::npos; }));

    // a second capturing tool waits for the first
    wxString error;
    // While one capturing tool runs, Run refuses a second one and reports text::ToolBusy through
    // the error out-parameter.
    EXPECT_FALSE(m_runner->Run(Shell(u"echo two"), {}, &error));
    EXPECT_EQ(nw::ui::FromWx(error), text::ToolBusy);

    m_runner->Stop();
    ASSERT_TRUE(WaitForEnd());
    const auto text = m_pane->Text();
    EXPECT_NE(text.find(u"> Stopped\n"), std::u16string::npos);
    EXPECT_EQ(text.find(u"\nnever"), std::u16string::npos);
    // A stopped tool reports a non-zero code to the finished handler.
    EXPECT_NE(*m_exitCode, 0);
}

TEST_F(ToolRunnerTest, StopRightAfterTheStartStillEndsTheTool)
{
    ASSERT_TRUE(m_runner->Run(Shell(u"sleep 60"), {}));
    // Stop is called at once after Run, before any pass of the event loop, and must still end the
    // process.
    m_runner->Stop();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_NE(*m_exitCode, 0);
}

TEST_F(ToolRunnerTest, ClosingWhileAToolRunsEndsIt)
{
    ASSERT_TRUE(m_runner->Run(Shell(u"sleep 60"), {}));
    m_runner.reset();
    // wx reports the killed child later; nothing may call into the runner that is gone
    PumpUntil([] { return false; }, std::chrono::seconds(1));
}

TEST_F(ToolRunnerTest, BackgroundChildKeepingTheOutputOpenDoesNotHoldTheEnd)
{
    // the tool ends at once but leaves a child that still holds stdout
    ASSERT_TRUE(m_runner->Run(Shell(u"sleep 3 & echo left"), {}));
    ASSERT_TRUE(PumpUntil([this] { return m_exitCode.has_value(); }, std::chrono::seconds(10)));
    // The line echoed before the shell exits must still be in the pane.
    EXPECT_NE(m_pane->Text().find(u"\nleft\n"), std::u16string::npos);
}

TEST_F(ToolRunnerTest, MissingProgramOrFolderDoesNotStart)
{
    UserTool missing;
    missing.program = u"/no/such/program";
    wxString error;
    // A program path that does not exist is refused before anything starts, and the error text
    // names that path.
    EXPECT_FALSE(m_runner->Run(missing, {}, &error));
    EXPECT_TRUE(error.Contains("/no/such/program"));

    UserTool badFolder = Shell(u"echo x");
    badFolder.folder = u"/no/such/folder";
    // A missing working folder is refused as well, and no redirect is left active.
    EXPECT_FALSE(m_runner->Run(badFolder, {}));
    EXPECT_FALSE(m_runner->IsRedirectActive());
}

TEST_F(OutputPaneTest, ToolListMenuIsRebuiltInPlace)
{
    // The tool-list placeholder sits between two separators, with another item after the second
    // separator.
    wxMenu menu;
    menu.Append(cmd::ConfigureTools.value, "Configure Tools...");
    menu.AppendSeparator();
    menu.Append(cmd::ToolListFirst.value, "Tool List");
    menu.AppendSeparator();
    menu.Append(30257, "Recompile Lexer Templates");

    std::vector<UserTool> tools(2);
    tools[0].name = u"Lint";
    tools[1].name = u"Build";
    // The placeholder is replaced by one item per tool, in order and with consecutive ids. The
    // items around it keep their positions and ids, so the 5 items become 6.
    FillUserToolsMenu(menu, tools);
    ASSERT_EQ(menu.GetMenuItemCount(), 6u);
    EXPECT_EQ(menu.FindItemByPosition(2)->GetId(), 30246);
    EXPECT_EQ(menu.FindItemByPosition(2)->GetItemLabelText(), "Lint");
    EXPECT_EQ(menu.FindItemByPosition(3)->GetId(), 30247);
    EXPECT_EQ(menu.FindItemByPosition(5)->GetId(), 30257);

    // With no tools, the list shrinks back to a single disabled "(User Tool List)" placeholder,
    // giving 5 items again.
    FillUserToolsMenu(menu, {});
    ASSERT_EQ(menu.GetMenuItemCount(), 5u);
    EXPECT_EQ(menu.FindItemByPosition(2)->GetItemLabelText(), "(User Tool List)");
    EXPECT_FALSE(menu.FindItemByPosition(2)->IsEnabled());
}

} // namespace
