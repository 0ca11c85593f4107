// Tool output becomes whole UTF-16 lines however the bytes arrive.
#include "app/core/ToolOutput.h"

#include "base/core/Utf16.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using namespace nw;
using namespace nw::app;

std::u16string Feed(const std::vector<std::string>& reads, bool finish = true)
{
    ToolOutputLines lines;
    std::u16string out;
    for (const auto& bytes : reads)
        lines.Add(bytes, out);
    if (finish) lines.Finish(out);
    return out;
}

TEST(ToolOutputLines, ReadsSplitAnywhere)
{
    const std::pair<std::vector<std::string>, std::u16string_view> cases[] = {
        { { "he", "llo\nwor", "ld\r\n" }, u"hello\nworld\n" },
        { { "\xC3", "\xA9t\xC3", "\xA9\n" },
            u"\u00e9t\u00e9\n" }, // a character split between reads stays whole
        { { "a\xFF\xC3(b\n" }, u"a\uFFFD\uFFFD(b\n" }, // bytes that aren't UTF-8 never stop the output
        { { "\n\n" }, u"\n\n" }, { { "no line end" }, u"no line end\n" }, // the last line comes at the end
        { { "a\rb\n" }, u"a\rb\n" }, // only a CR before the LF is dropped
    };
    for (const auto& [reads, expected] : cases)
        EXPECT_EQ(Feed(reads), expected) << Utf16ToUtf8(expected);
}

TEST(ToolOutputLines, UnfinishedLineWaitsForItsEnd)
{
    ToolOutputLines lines;
    std::u16string out;
    lines.Add("abc", out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(lines.PendingBytes(), 3u);
    lines.Add("\n", out);
    EXPECT_EQ(out, u"abc\n");
}

TEST(ToolOutputLines, EndlessLineIsCutAtACharacterBoundary)
{
    // the two-byte character straddles the cut: it moves whole to the next piece
    std::string bytes(kMaxToolLineBytes - 1, 'a');
    bytes += "\xC3\xA9";
    bytes += std::string(10, 'b');
    ToolOutputLines lines;
    std::u16string out;
    lines.Add(bytes, out);
    EXPECT_EQ(out, std::u16string(kMaxToolLineBytes - 1, u'a') + u"\n");
    EXPECT_EQ(lines.PendingBytes(), 12u);
    lines.Finish(out);
    EXPECT_TRUE(out.ends_with(u"\n\u00e9bbbbbbbbbb\n"));
}

TEST(DisplayCommandLine, QuotesOnlyWhatNeedsIt)
{
    const std::vector<std::u16string> argv { u"/bin/tool", u"a b", u"", u"say \"x\"", u"plain" };
    EXPECT_EQ(DisplayCommandLine(argv), u"/bin/tool \"a b\" \"\" \"say \\\"x\\\"\" plain");
}

} // namespace
