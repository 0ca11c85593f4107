// The File Pairs page as a real window in a plain dialog: the list follows the edits, Delete and Reset
// All ask and act, OK is refused with two empty keys, and only StoreValues changes the table.
#include "documents/ui/FilePairsOptionsPage.h"

#include "base/core/Settings.h"
#include "support/ScriptedAsk.h"
#include "support/WxTestEnvironment.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

namespace
{

using namespace nw;
using nw::documents::FilePairsTable;
using nw::documents::ui::CFilePairsOptions;

// Builds the page in a plain dialog with a getter for this fixture's table and the scripted ask,
// and loads it from the in-memory settings; the page is a child of the dialog, so destroying the
// dialog destroys it.
class FilePairsPageTest : public testing::Test
{
protected:
    void SetUp() override { m_dialog = new wxDialog(nullptr, wxID_ANY, "Options"); }
    void TearDown() override { m_dialog->Destroy(); }
    CFilePairsOptions* Open()
    {
        m_page = new CFilePairsOptions(
            m_dialog, [this] { return &m_table; }, m_ask);
        m_page->LoadValues(m_settings);
        m_dialog->Show();
        return m_page;
    }
    [[nodiscard]] wxString Cell(long row, int column) const
    {
        return m_page->List()->GetItemText(row, column);
    }
    [[nodiscard]] bool Enabled(int id) const { return m_page->FindWindow(id)->IsEnabled(); }
    // Sends a button event with the button itself as the event object, starting at the button's
    // own handler, as a real click would.
    void Press(int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(m_page->FindWindow(id));
        m_page->FindWindow(id)->GetEventHandler()->ProcessEvent(click);
    }
    // Gives the first selected row, or -1 when none is selected.
    [[nodiscard]] long SelectedRow() const
    {
        return m_page->List()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    }

    wxDialog* m_dialog = nullptr;
    CFilePairsOptions* m_page = nullptr;
    FilePairsTable m_table;
    MemorySettingsStore m_settings;
    testsupport::ScriptedAsk m_ask;
};

TEST_F(FilePairsPageTest, EmptyTableGivesAnEmptyListAndDisabledEdits)
{
    Open();
    EXPECT_EQ(m_page->List()->GetItemCount(), 0);
    // With no rows, the edits, their labels and Delete are all disabled.
    for (const int id :
        { CFilePairsOptions::kKeyEditId, CFilePairsOptions::kLookupEditId, CFilePairsOptions::kKeyLabelId,
            CFilePairsOptions::kLookupLabelId, CFilePairsOptions::kDeleteId })
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(m_page->KeyEdit()->IsEmpty());
    EXPECT_EQ(m_page->KeyEdit()->GetHint(), "  Type here the file extension");
    EXPECT_EQ(m_page->LookupEdit()->GetHint(), "  Type here the extension(s) of files to lookup");
}

TEST_F(FilePairsPageTest, TypingEditsTheSelectedRowAndStoreNormalisesIt)
{
    Open();
    Press(CFilePairsOptions::kAddId);
    EXPECT_TRUE(Enabled(CFilePairsOptions::kKeyEditId));
    // Typing changes the selected row at once, as typed; the table is left alone until
    // StoreValues.
    m_page->KeyEdit()->SetValue(" .TXT");
    m_page->LookupEdit()->SetValue("h, hpp;.hxx");
    EXPECT_EQ(Cell(0, 0), ".TXT");
    EXPECT_EQ(Cell(0, 1), "h, hpp;.hxx");
    EXPECT_TRUE(m_table.Empty()); // nothing is stored before OK
    ASSERT_TRUE(m_page->CheckValues());
    m_page->StoreValues(m_settings);
    ASSERT_NE(m_table.Find(u"txt"), nullptr);
    // Opened again, the page shows the stored form.
    m_page->Destroy();
    Open();
    EXPECT_EQ(Cell(0, 0), "txt");
    EXPECT_EQ(Cell(0, 1), "h;hpp;hxx");
    EXPECT_EQ(m_page->KeyEdit()->GetValue(), "txt");
}

TEST_F(FilePairsPageTest, TwoEmptyKeysAreRefusedWithTheMessage)
{
    (void)m_table.Add(u"cpp", u"h", false);
    Open();
    Press(CFilePairsOptions::kAddId);
    // With two added rows and the stored "cpp" row, two rows have empty keys, so CheckValues shows
    // the message once and refuses.
    Press(CFilePairsOptions::kAddId);
    EXPECT_FALSE(m_page->CheckValues());
    ASSERT_EQ(m_ask.asked.size(), 1u);
    EXPECT_EQ(m_ask.asked[0].id, nw::documents::str::PairsManyEmptyKeys);
    EXPECT_EQ(m_ask.asked[0].text,
        u"Your file pairs contain multiple null extension mapping. Only one such mapping is allowed.");
    // Deleting one lets OK through; the remaining empty row has no lookup text and is dropped.
    Press(CFilePairsOptions::kDeleteId);
    EXPECT_EQ(m_page->List()->GetItemCount(), 2);
    EXPECT_EQ(SelectedRow(), 1);
    EXPECT_TRUE(m_page->CheckValues());
    m_page->StoreValues(m_settings);
    // The remaining empty-key row has no lookup text, so storing drops it and only "cpp" is left.
    EXPECT_EQ(m_table.AllEntries().size(), 1u);
}

TEST_F(FilePairsPageTest, DeleteSelectsTheNewLastRowAndEmptyingDisablesTheEdits)
{
    for (const auto* key : { u"a", u"b", u"c" })
        (void)m_table.Add(key, u"x", false);
    Open();
    // Selecting a row loads its key into the edit.
    m_page->List()->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    EXPECT_EQ(m_page->KeyEdit()->GetValue(), "c");
    Press(CFilePairsOptions::kDeleteId);
    EXPECT_EQ(SelectedRow(), 1);
    EXPECT_EQ(m_page->KeyEdit()->GetValue(), "b");
    Press(CFilePairsOptions::kDeleteId);
    // Each Delete selects the new last row, until no row is left and the edits are disabled and
    // cleared.
    Press(CFilePairsOptions::kDeleteId);
    EXPECT_EQ(m_page->List()->GetItemCount(), 0);
    EXPECT_FALSE(Enabled(CFilePairsOptions::kKeyEditId));
    EXPECT_TRUE(m_page->KeyEdit()->IsEmpty());
}

TEST_F(FilePairsPageTest, ResetAllAsksAndTouchesOnlyTheList)
{
    (void)m_table.Add(u"x", u"y", false);
    Open();
    // The first Reset All gets No and leaves the list alone; the second gets Yes.
    m_ask.queued = { AskAnswer::No, AskAnswer::Yes };
    EXPECT_FALSE(m_page->ResetAll());
    EXPECT_EQ(m_page->List()->GetItemCount(), 1);
    EXPECT_TRUE(m_page->ResetAll());
    EXPECT_EQ(
        m_ask.asked.back().text, u"Are you sure you want to reset the mappings to their default values?");
    // The list is refilled with the seven default pairs and the first row is selected, but the
    // table changes only when StoreValues runs.
    EXPECT_EQ(m_page->List()->GetItemCount(), 7);
    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_EQ(m_table.AllEntries().size(), 1u); // until OK
    m_page->StoreValues(m_settings);
    EXPECT_EQ(m_table, FilePairsTable::Defaults());
}

TEST_F(FilePairsPageTest, RegisteredAtItsPlaceInTheOptionsSheet)
{
    // Registers the page with the same table getter, so the list shows whatever the table holds
    // when LoadValues runs.
    nw::documents::ui::RegisterFilePairsPage([this] { return &m_table; });
    const auto pages = nw::ui::OptionsPages();
    const auto found = std::find_if(pages.begin(), pages.end(),
        [](const auto& page) { return page.place == nw::ui::options_place::FilePairs; });
    ASSERT_NE(found, pages.end());
    EXPECT_EQ(found->caption(), u"File Pairs");
    auto* page = found->make(m_dialog);
    ASSERT_NE(page, nullptr);
    (void)m_table.Add(u"cpp", u"h", false);
    page->LoadValues(m_settings);
    EXPECT_EQ(dynamic_cast<CFilePairsOptions*>(page)->List()->GetItemCount(), 1);
    // Unregistering leaves the options registry as it was for other tests.
    nw::ui::UnregisterOptionsPage(nw::ui::options_place::FilePairs);
}

} // namespace
