// The document manager's recent-file list answers the toolkit's calls with the core list's rules and
// stores what the core list stores.
#include "documents/ui/RecentFileHistory.h"

#include "base/core/Settings.h"
#include "support/WxTestEnvironment.h"

#include <gtest/gtest.h>

namespace
{

using nw::documents::ui::RecentFileHistory;

std::vector<wxString> Files(const wxFileHistory& history)
{
    std::vector<wxString> files;
    for (size_t i = 0; i < history.GetCount(); ++i)
        files.push_back(history.GetHistoryFile(i));
    return files;
}

TEST(RecentFileHistory, ToolkitCallsKeepNewestFirstWithoutRepeatsUpToTheMaximum)
{
    RecentFileHistory history(3);
    wxFileHistory& toolkit = history; // the toolkit holds it as its own type
    for (const char* file : { "/w/a.html", "/w/b.css", "/w/a.html", "/w/c.js", "/w/d.txt" })
        toolkit.AddFileToHistory(file);
    EXPECT_EQ(Files(toolkit), (std::vector<wxString> { "/w/d.txt", "/w/c.js", "/w/a.html" }));
    EXPECT_EQ(toolkit.GetMaxFiles(), 3);
    toolkit.RemoveFileFromHistory(1);
    toolkit.RemoveFileFromHistory(7); // an index past the end changes nothing
    EXPECT_EQ(Files(toolkit), (std::vector<wxString> { "/w/d.txt", "/w/a.html" }));
    EXPECT_EQ(toolkit.GetHistoryFile(5), wxString());
}

TEST(RecentFileHistory, StoresTheListAsNumberedFilesAndReadsItBack)
{
    nw::MemorySettingsStore store;
    store.Set(u"Recent File List", u"File4", nw::SettingValue { std::u16string(u"/old/stale.txt") });
    RecentFileHistory written(4);
    for (const char* file : { "/w/one.html", "/w/two.html" })
        written.AddFileToHistory(file);
    written.Save(store);
    EXPECT_EQ(nw::ReadString(store, u"Recent File List", u"File1", u""), u"/w/two.html");
    EXPECT_FALSE(store.GetString(u"Recent File List", u"File4").has_value())
        << "a longer earlier list is gone";

    RecentFileHistory read(4);
    read.Load(store);
    EXPECT_EQ(Files(read), (std::vector<wxString> { "/w/two.html", "/w/one.html" }));
}

} // namespace
