// The wxConfig store writes a private file, keeps texts as written and reads typed values back.
#include "base/ui/WxSettingsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace
{

using namespace nw;
namespace fs = std::filesystem;

// Each test gets a fresh folder under the system temp directory, and the folder is removed with
// all its content afterwards.
class WxSettingsStoreTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string templ = (fs::temp_directory_path() / "nw-wxcfg-XXXXXX").string();
        // mkdtemp replaces the six X in the buffer, creates the folder and returns that same
        // buffer, which m_root copies.
        m_root = ::mkdtemp(templ.data());
    }
    void TearDown() override { fs::remove_all(m_root); }
    fs::path m_root;
};

TEST_F(WxSettingsStoreTest, ValuesSurviveReopeningAndTypesAreChecked)
{
    // Nothing here creates the sub folder, so opening the store has to make it.
    const fs::path ini = m_root / "sub" / "settings.ini";
    {
        // The store lives only in this block, so the file is checked and reopened after this store
        // is destroyed.
        auto store = ui::WxSettingsStore::OpenFile(ini);
        store->Set(u"Settings", u"MRUCount", std::int32_t { 12 });
        store->Set(u"Settings", u"Negative", std::int32_t { -1 });
        store->Set(u"System", u"Mozilla", std::u16string(u"/usr/bin/firefox %1 $HOME \u00e9"));
        store->Set(u"Workspace", u"WPL", Bytes { 0, 1, 2, 255 });
        store->Set(u"File Pairs", u"Entries", Bytes {});
    }
    struct stat st {
    };
    ASSERT_EQ(::stat(ini.c_str(), &st), 0);
    // Group and others get no access: only the owner's read and write bits remain.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    auto store = ui::WxSettingsStore::OpenFile(ini);
    // The key's third field is the default, returned when the value is missing or of another type.
    EXPECT_EQ(Read(*store, SettingKey<std::int32_t> { u"Settings", u"MRUCount", 8 }), 12);
    EXPECT_EQ(Read(*store, SettingKey<std::int32_t> { u"Settings", u"Negative", 8 }), -1);
    EXPECT_EQ(Read(*store, SettingKey<std::u16string_view> { u"System", u"Mozilla", u"" }),
        u"/usr/bin/firefox %1 $HOME \u00e9");
    EXPECT_EQ(Read(*store, SettingKey<Bytes> { u"Workspace", u"WPL", {} }), (Bytes { 0, 1, 2, 255 }));
    // A text is not a number: the integer read falls back to its default.
    EXPECT_EQ(Read(*store, SettingKey<std::int32_t> { u"System", u"Mozilla", 7 }), 7);
    EXPECT_EQ(Read(*store, SettingKey<std::int32_t> { u"System", u"Missing", 5 }), 5);
    EXPECT_TRUE(store->HasSection(u"Workspace"));
    EXPECT_FALSE(store->HasSection(u"Layout"));
    store->Remove(u"Settings", u"MRUCount");
    EXPECT_EQ(Read(*store, SettingKey<std::int32_t> { u"Settings", u"MRUCount", 8 }), 8);
    // Names lists the keys left in a section, here only Negative once MRUCount is removed.
    EXPECT_EQ(store->Names(u"Settings"), std::vector<std::u16string> { u"Negative" });
}

} // namespace
