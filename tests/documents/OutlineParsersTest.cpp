// The outline parsers: golden trees of a small file per language, markup and code that try to break
// the nesting, hostile input, positions, the registry and cancellation.
#include "documents/core/OutlineParsers.h"

#include "base/core/Utf16.h"
#include "documents/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace
{

using namespace nw::documents;
using nw::documents::test::Put;
using nw::documents::test::ReadAll;

// Casts the signed index to size_t without checking it, so callers pass only indices that are
// already known to be non-negative: roots, values from Children(), or links the loop condition has
// tested with c >= 0.
const OutlineNode& NodeAt(const OutlineTree& tree, std::int32_t index)
{
    return tree.Nodes()[static_cast<std::size_t>(index)];
}

// One line per entry below the hidden root: "kind/variant text @line:column", two spaces of indent per
// level; the extra-information part shows between « and ».
std::string Render(const OutlineTree& tree)
{
    // An empty tree renders as "(no tree)", which differs from a tree holding only the hidden
    // root, which renders as "". So the EmptyText and OnlySpaces cases expect a root with no
    // entries, not an empty tree.
    if (tree.Empty()) return "(no tree)\n";
    std::string out;
    // An explicit stack of (node, depth) pairs gives a pre-order walk without recursion.
    std::vector<std::pair<std::int32_t, int>> pending;
    // Children are pushed last-first so the first child is popped first. For children {1, 3}, node
    // 3 is pushed, then node 1; node 1 and its whole subtree print before node 3.
    const auto pushChildren = [&](std::int32_t node, int depth) {
        const auto children = tree.Children(node);
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.emplace_back(*it, depth);
    };
    // The walk starts from the hidden root at index 0, but only its children are pushed, so the
    // root itself never gets a line.
    pushChildren(0, 0);
    while (!pending.empty()) {
        const auto [index, depth] = pending.back();
        pending.pop_back();
        const auto& n = NodeAt(tree, index);
        std::u16string name;
        // Bytes \x01 and \x02 mark where the extra-information part of a name begins and ends.
        // They become « and » so expected strings stay readable: "f\x01(a)\x02" prints as
        // "f«(a)»".
        for (auto c : n.name) {
            if (c == u'\x01')
                name += u'\u00AB';
            else if (c == u'\x02')
                name += u'\u00BB';
            else
                name += c;
        }
        // Example line at depth 1: "  0/0 div#b« x» @1:11", with two spaces of indent per level.
        out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + std::to_string(n.kind) + "/"
            + std::to_string(n.variant) + " " + nw::Utf16ToUtf8(name) + " @" + std::to_string(n.line) + ":"
            + std::to_string(n.column) + "\n";
        // Children are pushed after their parent prints, so they come off the stack before the
        // parent's remaining siblings.
        pushChildren(index, depth + 1);
    }
    return out;
}

// Every test parse uses the file name u"file", passes 0 for the fifth argument and has no
// cancellation flag; only the xml option varies.
OutlineTree Parse(std::string_view parser, std::u16string_view text, bool xml = false)
{
    return RunOutlineParser(parser, text, u"file", xml, 0, nullptr);
}

// Fixtures and literals are written in UTF-8 and converted to UTF-16 here, since the parsers take
// UTF-16 text.
std::string Outline(std::string_view parser, std::string_view utf8, bool xml = false)
{
    return Render(Parse(parser, nw::Utf8ToUtf16(utf8), xml));
}

// Deepest level of any entry below the root (the root's children are level 1), walked without recursion.
int MaxDepth(const OutlineTree& tree)
{
    // The root counts as depth 0, so a lone top-level entry gives 1.
    int deepest = 0;
    std::vector<std::pair<std::int32_t, int>> pending { { 0, 0 } };
    while (!pending.empty()) {
        const auto [index, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        // Follows the raw firstChild/nextSibling links instead of Children(); a negative link ends
        // a chain.
        for (auto c = NodeAt(tree, index).firstChild; c >= 0; c = NodeAt(tree, c).nextSibling)
            pending.emplace_back(c, depth + 1);
    }
    return deepest;
}

// Every link points at a later node and every node is reached exactly once from the root.
void ExpectWellFormed(const OutlineTree& tree)
{
    // ASSERT returns from the function, so an empty tree never reaches NodeAt(tree, 0) below.
    ASSERT_FALSE(tree.Empty());
    EXPECT_EQ(NodeAt(tree, 0).kind, kHiddenRootKind);
    // The count is kept signed so it compares directly with the int32 links.
    const auto count = static_cast<std::int32_t>(tree.Nodes().size());
    // Visit counts per node. A node reached through two links counts 2, and an orphan left in
    // Nodes() counts 0; both fail the last loop.
    std::vector<int> seen(tree.Nodes().size(), 0);
    std::vector<std::int32_t> pending { 0 };
    while (!pending.empty()) {
        const auto index = pending.back();
        pending.pop_back();
        // Both bounds are asserted before the index is used for seen, so a bad link stops the
        // check instead of writing out of range.
        ASSERT_GE(index, 0);
        ASSERT_LT(index, count);
        ++seen[static_cast<std::size_t>(index)];
        const auto& n = NodeAt(tree, index);
        // Besides structure, every node must keep the name cap and have 1-based line and column
        // numbers.
        EXPECT_LE(n.name.size(), outline::kMaxNameLength);
        EXPECT_GE(n.line, 1);
        EXPECT_GE(n.column, 1);
        for (auto c = n.firstChild; c >= 0; c = NodeAt(tree, c).nextSibling) {
            // Only the upper bound is checked here; the loop condition c >= 0 already covers the
            // lower one.
            ASSERT_LT(c, count);
            pending.push_back(c);
        }
    }
    // Requires exactly one visit per stored node, so unreachable nodes fail the check as well.
    for (const auto s : seen)
        EXPECT_EQ(s, 1);
}

// --- Golden files: tests/data/outline/<file> against <file>.outline; a mismatch writes <file>.actual.

struct GoldenCase {
    // Registry name handed to RunOutlineParser; it also becomes the test name.
    const char* parser;
    // File name inside the outline data folder; the expected tree is stored beside it with
    // ".outline" appended.
    const char* file;
};

constexpr GoldenCase kGolden[] = {
    { "html", "page.html" },
    { "php", "controller.php" },
    { "xml", "catalog.xml" },
    { "css", "styles.css" },
    { "c", "list.c" },
    { "cpp", "shapes.cpp" },
    { "csharp", "Program.cs" },
    { "java", "Main.java" },
    { "javascript", "widgets.js" },
};

class OutlineGolden : public testing::TestWithParam<GoldenCase>
{
};

TEST_P(OutlineGolden, MatchesTheExpectedTree)
{
    // NW_TEST_DATA_DIR must be defined at build time.
    const std::filesystem::path folder = std::filesystem::path(NW_TEST_DATA_DIR) / "outline";
    const auto input = folder / GetParam().file;
    const auto expectedFile = folder / (std::string(GetParam().file) + ".outline");
    const auto actual = Outline(GetParam().parser, ReadAll(input));
    const auto expected = ReadAll(expectedFile);
    // Writes the .actual file only on a mismatch, so it can be diffed against the fixture or
    // copied over it; a passing run writes nothing.
    if (actual != expected) Put(folder / (std::string(GetParam().file) + ".actual"), actual);
    EXPECT_EQ(actual, expected) << "written beside the fixture as " << GetParam().file << ".actual";
}

// Test names come from the parser name, so each parser may appear only once in kGolden; gtest
// rejects duplicate names.
INSTANTIATE_TEST_SUITE_P(Languages, OutlineGolden, testing::ValuesIn(kGolden),
    [](const auto& p) { return std::string(p.param.parser); });

// --- Small cases, each aimed at one way a scanner goes wrong.

struct OutlineCase {
    // Used as the gtest name, so every label must be unique.
    const char* label;
    const char* parser;
    const char* text;
    // Rendered form as Render produces it. In the first case the second div sits at column 11
    // because "<div id=a>" takes ten UTF-16 units.
    const char* expected;
};

const OutlineCase kCases[] = {
    // Markup nesting.
    { "UnclosedDivsCloseAtTheEnd", "html", "<div id=a><div id=b><p>x",
        "0/0 div#a« x» @1:1\n  0/0 div#b« x» @1:11\n    0/0 p« x» @1:21\n" },
    { "StrayEndTagIsDropped", "html", "<div id=a></span></div><div id=b></div>",
        "0/0 div#a @1:1\n0/0 div#b @1:24\n" },
    { "EndTagClosesWhatWasOpenedInside", "html", "<div id=a><section><p>x</div><p>after",
        "0/0 div#a« x» @1:1\n  0/0 section« x» @1:11\n    0/0 p« x» @1:20\n0/0 p« after» @1:30\n" },
    { "ParagraphEndsAtABlock", "html", "<p>one<div>two</div>", "0/0 p« one» @1:1\n0/0 div« two» @1:7\n" },
    { "VoidAndSelfClosingElementsNeverOpen", "html", "<div><img src=x><br><hr><div/><p>t</p></div>",
        "0/0 div« t» @1:1\n  0/0 div @1:25\n  0/0 p« t» @1:31\n" },
    // A list item closes the open paragraph first; the item's own implied end then looks only at the
    // frames that are left.
    { "ListItemAfterAnOpenParagraph", "html", "<p><li>x", "0/0 p @1:1\n" },
    { "ListItemsCloseEachOther", "html", "<ul><li><ol><li>a<li>b</ol><li>c</ul><p>d",
        "116/0 ul« a b c» @1:1\n  116/0 ol« a b» @1:9\n0/0 p« d» @1:38\n" },
    { "CommentsHideTags", "html", "<!-- <div> --><div id=x><!--</div>--></div><p>",
        "0/0 div#x @1:15\n0/0 p @1:44\n" },
    { "ScriptTextIsNotMarkup", "html",
        "<script>var s = '<div>'; function f(a) { return '</p>'; }</script><p>x",
        "112/0 script @1:1\n  4/0 f«(a)» @1:35\n0/0 p« x» @1:67\n" },
    { "ScriptOfAnotherTypeIsNotRead", "html", "<script type=\"text/x-template\">function f() { }</script>",
        "112/0 script @1:1\n" },
    { "HeadingsAndInnerText", "html", "<h3 class=\"a  b\">A &lt;b&gt; &amp;\n  <i>c</i></h3>",
        "108/0 h3.a.b« A <b> & c» @1:1\n" },
    { "InnerTextStopsAtSixtyCharacters", "html",
        "<p>0123456789 0123456789 0123456789 0123456789 0123456789 0123456789 0123456789</p>",
        "0/0 p« 0123456789 0123456789 0123456789 0123456789 0123456789 01234» @1:1\n" },
    { "ServerBlocksAreSkipped", "html", "<div <?php echo '>' ?> id=a><% if (x) { %><p>x<?php } ?></div>",
        "0/0 div#a« x» @1:1\n  0/0 p« x» @1:43\n" },
    { "PhpFunctionsBesideMarkup", "php", "<div><?php function f($a) { ?><p>in</p><?php } ?></div>",
        "0/0 div« in» @1:1\n  4/0 f«($a)» @1:21\n  0/0 p« in» @1:31\n" },
    { "PhpStringHoldsTheEndMarker", "php", "<?php $s = \"?>{\"; class A { } ?>", "6/0 A @1:25\n" },
    { "XmlNestsEveryElement", "xml", "<a x=\"1\"><b>text</b><c/><B>case</b></B></a>",
        "0/0 a« x=\"1\"» @1:1\n  0/0 b« text» @1:10\n  0/0 c @1:21\n  0/0 B« case» @1:25\n" },
    // Code: what must not open or close a block.
    { "BracesInStringsAndComments", "cpp",
        "void f() { const char* s = \"}\"; char c = '}'; /* } */ // }\n}\nvoid g() {}",
        "4/0 f«()» @1:6\n4/0 g«()» @3:6\n" },
    { "RegexWithBraces", "javascript",
        "function f(s) { return /[}{]\\}/.test(s) ? a / b : 1; }\nfunction g() { }",
        "4/0 f«(s)» @1:10\n4/0 g«()» @2:10\n" },
    { "TemplateLiteralWithNestedBraces", "javascript",
        "function f() { return `}${ {a: 1}.a + `${'}'}` }{`; }\nfunction g() { }",
        "4/0 f«()» @1:10\n4/0 g«()» @2:10\n" },
    { "PreprocessorLinesAreSkipped", "c",
        "#define OPEN {\n#if X\nint f() {\n#else\nint f() {\n#endif\n}\n}\nint g() { }",
        "4/0 f«()» @3:5\n  4/0 f«()» @5:5\n4/0 g«()» @9:5\n" },
    { "ControlBlocksAreNoEntries", "java",
        "class A { void f() { if (x) { } for (;;) { } try { } catch (E e) { } } }",
        "6/0 A @1:7\n  4/1 f«()» @1:16\n" },
    { "LambdasAndCallsAreNoFunctions", "cpp",
        "int main() { auto f = [](int x) { return x; }; std::sort(a, b); }", "4/0 main«()» @1:5\n" },
    { "AttributeBeforeTheName", "cpp",
        "__attribute__((noreturn)) static void die(int code) { }\n"
        "[[nodiscard]] int f() { }",
        "4/2 die«(int code)» @1:39\n4/0 f«()» @2:19\n" },
    { "AnnotationArgumentsAreNoParameters", "java",
        "class A { @Path(\"/x\") @GET public String get(int id) { } }",
        "6/0 A @1:7\n  4/1 get«(int id)» @1:42\n" },
    { "InitialiserBracesOfAConstructor", "cpp", "A::A(int a) : m_a{a}, m_b{} { }\nvoid g() { }",
        "4/0 A::A«(int a)» @1:1\n4/0 g«()» @2:6\n" },
    // The caller sets the xml option for every three-letter language: it must change nothing.
    { "XmlOptionOnCss", "css", "a { b: c }", "10/0 a @1:1\n" },
    { "EmptyText", "html", "", "" },
    { "OnlySpaces", "cpp", " \n\t ", "" },
};

class OutlineCases : public testing::TestWithParam<OutlineCase>
{
};

TEST_P(OutlineCases, Outline)
{
    const auto& c = GetParam();
    // Each case runs twice, with the xml option off and on, and both runs must give the same
    // rendering.
    EXPECT_EQ(Outline(c.parser, c.text), c.expected);
    // The xml option is set by name length alone; no parser may read it.
    EXPECT_EQ(Outline(c.parser, c.text, true), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, OutlineCases, testing::ValuesIn(kCases), [](const auto& p) { return std::string(p.param.label); });

// --- Positions and state.

TEST(OutlinePositions, LinesEndAtCrLfCrAndLfAndColumnsCountUtf16Units)
{
    // "\U0001F600" is two UTF-16 units, a tab one.
    const auto tree = Parse("css", u"a{}\r\nb{}\rc{}\n\t\U0001F600 d{}");
    // The four top-level rules are the root's children, in order.
    const auto top = tree.Children(0);
    ASSERT_EQ(top.size(), 4u);
    const std::pair<int, int> expected[] = { { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 2 } };
    for (std::size_t k = 0; k < top.size(); ++k) {
        EXPECT_EQ(NodeAt(tree, top[k]).line, expected[k].first) << k;
        EXPECT_EQ(NodeAt(tree, top[k]).column, expected[k].second) << k;
    }
}

TEST(OutlinePositions, FirstTwoLevelsAreExpanded)
{
    // Four nested divs form a single chain of first children.
    const auto tree = Parse("html", u"<div><div><div><div></div></div></div></div>");
    std::vector<std::uint16_t> states;
    for (auto n = NodeAt(tree, 0).firstChild; n >= 0; n = NodeAt(tree, n).firstChild)
        states.push_back(NodeAt(tree, n).expanded);
    // Only the first two levels come back with expanded set.
    EXPECT_EQ(states, (std::vector<std::uint16_t> { 1, 1, 0, 0 }));
}

// --- Hostile input: deep nesting, huge names, unterminated constructs.

struct DeepCase {
    const char* parser;
    // Opening text repeated kLevels times, then closed by the same number of `close` strings.
    const char* open;
    const char* close;
};

constexpr DeepCase kDeep[] = {
    { "html", "<div>", "</div>" },
    { "xml", "<a>", "</a>" },
    { "css", "@media x {", "}" },
    { "cpp", "namespace a {", "}" },
    { "c", "{", "}" },
    { "javascript", "function f() {", "}" },
    { "javascript", "`${", "}`" },
    { "java", "class A {", "}" },
    { "php", "<?php function f() { ?><div>", "</div><?php } ?>" },
    { "cpp", "(", ")" },
};

class OutlineDeep : public testing::TestWithParam<DeepCase>
{
};

TEST_P(OutlineDeep, HundredThousandLevelsStayBounded)
{
    std::u16string text;
    constexpr int kLevels = 100000;
    const auto open = nw::Utf8ToUtf16(GetParam().open), close = nw::Utf8ToUtf16(GetParam().close);
    // Reserves room for all the open and close copies so the loops do not keep reallocating.
    text.reserve((open.size() + close.size()) * kLevels + 32);
    for (int k = 0; k < kLevels; ++k)
        text += open;
    for (int k = 0; k < kLevels; ++k)
        text += close;
    // The trailer holds HTML, JavaScript, CSS and C-like text, so whatever the parser, scanning
    // must carry on past the nesting and still produce a well-formed tree.
    text += u"\n<p>after</p> function g() { } a { } int g() { }";
    const auto tree = Parse(GetParam().parser, text);
    ExpectWellFormed(tree);
    // However deep the input, no entry may sit below outline::kMaxDepth.
    EXPECT_LE(MaxDepth(tree), outline::kMaxDepth);
}

// No name generator: cpp and javascript appear twice, so the default index names are used.
INSTANTIATE_TEST_SUITE_P(Nesting, OutlineDeep, testing::ValuesIn(kDeep));

TEST(OutlineHostile, DeepDivsKeepEveryEntryAtTheDeepestAllowedParent)
{
    std::u16string text;
    for (int k = 0; k < 1000; ++k)
        text += u"<div>";
    const auto tree = Parse("html", text);
    // 1001 nodes is the root plus every one of the 1000 unclosed divs, so entries past the depth
    // limit are kept, not dropped.
    EXPECT_EQ(tree.Nodes().size(), 1001u);
    EXPECT_EQ(MaxDepth(tree), outline::kMaxDepth);
}

TEST(OutlineHostile, HugeNamesAreCapped)
{
    // 200000 units, far beyond the name cap that ExpectWellFormed enforces on every node.
    const std::u16string name(200000, u'x');
    for (const auto& [parser, text] : std::vector<std::pair<std::string, std::u16string>> {
             { "cpp", u"class " + name + u" { void " + name + u"(int " + name + u") { } };" },
             { "css", name + u" { }" },
             { "html", u"<div id=\"" + name + u"\" class=\"" + name + u"\">" + name + u"</div>" },
             { "xml", u"<" + name + u" a=\"" + name + u"\"/>" } }) {
        const auto tree = Parse(parser, text);
        ExpectWellFormed(tree);
        // More than one node means at least one entry survived the capping besides the root.
        EXPECT_GT(tree.Nodes().size(), 1u) << parser;
    }
}

TEST(OutlineHostile, UnterminatedConstructsEndAtTheText)
{
    const char* const texts[] = { "<div id=\"unterminated", "<!-- open comment <div>",
        "<script>function f() {", "<style>a { color: red", "<?php function f() { $s = \"open", "<", "</",
        "<a", "/* open { comment", "f() { s = 'open", "x = `open ${ {", "a = /unterminated[", "R\"x(raw",
        "#include <open", "<![CDATA[ open", "<!DOCTYPE [ <!ENTITY", "@media {" };
    // Every parser gets every text, including texts written for other languages.
    for (const char* parser : { "html", "php", "xml", "css", "c", "cpp", "csharp", "java", "javascript" })
        for (const char* text : texts) {
            const auto tree = Parse(parser, nw::Utf8ToUtf16(text));
            ExpectWellFormed(tree);
        }
}

// Random mixes of the characters that drive the scanners: every parser ends with a sound tree.
TEST(OutlineHostile, RandomSyntaxSoup)
{
    // The letters mix tag, keyword and punctuation characters that the scanners react to.
    static const char16_t kAlphabet[]
        = u"<>/!?-%{}()[];:=,.'\"`$@#\\*&\n\r\t abcdivpscriptstylefunctionclass";
    // A fixed seed with xorshift-style shifts gives the same 200 texts on every run, so a failure
    // can be reproduced.
    std::uint64_t state = 0x243F6A8885A308D3ull;
    const auto next = [&] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int round = 0; round < 200; ++round) {
        // Lengths range from 0 to 2999. In the fill below, size - 1 leaves out the array's
        // terminating null, so no text contains u'\0'.
        std::u16string text(static_cast<std::size_t>(next() % 3000), u' ');
        for (auto& c : text)
            c = kAlphabet[next() % (std::size(kAlphabet) - 1)];
        for (const char* parser : { "html", "php", "xml", "css", "c", "cpp", "csharp", "java", "javascript" })
            ExpectWellFormed(Parse(parser, text));
    }
}

// --- Registry and cancellation.

TEST(OutlineRegistry, KnowsItsNamesOnly)
{
    for (const char* name : { "html", "xml", "css", "c", "cpp", "csharp", "java", "javascript", "php" })
        EXPECT_NE(FindOutlineParser(name), nullptr) << name;
    // Lookup is exact: case variants such as "HTML", short forms such as "htm", unknown names and
    // the empty string all give nullptr.
    for (const char* name : { "", "none", "HTML", "python", "htm" })
        EXPECT_EQ(FindOutlineParser(name), nullptr) << name;
    // Repeated lookups return the same object.
    EXPECT_EQ(FindOutlineParser("css"), FindOutlineParser("css"));
    // An unknown name makes the runner return an empty tree, not one holding only a root.
    EXPECT_TRUE(RunOutlineParser("none", u"<div></div>", u"", false, 0, nullptr).Empty());
}

TEST(OutlineRegistry, RegisteredParserMatchesTheRunner)
{
    const auto* parser = FindOutlineParser("javascript");
    ASSERT_NE(parser, nullptr);
    const std::u16string text = u"function f(a) { }";
    // Called directly with another file name and xml set to true, the parser must render exactly
    // as the runner's call does.
    EXPECT_EQ(Render((*parser)(text, u"a.js", true, 0)), Render(Parse("javascript", text)));
    // Column 10 is where "f" stands after "function " (nine units).
    EXPECT_EQ(Render((*parser)(text, u"a.js", true, 0)), "4/0 f\u00AB(a)\u00BB @1:10\n");
}

TEST(OutlineCancel, CancelledParseReturnsNoTree)
{
    // The flag is already set before the call starts.
    std::atomic<bool> cancel { true };
    std::u16string big;
    for (int k = 0; k < 20000; ++k)
        big += u"<div><p>text</p></div> function f() { } a { }\n";
    for (const char* parser : { "html", "php", "xml", "css", "cpp", "javascript" }) {
        // With the flag set, both a short text and a large one must come back with no tree, not a
        // partial one.
        EXPECT_TRUE(RunOutlineParser(parser, u"<p>x</p>", u"", false, 0, &cancel).Empty()) << parser;
        EXPECT_TRUE(RunOutlineParser(parser, big, u"", false, 0, &cancel).Empty()) << parser;
    }
    std::atomic<bool> running { false };
    // The same large text with a cleared flag parses to a tree, so the empty results above come
    // from the flag and not from the input.
    EXPECT_FALSE(RunOutlineParser("html", big, u"", false, 0, &running).Empty());
}

} // namespace
