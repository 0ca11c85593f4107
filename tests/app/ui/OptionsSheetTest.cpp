// The options sheet in the real main frame: pages in order, OK and Apply, a refused page, and the panes
// and views that follow the stored options.
#include "app/ui/OptionsSheet.h"

#include "app/core/AppCommands.h"
#include "app/core/AppSettings.h"
#include "app/core/GeneralOptions.h"
#include "app/core/OutputPaneSettings.h"
#include "app/ui/ChildFrame.h"
#include "app/ui/GeneralOptionsPage.h"
#include "app/ui/LifecycleWindowFixture.h"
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
#include "support/TestFolders.h"
#include "support/WxTestEnvironment.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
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

std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

class OptionsSheetTest : public testsupport::LifecycleWindowFixture
{
protected:
    void SetUp() override
    {
        m_answer = wxOK;
        m_lex = m_data.Path() / "Lex";
        fs::create_directories(m_lex);
        testsupport::Put(m_lex / "50-sheet.lex",
            "[Language]\nNAME=Sheet\nEXTENSIONS=sht\nLEXER=css\n[Styles]\n32=fore:#000000 back:#FFFFFF\n");
        m_lexManager = new CLexDocManager(4, { app::ui::ShippedResourcesFolder() / "lex", m_lex });
        auto& env = m_lexManager->Environment();
        env.frameFactory = [this](wxDocument* doc, wxView* view) -> wxWindow* {
            return new CChildFrame(doc, view, m_frame);
        };
        env.editorSetup = [](wxStyledTextCtrl& editor, wxDocument* doc) {
            const auto* hdoc = dynamic_cast<CHtmEditDoc*>(doc);
            documents::ui::ApplyLanguageStyle(editor, hdoc ? hdoc->Language() : nullptr, true);
        };
        m_lexManager->RegisterDocumentTemplates();
        Build(m_lexManager);
        StringTable::Instance().Register(app::OptionsStrings());
        m_saved = nw::ui::OptionsPages();
        app::ui::RegisterAppOptionsPages(false);
        documents::ui::RegisterDocumentOptionsPages();
    }
    void TearDown() override
    {
        if (m_sheet) m_sheet->Destroy();
        for (const auto& entry : nw::ui::OptionsPages())
            nw::ui::UnregisterOptionsPage(entry.place);
        for (auto& entry : m_saved)
            nw::ui::RegisterOptionsPage(entry);
        LifecycleWindowFixture::TearDown();
    }
    COptionsSheet& OpenSheet(int place)
    {
        m_sheet = new COptionsSheet(m_frame, m_settings, app::ui::OptionsPageIndexOf(place));
        m_sheet->Show(); // shown as the command shows it, without a modal loop of its own
        return *m_sheet;
    }
    template <class Page> Page* PageOf(COptionsSheet& sheet)
    {
        for (auto* page : sheet.Pages())
            if (auto* found = dynamic_cast<Page*>(page)) return found;
        return nullptr;
    }
    void Press(int button)
    {
        wxCommandEvent click(wxEVT_BUTTON, button);
        click.SetEventObject(m_sheet->FindWindow(button));
        m_sheet->ProcessWindowEvent(click);
        wxTheApp->ProcessPendingEvents();
    }
    CHtmEditDoc* NewDocument()
    {
        return dynamic_cast<CHtmEditDoc*>(m_manager->CreateDocument(wxString(), wxDOC_NEW));
    }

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
    EXPECT_EQ(sheet.Pages()[static_cast<std::size_t>(sheet.CurrentIndex())], page);
    EXPECT_TRUE(page->Bold()->GetValue());
    // Typing corrects the box at once.
    page->Size()->SetValue("100");
    EXPECT_EQ(page->Size()->GetValue(), "72");
    page->Size()->SetValue("-3");
    EXPECT_EQ(page->Size()->GetValue(), "0");
    page->Size()->SetValue("15");

    Press(wxID_OK);
    EXPECT_FALSE(sheet.IsShown());
    EXPECT_EQ(Read(m_settings, app::keys::OutputFontSize), 15);
    EXPECT_EQ(Read(m_settings, app::keys::OutputFontWeight), 700);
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

    general->Field(Page::kRecentFilesId)->SetValue("1");
    Press(wxID_OK);
    EXPECT_TRUE(sheet.IsShown());
    ASSERT_EQ(m_asked.size(), 1u);
    EXPECT_TRUE(m_asked[0].Contains("2 and 16")) << m_asked[0];
    EXPECT_EQ(sheet.Pages()[static_cast<std::size_t>(sheet.CurrentIndex())], general);
    EXPECT_FALSE(m_settings.GetInt(u"Settings", u"MRUCount"));
    EXPECT_FALSE(m_settings.GetInt(u"View", u"LineNumbers")) << "no page stored anything";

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
    general->ChooseMenuItem(27002);
    general->ChooseMenuItem(27021);
    general->ChooseMenuItem(30575);
    Press(wxID_OK);
    EXPECT_EQ(Read(m_settings, app::keys::BackupMode), 1);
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
    page->SelectLanguage(static_cast<int>(sheetType - languages.begin()));
    EXPECT_EQ(page->Extensions()->GetValue(), "sht");
    page->Extensions()->SetValue("sht sheet2");

    Press(wxID_OK);
    EXPECT_NE(ReadAll(m_lex / "50-sheet.lex").find("EXTENSIONS=sht sheet2"), std::string::npos);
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
    page->Extensions()->SetValue("a/b");
    Press(wxID_OK);
    EXPECT_TRUE(sheet.IsShown());
    EXPECT_EQ(m_asked.size(), 1u);
    EXPECT_EQ(ReadAll(m_lex / "50-sheet.lex"), before);
}

// A page whose library is absent is left out: the list is one shorter and a remembered index names the
// page after it.
class FakePage final : public nw::ui::OptionsPage
{
public:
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
    for (const auto& entry : nw::ui::OptionsPages())
        nw::ui::UnregisterOptionsPage(entry.place);
    std::vector<std::string> log;
    bool refuseB = false;
    auto add = [&](int at, const char* name) {
        nw::ui::RegisterOptionsPage(
            { at, [name] { return std::u16string(name, name + std::char_traits<char>::length(name)); },
                [&log, &refuseB, name](wxWindow* parent) -> nw::ui::OptionsPage* {
                    return new FakePage(parent, log, name, std::string(name) == "b" && refuseB);
                } });
    };
    add(0, "a");
    nw::ui::RegisterOptionsPage(
        { 5, [] { return std::u16string(u"absent"); }, [](wxWindow*) { return nullptr; } });
    add(10, "b");
    add(20, "c");

    bool told = false;
    m_sheet = new COptionsSheet(m_frame, m_settings, 1, [&] { told = true; });
    ASSERT_EQ(m_sheet->Pages().size(), 3u);
    EXPECT_EQ(m_sheet->PageList()->GetString(1), "b");
    EXPECT_EQ(m_sheet->CurrentIndex(), 1);
    EXPECT_EQ(log, (std::vector<std::string> { "load a", "load b", "load c" }));

    log.clear();
    EXPECT_TRUE(m_sheet->ApplyPages());
    EXPECT_EQ(
        log, (std::vector<std::string> { "check a", "check b", "check c", "store a", "store b", "store c" }));
    EXPECT_TRUE(told);
    m_sheet->Destroy();

    // A refusal stores nothing, shows the page that refused, and tells nobody.
    refuseB = true;
    told = false;
    log.clear();
    m_sheet = new COptionsSheet(m_frame, m_settings, 2, [&] { told = true; });
    EXPECT_FALSE(m_sheet->ApplyPages());
    EXPECT_EQ(log, (std::vector<std::string> { "load a", "load b", "load c", "check a", "check b" }));
    EXPECT_EQ(m_sheet->CurrentIndex(), 1);
    EXPECT_FALSE(told);

    // An index past the end shows the first page.
    m_sheet->Destroy();
    m_sheet = new COptionsSheet(m_frame, m_settings, 7);
    EXPECT_EQ(m_sheet->CurrentIndex(), 0);
}

// Every window under the root hears the change once: a child's event does not climb to its parents.
TEST_F(OptionsSheetTest, OptionChangeReachesEachWindowOnce)
{
    int heardByFrame = 0;
    m_frame->Bind(EVT_NW_OPTION_CHANGE, [&](wxCommandEvent& e) {
        ++heardByFrame;
        e.Skip();
    });
    BroadcastOptionChange(m_frame);
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(heardByFrame, 1);
}

} // namespace
