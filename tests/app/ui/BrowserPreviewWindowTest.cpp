// Preview in a browser from the real main frame, with a stand-in browser: a small script that records
// its arguments and working folder and copies the file it was given, as a browser would read it.
#include "html/ui/BrowserPreviewCommands.h"

#include "app/ui/LifecycleWindowFixture.h"
#include "base/core/Settings.h"
#include "base/core/StringTable.h"
#include "base/ui/OptionsPages.h"
#include "documents/ui/DocumentEnvironment.h"
#include "documents/ui/HtmEditDoc.h"
#include "documents/ui/HtmEditView.h"
#include "html/core/BrowserPreview.h"
#include "support/TestFolders.h"

#include <wx/stc/stc.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace
{

using namespace nw;
using namespace nw::html;
using nw::testsupport::Put;
using nw::testsupport::ReadAll;
namespace fs = std::filesystem;

// Each test gets its own temporary root holding a site folder with a space in its name and two
// scripted browsers. The IE setting points at the recording browser, and the server map starts
// empty.
class BrowserPreviewWindowTest : public testsupport::LifecycleWindowFixture
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the XXXXXX in place, so the template must be a writable array, not a
        // string literal.
        char name[] = "/tmp/nw-preview-XXXXXX";
        m_root = ::mkdtemp(name);
        auto* manager = new nw::documents::ui::CDocumentManager;
        // A wxDocTemplate registers itself with the manager it is given, so this one template
        // opens every file ("*") as a CHtmEditDoc with its view.
        new wxDocTemplate(
            manager, "All", "*", "", "", "Doc", "View", CLASSINFO(CHtmEditDoc), CLASSINFO(CHtmEditView));
        Build(manager);
        // InstallBrowserPreview needs m_shell, which exists only once Build has run.
        m_preview = html::ui::InstallBrowserPreview(*m_shell);
        fs::create_directories(m_root / "site" / "sub dir");
        // The recording browser, and one that stays running like a real one.
        WriteBrowser("browser", "");
        // The staying browser keeps running on a background sleep. Its TERM trap stops that sleep,
        // writes the "ended" file and exits, so the test can see that it was really told to end.
        WriteBrowser("staying-browser",
            "trap 'kill $!; echo ended > \"$dir/ended\"; exit 0' TERM\nsleep 60 &\nwait\n");
        html::ui::StoreServerMap(m_settings, WebServerMap());
        Write(m_settings, keys::IE, (m_root / "browser").u16string());
    }
    void TearDown() override
    {
        // The preview is released before the frame goes, and releasing it deletes the temporary
        // copies it still keeps.
        m_preview.reset();
        LifecycleWindowFixture::TearDown();
        fs::remove_all(m_root);
    }
    void WriteBrowser(const std::string& name, const std::string& tail)
    {
        const auto script = m_root / name;
        // The script writes its log to log.tmp and renames it to log only after copying its file
        // to seen.htm. Whoever waits for log therefore always finds a complete log and the copy
        // already in place.
        Put(script,
            "#!/bin/sh\n"
            "dir=$(dirname \"$0\")\n"
            "{ printf 'cwd=%s\\n' \"$(pwd)\"; for a in \"$@\"; do printf 'arg=%s\\n' \"$a\"; done; } > "
            "\"$dir/log.tmp\"\n"
            "if [ -f \"$1\" ]; then cp \"$1\" \"$dir/seen.htm\"; fi\n"
            "mv \"$dir/log.tmp\" \"$dir/log\"\n"
                + tail);
        // owner_all replaces the file's permissions, which makes the script executable for its
        // owner.
        fs::permissions(script, fs::perms::owner_all);
    }
    // What the browser recorded, once it has run.
    std::vector<std::string> BrowserLog()
    {
        // RunUntil keeps the events going until the log appears. Removing the log afterwards makes
        // the next call wait for the next run, not read this one again.
        const auto log = m_root / "log";
        EXPECT_TRUE(RunUntil([&] { return fs::exists(log); })) << "the browser did not run";
        std::vector<std::string> lines;
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        fs::remove(log);
        return lines;
    }
    CHtmEditDoc* Open(const fs::path& p)
    {
        return dynamic_cast<CHtmEditDoc*>(m_manager->CreateDocument(wxString(p.native()), wxDOC_SILENT));
    }
    CHtmEditDoc* Page()
    {
        // The page's folder and file name both contain spaces. This checks the argument quoting
        // and the %20 escaping in the file URL.
        const auto file = m_root / "site" / "sub dir" / "page one.html";
        Put(file, "<p>on disk</p>\n");
        return Open(file);
    }
    void Command(CmdId id)
    {
        // The command goes through the frame as a menu click would, while m_preview->Run calls the
        // preview directly and lets a test pass the Ctrl state.
        wxCommandEvent event(wxEVT_MENU, id.value);
        m_frame->ProcessWindowEvent(event);
    }

    fs::path m_root;
    std::unique_ptr<html::ui::BrowserPreview> m_preview;
};

TEST_F(BrowserPreviewWindowTest, BrowserGetsTheFileAsOneArgumentInItsFolder)
{
    auto* doc = Page();
    ASSERT_NE(doc, nullptr);
    Command(cmd::ViewInIE);
    const auto folder = m_root / "site" / "sub dir";
    // The browser runs in the file's own folder and gets the full path as one single argument, in
    // spite of the spaces.
    EXPECT_EQ(BrowserLog(),
        (std::vector<std::string> {
            "cwd=" + folder.string(), "arg=" + (folder / "page one.html").string() }));
    EXPECT_TRUE(m_asked.empty());
}

TEST_F(BrowserPreviewWindowTest, MappedFolderOpensAtTheServerAddressUnlessTheFileIsAskedFor)
{
    WebServerMap map;
    map.Set((m_root / "site").u16string(), u"http://localhost:8000/");
    html::ui::StoreServerMap(m_settings, map);
    ASSERT_NE(Page(), nullptr);
    ASSERT_TRUE(m_preview->Run(cmd::ViewInIE, false));
    EXPECT_EQ(BrowserLog().back(), "arg=http://localhost:8000/sub dir/page one.html");
    // Ctrl held: the file itself.
    ASSERT_TRUE(m_preview->Run(cmd::ViewInIE, true));
    EXPECT_EQ(BrowserLog().back(), "arg=" + (m_root / "site" / "sub dir" / "page one.html").string());

    std::vector<std::string> launched;
    // The launcher stands in for the system's default browser. The menu command (no Ctrl) gives
    // the server address, and Run with Ctrl gives a file URL whose spaces become %20.
    m_preview->SetDefaultLauncher([&](const std::string& url) {
        launched.push_back(url);
        return true;
    });
    Command(cmd::ViewInDefaultBrowser);
    ASSERT_TRUE(m_preview->Run(cmd::ViewInDefaultBrowser, true));
    ASSERT_EQ(launched.size(), 2u);
    EXPECT_EQ(launched[0], "http://localhost:8000/sub dir/page one.html");
    EXPECT_EQ(launched[1], "file://" + m_root.string() + "/site/sub%20dir/page%20one.html");
}

TEST_F(BrowserPreviewWindowTest, ModifiedDocumentIsSavedFirstWithoutAQuestion)
{
    auto* doc = Page();
    ASSERT_NE(doc, nullptr);
    // Setting the text marks the document modified. With the default settings the preview saves it
    // without asking, so the browser reads the edited text.
    doc->GetEditor()->SetText("<p>edited</p>\n");
    ASSERT_TRUE(doc->IsModified());
    Command(cmd::ViewInIE);
    (void)BrowserLog();
    EXPECT_EQ(ReadAll(m_root / "seen.htm"), "<p>edited</p>\n");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(m_asked.empty());
}

TEST_F(BrowserPreviewWindowTest, AnswersToTheSaveQuestion)
{
    // Turning BrowseAutoSaveFile off makes the preview ask first. m_answer is the reply the
    // fixture gives to that question, and m_asked records each question's text.
    Write(m_settings, keys::BrowseAutoSaveFile, 0);
    auto* doc = Page();
    ASSERT_NE(doc, nullptr);
    doc->GetEditor()->SetText("<p>edited</p>\n");

    m_answer = wxCANCEL;
    // Cancel stops the whole preview: Run returns false and no browser is started, so no log is
    // written.
    EXPECT_FALSE(m_preview->Run(cmd::ViewInIE, false));
    ASSERT_EQ(m_asked.size(), 1u);
    EXPECT_EQ(m_asked[0], "File 'page one.html' has been modified.\n\nSave changes ?");
    EXPECT_FALSE(fs::exists(m_root / "log"));

    // No: the file as it is on disk; the document keeps its changes.
    m_answer = wxNO;
    ASSERT_TRUE(m_preview->Run(cmd::ViewInIE, false));
    (void)BrowserLog();
    EXPECT_EQ(ReadAll(m_root / "seen.htm"), "<p>on disk</p>\n");
    EXPECT_TRUE(doc->IsModified());

    m_answer = wxYES;
    ASSERT_TRUE(m_preview->Run(cmd::ViewInIE, false));
    (void)BrowserLog();
    EXPECT_EQ(ReadAll(m_root / "seen.htm"), "<p>edited</p>\n");
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(BrowserPreviewWindowTest, UntitledDocumentPreviewsAPrivateTemporaryCopyThatGoesAway)
{
    Write(m_settings, keys::BrowseAutoSaveFile, 0);
    // An untitled document has no file on disk. With the answer No, the browser gets a temporary
    // copy of the editor's text, and the é survives as its two UTF-8 bytes.
    auto* doc = dynamic_cast<CHtmEditDoc*>(m_manager->CreateDocument("", wxDOC_NEW));
    ASSERT_NE(doc, nullptr);
    doc->GetEditor()->SetText(wxString::FromUTF8("<p>caf\xC3\xA9</p>\n"));
    m_answer = wxNO;
    ASSERT_TRUE(m_preview->Run(cmd::ViewInIE, false));
    const auto log = BrowserLog();
    ASSERT_EQ(log.size(), 2u);
    // log[1] is "arg=<path>", and substr(4) drops the "arg=" prefix.
    const fs::path copy = log[1].substr(4);
    EXPECT_TRUE(copy.filename().string().starts_with("hte"));
    EXPECT_EQ(copy.extension(), ".htm");
    EXPECT_EQ(ReadAll(m_root / "seen.htm"), "<p>caf\xC3\xA9</p>\n");
    // The copy is readable and writable by its owner alone.
    EXPECT_EQ(
        fs::status(copy).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(doc->IsModified());
    // Kept for a browser that reads it later, then deleted by its timer.
    EXPECT_TRUE(fs::exists(copy));
    // A call with false leaves the first copy in place.
    m_preview->DeleteCopies(false);
    EXPECT_TRUE(fs::exists(copy));
    // After the lifetime is set to 1, the second copy is deleted by its timer while RunUntil keeps
    // the events going. The first copy, made before the change, stays.
    m_preview->SetCopyLifetime(1);
    ASSERT_TRUE(m_preview->Run(cmd::ViewInIE, false));
    const fs::path second = BrowserLog()[1].substr(4);
    EXPECT_NE(second, copy);
    EXPECT_TRUE(RunUntil([&] { return !fs::exists(second); }));
    EXPECT_TRUE(fs::exists(copy));
    // The rest goes when the program ends.
    m_preview.reset();
    EXPECT_FALSE(fs::exists(copy));
}

TEST_F(BrowserPreviewWindowTest, MissingBrowserOffersItsPageThenSaysWhyNothingStarts)
{
    // An empty Chrome path counts as a missing browser. With the answer No, two messages appear:
    // the offer to open the options, then the reason nothing starts. The options opener is never
    // called.
    Write(m_settings, keys::Chrome, u"");
    std::vector<int> opened;
    m_preview->SetOptionsOpener([&](int place) { opened.push_back(place); });
    ASSERT_NE(Page(), nullptr);
    m_answer = wxNO;
    EXPECT_FALSE(m_preview->Run(cmd::ViewInChrome, false));
    ASSERT_EQ(m_asked.size(), 2u);
    EXPECT_EQ(m_asked[0], nw::ui::ToWx(LoadStr(str::BrowserNotFound)));
    EXPECT_EQ(m_asked[1], "Cannot run this browser because the path to the executable file is undefined.");
    EXPECT_TRUE(opened.empty());

    // Yes opens the Browsers page; what the user names there is used at once.
    m_asked.clear();
    m_answer = wxYES;
    // This opener writes the Chrome path as the options page would. Run then uses it straight
    // away, so only the offer is asked and the browser does start.
    m_preview->SetOptionsOpener([&](int place) {
        opened.push_back(place);
        Write(m_settings, keys::Chrome, (m_root / "browser").u16string());
    });
    EXPECT_TRUE(m_preview->Run(cmd::ViewInChrome, false));
    EXPECT_EQ(opened, std::vector<int> { nw::ui::options_place::Browsers });
    EXPECT_EQ(m_asked.size(), 1u);
    (void)BrowserLog();
}

TEST_F(BrowserPreviewWindowTest, TerminateModeEndsOnlyOurOwnRunningBrowser)
{
    Write(m_settings, keys::Opera, (m_root / "staying-browser").u16string());
    ASSERT_NE(Page(), nullptr);
    // The staying browser keeps running, so the preview holds on to its live process.
    ASSERT_TRUE(m_preview->Run(cmd::ViewInOpera, false));
    (void)BrowserLog();
    ASSERT_TRUE(m_preview->HasLiveBrowser());
    // An activation event with active set to true stands for the frame getting the focus back.
    // What it does depends on the global execution mode.
    wxActivateEvent back(wxEVT_ACTIVATE, true);

    html::ui::SetBrowserExecutionMode(0);
    m_frame->ProcessWindowEvent(back);
    EXPECT_TRUE(m_preview->HasLiveBrowser());

    html::ui::SetBrowserExecutionMode(1);
    m_frame->ProcessWindowEvent(back);
    // Forgotten at once, and the browser is really told to end.
    EXPECT_FALSE(m_preview->HasLiveBrowser());
    EXPECT_TRUE(RunUntil([&] { return fs::exists(m_root / "ended"); }));
    // A browser that ended by itself is never killed: its id may belong to someone else by now.
    ASSERT_TRUE(m_preview->Run(cmd::ViewInIE, false));
    (void)BrowserLog();
    EXPECT_TRUE(RunUntil([&] { return !m_preview->HasLiveBrowser(); }));
    m_frame->ProcessWindowEvent(back);
    // The execution mode is global, so it is set back to 0 for the tests that follow.
    html::ui::SetBrowserExecutionMode(0);
}

} // namespace
