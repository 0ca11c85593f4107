// The Files pane as a real window: listing, filter and order, the watcher, insertions into an editor,
// opening, deleting to the trash, a workspace made from files, and the requests other parts send.
#include "workspace/ui/ExplorerPane.h"

#include "base/core/Utf16.h"
#include "base/ui/PaneEvents.h"
#include "base/ui/WxString.h"
#include "documents/core/DocumentPath.h"
#include "support/ScriptedAsk.h"
#include "support/TestFolders.h"
#include "support/WxTestEnvironment.h"
#include "workspace/core/WorkspaceFile.h"
#include "workspace/core/WorkspaceStrings.h"
#include "workspace/ui/ExplorerFileList.h"
#include "workspace/ui/ExplorerFolderTree.h"

#include <wx/combobox.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/stc/stc.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace nw::workspace::ui
{
namespace
{

namespace fs = std::filesystem;
using nw::testsupport::Put;
using nw::testsupport::ScopedEnv;
using nw::testsupport::ScriptedAsk;
using nw::testsupport::TempFolder;

// Runs the GUI event loop in steps of at most 10 ms, with pending events, until done() holds;
// gives false once the limit has passed. When done() already holds, nothing is pumped.
bool PumpUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20))
{
    wxGUIEventLoop loop;
    // Makes this loop the active one for its lifetime, so the dispatching below runs in it.
    wxEventLoopActivator active(&loop);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        loop.DispatchTimeout(10);
        wxTheApp->ProcessPendingEvents();
    }
    return true;
}

class ExplorerPaneTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Builds the site: three files at the top, and a subfolder with a page and a small image.
        fs::create_directories(m_home);
        fs::create_directories(m_site / "pages");
        Put(m_site / "index.html", "<html><head><title>Home</title></head></html>");
        Put(m_site / "style.css", "body {}");
        Put(m_site / "notes.txt", "notes");
        Put(m_site / "pages" / "index.htm", "<body><h1>Page <i>One</i></h1>");
        // The explicit lengths are needed because the literals hold NUL bytes; the header's width
        // and height read 0x30 = 48 and 0x10 = 16, the sizes the image insertion expects.
        Put(m_site / "pages" / "logo.png",
            std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16) + std::string("\0\0\0\x30\0\0\0\x10", 8));

        m_frame = new wxFrame(nullptr, wxID_ANY, "Files", wxDefaultPosition, wxSize(900, 700));
        m_editor = new wxStyledTextCtrl(m_frame, wxID_ANY, wxPoint(400, 0), wxSize(400, 600));
        ExplorerHost host;
        host.settings = &m_settings;
        host.ask = &m_ask;
        // The program's inserter: the text replaces the selection of the active view.
        host.insert = [this](std::string_view utf8) -> wxString {
            // A non-empty return reports why nothing was inserted; the empty string means success.
            if (!m_document) return "no document";
            // Clearing the selection first and then adding raw bytes at the caret makes the text
            // replace what was selected, with UTF-8 kept as it is.
            m_editor->ReplaceSelection(wxString());
            m_editor->AddTextRaw(utf8.data(), static_cast<int>(utf8.size()));
            return {};
        };
        host.activeDocument = [this] { return m_document; };
        // The editor refuses .bin and .png, which is how the tests reach the desktop opener.
        host.openInEditor = [this](const fs::path& path) {
            m_openedInEditor.push_back(path);
            return path.extension() != ".bin" && path.extension() != ".png";
        };
        host.openWithSystem = [this](const fs::path& path) {
            m_openedWithSystem.push_back(path);
            return true;
        };
        // A fixed layout text, checked later inside a workspace file the pane writes.
        host.saveLayout = [] { return std::u16string(u"layout-text"); };
        host.openWorkspace = [this](const fs::path& path) { m_openedWorkspace = path; };
        // Records the path the pane proposes and always answers chosen.nbw in the site.
        host.chooseWorkspacePath = [this](const fs::path& proposed) -> std::optional<fs::path> {
            m_proposedWorkspace = proposed;
            return m_site / "chosen.nbw";
        };
        // The host with all its callbacks is moved into the pane.
        m_pane = new CExplorerPane(m_frame, std::move(host));
        m_pane->SetSize(0, 0, 380, 680);
        m_frame->Show();
        // The pane goes to the user's home first.
        PumpUntil([this] { return m_pane->Tree()->SelectedFolder().has_value(); }, std::chrono::seconds(5));
    }

    void TearDown() override
    {
        // Gone now, not at the next idle time: the pane writes its settings into the fixture's store.
        delete m_frame;
    }

    // Names in the list's current row order.
    std::vector<std::u16string> ListedNames() const
    {
        std::vector<std::u16string> names;
        for (const auto& file : m_pane->List()->Files())
            names.push_back(file.name);
        return names;
    }

    // Clears every selection, then selects the named rows; an ASSERT here only leaves Select, so
    // the test carries on after a name that is not listed.
    void Select(std::initializer_list<std::u16string_view> names)
    {
        auto* list = m_pane->List();
        for (long row = 0; row < list->GetItemCount(); ++row)
            list->SetItemState(row, 0, wxLIST_STATE_SELECTED);
        for (const auto name : names) {
            // Rows are looked up by full path inside the listed folder.
            const long row = list->RowOf(list->Folder() / nw::Utf16ToUtf8(name));
            ASSERT_GE(row, 0) << nw::Utf16ToUtf8(name);
            list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        }
    }

    // Members start in the order declared: the temp folder must exist before home and site are
    // made from it, and both variables are set before the pane is built in SetUp.
    TempFolder m_root;
    fs::path m_home = m_root.Path() / "home";
    fs::path m_site = m_root.Path() / "site";
    // The pane goes to the user's home first, so HOME points into the temp folder.
    ScopedEnv m_homeEnv { "HOME", m_home.string() };
    // Moves the trash under home/data, where the delete test looks for it.
    ScopedEnv m_dataEnv { "XDG_DATA_HOME", (m_home / "data").string() };
    MemorySettingsStore m_settings;
    ScriptedAsk m_ask;
    wxFrame* m_frame = nullptr;
    wxStyledTextCtrl* m_editor = nullptr;
    CExplorerPane* m_pane = nullptr;
    // nullopt means no active document; an empty path means one that was never saved.
    std::optional<fs::path> m_document;
    std::vector<fs::path> m_openedInEditor;
    std::vector<fs::path> m_openedWithSystem;
    std::optional<fs::path> m_openedWorkspace;
    std::optional<fs::path> m_proposedWorkspace;
};

TEST_F(ExplorerPaneTest, ListsAFolderFilteredAndInTheChosenOrder)
{
    // A trailing slash and quote are taken off: the tree and the path box show the plain folder.
    ASSERT_TRUE(m_pane->Navigate(nw::documents::PathToText(m_site) + u"/\""));
    EXPECT_EQ(m_pane->Tree()->SelectedFolder(), m_site);
    EXPECT_EQ(nw::ui::FromWx(m_pane->PathBox()->GetValue()), nw::documents::PathToText(m_site));
    // By type, descending: Text Document, HTML Document, Cascading Style Sheet; never the subfolder.
    EXPECT_EQ(ListedNames(), (std::vector<std::u16string> { u"notes.txt", u"index.html", u"style.css" }));
    // The first click on the name column sorts ascending by name; the second reverses it.
    m_pane->List()->SortByColumn(0);
    EXPECT_EQ(ListedNames(), (std::vector<std::u16string> { u"index.html", u"notes.txt", u"style.css" }));
    m_pane->List()->SortByColumn(0);
    EXPECT_EQ(ListedNames(), (std::vector<std::u16string> { u"style.css", u"notes.txt", u"index.html" }));
    // Patterns are split at ';'; "*.htm*" takes .html too.
    m_pane->ApplyFilter(u"*.htm*;*.css");
    EXPECT_EQ(ListedNames(), (std::vector<std::u16string> { u"style.css", u"index.html" }));
    // With a space after ';' style.css is no longer listed, so the pattern is taken with its
    // space.
    m_pane->ApplyFilter(u"*.html; *.css");
    EXPECT_EQ(ListedNames(), (std::vector<std::u16string> { u"index.html" }));

    // The filter, order and folder are there for the next start.
    m_pane->StoreState();
    EXPECT_EQ(Read(m_settings, keys::CurrentFilter), u"*.html; *.css");
    EXPECT_EQ(Read(m_settings, keys::LastSortMode), 0);
    EXPECT_EQ(DecodeFolder(Read(m_settings, keys::RecentTreeFolder)), nw::documents::PathToText(m_site));
    EXPECT_EQ(DecodeFolderList(Read(m_settings, keys::RecentFolders)),
        (std::vector<std::u16string> { nw::documents::PathToText(m_site) }));
}

TEST_F(ExplorerPaneTest, APathThatDoesNotExistLeavesTheTreeAsItWas)
{
    ASSERT_TRUE(m_pane->Navigate(nw::documents::PathToText(m_site)));
    // A missing folder and a relative path are refused; the tree keeps the site and only one
    // recent folder is listed.
    EXPECT_FALSE(m_pane->Navigate(nw::documents::PathToText(m_site / "missing")));
    EXPECT_FALSE(m_pane->Navigate(u"relative/path"));
    EXPECT_EQ(m_pane->Tree()->SelectedFolder(), m_site);
    EXPECT_EQ(m_pane->RecentFolders().size(), 1u);
}

TEST_F(ExplorerPaneTest, ExpandingAFolderListsItsSubfoldersInTheBackground)
{
    ASSERT_TRUE(m_pane->Navigate(nw::documents::PathToText(m_root.Path())));
    auto* tree = m_pane->Tree();
    const wxTreeItemId node = tree->GetSelection();
    tree->Expand(node);
    // While the worker lists, a placeholder child stands in.
    EXPECT_EQ(tree->GetChildrenCount(node, false), 1u);
    // The temp folder holds two subfolders, home and site, listed by name.
    ASSERT_TRUE(PumpUntil([&] { return tree->GetChildrenCount(node, false) == 2; }));
    wxTreeItemIdValue cookie;
    const wxTreeItemId first = tree->GetFirstChild(node, cookie);
    EXPECT_EQ(tree->FolderOf(first), m_root.Path() / "home");
    EXPECT_EQ(tree->FolderOf(tree->GetNextChild(node, cookie)), m_site);

    // A folder without subfolders loses its expand button once listed.
    ASSERT_TRUE(m_pane->Navigate(nw::documents::PathToText(m_site / "pages")));
    const wxTreeItemId pages = tree->GetSelection();
    tree->Expand(pages);
    // pages holds only files, so once listed it has no children left.
    ASSERT_TRUE(PumpUntil([&] { return !tree->ItemHasChildren(pages); }));
    EXPECT_EQ(tree->GetChildrenCount(pages, false), 0u);
}

TEST_F(ExplorerPaneTest, TheWatcherListsANewFileAndAFileOperationRefillsAtOnce)
{
    ASSERT_TRUE(m_pane->Navigate(nw::documents::PathToText(m_site)));
    EXPECT_TRUE(m_pane->List()->IsWatching());
    // The watcher works through the event loop, so the test pumps until the row appears and again
    // until it leaves.
    Put(m_site / "added.html", "x");
    EXPECT_TRUE(PumpUntil([this] { return m_pane->List()->RowOf(m_site / "added.html") >= 0; }));
    fs::remove(m_site / "added.html");
    EXPECT_TRUE(PumpUntil([this] { return m_pane->List()->RowOf(m_site / "added.html") < 0; }));

    // A document saved under a new name tells every window; the list takes it without waiting.
    Put(m_site / "saved.html", "x");
    // The broadcast refills the list at once: no pumping before the check.
    BroadcastFileOperation(m_frame, m_site / "saved.html");
    EXPECT_GE(m_pane->List()->RowOf(m_site / "saved.html"), 0);
}

TEST_F(ExplorerPaneTest, BrowseFolderRequestShowsTheFolder)
{
    EXPECT_TRUE(BroadcastBrowseFolder(m_frame, m_site / "pages"));
    EXPECT_EQ(m_pane->List()->Folder(), m_site / "pages");
    // pages lists its two files: the page and the image.
    EXPECT_EQ(ListedNames().size(), 2u);
}

TEST_F(ExplorerPaneTest, InsertsRelativeMarkupIntoTheActiveView)
{
    ASSERT_TRUE(m_pane->Navigate(nw::documents::PathToText(m_site / "pages")));
    Select({ u"index.htm" });
    // Without an active document the insert commands are off, and say why.
    wxString why;
    // why is filled in only when the command is off.
    EXPECT_FALSE(m_pane->IsListCommandEnabled(CExplorerPane::InsertAsHyperlink, &why));
    EXPECT_FALSE(why.empty());

    m_document = m_site / "home.html";
    // The link text is the page's h1 with tags taken out, "Page <i>One</i>" giving "Page One"; the
    // href is relative to home.html's folder, the site.
    ASSERT_TRUE(m_pane->RunListCommand(CExplorerPane::InsertAsHyperlink));
    EXPECT_EQ(m_editor->GetText(), "<a href=\"pages/index.htm\">Page One</a>");
    m_editor->ClearAll();
    ASSERT_TRUE(m_pane->RunListCommand(CExplorerPane::InsertAsSsi));
    // The include line ends with CRLF.
    EXPECT_EQ(m_editor->GetText(), "<!--#include file=\"pages/index.htm\"-->\r\n");
    m_editor->ClearAll();
    Select({ u"logo.png" });
    ASSERT_TRUE(m_pane->RunListCommand(CExplorerPane::InsertAsImage));
    // Width and height come from the image's header: 48 and 16.
    EXPECT_EQ(m_editor->GetText(), "<img src=\"pages/logo.png\" width=\"48\" height=\"16\" alt=\"\" />");
    // A double-click on an image puts it into the document as well.
    m_editor->ClearAll();
    // Opening an image while a document is active inserts it and does not reach the desktop
    // opener.
    m_pane->OpenFiles({ m_site / "pages" / "logo.png" });
    EXPECT_EQ(m_editor->GetText(), "<img src=\"pages/logo.png\" width=\"48\" height=\"16\" alt=\"\" />");
    EXPECT_TRUE(m_openedWithSystem.empty());

    Select({ u"index.htm", u"logo.png" });
    // In list order: by type, descending, the image comes first.
    EXPECT_EQ(m_pane->DragText(false, false),
        u"<img src=\"pages/logo.png\" />\r\n<a href=\"pages/index.htm\">Page One</a>");
    m_document = fs::path(); // an unsaved document offers no drag
    EXPECT_EQ(m_pane->DragText(false, false), u"");
}

TEST_F(ExplorerPaneTest, OpensAtMostThirtyTwoAndNeverRunsAProgram)
{
    std::vector<fs::path> many;
    // The site path joined with "0", then ".txt" appended, gives "0.txt"; the files need not exist
    // for the call.
    for (int i = 0; i < 40; ++i)
        many.push_back(m_site / std::to_string(i) += ".txt");
    m_pane->OpenFiles(many);
    // Of 40 files only the first 32, 0 to 31, reach the editor.
    EXPECT_EQ(m_openedInEditor.size(), 32u);
    EXPECT_EQ(m_openedInEditor.back(), m_site / "31.txt");

    // What the editor refuses goes to the desktop, unless it is a program.
    Put(m_site / "data.bin", "x");
    Put(m_site / "tool.bin", "#!/bin/sh\n");
    // owner_all makes tool.bin executable; it is asked about instead of opened, while data.bin and
    // the image go to the desktop.
    fs::permissions(m_site / "tool.bin", fs::perms::owner_all);
    m_pane->OpenFiles({ m_site / "data.bin", m_site / "tool.bin", m_site / "pages" / "logo.png" });
    EXPECT_EQ(
        m_openedWithSystem, (std::vector<fs::path> { m_site / "data.bin", m_site / "pages" / "logo.png" }));
    ASSERT_EQ(m_ask.asked.size(), 1u);
    EXPECT_NE(m_ask.asked[0].text.find(u"tool.bin"), std::u16string::npos);
}

TEST_F(ExplorerPaneTest, DeleteAsksAndMovesTheFilesToTheTrash)
{
    ASSERT_TRUE(m_pane->Navigate(nw::documents::PathToText(m_site)));
    Select({ u"notes.txt", u"style.css" });
    // Queued answers are used in order; No leaves both files in place.
    m_ask.queued = { AskAnswer::No };
    ASSERT_TRUE(m_pane->RunListCommand(CExplorerPane::DeleteFiles));
    EXPECT_TRUE(fs::exists(m_site / "notes.txt"));
    ASSERT_EQ(m_ask.asked.size(), 1u);
    EXPECT_EQ(m_ask.asked[0].text, u"Move 2 files to the trash?");

    m_ask.queued = { AskAnswer::Yes };
    ASSERT_TRUE(m_pane->RunListCommand(CExplorerPane::DeleteFiles));
    EXPECT_FALSE(fs::exists(m_site / "notes.txt"));
    EXPECT_FALSE(fs::exists(m_site / "style.css"));
    // The trash keeps the files under files and a .trashinfo record for each under info.
    const fs::path trash = m_home / "data" / "Trash";
    EXPECT_EQ(nw::testsupport::ReadAll(trash / "files" / "notes.txt"), "notes");
    EXPECT_TRUE(fs::exists(trash / "info" / "style.css.trashinfo"));
    // Only index.html is left, because the subfolder is never listed.
    EXPECT_EQ(ListedNames(), (std::vector<std::u16string> { u"index.html" }));
}

TEST_F(ExplorerPaneTest, CreatesAWorkspaceFromTheChosenFiles)
{
    Put(m_site / "old.nbw", "x");
    Put(m_site / "page10.html", "x");
    Put(m_site / "page2.html", "x");
    ASSERT_TRUE(m_pane->Navigate(nw::documents::PathToText(m_site)));
    Select({ u"page10.html", u"page2.html", u"old.nbw" });
    // The first answer closes the notice that some selected files were left out; the second agrees
    // to switch to the new workspace.
    m_ask.queued = { AskAnswer::Ok, AskAnswer::Yes };
    ASSERT_TRUE(m_pane->RunListCommand(CExplorerPane::CreateWorkspace));
    ASSERT_EQ(m_ask.asked.size(), 2u);
    EXPECT_EQ(m_ask.asked[0].text, WorkspaceText(str::WorkspaceFilesLeftOut));
    EXPECT_EQ(m_ask.asked[1].id, str::SwitchToNewWorkspace);
    // The proposed name comes from the folder's name: site gives site.nbw.
    EXPECT_EQ(m_proposedWorkspace, m_site / "site.nbw");
    EXPECT_EQ(m_openedWorkspace, m_site / "chosen.nbw");

    const auto content = ReadWorkspaceFile(m_site / "chosen.nbw");
    ASSERT_TRUE(content.Ok());
    // Only the two pages become entries; the old workspace file is left out.
    ASSERT_EQ(content.record.entries.size(), 2u);
    EXPECT_EQ(content.frame.layout, u"layout-text");
    // The new file is listed at once.
    EXPECT_GE(m_pane->List()->RowOf(m_site / "chosen.nbw"), 0);
}

TEST_F(ExplorerPaneTest, UploadIsOffWithoutTheInternetLibrary)
{
    ASSERT_TRUE(m_pane->Navigate(nw::documents::PathToText(m_site)));
    Select({ u"index.html" });
    wxString why;
    // Without the library the upload command is off, and why says so.
    EXPECT_FALSE(m_pane->IsListCommandEnabled(CExplorerPane::UploadFiles, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(m_pane->RunListCommand(CExplorerPane::UploadFiles));
    ASSERT_EQ(m_ask.asked.size(), 1u);
    // Running it anyway shows the same text as a question.
    EXPECT_EQ(m_ask.asked[0].text, nw::ui::FromWx(why));
}

} // namespace
} // namespace nw::workspace::ui
