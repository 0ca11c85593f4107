// The real main frame: status messages, titles, full screen bars and the stored layout.
#include "app/ui/MainFrame.h"

#include "app/core/AppCommands.h"
#include "app/ui/ChildFrame.h"
#include "base/ui/AppServices.h"
#include "documents/core/LifecycleCommands.h"
#include "documents/ui/DocumentEnvironment.h"
#include "documents/ui/DocumentTemplates.h"
#include "documents/ui/HtmEditDoc.h"
#include "documents/ui/HtmEditView.h"
#include "support/WxTestEnvironment.h"
#include "workspace/core/WorkspaceStrings.h"

#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/stopwatch.h>

namespace
{

using namespace nw;

class MainFrameTest : public testing::Test
{
protected:
    void SetUp() override
    {
        StringTable::Instance().Register(app::AppStrings());
        ui::SetAppSettings(&m_settings);
    }
    void TearDown() override
    {
        // Destroy() is deferred: let the frames go before their document managers do.
        for (auto* frame : m_frames)
            frame->Destroy();
        wxTheApp->ProcessIdle();
        for (auto* manager : m_managers)
            delete manager;
        ui::SetAppSettings(nullptr);
    }
    CMainFrame* NewFrame()
    {
        auto* manager = new wxDocManager;
        m_managers.push_back(manager);
        auto* frame = new CMainFrame(manager, "Nimbra Writer");
        m_frames.push_back(frame);
        return frame;
    }
    // Runs the event loop until `done` holds or a generous limit passes.
    template <class F> bool RunUntil(F done, long limitMs = 5000)
    {
        wxStopWatch watch;
        while (!done() && watch.Time() < limitMs) {
            wxTheApp->Yield(true);
            wxMilliSleep(5);
        }
        return done();
    }

    MemorySettingsStore m_settings;
    std::vector<wxDocManager*> m_managers;
    std::vector<CMainFrame*> m_frames;
};

TEST_F(MainFrameTest, StatusMessageGivesWayToTheIdleText)
{
    // A status message disappears after its interval and the idle message returns.
    auto* frame = NewFrame();
    const wxString idle = "Ready; Alt+Left click select a tag or tag scope in HTML files.";
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), idle);
    frame->SetStatusMessageInterval(50);
    frame->ShowStatusMessage("Saved");
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "Saved");
    EXPECT_TRUE(RunUntil([&] { return frame->GetStatusBar()->GetStatusText(0) == idle; }));
}

// The origin pane holds "Remote" or "Local" whole after its icon, at the frame's ordinary size: a
// fixed width cut it to "Re…" with the size grip beside it.
TEST_F(MainFrameTest, OriginPaneFitsEitherTextAfterItsIcon)
{
    auto* frame = NewFrame();
    frame->SetSize(frame->FromDIP(wxSize(800, 570)));
    frame->Show();
    auto* bar = frame->GetStatusBar();
    ASSERT_EQ(bar->GetFieldsCount(), 5);
    // The bar notes, as it draws a field, whether it had to cut its text short.
    for (const char* word : { "Remote", "Local" }) {
        bar->SetStatusText(wxString("      ") + word, 4);
        bar->Refresh();
        bar->Update();
        wxTheApp->Yield(true);
        EXPECT_FALSE(bar->GetField(4).IsEllipsized()) << word << " in " << bar->GetStatusWidth(4);
    }
}

TEST_F(MainFrameTest, TitleNamesTheWorkspace)
{
    auto* frame = NewFrame();
    frame->UpdateMainTitle("", true);
    EXPECT_EQ(frame->GetTitle(), "Nimbra Writer");
    frame->UpdateMainTitle("/w/site.nbw", true);
    EXPECT_EQ(frame->GetTitle(), "Nimbra Writer - {site.nbw *}");
}

TEST_F(MainFrameTest, LeavingFullScreenRestoresExactlyTheVisibleBars)
{
    auto* frame = NewFrame();
    frame->Show();
    frame->ShowBar(CMainFrame::kWorkspaceBarId, true);
    frame->ShowBar(CMainFrame::kOutputPaneId, false);
    frame->ShowBar(CMainFrame::kBrowserPreviewPaneId, true);
    frame->ToggleFullScreen();
    EXPECT_TRUE(frame->IsFullScreenMode());
    for (int bar : { CMainFrame::kWorkspaceBarId, CMainFrame::kBrowserPreviewPaneId,
             CMainFrame::kStandardToolbarId, CMainFrame::kDocumentSelectorId, CMainFrame::kStatusBarId })
        EXPECT_FALSE(frame->IsBarShown(bar)) << bar;
    EXPECT_TRUE(frame->GetMenuBar()->IsShown());
    frame->ToggleFullScreen();
    EXPECT_FALSE(frame->IsFullScreenMode());
    EXPECT_TRUE(frame->IsBarShown(CMainFrame::kWorkspaceBarId));
    EXPECT_FALSE(frame->IsBarShown(CMainFrame::kOutputPaneId));
    EXPECT_TRUE(frame->IsBarShown(CMainFrame::kBrowserPreviewPaneId));
    EXPECT_TRUE(frame->IsBarShown(CMainFrame::kStatusBarId));
    EXPECT_TRUE(frame->IsBarShown(CMainFrame::kDocumentSelectorId));
}

// The browser engine lives in a module of its own: the program starts without it and loads it when the
// preview pane is first shown.
TEST_F(MainFrameTest, PreviewPaneLoadsTheBrowserModuleWhenFirstShown)
{
#if defined(__SANITIZE_ADDRESS__)
    // The leak checker stops every thread at exit and crashes on the browser engine's.
    GTEST_SKIP() << "the browser engine's threads crash the leak checker's exit scan";
#endif
    auto* frame = NewFrame();
    frame->Show();
    EXPECT_EQ(frame->PreviewBrowser(), nullptr);
    wxCommandEvent toggle(wxEVT_MENU, app::cmd::BrowserPreviewPane.value);
    frame->ProcessWindowEvent(toggle);
    EXPECT_TRUE(frame->IsBarShown(CMainFrame::kBrowserPreviewPaneId));
    ASSERT_NE(frame->PreviewBrowser(), nullptr);
    auto* host = frame->PreviewBrowser()->Window()->GetParent();
    EXPECT_EQ(host->GetId(), CMainFrame::kBrowserPreviewPaneId);
    // Showing the pane again keeps the one browser.
    auto* browser = frame->PreviewBrowser();
    frame->ProcessWindowEvent(toggle);
    frame->ProcessWindowEvent(toggle);
    EXPECT_EQ(frame->PreviewBrowser(), browser);
}

TEST_F(MainFrameTest, DefaultLayoutOnlyWhileNoLayoutIsStored)
{
    // The first start (no Layout key) applies the default layout once.
    auto* first = NewFrame();
    first->ShowBar(CMainFrame::kWorkspaceBarId, false);
    first->RestorePlacement();
    EXPECT_TRUE(first->IsBarShown(CMainFrame::kWorkspaceBarId));
    EXPECT_FALSE(first->IsBarShown(CMainFrame::kOutputPaneId));
    first->ShowBar(CMainFrame::kWorkspaceBarId, false);
    first->ShowBar(CMainFrame::kOutputPaneId, true);
    first->SaveLayout();
    first->SavePlacement();
    ASSERT_TRUE(m_settings.HasSection(u"Layout"));

    auto* second = NewFrame();
    second->RestorePlacement();
    EXPECT_FALSE(second->IsBarShown(CMainFrame::kWorkspaceBarId));
    EXPECT_TRUE(second->IsBarShown(CMainFrame::kOutputPaneId));
    EXPECT_EQ(m_settings.GetBinary(u"Workspace", u"WPL")->size(), 44u);
}

} // namespace

namespace
{

// The labels of a menu in order; "-" for a separator, submenus by their label.
std::vector<std::string> Labels(const wxMenu& menu)
{
    std::vector<std::string> labels;
    for (const auto* item : menu.GetMenuItems())
        labels.push_back(item->IsSeparator() ? std::string("-") : item->GetItemLabelText().ToStdString());
    return labels;
}

TEST_F(MainFrameTest, RecentFilesStayAboveExitAsTheListGrows)
{
    auto* frame = NewFrame();
    auto* history = frame->GetDocumentManager()->GetFileHistory();
    ASSERT_NE(history, nullptr);
    wxMenu* file = frame->GetMenuBar()->GetMenu(0);
    const auto empty = Labels(*file);
    ASSERT_EQ(empty.back(), "Exit");
    ASSERT_EQ(empty[empty.size() - 2], "-") << "one separator above Exit while the list is empty";
    ASSERT_NE(empty[empty.size() - 3], "-");

    for (const char* path : { "/w/a.html", "/w/b&c.css", "/w/d.js" }) {
        history->AddFileToHistory(path);
        frame->RefreshRecentFiles();
    }
    auto labels = Labels(*file);
    ASSERT_GE(labels.size(), 6u);
    const std::vector<std::string> tail(labels.end() - 5, labels.end());
    EXPECT_EQ(tail, (std::vector<std::string> { "1 d.js", "2 b&c.css", "3 a.html", "-", "Exit" }));

    history->RemoveFileFromHistory(0);
    history->RemoveFileFromHistory(0);
    history->RemoveFileFromHistory(0);
    frame->RefreshRecentFiles();
    EXPECT_EQ(Labels(*file), empty) << "an emptied list leaves the menu as it was";
}

} // namespace

// The rows' enable rules reach the real menus through the frame's one update handler: without a
// document the commands that need one are greyed, with one they are offered. The menus come from the
// subsystems' descriptors: the workspace's and the documents' items are in the File menu.
TEST_F(MainFrameTest, MenusFollowTheRowsEnableRules)
{
    auto* manager = new nw::documents::ui::CDocumentManager;
    m_managers.push_back(manager);
    manager->Environment().frameFactory = [](wxDocument* doc, wxView*) -> wxWindow* {
        return new wxFrame(nullptr, wxID_ANY, doc->GetUserReadableName());
    };
    new wxDocTemplate(
        manager, "All", "*", "", "", "Doc", "View", CLASSINFO(CHtmEditDoc), CLASSINFO(CHtmEditView));
    auto* frame = new CMainFrame(manager, "Nimbra Writer");
    m_frames.push_back(frame);
    auto* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    for (const int id : { int { nw::workspace::cmd::OpenWorkspace.value }, int { wxID_SAVEAS },
             int { nw::documents::cmd::SaveAsTemplate.value } })
        EXPECT_NE(bar->FindItem(id), nullptr) << id;
    const int needsDocument[]
        = { wxID_CLOSE, nw::documents::cmd::SaveAsTemplate.value, nw::documents::cmd::OpenPairFile.value };
    bar->UpdateMenus();
    for (const int id : needsDocument)
        EXPECT_FALSE(bar->IsEnabled(id)) << id << " without a document";

    auto* doc = manager->CreateDocument(wxString(), wxDOC_NEW);
    ASSERT_NE(doc, nullptr);
    bar->UpdateMenus();
    for (const int id : needsDocument)
        EXPECT_TRUE(bar->IsEnabled(id)) << id << " with a document";
    doc->Modify(false);
    manager->CloseDocuments(true);
}

// The File menu's recent files are laid out when the list changes, so opening the menu changes nothing
// in it (a menu changed while it opens is drawn at its old size, cut off).
TEST_F(MainFrameTest, RecentFilesAreLaidOutWhenTheListChangesNotWhenTheMenuOpens)
{
    auto* manager = new nw::documents::ui::CLexDocManager(4, {});
    m_managers.push_back(manager);
    auto* frame = new CMainFrame(manager, "Nimbra Writer");
    m_frames.push_back(frame);
    wxMenu* file = frame->GetMenuBar()->GetMenu(0);
    manager->GetFileHistory()->AddFileToHistory("/w/page.html");
    const auto labels = Labels(*file);
    ASSERT_GE(labels.size(), 3u);
    EXPECT_EQ(labels[labels.size() - 3], "1 page.html") << "laid out as soon as the list changed";

    wxMenuEvent opened(wxEVT_MENU_OPEN, 0, file);
    frame->GetEventHandler()->ProcessEvent(opened);
    std::vector<wxMenuItem*> before;
    for (auto* item : file->GetMenuItems())
        before.push_back(item);
    frame->GetEventHandler()->ProcessEvent(opened);
    std::vector<wxMenuItem*> after;
    for (auto* item : file->GetMenuItems())
        after.push_back(item);
    EXPECT_EQ(before, after) << "opening the menu leaves its items alone";
}

// The first start, with no stored placement, takes most of the display's work area, centred.
TEST_F(MainFrameTest, FirstStartUsesMostOfTheWorkAreaCentred)
{
    auto* frame = NewFrame();
    frame->RestorePlacement();
    const wxRect area = wxDisplay(frame).GetClientArea();
    const wxRect rect = frame->GetRect();
    EXPECT_GE(rect.width, area.width * 3 / 4);
    EXPECT_GE(rect.height, area.height * 3 / 4);
    EXPECT_TRUE(area.Contains(rect));
    EXPECT_NEAR(rect.x + rect.width / 2, area.x + area.width / 2, 2);
    EXPECT_NEAR(rect.y + rect.height / 2, area.y + area.height / 2, 2);
}

// Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn, Ctrl+PgUp and Window > Next / Previous switch documents; Tile,
// which the tabbed layout cannot do, is disabled.
TEST_F(MainFrameTest, KeysAndTheWindowMenuSwitchDocuments)
{
    auto* manager = new nw::documents::ui::CDocumentManager;
    m_managers.push_back(manager);
    new wxDocTemplate(
        manager, "All", "*", "", "", "Doc", "View", CLASSINFO(CHtmEditDoc), CLASSINFO(CHtmEditView));
    auto* frame = new CMainFrame(manager, "Nimbra Writer");
    m_frames.push_back(frame);
    manager->Environment().frameFactory
        = [frame](wxDocument* doc, wxView* view) -> wxWindow* { return new CChildFrame(doc, view, frame); };
    frame->Show();
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(manager->CreateDocument(wxString(), wxDOC_NEW), nullptr);
    auto* notebook = frame->GetClientWindow();
    ASSERT_EQ(notebook->GetPageCount(), 3u);
    notebook->SetSelection(0);

    const auto key = [frame](int code, int modifiers) {
        wxKeyEvent press(wxEVT_CHAR_HOOK);
        press.m_keyCode = code;
        press.SetRawControlDown((modifiers & wxMOD_RAW_CONTROL) != 0);
        press.SetControlDown((modifiers & wxMOD_RAW_CONTROL) != 0);
        press.SetShiftDown((modifiers & wxMOD_SHIFT) != 0);
        frame->GetEventHandler()->ProcessEvent(press);
    };
    const auto menu = [frame](int id) {
        wxCommandEvent command(wxEVT_MENU, id);
        frame->GetEventHandler()->ProcessEvent(command);
    };
    key(WXK_TAB, wxMOD_RAW_CONTROL);
    EXPECT_EQ(notebook->GetSelection(), 1);
    key(WXK_PAGEDOWN, wxMOD_RAW_CONTROL);
    EXPECT_EQ(notebook->GetSelection(), 2);
    key(WXK_TAB, wxMOD_RAW_CONTROL | wxMOD_SHIFT);
    EXPECT_EQ(notebook->GetSelection(), 1);
    key(WXK_PAGEUP, wxMOD_RAW_CONTROL);
    EXPECT_EQ(notebook->GetSelection(), 0);
    menu(wxID_MDI_WINDOW_NEXT);
    EXPECT_EQ(notebook->GetSelection(), 1);
    menu(wxID_MDI_WINDOW_PREV);
    EXPECT_EQ(notebook->GetSelection(), 0);
    key(WXK_TAB, 0);
    EXPECT_EQ(notebook->GetSelection(), 0) << "a plain Tab is typing";

    wxUpdateUIEvent tile(wxID_MDI_WINDOW_TILE_HORZ);
    frame->GetEventHandler()->ProcessEvent(tile);
    EXPECT_TRUE(tile.GetSetEnabled());
    EXPECT_FALSE(tile.GetEnabled());
    for (auto* doc : manager->GetDocumentsVector())
        doc->Modify(false);
    manager->CloseDocuments(true);
}
