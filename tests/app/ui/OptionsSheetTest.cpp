// The options sheet in the real main frame: pages in order, OK and Apply, a refused page, and the panes
// and views that follow the stored options.
#include "app/ui/OptionsSheet.h"

#include "app/core/AppCommands.h"
#include "app/core/AppSettings.h"
#include "app/core/GeneralOptions.h"
#include "app/core/HelpContext.h"
#include "app/core/OutputPaneSettings.h"
#include "app/ui/ChildFrame.h"
#include "app/ui/GeneralOptionsPage.h"
#include "app/ui/HelpBook.h"
#include "app/ui/LifecycleWindowFixture.h"
#include "app/ui/MainBars.h"
#include "app/ui/MainFrame.h"
#include "app/ui/OutputPane.h"
#include "app/ui/ShippedResources.h"
#include "base/ui/OptionChange.h"
#include "documents/core/EditorOptions.h"
#include "documents/ui/DocumentTemplates.h"
#include "documents/ui/EditorOptionsPage.h"
#include "documents/ui/HtmEditDoc.h"
#include "documents/ui/HtmEditView.h"
#include "documents/ui/LanguageOptionsPage.h"
#include "documents/ui/LifecycleSupport.h"
#include "html/ui/BrowserOptionsPages.h"
#include "html/ui/HtmlElementFmtPage.h"
#include "support/TestFolders.h"
#include "support/WxTestEnvironment.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/stc/stc.h>
#include <wx/textctrl.h>

#include <fstream>
#include <string>

namespace
{

namespace fs = std::filesystem;
using namespace nw;
using nw::app::ui::COptionsSheet;
using nw::documents::ui::CLexDocManager;
namespace place = nw::ui::options_place;

// Reads the whole file as bytes into a string, so tests can compare a file's exact content before
// and after an action; a file that cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// Fixture for the options sheet tests: it builds the main frame over a language-aware document
// manager whose user language folder lives in a temporary data folder, and registers the
// application's and the documents' option pages. Because the page registry is global, TearDown
// puts back the registry that existed before SetUp.
class OptionsSheetTest : public testsupport::LifecycleWindowFixture
{
protected:
    void SetUp() override
    {
        m_answer = wxOK;
        // The user's language folder under the temporary data home, seeded with one language,
        // "Sheet", for the extension "sht". The language page tests rewrite this file and then
        // read it back.
        m_lex = m_data.Path() / "Lex";
        fs::create_directories(m_lex);
        testsupport::Put(m_lex / "50-sheet.lex",
            "[Language]\nNAME=Sheet\nEXTENSIONS=sht\nLEXER=css\n[Styles]\n32=fore:#000000 back:#FFFFFF\n");
        // The manager reads the shipped language folder first and the user's folder second.
        m_lexManager = new CLexDocManager(4, { app::ui::ShippedResourcesFolder() / "lex", m_lex });
        auto& env = m_lexManager->Environment();
        // The lambda captures `this` and reads m_frame only when a document is created, because
        // m_frame is not set until Build runs a few lines below.
        env.frameFactory = [this](wxDocument* doc, wxView* view) -> wxWindow* {
            return new CChildFrame(doc, view, m_frame);
        };
        // Documents that are not CHtmEditDoc get a null language, so they are styled as plain
        // text.
        env.editorSetup = [](wxStyledTextCtrl& editor, wxDocument* doc) {
            const auto* hdoc = dynamic_cast<CHtmEditDoc*>(doc);
            documents::ui::ApplyLanguageStyle(editor, hdoc ? hdoc->Language() : nullptr, true);
        };
        m_lexManager->RegisterDocumentTemplates();
        Build(m_lexManager);
        StringTable::Instance().Register(app::OptionsStrings());
        // Snapshot of the global page registry, taken before this fixture adds its own pages, so
        // TearDown can restore it.
        m_saved = nw::ui::OptionsPages();
        app::ui::RegisterAppOptionsPages(false);
        documents::ui::RegisterDocumentOptionsPages();
    }
    // The sheet is destroyed first, while its frame and pages still exist. Then every registered
    // page is removed and the snapshot is registered again, so pages added by one test (fake
    // pages, HTML pages) do not carry into the next. The base class tears down last.
    void TearDown() override
    {
        if (m_sheet) m_sheet->Destroy();
        for (const auto& entry : nw::ui::OptionsPages())
            nw::ui::UnregisterOptionsPage(entry.place);
        for (auto& entry : m_saved)
            nw::ui::RegisterOptionsPage(entry);
        LifecycleWindowFixture::TearDown();
    }
    // Converts a page place into the sheet's page index. The sheet is kept in m_sheet so TearDown
    // destroys it even when a test fails midway.
    COptionsSheet& OpenSheet(int place)
    {
        m_sheet = new COptionsSheet(m_frame, m_settings, app::ui::OptionsPageIndexOf(place));
        m_sheet->Show(); // shown as the command shows it, without a modal loop of its own
        return *m_sheet;
    }
    // Returns the first page of the sheet whose dynamic type is Page, or nullptr if there is none.
    template <class Page> Page* PageOf(COptionsSheet& sheet)
    {
        for (auto* page : sheet.Pages())
            if (auto* found = dynamic_cast<Page*>(page)) return found;
        return nullptr;
    }
    // Sends a button click the way a real click would, with the button as the event object. It
    // then runs any events the handler queued, so the results are visible when the test checks
    // them.
    void Press(int button)
    {
        wxCommandEvent click(wxEVT_BUTTON, button);
        click.SetEventObject(m_sheet->FindWindow(button));
        m_sheet->ProcessWindowEvent(click);
        wxTheApp->ProcessPendingEvents();
    }
    // Returns nullptr if creation fails or the new document is not a CHtmEditDoc.
    CHtmEditDoc* NewDocument()
    {
        return dynamic_cast<CHtmEditDoc*>(m_manager->CreateDocument(wxString(), wxDOC_NEW));
    }

    // Declared before m_xdg: members are initialised in declaration order, so the folder exists
    // before XDG_DATA_HOME is pointed at it.
    testsupport::TempFolder m_data;
    testsupport::ScopedEnv m_xdg { "XDG_DATA_HOME", m_data.Path().string() };
    fs::path m_lex;
    CLexDocManager* m_lexManager = nullptr;
    COptionsSheet* m_sheet = nullptr;
    std::vector<nw::ui::OptionsPageEntry> m_saved;
};

TEST_F(OptionsSheetTest, OkOnTheOutputPanePageRestylesTheOutputPane)
{
    // A weight of 400 shows "Bold" checked, and OK then stores 700.
    Write(m_settings, app::keys::OutputFontWeight, 400);
    auto& sheet = OpenSheet(place::OutputPane);
    auto* page = PageOf<app::ui::COutputPaneProperties>(sheet);
    ASSERT_NE(page, nullptr);
    // The sheet opens showing the page registered at the place that was asked for.
    EXPECT_EQ(sheet.Pages()[static_cast<std::size_t>(sheet.CurrentIndex())], page);
    EXPECT_TRUE(page->Bold()->GetValue());
    // Typing corrects the box at once.
    page->Size()->SetValue("100");
    // Worked bounds: 100 is above the top of the range and becomes 72; -3 is below the bottom and
    // becomes 0.
    EXPECT_EQ(page->Size()->GetValue(), "72");
    page->Size()->SetValue("-3");
    EXPECT_EQ(page->Size()->GetValue(), "0");
    page->Size()->SetValue("15");

    // OK stores the values and closes the sheet. The weight becomes 700 because the Bold box stays
    // checked.
    Press(wxID_OK);
    EXPECT_FALSE(sheet.IsShown());
    EXPECT_EQ(Read(m_settings, app::keys::OutputFontSize), 15);
    EXPECT_EQ(Read(m_settings, app::keys::OutputFontWeight), 700);
    // The output pane's editor picks up the stored size and weight without being reopened.
    auto* pane = m_frame->OutputPane()->Editor();
    EXPECT_EQ(pane->StyleGetSize(wxSTC_STYLE_DEFAULT), 15);
    EXPECT_TRUE(pane->StyleGetBold(wxSTC_STYLE_DEFAULT));
}

TEST_F(OptionsSheetTest, EditorPageSwitchesTheLineNumbersOfOpenViews)
{
    auto* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    auto* editor = doc->GetEditor();
    ASSERT_NE(editor, nullptr);
    // Preconditions, so the changes made on the page can be seen: line numbers are shown and
    // wrapping is off.
    ASSERT_GT(editor->GetMarginWidth(0), 0);
    ASSERT_EQ(editor->GetWrapMode(), wxSTC_WRAP_NONE);

    auto& sheet = OpenSheet(place::Editor);
    auto* page = PageOf<documents::ui::CEditorOptionsPage>(sheet);
    ASSERT_NE(page, nullptr);
    page->LineNumbers()->SetValue(false);
    page->WordWrap()->SetValue(true);
    page->FontSize()->SetValue("14");
    Press(wxID_APPLY);
    EXPECT_TRUE(sheet.IsShown()) << "Apply keeps the sheet open";
    EXPECT_EQ(editor->GetMarginWidth(0), 0);
    EXPECT_EQ(editor->GetWrapMode(), wxSTC_WRAP_WORD);
    EXPECT_EQ(editor->StyleGetSize(wxSTC_STYLE_DEFAULT), 14);
    EXPECT_EQ(editor->StyleGetSize(0), 14) << "every style takes the font";

    // A document opened afterwards starts with the stored options.
    auto* second = NewDocument();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetEditor()->GetMarginWidth(0), 0);
    EXPECT_EQ(second->GetEditor()->GetWrapMode(), wxSTC_WRAP_WORD);
}

TEST_F(OptionsSheetTest, RefusedGeneralPageKeepsTheSheetOpenAndStoresNothing)
{
    // The sheet opens at the output pane page, but the general page is still one of its pages and
    // is checked on OK.
    auto& sheet = OpenSheet(place::OutputPane);
    auto* general = PageOf<app::ui::CVariousOptionsPage>(sheet);
    ASSERT_NE(general, nullptr);
    // Nothing stored: the page shows its defaults.
    using Page = app::ui::CVariousOptionsPage;
    for (int id : { Page::kReloadWspId, Page::kReloadProjectId, Page::kFollowDocId, Page::kShowLogoId })
        EXPECT_TRUE(general->Check(id)->GetValue()) << id;
    EXPECT_EQ(general->Field(Page::kRecentFilesId)->GetValue(), "10");
    EXPECT_EQ(general->Field(Page::kIntervalId)->GetValue(), "5");
    EXPECT_FALSE(general->Field(Page::kIntervalId)->IsEnabled());
    EXPECT_FALSE(general->Button(Page::kBackupModeId)->IsEnabled());

    // "1" is below the allowed range of 2 to 16, so the general page refuses.
    general->Field(Page::kRecentFilesId)->SetValue("1");
    Press(wxID_OK);
    EXPECT_TRUE(sheet.IsShown());
    // The refusal produces exactly one message, and that message names the range.
    ASSERT_EQ(m_asked.size(), 1u);
    EXPECT_TRUE(m_asked[0].Contains("2 and 16")) << m_asked[0];
    // After the refusal the sheet switches to the page that refused.
    EXPECT_EQ(sheet.Pages()[static_cast<std::size_t>(sheet.CurrentIndex())], general);
    // Not even the pages that passed their check stored anything: every check runs before any page
    // stores.
    EXPECT_FALSE(m_settings.GetInt(u"Settings", u"MRUCount"));
    EXPECT_FALSE(m_settings.GetInt(u"View", u"LineNumbers")) << "no page stored anything";

    // 12 is within the range, so this time OK stores the value and closes the sheet.
    general->Field(Page::kRecentFilesId)->SetValue("12");
    Press(wxID_OK);
    EXPECT_FALSE(sheet.IsShown());
    EXPECT_EQ(Read(m_settings, app::keys::MRUCount), 12);
}

TEST_F(OptionsSheetTest, GeneralPageBackupBoxAndMenus)
{
    using Page = app::ui::CVariousOptionsPage;
    auto& sheet = OpenSheet(place::General);
    auto* general = PageOf<Page>(sheet);
    ASSERT_NE(general, nullptr);
    // Checking the box (as a click does) with mode 0 makes the mode "once", and enables Mode.
    auto* backups = general->Check(Page::kBackupsId);
    // SetValue raises no event, so the click event is sent by hand with the checked state (1) that
    // a real click would carry.
    backups->SetValue(true);
    wxCommandEvent click(wxEVT_CHECKBOX, Page::kBackupsId);
    click.SetInt(1);
    click.SetEventObject(backups);
    backups->ProcessWindowEvent(click);
    EXPECT_TRUE(general->Button(Page::kBackupModeId)->IsEnabled());
    std::unique_ptr<wxMenu> modes(general->MakeBackupModeMenu());
    EXPECT_TRUE(modes->IsChecked(27008));
    EXPECT_FALSE(modes->IsChecked(27009));
    // The panes menu toggles, the tray menu chooses one.
    std::unique_ptr<wxMenu> panes(general->MakePanesMenu());
    EXPECT_FALSE(panes->IsChecked(27002));
    // The chosen menu items are kept by the page and written only on OK. The reads below show the
    // result: ShowThemes becomes 1, ShowOutline 0 and TrayIcon 2.
    general->ChooseMenuItem(27002);
    general->ChooseMenuItem(27021);
    general->ChooseMenuItem(30575);
    Press(wxID_OK);
    EXPECT_EQ(Read(m_settings, app::keys::BackupMode), 1);
    // The last argument is the value ReadInt returns when the key is absent, so these checks only
    // pass if the keys were actually written.
    EXPECT_EQ(ReadInt(m_settings, u"Workspace", u"ShowThemes", 0), 1);
    EXPECT_EQ(ReadInt(m_settings, u"Workspace", u"ShowOutline", 1), 0);
    EXPECT_EQ(Read(m_settings, app::keys::TrayIcon), 2);
}

TEST_F(OptionsSheetTest, LanguagePageWritesTheUsersCopyAndTheTypesAreReadAgain)
{
    auto& sheet = OpenSheet(place::Languages);
    auto* page = PageOf<documents::ui::CLanguageOptionsPage>(sheet);
    ASSERT_NE(page, nullptr);
    const auto& languages = page->Languages();
    const auto sheetType
        = std::find_if(languages.begin(), languages.end(), [](const auto& t) { return t.name == u"Sheet"; });
    ASSERT_NE(sheetType, languages.end());
    // Selects the language by its position in the page's own list.
    page->SelectLanguage(static_cast<int>(sheetType - languages.begin()));
    EXPECT_EQ(page->Extensions()->GetValue(), "sht");
    page->Extensions()->SetValue("sht sheet2");

    Press(wxID_OK);
    // The change is written into the user's copy of the language file in the temporary folder.
    EXPECT_NE(ReadAll(m_lex / "50-sheet.lex").find("EXTENSIONS=sht sheet2"), std::string::npos);
    // The languages are read again asynchronously, so the test runs the event loop until the new
    // extension resolves.
    EXPECT_TRUE(LifecycleWindowFixture::RunUntil(
        [&] { return m_lexManager->Languages().FindByExtension(u"sheet2"); }));
}

TEST_F(OptionsSheetTest, BadExtensionIsRefusedAndNothingIsWritten)
{
    const auto before = ReadAll(m_lex / "50-sheet.lex");
    auto& sheet = OpenSheet(place::Languages);
    auto* page = PageOf<documents::ui::CLanguageOptionsPage>(sheet);
    ASSERT_NE(page, nullptr);
    const auto& languages = page->Languages();
    const auto at
        = std::find_if(languages.begin(), languages.end(), [](const auto& t) { return t.name == u"Sheet"; });
    ASSERT_NE(at, languages.end());
    page->SelectLanguage(static_cast<int>(at - languages.begin()));
    // "a/b" contains a path separator and is not accepted as an extension.
    page->Extensions()->SetValue("a/b");
    Press(wxID_OK);
    EXPECT_TRUE(sheet.IsShown());
    EXPECT_EQ(m_asked.size(), 1u);
    // The refusal leaves the language file byte for byte unchanged.
    EXPECT_EQ(ReadAll(m_lex / "50-sheet.lex"), before);
}

// A page whose library is absent is left out: the list is one shorter and a remembered index names the
// page after it.
class FakePage final : public nw::ui::OptionsPage
{
public:
    // A test page that appends "load", "check" or "store" plus its name to a shared log, so the
    // order of calls across pages can be compared. CheckValues fails when the page was built with
    // refuse set.
    FakePage(wxWindow* parent, std::vector<std::string>& log, std::string name, bool refuse)
        : OptionsPage(parent, wxID_ANY)
        , m_log(log)
        , m_name(std::move(name))
        , m_refuse(refuse)
    {
    }
    void LoadValues(ISettingsStore&) override { m_log.push_back("load " + m_name); }
    bool CheckValues() override
    {
        m_log.push_back("check " + m_name);
        return !m_refuse;
    }
    void StoreValues(ISettingsStore&) override { m_log.push_back("store " + m_name); }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
    bool m_refuse;
};

TEST_F(OptionsSheetTest, AbsentPageShiftsTheListAndPagesStoreOnlyAfterAllChecked)
{
    // Empties the registry so only the pages added below exist; TearDown restores the previous
    // registry.
    for (const auto& entry : nw::ui::OptionsPages())
        nw::ui::UnregisterOptionsPage(entry.place);
    std::vector<std::string> log;
    bool refuseB = false;
    // Registers a page at place `at`. Its caption is the name widened char by char to UTF-16. The
    // factory reads refuseB by reference when it builds the page, so changing refuseB affects only
    // sheets built later.
    auto add = [&](int at, const char* name) {
        nw::ui::RegisterOptionsPage(
            { at, [name] { return std::u16string(name, name + std::char_traits<char>::length(name)); },
                [&log, &refuseB, name](wxWindow* parent) -> nw::ui::OptionsPage* {
                    return new FakePage(parent, log, name, std::string(name) == "b" && refuseB);
                } });
    };
    add(0, "a");
    // A page at place 5 whose factory returns nullptr, standing in for a page whose library is
    // absent.
    nw::ui::RegisterOptionsPage(
        { 5, [] { return std::u16string(u"absent"); }, [](wxWindow*) { return nullptr; } });
    add(10, "b");
    add(20, "c");

    bool told = false;
    // Worked index: with the absent page dropped, the pages are a, b and c, so index 1 names b,
    // the page registered after the absent one's slot.
    m_sheet = new COptionsSheet(m_frame, m_settings, 1, [&] { told = true; });
    ASSERT_EQ(m_sheet->Pages().size(), 3u);
    EXPECT_EQ(m_sheet->PageList()->GetString(1), "b");
    EXPECT_EQ(m_sheet->CurrentIndex(), 1);
    // Each page loads its values once, in place order, when the sheet is built.
    EXPECT_EQ(log, (std::vector<std::string> { "load a", "load b", "load c" }));

    log.clear();
    // ApplyPages checks all three pages before any of them stores, and the callback runs only
    // after every store.
    EXPECT_TRUE(m_sheet->ApplyPages());
    EXPECT_EQ(
        log, (std::vector<std::string> { "check a", "check b", "check c", "store a", "store b", "store c" }));
    EXPECT_TRUE(told);
    m_sheet->Destroy();

    // A refusal stores nothing, shows the page that refused, and tells nobody.
    refuseB = true;
    told = false;
    log.clear();
    // This sheet opens at index 2 (c). The log shows that checking stops at b's refusal: c is
    // never checked and no page stores.
    m_sheet = new COptionsSheet(m_frame, m_settings, 2, [&] { told = true; });
    EXPECT_FALSE(m_sheet->ApplyPages());
    EXPECT_EQ(log, (std::vector<std::string> { "load a", "load b", "load c", "check a", "check b" }));
    // The refusal moves the sheet from c to b, the page that refused.
    EXPECT_EQ(m_sheet->CurrentIndex(), 1);
    EXPECT_FALSE(told);

    // An index past the end shows the first page.
    m_sheet->Destroy();
    // Index 7 is past the three pages, so the sheet falls back to the first page.
    m_sheet = new COptionsSheet(m_frame, m_settings, 7);
    EXPECT_EQ(m_sheet->CurrentIndex(), 0);
}

// Every window under the root hears the change once: a child's event does not climb to its parents.
TEST_F(OptionsSheetTest, OptionChangeReachesEachWindowOnce)
{
    int heardByFrame = 0;
    // Skip lets any other handler of the event still run.
    m_frame->Bind(EVT_NW_OPTION_CHANGE, [&](wxCommandEvent& e) {
        ++heardByFrame;
        e.Skip();
    });
    // Queued events are processed before counting, so a delivery that was posted rather than sent
    // directly is counted too.
    BroadcastOptionChange(m_frame);
    wxTheApp->ProcessPendingEvents();
    // Exactly one: the copies delivered to the frame's children do not climb back up to the frame.
    EXPECT_EQ(heardByFrame, 1);
}

} // namespace

namespace
{

// The help window's page and anchor, as "options.html#browsers".
std::string ShownHelp(nw::app::ui::HelpBook& book)
{
    // The HTML window inside the help controller's window shows the page that was opened.
    auto* html = book.Controller()->GetHelpWindow()->GetHtmlWindow();
    // The opened page keeps the anchor it was opened with.
    auto shown = wxFileName(html->GetOpenedPage()).GetFullName();
    // The anchor is added only if the page name does not already carry one and an anchor exists.
    // Worked example: "options.html" with anchor "browsers" gives "options.html#browsers".
    if (!shown.Contains("#") && !html->GetOpenedAnchor().empty()) shown += "#" + html->GetOpenedAnchor();
    return shown.ToStdString();
}

TEST_F(OptionsSheetTest, HelpShowsTheSectionOfThePageInView)
{
    // Adds the HTML and browser pages, so every kind of page's help topic is exercised.
    html::ui::RegisterHtmlOptionsPages();
    html::ui::RegisterBrowserOptionsPages();
    auto& sheet = OpenSheet(place::General);
    auto* book = m_frame->Help();
    ASSERT_NE(book, nullptr);
    ASSERT_GE(sheet.Pages().size(), 7u);
    for (std::size_t i = 0; i < sheet.Pages().size(); ++i) {
        sheet.ShowPage(static_cast<int>(i));
        const auto caption = sheet.PageList()->GetString(static_cast<unsigned>(i)).ToStdString();
        // The expected help section is derived from the page's own help topic; a page without a
        // section fails here.
        const auto section = app::HelpPageForTopic(sheet.Pages()[i]->HelpTopic());
        ASSERT_TRUE(section) << caption << ": the page has no section in the help book";
        const auto expected = std::string(section->begin(), section->end());

        // F1 pressed in the page list reaches the sheet.
        wxKeyEvent f1(wxEVT_CHAR_HOOK);
        f1.m_keyCode = WXK_F1;
        f1.SetEventObject(sheet.PageList());
        // F1 arrives as a char hook event in the page list and must reach the sheet's help
        // handling.
        sheet.PageList()->GetEventHandler()->ProcessEvent(f1);
        ASSERT_NE(book->Controller(), nullptr) << caption << ": F1 opened no help";
        EXPECT_EQ(ShownHelp(*book), expected) << caption << " (F1)";

        // Moves the help window elsewhere first, so the check after the Help button proves that
        // the button opened the section.
        ASSERT_TRUE(book->OpenTopic(u"")); // somewhere else, so the button has to move it back
        Press(wxID_HELP);
        EXPECT_EQ(ShownHelp(*book), expected) << caption << " (Help button)";
    }
    // No page produced a message while its help was being shown.
    EXPECT_TRUE(m_asked.empty());
}

TEST_F(OptionsSheetTest, HelpWithoutAHelpBookSaysSo)
{
    auto& sheet = OpenSheet(place::Editor);
    std::vector<std::u16string> requested;
    // Replaces the help lookup with one that records the topic and reports that no book is
    // installed, so the sheet shows its message.
    sheet.SetHelp([&requested](std::u16string_view topic) {
        requested.emplace_back(topic);
        return false; // no book installed
    });
    Press(wxID_HELP);
    EXPECT_EQ(requested, (std::vector<std::u16string> { u"options_editor" }));
    ASSERT_EQ(m_asked.size(), 1u);
    EXPECT_TRUE(m_asked.front().Contains("help book is not installed")) << m_asked.front();
}

} // namespace

namespace
{

// The toolbar's drop-down lists: what they show, and what choosing an item does.
using app::ui::BuildDocumentTypePopup;
using app::ui::BuildEditorFontPopup;
using app::ui::BuildToolbarsPopup;
using app::ui::RunPopupChoice;

// Like the menu label helper in the main frame tests, but checked items carry a leading "*" so the
// tests can see which choice is current.
std::vector<std::string> Labels(const wxMenu& menu)
{
    std::vector<std::string> labels;
    for (const auto* item : menu.GetMenuItems()) {
        // A checked item shows as "*Text", a separator as "-".
        std::string label = item->IsSeparator() ? "-" : item->GetItemLabelText().ToStdString();
        if (item->IsCheckable() && item->IsChecked()) label.insert(label.begin(), '*');
        labels.push_back(std::move(label));
    }
    return labels;
}

TEST_F(OptionsSheetTest, DocumentTypeToolListsTheTypesAndChangesTheActiveDocument)
{
    // Without a document the list shows, but nothing in it can be chosen.
    auto idle = BuildDocumentTypePopup(*m_manager);
    ASSERT_GT(idle->GetMenuItemCount(), 2u);
    // Every item is either disabled or a separator.
    for (const auto* item : idle->GetMenuItems())
        EXPECT_FALSE(item->IsEnabled() && !item->IsSeparator()) << item->GetItemLabelText();

    auto* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->Language(), nullptr);
    // The types offered for the active document. The popup shows the same items plus one separator
    // before the last item: with n types the popup has n+1 items.
    const auto before = documents::ui::ActiveDocumentTypeMenu(*m_manager);
    auto menu = BuildDocumentTypePopup(*m_manager);
    const auto labels = Labels(*menu);
    ASSERT_EQ(labels.size(), before.size() + 1);
    EXPECT_EQ(labels[labels.size() - 2], "-") << "plain text stands apart";
    EXPECT_EQ(labels.back(), "Absolutely Plain Text");
    // The label of the active document's type with the check mark, which must appear exactly once.
    const auto current = std::string("*").append(ui::ToWx(doc->Language()->name).ToStdString());
    EXPECT_EQ(std::count(labels.begin(), labels.end(), current), 1)
        << "the active document's type is checked";

    // Choosing "Sheet" gives the active document that type.
    const auto sheetType
        = std::find_if(before.begin(), before.end(), [](const auto& item) { return item.text == u"Sheet"; });
    ASSERT_NE(sheetType, before.end());
    RunPopupChoice(*m_frame, app::cmd::DocumentTypeTool, sheetType->id.value, *m_frame, m_settings);
    ASSERT_NE(doc->Language(), nullptr);
    EXPECT_EQ(doc->Language()->name, u"Sheet");
    // The separator comes only before the last item, so Sheet's position in `before` is also its
    // position in the popup.
    EXPECT_EQ(
        Labels(*BuildDocumentTypePopup(*m_manager))[static_cast<std::size_t>(sheetType - before.begin())],
        "*Sheet");

    // "Absolutely Plain Text" takes the type away.
    RunPopupChoice(*m_frame, app::cmd::DocumentTypeTool, before.back().id.value, *m_frame, m_settings);
    EXPECT_EQ(doc->Language(), nullptr);
    EXPECT_EQ(Labels(*BuildDocumentTypePopup(*m_manager)).back(), "*Absolutely Plain Text");
}

TEST_F(OptionsSheetTest, EditorFontToolSwitchesTheFontOfOpenViews)
{
    auto* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    auto menu = BuildEditorFontPopup(m_settings);
    const auto labels = Labels(*menu);
    ASSERT_GE(labels.size(), 3u);
    EXPECT_EQ(labels.back(), "Configure Fonts...");
    EXPECT_EQ(labels[labels.size() - 2], "-");
    // The font entries, which are all labels except the separator and "Configure Fonts...", number
    // at most kMaxUserFonts.
    EXPECT_LE(labels.size() - 2, app::kMaxUserFonts);
    EXPECT_EQ(labels.front().front(), '*') << "nothing stored: the default font is the current one";
    // The first item, kFirstUserFontItem, stands for the default font.
    EXPECT_EQ(menu->FindItemByPosition(0)->GetId(), app::kFirstUserFontItem);
    EXPECT_EQ(menu->FindItemByPosition(menu->GetMenuItemCount() - 1)->GetId(), app::kConfigureFontsItem);

    // A face the machine has, chosen from the list, is stored and shows in the open view.
    const wxString face = "DejaVu Sans Mono";
    // Storing the face is what puts it into the list; it is cleared again at the next Write, so
    // that choosing it must write it back.
    Write(m_settings, documents::keys::EditorFontFace, std::u16string_view(u"DejaVu Sans Mono"));
    const auto listed = BuildEditorFontPopup(m_settings);
    int id = wxID_NONE;
    for (const auto* item : listed->GetMenuItems())
        if (item->GetItemLabelText() == face) id = item->GetId();
    ASSERT_NE(id, wxID_NONE) << "the configured face is always in the list";
    EXPECT_TRUE(listed->FindItem(id)->IsChecked());
    Write(m_settings, documents::keys::EditorFontFace, std::u16string_view());
    // Queued events are processed after the choice so the open view can restyle before it is
    // checked.
    RunPopupChoice(*m_frame, app::cmd::EditorFont, id, *m_frame, m_settings);
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(Read(m_settings, documents::keys::EditorFontFace), u"DejaVu Sans Mono");
    EXPECT_EQ(doc->GetEditor()->StyleGetFaceName(wxSTC_STYLE_DEFAULT), face);

    // The first entry goes back to the default font.
    RunPopupChoice(*m_frame, app::cmd::EditorFont, app::kFirstUserFontItem, *m_frame, m_settings);
    EXPECT_EQ(Read(m_settings, documents::keys::EditorFontFace), u"");
}

TEST_F(OptionsSheetTest, ConfigureFontsOpensTheSheetAtTheEditorPage)
{
    app::ui::BindOptionsCommand(*m_frame, m_settings, {});
    wxString shownPage;
    // The sheet is modal: it is looked at and closed from inside its own loop.
    wxTheApp->CallAfter([&shownPage] {
        for (auto* window : wxTopLevelWindows)
            if (auto* sheet = dynamic_cast<COptionsSheet*>(window); sheet && sheet->IsModal()) {
                shownPage = sheet->PageList()->GetStringSelection();
                sheet->EndModal(wxID_CANCEL);
            }
    });
    RunPopupChoice(*m_frame, app::cmd::EditorFont, app::kConfigureFontsItem, *m_frame, m_settings);
    EXPECT_EQ(shownPage, "Editor");
}

TEST_F(OptionsSheetTest, ToolbarsToolShowsAndHidesTheBars)
{
    auto menu = BuildToolbarsPopup(*m_frame);
    const auto bars = m_frame->CommandBarList();
    // One item per bar plus two more, the last of which restores the default layout.
    ASSERT_EQ(menu->GetMenuItemCount(), bars.size() + 2);
    EXPECT_EQ(menu->FindItemByPosition(menu->GetMenuItemCount() - 1)->GetId(),
        app::cmd::RestoreDefaultLayout.value);
    // The first items mirror the bars in the same order, each checked exactly when its bar is
    // shown.
    for (std::size_t i = 0; i < bars.size(); ++i)
        EXPECT_EQ(menu->FindItemByPosition(i)->IsChecked(), bars[i].shown) << ui::ToWx(bars[i].caption);

    const auto html = std::find_if(
        bars.begin(), bars.end(), [](const auto& bar) { return bar.barId == CMainFrame::kHtmlToolbarId; });
    ASSERT_NE(html, bars.end());
    // Choices are numbered from 1 by position, so a bar at position 3 is chosen with item 4.
    const int item = static_cast<int>(html - bars.begin()) + 1;
    ASSERT_TRUE(m_frame->IsBarShown(CMainFrame::kHtmlToolbarId));
    // Choosing a shown bar hides it, and the rebuilt popup shows it unchecked.
    RunPopupChoice(*m_frame, app::cmd::ToolbarsTool, item, *m_frame, m_settings);
    EXPECT_FALSE(m_frame->IsBarShown(CMainFrame::kHtmlToolbarId));
    EXPECT_FALSE(
        BuildToolbarsPopup(*m_frame)->FindItemByPosition(static_cast<std::size_t>(item - 1))->IsChecked());
    // Choosing the same item again shows the bar again.
    RunPopupChoice(*m_frame, app::cmd::ToolbarsTool, item, *m_frame, m_settings);
    EXPECT_TRUE(m_frame->IsBarShown(CMainFrame::kHtmlToolbarId));
}

} // namespace
