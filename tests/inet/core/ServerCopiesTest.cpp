// Telling whether a file changed on the server since its local copy was made.
#include "inet/core/ServerCopies.h"

#include <gtest/gtest.h>

namespace nw::inet
{
namespace
{

constexpr std::int64_t kNoon = 1797163200; // 2026-12-13 12:00:00 UTC

// seen is the record made at download time and now is what the server reports; in each ServerCopy,
// an empty size or time means the server did not say.
struct ChangeCase {
    const char* name;
    ServerCopy seen, now;
    bool changed;
};

const ChangeCase kChangeCases[] = {
    { "Unchanged", { true, 10, kNoon }, { true, 10, kNoon }, false },
    { "SizeDiffers", { true, 10, kNoon }, { true, 12, kNoon }, true },
    { "TimeDiffersWithTheSameSize", { true, 10, kNoon }, { true, 10, kNoon + 1 }, true },
    { "DeletedOnTheServer", { true, 10, kNoon }, { false, {}, {} }, true },
    { "CreatedOnTheServer", { false, {}, {} }, { true, 3, kNoon }, true },
    // A server without MDTM or SIZE gives no evidence either way.
    { "NoTimeFromTheServerNow", { true, 10, kNoon }, { true, 10, {} }, false },
    { "NoSizeWhenDownloaded", { true, {}, kNoon }, { true, 99, kNoon }, false },
    { "OnlyTheTimeKnownAndChanged", { true, {}, kNoon }, { true, {}, kNoon + 60 }, true },
};

class ServerCopyChangedTest : public testing::TestWithParam<ChangeCase>
{
};

TEST_P(ServerCopyChangedTest, Decides)
{
    // Size and time count only when they are known on both sides, while a change in existence
    // alone is enough for a created or deleted file.
    EXPECT_EQ(ServerCopyChanged(GetParam().seen, GetParam().now), GetParam().changed);
}

INSTANTIATE_TEST_SUITE_P(Rules, ServerCopyChangedTest, testing::ValuesIn(kChangeCases),
    [](const testing::TestParamInfo<ChangeCase>& row) { return std::string(row.param.name); });

TEST(ServerCopies, TheQuestionSaysWhatChanged)
{
    // 3725 seconds is 1 h 2 min 5 s, so the time moves from 12:00:00 to 13:02:05; when both fields
    // differ, both are listed and separated by a comma.
    EXPECT_EQ(DescribeServerCopyChange({ true, 10, kNoon }, { true, 12, kNoon + 3725 }),
        u"size 10 -> 12 bytes, last changed 2026-12-13 12:00:00 UTC -> 2026-12-13 13:02:05 UTC");
    // With an equal size only the time is named, and a time that moved back by 86400 seconds still
    // counts as a change.
    EXPECT_EQ(DescribeServerCopyChange({ true, 10, kNoon }, { true, 10, kNoon - 86400 }),
        u"last changed 2026-12-13 12:00:00 UTC -> 2026-12-12 12:00:00 UTC");
    EXPECT_EQ(DescribeServerCopyChange({ true, 10, kNoon }, { false, {}, {} }), u"deleted on the server");
}

TEST(ServerCopies, RememberedByAccountWithoutCaseAndByExactPath)
{
    // Records are keyed by account, compared without case, and by path, compared exactly.
    SeenServerCopies seen;
    seen.Remember(u"My Site", u"/www/a.html", { true, 5, kNoon });
    ASSERT_TRUE(seen.Find(u"MY SITE", u"/www/a.html"));
    EXPECT_EQ(seen.Find(u"my site", u"/www/a.html")->size, 5u);
    EXPECT_FALSE(seen.Find(u"My Site", u"/www/A.html")) << "server paths are case-sensitive";
    EXPECT_FALSE(seen.Find(u"Other", u"/www/a.html"));
    // Remembering under an existing key replaces the record, and Forget removes it whatever the
    // case of the account name.
    seen.Remember(u"my site", u"/www/a.html", { true, 7, kNoon });
    EXPECT_EQ(seen.Find(u"My Site", u"/www/a.html")->size, 7u) << "a later download replaces the record";
    seen.Forget(u"MY SITE", u"/www/a.html");
    EXPECT_FALSE(seen.Find(u"My Site", u"/www/a.html"));
}

} // namespace
} // namespace nw::inet
