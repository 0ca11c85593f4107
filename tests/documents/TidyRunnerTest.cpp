// HTML Tidy over libtidy: messages with positions, the option values, failures, and pane lines that
// lead back to the right line.
#include "documents/core/TidyRunner.h"

#include "base/core/Pattern.h"
#include "base/core/Utf16.h"
#include "documents/DocumentTestSupport.h"
#include "documents/core/DocumentPath.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using namespace nw;
using namespace nw::documents;
namespace fs = std::filesystem;

// An unquoted src and an img without alt give warnings and an info, but no error, so Tidy still
// produces cleaned output.
constexpr std::string_view kWarnings = "<html><head><title>t</title></head><body>\n"
                                       "<p>one\n"
                                       "  <img src=a.png>\n"
                                       "</body></html>\n";

constexpr std::string_view kBroken = "<html><head><title>t</title></head><body>\n"
                                     "<p>a</p>\n"
                                     "\t\t<foo>x</foo>\n"
                                     "</body></html>\n";

// Matches only the whole message text, position prefix included.
bool HasMessage(const std::vector<TidyDiagnostic>& list, std::u16string_view text)
{
    return std::any_of(list.begin(), list.end(), [text](const TidyDiagnostic& m) { return m.text == text; });
}

TEST(Tidy, CleansAndReportsWarningsWithPositions)
{
    const auto result = RunTidy(kWarnings, StandardTidyOptions(4));
    ASSERT_EQ(result.status, TidyStatus::Cleaned);
    // The cleaned output quotes the src value and has only "\n" line ends.
    EXPECT_NE(result.cleanedText.find("<img src=\"a.png\""), std::string::npos) << result.cleanedText;
    EXPECT_EQ(result.cleanedText.find('\r'), std::string::npos);

    // Each message text is "line L column C - Level: text", built from the same line and column
    // that the fields carry.
    EXPECT_TRUE(HasMessage(result.messages, u"line 1 column 1 - Warning: missing <!DOCTYPE> declaration"));
    const auto alt = std::find_if(result.messages.begin(), result.messages.end(),
        [](const TidyDiagnostic& m) { return m.text.find(u"alt") != std::u16string::npos; });
    ASSERT_NE(alt, result.messages.end());
    EXPECT_EQ(alt->line, 3);
    EXPECT_EQ(alt->column, 3);
    EXPECT_EQ(alt->level, TidyLevel::Warning);
    EXPECT_EQ(alt->text, u"line 3 column 3 - Warning: <img> lacks \"alt\" attribute");
    // Information goes to the second list, warnings and errors to the first.
    EXPECT_TRUE(
        HasMessage(result.infos, u"line 3 column 3 - Info: value for attribute \"src\" missing quote marks"));
    for (const auto& m : result.messages)
        EXPECT_NE(m.level, TidyLevel::Info);
    // The summary counts warnings and errors in one sentence.
    EXPECT_NE(result.summary.find(u"warnings and 0 errors"), std::u16string::npos)
        << Utf16ToUtf8(result.summary);
}

TEST(Tidy, ErrorsFailWithoutOutputAndColumnsCountTabsAsOne)
{
    // Tidy's own columns grow with the tab width; RunTidy reports the column as a position in the
    // line, so both widths must give 3.
    for (const std::int32_t tab : { 4, 8 }) {
        const auto result = RunTidy(kBroken, StandardTidyOptions(tab));
        EXPECT_EQ(result.status, TidyStatus::Failed);
        EXPECT_TRUE(result.cleanedText.empty());
        // Tidy puts "<foo>" at column 2 * tab + 1; in the line it is the third character.
        EXPECT_TRUE(HasMessage(result.messages, u"line 3 column 3 - Error: <foo> is not recognized!")) << tab;
    }
    // Letters beyond the basic plane take two units of the line; Tidy counts them once.
    const auto wide = RunTidy("<p>\n\xF0\x9F\x98\x80\xC3\xA9<bar>", StandardTidyOptions(4));
    EXPECT_TRUE(HasMessage(wide.messages, u"line 2 column 4 - Error: <bar> is not recognized!"));
}

TEST(Tidy, OptionValuesReachLibtidy)
{
    // The text after "<p>" is 30 "w", " word" and 40 "x"; its first 70 characters contain one
    // space, the only place a wrap can break them.
    const std::string longLine = "<p>" + std::string(30, 'w') + std::string(" word").append(40, 'x') + "</p>";
    struct Case {
        const char* name;
        TidyOptionValues options;
        std::string_view input;
        std::string_view expected;
    };
    // These cases show that a first value of 1 gives XHTML, the fourth and fifth values set the
    // indent, the sixth and seventh upper-case tags and attributes, and a third value of -1 keeps
    // long lines whole.
    const Case cases[] = {
        { "html output", StandardTidyOptions(4), "<p>a<br>b</p>", "a<br>\n" },
        { "xhtml output", { 1, 2, -1, 4, 4, 0, 0 }, "<p>a<br>b</p>", "<br />" },
        { "indent by the tab width", { 0, 1, -1, 3, 3, 0, 0 }, "<ul><li>x</li></ul>",
            "\n   <head>\n      <title>" },
        { "upper-case tags", { 0, 0, -1, 4, 4, 1, 0 }, "<p class=a>x</p>", "<P class=\"a\">" },
        { "upper-case attributes", { 0, 0, -1, 4, 4, 0, 1 }, "<p class=a>x</p>", "<p CLASS=\"a\">" },
        { "no wrapping", StandardTidyOptions(4), longLine, std::string_view(longLine).substr(3, 70) },
    };
    for (const auto& c : cases) {
        const auto result = RunTidy(c.input, c.options);
        ASSERT_EQ(result.status, TidyStatus::Cleaned) << c.name;
        EXPECT_NE(result.cleanedText.find(c.expected), std::string::npos) << c.name << "\n"
                                                                          << result.cleanedText;
    }
    EXPECT_EQ(StandardTidyOptions(4), (TidyOptionValues { 0, 2, -1, 4, 4, 0, 0 }));
    // With the third value at 20 the long line is broken at its space, so the 70 characters no
    // longer appear together.
    const auto wrapped = RunTidy(longLine, { 0, 0, 20, 4, 4, 0, 0 });
    EXPECT_EQ(wrapped.cleanedText.find(std::string_view(longLine).substr(3, 70)), std::string::npos);
}

TEST(Tidy, EmptyAndCleanDocuments)
{
    // Empty input must run without a fatal failure; its status is not checked.
    EXPECT_NO_FATAL_FAILURE((void)RunTidy("", StandardTidyOptions(4)));
    // A valid document gives no warnings or errors, but the summary is still filled.
    const auto clean = RunTidy(
        "<!DOCTYPE html>\n<html>\n<head>\n<title>t</title>\n</head>\n<body>\n<p>x</p>\n</body>\n</html>\n",
        StandardTidyOptions(4));
    ASSERT_EQ(clean.status, TidyStatus::Cleaned);
    EXPECT_TRUE(clean.messages.empty());
    EXPECT_FALSE(clean.summary.empty());
}

// Where a pane line leads, through the registered pattern and group numbers.
struct Target {
    std::u16string file;
    std::int32_t line = 0, column = 0;
};
// Follows a pane line the way the output pane would, returning nothing when the pattern does not
// compile, does not match, or the line or column is not a number.
std::optional<Target> Follow(std::u16string_view line)
{
    const auto pattern = Pattern::Compile(kTidyToolPattern);
    if (!pattern) return std::nullopt;
    PatternMatch match;
    if (!pattern->FindFirst(line, 0, PatternMatch::npos, true, match)) return std::nullopt;
    // The tool counts groups from 0; the engine keeps the whole match in 0 and the groups from 1.
    const auto group = [&](std::int32_t g) {
        return line.substr(match.start[g + 1], match.end[g + 1] - match.start[g + 1]);
    };
    std::int64_t l = 0, c = 0;
    if (!ParseInt(group(kTidyLineGroup), l) || !ParseInt(group(kTidyColumnGroup), c)) return std::nullopt;
    return Target { std::u16string(group(kTidyFileGroup)), static_cast<std::int32_t>(l),
        static_cast<std::int32_t>(c) };
}

class TidyFileTest : public test::DocumentFolderTest
{
};

// The file sits in a folder whose name contains ": ", so the pattern must still capture the whole
// path as the file group.
TEST_F(TidyFileTest, FailureLinesLeadToTheFaultyLine)
{
    // A folder name with ": " in it must not cut the path short.
    fs::create_directories(m_root / "a: b");
    const auto file = m_root / "a: b" / "broken.html";
    test::Put(file, kBroken);
    const auto result = RunTidyOnFile(file, StandardTidyOptions(4), kDefaultAnsiCodePage);
    ASSERT_EQ(result.status, TidyStatus::Failed);
    const auto lines = TidyOutputLines(file, result);
    // On failure TidyOutputLines writes one line per warning or error and leaves the infos out.
    ASSERT_EQ(lines.size(), result.messages.size()); // the first list only
    const auto error = std::find_if(lines.begin(), lines.end(),
        [](const std::u16string& l) { return l.find(u"<foo> is not") != l.npos; });
    ASSERT_NE(error, lines.end());
    const auto target = Follow(*error);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->file, PathToText(file));
    EXPECT_EQ(target->line, 3);
    EXPECT_EQ(target->column, 3);
}

TEST_F(TidyFileTest, CleanedLinesHoldSummaryThenBothLists)
{
    const auto file = m_root / "page.html";
    // Ten bytes: a UTF-16 little-endian byte order mark, then "<p>" and "é".
    test::Put(file, std::string_view("\xFF\xFE<\0p\0>\0\xE9\0", 10)); // UTF-16 with BOM: "<p>é"
    const auto result = RunTidyOnFile(file, StandardTidyOptions(4), kDefaultAnsiCodePage);
    ASSERT_EQ(result.status, TidyStatus::Cleaned);
    // The file is decoded from UTF-16, and the cleaned text comes back in UTF-8, where "é" is C3
    // A9.
    EXPECT_NE(result.cleanedText.find("<p>\xC3\xA9</p>"), std::string::npos) << result.cleanedText;

    const auto lines = TidyOutputLines(file, result);
    const auto prefix = PathToText(file) + u": ";
    ASSERT_FALSE(lines.empty());
    // After the unprefixed summary come the warnings and errors, then the infos, each prefixed
    // with the full path and ": ".
    EXPECT_EQ(lines.front().rfind(prefix, 0), std::u16string::npos); // the summary comes first, unprefixed
    std::vector<std::u16string> expectedTail;
    for (const auto& m : result.messages)
        expectedTail.push_back(prefix + m.text);
    for (const auto& m : result.infos)
        expectedTail.push_back(prefix + m.text);
    ASSERT_GE(lines.size(), expectedTail.size() + 1);
    EXPECT_TRUE(std::equal(expectedTail.begin(), expectedTail.end(),
        lines.end() - static_cast<std::ptrdiff_t>(expectedTail.size())));
    const auto positioned
        = std::find_if(lines.begin(), lines.end(), [](const auto& l) { return Follow(l).has_value(); });
    ASSERT_NE(positioned, lines.end());
    EXPECT_EQ(Follow(*positioned)->file, PathToText(file));

    // The title names only the file, not its folder.
    EXPECT_EQ(TidyOutputTitle(file), u"HTML Tidy Output for \"page.html\"");
}

TEST_F(TidyFileTest, UnreadableFileFailsWithOneLine)
{
    const auto missing = m_root / "gone.html";
    // A file that cannot be read fails before Tidy runs.
    const auto result = RunTidyOnFile(missing, StandardTidyOptions(4), kDefaultAnsiCodePage);
    EXPECT_EQ(result.status, TidyStatus::Failed);
    const auto lines = TidyOutputLines(missing, result);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind(PathToText(missing) + u": ", 0), 0u);
    // The failure is one path-prefixed line with no line break inside, so the pane can lead from
    // it to the file.
    EXPECT_EQ(lines[0].find(u'\n'), std::u16string::npos);
}

} // namespace
