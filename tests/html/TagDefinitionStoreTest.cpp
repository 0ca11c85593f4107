// The tag definitions: escapes, the empty-element list, loading, look-up, saving and seeding.
#include "html/core/TagDefinitionStore.h"

#include "HtmlTestSupport.h"

#include <gtest/gtest.h>

namespace nw::html
{
namespace
{

using test::Show;

// A value as it appears in the file, and the text it decodes to.
struct EscapeCase {
    std::u16string_view stored, decoded;
};
// Only lowercase \r, \t and \s decode, to CR, tab and space. \n, a doubled backslash, the
// uppercase letters and a trailing lone backslash are all left as written.
const EscapeCase kEscapeCases[] = {
    { u"<p>\\r", u"<p>\r" }, // one CR, no LF
    { u"\\t<li>", u"\t<li>" },
    { u"\\s<b>\\s", u" <b> " },
    { u"a\\nb\\\\", u"a\\nb\\\\" }, // other escapes and backslashes stay as written
    { u"\\R\\T", u"\\R\\T" }, // upper case letters are no escapes
    { u"end\\", u"end\\" },
};
TEST(TagEscapesTest, DecodeTheThreeEscapes)
{
    for (const auto& c : kEscapeCases)
        EXPECT_EQ(DecodeTagEscapes(c.stored), c.decoded) << Show(c.stored);
}

TEST(TagEscapesTest, LineBreaksAreSavedAsCrEscapes)
{
    // CR LF, a lone LF and a lone CR each become one \r escape; the tab is left as a real tab.
    EXPECT_EQ(EscapeLineBreaks(u"<p>\r\n\t<b>\n</b>\r"), u"<p>\\r\t<b>\\r</b>\\r");
    // A lone CR survives the round trip. CR LF does not, because it comes back as one CR.
    EXPECT_EQ(DecodeTagEscapes(EscapeLineBreaks(u"a\rb")), u"a\rb");
}

TEST(XhtmlEmptyElementsTest, DefaultListHoldsTheVoidElements)
{
    const XhtmlEmptyElements list;
    // The twelve default names are matched in any letter case.
    for (const auto* name : { u"area", u"base", u"basefont", u"br", u"col", u"frame", u"hr", u"img", u"input",
             u"link", u"meta", u"param", u"BR", u"Img" })
        EXPECT_TRUE(list.Contains(name)) << Show(name);
    // wbr is not in the list, and neither the empty name nor a longer name that starts with an
    // entry ("brx") matches.
    for (const auto* name : { u"b", u"p", u"wbr", u"", u"brx" })
        EXPECT_FALSE(list.Contains(name)) << Show(name);
}

// Regression: the list was sorted by raw character codes but searched without regard to case, so in
// "BR,hr,Img" the search for "hr" went the wrong way at "Img" and missed it.
TEST(XhtmlEmptyElementsTest, IsXhtmlEmptyElementFindsEveryEntryOfAMixedCaseList)
{
    const XhtmlEmptyElements list(u"BR,hr,Img,Zeta,area,Col,META");
    for (const auto* name : { u"br", u"hr", u"img", u"zeta", u"AREA", u"col", u"meta", u"Hr" })
        EXPECT_TRUE(list.Contains(name)) << Show(name);
    EXPECT_FALSE(list.Contains(u"link"));
}

TEST(XhtmlEmptyElementsTest, PiecesAreKeptAsWrittenExceptDotPieces)
{
    // Pieces are split at commas and not trimmed. A piece starting with a dot is stored with a
    // leading "*", and the empty piece between the two commas is dropped.
    const XhtmlEmptyElements list(u"br, hr,.gif,,img");
    EXPECT_TRUE(list.Contains(u"br"));
    EXPECT_FALSE(list.Contains(u"hr")); // the piece is " hr": no trimming
    EXPECT_TRUE(list.Contains(u" hr"));
    EXPECT_TRUE(list.Contains(u"*.gif"));
    EXPECT_FALSE(list.Contains(u".gif"));
    // An empty piece never makes a closing tag (whose name is empty) an empty element.
    EXPECT_FALSE(list.Contains(u""));
    // Joined lists the pieces sorted by character code: the blank before "hr" (0x20) sorts before
    // "*" (0x2A), which sorts before the letters.
    EXPECT_EQ(list.Joined(), u", hr,*.gif,br,img");
}

class TagStoreTest : public testing::Test
{
protected:
    // Each test gets its own folder; Tags.dat does not exist until a test writes it.
    test::TempFolder dir;
    std::filesystem::path file = dir.Path() / "Tags.dat";
};

TEST_F(TagStoreTest, KeysAreUpperCaseInFileOrderAndXhtmlTagsIsOneOfThem)
{
    test::WriteFile(file,
        "[b]\nOpenTag=<strong>\nCloseTag=</strong>\n[<h2>]\nOpenTag=<h2 class=x>\n"
        "[XhtmlTags]\nOpenTag=br,hr\n[input.text]\nOpenTag=<input>\\r\n");
    TagDefinitionStore store(file);
    ASSERT_EQ(store.KeyCount(), 4u);
    std::vector<std::u16string> keys;
    for (std::size_t i = 0; i < store.KeyCount(); ++i) {
        std::u16string key;
        TagPair pair;
        ASSERT_TRUE(store.KeyAt(i, key, pair));
        keys.push_back(key);
    }
    // Section names are upper-cased and kept in file order, and the XhtmlTags section counts as a
    // key like any other.
    EXPECT_EQ(keys, (std::vector<std::u16string> { u"B", u"<H2>", u"XHTMLTAGS", u"INPUT.TEXT" }));
    std::u16string key;
    TagPair pair;
    ASSERT_TRUE(store.KeyAt(3, key, pair));
    // KeyAt gives the raw pair: escapes are not decoded, and a missing CloseTag is empty.
    EXPECT_EQ(pair, (TagPair { u"<input>\\r", u"" })); // stored as written, escapes visible
    // Index 4 is one past the last key, so KeyAt fails.
    EXPECT_FALSE(store.KeyAt(4, key, pair));
}

TEST_F(TagStoreTest, LookupComparesWithTheUpperCaseKeysExactly)
{
    test::WriteFile(file, "[b]\nOpenTag=<strong>\nCloseTag=</strong>\n");
    TagDefinitionStore store(file);
    EXPECT_EQ(store.Lookup(u"B", TagCase::Lower), (TagPair { u"<strong>", u"</strong>" }));
    // Lookup does not upper-case its argument; callers must pass the key already in upper case.
    EXPECT_FALSE(store.Lookup(u"b", TagCase::Lower));
    EXPECT_FALSE(store.Lookup(u"I", TagCase::Lower));
}

TEST_F(TagStoreTest, LookupDecodesEscapesBeforeTheTagCase)
{
    // Upper case first would turn "\r" into "\R", which is no escape.
    test::WriteFile(file, "[P]\nOpenTag=<p Class=\"Intro\">\\r\nCloseTag=\\s</p>\n");
    TagDefinitionStore store(file);
    // The tag case applies to the whole text, attribute names and values included, but not to the
    // decoded CR and space.
    EXPECT_EQ(store.Lookup(u"P", TagCase::Upper), (TagPair { u"<P CLASS=\"INTRO\">\r", u" </P>" }));
    EXPECT_EQ(store.Lookup(u"P", TagCase::Lower), (TagPair { u"<p class=\"intro\">\r", u" </p>" }));
}

TEST_F(TagStoreTest, ValuesAreReadUpTo511Characters)
{
    test::WriteFile(file, "[B]\nOpenTag=" + std::string(700, 'a') + "\n");
    TagDefinitionStore store(file);
    // A 700-character value is cut to its first 511 characters.
    EXPECT_EQ(store.Lookup(u"B", TagCase::Lower)->open.size(), 511u);
}

TEST_F(TagStoreTest, MissingOrSectionlessFileIsLookedForAgainAtEveryUse)
{
    TagDefinitionStore store(file);
    // The file is missing, so nothing loads and the store stays unloaded.
    EXPECT_FALSE(store.Lookup(u"B", TagCase::Lower));
    EXPECT_FALSE(store.IsLoaded());
    test::WriteFile(file, "; nothing but a comment\n");
    // A file with no sections also counts as not loaded, so the next Lookup reads it again.
    EXPECT_FALSE(store.Lookup(u"B", TagCase::Lower));
    EXPECT_FALSE(store.IsLoaded());
    test::WriteFile(file, "[B]\nOpenTag=<strong>\n");
    EXPECT_EQ(store.Lookup(u"B", TagCase::Lower)->open, u"<strong>");
    EXPECT_TRUE(store.IsLoaded());
}

TEST_F(TagStoreTest, OnceLoadedTheFileIsNeverReadAgain)
{
    test::WriteFile(file, "[B]\nOpenTag=<strong>\n");
    TagDefinitionStore store(file);
    // EnsureLoaded loads on the first call, and from then on the in-memory copy is what Lookup
    // uses.
    ASSERT_TRUE(store.EnsureLoaded());
    test::WriteFile(file, "[B]\nOpenTag=<em>\n");
    EXPECT_EQ(store.Lookup(u"B", TagCase::Lower)->open, u"<strong>");
}

TEST_F(TagStoreTest, WithoutAFileTheBuiltInEmptyElementsStillApply)
{
    // A store built without a path still uses the built-in empty-element list.
    TagDefinitionStore none;
    EXPECT_TRUE(none.IsXhtmlEmptyElement(u"br"));
    EXPECT_FALSE(none.IsXhtmlEmptyElement(u"b"));
    TagDefinitionStore missing(file);
    EXPECT_TRUE(missing.IsXhtmlEmptyElement(u"img"));
}

TEST_F(TagStoreTest, XhtmlTagsSectionReplacesTheEmptyElementList)
{
    test::WriteFile(file, "[XhtmlTags]\nOpenTag=br,hr\n");
    TagDefinitionStore store(file);
    EXPECT_TRUE(store.IsXhtmlEmptyElement(u"hr"));
    // The section's list replaces the built-in one rather than adding to it, so img is no longer
    // an empty element.
    EXPECT_FALSE(store.IsXhtmlEmptyElement(u"img"));
    test::WriteFile(file, "[B]\nOpenTag=<b>\n");
    TagDefinitionStore withoutList(file);
    // A file without the XhtmlTags section keeps the built-in list.
    EXPECT_TRUE(withoutList.IsXhtmlEmptyElement(u"img"));
}

TEST_F(TagStoreTest, EditedPairsAreUsedAtOnceAndSavedWithTheRestOfTheFile)
{
    test::WriteFile(file,
        "; my definitions\n[b]\nOpenTag=<b>\nCloseTag=</b>\nComment=keep me\n[Unread]\nx=1\n"
        "[XhtmlTags]\nOpenTag=BR,hr\n");
    TagDefinitionStore store(file);
    ASSERT_EQ(store.KeyCount(), 3u);
    ASSERT_TRUE(store.SetPair(0, { u"<strong>\r\n", u"</strong>" }));
    // Index 3 is past the three keys, so SetPair refuses it.
    EXPECT_FALSE(store.SetPair(3, {}));
    // The edited pair is returned exactly as it was set, before any escaping.
    EXPECT_EQ(store.Lookup(u"B", TagCase::Lower), (TagPair { u"<strong>\r\n", u"</strong>" }));
    std::error_code error;
    ASSERT_TRUE(store.Save(error)) << error.message();
    // Save keeps comments, other keys, unknown sections and the lowercase section name. It
    // rewrites the edited values with line breaks as \r escapes, and adds empty OpenTag and
    // CloseTag lines to sections that lack them.
    EXPECT_EQ(test::ReadFile(file),
        "; my definitions\n[b]\nOpenTag=<strong>\\r\nCloseTag=</strong>\nComment=keep me\n"
        "[Unread]\nx=1\nOpenTag=\nCloseTag=\n"
        "[XhtmlTags]\nOpenTag=BR,hr\nCloseTag=\n");
    TagDefinitionStore reread(file);
    // The saved CR LF comes back as one CR.
    EXPECT_EQ(reread.Lookup(u"B", TagCase::Lower)->open, u"<strong>\r");
}

TEST_F(TagStoreTest, SaveWithoutAFileCreatesOneWithTheEmptyElementList)
{
    TagDefinitionStore store(file);
    std::error_code error;
    ASSERT_TRUE(store.Save(error));
    // A store whose file is missing writes just the default empty-element list, in its sorted
    // order.
    EXPECT_EQ(test::ReadFile(file),
        "[XhtmlTags]\nOpenTag=area,base,basefont,br,col,frame,hr,img,input,link,meta,param\n");
}

TEST_F(TagStoreTest, SaveLeavesAFileItCannotReadAlone)
{
    TagDefinitionStore noFile;
    std::error_code error;
    // A store with no path has nowhere to save, so Save fails.
    EXPECT_FALSE(noFile.Save(error));

    {
        std::ofstream out(file, std::ios::binary);
        out << "[B]\nOpenTag=<b>\n";
        // Writing one byte at offset kMaxFileBytes makes the file one byte over the limit, so it
        // cannot be read.
        out.seekp(static_cast<std::streamoff>(IniFile::kMaxFileBytes));
        out.put('x');
    }
    const auto size = std::filesystem::file_size(file);
    TagDefinitionStore store(file);
    EXPECT_FALSE(store.Save(error));
    EXPECT_TRUE(error);
    // The failed save reports an error and leaves the oversized file at its old size.
    EXPECT_EQ(std::filesystem::file_size(file), size);
}

TEST_F(TagStoreTest, SeedingCopiesOnlyWhenTheUserHasNoFile)
{
    const auto shipped = dir.Path() / "shipped.dat";
    test::WriteFile(shipped, "[INPUT.SELECT.OPTION]\nOpenTag=\\t<option>\n");
    const auto user = dir.Path() / "data" / "Tags.dat";
    std::error_code error;
    // The data subfolder does not exist yet; seeding still copies the shipped file there byte for
    // byte.
    ASSERT_TRUE(SeedTagDefinitions(shipped, user, error)) << error.message();
    EXPECT_EQ(test::ReadFile(user), test::ReadFile(shipped));
    test::WriteFile(user, "[B]\nOpenTag=<mine>\n");
    // Seeding over an existing user file still succeeds, but leaves the file as the user wrote it.
    ASSERT_TRUE(SeedTagDefinitions(shipped, user, error));
    EXPECT_EQ(test::ReadFile(user), "[B]\nOpenTag=<mine>\n");
}

TEST(ShippedTagDefinitionsTest, ReadAndKeepTheBuiltInTexts)
{
    // The file the program seeds must not change what the commands insert by default; it only adds
    // the definitions that some commands need and have no built-in text for.
    TagDefinitionStore store(
        std::filesystem::path(NW_TEST_DATA_DIR) / ".." / ".." / "resources" / "Tags.dat");
    ASSERT_TRUE(store.EnsureLoaded());
    for (const auto* key : { u"B", u"I", u"U", u"P", u"BR", u"HR", u"LEFT_ALIGN", u"<H1>" })
        EXPECT_FALSE(store.Lookup(key, TagCase::Lower)) << Show(key);
    EXPECT_TRUE(store.Lookup(u"INPUT.SELECT.LIST", TagCase::Lower));
    EXPECT_TRUE(store.Lookup(u"INPUT.SELECT.COMBO", TagCase::Lower));
    EXPECT_EQ(
        store.Lookup(u"INPUT.SELECT.OPTION", TagCase::Lower), (TagPair { u"\t<option>", u"</option>" }));
    // The shipped file keeps the same empty-element list as the built-in default.
    EXPECT_EQ(store.EmptyElements().Joined(), XhtmlEmptyElements().Joined());
}

} // namespace
} // namespace nw::html
