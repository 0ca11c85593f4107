// Numbered texts, the "%1" formatter and printf fields as the editor's messages use them.
#include "base/core/StringTable.h"

#include <gtest/gtest.h>

namespace
{

using namespace nw;

TEST(StringTable, RegisteredTextsAreFoundAndMissingOnesAreEmpty)
{
    static constexpr StringEntry kTexts[]
        = { { StrId { 91001 }, u"Open a file\nOpen" }, { StrId { 91002 }, u"Only a prompt" } };
    StringTable::Instance().Register(kTexts);
    EXPECT_EQ(LoadStr(91001), u"Open a file\nOpen");
    EXPECT_EQ(PromptPart(LoadStr(91001)), u"Open a file");
    EXPECT_EQ(TooltipPart(LoadStr(91001)), u"Open");
    EXPECT_EQ(TooltipPart(LoadStr(91002)), u"");
    EXPECT_TRUE(LoadStr(91003).empty());
    EXPECT_FALSE(StringTable::Instance().Has(StrId { 91003 }));
}

// A command string may carry a third line after the tooltip; menus and tooltips take the second line only.
struct PartsCase {
    std::u16string_view text, prompt, tooltip;
};
const PartsCase kParts[] = {
    { u"Open a file\nOpen", u"Open a file", u"Open" },
    { u"Only a prompt", u"Only a prompt", u"" },
    { u"\nOnly a tooltip", u"", u"Only a tooltip" },
    { u"Comment the selection out\nComment out\nHTMLCommentOut", u"Comment the selection out",
        u"Comment out" },
    { u"Prompt\n\nName", u"Prompt", u"" },
};

TEST(StringTable, TooltipPartIsTheSecondLineOnly)
{
    for (const auto& c : kParts) {
        EXPECT_EQ(PromptPart(c.text), c.prompt) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(TooltipPart(c.text), c.tooltip) << std::string(c.text.begin(), c.text.end());
    }
}

struct Format1Case {
    std::u16string_view format, arg, expected;
};
const Format1Case kFormat1[] = {
    { u"About %1", u"Nimbra Writer", u"About Nimbra Writer" }, { u"%1 and %1", u"x", u"x and x" },
    { u"%1% of %2 done", u"50", u"50% of %2 done" }, // a field without its argument stays
    { u"100%", u"x", u"100%" },
    { u"Cannot open \"%1\".", u"C:\\a%1b", u"Cannot open \"C:\\a%1b\"." }, // the argument is not rescanned
};

TEST(StringTable, FormatString1ReplacesEveryFirstField)
{
    for (const auto& c : kFormat1)
        EXPECT_EQ(FormatString1(c.format, c.arg), c.expected)
            << std::string(c.format.begin(), c.format.end());
    EXPECT_EQ(FormatString(u"%2 before %1", { u"a", u"b" }), u"b before a");
}

TEST(StringTable, PrintfFields)
{
    EXPECT_EQ(FormatPrintf(u"%s(%u,%u): %s\r\n", { u"/w/a.htm", 12, 3, u"<p>" }), u"/w/a.htm(12,3): <p>\r\n");
    EXPECT_EQ(FormatPrintf(u"[%5d|%-5d|%05d|%.3d]", { 42, 42, -42, 7 }), u"[   42|42   |-0042|007]");
    EXPECT_EQ(FormatPrintf(u"%.3s|%6s|%-3s|", { u"abcdef", u"ab", u"a" }), u"abc|    ab|a  |");
    EXPECT_EQ(FormatPrintf(u"%x %X %u %ld %I64d %c 100%%", { 255, 255, -1, 5, 6, u'Z' }),
        u"ff FF 4294967295 5 6 Z 100%");
    // Missing or mistyped arguments print harmlessly instead of reading past the list.
    EXPECT_EQ(FormatPrintf(u"%s %d %s", { 7 }), u"7 0 ");
    EXPECT_EQ(FormatPrintf(u"%q and %", {}), u"%q and %");
}

} // namespace
