// The 44-byte placement record: exact bytes, strict size, and the minimised-state rules.
#include "base/core/WindowPlacement.h"

#include <gtest/gtest.h>

namespace
{

using namespace nw;

TEST(WindowPlacement, EncodesTheRecordFieldByField)
{
    WindowPlacement p;
    p.flags = WindowPlacement::kFlagRestoreToMaximised;
    p.show = ShowState::Maximised;
    p.left = 10;
    p.top = 20;
    p.right = 810;
    p.bottom = 620;
    const Bytes expected
        = { 44, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
              0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 10, 0, 0, 0, 20, 0, 0, 0, 0x2A, 3, 0, 0, 0x6C, 2, 0, 0 };
    // Encoding must give exactly these 44 bytes, and decoding them must give back an equal record.
    EXPECT_EQ(EncodePlacement(p), expected);
    EXPECT_EQ(DecodePlacement(expected), p);
}

TEST(WindowPlacement, OnlyExactly44BytesAreAccepted)
{
    const Bytes good = EncodePlacement({});
    // Any size other than 44, whether shorter, longer or empty, makes decoding fail.
    for (std::size_t size : { 0u, 43u, 45u, 88u }) {
        Bytes b = good;
        b.resize(size, 0);
        EXPECT_FALSE(DecodePlacement(b)) << size;
    }
    Bytes wrongLength = good;
    // The size is right, but the record's leading length value no longer matches, so decoding
    // still fails.
    wrongLength[0] = 40;
    EXPECT_FALSE(DecodePlacement(wrongLength));
}

TEST(WindowPlacement, MinimisedIsStoredAsTheStateItWouldRestoreTo)
{
    WindowPlacement p;
    p.show = ShowState::Minimised;
    // A minimised window is stored as Normal, or as Maximised when the restore-to-maximised flag
    // is set.
    EXPECT_EQ(PlacementForStore(p).show, ShowState::Normal);
    p.flags = WindowPlacement::kFlagRestoreToMaximised;
    EXPECT_EQ(PlacementForStore(p).show, ShowState::Maximised);
    // Restoring never shows the window minimised: this record comes back Normal even though its
    // flag is set.
    EXPECT_EQ(PlacementForRestore(p).show, ShowState::Normal);

    MemorySettingsStore store;
    SavePlacement(store, u"Workspace", u"WPL", p);
    // The saved record comes back Maximised, the form PlacementForStore gives.
    EXPECT_EQ(LoadPlacement(store, u"Workspace", u"WPL")->show, ShowState::Maximised);
    store.Set(u"Workspace", u"WPL", Bytes(43, 0));
    // A stored value of the wrong size loads as nothing.
    EXPECT_FALSE(LoadPlacement(store, u"Workspace", u"WPL"));
}

} // namespace
