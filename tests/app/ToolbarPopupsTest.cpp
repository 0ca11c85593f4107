// The editor-font button's list: which fonts it offers, in which order, and which one is checked.
#include "app/core/ToolbarPopups.h"

#include <gtest/gtest.h>

namespace
{

using namespace nw::app;

// One case: the stored face, the installed fixed-width faces, and the entries the button should
// list.
struct FontCase {
    const char* what;
    std::u16string current;
    std::vector<std::u16string> installed;
    // the entries' texts; the checked one starts with '*'
    std::vector<std::u16string> shown;
};

// The default entry always comes first. Installed faces follow in case-insensitive order, with
// exact duplicates dropped but case variants kept, up to six entries. A stored face that would be
// left out takes the last place.
const FontCase kFontCases[] = {
    { "nothing stored: the default font is checked", u"", { u"Noto Mono", u"Courier" },
        { u"*Mono", u"Courier", u"Noto Mono" } },
    { "the default's own face is the default entry", u"Mono", { u"Mono", u"Courier" },
        { u"*Mono", u"Courier" } },
    { "alphabetical without regard to case, duplicates once", u"courier",
        { u"liberation mono", u"Courier", u"courier", u"Courier" },
        { u"Mono", u"Courier", u"*courier", u"liberation mono" } },
    { "at most six entries", u"", { u"F1", u"F2", u"F3", u"F4", u"F5", u"F6", u"F7" },
        { u"*Mono", u"F1", u"F2", u"F3", u"F4", u"F5" } },
    { "a configured face the list would leave out takes the last place", u"F7",
        { u"F1", u"F2", u"F3", u"F4", u"F5", u"F6", u"F7" },
        { u"Mono", u"F1", u"F2", u"F3", u"F4", u"*F7" } },
    { "a configured face that is not installed is still offered", u"Gone", { u"F1" },
        { u"Mono", u"F1", u"*Gone" } },
    { "no fixed-width faces at all", u"", {}, { u"*Mono" } },
};

class EditorFontMenuTest : public testing::TestWithParam<FontCase>
{
};

TEST_P(EditorFontMenuTest, Lists)
{
    const auto& c = GetParam();
    // "Mono" is the default face for every case.
    const auto items = EditorFontMenu(c.current, u"Mono", c.installed);
    std::vector<std::u16string> shown;
    // Ids must run consecutively from kFirstUserFontItem.
    int id = kFirstUserFontItem;
    for (const auto& item : items) {
        shown.push_back(item.text);
        if (item.checked) shown.back().insert(shown.back().begin(), u'*');
        EXPECT_EQ(item.id, id++) << c.what;
        EXPECT_EQ(item.face.empty(), item.text == u"Mono") << c.what; // the default entry stores no face
    }
    EXPECT_EQ(shown, c.shown) << c.what;
    // Every case yields at least the default entry, so back() is valid. The last id must stay
    // below the configure item.
    EXPECT_LT(items.back().id, kConfigureFontsItem) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Rules, EditorFontMenuTest, testing::ValuesIn(kFontCases));

} // namespace
