// The line tests over whole file buffers, per encoding, checked against the rules directly and
// against a line-by-line reference on generated text.
#include "search/core/FileSearcher.h"

#include "base/core/Utf16.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace
{

using namespace nw;
using namespace nw::search;

struct Hit {
    std::size_t line, column;
    std::u16string text;
    friend bool operator==(const Hit&, const Hit&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Hit& h)
    {
        return os << "(" << h.line << "," << h.column << "): " << Utf16ToUtf8(h.text);
    }
};
using Hits = std::vector<Hit>;

SearchOptions Options(std::u16string what, bool matchCase = false, bool words = false, bool regex = false)
{
    SearchOptions o;
    o.findText = std::move(what);
    o.matchCase = matchCase;
    o.wholeWords = words;
    o.regularExpression = regex;
    return o;
}

Hits SearchBytes(const FileSearcher& searcher, std::string_view bytes, FileVerdict* verdict = nullptr)
{
    Hits hits;
    const FileVerdict v
        = searcher.SearchFile(bytes, [&](std::size_t line, std::size_t column, std::u16string_view text) {
              hits.push_back({ line, column, std::u16string(text) });
          });
    if (verdict) *verdict = v;
    return hits;
}

Hits Search(const SearchOptions& options, std::string_view bytes)
{
    const FileSearcher searcher(options);
    return SearchBytes(searcher, bytes);
}

std::string Utf16Le(std::u16string_view text, bool bom)
{
    std::string bytes = bom ? "\xFF\xFE" : "";
    for (const char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

TEST(FileSearcher, LeadingBlanksAreTrimmedButTheColumnCountsThem)
{
    // A line '   abc' searched for 'abc' gives column 4 and the text 'abc'.
    EXPECT_EQ(Search(Options(u"abc"), "   abc\n"), (Hits { { 1, 4, u"abc" } }));
    EXPECT_EQ(Search(Options(u"abc"), "x\n \t abc  \n"), (Hits { { 2, 4, u"abc  " } }));
}

TEST(FileSearcher, LongLinesAreCutTo251CharactersAndThreeFullStops)
{
    // A line of 300 characters gives a text of 251 characters followed by three full stops.
    const std::string line = "    " + std::string(300, 'x');
    const Hits hits = Search(Options(u"x"), line);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].column, 5u);
    EXPECT_EQ(hits[0].text, std::u16string(251, u'x') + u"...");
    // 255 characters after trimming stay whole; 256 are cut.
    EXPECT_EQ(Search(Options(u"x"), std::string(255, 'x'))[0].text, std::u16string(255, u'x'));
    EXPECT_EQ(Search(Options(u"x"), std::string(256, 'x'))[0].text.size(), 254u);
}

TEST(FileSearcher, ACutNeverSplitsASurrogatePair)
{
    std::u16string line(250, u'a');
    line += u"\U0001F600"; // units 251 and 252
    line += std::u16string(10, u'b');
    const Hits hits = Search(Options(u"a"), Utf16Le(line, true));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].text, std::u16string(250, u'a') + u"...");
}

TEST(FileSearcher, WholeWordsLookOnlyAtTheFirstOccurrenceAndOnlyAtLetters)
{
    // 'cat' is not found in 'concat cat' (only the first occurrence is examined) but is found in
    // 'cat_1' and 'cat9'.
    const std::string text = "concat cat\ncat_1\ncat9\nCat\n(cat)\nécat\ncatÀ\n";
    const Hits noCase = Search(Options(u"cat", false, true), text);
    EXPECT_EQ(noCase, (Hits { { 2, 1, u"cat_1" }, { 3, 1, u"cat9" }, { 4, 1, u"Cat" }, { 5, 2, u"(cat)" } }));
    const Hits withCase = Search(Options(u"cat", true, true), text);
    EXPECT_EQ(withCase, (Hits { { 2, 1, u"cat_1" }, { 3, 1, u"cat9" }, { 5, 2, u"(cat)" } }));
}

TEST(FileSearcher, AtMostOneHitPerLineAndLineNumbersFromOne)
{
    EXPECT_EQ(Search(Options(u"a"), "aaa\n\nba\n"), (Hits { { 1, 1, u"aaa" }, { 3, 2, u"ba" } }));
}

TEST(FileSearcher, AnOccurrenceMustLieInsideTheLineText)
{
    // The line break is no part of the line: "b\r" and "b\n" are found in no line, a lone CR is text.
    EXPECT_TRUE(Search(Options(u"b\r"), "ab\r\nc\n").empty());
    EXPECT_TRUE(Search(Options(u"b\nc"), "ab\nc\n").empty());
    EXPECT_EQ(Search(Options(u"b\rc"), "ab\rc\n"), (Hits { { 1, 2, u"ab\rc" } }));
    // Text mode takes one CR of CR CR LF.
    EXPECT_EQ(Search(Options(u"b\r"), "ab\r\r\n"), (Hits { { 1, 2, u"ab\r" } }));
}

TEST(FileSearcher, Utf16LinesEndAtLineFeedsWithoutTheirCarriageReturn)
{
    const std::string bytes = Utf16Le(u"first\r\n  caf\u00e9 \u03a9\r\nlast", true);
    const Hits hits = Search(Options(u"\u03c9"), bytes);
    // Without its CR the output line does not end in CR CR LF.
    EXPECT_EQ(hits, (Hits { { 2, 8, u"caf\u00e9 \u03a9" } }));
    EXPECT_EQ(Search(Options(u"LAST"), bytes), (Hits { { 3, 1, u"last" } }));
    // Without a byte-order mark the file is still recognised by its pattern of zero bytes.
    EXPECT_EQ(Search(Options(u"last"), Utf16Le(u"first line\nlast line\n", false)),
        (Hits { { 2, 1, u"last line" } }));
}

TEST(FileSearcher, ColumnsCountTheUnitsOfTheLinesEncoding)
{
    // ANSI: bytes of the code page; UTF-8: UTF-16 units of the converted line.
    EXPECT_EQ(Search(Options(u"x"), "\xe9\xe9x\n"), (Hits { { 1, 3, u"\u00e9\u00e9x" } }));
    EXPECT_EQ(Search(Options(u"x", true), "\xc3\xa9\xf0\x9f\x98\x80x\n"),
        (Hits { { 1, 4, u"\u00e9\U0001F600x" } }));
    EXPECT_EQ(
        Search(Options(u"X"), "\xc3\xa9\xf0\x9f\x98\x80x\n"), (Hits { { 1, 4, u"\u00e9\U0001F600x" } }));
    // A byte-order mark is no part of the first line.
    EXPECT_EQ(Search(Options(u"b", true),
                  "\xEF\xBB\xBF"
                  "ab\n"),
        (Hits { { 1, 2, u"ab" } }));
    EXPECT_EQ(Search(Options(u"b"), Utf16Le(u"ab", true)), (Hits { { 1, 2, u"ab" } }));
}

TEST(FileSearcher, CaseFoldsWithTheCodePageInAnsiFiles)
{
    // "CAFÉ" finds "café" in Windows-1252 bytes; with match case it does not.
    EXPECT_EQ(Search(Options(u"CAF\u00c9"), "un caf\xe9\n"), (Hits { { 1, 4, u"un caf\u00e9" } }));
    EXPECT_TRUE(Search(Options(u"CAF\u00c9", true), "un caf\xe9\n").empty());
}

TEST(FileSearcher, TextOutsideTheCodePageSkipsAnsiFilesButFindsUnicodeOnes)
{
    const FileSearcher searcher(Options(u"\u03a9mega"));
    EXPECT_FALSE(searcher.HasAnsiText());
    FileVerdict verdict {};
    EXPECT_TRUE(SearchBytes(searcher, "Omega mega\n", &verdict).empty());
    EXPECT_EQ(verdict, FileVerdict::Searched);
    EXPECT_EQ(SearchBytes(searcher, "x \xce\xa9mega\n"), (Hits { { 1, 3, u"x \u03a9mega" } }));
    EXPECT_EQ(SearchBytes(searcher, Utf16Le(u"\u03c9MEGA", true)), (Hits { { 1, 1, u"\u03c9MEGA" } }));
    EXPECT_TRUE(FileSearcher(Options(u"abc")).HasAnsiText());
}

TEST(FileSearcher, BinaryFilesAreNotText)
{
    FileVerdict verdict {};
    EXPECT_TRUE(SearchBytes(FileSearcher(Options(u"hello")), std::string("\0\1hello", 7), &verdict).empty());
    EXPECT_EQ(verdict, FileVerdict::NotText);
}

TEST(FileSearcher, AUtf8LineThatCannotBeConvertedEndsTheFile)
{
    // With a byte-order mark the file is UTF-8 whatever follows; the bad line and all after it are lost.
    const std::string bytes = "\xEF\xBB\xBF"
                              "hit one\nhit \xff two\nhit three\n";
    EXPECT_EQ(Search(Options(u"hit", true), bytes), (Hits { { 1, 1, u"hit one" } }));
    EXPECT_EQ(Search(Options(u"HIT"), bytes), (Hits { { 1, 1, u"hit one" } }));
}

TEST(FileSearcher, PatternsTestEachLineAlone)
{
    const SearchOptions regex = Options(u"^b.*c$", false, false, true);
    EXPECT_EQ(Search(regex, "a\nbxc\r\nb\nc\n"), (Hits { { 2, 1, u"bxc" } }));
    // "." takes line breaks in the dialect, but a line has none.
    EXPECT_TRUE(Search(Options(u"a.b", false, false, true), "a\nb\n").empty());
    // A pattern that matches empty hits every line, not the end after the last line feed.
    EXPECT_EQ(
        Search(Options(u"x*", false, false, true), "a\nb\n"), (Hits { { 1, 1, u"a" }, { 2, 1, u"b" } }));
    EXPECT_EQ(Search(Options(u"$", false, false, true), "ab\r\n"), (Hits { { 1, 3, u"ab" } }));
    // With whole words set a pattern ignores it; case follows the option.
    EXPECT_EQ(Search(Options(u"CAT", false, true, true), "concat\n"), (Hits { { 1, 4, u"concat" } }));
    EXPECT_TRUE(Search(Options(u"CAT", true, false, true), "concat\n").empty());
    EXPECT_EQ(Search(Options(u"\u00e9+", false, false, true), "caf\xe9\xc9!\n"),
        (Hits { { 1, 4, u"caf\u00e9\u00c9!" } }));
}

// The engine's match limit counts every start a search tries. A pattern that backtracks hard can
// run out of it over a stretch of many lines where no line alone would; those lines' hits must still
// be found, with or without the literal prefilter.
TEST(FileSearcher, APatternThatRunsOutOfTheMatchLimitOverManyLinesStillFindsEveryLine)
{
    std::string text;
    Hits expected;
    for (std::size_t line = 1; line <= 120; ++line) {
        if (line % 30 == 0) {
            text += "  PM_RESUME pm;\r\n";
            expected.push_back({ line, 6, u"PM_RESUME pm;" });
        } else {
            text += "static int pm_suspend(void) { return 0; }\n";
        }
    }
    for (const bool prefilter : { false, true }) {
        SearchOptions o = Options(u"o@@@@@@@@@@@@@@@RES", false, false, true);
        o.literalPrefilter = prefilter;
        const FileSearcher searcher(o);
        const auto run = [&](std::string_view body, FileNature nature) {
            Hits hits;
            searcher.SearchText(body, nature, [&](std::size_t l, std::size_t c, std::u16string_view t) {
                hits.push_back({ l, c, std::u16string(t) });
            });
            return hits;
        };
        EXPECT_EQ(run(text, FileNature::Utf8Text), expected) << "UTF-8, prefilter " << prefilter;
        EXPECT_EQ(run(text, FileNature::AnsiText), expected) << "ANSI, prefilter " << prefilter;
        EXPECT_EQ(run(Utf16Le(Utf8ToUtf16(text), false), FileNature::Utf16LeText), expected)
            << "UTF-16, prefilter " << prefilter;
    }
}

TEST(FileSearcher, InvalidPatternsAreReportedPerEncoding)
{
    const FileSearcher bad(Options(u"(a", false, false, true));
    EXPECT_TRUE(bad.UnicodePatternFailed());
    EXPECT_TRUE(bad.AnsiPatternFailed());
    const FileSearcher noAnsi(Options(u"\u03a9(", false, false, true));
    EXPECT_TRUE(noAnsi.UnicodePatternFailed());
    EXPECT_FALSE(noAnsi.AnsiPatternFailed()); // there is no ANSI text to compile
    EXPECT_FALSE(FileSearcher(Options(u"a+", false, false, true)).UnicodePatternFailed());
}

TEST(FileSearcher, CancelEndsTheFileEarly)
{
    std::string big;
    for (int i = 0; i < 200000; ++i)
        big += "a needle in a line of hay\n";
    const FileSearcher searcher(Options(u"needle"));
    std::size_t hits = 0;
    searcher.SearchFile(
        big, [&](std::size_t, std::size_t, std::u16string_view) { ++hits; }, [&] { return hits > 0; });
    EXPECT_GT(hits, 0u);
    EXPECT_LT(hits, 200000u);
}

// --- The buffer search against a line-by-line reference ---

struct Line16 {
    std::u16string text;
};

// Lines as the rules define them: up to each LF, one CR before the LF dropped, nothing after a
// final LF.
std::vector<std::u16string> SplitLines(std::u16string_view text)
{
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        auto lf = text.find(u'\n', start);
        const bool last = lf == std::u16string_view::npos;
        if (last) lf = text.size();
        std::size_t end = lf;
        if (!last && end > start && text[end - 1] == u'\r') --end;
        lines.emplace_back(text.substr(start, end - start));
        start = lf + 1;
    }
    return lines;
}

Hits Reference(const SearchOptions& o, std::u16string_view text)
{
    Hits hits;
    const auto lines = SplitLines(text);
    const auto pattern = o.regularExpression ? Pattern::Compile(o.findText) : std::nullopt;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::u16string& line = lines[i];
        std::size_t at = std::u16string::npos;
        if (o.regularExpression) {
            PatternMatch m;
            if (pattern->FindFirst(line, 0, PatternMatch::npos, o.matchCase, m)) at = m.start[0];
        } else {
            at = o.matchCase ? line.find(o.findText) : FindNoCase(line, o.findText);
            if (at != std::u16string::npos && o.wholeWords) {
                const std::size_t after = at + o.findText.size();
                if ((at > 0 && IsLetter(line[at - 1])) || (after < line.size() && IsLetter(line[after])))
                    at = std::u16string::npos;
            }
        }
        if (at == std::u16string::npos) continue;
        std::u16string text16;
        AppendHitText(text16, line);
        hits.push_back({ i + 1, at + 1, text16 });
    }
    return hits;
}

TEST(FileSearcher, MatchesALineByLineReferenceOnGeneratedText)
{
    std::mt19937 rng(20240611);
    const std::u16string alphabet = u"aabbAB \t\r\n\n\u00e9\u00c9x";
    const std::u16string needleAlphabet = u"abAB \u00e9\r";
    const std::u16string_view patterns[] = { u"a.b", u"^a", u"b$", u"a*", u"[ab]+\\r", u"a.*b", u"\\s", u".",
        u"b#a", u"{a|b}\u00e9", u".*\u00e9", u"x.*\\r" };
    for (int round = 0; round < 600; ++round) {
        std::u16string text;
        const int length = static_cast<int>(rng() % 400);
        for (int i = 0; i < length; ++i)
            text += alphabet[rng() % alphabet.size()];
        SearchOptions o;
        o.matchCase = rng() % 2;
        o.regularExpression = rng() % 3 == 0;
        o.wholeWords = !o.regularExpression && rng() % 2;
        if (o.regularExpression) {
            o.findText = patterns[rng() % std::size(patterns)];
        } else {
            const int n = 1 + static_cast<int>(rng() % 4);
            for (int i = 0; i < n; ++i)
                o.findText += needleAlphabet[rng() % needleAlphabet.size()];
        }
        const Hits expected = Reference(o, text);
        const FileSearcher searcher(o);
        const auto run = [&](std::string_view body, FileNature nature) {
            Hits hits;
            searcher.SearchText(
                body, nature, [&](std::size_t line, std::size_t column, std::u16string_view t) {
                    hits.push_back({ line, column, std::u16string(t) });
                });
            return hits;
        };
        const std::string trace = "round " + std::to_string(round) + " find '" + Utf16ToUtf8(o.findText)
            + "' in '" + Utf16ToUtf8(text) + "'";
        EXPECT_EQ(run(Utf16Le(text, false), FileNature::Utf16LeText), expected) << "UTF-16 " << trace;
        EXPECT_EQ(run(Utf16ToUtf8(text), FileNature::Utf8Text), expected) << "UTF-8 " << trace;
        std::string ansi; // every character of the alphabet is in Windows-1252
        for (const char16_t c : text)
            ansi += static_cast<char>(c);
        EXPECT_EQ(run(ansi, FileNature::AnsiText), expected) << "ANSI " << trace;
    }
}

TEST(FileSearcher, LongBuffersGiveTheSameHitsAsTheReference)
{
    // Several megabytes: hits on both sides of the stretches the scan works in, patterns that keep
    // running over line ends (the scan then goes line by line), and needles long enough for the
    // vector loop.
    std::mt19937 rng(7);
    std::u16string text;
    while (text.size() < (3u << 20)) {
        const int kind = static_cast<int>(rng() % 1000);
        if (kind == 0)
            text += u"the Needle-in-a-haystack sits here";
        else if (kind == 1)
            text += u"m then b";
        else
            text += u"lorem ipsum dolor sit amet";
        text += rng() % 3 ? u"\n" : u"\r\n";
    }
    const SearchOptions cases[] = {
        Options(u"needle-in-a-haystack"), Options(u"Needle-in-a-haystack", true),
        Options(u"needle", false, true), Options(u"ne+dle", false, false, true),
        Options(u"sits here\r*$", false, false, true),
        Options(u"m.*b", false, false, true), // runs over line ends all the time
    };
    for (const auto& o : cases) {
        const Hits expected = Reference(o, text);
        ASSERT_FALSE(expected.empty()) << Utf16ToUtf8(o.findText);
        const FileSearcher searcher(o);
        Hits ansiHits, unicodeHits;
        std::string ansi(text.begin(), text.end());
        searcher.SearchText(
            ansi, FileNature::AnsiText, [&](std::size_t l, std::size_t c, std::u16string_view t) {
                ansiHits.push_back({ l, c, std::u16string(t) });
            });
        const std::string utf16 = Utf16Le(text, false);
        searcher.SearchText(
            utf16, FileNature::Utf16LeText, [&](std::size_t l, std::size_t c, std::u16string_view t) {
                unicodeHits.push_back({ l, c, std::u16string(t) });
            });
        EXPECT_EQ(ansiHits, expected) << Utf16ToUtf8(o.findText);
        EXPECT_EQ(unicodeHits, expected) << Utf16ToUtf8(o.findText);
    }
}

TEST(LiteralFinder, FindsTheFirstOccurrenceLikeANaiveScan)
{
    std::mt19937 rng(3);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int length = static_cast<int>(rng() % 100);
        for (int i = 0; i < length; ++i)
            text += "abAB\xe9\xc9"[rng() % 6];
        std::string needle;
        const int n = 1 + static_cast<int>(rng() % 5);
        for (int i = 0; i < n; ++i)
            needle += "abAB\xe9\xc9"[rng() % 6];
        const std::size_t from = rng() % (text.size() + 2);
        const LiteralFinder<char> exact(needle, nullptr);
        const std::size_t naive = from <= text.size() ? text.find(needle, from) : std::string::npos;
        EXPECT_EQ(exact.Find(text, from), naive == std::string::npos ? kNotFound : naive)
            << text << " / " << needle;

        const std::u16string text16(text.begin(), text.end()), needle16(needle.begin(), needle.end());
        std::u16string t16, n16; // as Latin-1 characters
        for (const char c : text)
            t16 += static_cast<char16_t>(static_cast<unsigned char>(c));
        for (const char c : needle)
            n16 += static_cast<char16_t>(static_cast<unsigned char>(c));
        const LiteralFinder<char16_t> folded(n16, &Utf16Fold());
        const std::size_t naiveFolded
            = from <= t16.size() ? FindNoCase(t16, n16, from) : std::u16string::npos;
        EXPECT_EQ(folded.Find(t16, from), naiveFolded == std::u16string::npos ? kNotFound : naiveFolded);
    }
}

} // namespace
