// Characters and entity names: the table, both look-ups with the Cyrillic code page rule, both
// conversions, and the Insert Entity tool's entries.
#include "html/core/Entities.h"

#include "HtmlTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace nw::html
{
namespace
{

using test::Show;

TEST(EntityTableTest, RowsInTheirFixedOrder)
{
    const auto table = EntityTable();
    ASSERT_EQ(table.size(), 103u);
    const EntityRow kMarkup[] = {
        { 0x22, u"&quot;" },
        { 0x26, u"&amp;" },
        { 0x27, u"&apos;" },
        { 0x3C, u"&lt;" },
        { 0x3E, u"&gt;" },
    };
    for (std::size_t i = 0; i < std::size(kMarkup); ++i) {
        EXPECT_EQ(table[i].code, kMarkup[i].code) << i;
        EXPECT_EQ(table[i].entity, kMarkup[i].entity) << i;
    }
    // The rest ascend through U+00A0..U+00FF; only the two aliases repeat a code, right after its
    // standard row.
    std::set<char16_t> codes;
    for (std::size_t i = 5; i < table.size(); ++i) {
        codes.insert(table[i].code);
        if (table[i].code == table[i - 1].code) {
            EXPECT_TRUE(table[i].entity == u"&die;" || table[i].entity == u"&hibar;")
                << Show(table[i].entity);
        } else if (i > 5) {
            EXPECT_EQ(table[i].code, table[i - 1].code + 1) << i;
        }
    }
    EXPECT_EQ(codes.size(), 96u);
    EXPECT_EQ(*codes.begin(), 0xA0);
    EXPECT_EQ(*codes.rbegin(), 0xFF);
    EXPECT_EQ(table[5].entity, u"&nbsp;");
    EXPECT_EQ(table.back().entity, u"&yuml;");
}

struct LookupCase {
    char16_t code;
    bool cyrillic;
    std::u16string_view entity; // empty: the character stays
};
constexpr LookupCase kLookups[] = {
    { 0xA8, false, u"&die;" }, // a later row of the same code wins
    { 0xAF, false, u"&hibar;" }, { 0xD7, false, u"&times;" }, { 0xC0, false, u"&Agrave;" },
    { 0xBF, true, u"&iquest;" }, // below 192 the Cyrillic code page converts as usual
    { 0xC0, true, u"" }, // from 192 on the table is not used with it
    { 0xFF, true, u"" }, { 0xA8, true, u"&die;" }, { 0x26, true, u"&amp;" }, { u'a', false, u"" },
    { 0x0100, false, u"" }, { 0x20AC, false, u"" }, // the euro sign is in the tool's list, not in the table
};
TEST(EntityForCharacterTest, LaterRowsWinAndTheCyrillicPageStopsAt192)
{
    for (const auto& c : kLookups)
        EXPECT_EQ(EntityForCharacter(c.code, c.cyrillic), c.entity)
            << std::hex << int(c.code) << " " << c.cyrillic;
}

TEST(CharacterForEntityTest, EveryRowExactlyAndNothingElse)
{
    for (const auto& row : EntityTable()) {
        const auto found = CharacterForEntity(row.entity);
        ASSERT_TRUE(found) << Show(row.entity);
        EXPECT_EQ(*found, row.code) << Show(row.entity);
    }
    for (const std::u16string_view unknown :
        { u"&COPY;", u"&copy", u"copy;", u"&#169;", u"&euro;", u"", u"&;" })
        EXPECT_FALSE(CharacterForEntity(unknown)) << Show(unknown);
}

struct ConversionCase {
    std::u16string_view input;
    bool cyrillic;
    std::u16string_view expected;
};
constexpr ConversionCase kToEntities[] = {
    { u"5 > 3 & ©", false, u"5 &gt; 3 &amp; &copy;" },
    { u"é", false, u"&eacute;" },
    { u"é", true, u"é" }, // the Cyrillic code page leaves its letters' codes alone
    { u"©", true, u"&copy;" },
    { u"<b>", false, u"&lt;b&gt;" }, // markup characters are converted too
    { u"\u00A8\u00AF", false, u"&die;&hibar;" },
    { u"it's \"x\"", false, u"it&apos;s &quot;x&quot;" },
    { u"привет €", false, u"привет €" },
    { u"", false, u"" },
};
TEST(CharactersToEntitiesTest, Cases)
{
    for (const auto& c : kToEntities)
        EXPECT_EQ(Show(CharactersToEntities(c.input, c.cyrillic)), Show(c.expected)) << Show(c.input);
}

constexpr ConversionCase kToCharacters[] = {
    { u"a&shy;b", false, u"ab" }, // the soft hyphen is dropped, not inserted
    { u"AT&T rocks;", false, u"AT&T rocks;" }, // "&T rocks;" is no entity: the "&" is copied
    { u"&COPY;", false, u"&COPY;" }, // names are case-sensitive
    { u"&apos;", false, u"'" },
    { u"&#169;", false, u"&#169;" }, // numeric references stay
    { u"&amp;lt;", false, u"&lt;" }, // one pass only
    { u"&x &amp;", false, u"&x &" }, // the first "&" fails, the scan goes on after it
    { u"&die;&hibar;&uml;", false, u"\u00A8\u00AF\u00A8" },
    { u"& no semicolon", false, u"& no semicolon" },
    { u"&&copy;", false, u"&©" },
    { u"&nbsp;&Eacute;&yuml;", false, u"\u00A0Éÿ" },
    { u"x&", false, u"x&" },
    { u"", false, u"" },
};
TEST(EntitiesToCharactersTest, Cases)
{
    for (const auto& c : kToCharacters)
        EXPECT_EQ(Show(EntitiesToCharacters(c.input)), Show(c.expected)) << Show(c.input);
}

TEST(EntitiesToCharactersTest, GivesBackWhatCharactersToEntitiesMade)
{
    std::u16string all;
    for (char16_t c = 1; c < 0x180; ++c)
        if (c != 0xAD) all += c; // the soft hyphen is dropped on the way back
    EXPECT_EQ(EntitiesToCharacters(CharactersToEntities(all, false)), all);
    EXPECT_EQ(EntitiesToCharacters(CharactersToEntities(all, true)), all);
}

TEST(EntityListTest, TheToolsEntriesInListOrder)
{
    const auto list = EntityListEntries();
    ASSERT_EQ(list.size(), 122u);
    struct At {
        std::size_t index;
        std::u16string_view glyph, entity;
    };
    const At kAt[] = {
        { 0, u"\"", u"&quot;" },
        { 3, u">", u"&gt;" },
        { 10, u"SPACE", u"&nbsp;" },
        { 16, u"€", u"&euro;" },
        { 19, u"×", u"&times;" },
        { 43, u"¿", u"&iquest;" },
        { 44, u"À", u"&Agrave;" },
        { 106, u"ÿ", u"&yuml;" },
        { 107, u"Œ", u"&OElig;" },
        { 121, u"‡", u"&Dagger;" },
    };
    for (const auto& a : kAt) {
        EXPECT_EQ(list[a.index].glyph, a.glyph) << a.index;
        EXPECT_EQ(list[a.index].entity, a.entity) << a.index;
    }
    std::set<std::u16string_view> entities;
    for (const auto& e : list) {
        EXPECT_TRUE(entities.insert(e.entity).second) << "twice: " << Show(e.entity);
        // An entity the table knows shows the table's character as its glyph.
        if (const auto c = CharacterForEntity(e.entity); c && *c != 0xA0) {
            EXPECT_EQ(e.glyph, std::u16string_view(&*c, 1)) << Show(e.entity);
        }
    }
    // From "&Agrave;" on the Latin-1 letters follow in code order, without "&times;".
    for (std::size_t i = 44; i < 107; ++i) {
        const auto c = CharacterForEntity(list[i].entity);
        ASSERT_TRUE(c) << i;
        EXPECT_EQ(*c, 0xC0 + (i - 44) + (i - 44 >= 0x17 ? 1 : 0)) << i;
    }
}

TEST(UsesCyrillicCodePageTest, ReadsTheAnsiCodePageSetting)
{
    MemorySettingsStore settings;
    EXPECT_FALSE(UsesCyrillicCodePage(settings));
    settings.Set(u"System", u"AnsiCodePage", 1251);
    EXPECT_TRUE(UsesCyrillicCodePage(settings));
    settings.Set(u"System", u"AnsiCodePage", 1252);
    EXPECT_FALSE(UsesCyrillicCodePage(settings));
}

} // namespace
} // namespace nw::html
