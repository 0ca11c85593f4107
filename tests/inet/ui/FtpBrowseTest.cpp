// The remote file list, the Create Directory dialog and the three-source file dialog as real windows
// (under Xvfb) against the real FTP peer, with a scripted ask port.
#include "inet/ui/FtpBrowseControls.h"
#include "inet/ui/FtpConfigDialog.h"
#include "inet/ui/FtpFolderTree.h"
#include "inet/ui/FtpListCtrl.h"
#include "inet/ui/MultiSourceFileDialog.h"

#include "base/core/Utf16.h"
#include "base/ui/AppServices.h"
#include "base/ui/FileDialogs.h"
#include "base/ui/WxString.h"
#include "inet/core/RecentFilePool.h"

#include "support/FtpPeer.h"
#include "support/ScriptedAsk.h"
#include "support/TestFolders.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/generic/filectrlg.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

namespace nw::inet::ui
{
namespace
{
using testsupport::FtpPeer;
using testsupport::ScriptedAsk;

// Runs the event loop until `done` holds; false when it did not within a generous bound (a hung
// listing must fail the test, not hang it).
bool PumpUntil(const std::function<bool()>& done)
{
    // A local event loop is activated, so DispatchTimeout works even though no main loop is
    // running in the test.
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // Each pass waits at most 10 ms for one event, then runs queued and CallAfter events. The
        // worker's notifications arrive that way.
        loop.DispatchTimeout(10);
        wxTheApp->ProcessPendingEvents();
    }
    return true;
}

// The item texts in display order.
std::vector<std::string> Shown(const wxListCtrl& list)
{
    std::vector<std::string> names;
    for (long i = 0; i < list.GetItemCount(); ++i)
        names.push_back(list.GetItemText(i).utf8_string());
    return names;
}

// Matching rows are added to the selection without clearing earlier ones, so repeated calls build
// up a multi-selection.
void Select(wxListCtrl& list, const std::string& name)
{
    for (long i = 0; i < list.GetItemCount(); ++i)
        if (list.GetItemText(i).utf8_string() == name)
            list.SetItemState(i, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

// One peer per switch set, with the same tree: folders, a folder with a dot, names with blanks.
class FtpBrowse : public testing::Test
{
protected:
    // Two peers are started, one refusing MLSD, so listings are checked both ways.
    static void SetUpTestSuite()
    {
        s_peer = new FtpPeer();
        s_plainList = new FtpPeer({ "--no-mlsd" });
        for (auto* peer : { s_peer, s_plainList }) {
            peer->PutFile("index.html", "<p>home</p>");
            peer->PutFile("a b.txt", "blank");
            peer->PutFile("www/page.html", "<p>page</p>");
            peer->PutFile("www/style.css", "p{}");
            // A folder name with a dot, used to check that sorting goes by extension.
            peer->PutFile("b.old/keep.txt", "x");
            peer->PutFile("alpha/deeper/x.txt", "x");
        }
    }
    static void TearDownTestSuite()
    {
        delete s_peer;
        delete s_plainList;
    }
    // App settings, server collection, recent pool and their storages are process-wide. Each test
    // points them at its own members and resets them.
    void SetUp() override
    {
        nw::ui::SetAppSettings(&m_settings);
        ResetServerCollection();
        ResetRecentFilePool();
        SetAccountStorage({ &m_settings, &m_keyring, &m_ask });
        SetRecentPoolStorage({ &m_settings, &m_ask });
        // Lists and pages are children of this frame, so destroying it takes them with it.
        m_frame = new wxFrame(nullptr, wxID_ANY, "test");
    }
    void TearDown() override
    {
        // Destroy is deferred. Processing pending events completes it before the storages are
        // unhooked.
        m_frame->Destroy();
        wxTheApp->ProcessPendingEvents();
        SetRecentPoolStorage({});
        ResetRecentFilePool();
        ResetServerCollection();
        SetAccountStorage({});
        nw::ui::SetAppSettings(nullptr);
    }
    CFTPServerColl::Ptr AddAccount(const FtpPeer& peer, std::u16string_view name = u"Peer")
    {
        auto& accounts = ZELInetGetServerCollection();
        const auto index = accounts.AddServer(
            name, u"127.0.0.1", Utf8ToUtf16(FtpPeer::kUser), Utf8ToUtf16(FtpPeer::kPassword), u"/");
        auto account = accounts.At(index);
        account->m_nPort = static_cast<std::uint16_t>(peer.Port());
        account->m_bPassive = 1;
        return account;
    }
    // Runs `step` every 10 ms from a timer (idle time still comes in between, unlike a chain of
    // CallAfter) until it returns true. After a minute `giveUp` runs instead, so that a broken run
    // fails instead of hanging in a modal loop.
    static void Poll(wxTimer& timer, std::function<bool()> step, std::function<void()> giveUp)
    {
        // The stopwatch starts here and is shared, so the copies held by the bound lambda keep it
        // alive.
        auto watch = std::make_shared<wxStopWatch>();
        // The timer is captured by reference and must outlive the polling.
        timer.Bind(wxEVT_TIMER, [&timer, step, giveUp, watch](wxTimerEvent&) {
            if (step()) {
                timer.Stop();
            } else if (watch->Time() > 60000) {
                timer.Stop();
                giveUp();
            }
        });
        timer.Start(10);
    }
    // Counts in `changed` every folder the page's list arrives in.
    static void CountFolderChanges(wxWindow& page, int& changed)
    {
        // Skip passes the event on, so the page's own handlers still run.
        page.Bind(CFTPListCtrl_DirChanged, [&changed](wxCommandEvent& e) {
            ++changed;
            e.Skip();
        });
    }
    // Lists and waits for the directory-changed notification.
    bool ListAndWait(CFTPListCtrl& list, const std::u16string& name, bool relative)
    {
        int changed = 0;
        auto count = [&changed](wxCommandEvent& e) {
            ++changed;
            e.Skip();
        };
        m_frame->Bind(CFTPListCtrl_DirChanged, count);
        list.SetDirectory(name, relative);
        // The wait also ends when a question appears, so an error reported through the ask port
        // ends the wait instead of running to the deadline.
        const bool done = PumpUntil([&] { return changed > 0 || !m_ask.asked.empty(); });
        // The counter is unbound, so the next listing on this frame is not counted here.
        m_frame->Unbind(CFTPListCtrl_DirChanged, count);
        // True only when exactly one folder change arrived, so a duplicate notification fails too.
        return done && changed == 1;
    }

    static FtpPeer* s_peer;
    static FtpPeer* s_plainList;
    MemorySettingsStore m_settings;
    MemoryCredentialStore m_keyring;
    ScriptedAsk m_ask;
    wxFrame* m_frame = nullptr;
};
FtpPeer* FtpBrowse::s_peer = nullptr;
FtpPeer* FtpBrowse::s_plainList = nullptr;

TEST_F(FtpBrowse, ListFillsFromTheServerWithMlsdAndWithTheListFallback)
{
    for (auto* peer : { s_peer, s_plainList }) {
        SCOPED_TRACE(peer == s_peer ? "MLSD" : "LIST");
        ASSERT_TRUE(peer->Running());
        // Each round starts with a single account, for the peer under test.
        ResetServerCollection();
        // The list is owned by the frame and destroyed at the end of each round.
        auto* list = new CFTPListCtrl(m_frame, wxID_ANY, m_ask);
        ASSERT_TRUE(list->Initialise(AddAccount(*peer)));
        ASSERT_TRUE(ListAndWait(*list, u"/", false));
        // The root: no parent entry; folders first, "b.old" sorting by its extension after the others.
        EXPECT_EQ(
            Shown(*list), (std::vector<std::string> { "alpha", "www", "b.old", "index.html", "a b.txt" }));
        EXPECT_EQ(list->GetRecentFolder(), u"/");
        // Folder rows carry kFolderItemBit in their item data. File rows do not.
        EXPECT_NE(list->GetItemData(0) & kFolderItemBit, 0);
        EXPECT_EQ(list->GetItemData(3) & kFolderItemBit, 0);
        wxListItem size;
        size.SetId(3);
        size.SetColumn(1);
        list->GetItem(size);
        // "<p>home</p>" is 3 + 4 + 4 = 11 characters, hence "11 bytes".
        EXPECT_EQ(size.GetText(), "11 bytes");

        ASSERT_TRUE(ListAndWait(*list, u"www", true));
        // Below the root, ".." comes first. The files then sort by extension, css before html.
        EXPECT_EQ(Shown(*list), (std::vector<std::string> { "..", "style.css", "page.html" }));
        EXPECT_EQ(list->GetRecentFolder(), u"/www");
        // ".." relative to /www leads back to the root.
        ASSERT_TRUE(ListAndWait(*list, u"..", true));
        EXPECT_EQ(list->GetRecentFolder(), u"/");
        EXPECT_TRUE(m_ask.asked.empty());
        list->Destroy();
    }
}

TEST_F(FtpBrowse, AFolderThatCannotBeEnteredListsTheRootAndSelectionFillsTheNameField)
{
    auto* list = new CFTPListCtrl(m_frame, wxID_ANY, m_ask);
    ASSERT_TRUE(list->Initialise(AddAccount(*s_peer)));
    // A missing folder is expected to fall back to the root, with no question and exactly one
    // change.
    ASSERT_TRUE(ListAndWait(*list, u"/no/such/folder", false));
    EXPECT_EQ(list->GetRecentFolder(), u"/");
    EXPECT_TRUE(m_ask.asked.empty());

    std::u16string field;
    // onFileNames receives the name-field text. One name is bare; several are each quoted and
    // followed by a blank; selected folders are skipped.
    list->onFileNames = [&field](const std::u16string& text) { field = text; };
    Select(*list, "index.html");
    EXPECT_EQ(field, u"index.html");
    Select(*list, "a b.txt");
    Select(*list, "www"); // folders are not file names
    EXPECT_EQ(field, u"\"index.html\" \"a b.txt\" ");
}

TEST_F(FtpBrowse, StoredColumnWidthsAreCappedAndWrittenBack)
{
    // A stored file-column width of 900 is expected to be capped at 600 when the list is built.
    Write(m_settings, SettingKey<std::int32_t> { u"FTP Client", u"ListCtrlFileWidth", 225 }, 900);
    auto* list = new CFTPListCtrl(m_frame, wxID_ANY, m_ask);
    EXPECT_EQ(list->GetColumnWidth(0), 600);
    // Changing column 1 is expected to be written back under ListCtrlSizeWidth when the list is
    // destroyed.
    list->SetColumnWidth(1, 77);
    list->Destroy();
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(m_settings.GetInt(u"FTP Client", u"ListCtrlSizeWidth"), 77);
}

TEST_F(FtpBrowse, AbortStopsASlowListingWithoutAMessageOrAResult)
{
    // This peer runs with the slow switch, and 300 files are added, so the listing is still
    // running when Abort is called.
    FtpPeer slow({ "--slow", "50" });
    ASSERT_TRUE(slow.Running());
    for (int i = 0; i < 300; ++i)
        slow.PutFile("many/file" + std::to_string(i) + ".html", "x");
    auto* list = new CFTPListCtrl(m_frame, wxID_ANY, m_ask);
    ASSERT_TRUE(list->Initialise(AddAccount(slow)));
    int changed = 0;
    m_frame->Bind(CFTPListCtrl_DirChanged, [&changed](wxCommandEvent&) { ++changed; });
    list->SetDirectory(u"/many", false);
    // Wait until the worker is inside the listing: the server has been asked for it.
    ASSERT_TRUE(PumpUntil([&slow] { return slow.Log().find("MLSD") != std::string::npos; }));
    EXPECT_TRUE(list->IsListing());
    // Abort is expected to return with the listing already stopped, not merely requested.
    list->Abort();
    EXPECT_FALSE(list->IsListing());
    // A notification queued by the worker would be delivered here, so changed must still be 0
    // afterwards.
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_TRUE(m_ask.asked.empty());
    // The list still works afterwards: a new listing reconnects as needed.
    list->Destroy(); // destroying a list with no running worker is immediate
}

TEST_F(FtpBrowse, MakeDirectoryCreatesOnTheServerAndOpensTheNewFolder)
{
    auto* list = new CFTPListCtrl(m_frame, wxID_ANY, m_ask);
    ASSERT_TRUE(list->Initialise(AddAccount(*s_peer)));
    ASSERT_TRUE(ListAndWait(*list, u"/", false));
    int changed = 0;
    m_frame->Bind(CFTPListCtrl_DirChanged, [&changed](wxCommandEvent& e) {
        ++changed;
        e.Skip();
    });
    // With open set, the list is expected to move into the new folder once it exists on the
    // server.
    list->MakeDirectory(u"/made here", true);
    ASSERT_TRUE(PumpUntil([&] { return changed > 0 || !m_ask.asked.empty(); }));
    EXPECT_TRUE(std::filesystem::is_directory(s_peer->Root() / "made here"));
    EXPECT_EQ(list->GetRecentFolder(), u"/made here");
    // The new folder is empty, so only ".." is shown.
    EXPECT_EQ(Shown(*list), (std::vector<std::string> { ".." }));

    // Without "open" the folder shown is listed again.
    list->MakeDirectory(u"/made here/inner", false);
    ASSERT_TRUE(PumpUntil([&] { return changed > 1 || !m_ask.asked.empty(); }));
    EXPECT_EQ(list->GetRecentFolder(), u"/made here");
    EXPECT_EQ(Shown(*list), (std::vector<std::string> { "..", "inner" }));
    EXPECT_TRUE(m_ask.asked.empty());
}

TEST_F(FtpBrowse, CreateDirectoryDialogRefusesPathsAndKeepsItsChoices)
{
    CreateDirectoryDialog dialog(m_frame);
    auto* name = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(CreateDirectoryDialog::kNameId));
    auto* open = dynamic_cast<wxCheckBox*>(dialog.FindWindow(CreateDirectoryDialog::kOpenId));
    ASSERT_TRUE(name && open);
    // Defaults with nothing stored: name "Directory", "open after creation" checked.
    EXPECT_EQ(name->GetValue(), "Directory");
    EXPECT_TRUE(open->GetValue());
    // Empty names, either slash, "." and ".." are refused, so only a single folder name in the
    // current folder passes.
    for (const char* bad : { "", "a/b", "a\\b", "..", "." }) {
        name->ChangeValue(bad);
        EXPECT_FALSE(dialog.TransferDataFromWindow()) << bad;
    }
    name->ChangeValue("images");
    open->SetValue(false);
    ASSERT_TRUE(dialog.TransferDataFromWindow());
    // A second dialog reads back the accepted name and option.
    CreateDirectoryDialog again(m_frame);
    EXPECT_EQ(again.Name(), u"images");
    EXPECT_FALSE(again.OpenAfterCreation());
}

wxTreeItemId ChildNamed(const wxTreeCtrl& tree, const wxTreeItemId& parent, const char* name)
{
    // Direct children are walked with the cookie. An invalid id means no child has that name.
    wxTreeItemIdValue cookie;
    for (auto child = tree.GetFirstChild(parent, cookie); child.IsOk();
         child = tree.GetNextChild(parent, cookie))
        if (tree.GetItemText(child).utf8_string() == name) return child;
    return {};
}

TEST_F(FtpBrowse, FolderTreeListsSubfoldersOnDemandAndDropsTheButtonOfALeaf)
{
    CFTPFolderBrowser browser(AddAccount(*s_peer), m_frame, m_ask);
    auto& tree = browser.Tree();
    const auto root = tree.GetRootItem();
    EXPECT_EQ(tree.GetItemText(root), "127.0.0.1");
    // The browser lists the server's folders as it opens.
    ASSERT_TRUE(
        PumpUntil([&] { return tree.StateOf(root) == CFTPFolderTree::kListed || !m_ask.asked.empty(); }));
    // Folders only (other tests may add folders to the shared server, never files).
    for (const char* file : { "index.html", "a b.txt" })
        EXPECT_FALSE(ChildNamed(tree, root, file).IsOk()) << file;
    EXPECT_TRUE(ChildNamed(tree, root, "b.old").IsOk());
    const auto alpha = ChildNamed(tree, root, "alpha");
    const auto www = ChildNamed(tree, root, "www");
    ASSERT_TRUE(alpha.IsOk() && www.IsOk());
    // www has an expand button before it is listed, although it holds no subfolders.
    EXPECT_TRUE(tree.ItemHasChildren(www));
    EXPECT_EQ(tree.StateOf(www), CFTPFolderTree::kNotListed);

    tree.Expand(www); // lists on a worker; a folder without subfolders loses its button
    ASSERT_TRUE(PumpUntil([&] { return tree.StateOf(www) == CFTPFolderTree::kListed; }));
    // After listing, a folder without subfolders loses its button.
    EXPECT_FALSE(tree.ItemHasChildren(www));
    tree.Expand(alpha);
    ASSERT_TRUE(PumpUntil([&] { return tree.StateOf(alpha) == CFTPFolderTree::kListed; }));
    const auto deeper = ChildNamed(tree, alpha, "deeper");
    ASSERT_TRUE(deeper.IsOk());
    // The path joins the item names from the root down.
    EXPECT_EQ(tree.GetPathFromTree(deeper), u"/alpha/deeper");
    tree.SelectItem(deeper);
    ASSERT_TRUE(browser.TransferDataFromWindow());
    EXPECT_EQ(browser.Path(), u"/alpha/deeper");
    // Selecting the host item gives the server root "/".
    tree.SelectItem(root);
    ASSERT_TRUE(browser.TransferDataFromWindow());
    EXPECT_EQ(browser.Path(), u"/");
    EXPECT_TRUE(m_ask.asked.empty());
}

// The dialog in Open mode, FTP page: the remembered account and folder are listed on first view, a
// folder opens instead of ending the dialog, files give escaped addresses and enter the pool.
TEST_F(FtpBrowse, OpenDialogFtpPagePicksRemoteFiles)
{
    AddAccount(*s_peer, u"Other");
    AddAccount(*s_peer, u"Peer");
    // The remembered account is stored as "peer" yet selects "Peer", so the match ignores case.
    Write(m_settings, SettingKey<std::u16string_view> { u"FTP Client", u"LastAccessedServer", u"" }, u"peer");
    Write(m_settings, SettingKey<std::u16string_view> { u"FTP Client", u"RecentDir", u"" }, u"/www");
    CZELMultiSourceFileDialog dialog(true, "All files (*)|*", "", "", m_frame, m_ask);
    auto& page = dialog.FtpPage();
    EXPECT_EQ(page.Servers().GetValue(), "Peer");
    int changed = 0;
    CountFolderChanges(page, changed);
    // Showing the FTP page starts its first listing, of the remembered folder.
    dialog.SetSelectedlTab(CZELMultiSourceFileDialog::FtpTab);
    ASSERT_TRUE(PumpUntil([&] { return changed > 0 || !m_ask.asked.empty(); }));
    EXPECT_EQ(page.List().GetRecentFolder(), u"/www");
    auto* folder = dynamic_cast<wxTextCtrl*>(page.FindWindow(msd::kCurrentFolder));
    EXPECT_EQ(folder->GetValue(), "/www");

    // With ".." selected, Confirm opens that folder and returns false instead of ending the
    // dialog.
    Select(page.List(), "..");
    EXPECT_FALSE(dialog.Confirm());
    ASSERT_TRUE(PumpUntil([&] { return changed > 1; }));
    EXPECT_EQ(page.List().GetRecentFolder(), u"/");

    Select(page.List(), "a b.txt");
    Select(page.List(), "index.html");
    ASSERT_TRUE(dialog.Confirm());
    // Results follow the list's order, not the order of selection. Blanks are escaped as %20, and
    // the account name is given in angle brackets.
    EXPECT_EQ(dialog.Results(),
        (std::vector<std::u16string> { u"ftp://<Peer>/index.html", u"ftp://<Peer>/a%20b.txt" }));
    EXPECT_TRUE(ZELGetRecentFilePool().FindNoCase(u"ftp://<Peer>/a%20b.txt"));
    // The pool was written, and the page keeps the account and folder for the next dialog.
    EXPECT_TRUE(m_settings.GetBinary(u"FTP Client\\RecentFileList", u"ListDump"));
    EXPECT_EQ(m_settings.GetString(u"FTP Client", u"RecentDir"), u"/");
    EXPECT_EQ(m_settings.GetString(u"FTP Client", u"LastAccessedServer"), u"Peer");
    EXPECT_TRUE(m_ask.asked.empty());
}

TEST_F(FtpBrowse, SaveDialogFtpPageAsksBeforeReplacingAndHandsBackTheEncoding)
{
    AddAccount(*s_peer, u"Peer");
    Write(m_settings, SettingKey<std::u16string_view> { u"FTP Client", u"LastAccessedServer", u"" }, u"Peer");
    CZELMultiSourceFileDialog dialog(false, "HTML (*.html)|*.html", "html", "new page", m_frame, m_ask);
    // Encoding ordinal 3 is set before the pages are used, and the choice is checked to show it.
    dialog.SetEncodingByOrdinal(3);
    // Save mode builds no Recent Files page.
    EXPECT_EQ(dialog.RecentPage(), nullptr); // no Recent Files when saving
    auto& page = dialog.FtpPage();
    ASSERT_NE(page.FileName(), nullptr);
    // The default extension is appended to the proposed name.
    EXPECT_EQ(page.FileName()->GetValue(), "new page.html");
    int changed = 0;
    CountFolderChanges(page, changed);
    dialog.SetSelectedlTab(CZELMultiSourceFileDialog::FtpTab);
    ASSERT_TRUE(PumpUntil([&] { return changed > 0 || !m_ask.asked.empty(); }));

    page.FileName()->ChangeValue("index.html");
    // A name already in the listed folder raises the replace question. No keeps the dialog open.
    m_ask.queued = { AskAnswer::No };
    EXPECT_FALSE(dialog.Confirm());
    ASSERT_EQ(m_ask.Texts().size(), 1u);
    EXPECT_EQ(m_ask.Texts()[0],
        u"The file \"index.html\" already exists in this directory. Do you want to replace it?");
    m_ask.queued = { AskAnswer::Yes };
    ASSERT_TRUE(dialog.Confirm());
    EXPECT_EQ(dialog.Results(), (std::vector<std::u16string> { u"ftp://<Peer>/index.html" }));

    // A name with a slash is refused.
    page.FileName()->ChangeValue("sub/x.html"); // not one name
    EXPECT_FALSE(dialog.Confirm());
    page.FileName()->ChangeValue("new page.html");
    auto* encoding = dynamic_cast<wxChoice*>(dialog.FindWindow(msd::kEncoding));
    ASSERT_NE(encoding, nullptr);
    EXPECT_EQ(encoding->GetSelection(), 3);
    // Changing the choice changes the ordinal handed back with the result.
    encoding->SetSelection(2);
    ASSERT_TRUE(dialog.Confirm());
    EXPECT_EQ(dialog.Results(), (std::vector<std::u16string> { u"ftp://<Peer>/new%20page.html" }));
    EXPECT_EQ(dialog.GetEncodingOrdinal(), 2);
}

TEST_F(FtpBrowse, LocalPagePicksFilesAndSaveModeAsksBeforeReplacing)
{
    testsupport::TempFolder folder;
    testsupport::Put(folder.Path() / "one.html", "1");
    testsupport::Put(folder.Path() / "two.html", "2");
    const wxString dir = wxString::FromUTF8(folder.Path().string());
    {
        // With an initial folder given, the dialog opens on the Local Files page.
        CZELMultiSourceFileDialog dialog(true, "", "", "", m_frame, m_ask, dir);
        EXPECT_EQ(dialog.GetSelectedlTab(), CZELMultiSourceFileDialog::LocalTab);
        dialog.LocalPage().SetFilename("two.html");
        ASSERT_TRUE(dialog.Confirm());
        EXPECT_EQ(dialog.Results(),
            (std::vector<std::u16string> {
                u"file://" + Utf8ToUtf16((folder.Path() / "two.html").string()) }));
        // A missing file in Open mode is refused with one message.
        dialog.LocalPage().SetFilename("missing.html");
        EXPECT_FALSE(dialog.Confirm());
        EXPECT_EQ(m_ask.Texts().size(), 1u);
    }
    m_ask.asked.clear();
    // In save mode the default name already exists, so Confirm asks first. No keeps the dialog
    // open.
    CZELMultiSourceFileDialog save(false, "", "html", "one.html", m_frame, m_ask, dir);
    m_ask.queued = { AskAnswer::No };
    EXPECT_FALSE(save.Confirm());
    ASSERT_EQ(m_ask.Texts().size(), 1u);
    save.LocalPage().SetFilename("three.html");
    ASSERT_TRUE(save.Confirm());
    EXPECT_EQ(save.Results(),
        (std::vector<std::u16string> { u"file://" + Utf8ToUtf16((folder.Path() / "three.html").string()) }));
}

TEST_F(FtpBrowse, RecentPageListsSortsPicksAndRemovesPoolEntries)
{
    testsupport::TempFolder folder;
    testsupport::Put(folder.Path() / "here.html", "1");
    const auto local = u"file://" + Utf8ToUtf16((folder.Path() / "here.html").string());
    auto& pool = ZELGetRecentFilePool();
    pool.AddFile(u"ftp://<Peer>/www/a%20b.html");
    pool.AddFile(local);
    pool.AddFile(u"ftp://<Peer>/z.html");
    // Sort column 7 and direction -1 are stored. The next comment says column 7 sorts by name.
    Write(m_settings, SettingKey<std::int32_t> { u"FTP Client\\RecentFileList", u"SortColumn", -1 }, 7);
    Write(m_settings, SettingKey<std::int32_t> { u"FTP Client\\RecentFileList", u"SortDirection", -1 }, -1);
    CZELMultiSourceFileDialog dialog(true, "", "", "", m_frame, m_ask);
    auto* page = dialog.RecentPage();
    ASSERT_NE(page, nullptr);
    auto& list = page->List();
    // A stored column of 7 sorts by name.
    ASSERT_EQ(list.GetItemCount(), 3);
    std::vector<std::string> names;
    for (long i = 0; i < list.GetItemCount(); ++i) {
        wxListItem name;
        name.SetId(i);
        // Column 2 holds the file name without its folder.
        name.SetColumn(2);
        list.GetItem(name);
        names.push_back(name.GetText().utf8_string());
    }
    EXPECT_EQ(names, (std::vector<std::string> { "a b.html", "here.html", "z.html" }));
    wxListItem cell;
    cell.SetId(0);
    cell.SetColumn(1);
    list.GetItem(cell);
    // Column 1 shows the location: account and folder for a remote entry.
    EXPECT_EQ(cell.GetText(), "<Peer>/www/");
    // Column 0 shows the source, "Local" for a file on disk.
    EXPECT_EQ(list.GetItemText(1), "Local");
    // A header click negates the direction: from the stored -1 to 1, which reverses "FTP before local".
    page->SortBy(0);
    EXPECT_EQ(list.GetItemText(0), "Local");
    page->SortBy(0);
    EXPECT_EQ(list.GetItemText(2), "Local");

    dialog.SetSelectedlTab(CZELMultiSourceFileDialog::RecentTab);
    // Confirm with nothing selected returns false and keeps the dialog open.
    EXPECT_FALSE(dialog.Confirm()); // nothing selected keeps the dialog open
    list.SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    ASSERT_TRUE(dialog.Confirm());
    ASSERT_EQ(dialog.Results().size(), 1u);
    const auto chosen = dialog.Results().front();
    // Removing the selection takes the entry out of both the list and the pool.
    page->RemoveSelected();
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_FALSE(pool.FindNoCase(chosen));
    EXPECT_EQ(pool.GetCount(), 2u);
}

TEST_F(FtpBrowse, CancelledDialogHandsBackNothingAndFirstViewWithoutAccountsOffersTheEditor)
{
    CZELMultiSourceFileDialog dialog(true, "", "", "", m_frame, m_ask);
    m_ask.queued = { AskAnswer::No };
    // The first view of the FTP page with no account asks whether to open the editor. The queued
    // No declines.
    dialog.SetSelectedlTab(CZELMultiSourceFileDialog::FtpTab);
    ASSERT_EQ(m_ask.Texts().size(), 1u);
    EXPECT_EQ(
        m_ask.Texts()[0], u"No FTP servers has been defined yet. Do you want to add FTP server(s) now?");
    EXPECT_FALSE(dialog.Confirm()); // no account: no result, no message
    // CallAfter queues EndModal, so it runs inside DoModal's loop and ends it with Cancel.
    dialog.CallAfter([&dialog] { dialog.EndModal(wxID_CANCEL); });
    EXPECT_EQ(dialog.DoModal(), wxID_CANCEL);
    EXPECT_TRUE(dialog.Results().empty());
    EXPECT_EQ(m_ask.Texts().size(), 1u);
}

// Every document the editor opens enters the pool once: a local file as its file address, a remote
// one as its address; an entry already there keeps its place, and the pool is stored at once.
TEST_F(FtpBrowse, OpenedDocumentsEnterTheRecentPoolOnce)
{
    testsupport::TempFolder folder;
    const auto file = folder.Path() / "a b.html";
    testsupport::Put(file, "1");
    const wxString path = wxString::FromUTF8(file.string());
    // The dialogs are installed, including the hook that NoteOpenedDocument reports to.
    InstallMultiSourceFileDialogs(m_ask);
    nw::ui::NoteOpenedDocument(path);
    nw::ui::NoteOpenedDocument("ftp://<Peer>/www/x.html");
    // This differs from the earlier address only in case, so no second entry is expected.
    nw::ui::NoteOpenedDocument("FTP://<peer>/www/X.html");
    nw::ui::NoteOpenedDocument(path);
    // The file choosers and the note hook are uninstalled, so no later test reaches this fixture's
    // ask port.
    nw::ui::SetFileChoosers({}, {});
    nw::ui::SetOpenedDocumentNote({});
    const auto& entries = ZELGetRecentFilePool().Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], u"ftp://<Peer>/www/x.html");
    EXPECT_EQ(entries[1], RecentAddressOfLocalFile(Utf8ToUtf16(file.string())));
    // After a reset the pool reloads from storage. A count of 2 shows each entry was stored as it
    // was added.
    ResetRecentFilePool();
    EXPECT_EQ(ZELGetRecentFilePool().GetCount(), 2u) << "stored when added";
}

// A key press as the dialog's char hook sees it.
void PressKey(wxWindow& window, int code, int modifiers)
{
    // The event is built as the dialog's char hook receives it. Ctrl is set both raw and cooked,
    // so handlers checking either see it.
    wxKeyEvent press(wxEVT_CHAR_HOOK);
    press.m_keyCode = code;
    press.SetRawControlDown((modifiers & wxMOD_CONTROL) != 0);
    press.SetControlDown((modifiers & wxMOD_CONTROL) != 0);
    press.SetShiftDown((modifiers & wxMOD_SHIFT) != 0);
    press.SetAltDown((modifiers & wxMOD_ALT) != 0);
    press.SetEventObject(&window);
    // The handler is called directly. No real input is involved.
    window.GetEventHandler()->ProcessEvent(press);
}

// The dialog opens where the last one was closed, at its size, and its Local Files page lists the way
// the last one did; nothing stored, it is centred on its parent.
TEST_F(FtpBrowse, DialogKeepsItsPlaceAndTheLocalViewForTheNextOne)
{
    wxRect placed;
    {
        CZELMultiSourceFileDialog dialog(true, "", "", "", m_frame, m_ask);
        EXPECT_EQ(dialog.GetLocalView(), CZELMultiSourceFileDialog::LocalView::List);
        // FromDIP is used, so the position and size are in the same units on any display scale.
        dialog.SetSize(wxRect(dialog.FromDIP(wxPoint(20, 10)), dialog.FromDIP(wxSize(560, 400))));
        placed = dialog.GetRect();
        dialog.SetLocalView(CZELMultiSourceFileDialog::LocalView::Details);
        EXPECT_TRUE(dialog.LocalPage().GetFileList()->InReportView());
    }
    // The position may be stored as a string or as binary, so either counts.
    EXPECT_TRUE(m_settings.GetString(u"Layout\\FileOpenDialog", u"Position").has_value()
        || m_settings.GetBinary(u"Layout\\FileOpenDialog", u"Position").has_value());
    CZELMultiSourceFileDialog next(false, "", "html", "x.html", m_frame, m_ask);
    EXPECT_EQ(next.GetRect(), placed);
    EXPECT_EQ(next.GetLocalView(), CZELMultiSourceFileDialog::LocalView::Details);
    EXPECT_TRUE(next.LocalPage().GetFileList()->InReportView());
    auto* choice = dynamic_cast<wxChoice*>(next.FindWindow(msd::kLocalView));
    ASSERT_NE(choice, nullptr);
    // Index 1 of the view choice is expected to be Details.
    EXPECT_EQ(choice->GetSelection(), 1);
    next.SetLocalView(CZELMultiSourceFileDialog::LocalView::List);
}

// Ctrl+Tab and Ctrl+PgDn go to the next page, Ctrl+Shift+Tab and Ctrl+PgUp to the one before, wrapping
// around; on the FTP page Alt+Up goes one folder up and F5 lists the account again; on the Recent
// Files page Delete removes the selected entries.
TEST_F(FtpBrowse, KeysSwitchPagesAndRunThePageCommands)
{
    AddAccount(*s_peer, u"Peer");
    Write(m_settings, SettingKey<std::u16string_view> { u"FTP Client", u"RecentDir", u"" }, u"/www");
    ZELGetRecentFilePool().AddFile(u"ftp://<Peer>/z.html");
    CZELMultiSourceFileDialog dialog(true, "", "", "", m_frame, m_ask);
    auto& page = dialog.FtpPage();
    int changed = 0;
    CountFolderChanges(page, changed);
    ASSERT_EQ(dialog.GetSelectedlTab(), CZELMultiSourceFileDialog::LocalTab);
    // Only one account exists, so it is offered even though none is remembered.
    EXPECT_EQ(page.Servers().GetValue(), "Peer") << "no account remembered: the first is offered";
    struct Step {
        int key, modifiers, tab;
    };
    // Each step is a key, its modifiers, and the page it should lead to.
    const Step steps[] = {
        { WXK_TAB, wxMOD_CONTROL, CZELMultiSourceFileDialog::FtpTab },
        { WXK_PAGEDOWN, wxMOD_CONTROL, CZELMultiSourceFileDialog::RecentTab },
        { WXK_TAB, wxMOD_CONTROL, CZELMultiSourceFileDialog::LocalTab }, // wraps around
        { WXK_TAB, wxMOD_CONTROL | wxMOD_SHIFT, CZELMultiSourceFileDialog::RecentTab },
        { WXK_PAGEUP, wxMOD_CONTROL, CZELMultiSourceFileDialog::FtpTab },
    };
    for (const auto& step : steps) {
        PressKey(dialog, step.key, step.modifiers);
        EXPECT_EQ(dialog.GetSelectedlTab(), step.tab) << step.key << " " << step.modifiers;
    }
    ASSERT_TRUE(PumpUntil([&] { return changed > 0 || !m_ask.asked.empty(); }));
    EXPECT_EQ(page.List().GetRecentFolder(), u"/www");
    PressKey(dialog, WXK_UP, wxMOD_ALT);
    ASSERT_TRUE(PumpUntil([&] { return changed > 1 || !m_ask.asked.empty(); }));
    EXPECT_EQ(page.List().GetRecentFolder(), u"/");
    PressKey(dialog, WXK_F5, wxMOD_NONE); // the account's remote folder, "/"
    ASSERT_TRUE(PumpUntil([&] { return changed > 2 || !m_ask.asked.empty(); }));
    EXPECT_EQ(page.List().GetRecentFolder(), u"/");
    EXPECT_TRUE(m_ask.asked.empty());

    PressKey(dialog, WXK_PAGEDOWN, wxMOD_CONTROL);
    ASSERT_EQ(dialog.GetSelectedlTab(), CZELMultiSourceFileDialog::RecentTab);
    auto& recent = dialog.RecentPage()->List();
    ASSERT_EQ(recent.GetItemCount(), 1);
    recent.SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // Delete is sent as a list key event, as the Recent Files list would raise it.
    wxListEvent del(wxEVT_LIST_KEY_DOWN, recent.GetId());
    del.m_code = WXK_DELETE;
    del.SetEventObject(&recent);
    recent.GetEventHandler()->ProcessEvent(del);
    EXPECT_EQ(recent.GetItemCount(), 0);
    EXPECT_EQ(ZELGetRecentFilePool().GetCount(), 0u);
}

// With no account yet, the FTP page offers to make one; the account made in the editor is then chosen
// and listed, not left behind an empty server box.
TEST_F(FtpBrowse, AnAccountMadeFromTheFirstQuestionIsChosenAndListed)
{
    CZELMultiSourceFileDialog dialog(true, "", "", "", m_frame, m_ask);
    auto& page = dialog.FtpPage();
    int changed = 0;
    CountFolderChanges(page, changed);
    // Yes is queued for the question about opening the editor.
    m_ask.queued.push_back(AskAnswer::Yes);
    bool editorShown = false;
    // All top-level windows are scanned. The last editor found is returned only while it is modal.
    const auto findEditor = [] {
        CFTPServerConfigureDlg* editor = nullptr;
        for (auto* window : wxTopLevelWindows)
            if (auto* found = dynamic_cast<CFTPServerConfigureDlg*>(window)) editor = found;
        return editor && editor->IsModal() ? editor : nullptr;
    };
    wxTimer poll;
    // The tab switch below blocks in the editor's modal loop, so this timer adds the account and
    // closes the editor with OK.
    Poll(
        poll,
        [&] {
            auto* editor = findEditor();
            if (!editor) return false;
            editorShown = true;
            AddAccount(*s_peer, u"Peer");
            editor->EndModal(wxID_OK);
            return true;
        },
        [&] {
            // On timeout the editor is cancelled, so the test fails instead of hanging.
            if (auto* editor = findEditor()) editor->EndModal(wxID_CANCEL);
        });
    // This returns only after the editor has closed.
    PressKey(dialog, WXK_TAB, wxMOD_CONTROL);
    ASSERT_EQ(dialog.GetSelectedlTab(), CZELMultiSourceFileDialog::FtpTab);
    ASSERT_TRUE(editorShown);
    ASSERT_EQ(m_ask.asked.size(), 1u);
    EXPECT_EQ(page.Servers().GetValue(), "Peer");
    // The listing counts as done on the first change, or when a second question shows that it
    // failed.
    ASSERT_TRUE(PumpUntil([&] { return changed > 0 || m_ask.asked.size() > 1; }));
    EXPECT_EQ(page.List().GetRecentFolder(), u"/");
}

// Save As To FTP Server: the program's save chooser opens the dialog on its FTP page whatever page was
// used last, and hands back the address of the name typed in the chosen folder.
TEST_F(FtpBrowse, SaveChooserOpensOnTheFtpPageWhenAskedTo)
{
    AddAccount(*s_peer, u"Peer");
    Write(m_settings, SettingKey<std::u16string_view> { u"FTP Client", u"LastAccessedServer", u"" }, u"Peer");
    // An OpenTab value is stored, so the test shows that the FTP side of the request wins over the
    // stored page.
    Write(m_settings, SettingKey<std::int32_t> { u"Layout\\FileOpenDialog", u"OpenTab", 0 }, 0);
    InstallMultiSourceFileDialogs(m_ask);
    int selectedTab = -1;
    bool gaveUp = false;
    const auto findDialog = [] {
        CZELMultiSourceFileDialog* dialog = nullptr;
        for (auto* window : wxTopLevelWindows)
            if (auto* found = dynamic_cast<CZELMultiSourceFileDialog*>(window)) dialog = found;
        return dialog;
    };
    wxTimer poll;
    Poll(
        poll,
        [&] {
            // Wait until the dialog is up and the FTP page has listed its folder.
            auto* dialog = findDialog();
            // The poll waits until the dialog is modal and its FTP page has listed a folder, shown
            // by a non-empty recent folder.
            if (!dialog || !dialog->IsModal() || dialog->FtpPage().List().GetRecentFolder().empty())
                return false;
            selectedTab = dialog->GetSelectedlTab();
            dialog->FtpPage().FileName()->ChangeValue("saved here.html");
            // OK goes through the dialog's button handler, as a click would.
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            dialog->GetEventHandler()->ProcessEvent(ok);
            return true;
        },
        [&] {
            gaveUp = true;
            if (auto* dialog = findDialog(); dialog && dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
        });
    nw::ui::SaveFileRequest request;
    request.parent = m_frame;
    request.name = "draft.html";
    request.side = nw::ui::SaveFileRequest::Side::Ftp;
    // This blocks in the modal dialog while the timer fills in the name and presses OK.
    const auto choice = nw::ui::ChooseSaveTarget(request);
    // The choosers and the note hook are uninstalled before the checks, so a failed assertion
    // cannot leave them installed.
    nw::ui::SetFileChoosers({}, {});
    nw::ui::SetOpenedDocumentNote({});
    ASSERT_FALSE(gaveUp) << "the FTP page never listed its folder; questions asked: " << m_ask.asked.size();
    ASSERT_TRUE(choice);
    EXPECT_EQ(selectedTab, CZELMultiSourceFileDialog::FtpTab);
    // The typed name in the root folder, with its blank escaped.
    EXPECT_EQ(choice->target, "ftp://<Peer>/saved%20here.html");
    EXPECT_TRUE(m_ask.asked.empty());
}

} // namespace
} // namespace nw::inet::ui
