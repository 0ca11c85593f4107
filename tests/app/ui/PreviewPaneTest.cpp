// The browser preview pane of the real main frame under Xvfb: it shows the active document with its
// relative style sheet and picture, and shows an edit without jumping back to the top.
#include "app/ui/LifecycleWindowFixture.h"
#include "app/ui/MainFrame.h"
#include "app/ui/PreviewPaneUpdater.h"
#include "documents/ui/DocumentEnvironment.h"
#include "documents/ui/HtmEditDoc.h"
#include "documents/ui/HtmEditView.h"
#include "support/TestFolders.h"

#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/stc/stc.h>
#include <wx/stopwatch.h>

#include <filesystem>
#include <string>

namespace
{

using namespace nw;
using nw::testsupport::Put;
namespace fs = std::filesystem;

class PreviewPaneTest : public testsupport::LifecycleWindowFixture
{
protected:
    void SetUp() override
    {
        char name[] = "/tmp/nw-pane-XXXXXX";
        m_root = ::mkdtemp(name);
        auto* manager = new nw::documents::ui::CDocumentManager;
        new wxDocTemplate(
            manager, "All", "*", "", "", "Doc", "View", CLASSINFO(CHtmEditDoc), CLASSINFO(CHtmEditView));
        Build(manager);
        m_frame->SetSize(m_frame->FromDIP(wxSize(1000, 700)));
        m_frame->Show();
    }
    void TearDown() override
    {
        LifecycleWindowFixture::TearDown();
        fs::remove_all(m_root);
    }
    CHtmEditDoc* Open(const fs::path& p)
    {
        auto* doc = dynamic_cast<CHtmEditDoc*>(m_manager->CreateDocument(wxString(p.native()), wxDOC_SILENT));
        if (doc && doc->GetFirstView()) doc->GetFirstView()->Activate(true);
        return doc;
    }
    // The page's answer to a script, once it gives one.
    wxString Eval(const wxString& script)
    {
        wxString result;
        auto* browser = m_frame->PreviewBrowser();
        if (browser && !browser->IsBusy()) (void)browser->RunScript(script, &result);
        return result;
    }
    // True once the page answered `expected`. The answer counts when it is given: the page may be
    // replaced right after (the placeholder by the document), and asking again would then find none.
    // The limit only keeps a broken run from hanging: every wait ends on the page's answer.
    bool WaitFor(const wxString& script, const wxString& expected)
    {
        bool seen = false;
        (void)RunUntil([&] { return seen = seen || Eval(script) == expected; }, 60000);
        return seen;
    }

    // The long page open in the pane, scrolled down by 1200 pixels and kept there; null on failure.
    CHtmEditDoc* OpenLongPageScrolledDown()
    {
        Put(m_root / "long.html",
            "<html><body><p style=\"height:3000px\">first</p><p id=\"end\">end</p></body></html>\n");
        auto* doc = Open(m_root / "long.html");
        if (!doc || !m_frame->ShowBar(CMainFrame::kBrowserPreviewPaneId, true) || !m_frame->PreviewBrowser())
            return nullptr;
        // The document, not the placeholder the pane shows first.
        if (!WaitFor("document.getElementById('end') ? 'yes' : 'no'", "yes")) return nullptr;
        // Scrolled down, and still there on ten looks in a row: while the pane starts it may load the
        // document once more, and a scroll made before that load is gone, so it is made again.
        int held = 0;
        (void)RunUntil(
            [&] {
                const bool there
                    = Eval("window.scrollY == 1200 ? 'held' : (window.scrollTo(0, 1200), 'moved')") == "held";
                held = there ? held + 1 : 0;
                return held >= 10;
            },
            60000);
        EXPECT_GE(held, 10) << Eval("String(window.scrollY)");
        return held >= 10 ? doc : nullptr;
    }

    fs::path m_root;
};

TEST_F(PreviewPaneTest, ShowsTheActiveDocumentWithItsRelativeFilesAndKeepsTheScrollOnEdits)
{
    fs::create_directories(m_root / "site" / "img");
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxImage picture(7, 5);
    picture.SetRGB(wxRect(0, 0, 7, 5), 200, 30, 30);
    ASSERT_TRUE(
        picture.SaveFile(wxString((m_root / "site" / "img" / "dot.png").native()), wxBITMAP_TYPE_PNG));
    Put(m_root / "site" / "style.css", "p.tall { height: 3000px; color: rgb(1, 2, 3); }\n");
    Put(m_root / "site" / "index.html",
        "<html><head><link rel=\"stylesheet\" href=\"style.css\"></head><body>\n"
        "<img src=\"img/dot.png\">\n<p class=\"tall\">first</p>\n<p id=\"end\">end</p>\n</body></html>\n");
    auto* doc = Open(m_root / "site" / "index.html");
    ASSERT_NE(doc, nullptr);

    ASSERT_TRUE(m_frame->ShowBar(CMainFrame::kBrowserPreviewPaneId, true));
    ASSERT_NE(m_frame->PreviewBrowser(), nullptr) << "the preview engine did not load";
    ASSERT_NE(m_frame->PreviewUpdater(), nullptr);
    // The picture and the style sheet load from beside the document.
    EXPECT_TRUE(WaitFor("String(document.images.length ? document.images[0].naturalWidth : -1)", "7"));
    EXPECT_TRUE(WaitFor("getComputedStyle(document.querySelector('p.tall')).color", "rgb(1, 2, 3)"));

    // An edit shows once the typing rests.
    auto* editor = doc->GetEditor();
    editor->DocumentEnd();
    editor->AddText("<p id=\"typed\">typed</p>\n");
    EXPECT_TRUE(WaitFor("document.getElementById('typed') ? 'yes' : 'no'", "yes"));
    EXPECT_EQ(m_frame->PreviewUpdater()->Shown(), doc);

    // Another document becomes active: the pane follows it, from its top.
    Put(m_root / "other.html", "<html><body><p id=\"other\">other</p></body></html>\n");
    auto* other = Open(m_root / "other.html");
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(WaitFor("document.getElementById('other') ? 'yes' : 'no'", "yes"));
    EXPECT_EQ(m_frame->PreviewUpdater()->Shown(), other);
}

// The engine may report the new page at its top after it said it had loaded; the pane puts it back
// until the page keeps the position, however slowly a loaded machine gets there.
TEST_F(PreviewPaneTest, EditKeepsTheScrollPosition)
{
    auto* doc = OpenLongPageScrolledDown();
    ASSERT_NE(doc, nullptr);

    // An edit shows once the typing rests, and the page stays where it was.
    auto* editor = doc->GetEditor();
    editor->DocumentEnd();
    editor->AddText("<p id=\"typed\">typed</p>\n");
    EXPECT_TRUE(WaitFor("document.getElementById('typed') ? 'yes' : 'no'", "yes"));
    EXPECT_TRUE(WaitFor("String(window.scrollY)", "1200")) << Eval("String(window.scrollY)");
}

// An edit that comes to rest while something else waits on a script in the page: the pane's own
// questions wait until that answer is in (asked meanwhile, each would be handed the answer meant for
// another), and the page still comes back where it was. Here the wait lasts two seconds, with the
// timers firing only inside it.
TEST_F(PreviewPaneTest, EditWhileAScriptIsAwaitedKeepsTheScrollPosition)
{
    auto* doc = OpenLongPageScrolledDown();
    ASSERT_NE(doc, nullptr);
    auto* browser = m_frame->PreviewBrowser();

    auto* editor = doc->GetEditor();
    editor->DocumentEnd();
    editor->AddText("<p id=\"typed\">typed</p>\n");
    wxStopWatch busy;
    while (busy.Time() < 2000) {
        wxString answer;
        ASSERT_TRUE(browser->RunScript("(function () { var t = Date.now(); while (Date.now() - t < 100) {}"
                                       " return 'done'; })()",
            &answer));
        EXPECT_EQ(answer.utf8_string(), "done");
    }
    EXPECT_TRUE(WaitFor("document.getElementById('typed') ? 'yes' : 'no'", "yes"));
    EXPECT_TRUE(WaitFor("String(window.scrollY)", "1200")) << Eval("String(window.scrollY)");
}

} // namespace
