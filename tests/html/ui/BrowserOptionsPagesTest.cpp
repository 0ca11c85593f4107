// The Browsers and Local Web Servers pages, each alone in a plain dialog, and the mapping dialog.
#include "html/ui/BrowserOptionsPages.h"

#include "base/core/Settings.h"
#include "base/core/StringTable.h"
#include "base/ui/OptionsPages.h"
#include "base/ui/WxString.h"
#include "html/core/BrowserPreview.h"
#include "html/ui/BrowserPreviewCommands.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <deque>

namespace
{

using namespace nw;
using namespace nw::html;
using namespace nw::html::ui;
using nw::ui::FromWx;

// Pages are created with new as children of m_dialog and are never deleted by the tests.
// Destroying the dialog in TearDown also destroys its children.
class BrowserOptionsPagesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The preview strings are registered so the pages' captions and texts resolve.
        StringTable::Instance().Register(PreviewStrings());
        m_dialog = new wxDialog(nullptr, wxID_ANY, "options");
    }
    void TearDown() override { m_dialog->Destroy(); }

    // Each test gets an empty in-memory store, so values written in one test never reach another.
    MemorySettingsStore m_settings;
    wxDialog* m_dialog = nullptr;
};

// The three path fields load from the IE, Mozilla and Opera keys. Opera is left unwritten, so its
// field is empty. An emptied field stores an empty string, and checking terminate mode sets both
// the global execution mode and AutoTerm to 1.
TEST_F(BrowserOptionsPagesTest, BrowsersPageLoadsAndStoresItsSettings)
{
    Write(m_settings, keys::IE, u"/usr/bin/chromium");
    Write(m_settings, keys::Mozilla, u"/usr/bin/firefox");
    Write(m_settings, keys::BrowseAutoSaveFile, 0);
    // A stored mode other than 0 or 1 shows as normal.
    SetBrowserExecutionMode(7);
    auto* page = new CBrowserPage(m_dialog);
    page->LoadValues(m_settings);
    EXPECT_EQ(page->PathEdit(0)->GetValue(), "/usr/bin/chromium");
    EXPECT_EQ(page->PathEdit(1)->GetValue(), "/usr/bin/firefox");
    EXPECT_EQ(page->PathEdit(2)->GetValue(), "");
    EXPECT_FALSE(page->TerminateMode()->GetValue());
    EXPECT_FALSE(page->AutoSave()->GetValue());
    // The controls carry the numbers the help and the tests know them by.
    EXPECT_EQ(page->PathEdit(3)->GetId(), 1007);
    EXPECT_NE(m_dialog->FindWindow(1009), nullptr);

    page->PathEdit(2)->SetValue("/opt/opera/opera");
    page->PathEdit(0)->SetValue("");
    page->TerminateMode()->SetValue(true);
    page->AutoSave()->SetValue(true);
    // StoreValues is called only after CheckValues accepts the edits.
    ASSERT_TRUE(page->CheckValues());
    page->StoreValues(m_settings);
    EXPECT_EQ(Read(m_settings, keys::Opera), u"/opt/opera/opera");
    EXPECT_EQ(Read(m_settings, keys::IE), u"");
    EXPECT_EQ(Read(m_settings, keys::Mozilla), u"/usr/bin/firefox");
    EXPECT_EQ(Read(m_settings, keys::BrowseAutoSaveFile), 1);
    EXPECT_EQ(BrowserExecutionMode(), 1);
    EXPECT_EQ(Read(m_settings, keys::AutoTerm), 1);
    // The execution mode is global state outside the settings store, so it is reset to 0 for later
    // tests.
    SetBrowserExecutionMode(0);
}

// The page edits its own copy of the map. Check boxes and edits change page->Map() at once, but
// the settings only change on StoreValues.
TEST_F(BrowserOptionsPagesTest, WebServersPageEditsTheMapAndStoresItOnApply)
{
    WebServerMap stored;
    stored.Set(u"/srv/site", u"http://localhost");
    stored.Set(u"/srv/old", u"*http://old.local");
    StoreServerMap(m_settings, stored);

    auto* page = new CWebServersDialog(m_dialog);
    std::deque<std::optional<MappingEdit>> answers;
    std::vector<std::optional<MappingEdit>> offered;
    // The editor is replaced by a lambda that records what it was offered and returns queued
    // answers in order. It is offered nullopt for Add, or the row's folder and shown address for
    // Modify; a nullopt answer acts as Cancel. An answer must be queued before each call, since
    // the deque is read without a check.
    page->SetMappingEditor([&](const std::optional<MappingEdit>& existing) {
        offered.push_back(existing);
        auto next = answers.front();
        answers.pop_front();
        return next;
    });
    page->LoadValues(m_settings);
    auto* list = page->List();
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetItemText(0, 0), "/srv/site");
    EXPECT_EQ(list->GetItemText(0, 1), "http://localhost");
    EXPECT_TRUE(list->IsItemChecked(0));
    // The "*" of a disabled mapping shows as an unchecked row, not in the text.
    EXPECT_EQ(list->GetItemText(1, 1), "http://old.local");
    EXPECT_FALSE(list->IsItemChecked(1));

    // Unchecking disables; nothing is stored before Apply.
    list->CheckItem(0, false);
    // Unchecking stores the '*' form in the page's map, while the settings still hold the enabled
    // address.
    EXPECT_EQ(*page->Map().Find(u"/srv/site"), u"*http://localhost");
    EXPECT_EQ(*ServerMap(m_settings).Find(u"/srv/site"), u"http://localhost");

    // Add: a new checked row.
    answers.push_back(MappingEdit { u"/home/me/www/", u"http://127.0.0.1:8000" });
    page->AddMapping();
    EXPECT_FALSE(offered.back().has_value());
    ASSERT_EQ(list->GetItemCount(), 3);
    // The trailing slash of the entered folder is dropped in the row text.
    EXPECT_EQ(list->GetItemText(2, 0), "/home/me/www");
    EXPECT_TRUE(list->IsItemChecked(2));

    // Modify the disabled row to another folder: the old folder is no longer mapped, the row stays
    // unchecked.
    list->SetItemState(2, 0, wxLIST_STATE_SELECTED);
    list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    answers.push_back(MappingEdit { u"/srv/new", u"http://new.local" });
    page->ModifySelected();
    ASSERT_TRUE(offered.back().has_value());
    EXPECT_EQ(offered.back()->folder, u"/srv/old");
    EXPECT_EQ(offered.back()->address, u"http://old.local");
    // Modifying removes the old folder's key and adds the new one. The '*' is kept because the row
    // is still unchecked.
    EXPECT_EQ(page->Map().Find(u"/srv/old"), nullptr);
    EXPECT_EQ(*page->Map().Find(u"/srv/new"), u"*http://new.local");

    // A cancelled edit changes nothing.
    answers.push_back(std::nullopt);
    page->AddMapping();
    EXPECT_EQ(list->GetItemCount(), 3);

    // Remove the selected row.
    const long site = list->FindItem(-1, "/srv/site");
    for (long row = 0; row < list->GetItemCount(); ++row)
        list->SetItemState(row, row == site ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
    page->RemoveSelected();
    EXPECT_EQ(page->Map().Find(u"/srv/site"), nullptr);
    EXPECT_EQ(list->GetItemCount(), 2);

    // After Apply both readers must return the page's map.
    page->StoreValues(m_settings);
    const auto reloaded = LoadServerMap(m_settings);
    EXPECT_EQ(reloaded, page->Map());
    EXPECT_EQ(ServerMap(m_settings), page->Map());
}

// A new mapping starts with the loopback address. CanAccept is true with an empty folder and false
// for "ht", so these cases test only the address length. OK with an empty address keeps the dialog
// open, and surrounding blanks are trimmed from the result.
TEST_F(BrowserOptionsPagesTest, AssignmentDialogOffersLoopbackAndNeedsBothTexts)
{
    CWebServerAssignDialog add(m_dialog, std::nullopt);
    EXPECT_EQ(add.AddressEdit()->GetValue(), "http://localhost");
    EXPECT_EQ(add.FolderEdit()->GetValue(), "");
    EXPECT_TRUE(add.CanAccept()); // the address is longer than two characters
    add.AddressEdit()->SetValue("ht");
    EXPECT_FALSE(add.CanAccept());
    add.FolderEdit()->SetValue("/srv/www");
    EXPECT_TRUE(add.CanAccept());
    // OK with the address missing keeps the dialog open (the stand-in shell answers the warning).
    add.AddressEdit()->SetValue("");
    EXPECT_FALSE(add.TransferDataFromWindow());
    add.AddressEdit()->SetValue(" http://localhost:8080 ");
    EXPECT_TRUE(add.TransferDataFromWindow());
    EXPECT_EQ(add.Result().folder, u"/srv/www");
    EXPECT_EQ(add.Result().address, u"http://localhost:8080");

    // The Modify form fills both fields from the given mapping.
    CWebServerAssignDialog modify(m_dialog, MappingEdit { u"/srv/site", u"http://site.local" });
    EXPECT_EQ(modify.FolderEdit()->GetValue(), "/srv/site");
    EXPECT_EQ(modify.AddressEdit()->GetValue(), "http://site.local");
}

// Each matching registry entry must carry the right caption and build the right page class, and
// exactly two entries must match. The pages are built with m_dialog as their parent, so TearDown
// frees them.
TEST_F(BrowserOptionsPagesTest, BothPagesAreRegisteredAtTheirPlaces)
{
    RegisterBrowserOptionsPages();
    int found = 0;
    for (const auto& entry : nw::ui::OptionsPages()) {
        if (entry.place == nw::ui::options_place::Browsers) {
            EXPECT_EQ(entry.caption(), u"Browsers");
            auto* page = entry.make(m_dialog);
            EXPECT_NE(dynamic_cast<CBrowserPage*>(page), nullptr);
            ++found;
        }
        if (entry.place == nw::ui::options_place::WebServers) {
            EXPECT_EQ(entry.caption(), u"Local Web Servers");
            auto* page = entry.make(m_dialog);
            EXPECT_NE(dynamic_cast<CWebServersDialog*>(page), nullptr);
            ++found;
        }
    }
    EXPECT_EQ(found, 2);
}

} // namespace
