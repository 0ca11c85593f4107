// Typed settings: defaults for missing or mistyped values, case-insensitive names, silent write failures.
#include "base/core/Settings.h"

#include <gtest/gtest.h>

namespace
{

using namespace nw;

// Count defaults to 8; the string keys differ in default, empty against "fallback", so a missing
// value is seen to give the key's own default.
constexpr SettingKey<std::int32_t> kMruCount { u"Settings", u"MRUCount", 8 };
constexpr SettingKey<std::u16string_view> kBrowser { u"System", u"Mozilla", u"" };
constexpr SettingKey<std::u16string_view> kName { u"System", u"Name", u"fallback" };
const SettingKey<Bytes> kWpl { u"Workspace", u"WPL", {} };
// kWpl has an empty default and kSeeded a non-empty one, so the first test tells an empty default
// from a seeded one.
const SettingKey<Bytes> kSeeded { u"Workspace", u"Seeded", { 1, 2 } };

TEST(Settings, MissingValuesGiveTheKeysDefault)
{
    MemorySettingsStore store;
    EXPECT_EQ(Read(store, kMruCount), 8);
    EXPECT_EQ(Read(store, kBrowser), u"");
    EXPECT_EQ(Read(store, kName), u"fallback");
    EXPECT_TRUE(Read(store, kWpl).empty());
    EXPECT_EQ(Read(store, kSeeded), (Bytes { 1, 2 }));
}

TEST(Settings, ValuesOfAnotherTypeGiveTheDefault)
{
    MemorySettingsStore store;
    // Each value is stored under the right name but with the wrong type, so the string "12" still
    // reads as the default 8, not as 12.
    store.Set(u"Settings", u"MRUCount", std::u16string(u"12"));
    store.Set(u"System", u"Name", std::int32_t { 3 });
    store.Set(u"Workspace", u"WPL", std::u16string(u"not bytes"));
    EXPECT_EQ(Read(store, kMruCount), 8);
    EXPECT_EQ(Read(store, kName), u"fallback");
    EXPECT_TRUE(Read(store, kWpl).empty());
}

TEST(Settings, WrittenValuesReadBackWhateverTheCaseOfTheirNames)
{
    MemorySettingsStore store;
    Write(store, kMruCount, 4);
    Write(store, kName, u"x");
    Write(store, kWpl, Bytes { 0, 255 });
    // The section and name are asked for in another case than the key, so a match shows that
    // lookup ignores case; a miss would give the default 0.
    EXPECT_EQ(ReadInt(store, u"settings", u"mrucount", 0), 4);
    EXPECT_EQ(ReadString(store, u"SYSTEM", u"NAME", u""), u"x");
    EXPECT_EQ(Read(store, kWpl), (Bytes { 0, 255 }));
    // Names returns the spelling the value was written with, "Name", even though the section is
    // given as "system".
    EXPECT_EQ(store.Names(u"system"), std::vector<std::u16string> { u"Name" });
    store.Remove(u"System", u"name");
    EXPECT_EQ(Read(store, kName), u"fallback");
}

TEST(Settings, FailedWritesAreSilent)
{
    MemorySettingsStore store;
    // Write reports nothing here, so the only sign of the refused write is the default 8 read
    // back.
    store.SetReadOnly(true);
    Write(store, kMruCount, 4);
    EXPECT_EQ(Read(store, kMruCount), 8);
}

} // namespace
