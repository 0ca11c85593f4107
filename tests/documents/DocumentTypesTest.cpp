// Document types of new documents, the type commands and menu, untitled titles and the closing rules.
#include "documents/core/DocumentTypes.h"

#include "base/core/Utf16.h"
#include "documents/core/DocumentState.h"

#include <gtest/gtest.h>

namespace
{

using namespace nw;
using namespace nw::documents;
namespace fs = std::filesystem;

// Builds a template from the three fields these tests vary. Every template gets the same lexer
// name. An empty defDocName gives the template no untitled name of its own.
LanguageTemplate Make(std::u16string name, bool listed = true, std::u16string defDocName = u"")
{
    LanguageTemplate t;
    t.name = std::move(name);
    t.includeInList = listed;
    t.defDocName = std::move(defDocName);
    t.lexer = "null";
    return t;
}

// Four templates, of which the second is unlisted. The listed ones are HTML, CSS and Plain text at
// list positions 0, 1 and 2. Only HTML and CSS carry an untitled name.
LanguageTemplateSet ThreeListedOneHidden()
{
    LanguageTemplateSet set;
    set.Add(Make(u"HTML", true, u"Untitled"));
    set.Add(Make(u"Hidden", false));
    set.Add(Make(u"CSS", true, u"Sheet"));
    set.Add(Make(u"Plain text", true));
    return set;
}

// ClampDefDocType keeps the result between 0 and tableSize - 2, so the last entry is never a
// result. A table of one entry or of none still yields 0. For example, 99 in a table of 10 gives
// 10 - 2 = 8.
TEST(DefDocType, ClampsIntoTheTableWithoutItsLastEntry)
{
    struct Case {
        std::int32_t defDocType, tableSize, expected;
    };
    const Case cases[] = {
        { -1, 10, 0 },
        { 0, 10, 0 },
        { 3, 10, 3 },
        { 8, 10, 8 },
        { 9, 10, 8 }, // the last entry is never chosen
        { 99, 10, 8 }, // larger than the table: the second-to-last
        { 0, 1, 0 }, // a table of one entry still gives a valid index, not -1
        { 5, 1, 0 },
        { 5, 0, 0 },
    };
    // The failure message names the input and the table size, so a failing row can be found among
    // the cases.
    for (const auto& c : cases)
        EXPECT_EQ(ClampDefDocType(c.defDocType, c.tableSize), c.expected)
            << c.defDocType << " of " << c.tableSize;
}

// Indices count only listed templates. Three listed ones plus the final no-type entry make a table
// of four, so 50 clamps to 4 - 2 = 2 (Plain text) and -7 clamps to 0 (HTML).
TEST(DefDocType, NewDocumentsTakeAListedTemplate)
{
    const auto set = ThreeListedOneHidden();
    EXPECT_EQ(NewDocumentType(set, 0)->name, u"HTML");
    EXPECT_EQ(NewDocumentType(set, 1)->name, u"CSS"); // the unlisted template takes no place
    // DefDocType larger than the table selects the second-to-last document type; the last is "no type".
    EXPECT_EQ(NewDocumentType(set, 50)->name, u"Plain text");
    EXPECT_EQ(NewDocumentType(set, -7)->name, u"HTML");
    // An empty set yields null, even though the clamp itself would give index 0.
    EXPECT_EQ(NewDocumentType(LanguageTemplateSet {}, 0), nullptr);
}

TEST(DocumentTypeCommands, NameTemplatesInListOrderAndNoType)
{
    const auto set = ThreeListedOneHidden();
    struct Case {
        std::int32_t id;
        bool valid;
        const char16_t* name; // nullptr: "no type"
    };
    // Ids from 30421 up follow the listed templates in order, and 30499 stands for no type. 30420,
    // 30424 (one past the last listed template) and 30500 give no choice at all.
    const Case cases[] = {
        { 30420, false, nullptr },
        { 30421, true, u"HTML" },
        { 30422, true, u"CSS" },
        { 30423, true, u"Plain text" },
        { 30424, false, nullptr },
        { 30499, true, nullptr },
        { 30500, false, nullptr },
    };
    for (const auto& c : cases) {
        const auto choice = DocumentTypeForCommand(CmdId { c.id }, set);
        // ASSERT ends the test at the first id whose validity differs, because the name checks
        // below would then compare nothing meaningful.
        ASSERT_EQ(choice.has_value(), c.valid) << c.id;
        if (!choice) continue;
        // A null name becomes the empty string, so the comparison also works for the no-type row.
        // The check after it tells no type apart from a template whose name is empty.
        const std::u16string expected = c.name ? c.name : u"";
        EXPECT_EQ(choice->type ? choice->type->name : std::u16string {}, expected) << c.id;
        EXPECT_EQ(choice->type == nullptr, c.name == nullptr) << c.id;
    }
}

TEST(DocumentTypeCommands, MenuChecksTheCurrentType)
{
    const auto set = ThreeListedOneHidden();
    const auto* css = set.FindByName(u"CSS");
    // The menu lists the listed templates in list order with ids from 30421, then the no-type item
    // last. Only the item matching the current type is checked.
    const std::vector<DocumentTypeMenuItem> expected = {
        { CmdId { 30421 }, u"HTML", false },
        { CmdId { 30422 }, u"CSS", true },
        { CmdId { 30423 }, u"Plain text", false },
        { CmdId { 30499 }, u"Absolutely Plain Text", false },
    };
    EXPECT_EQ(DocumentTypeMenu(set, css), expected);
    // A null current type checks the final no-type item.
    EXPECT_TRUE(DocumentTypeMenu(set, nullptr).back().checked);
}

// Template items stop at 30498, just below the no-type id. Only 30498 - 30421 + 1 = 78 of the 90
// templates get an item, and the no-type item follows them.
TEST(DocumentTypeCommands, StopAtTheLastTemplateId)
{
    LanguageTemplateSet set;
    for (int i = 0; i < 90; ++i)
        set.Add(Make(std::u16string(u"T").append(ToU16(i))));
    const auto menu = DocumentTypeMenu(set, nullptr);
    ASSERT_EQ(menu.size(), kMaxDocumentTypeCommands + 1);
    EXPECT_EQ(menu[menu.size() - 2].id, CmdId { 30498 });
    EXPECT_EQ(menu.back().id, CmdId { 30499 });
}

// NewDocumentTitle takes the template's defDocName and falls back to Untitled when that is empty
// or there is no template. TitleAfterTypeChange returns a title only for an untitled document
// whose new type has a non-empty defDocName. In every other case it returns nothing.
TEST(UntitledTitles, ComeFromDefDocName)
{
    const auto html = Make(u"HTML", true, u"Untitled");
    const auto sheet = Make(u"CSS", true, u"Sheet");
    const auto bare = Make(u"Bare");
    EXPECT_EQ(NewDocumentTitle(&sheet), u"Sheet");
    EXPECT_EQ(NewDocumentTitle(&bare), u"Untitled");
    EXPECT_EQ(NewDocumentTitle(nullptr), u"Untitled");

    EXPECT_EQ(TitleAfterTypeChange(true, &sheet), u"Sheet");
    EXPECT_EQ(TitleAfterTypeChange(true, &html), u"Untitled");
    EXPECT_FALSE(TitleAfterTypeChange(true, &bare)); // an empty name leaves the title alone
    EXPECT_FALSE(TitleAfterTypeChange(false, &sheet)); // a titled document keeps its file name
    EXPECT_FALSE(TitleAfterTypeChange(true, nullptr));
}

// PlanCloseDocument gives two flags. The first is set for any document with a path and is false
// for an untitled one. The second is set only when the file was modified since opening and lies
// directly in the Lex folder, with or without a trailing slash on that folder. A file in a
// subfolder of Lex does not count.
TEST(CloseDocument, PlansWorkspaceMarkAndTemplateRecompilation)
{
    const fs::path lex = "/home/u/.local/share/BrunvaleSoftware/NimbraWriter/Lex";
    struct Case {
        const char* name;
        fs::path path;
        std::uint32_t flags;
        fs::path lexFolder;
        CloseDocumentPlan plan;
    };
    const Case cases[] = {
        // An edited syntax template in the user-data "Lex" folder triggers the template recompilation.
        { "edited template", lex / "html.lex", DF_MODIFIED_SINCE_OPEN, lex, { true, true } },
        { "lex folder with a trailing slash", lex / "html.lex", DF_MODIFIED_SINCE_OPEN, lex / "",
            { true, true } },
        { "unedited template", lex / "html.lex", 0, lex, { true, false } },
        { "edited file elsewhere", "/home/u/site/a.lex", DF_MODIFIED_SINCE_OPEN, lex, { true, false } },
        { "edited file below the folder", lex / "old" / "a.lex", DF_MODIFIED_SINCE_OPEN, lex,
            { true, false } },
        { "untitled", "", DF_MODIFIED_SINCE_OPEN, lex, { false, false } },
    };
    // Each failing row is reported by its name.
    for (const auto& c : cases)
        EXPECT_EQ(PlanCloseDocument(c.path, c.flags, c.lexFolder), c.plan) << c.name;
}

} // namespace
