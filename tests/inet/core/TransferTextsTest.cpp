// Progress texts, the tracker, remote paths and the upload planner.
#include "inet/core/RemotePath.h"
#include "inet/core/TransferProgress.h"
#include "inet/core/UploadPlan.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

namespace nw::inet
{
namespace
{

TEST(TransferTexts, Bytes)
{
    // Below 1024 the count is in plain bytes. KB with one decimal run up to 1048575, which rounds
    // to 1024.0, and MB with two decimals start at 1048576; 5 << 30 is 5120 MB and does not fit in
    // 32 bits.
    EXPECT_EQ(FormatBytes(1023), u"1023 Bytes");
    EXPECT_EQ(FormatBytes(1024), u"1.0 KB");
    EXPECT_EQ(FormatBytes(1048575), u"1024.0 KB");
    EXPECT_EQ(FormatBytes(1048576), u"1.00 MB");
    EXPECT_EQ(FormatBytes(5ull << 30), u"5120.00 MB"); // above 4 GiB
}

TEST(TransferTexts, RateAndTime)
{
    // The argument is KB per second. Below 1 it is shown in bytes (0.5 × 1024 = 512), below 10
    // with two decimals, and from 10 on as a whole number, so 12.4 gives 12.
    EXPECT_EQ(FormatRate(0.5), u"512 Bytes/Sec");
    EXPECT_EQ(FormatRate(2.5), u"2.50 KB/Sec");
    EXPECT_EQ(FormatRate(10.0), u"10 KB/Sec");
    EXPECT_EQ(FormatRate(12.4), u"12 KB/Sec");
    // Under a minute only seconds are shown, and whole minutes drop the seconds part.
    EXPECT_EQ(FormatTime(59), u"59 sec");
    EXPECT_EQ(FormatTime(120), u"2 min");
    EXPECT_EQ(FormatTime(61), u"1 min 1 sec");
    EXPECT_EQ(FormatPercentCaption(50, u"/www/a.html"), u"50% of /www/a.html Completed");
}

TEST(ProgressTrackerTest, PercentWhenItChangesRateAndTimeOncePerSecond)
{
    // The tracker starts at time 0 with a total of 1000 bytes; each Update passes the elapsed time
    // first and the bytes so far second.
    ProgressTracker t(0, 1000);
    // 400 of 1000 bytes gives 40 percent at once, but no rate yet, since only 10 has passed.
    auto u = t.Update(10, 400);
    EXPECT_EQ(u.percent, 40);
    EXPECT_FALSE(u.rate);
    // A percent comes back only when it changes; 401 of 1000 still rounds down to 40.
    EXPECT_FALSE(t.Update(20, 401).percent); // still 40
    u = t.Update(1500, 400);
    ASSERT_TRUE(u.rate);
    EXPECT_EQ(*u.rate, u"273 Bytes/Sec");
    ASSERT_TRUE(u.timeLeft);
    EXPECT_EQ(*u.timeLeft, u"2 sec (400 Bytes of 1000 Bytes copied)");
}

TEST(ProgressTrackerTest, UnknownSizeUpdatesOnlyTheRate)
{
    ProgressTracker t(0, std::nullopt);
    // Without a total there is no percent and no time left, but once 1001 has passed a rate is
    // still reported.
    const auto u = t.Update(1001, 5000);
    EXPECT_FALSE(u.percent);
    EXPECT_FALSE(u.timeLeft);
    EXPECT_TRUE(u.rate);
}

TEST(ProgressTrackerTest, LargeFilesNeedSixtyFourBits)
{
    const std::uint64_t size = 6ull << 30;
    ProgressTracker t(0, size);
    // size / 2 is 3 GiB, more than a 32-bit count holds, yet the percent still comes out as
    // exactly 50.
    EXPECT_EQ(t.Update(1, size / 2).percent, 50);
}

TEST(RemotePaths, CommandBreaksAreRefused)
{
    // A CR, LF or NUL would split the FTP command, so ServerPath refuses it. A relative path gains
    // a leading slash, and blanks are kept.
    EXPECT_FALSE(ServerPath(u"/a\r\nDELE x"));
    EXPECT_FALSE(ServerPath(std::u16string(u"/a\0b", 4)));
    EXPECT_EQ(ServerPath(u"www/a b.html"), "/www/a b.html");
}

TEST(RemotePaths, AddressPathKeepsSpecialCharactersInTheName)
{
    // The leading slash is written as %2F so the path starts at the server root; blank, ';', '=',
    // '?' and '#' inside names are escaped as well.
    EXPECT_EQ(AddressPathOf("/www/a b;type=a?#.html"), "/%2Fwww/a%20b%3Btype%3Da%3F%23.html");
    EXPECT_EQ(AddressPathOf("/"), "/%2F");
}

TEST(RemotePaths, FolderComponents)
{
    // Leading blanks are trimmed, both slash kinds split the path, and empty parts are dropped, so
    // "//" gives no components.
    EXPECT_EQ(RemoteDirComponents(u"  a\\b/c"), (std::vector<std::u16string> { u"a", u"b", u"c" }));
    EXPECT_TRUE(RemoteDirComponents(u"//").empty());
}

TEST(RemotePaths, FtpAddresses)
{
    // The scheme matches without case, the account is taken from inside the angle brackets, and
    // the path is percent-decoded. An escaped CR LF makes the address invalid.
    const auto a = ParseFtpAddress(u"FTP://<My Site>/www/a%20b.html");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->account, u"My Site");
    EXPECT_EQ(a->path, u"/www/a b.html");
    EXPECT_FALSE(ParseFtpAddress(u"ftp://site/a%0D%0ADELE%20x"));
    EXPECT_FALSE(ParseFtpAddress(u"http://site/a"));
}

struct CrLfCase {
    std::vector<std::string> chunks;
    std::string expected;
};

TEST(AsciiUpload, CrLfBecomesLfAcrossChunks)
{
    const CrLfCase cases[] = {
        { { "l1\r\nl2\r\n" }, "l1\nl2\n" },
        { { "l1\r", "\nl2" }, "l1\nl2" }, // the pair split between two reads
        { { "a\rb\r" }, "a\rb\r" }, // a lone CR stays
        { { "a\n\n" }, "a\n\n" },
    };
    for (const auto& c : cases) {
        // Each case gets a fresh converter. A CR at the end of one chunk is held until the next
        // chunk shows whether LF follows, and Finish writes out a CR that is still held.
        CrLfToLf converter;
        std::string out;
        for (const auto& chunk : c.chunks)
            converter.Convert(chunk, out);
        converter.Finish(out);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(UploadPlanner, FolderAsUnitWithSubfolders)
{
    testsupport::TempFolder tmp;
    const auto site = tmp.Path() / "site";
    std::filesystem::create_directories(site / "img");
    std::filesystem::create_directories(site / "empty");
    testsupport::Put(site / "x.html", "x");
    testsupport::Put(site / "img" / "y.png", "y");
    // The target's trailing slash and blank are trimmed to "target"; the two flags are
    // folderAsUnit and uploadSubfolders, which the later steps switch off.
    UploadRequest request { { MakeFolderPattern(site) }, u"target/ ", true, true };
    // The empty folder yields no job, the top-level file comes before the subfolder's file, and
    // the last job field is true for jobs made from a folder pattern.
    auto jobs = PlanMultipleUpload(request);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0], (UploadJob { site / "x.html", u"target/site/x.html", u"target/site", true }));
    EXPECT_EQ(
        jobs[1], (UploadJob { site / "img" / "y.png", u"target/site/img/y.png", u"target/site/img", true }));
    // Without folderAsUnit the folder's own name "site" is left out of the remote paths.
    request.folderAsUnit = false;
    jobs = PlanMultipleUpload(request);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].remotePath, u"target/x.html");
    EXPECT_EQ(jobs[1].remotePath, u"target/img/y.png");
    request.uploadSubfolders = false;
    // Without subfolders only x.html at the top of the folder is planned.
    EXPECT_EQ(PlanMultipleUpload(request).size(), 1u);
}

TEST(UploadPlanner, PlainFilesGoStraightIntoTheTarget)
{
    // The empty pattern is skipped, each plain file keeps its name directly in the target, and the
    // folder-pattern field is false.
    const UploadRequest request { { u"/d/a.html", u"", u"/d/b.css" }, u"www", true, true };
    const auto jobs = PlanMultipleUpload(request);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[1], (UploadJob { "/d/b.css", u"www/b.css", u"www", false }));
}

} // namespace
} // namespace nw::inet
