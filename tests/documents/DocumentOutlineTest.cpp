// The document's outline tree: links, expanded states carried into a rebuilt tree, and the rebuild rules.
#include "documents/core/DocumentOutline.h"

#include <gtest/gtest.h>

namespace
{

using namespace nw::documents;

OutlineNode Node(std::u16string name, std::int32_t kind = 1, std::uint16_t expanded = 0)
{
    OutlineNode n;
    n.kind = kind;
    n.name = std::move(name);
    n.expanded = expanded;
    return n;
}

// root(13) -> [a -> [a1, a2], b]
OutlineTree SmallTree(std::uint16_t expanded)
{
    OutlineTree t;
    const auto root = t.Add(-1, Node(u"root", kHiddenRootKind, expanded));
    const auto a = t.Add(root, Node(u"a", 1, expanded));
    t.Add(a, Node(u"a1", 2, expanded));
    t.Add(a, Node(u"a2", 2, expanded));
    t.Add(root, Node(u"b", 1, expanded));
    return t;
}

TEST(OutlineTree, LinksChildrenAndSiblingsInOrder)
{
    const auto t = SmallTree(0);
    ASSERT_EQ(t.Nodes().size(), 5u);
    EXPECT_EQ(t.Children(0), (std::vector<std::int32_t> { 1, 4 }));
    EXPECT_EQ(t.Children(1), (std::vector<std::int32_t> { 2, 3 }));
    EXPECT_TRUE(t.Children(4).empty());
    EXPECT_EQ(t.Nodes()[2].nextSibling, 3);
    EXPECT_EQ(t.Nodes()[3].nextSibling, -1);
}

TEST(OutlineTree, ExpandedStatesFollowPositions)
{
    auto old = SmallTree(0);
    old.At(1).expanded = 1; // a
    old.At(3).expanded = 1; // a2
    old.At(0).expanded = 7; // the hidden root's own state is not the pane's

    // The new text added a third child under a and dropped b; positions decide, not names.
    OutlineTree fresh;
    const auto root = fresh.Add(-1, Node(u"root", kHiddenRootKind, 0));
    const auto a = fresh.Add(root, Node(u"renamed", 1));
    fresh.Add(a, Node(u"a1", 2));
    fresh.Add(a, Node(u"a2", 2));
    fresh.Add(a, Node(u"a3", 2, 1));

    CopyExpandedState(old, fresh);
    EXPECT_EQ(fresh.Nodes()[0].expanded, 0);
    EXPECT_EQ(fresh.Nodes()[1].expanded, 1);
    EXPECT_EQ(fresh.Nodes()[2].expanded, 0);
    EXPECT_EQ(fresh.Nodes()[3].expanded, 1);
    EXPECT_EQ(fresh.Nodes()[4].expanded, 1); // no old counterpart: keeps the parser's state
}

TEST(OutlineTree, DeepTreesNeedNoRecursion)
{
    OutlineTree old, fresh;
    std::int32_t a = -1, b = -1;
    for (int i = 0; i < 200000; ++i) {
        a = old.Add(a, Node(u"div", 1, 1));
        b = fresh.Add(b, Node(u"div", 1, 0));
    }
    CopyExpandedState(old, fresh);
    EXPECT_EQ(fresh.Nodes().back().expanded, 1);
}

TEST(OutlineXml, OnlyThreeLetterNames)
{
    EXPECT_TRUE(OutlineXmlOption(u"XML"));
    EXPECT_TRUE(OutlineXmlOption(u"CSS"));
    EXPECT_FALSE(OutlineXmlOption(u"HTML"));
    EXPECT_FALSE(OutlineXmlOption(u""));
}

class DocumentOutlineTest : public testing::Test
{
protected:
    // A parser that records its calls and gives a small tree with every node collapsed.
    OutlineParser m_parser
        = [this](std::u16string_view text, std::u16string_view fileName, bool xml, std::uint32_t flags) {
              ++m_parses;
              m_lastText = text;
              m_lastFile = fileName;
              m_lastXml = xml;
              m_lastFlags = flags;
              return SmallTree(0);
          };
    DocumentOutline::Result Update(
        bool forced, bool shown, std::u16string text = u"<p>x</p>", const OutlineParser* parser = nullptr)
    {
        DocumentOutline::Request request;
        request.forced = forced;
        request.shownInPane = shown;
        request.parser = parser ? parser : &m_parser;
        request.languageName = u"XML";
        request.fileName = u"a.xml";
        request.paneFlags = 5;
        return m_outline.Update(
            request, [text] { return text; },
            [this](OutlineTree& old) {
                ++m_records;
                for (std::int32_t i = 0; i < static_cast<std::int32_t>(old.Nodes().size()); ++i)
                    old.At(i).expanded = 1;
            });
    }
    DocumentOutline m_outline;
    int m_parses = 0, m_records = 0;
    std::u16string m_lastText, m_lastFile;
    bool m_lastXml = false;
    std::uint32_t m_lastFlags = 0;
};

TEST_F(DocumentOutlineTest, BuildsOnceUntilForced)
{
    EXPECT_EQ(Update(false, true).outcome, DocumentOutline::Outcome::Rebuilt); // no tree yet
    EXPECT_EQ(m_parses, 1);
    EXPECT_EQ(m_records, 0); // nothing to record from
    EXPECT_EQ(m_lastText, u"<p>x</p>");
    EXPECT_EQ(m_lastFile, u"a.xml");
    EXPECT_TRUE(m_lastXml);
    EXPECT_EQ(m_lastFlags, 5u);

    EXPECT_EQ(Update(false, true).outcome, DocumentOutline::Outcome::Unchanged);
    EXPECT_EQ(m_parses, 1);
}

TEST_F(DocumentOutlineTest, ForcedRebuildKeepsThePanesStateWhenShown)
{
    (void)Update(false, true);
    const auto shown = Update(true, true);
    EXPECT_EQ(shown.outcome, DocumentOutline::Outcome::Rebuilt);
    EXPECT_TRUE(shown.stateRecorded);
    ASSERT_TRUE(m_outline.Tree());
    EXPECT_EQ(m_outline.Tree()->Nodes()[1].expanded, 1);
    EXPECT_EQ(m_outline.Tree()->Nodes()[0].expanded, 0); // the hidden root is skipped

    // A document the pane doesn't show has nothing recorded: the new tree comes as parsed.
    const auto hidden = Update(true, false);
    EXPECT_FALSE(hidden.stateRecorded);
    EXPECT_EQ(m_records, 1);
    EXPECT_EQ(m_outline.Tree()->Nodes()[1].expanded, 0);
}

TEST_F(DocumentOutlineTest, NoParserClearsAndEmptyTextBuildsNothing)
{
    (void)Update(false, true);
    const OutlineParser none;
    EXPECT_EQ(Update(false, true, u"x", &none).outcome, DocumentOutline::Outcome::Cleared);
    EXPECT_FALSE(m_outline.Tree());

    EXPECT_EQ(Update(true, true, u"").outcome, DocumentOutline::Outcome::Rebuilt);
    EXPECT_EQ(m_parses, 1); // an empty text is not parsed
    EXPECT_FALSE(m_outline.Tree());
    // Still no tree, so an unforced request tries again.
    EXPECT_EQ(Update(false, true).outcome, DocumentOutline::Outcome::Rebuilt);
    EXPECT_EQ(m_parses, 2);
}

} // namespace
