// The outside-change check on activation: one question per change, DF_RELOADING around it, Reload's rule.
#include "documents/core/OutsideChange.h"

#include "documents/DocumentTestSupport.h"
#include "documents/core/DocumentState.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{

using namespace nw;
using namespace nw::documents;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Fixture holding one document's file, its watch and its flag word, so each test drives OnActivate
// and OnAnswer against a real file whose write time it can move.
class OutsideChangeTest : public test::DocumentFolderTest
{
protected:
    // Every test starts from page.html already opened, so the watch holds the file's current write
    // time and the flags are clear.
    void SetUp() override
    {
        DocumentFolderTest::SetUp();
        Open("page.html");
    }
    // A document freshly opened from a new file.
    void Open(const char* name)
    {
        m_file = m_root / name;
        test::Put(m_file, "<p>one</p>");
        // Resetting the watch before recording drops whatever an earlier Open in the same test
        // left, since QuietCases opens several files in turn.
        m_watch = {};
        m_watch.Record(LastWriteTimeOf(m_file));
        // Clearing the flags here keeps a DF_RELOADING from a previous case from silencing the
        // next one.
        m_flags = 0;
    }
    // Moves the write time relative to its current value, so a test can make a change without
    // rewriting the content; a negative shift makes the file look older.
    void ShiftFileTime(std::chrono::seconds by)
    {
        fs::last_write_time(m_file, fs::last_write_time(m_file) + by);
    }
    // Reads the file's write time fresh on each call; OnActivate may change the flag word it is
    // given, which is why the tests check DF_RELOADING after it.
    OutsideChangeCheck Activate() { return m_watch.OnActivate(m_flags, m_file, LastWriteTimeOf(m_file)); }

    fs::path m_file;
    OutsideChangeWatch m_watch;
    std::uint32_t m_flags = 0;
};

TEST_F(OutsideChangeTest, AsksOncePerChangeAndNoKeepsTheText)
{
    // Nothing changed since Open, so the first activation stays quiet.
    EXPECT_FALSE(Activate().ask);

    ShiftFileTime(5s);
    const auto check = Activate();
    ASSERT_TRUE(check.ask);
    EXPECT_EQ(check.question,
        u"The file 'page.html' has been modified outside the editor.\nDo you want to reload it "
        u"and lose all the changes made since the last save?");
    // Asking sets DF_RELOADING, and that flag is what keeps the next activation quiet while the
    // question is up.
    EXPECT_TRUE(HasFlag(m_flags, DF_RELOADING));
    // The box itself re-activates the frame: no second question while it is up.
    EXPECT_FALSE(Activate().ask);

    // Answering no returns false, meaning no reload, and clears DF_RELOADING again.
    EXPECT_FALSE(m_watch.OnAnswer(m_flags, false));
    EXPECT_FALSE(HasFlag(m_flags, DF_RELOADING));
    // No took the new time: quiet until the file changes again.
    EXPECT_FALSE(Activate().ask);
    // A second five-second shift is a new change, and this time yes makes OnAnswer return true.
    ShiftFileTime(5s);
    EXPECT_TRUE(Activate().ask);
    EXPECT_TRUE(m_watch.OnAnswer(m_flags, true));
}

TEST_F(OutsideChangeTest, QuietCases)
{
    // Each case is one reason OnActivate stays quiet although the file time has moved; the case
    // name doubles as the name of the file opened.
    struct Case {
        const char* name;
        bool reloading;
        bool fileGone;
        bool recorded;
    };
    const Case cases[] = {
        { "a reload is running", true, false, true },
        { "the file is gone", false, true, true },
        { "nothing recorded yet", false, false, false },
    };
    for (const auto& c : cases) {
        Open(c.name);
        // Recording nullopt replaces the time Open recorded, leaving the watch nothing to compare
        // against.
        if (!c.recorded) m_watch.Record(std::nullopt);
        ShiftFileTime(5s);
        // The file is removed after the shift, so its time did move before it vanished.
        if (c.fileGone) fs::remove(m_file);
        m_flags = c.reloading ? std::uint32_t { DF_RELOADING } : 0u;
        EXPECT_FALSE(Activate().ask) << c.name;
        // A quiet activation leaves the flag as it went in: it neither sets DF_RELOADING nor
        // clears one already set.
        EXPECT_EQ(HasFlag(m_flags, DF_RELOADING), c.reloading) << c.name;
    }
    // While a reload ran the time was not taken, so the change is still found afterwards.
    Open("reloaded");
    ShiftFileTime(5s);
    m_flags = DF_RELOADING;
    EXPECT_FALSE(Activate().ask);
    m_flags = 0;
    EXPECT_TRUE(Activate().ask);
}

TEST_F(OutsideChangeTest, AFileRestoredWithAnOlderTimeCounts)
{
    // An hour backwards still differs from the recorded time, so any difference counts as a
    // change, not only a newer time.
    ShiftFileTime(-3600s);
    EXPECT_TRUE(Activate().ask);
}

TEST(ReloadCommand, EnabledForFilesAndRemoteCopies)
{
    struct Case {
        const char* name;
        DocumentPath path;
        std::uint32_t flags;
        bool enabled;
    };
    // As the cases show, a local document needs only a path, while a remote one needs either a
    // local copy or DF_NOT_LOADED to be reloadable.
    const Case cases[] = {
        { "local file", { u"", "/w/a.html", false }, 0, true },
        { "untitled", { u"", "", false }, 0, false },
        { "remote with a local copy", { u"ftp://h/a.html", "/tmp/a.html", true }, 0, true },
        { "remote placeholder", { u"ftp://h/a.html", "", true }, DF_NOT_LOADED, true },
        { "remote without a copy", { u"ftp://h/a.html", "", true }, 0, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsReloadEnabled(c.path, c.flags), c.enabled) << c.name;
}

} // namespace
