// The outline pane's decisions: images by kind, update delays by size, the options check, the shown
// text, the line map (also while lines come and go after a parse) and where going to an entry lands.
#include "documents/core/OutlineView.h"

#include "base/core/Settings.h"

#include <gtest/gtest.h>

namespace nw::documents
{
namespace
{

struct ImageCase {
    std::int32_t kind, variant;
    std::optional<int> image;
};
const ImageCase kImageCases[] = {
    { 4, 2, 2 },
    { 5, 0, 0 },
    { 6, 0, 8 },
    { 7, 1, 13 },
    { 8, 3, 19 },
    { 9, 0, 20 },
    { 10, 2, 26 },
    { 11, 3, 31 },
    { 0, 3, 35 },
    { 3, 0, 32 },
    { 106, 3, 36 },
    { 121, 0, 51 },
    { 12, 0, std::nullopt },
    { 13, 0, std::nullopt },
    { 105, 0, std::nullopt },
    { 122, 0, std::nullopt },
    { -1, 0, std::nullopt },
};
TEST(OutlineImage, ByKindAndVariant)
{
    for (const auto& c : kImageCases) {
        EXPECT_EQ(OutlineImage(c.kind, c.variant), c.image) << c.kind << "/" << c.variant;
        if (const auto image = OutlineImage(c.kind, c.variant)) {
            EXPECT_LT(*image, kOutlineImageCount);
        }
    }
}

struct DelayCase {
    bool visible;
    std::uint64_t length;
    bool manual;
    std::optional<std::uint32_t> delay;
};
const DelayCase kDelayCases[] = {
    { true, 1, false, 2000 },
    { true, 250 * 1024 - 1, false, 2000 },
    { true, 250 * 1024, false, 4000 },
    { true, 300 * 1024, false, 4000 },
    { true, 500 * 1024 - 1, false, 4000 },
    { true, 500 * 1024, false, std::nullopt },
    { true, 600 * 1024, false, std::nullopt },
    { true, 0, false, std::nullopt },
    { false, 10, false, std::nullopt },
    { true, 10, true, std::nullopt },
};
TEST(OutlineUpdateDelay, GrowsWithTheDocumentAndStopsAtTheSecondThreshold)
{
    for (const auto& c : kDelayCases) {
        OutlineOptions options;
        options.manualUpdate = c.manual;
        EXPECT_EQ(OutlineUpdateDelay(c.visible, c.length, options), c.delay) << c.length;
    }
}

// Where the size in bytes stands in for the character count, every count those bytes can hold (one to four
// bytes a character) gets the delay the size gets; in between, the characters must be counted.
TEST(OutlineLengthFromBytes, StandsInForTheCountOnlyWhereEveryCountGivesTheSameDelay)
{
    struct Case {
        std::uint32_t threshold1, threshold2;
        std::uint64_t bytes;
        bool counted;
    };
    const Case cases[] = {
        { 250, 500, 100 * 1024, false },
        { 250, 500, 250 * 1024 - 1, false },
        { 250, 500, 250 * 1024, true },
        { 250, 500, 2000 * 1024 - 1, true },
        { 250, 500, 2000 * 1024, false },
        { 250, 500, 100ull << 20, false },
        { 800, 500, 2000 * 1024, true }, // a first threshold above the second
        { 800, 500, 3200 * 1024, false },
    };
    for (const auto& c : cases) {
        OutlineOptions options;
        options.threshold1 = c.threshold1;
        options.threshold2 = c.threshold2;
        const auto length = OutlineLengthFromBytes(c.bytes, options);
        EXPECT_EQ(!length, c.counted) << c.bytes;
        if (!length) continue;
        for (const std::uint64_t characters : { c.bytes, (c.bytes + 3) / 4 })
            EXPECT_EQ(
                OutlineUpdateDelay(true, *length, options), OutlineUpdateDelay(true, characters, options))
                << c.bytes << " bytes, " << characters << " characters";
    }
}

TEST(OutlineOptions, DefaultsWhenNothingIsStoredAndRoundTrip)
{
    MemorySettingsStore settings;
    EXPECT_EQ(ReadOutlineOptions(settings), OutlineOptions {});
    OutlineOptions changed;
    changed.singleClick = false;
    changed.background = kOutlineDefaultColour; // does not fit a signed value: it must survive the store
    changed.interval2 = 9000;
    changed.manualUpdate = true;
    WriteOutlineOptions(settings, changed);
    EXPECT_EQ(ReadOutlineOptions(settings), changed);
}

struct CheckCase {
    const char* name;
    std::uint32_t i1, i2, t1, t2, t3;
    std::optional<int> control;
};
const CheckCase kCheckCases[] = {
    { "Defaults", 2000, 4000, 250, 500, 600, std::nullopt },
    { "EqualValues", 2000, 2000, 250, 250, 250, std::nullopt },
    { "SecondIntervalBelowFirst", 2000, 1000, 250, 500, 600, outline_control::Interval1 },
    { "ZeroInterval", 0, 4000, 250, 500, 600, outline_control::Interval1 },
    { "ZeroFirstThreshold", 2000, 4000, 0, 500, 600, outline_control::Threshold1 },
    { "SecondThresholdBelowFirst", 2000, 4000, 250, 200, 600, outline_control::Threshold1 },
    { "ThirdBelowFirst", 2000, 4000, 250, 500, 100, outline_control::Threshold2 },
    { "SecondAboveThird", 2000, 4000, 250, 700, 600, outline_control::Threshold3 },
    { "IntervalCheckedBeforeThresholds", 2000, 1000, 0, 0, 0, outline_control::Interval1 },
};
TEST(OutlineOptions, CheckNamesTheFirstFailingBox)
{
    for (const auto& c : kCheckCases) {
        OutlineOptions o;
        o.interval1 = c.i1;
        o.interval2 = c.i2;
        o.threshold1 = c.t1;
        o.threshold2 = c.t2;
        o.threshold3 = c.t3;
        EXPECT_EQ(CheckOutlineOptions(o), c.control) << c.name;
    }
}

TEST(OutlineText, MarksRemovedAndExtraPartAsItsOwnRun)
{
    EXPECT_EQ(OutlineDisplayText(u"div\u0001 Hello\u0002"), u"div Hello");
    EXPECT_EQ(OutlineTextRuns(u"f\u0001(a, b)\u0002"),
        (std::vector<OutlineTextRun> { { u"f", false }, { u"(a, b)", true } }));
    EXPECT_EQ(OutlineTextRuns(u"plain"), (std::vector<OutlineTextRun> { { u"plain", false } }));
    EXPECT_EQ(OutlineDisplayText(std::u16string(3000, u'x')).size(), 1024u);
}

OutlineNode Entry(std::int32_t kind, std::u16string name, std::int32_t line, std::int32_t column)
{
    OutlineNode node;
    node.kind = kind;
    node.name = std::move(name);
    node.line = line;
    node.column = column;
    return node;
}

// root(13) -> A (line 3) -> child C (line 3); B (line 7)
OutlineTree SampleTree(std::int32_t rootKind = kHiddenRootKind)
{
    OutlineTree tree;
    tree.Add(-1, Entry(rootKind, u"", 1, 1));
    const auto a = tree.Add(0, Entry(0, u"A", 3, 5));
    tree.Add(a, Entry(0, u"C", 3, 9));
    tree.Add(0, Entry(0, u"B", 7, 1));
    return tree;
}

TEST(OutlineTopEntries, HiddenRootShowsItsChildren)
{
    EXPECT_EQ(OutlineTopEntries(SampleTree()), (std::vector<std::int32_t> { 1, 3 }));
    EXPECT_EQ(OutlineTopEntries(SampleTree(0)), (std::vector<std::int32_t> { 0 }));
    EXPECT_TRUE(OutlineTopEntries(OutlineTree {}).empty());
}

TEST(OutlineLineMap, LinesBeforeTheFirstEntryHaveNoneAndLaterEntriesWin)
{
    OutlineLineMap map;
    map.Build(SampleTree(), 10);
    const std::int32_t expected[] = { -1, -1, 2, 2, 2, 2, 3, 3, 3, 3 };
    for (std::int32_t line = 0; line < 10; ++line)
        EXPECT_EQ(map.EntryAt(line), expected[line]) << line;
}

TEST(OutlineLineMap, StaysValidWhenTheDocumentGrowsAfterTheParse)
{
    OutlineLineMap map;
    map.Build(SampleTree(), 10);
    // Typing beyond the lines the parse saw: the last entry, never a read past the map.
    EXPECT_EQ(map.EntryAt(500), 3);
    // Five lines added after line 3 (0-based) belong to A's child; B moves down by five.
    map.LinesAdded(3, 5);
    EXPECT_EQ(map.Size(), 15u);
    EXPECT_EQ(map.EntryAt(8), 2);
    EXPECT_EQ(map.EntryAt(11), 3);
    EXPECT_EQ(map.EntryAt(1), -1);
    map.LinesRemoved(3, 5);
    EXPECT_EQ(map.EntryAt(6), 3);
    EXPECT_EQ(map.EntryAt(5), 2);
    // Removing more than there is, or adding at a line beyond the map, stays inside it.
    map.LinesRemoved(8, 100);
    EXPECT_EQ(map.Size(), 9u);
    map.LinesAdded(100, 2);
    EXPECT_EQ(map.Size(), 11u);
    EXPECT_EQ(map.EntryAt(10), 3);
}

TEST(OutlineLineMap, EntriesBeyondTheLineCountGoToTheLastLine)
{
    OutlineLineMap map;
    map.Build(SampleTree(), 4); // B's line 7 is past the end: it lands on the last line
    EXPECT_EQ(map.EntryAt(3), 3);
    EXPECT_EQ(map.EntryAt(2), 2);
    OutlineLineMap empty;
    EXPECT_EQ(empty.EntryAt(0), -1);
}

TEST(OutlineGoto, PlaceIsZeroBasedAndHeldToTheDocument)
{
    const OutlineNode entry = Entry(0, u"", 7, 3);
    EXPECT_EQ(OutlineGotoPlace(entry, 10), (OutlinePlace { 6, 2 }));
    EXPECT_EQ(OutlineGotoPlace(entry, 4), (OutlinePlace { 3, 2 }));
    EXPECT_EQ(OutlineGotoPlace(Entry(0, u"", 0, 0), 10), (OutlinePlace { 0, 0 }));
}

TEST(OutlineGoto, DoubleClickSelectsUpToTheLineAboveTheNextSibling)
{
    const auto tree = SampleTree();
    EXPECT_EQ(OutlineEntryLines(tree, 1, 10), (OutlineLineRange { 2, 5 }));
    EXPECT_EQ(OutlineEntryLines(tree, 3, 10), std::nullopt); // no next sibling
    EXPECT_EQ(OutlineEntryLines(tree, 2, 10), std::nullopt);
    EXPECT_EQ(OutlineEntryLines(tree, 99, 10), std::nullopt);
}

} // namespace
} // namespace nw::documents
