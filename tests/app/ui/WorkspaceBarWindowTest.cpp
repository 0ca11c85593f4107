// The workspace bar in the real main frame: its tabs follow the settings, its orientation follows the
// tab menu, its state is stored when it goes, and the library inserts its files into the active view.
#include "workspace/ui/WorkspaceBarWindow.h"

#include "app/core/AppCommands.h"
#include "app/ui/AppShell.h"
#include "app/ui/ChildFrame.h"
#include "app/ui/MainFrame.h"
#include "base/ui/AppServices.h"
#include "base/ui/HelpContexts.h"
#include "base/ui/Shell.h"
#include "documents/ui/DocumentEnvironment.h"
#include "documents/ui/HtmEditDoc.h"
#include "documents/ui/HtmEditView.h"
#include "support/TestFolders.h"
#include "support/WxTestEnvironment.h"
#include "workspace/core/WorkspaceStrings.h"
#include "workspace/ui/ColourThemesPane.h"
#include "workspace/ui/PanePlaceholders.h"
#include "workspace/ui/PaneTabBook.h"
#include "workspace/ui/ResourceLibraryPane.h"

#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/stc/stc.h>

#include <fstream>

namespace
{

namespace fs = std::filesystem;
namespace ws = nw::workspace;
using namespace nw;
using nw::workspace::ui::CWorkspaceBar;

class WorkspaceBarTest : public testing::Test
{
protected:
    void SetUp() override
    {
        StringTable::Instance().Register(app::AppStrings());
        ui::SetAppSettings(&m_settings);
    }
    void TearDown() override
    {
        CloseFrame();
        ui::SetAppSettings(nullptr);
    }
    CWorkspaceBar* OpenFrame()
    {
        m_manager = new nw::documents::ui::CDocumentManager;
        new wxDocTemplate(
            m_manager, "All", "*", "", "", "Doc", "View", CLASSINFO(CHtmEditDoc), CLASSINFO(CHtmEditView));
        m_frame = new CMainFrame(m_manager, "Nimbra Writer");
        m_frame->Show();
        m_manager->Environment().frameFactory = [this](wxDocument* doc, wxView* view) -> wxWindow* {
            return new CChildFrame(doc, view, m_frame);
        };
        return m_frame->WorkspaceBar();
    }
    void CloseFrame()
    {
        if (!m_frame) return;
        // A modified document would ask to be saved, and nobody answers here.
        for (auto* node = m_manager->GetDocuments().GetFirst(); node; node = node->GetNext())
            static_cast<wxDocument*>(node->GetData())->Modify(false);
        m_manager->CloseDocuments(true);
        m_frame->Destroy();
        wxTheApp->ProcessIdle();
        delete m_manager;
        m_frame = nullptr;
        m_manager = nullptr;
    }
    // The tab texts as the tab control shows them; each page must be its pane's window.
    static std::vector<wxString> TabTexts(const CWorkspaceBar& bar)
    {
        std::vector<wxString> texts;
        const auto& tabs = bar.Tabs().Tabs();
        auto* control = bar.TabControl();
        EXPECT_EQ(control->GetPageCount(), tabs.size());
        for (std::size_t i = 0; i < control->GetPageCount() && i < tabs.size(); ++i) {
            EXPECT_EQ(control->GetPage(i), bar.Pane(tabs[i])) << i;
            texts.push_back(control->GetPageText(i));
        }
        return texts;
    }
    static wxString SelectedText(const CWorkspaceBar& bar)
    {
        const int selected = bar.TabControl()->GetSelection();
        EXPECT_EQ(selected, bar.Tabs().Selected());
        return selected < 0 ? wxString() : bar.TabControl()->GetPageText(static_cast<std::size_t>(selected));
    }
    void SetOption(const SettingKey<std::int32_t>& key, std::int32_t value)
    {
        Write(m_settings, key, value);
        BroadcastOptionChange(m_frame);
    }

    MemorySettingsStore m_settings;
    // The library folder lives in a private data folder, never the user's.
    testsupport::TempFolder m_data;
    testsupport::ScopedEnv m_xdg { "XDG_DATA_HOME", m_data.Path().string() };
    nw::documents::ui::CDocumentManager* m_manager = nullptr;
    CMainFrame* m_frame = nullptr;
};

using Texts = std::vector<wxString>;

TEST_F(WorkspaceBarTest, TabsFollowTheSettingsAndTheOptionChange)
{
    auto* bar = OpenFrame();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetId(), CMainFrame::kWorkspaceBarId);
    // Themes is off by default.
    EXPECT_EQ(TabTexts(*bar), (Texts { "Files", "Library", "Project", "Outline" }));
    EXPECT_EQ(SelectedText(*bar), "Files");

    // Switched on in the options, it comes at the end.
    SetOption(ws::keys::ShowThemes, 1);
    EXPECT_EQ(TabTexts(*bar), (Texts { "Files", "Library", "Project", "Outline", "Themes" }));

    // Hiding the selected tab selects the one now at its position...
    bar->SelectTab(1);
    SetOption(ws::keys::ShowTags, 0);
    EXPECT_EQ(TabTexts(*bar), (Texts { "Files", "Project", "Outline", "Themes" }));
    EXPECT_EQ(SelectedText(*bar), "Project");
    // ...or the last one when it was the last.
    bar->SelectTab(3);
    SetOption(ws::keys::ShowThemes, 0);
    EXPECT_EQ(SelectedText(*bar), "Outline");
    // Hiding a tab that is not selected leaves the selected pane selected.
    bar->SelectTab(1);
    SetOption(ws::keys::ShowOutline, 0);
    EXPECT_EQ(TabTexts(*bar), (Texts { "Files", "Project" }));
    EXPECT_EQ(SelectedText(*bar), "Project");
    // A pane keeps its window while it has no tab, and gets it back with the tab.
    auto* outline = bar->Pane(ws::pane::Outline);
    EXPECT_FALSE(outline->IsShown());
    SetOption(ws::keys::ShowOutline, 1);
    EXPECT_EQ(bar->TabControl()->GetPage(2), outline);
    EXPECT_EQ(dynamic_cast<nw::workspace::ui::PlaceholderPane*>(outline)->GetId(),
        nw::workspace::ui::kOutlinePaneId);
}

TEST_F(WorkspaceBarTest, ShowingPanesFromOtherParts)
{
    Write(m_settings, ws::keys::ShowProject, 0);
    auto* bar = OpenFrame();
    EXPECT_EQ(TabTexts(*bar), (Texts { "Files", "Library", "Outline" }));
    bar->SelectTab(2);
    bar->ShowProjectPane();
    EXPECT_EQ(TabTexts(*bar), (Texts { "Files", "Library", "Outline", "Project" }));
    EXPECT_EQ(SelectedText(*bar), "Project");
    EXPECT_EQ(Read(m_settings, ws::keys::ShowProject), 1);
    bar->ShowFilesPane();
    EXPECT_EQ(SelectedText(*bar), "Files");
    // ShowPane of a pane that has its tab gives that tab and its window.
    const auto shown = bar->ShowPane(ws::pane::Library);
    EXPECT_EQ(shown.position, 1);
    EXPECT_EQ(shown.pane, bar->Library());
    EXPECT_EQ(bar->Library()->GetId(), nw::workspace::ui::ResourceLibraryPane::kPaneId);
}

struct OrientationCase {
    int menuItem;
    long style;
    std::int32_t stored;
};

TEST_F(WorkspaceBarTest, OrientationFollowsTheTabMenuAndIsStoredOnDestroy)
{
    const OrientationCase cases[]
        = { { 1, wxNB_LEFT, 0 }, { 2, wxNB_TOP, 1 }, { 3, wxNB_RIGHT, 2 }, { 4, wxNB_BOTTOM, 3 } };
    for (const auto& c : cases) {
        Write(m_settings, ws::keys::TabOrientation, 3);
        auto* bar = OpenFrame();
        EXPECT_TRUE(bar->TabControl()->HasFlag(wxNB_BOTTOM));
        bar->SelectTab(2);
        ASSERT_TRUE(bar->ChooseTabMenuItem(c.menuItem)) << c.menuItem;
        wxTheApp->ProcessPendingEvents();
        auto* control = bar->TabControl();
        EXPECT_EQ(control->GetWindowStyleFlag() & wxBK_ALIGN_MASK, c.style) << c.menuItem;
        // The same panes in the same order, the same one selected, and nothing left of the old control.
        EXPECT_EQ(TabTexts(*bar), (Texts { "Files", "Library", "Project", "Outline" })) << c.menuItem;
        EXPECT_EQ(SelectedText(*bar), "Project") << c.menuItem;
        EXPECT_EQ(bar->FindWindow(CWorkspaceBar::kTabControlId), control);
        const auto menu = bar->BuildTabMenu();
        for (int id = 1; id <= 4; ++id)
            EXPECT_EQ(menu->IsChecked(id), id == c.menuItem) << c.menuItem << " " << id;
        CloseFrame();
        EXPECT_EQ(Read(m_settings, ws::keys::TabOrientation), c.stored) << c.menuItem;
    }
}

TEST_F(WorkspaceBarTest, ClassicTabsIsMarkedWhenChosen)
{
    auto* bar = OpenFrame();
    EXPECT_FALSE(bar->BuildTabMenu()->IsChecked(ws::kTabMenuClassic));
    const auto menu = bar->BuildTabMenu();
    EXPECT_EQ(menu->GetLabelText(ws::kTabMenuClassic), "Classic Tabs");
    EXPECT_EQ(menu->GetLabelText(3), "Tabs on Right");
    // The modern look shows each pane's image on its tab, the classic look plain text.
    const auto images = [bar] {
        std::vector<int> shown;
        for (std::size_t i = 0; i < bar->TabControl()->GetPageCount(); ++i)
            shown.push_back(bar->TabControl()->GetPageImage(i));
        return shown;
    };
    EXPECT_EQ(images(),
        (std::vector<int> { ws::pane::Files, ws::pane::Library, ws::pane::Project, ws::pane::Outline }));
    ASSERT_TRUE(bar->ChooseTabMenuItem(ws::kTabMenuClassic));
    EXPECT_TRUE(bar->BuildTabMenu()->IsChecked(ws::kTabMenuClassic));
    EXPECT_EQ(images(), std::vector<int>(4, wxNOT_FOUND));
    // A tab added in the classic look comes without an image too, and another side keeps the look.
    bar->ShowPane(ws::pane::Themes);
    bar->SetOrientation(ws::TabOrientation::Left);
    EXPECT_EQ(images(), std::vector<int>(5, wxNOT_FOUND));
    ASSERT_TRUE(bar->ChooseTabMenuItem(ws::kTabMenuClassic));
    EXPECT_EQ(images().back(), ws::pane::Themes);
    EXPECT_FALSE(bar->ChooseTabMenuItem(6));
}

TEST_F(WorkspaceBarTest, TabsTakeTheSystemFontOneSizeAndTheirTextsAgainOnALanguageChange)
{
    auto* bar = OpenFrame();
    const wxFont system = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    EXPECT_EQ(bar->TabControl()->GetFont(), system);
    wxClientDC dc(bar->TabControl());
    dc.SetFont(system);
    wxSize largest;
    for (const char* text : { "Library", "Files", "Project", "Outline" })
        largest.IncTo(dc.GetTextExtent(text));
    EXPECT_EQ(bar->TabSize(), largest + wxSize(34, 8));
    bar->TabControl()->SetPageText(0, "stale");
    bar->TabControl()->SetPageText(3, "stale");
    BroadcastLanguageChange(m_frame);
    EXPECT_EQ(TabTexts(*bar), (Texts { "Files", "Library", "Project", "Outline" }));
    // Without a document there is no view to give the focus to.
    EXPECT_FALSE(bar->FocusActiveView());
    // The Themes tab holds the colour themes pane.
    EXPECT_NE(dynamic_cast<nw::workspace::ui::ColourThemesPane*>(bar->Pane(ws::pane::Themes)), nullptr);
    // F1 inside the Themes pane asks for its own topic; the Files pane has none and leaves it to the frame.
    EXPECT_EQ(
        nw::ui::HelpContextAt(bar->Pane(ws::pane::Themes)), std::optional<std::int32_t>(0x50000 + 22003));
    EXPECT_EQ(nw::ui::HelpContextAt(bar->Pane(ws::pane::Files)), std::nullopt);
}

struct ActivePaneCase {
    std::int32_t stored;
    const char* selected;
};

TEST_F(WorkspaceBarTest, ActivePaneIsHeldToTheTabsAndStoredOnDestroy)
{
    const ActivePaneCase cases[]
        = { { 0, "Files" }, { 2, "Project" }, { 3, "Outline" }, { 9, "Outline" }, { -4, "Files" } };
    for (const auto& c : cases) {
        Write(m_settings, ws::keys::ActiveWspPane, c.stored);
        auto* bar = OpenFrame();
        EXPECT_EQ(SelectedText(*bar), c.selected) << c.stored;
        CloseFrame();
    }
    auto* bar = OpenFrame();
    // A click on a tab is a selection too.
    bar->TabControl()->SetSelection(1);
    EXPECT_EQ(bar->Tabs().Selected(), 1);
    CloseFrame();
    EXPECT_EQ(Read(m_settings, ws::keys::ActiveWspPane), 1);
}

TEST_F(WorkspaceBarTest, ReplacedPaneKeepsItsTabAndAnotherOrientation)
{
    auto* bar = OpenFrame();
    bar->SelectTab(2);
    int made = 0;
    bar->SetPaneFactory(ws::pane::Project, [&made](wxWindow* parent) -> wxWindow* {
        ++made;
        return new wxPanel(parent, nw::workspace::ui::kProjectPaneId, wxDefaultPosition, wxDefaultSize,
            wxTAB_TRAVERSAL, "project");
    });
    auto* project = bar->Pane(ws::pane::Project);
    EXPECT_EQ(project->GetName(), "project");
    EXPECT_EQ(TabTexts(*bar), (Texts { "Files", "Library", "Project", "Outline" }));
    EXPECT_EQ(SelectedText(*bar), "Project");
    EXPECT_EQ(bar->TabControl()->GetCurrentPage(), project);
    // The replaced pane was the selected one: its replacement shows in its place.
    EXPECT_TRUE(project->IsShown());
    // Another side keeps the panes: nothing is made again.
    bar->SetOrientation(ws::TabOrientation::Left);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(bar->Pane(ws::pane::Project), project);
    EXPECT_EQ(bar->TabControl()->GetCurrentPage(), bar->Pane(ws::pane::Project));
}

// Every tab shows in a bar of 240 pixels, whatever side the tabs are on; a click on a tab or
// Ctrl+Page Down/Up picks a pane, and the texts follow a language change.
TEST_F(WorkspaceBarTest, AllFiveTabsShowInANarrowBarAndPickTheirPane)
{
    Write(m_settings, ws::keys::ShowThemes, 1);
    auto* bar = OpenFrame();
    auto* book = bar->TabControl();
    auto* strip = book->Strip();
    ASSERT_EQ(book->GetPageCount(), 5u);
    for (const auto side : { ws::TabOrientation::Bottom, ws::TabOrientation::Top }) {
        bar->SetOrientation(side);
        book->SetSize(240, 400);
        wxTheApp->ProcessPendingEvents();
        EXPECT_EQ(strip->GetSize().x, 240);
        EXPECT_EQ(strip->GetSize().y, bar->TabSize().y);
        // Side by side, none cut off, all alike, and each one found where it is drawn.
        for (int i = 0; i < 5; ++i) {
            const wxRect tab = strip->TabRect(i);
            EXPECT_GE(tab.x, 0) << i;
            EXPECT_LE(tab.GetRight(), 239) << i;
            EXPECT_EQ(tab.width, 48) << i;
            EXPECT_EQ(strip->HitTest(tab.GetPosition() + tab.GetSize() / 2), i) << i;
        }
        // The pages take the rest, away from the strip.
        const wxWindow* page = book->GetCurrentPage();
        EXPECT_FALSE(page->GetRect().Intersects(strip->GetRect()));
    }
    // On the left the tabs stack at their full width.
    bar->SetOrientation(ws::TabOrientation::Left);
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(strip->GetSize().x, bar->TabSize().x);
    EXPECT_EQ(strip->TabRect(4).height, bar->TabSize().y);
    EXPECT_EQ(strip->TabRect(4).y, 4 * bar->TabSize().y);
    bar->SetOrientation(ws::TabOrientation::Bottom);
    book->SetSize(240, 400);

    // A click on a tab picks its pane.
    const wxRect last = strip->TabRect(4);
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetPosition(last.GetPosition() + wxPoint(3, 3));
    click.SetEventObject(strip);
    strip->ProcessWindowEvent(click);
    EXPECT_EQ(bar->Tabs().SelectedPane(), std::optional<std::int32_t>(ws::pane::Outline));
    EXPECT_TRUE(bar->Pane(ws::pane::Outline)->IsShown());
    EXPECT_FALSE(bar->Pane(ws::pane::Files)->IsShown());
    // A click beside the tabs picks nothing.
    EXPECT_EQ(strip->HitTest(wxPoint(-5, 3)), wxNOT_FOUND);

    // Ctrl+Page Down from inside a pane goes on to the next tab, round from the last to the first.
    const auto press = [&](int key) {
        auto* pane = bar->TabControl()->GetCurrentPage();
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = key;
        event.m_controlDown = true;
        event.SetEventObject(pane);
        pane->ProcessWindowEvent(event);
    };
    press(WXK_PAGEDOWN);
    EXPECT_EQ(bar->Tabs().SelectedPane(), std::optional<std::int32_t>(ws::pane::Files));
    press(WXK_PAGEUP);
    press(WXK_PAGEUP);
    EXPECT_EQ(bar->Tabs().SelectedPane(), std::optional<std::int32_t>(ws::pane::Themes));

    // Texts set again on a language change; the strip shows the book's texts.
    book->SetPageText(1, "stale");
    BroadcastLanguageChange(m_frame);
    EXPECT_EQ(TabTexts(*bar), (Texts { "Files", "Library", "Project", "Themes", "Outline" }));
}

class LibraryTest : public WorkspaceBarTest
{
protected:
    fs::path Packages() const { return m_data.Path() / "BrunvaleSoftware" / "NimbraWriter" / "Packages"; }
    void Put(const fs::path& relative, std::string_view bytes)
    {
        fs::create_directories((Packages() / relative).parent_path());
        std::ofstream(Packages() / relative, std::ios::binary) << bytes;
    }
    static std::vector<wxString> TopLevel(wxTreeCtrl* tree)
    {
        std::vector<wxString> names;
        wxTreeItemIdValue cookie;
        for (auto item = tree->GetFirstChild(tree->GetRootItem(), cookie); item.IsOk();
             item = tree->GetNextChild(tree->GetRootItem(), cookie))
            names.push_back(tree->GetItemText(item));
        return names;
    }
    // Double-click or Enter on the item, as the tree reports it.
    static void Activate(nw::workspace::ui::ResourceLibraryPane& library, wxTreeItemId item)
    {
        wxTreeEvent event(wxEVT_TREE_ITEM_ACTIVATED, library.Tree(), item);
        library.Tree()->GetEventHandler()->ProcessEvent(event);
    }
    static std::string Raw(wxStyledTextCtrl* editor)
    {
        const auto raw = editor->GetTextRaw();
        return std::string(raw.data(), raw.length());
    }
    wxStyledTextCtrl* NewDocument(const char* text)
    {
        auto* doc = dynamic_cast<CHtmEditDoc*>(m_manager->CreateDocument(wxString(), wxDOC_NEW));
        EXPECT_NE(doc, nullptr);
        auto* editor = doc ? doc->GetEditor() : nullptr;
        if (!editor) return nullptr;
        editor->SetEOLMode(wxSTC_EOL_LF);
        editor->SetTextRaw(text);
        editor->EmptyUndoBuffer();
        return editor;
    }
};

TEST_F(LibraryTest, FileTextGoesIntoTheActiveViewAtTheCaret)
{
    Put("Snippets/para.html", "<p>caf\xC3\xA9</p>\r\n");
    Put("big.txt", std::string(1024 * 1024 + 1, 'x'));
    Put("logo.png", std::string("\x89PNG\r\n\x1A\n\0\0", 10));
    auto* bar = OpenFrame();
    auto* library = bar->Library();
    std::vector<wxString> reported;
    library->SetReporter([&](const wxString& message) { reported.push_back(message); });

    // Folders first, then files, by name.
    EXPECT_EQ(TopLevel(library->Tree()), (std::vector<wxString> { "Snippets", "big.txt", "logo.png" }));
    // Without a document there is nowhere to insert.
    const auto para = library->ItemOf(Packages() / "Snippets" / "para.html");
    ASSERT_TRUE(para.IsOk());
    Activate(*library, para);
    ASSERT_EQ(reported.size(), 1u);

    auto* editor = NewDocument("<body>\n</body>\n");
    ASSERT_NE(editor, nullptr);
    editor->SetSelection(7, 7);
    Activate(*library, para);
    EXPECT_EQ(Raw(editor), std::string("<body>\n<p>caf\xC3\xA9</p>\n</body>\n"));
    // The caret ends after the inserted text.
    EXPECT_EQ(editor->GetCurrentPos(), 7 + static_cast<int>(std::string_view("<p>caf\xC3\xA9</p>\n").size()));
    // One undo step takes it out again.
    editor->Undo();
    EXPECT_EQ(Raw(editor), std::string("<body>\n</body>\n"));

    // Too large and binary files are refused with a reason, and the text stays as it was.
    reported.clear();
    for (const char* name : { "big.txt", "logo.png" }) {
        Activate(*library, library->ItemOf(Packages() / name));
        EXPECT_EQ(Raw(editor), std::string("<body>\n</body>\n")) << name;
    }
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_TRUE(reported[0].Contains("big.txt") && reported[0].Contains("1024 KB")) << reported[0];
    EXPECT_TRUE(reported[1].Contains("logo.png") && reported[1].Contains("UTF-8")) << reported[1];
    // A folder is no file: activating it only opens it.
    EXPECT_FALSE(library->InsertItem(library->ItemOf(Packages() / "Snippets")));

    // The library made again for another tab side still inserts into the active view.
    bar->SetOrientation(ws::TabOrientation::Top);
    wxTheApp->ProcessPendingEvents();
    auto* again = bar->Library();
    ASSERT_NE(again, nullptr);
    again->SetReporter([&](const wxString& message) { reported.push_back(message); });
    editor->SetSelection(0, 6);
    EXPECT_TRUE(again->InsertItem(again->ItemOf(Packages() / "Snippets" / "para.html")));
    EXPECT_EQ(Raw(editor), std::string("<p>caf\xC3\xA9</p>\n\n</body>\n"));
}

TEST_F(LibraryTest, MissingFolderShowsAHintUntilRefreshed)
{
    auto* bar = OpenFrame();
    auto* library = bar->Library();
    EXPECT_EQ(library->Folder(), Packages());
    EXPECT_FALSE(fs::exists(Packages())); // only read, never made
    EXPECT_TRUE(TopLevel(library->Tree()).empty());
    ASSERT_TRUE(library->Hint()->IsShown());
    EXPECT_TRUE(library->Hint()->GetLabelText().Contains("Refresh")) << library->Hint()->GetLabelText();
    EXPECT_FALSE(library->InsertItem(library->ItemOf(Packages() / "x")));

    Put("b.css", "b{}");
    Put("A.js", "a();");
    wxCommandEvent refresh(wxEVT_MENU, nw::workspace::ui::ResourceLibraryPane::kRefreshId);
    library->GetEventHandler()->ProcessEvent(refresh);
    EXPECT_EQ(TopLevel(library->Tree()), (std::vector<wxString> { "A.js", "b.css" }));
    EXPECT_FALSE(library->Hint()->IsShown());
}

// The hint wraps to the pane's width, its long folder path too, and says the whole text: nothing is cut off.
TEST_F(LibraryTest, HintWrapsToThePaneWidth)
{
    auto* bar = OpenFrame();
    auto* library = bar->Library();
    for (const int width : { 160, 240, 400 }) {
        library->SetSize(library->FromDIP(wxSize(width, 300)));
        auto* hint = library->Hint();
        ASSERT_TRUE(hint->IsShown());
        wxString joined = hint->GetLabelText();
        joined.Replace("\n", "");
        joined.Replace(" ", "");
        wxString whole = wxString::Format(
            "Put text files into the folder %s and choose Refresh.", wxString(Packages().native()));
        whole.Replace(" ", "");
        EXPECT_EQ(joined, whole) << width;
        EXPECT_GT(hint->GetLabelText().Freq('\n'), 0) << width;
        EXPECT_LE(hint->GetBestSize().x, library->GetClientSize().x) << width << ": " << hint->GetLabelText();
    }
}

} // namespace
