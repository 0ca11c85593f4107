// The account editor's rules: names, ports, block sizes, and the list operations of its model.
#include "inet/core/AccountRules.h"
#include "inet/core/AccountEditorModel.h"

#include <gtest/gtest.h>

namespace nw::inet
{
namespace
{

// Checks the account editor's rules through parameterised tables and direct model calls: which
// characters a name may hold in each editor mode, when a name is empty or a duplicate, which texts
// parse as a port or a block size, and how AccountEditorModel keeps a working copy, a selection
// and the list order through insert, rename, delete, move and reset. Each name case builds a
// two-account list and checks the candidate for the account at index 1, so that account's own name
// passes. Three and Names build a three-account list and read back the model's order.
TEST(AccountNames, RefusedCharactersMessagePerMode)
{
    EXPECT_EQ(RefusedNameMessage(EditorMode::Dialog),
        u"The server name must not contain the following symbols:\n\n< > ? * / \\ | \" '");
    EXPECT_EQ(RefusedNameMessage(EditorMode::Page),
        u"The server name must not contain the following symbols:\n\n< > ? * / \\ | \" ' : ;");
}

// One row of the name table: the candidate name, the editor mode it is checked under, and the
// problem CheckAccountName must report for it.
struct NameCase {
    const char16_t* name;
    EditorMode mode;
    NameProblem problem;
};

class AccountNameRules : public testing::TestWithParam<NameCase>
{
};

TEST_P(AccountNameRules, Check)
{
    CFTPServerColl c;
    c.AddServer(u"MySite", u"h", u"", u"", u"");
    c.AddServer(u"Other", u"h", u"", u"", u"");
    // Index 1 is the account being named, so "Other" is its own name and passes, while "MYSITE"
    // collides with "MySite" at index 0 despite the different letter case.
    EXPECT_EQ(CheckAccountName(c, 1, GetParam().name, GetParam().mode), GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(Accounts, AccountNameRules,
    testing::Values(
        NameCase { u"a:b", EditorMode::Dialog, NameProblem::None }, // ':' only refused on the page
        NameCase { u"a:b", EditorMode::Page, NameProblem::RefusedChar },
        NameCase { u"a*b", EditorMode::Dialog, NameProblem::RefusedChar },
        NameCase { u"MYSITE", EditorMode::Dialog, NameProblem::Duplicate }, // unique in both modes
        NameCase { u"Other", EditorMode::Dialog, NameProblem::None }, // its own name
        NameCase { u"", EditorMode::Dialog, NameProblem::Empty }, // never empty, in both modes
        NameCase { u"   ", EditorMode::Page, NameProblem::Empty }));

// One text run through both parsers; portOk and blockOk say whether each must return a value.
struct NumberCase {
    const char16_t* text;
    bool portOk;
    bool blockOk;
};

class NumberFields : public testing::TestWithParam<NumberCase>
{
};

TEST_P(NumberFields, PortAndBlockSizeRanges)
{
    EXPECT_EQ(ParsePort(GetParam().text).has_value(), GetParam().portOk);
    EXPECT_EQ(ParseBlockSize(GetParam().text).has_value(), GetParam().blockOk);
}

// The rows fix the edges of each range: a port takes 1 to 65535 and a block size 256 to 32768,
// while zero, a sign, trailing letters, empty text and 70000 give no value from either parser.
INSTANTIATE_TEST_SUITE_P(Accounts, NumberFields,
    testing::Values(NumberCase { u"0", false, false }, NumberCase { u"1", true, false },
        NumberCase { u"255", true, false }, NumberCase { u"256", true, true },
        NumberCase { u"32768", true, true }, NumberCase { u"32769", true, false },
        NumberCase { u"65535", true, false },
        NumberCase { u"70000", false, false }, // not silently cut to 16 bits
        NumberCase { u"21x", false, false }, NumberCase { u"-21", false, false },
        NumberCase { u"", false, false }));

// Builds a fresh list a, B, c with the same host and empty other texts; each call returns a new
// list, so tests may change it freely.
CFTPServerColl Three()
{
    CFTPServerColl c;
    for (auto n : { u"a", u"B", u"c" })
        c.AddServer(n, u"h", u"", u"", u"");
    return c;
}

// Reads the names of the model's working list in order, for comparing against the expected
// sequence after each edit.
std::vector<std::u16string> Names(const AccountEditorModel& m)
{
    std::vector<std::u16string> names;
    for (const auto& a : m.Accounts().Accounts())
        names.push_back(a->m_strName);
    return names;
}

TEST(AccountEditor, StartsOnTheExactNameElseTheFirst)
{
    const auto c = Three();
    // The start name must match exactly: "B" selects index 1, while "b" finds nothing and the
    // model falls back to index 0.
    EXPECT_EQ(AccountEditorModel(c, u"B", EditorMode::Dialog).Selection(), 1u);
    EXPECT_EQ(AccountEditorModel(c, u"b", EditorMode::Dialog).Selection(), 0u); // letter case counts here
    // With no accounts there is nothing to select, so the fields start disabled.
    const AccountEditorModel empty(CFTPServerColl {}, u"", EditorMode::Dialog);
    EXPECT_FALSE(empty.FieldsEnabled());
}

TEST(AccountEditor, EditsStayInTheWorkingCopy)
{
    const auto c = Three();
    AccountEditorModel m(c, u"", EditorMode::Dialog);
    ASSERT_EQ(m.Rename(0, u"renamed"), NameProblem::None);
    // Rename changed only the model's copy; the source list still holds "a" until ApplyTo writes
    // the working list into another one.
    EXPECT_EQ(c.At(0)->m_strName, u"a");
    CFTPServerColl target;
    m.ApplyTo(target);
    EXPECT_EQ(target.At(0)->m_strName, u"renamed");
}

TEST(AccountEditor, InsertRenameDeleteMove)
{
    AccountEditorModel m(Three(), u"B", EditorMode::Dialog);
    // Insert refuses "C" as a duplicate of "c" ignoring case, and refuses an empty name, before
    // adding anything.
    EXPECT_EQ(m.Insert(u"C"), NameProblem::Duplicate);
    EXPECT_EQ(m.Insert(u""), NameProblem::Empty);
    ASSERT_EQ(m.Insert(u"new"), NameProblem::None);
    // The new account goes right after the selection at index 1, becomes the selection at index 2,
    // and starts with the default block size of 32768.
    EXPECT_EQ(Names(m), (std::vector<std::u16string> { u"a", u"B", u"new", u"c" }));
    EXPECT_EQ(m.Selection(), 2u);
    EXPECT_EQ(m.Selected()->m_dwBlockSize, 32768u);
    EXPECT_EQ(m.Rename(2, u""), NameProblem::Empty);
    EXPECT_EQ(m.Selected()->m_strName, u"new"); // the old name stays
    EXPECT_EQ(m.Rename(2, u"A"), NameProblem::Duplicate);
    // Move(-1) swaps the selected account with the one above, and the selection follows it from 2
    // to 1.
    EXPECT_TRUE(m.Move(-1));
    EXPECT_EQ(Names(m), (std::vector<std::u16string> { u"a", u"new", u"B", u"c" }));
    EXPECT_EQ(m.Selection(), 1u);
    m.Select(3);
    // The last account has no place below it, so Move(+1) returns false and the order stays.
    EXPECT_FALSE(m.Move(+1));
    m.Delete(3);
    EXPECT_EQ(m.Selection(), 2u); // the last one when the deleted one was last
    m.Delete(0);
    EXPECT_EQ(m.Selection(), 0u); // else the one at the same place
    EXPECT_EQ(m.Selected()->m_strName, u"new");
}

TEST(AccountEditor, ResetStartsOverFromTheList)
{
    const auto c = Three();
    AccountEditorModel m(c, u"c", EditorMode::Page);
    m.Delete(0);
    // Reset drops the deletion and reloads from the given list; the selection goes to index 0 even
    // though the model started on "c".
    m.Reset(c);
    EXPECT_EQ(Names(m).size(), 3u);
    EXPECT_EQ(m.Selection(), 0u);
}

} // namespace
} // namespace nw::inet
