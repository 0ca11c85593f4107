// Readings of the document's settings that hold hand-edited values within what works.
#include "documents/core/DocumentSettings.h"

#include <gtest/gtest.h>

namespace
{

using namespace nw;
using namespace nw::documents;

// Stored megabytes from 1 to 2047 are kept and shifted left by 20 into bytes (200 gives 200 ×
// 1048576); a missing value, zero, a negative or 4096 all give the 50 MB default.
TEST(DocumentSettings, LargeFileThresholdInMegabytesWithinRange)
{
    struct Case {
        std::optional<std::int32_t> stored;
        std::uint64_t bytes;
    };
    const Case cases[] = {
        { std::nullopt, 50ull << 20 },
        { 1, 1ull << 20 },
        { 200, 200ull << 20 },
        { 2047, 2047ull << 20 },
        { 0, 50ull << 20 },
        { -5, 50ull << 20 },
        { 4096, 50ull << 20 },
    };
    // Each case gets a fresh store so one stored value can't carry into the next.
    for (const auto& c : cases) {
        MemorySettingsStore store;
        if (c.stored) Write(store, keys::LargeFileThreshold, *c.stored);
        EXPECT_EQ(ReadLargeFileThreshold(store), c.bytes) << c.stored.value_or(-999);
    }
    // The comparison is strict: a size equal to the threshold is not large, one byte more is.
    EXPECT_FALSE(IsLargeFile(50ull << 20, 50ull << 20));
    EXPECT_TRUE(IsLargeFile((50ull << 20) + 1, 50ull << 20));
}

TEST(DocumentSettings, AnsiCodePageFallsBackToWindows1252)
{
    MemorySettingsStore store;
    EXPECT_EQ(ReadAnsiCodePage(store), CodePage::Windows1252);
    Write(store, keys::AnsiCodePage, 1251);
    EXPECT_EQ(ReadAnsiCodePage(store), CodePage::Windows1251);
    // 437 is not taken, so the reading falls back to 1252 as if nothing were stored.
    Write(store, keys::AnsiCodePage, 437);
    EXPECT_EQ(ReadAnsiCodePage(store), CodePage::Windows1252);
}

} // namespace
