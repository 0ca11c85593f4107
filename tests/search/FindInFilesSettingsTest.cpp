// The Find in Files record in the settings store.
#include "search/core/FindInFilesSettings.h"

#include "search/core/FileMask.h"

#include <gtest/gtest.h>

namespace
{

using namespace nw;
using namespace nw::search;

// Load on a store without FindInFiles values falls back to defaults: mask "*.*", scope 0, options
// off, empty find and folder histories, and a filter history copied from kDefaultFilterEntries,
// whose seven entries start with the web masks and end with "*.*".
TEST(FindInFilesSettings, AnEmptyStoreGivesTheDefaults)
{
    MemorySettingsStore store;
    FindInFilesSettings s;
    s.Load(store);
    EXPECT_EQ(s.findText, u"");
    EXPECT_EQ(s.fileTypes, u"*.*");
    EXPECT_EQ(s.folders, u"");
    EXPECT_EQ(s.scope, 0u);
    EXPECT_FALSE(s.matchCase);
    EXPECT_FALSE(s.wholeWords);
    EXPECT_TRUE(s.findHistory.empty());
    EXPECT_TRUE(s.folderHistory.empty());
    const std::vector<std::u16string> defaults(
        std::begin(kDefaultFilterEntries), std::end(kDefaultFilterEntries));
    EXPECT_EQ(s.filterHistory, defaults);
    ASSERT_EQ(s.filterHistory.size(), 7u);
    EXPECT_EQ(s.filterHistory[0], u"*.htm; *.html; *.php; *.asp; *.stm; *.shtml; *.css");
    EXPECT_EQ(s.filterHistory[6], u"*.*");
}

// Save writes each persistent field under the FindInFiles section. A fresh Load restores all of
// them except the regular expression flag, which is not written and so comes back false.
TEST(FindInFilesSettings, SaveWritesEveryValueAndLoadReadsThemBack)
{
    MemorySettingsStore store;
    FindInFilesSettings s;
    s.findText = u"needle";
    s.fileTypes = u"*.txt";
    s.folders = u"/w; /x";
    s.scope = kScopeSubfolders | kScopeActiveFile;
    s.matchCase = true;
    s.wholeWords = true;
    s.regularExpression = true;
    s.findHistory = { u"needle", u"older" };
    s.filterHistory = { u"*.txt" };
    s.folderHistory = { u"/w; /x" };
    s.Save(store);

    EXPECT_EQ(store.GetString(u"FindInFiles", u"What"), u"needle");
    // The two scope flags together are stored as a single integer.
    EXPECT_EQ(store.GetInt(u"FindInFiles", u"Scope"), 18);
    EXPECT_EQ(store.GetInt(u"FindInFiles", u"Case"), 1);
    EXPECT_EQ(store.GetInt(u"FindInFiles", u"Word"), 1);
    // The find history is stored as one string that holds its entries in order.
    EXPECT_EQ(store.GetString(u"FindInFiles", u"FindWhatEntries"), u"needle\x01\x02older");
    // The pattern option lives in memory only.
    EXPECT_TRUE(store.Names(u"FindInFiles").size() == 9u);

    FindInFilesSettings loaded;
    loaded.Load(store);
    EXPECT_EQ(loaded.findText, s.findText);
    EXPECT_EQ(loaded.fileTypes, s.fileTypes);
    EXPECT_EQ(loaded.folders, s.folders);
    EXPECT_EQ(loaded.scope, s.scope);
    EXPECT_TRUE(loaded.matchCase);
    EXPECT_TRUE(loaded.wholeWords);
    EXPECT_FALSE(loaded.regularExpression);
    EXPECT_EQ(loaded.findHistory, s.findHistory);
    EXPECT_EQ(loaded.filterHistory, s.filterHistory);
    EXPECT_EQ(loaded.folderHistory, s.folderHistory);
}

// ProcessFindInFilesSettings returns the same record on every call and loads from the store only
// the first time. A later store change is therefore not seen, and the in-memory pattern option
// survives.
TEST(FindInFilesSettings, TheProcessRecordIsLoadedOnceAndKeepsItsPatternOption)
{
    MemorySettingsStore store;
    Write(store, keys::What, u"first");
    FindInFilesSettings& record = ProcessFindInFilesSettings(store);
    EXPECT_EQ(record.findText, u"first");
    record.regularExpression = true;
    Write(store, keys::What, u"second");
    FindInFilesSettings& again = ProcessFindInFilesSettings(store);
    EXPECT_EQ(&again, &record);
    EXPECT_EQ(again.findText, u"first");
    EXPECT_TRUE(again.regularExpression);
}

} // namespace
