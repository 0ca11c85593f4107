// The outline pane as a real window over real documents: it follows the active document, marks the
// entry of the caret line, goes to entries, keeps collapsed entries collapsed across a rebuild, keeps its
// line map valid while lines come and go, and schedules rebuilds by the document's size.
#include "documents/ui/OutlinePane.h"

#include "base/core/Settings.h"
#include "base/ui/AppServices.h"
#include "base/ui/OptionChange.h"
#include "base/ui/Shell.h"
#include "documents/core/LanguageTemplate.h"
#include "documents/ui/DocumentEnvironment.h"
#include "documents/ui/HtmEditDoc.h"
#include "documents/ui/HtmEditView.h"
#include "documents/ui/OutlineOptionsDialog.h"
#include "support/OutlineRowPixels.h"
#include "support/WxTestEnvironment.h"

#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/spinctrl.h>
#include <wx/stc/stc.h>

#include <filesystem>
#include <fstream>

namespace
{

namespace fs = std::filesystem;
using namespace nw;
using nw::documents::ui::OutlinePane;

constexpr const char* kPage
    = "<html>\n<body>\n<h1>Title</h1>\n<p>one</p>\n<div id=\"main\">\n<h2>Part</h2>\n</div>\n"
      "<h2>End</h2>\n</body>\n</html>\n";

class OutlinePaneTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_root = fs::temp_directory_path() / ("nw-outline-" + std::to_string(::getpid()));
        fs::create_directories(m_root);
        ui::SetAppSettings(&m_settings);
        m_language.name = u"HTML";
        m_language.outlineParser = "html";
        m_manager = new nw::documents::ui::CDocumentManager;
        auto& env = m_manager->Environment();
        env.frameFactory = [](wxDocument* doc, wxView*) -> wxWindow* {
            auto* frame = new wxFrame(nullptr, wxID_ANY, doc->GetUserReadableName());
            frame->Show();
            return frame;
        };
        env.language = [this](const wxDocument&) { return &m_language; };
        new wxDocTemplate(
            m_manager, "All", "*", "", "", "Doc", "View", CLASSINFO(CHtmEditDoc), CLASSINFO(CHtmEditView));
        nw::documents::ui::InstallOutlinePane(nw::ui::Shell(), *m_manager);
        m_host = new wxFrame(nullptr, wxID_ANY, "Outline", wxDefaultPosition, wxSize(300, 400));
        m_pane = new OutlinePane(m_host, m_settings, *m_manager);
        m_host->Show();
    }
    void TearDown() override
    {
        for (auto* doc : m_manager->GetDocumentsVector())
            doc->Modify(false);
        m_manager->CloseDocuments(true);
        m_host->Destroy();
        wxTheApp->ProcessIdle();
        delete m_manager;
        ui::SetAppSettings(nullptr);
        fs::remove_all(m_root);
    }
    CHtmEditDoc* Open(const std::string& name, const std::string& text)
    {
        const auto path = m_root / name;
        std::ofstream(path, std::ios::binary) << text;
        auto* doc
            = dynamic_cast<CHtmEditDoc*>(m_manager->CreateDocument(wxString(path.native()), wxDOC_SILENT));
        if (doc) m_manager->ActivateView(doc->GetFirstView());
        return doc;
    }
    // Lets the pane follow the manager and waits for the parse it started to come back.
    void Settle(CHtmEditDoc* doc)
    {
        m_pane->Follow();
        for (int round = 0; round < 2000 && doc && doc->IsOutlineBusy(); ++round) {
            wxMilliSleep(5);
            wxTheApp->ProcessPendingEvents();
        }
        wxTheApp->ProcessPendingEvents();
    }
    [[nodiscard]] std::vector<wxString> TopTexts() const
    {
        std::vector<wxString> texts;
        auto* tree = m_pane->Tree();
        if (!tree->GetRootItem().IsOk()) return texts;
        wxTreeItemIdValue cookie;
        for (auto item = tree->GetFirstChild(tree->GetRootItem(), cookie); item.IsOk();
             item = tree->GetNextChild(tree->GetRootItem(), cookie))
            texts.push_back(tree->GetItemText(item));
        return texts;
    }
    [[nodiscard]] wxTreeItemId FindItem(const wxString& prefix) const
    {
        auto* tree = m_pane->Tree();
        std::vector<wxTreeItemId> stack { tree->GetRootItem() };
        while (!stack.empty()) {
            const auto item = stack.back();
            stack.pop_back();
            if (item != tree->GetRootItem() && tree->GetItemText(item).StartsWith(prefix)) return item;
            wxTreeItemIdValue cookie;
            for (auto child = tree->GetFirstChild(item, cookie); child.IsOk();
                 child = tree->GetNextChild(item, cookie))
                stack.push_back(child);
        }
        return {};
    }
    [[nodiscard]] wxString CurrentText() const
    {
        const auto item = m_pane->CurrentItem();
        return item.IsOk() ? m_pane->Tree()->GetItemText(item) : wxString("(none)");
    }

    fs::path m_root;
    MemorySettingsStore m_settings;
    nw::documents::LanguageTemplate m_language;
    nw::documents::ui::CDocumentManager* m_manager = nullptr;
    wxFrame* m_host = nullptr;
    OutlinePane* m_pane = nullptr;
};

TEST_F(OutlinePaneTest, FollowsTheActiveDocument)
{
    auto* first = Open("first.html", kPage);
    ASSERT_NE(first, nullptr);
    Settle(first);
    EXPECT_EQ(m_pane->Attached(), first);
    ASSERT_TRUE(FindItem("h1").IsOk());
    EXPECT_FALSE(FindItem("h3").IsOk());
    auto* second = Open("second.html", "<html><body>\n<h3>Other</h3>\n</body></html>\n");
    Settle(second);
    EXPECT_EQ(m_pane->Attached(), second);
    EXPECT_TRUE(FindItem("h3").IsOk());
    EXPECT_FALSE(FindItem("h1").IsOk());
    // Back to the first: its tree comes back at once.
    m_manager->ActivateView(first->GetFirstView());
    Settle(first);
    EXPECT_TRUE(FindItem("h1").IsOk());
    // The active document closes: the pane lets go of it and shows the one that is active then.
    first->Modify(false);
    m_manager->CloseDocument(first, true);
    m_manager->ActivateView(second->GetFirstView());
    Settle(second);
    EXPECT_EQ(m_pane->Attached(), second);
    EXPECT_TRUE(FindItem("h3").IsOk());
}

TEST_F(OutlinePaneTest, CaretLineMarksItsEntryAndGoToMovesTheCaret)
{
    auto* doc = Open("page.html", kPage);
    Settle(doc);
    auto* editor = doc->GetEditor();
    // A line before the first entry has no current item.
    m_pane->CaretMoved(-1);
    const auto part = FindItem("h2 Part");
    ASSERT_TRUE(part.IsOk());
    ASSERT_TRUE(m_pane->GoTo(part));
    EXPECT_EQ(editor->GetCurrentLine(), 5);
    EXPECT_EQ(editor->GetColumn(editor->GetCurrentPos()), 0);
    EXPECT_EQ(m_pane->CurrentItem(), part);
    EXPECT_TRUE(m_pane->Tree()->IsBold(part));
    // Background behind the current entry: the stored default colour (not the "none" value).
    EXPECT_EQ(m_pane->Tree()->GetItemBackgroundColour(part), wxColour(233, 234, 235));
    m_pane->CaretMoved(2);
    EXPECT_TRUE(CurrentText().StartsWith("h1"));
    EXPECT_FALSE(m_pane->Tree()->IsBold(part));
}

// The parsers' extra information (here the headings' texts) in the colour of the options, and Enter on
// an entry goes to it.
TEST_F(OutlinePaneTest, ExtraInformationTakesTheOptionsColourAndEnterGoesToTheEntry)
{
    const auto redPixels
        = [this](const wxTreeItemId& item) { return nw::testsupport::RedPixelsOfRow(*m_pane->Tree(), item); };
    Write(m_settings, nw::documents::keys::OutlineExtraInfoText, 0x0000FF); // red, stored as 0x00BBGGRR
    m_pane->ReadOptions();
    auto* doc = Open("page.html", kPage);
    Settle(doc);
    const auto title = FindItem("h1 Title");
    ASSERT_TRUE(title.IsOk());
    EXPECT_GT(redPixels(title), 10);
    Write(m_settings, nw::documents::keys::OutlineShowExtraInfo, 0);
    m_pane->ReadOptions();
    Settle(doc);
    EXPECT_EQ(redPixels(FindItem("h1 Title")), 0);

    const auto part = FindItem("h2 Part");
    ASSERT_TRUE(part.IsOk());
    m_pane->Tree()->SelectItem(part);
    wxKeyEvent enter(wxEVT_KEY_DOWN);
    enter.m_keyCode = WXK_RETURN;
    enter.SetEventObject(m_pane->Tree());
    m_pane->Tree()->ProcessWindowEvent(enter);
    EXPECT_EQ(doc->GetEditor()->GetCurrentLine(), 5);
    EXPECT_EQ(m_pane->CurrentItem(), part);
}

// F1 with the focus in the outline asks for the pane's own topic.
TEST_F(OutlinePaneTest, HasAHelpContextOfItsOwn)
{
    EXPECT_EQ(nw::ui::HelpContextAt(m_pane->Tree()), std::optional<std::int32_t>(0x50000 + 22005));
    EXPECT_EQ(nw::ui::HelpContextAt(m_host), std::nullopt);
}

TEST_F(OutlinePaneTest, LineMapFollowsLinesTypedAfterTheParse)
{
    auto* doc = Open("page.html", kPage);
    Settle(doc);
    auto* editor = doc->GetEditor();
    const int lines = editor->GetLineCount();
    // Many lines added inside <h1>'s range: the entries after it move down with their lines.
    editor->GotoLine(2);
    editor->LineEnd();
    editor->AddText("\n\n\n\n\n\n\n\n\n\n");
    EXPECT_EQ(m_pane->LineMap().Size(), static_cast<std::size_t>(lines + 10));
    m_pane->CaretMoved(5 + 10);
    EXPECT_TRUE(CurrentText().StartsWith("h2 Part")) << CurrentText();
    // Past the end of everything the parse saw: the last entry, never a read beyond the map.
    editor->DocumentEnd();
    editor->AddText(wxString('\n', 50));
    m_pane->CaretMoved(editor->GetLineCount() - 1);
    EXPECT_TRUE(CurrentText().StartsWith("h2 End")) << CurrentText();
    // The rebuild maps the text as it is now.
    editor->SetText(kPage);
    m_pane->RunScheduledUpdate();
    Settle(doc);
    m_pane->CaretMoved(5);
    EXPECT_TRUE(CurrentText().StartsWith("h2 Part")) << CurrentText();
}

TEST_F(OutlinePaneTest, CollapsedEntriesStayCollapsedAfterAnAutomaticRebuild)
{
    auto* doc = Open("page.html", kPage);
    Settle(doc);
    const auto body = FindItem("body");
    ASSERT_TRUE(body.IsOk());
    ASSERT_TRUE(m_pane->Tree()->IsExpanded(body));
    m_pane->Tree()->Collapse(body);
    // Typed inside the collapsed entry: the current entry is inside it, and it stays closed.
    doc->GetEditor()->GotoLine(3);
    doc->GetEditor()->AddText("<!-- typed -->");
    EXPECT_EQ(m_pane->ScheduledDelay(), 2000);
    m_pane->RunScheduledUpdate();
    Settle(doc);
    const auto rebuilt = FindItem("body");
    ASSERT_TRUE(rebuilt.IsOk());
    EXPECT_FALSE(m_pane->Tree()->IsExpanded(rebuilt));
}

TEST_F(OutlinePaneTest, RebuildDelayGrowsWithSizeAndStopsWhenManualOrHidden)
{
    struct Case {
        std::size_t kilo;
        int delay;
    };
    for (const auto& c : { Case { 1, 2000 }, Case { 300, 4000 }, Case { 600, 0 } }) {
        auto* doc = Open("size" + std::to_string(c.kilo) + ".html", std::string(c.kilo * 1024, 'x'));
        Settle(doc);
        doc->GetEditor()->AddText("y");
        EXPECT_EQ(m_pane->ScheduledDelay(), c.delay) << c.kilo;
    }
    Write(m_settings, nw::documents::keys::OutlineManualUpdate, 1);
    m_pane->ReadOptions();
    auto* doc = Open("manual.html", kPage);
    Settle(doc);
    doc->GetEditor()->AddText("y");
    EXPECT_EQ(m_pane->ScheduledDelay(), 0);
    Write(m_settings, nw::documents::keys::OutlineManualUpdate, 0);
    m_pane->ReadOptions();
    m_pane->Hide();
    doc->GetEditor()->AddText("y");
    EXPECT_EQ(m_pane->ScheduledDelay(), 0);
}

// The options sheet's OK (and its Outline Options button) broadcast the change; the pane takes the
// stored options without being asked by name.
TEST_F(OutlinePaneTest, AnOptionChangeReadsTheStoredOptionsAgain)
{
    Write(m_settings, nw::documents::keys::OutlineManualUpdate, 1);
    EXPECT_FALSE(m_pane->Options().manualUpdate);
    BroadcastOptionChange(m_host);
    EXPECT_TRUE(m_pane->Options().manualUpdate);
    Write(m_settings, nw::documents::keys::OutlineManualUpdate, 0);
    BroadcastOptionChange(m_host);
    EXPECT_FALSE(m_pane->Options().manualUpdate);
}

TEST_F(OutlinePaneTest, OptionsDialogRefusesBadTimingsAndDisablesThemWhenManual)
{
    nw::documents::OutlineOptions options;
    nw::documents::ui::OutlineOptionsDialog dialog(m_host, options);
    auto* second = dynamic_cast<wxSpinCtrl*>(dialog.FindWindow(nw::documents::outline_control::Threshold2));
    ASSERT_NE(second, nullptr);
    second->SetValue(700); // above the third threshold (600)
    EXPECT_FALSE(dialog.TransferDataFromWindow());
    EXPECT_EQ(dialog.Options(), options);
    second->SetValue(550);
    EXPECT_TRUE(dialog.TransferDataFromWindow());
    EXPECT_EQ(dialog.Options().threshold2, 550u);
    auto* manual = dynamic_cast<wxCheckBox*>(dialog.FindWindow(1475));
    ASSERT_NE(manual, nullptr);
    manual->SetValue(true);
    wxCommandEvent toggle(wxEVT_CHECKBOX, 1475);
    toggle.SetEventObject(manual);
    manual->GetEventHandler()->ProcessEvent(toggle);
    EXPECT_FALSE(second->IsEnabled());
    EXPECT_FALSE(dialog.FindWindow(nw::documents::outline_control::Interval1)->IsEnabled());
}

} // namespace
