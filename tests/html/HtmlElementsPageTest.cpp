// The "HTML Elements" page model: its lines, the line it opens at, edits and Apply.
#include "html/core/HtmlElementsPage.h"

#include "HtmlTestSupport.h"

#include <gtest/gtest.h>

namespace nw::html
{
namespace
{

class HtmlElementsPageTest : public testing::Test
{
protected:
    // The store and page are built with the fixture, before SetUp writes the file.
    void SetUp() override
    {
        // Keys come in mixed case, and the C++ "\\r" puts a backslash and r into the file, which
        // FieldsFor(1) shows back unchanged.
        test::WriteFile(file,
            "[b]\nOpenTag=<strong>\nCloseTag=</strong>\n[INPUT.TEXT]\nOpenTag=<input>\\r\n"
            "[input.select.list]\nOpenTag=<select>\n");
    }
    test::TempFolder dir;
    std::filesystem::path file = dir.Path() / "Tags.dat";
    TagDefinitionStore store { file };
    HtmlElementsPage page { store };
};

TEST_F(HtmlElementsPageTest, ListsKeysInFileOrderAndShowsTextsAsStored)
{
    // Lines upper-case the keys and keep file order; a line past the end gives an empty pair.
    EXPECT_EQ(page.Lines(), (std::vector<std::u16string> { u"B", u"INPUT.TEXT", u"INPUT.SELECT.LIST" }));
    EXPECT_EQ(page.FieldsFor(1), (TagPair { u"<input>\\r", u"" }));
    EXPECT_EQ(page.FieldsFor(9), TagPair {});
}

TEST_F(HtmlElementsPageTest, OpensAtThePreselectedKey)
{
    struct Case {
        std::u16string_view preselection;
        std::size_t line;
    };
    for (const auto& c : { Case { u"", 0 }, Case { u"keyINPUT.SELECT.LIST", 2 }, Case { u"keyinput.t", 1 },
             Case { u"key", 0 }, Case { u"keyNONE", 0 }, Case { u"INPUT.TEXT", 0 } }) {
        page.SetPreselection(std::u16string(c.preselection));
        EXPECT_EQ(page.InitialLine(), c.line) << test::Show(c.preselection);
    }
    TagDefinitionStore none;
    EXPECT_FALSE(HtmlElementsPage(none).InitialLine());
}

TEST_F(HtmlElementsPageTest, EditsAreUsedAtOnceAndApplyWritesThem)
{
    page.SetPreselection(u"keyB");
    // StoreFields changes the store at once; Apply then writes the file and clears the
    // preselection, and a fresh store read from the file confirms it.
    page.StoreFields(0, u"<b class=x>", u"</b>");
    EXPECT_EQ(store.Lookup(u"B", TagCase::Lower), (TagPair { u"<b class=x>", u"</b>" }));
    std::error_code error;
    ASSERT_TRUE(page.Apply(error)) << error.message();
    EXPECT_TRUE(page.Preselection().empty());
    TagDefinitionStore reread(file);
    EXPECT_EQ(reread.Lookup(u"B", TagCase::Lower), (TagPair { u"<b class=x>", u"</b>" }));
}

} // namespace
} // namespace nw::html
