// The File Pairs page's rows: opening, editing, adding, deleting, resetting and what confirming stores.
#include "documents/core/FilePairsPage.h"

#include <gtest/gtest.h>

namespace nw::documents
{
namespace
{

using Rows = std::vector<FilePairRow>;

// Builds a table through Add with single set to false, so each text is split into extensions. The
// result of Add is ignored.
FilePairsTable TableOf(std::initializer_list<std::pair<std::u16string_view, std::u16string_view>> rows)
{
    FilePairsTable table;
    for (const auto& [key, text] : rows)
        (void)table.Add(key, text, false);
    return table;
}

// With no rows nothing can be selected, so the edits are disabled and both edit texts are empty.
TEST(FilePairsPage, EmptyTableShowsNoRowsAndDisabledEmptyEdits)
{
    FilePairsPageModel page;
    page.Open(FilePairsTable {});
    EXPECT_TRUE(page.Rows().empty());
    EXPECT_FALSE(page.EditsEnabled());
    EXPECT_EQ(page.KeyText(), u"");
    EXPECT_EQ(page.LookupText(), u"");
}

// Opening selects row 0 and fills both edits from it. Each row shows its key and its extensions
// joined with ;.
TEST(FilePairsPage, OpeningSelectsTheFirstRowAndShowsJoinedExtensions)
{
    FilePairsPageModel page;
    page.Open(TableOf({ { u"cpp", u"h;hpp" }, { u"aspx", u"cs" } }));
    ASSERT_EQ(page.Rows().size(), 2u);
    EXPECT_EQ(page.Selected(), 0);
    EXPECT_TRUE(page.EditsEnabled());
    EXPECT_EQ(page.KeyText(), page.Rows()[0].key);
    EXPECT_EQ(page.LookupText(), page.Rows()[0].lookup);
}

// KeyEdited stores the key in the row without its leading blank, while the lookup text stays raw.
// Only Store applies the table's add rule, which lower-cases the key, drops the dot and splits the
// extensions. Reopening the stored table therefore shows txt and h;hpp;hxx. Check returns nothing
// when the rows are acceptable.
TEST(FilePairsPage, TypedKeyLosesLeadingBlanksInTheRowAndTheTableNormalisesIt)
{
    FilePairsPageModel page;
    page.Open(FilePairsTable {});
    page.Add();
    EXPECT_TRUE(page.EditsEnabled());
    page.KeyEdited(u" .TXT");
    page.LookupEdited(u"h, hpp;.hxx");
    EXPECT_EQ(page.Rows()[0], (FilePairRow { u".TXT", u"h, hpp;.hxx" }));
    EXPECT_EQ(page.KeyText(), u" .TXT"); // the edit keeps what was typed
    ASSERT_FALSE(page.Check());
    FilePairsTable table;
    page.Store(table);
    const auto* entry = table.Find(u"txt");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->extensions, (std::vector<std::u16string> { u"h", u"hpp", u"hxx" }));
    // Reopening shows the stored form.
    page.Open(table);
    EXPECT_EQ(page.Rows(), (Rows { { u"txt", u"h;hpp;hxx" } }));
}

// Select(-1) clears the selection. The edits are then disabled, and KeyEdited changes no row.
TEST(FilePairsPage, EditsWithoutASelectedRowChangeNoRow)
{
    FilePairsPageModel page;
    page.Open(TableOf({ { u"cpp", u"h" } }));
    page.Select(-1);
    EXPECT_FALSE(page.EditsEnabled());
    page.KeyEdited(u"zzz");
    EXPECT_EQ(page.Rows()[0].key, u"cpp");
}

// Store adds the rows in order, so the second row keyed cpp replaces the first and only hpp
// remains.
TEST(FilePairsPage, LaterRowWithTheSameKeyWins)
{
    FilePairsPageModel page;
    page.Open(FilePairsTable {});
    for (const auto* lookup : { u"h", u"hpp" }) {
        page.Add();
        page.KeyEdited(u"cpp");
        page.LookupEdited(lookup);
    }
    FilePairsTable table;
    page.Store(table);
    ASSERT_EQ(table.AllEntries().size(), 1u);
    EXPECT_EQ(table.Find(u"cpp")->extensions, (std::vector<std::u16string> { u"hpp" }));
}

// Check refuses more than one empty key. Store replaces the table's contents rather than merging,
// which is why old is gone. A row without lookup text is not stored.
TEST(FilePairsPage, TwoEmptyKeysRefusedOneIsAllowedAndNeedsALookupText)
{
    FilePairsPageModel page;
    page.Open(TableOf({ { u"cpp", u"h" } }));
    page.Add();
    page.Add();
    EXPECT_EQ(page.Check(), str::PairsManyEmptyKeys);
    page.Delete();
    EXPECT_FALSE(page.Check());
    FilePairsTable table = TableOf({ { u"old", u"x" } });
    page.Store(table);
    // The empty row had no lookup text: dropped. The table was replaced.
    EXPECT_EQ(table.AllEntries().size(), 1u);
    EXPECT_NE(table.Find(u"cpp"), nullptr);
    EXPECT_EQ(table.Find(u"old"), nullptr);
    // With a lookup text the empty key is the mapping for files without an extension.
    page.Add();
    page.LookupEdited(u"txt");
    page.Store(table);
    ASSERT_NE(table.Find(u""), nullptr);
    EXPECT_EQ(table.Find(u"")->extensions, (std::vector<std::u16string> { u"txt" }));
}

// A lookup text made only of separators still stores the key, with no extensions.
TEST(FilePairsPage, SeparatorsOnlyStoreAnEntryWithoutExtensions)
{
    FilePairsPageModel page;
    page.Open(FilePairsTable {});
    page.Add();
    page.KeyEdited(u"c");
    page.LookupEdited(u";;");
    FilePairsTable table;
    page.Store(table);
    ASSERT_NE(table.Find(u"c"), nullptr);
    EXPECT_TRUE(table.Find(u"c")->extensions.empty());
}

// The selected row before Delete, and the row expected to be selected after it.
struct DeleteCase {
    int selected;
    int selectedAfter;
};
// After deleting the selected row, the same index stays selected if a row is still there,
// otherwise the new last row is selected: deleting row 2 of 3 selects 1. Deleting the only row
// leaves no selection and empty edits, and Delete on an empty list changes nothing.
TEST(FilePairsPage, DeleteSelectsTheRowAtTheSameIndexOrTheNewLast)
{
    for (const auto& c : { DeleteCase { 2, 1 }, DeleteCase { 0, 0 }, DeleteCase { 1, 1 } }) {
        FilePairsPageModel page;
        page.Open(TableOf({ { u"a", u"1" }, { u"b", u"2" }, { u"c", u"3" } }));
        page.Select(c.selected);
        page.Delete();
        EXPECT_EQ(page.Rows().size(), 2u);
        EXPECT_EQ(page.Selected(), c.selectedAfter) << c.selected;
        EXPECT_EQ(page.KeyText(), page.Rows()[static_cast<std::size_t>(c.selectedAfter)].key);
    }
    FilePairsPageModel page;
    page.Open(TableOf({ { u"a", u"1" } }));
    page.Delete();
    EXPECT_FALSE(page.EditsEnabled());
    EXPECT_EQ(page.KeyText(), u"");
    page.Delete(); // on an empty list: nothing
    EXPECT_TRUE(page.Rows().empty());
}

// ResetAll replaces only the page's rows, with the seven default pairs, and selects row 0. The
// opened table is left untouched. Storing the page afterwards gives exactly Defaults().
TEST(FilePairsPage, ResetAllGivesTheSevenDefaultsAndLeavesTheTableAlone)
{
    const FilePairsTable table = TableOf({ { u"x", u"y" } });
    FilePairsPageModel page;
    page.Open(table);
    page.ResetAll();
    EXPECT_EQ(page.Rows().size(), 7u);
    EXPECT_EQ(page.Selected(), 0);
    EXPECT_EQ(table.AllEntries().size(), 1u);
    FilePairsTable stored;
    page.Store(stored);
    EXPECT_EQ(stored, FilePairsTable::Defaults());
}

// Both cue banner texts start with two blanks.
TEST(FilePairsPage, CueBannersComeFromOneText)
{
    const auto [key, lookup] = FilePairsCueBanners();
    EXPECT_EQ(key, u"  Type here the file extension");
    EXPECT_EQ(lookup, u"  Type here the extension(s) of files to lookup");
}

} // namespace
} // namespace nw::documents
