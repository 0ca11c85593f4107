// The table checker finds duplicate ids and keys, missing prompts and ids the toolkit can't use.
#include "base/core/CommandTable.h"

#include <gtest/gtest.h>

namespace
{

using namespace nw;

// Matching is by substring, so checks need only a fragment of a message and do not depend on the
// order of problems.
bool Mentions(const std::vector<std::u16string>& problems, std::u16string_view text)
{
    for (const auto& p : problems)
        if (p.find(text) != std::u16string::npos) return true;
    return false;
}

struct KeyCase {
    std::u16string_view key, normal;
};
// Modifier names ignore case, and Control becomes Ctrl, which is listed first. Spaces are dropped,
// key names are title-cased, and in Ctrl++ the second plus is the key.
const KeyCase kKeys[] = {
    { u"Ctrl+B", u"Ctrl+B" },
    { u"shift+ctrl+b", u"Ctrl+Shift+B" },
    { u"Control+F5", u"Ctrl+F5" },
    { u"Alt+LEFT", u"Alt+Left" },
    { u"Ctrl++", u"Ctrl++" },
    { u"Ctrl + Alt + x", u"Ctrl+Alt+X" },
};

TEST(CommandTable, KeysNormalise)
{
    for (const auto& c : kKeys)
        EXPECT_EQ(NormalizeKey(c.key), c.normal);
}

TEST(CommandTable, ToolkitIdsAvoidTheForbiddenRange)
{
    // 30157 is its own toolkit id. 57601 takes the alternate 5000 from the sixth field, and
    // without one it gets 0.
    EXPECT_EQ(ToolkitIdOf({ CmdId { 30157 }, u"", u"" }), 30157);
    EXPECT_EQ(
        ToolkitIdOf({ CmdId { 57601 }, u"Open", u"", EnableRule::Always, KeyScope::Frame, 5000 }), 5000);
    EXPECT_EQ(ToolkitIdOf({ CmdId { 57601 }, u"", u"" }), 0);
}

TEST(CommandTable, CheckerReportsEachKindOfProblem)
{
    // The part before the newline serves as the prompt, so 22005's empty first part counts as no
    // status prompt.
    static constexpr StringEntry kStrings[]
        = { { StrId { 22001 }, u"Bold\nBold" }, { StrId { 22002 }, u"Italic\nItalic" },
              { StrId { 57603 }, u"Save\nSave" }, { StrId { 57604 }, u"Save as\nSave as" },
              { StrId { 22005 }, u"\nOnly a tooltip" }, { StrId { 30001 }, u"Other\nOther" } };
    // The checker reads prompts from this singleton, so registration must come first.
    StringTable::Instance().Register(kStrings);
    // 30001's ctrl+b normalises to Ctrl+B like 22001, but its Frame scope keeps the two apart.
    static constexpr CommandInfo kGood[] = {
        { CmdId { 22001 }, u"Bold", u"Ctrl+B" }, { CmdId { 22002 }, u"Italic", u"Ctrl+I" },
        { CmdId { 57603 }, u"Save", u"Ctrl+S", EnableRule::Always, KeyScope::Frame, 5003 },
        { CmdId { 30001 }, u"Other", u"ctrl+b", EnableRule::Always,
            KeyScope::Frame }, // same key, other scope
    };
    static constexpr CommandInfo kBad[] = {
        { CmdId { 22002 }, u"Italic again", u"" }, // duplicate id
        { CmdId { 22007 }, u"Bolder", u"CTRL+b" }, // duplicate key in View
        { CmdId { 57604 }, u"Save as", u"" }, // no toolkit id
        { CmdId { 22005 }, u"Tooltip only", u"" }, // no prompt
        { CmdId { 57603 + 10 }, u"Clash", u"", EnableRule::Always, KeyScope::Frame,
            30001 }, // alt id is a command
    };
    const NamedCommandTable good[] = { { u"good", kGood } };
    // Any problem in the good table alone fails the test. Each message is copied unit by unit into
    // a std::string for printing.
    for (const auto& p : CheckCommandTables(good, StringTable::Instance()))
        ADD_FAILURE() << std::string(p.begin(), p.end());

    // good comes first, so bad's rows are reported against it.
    const NamedCommandTable both[] = { { u"good", kGood }, { u"bad", kBad } };
    const auto problems = CheckCommandTables(both, StringTable::Instance());
    EXPECT_TRUE(Mentions(problems, u"bad: 22002 duplicates an id of good"));
    EXPECT_TRUE(Mentions(problems, u"bad: 22007 binds Ctrl+B already bound to 22001"));
    EXPECT_TRUE(Mentions(problems, u"bad: 57604 has no toolkit id"));
    EXPECT_TRUE(Mentions(problems, u"bad: 22005 has no status prompt"));
    // 57613 is 57603+10, and its alternate 30001 is also a command id in good.
    EXPECT_TRUE(Mentions(problems, u"toolkit id 30001 of 57613 is also a command number"));
    // good's own 30001 must not be flagged for sharing Ctrl+B.
    EXPECT_FALSE(Mentions(problems, u"good: 30001"));
}

} // namespace
