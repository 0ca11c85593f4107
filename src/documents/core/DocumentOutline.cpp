// The outline tree: building, walking, carrying expanded states over, and the rebuild rules.
#include "documents/core/DocumentOutline.h"

#include <utility>

namespace nw::documents
{

// The node's index is the vector's size before the append; links the caller set are cleared so the
// tree's own links are the only ones. A parent of -1 leaves the node unlinked, which is how node 0
// becomes the root.
std::int32_t OutlineTree::Add(std::int32_t parent, OutlineNode node)
{
    const auto index = static_cast<std::int32_t>(m_nodes.size());
    node.firstChild = -1;
    node.nextSibling = -1;
    if (parent >= 0) {
        // at() throws std::out_of_range for a parent that was never added; `last` is a reference,
        // so assigning it updates the table.
        auto& last = m_lastChild.at(static_cast<std::size_t>(parent));
        // A parent without children links the new node as its first child; otherwise the previous
        // last child links to it as its next sibling.
        if (last < 0)
            m_nodes[static_cast<std::size_t>(parent)].firstChild = index;
        else
            m_nodes[static_cast<std::size_t>(last)].nextSibling = index;
        last = index;
    }
    m_nodes.push_back(std::move(node));
    // Keeps m_lastChild the same length as m_nodes, so every index valid for one is valid for the
    // other; -1 means no children yet.
    m_lastChild.push_back(-1);
    return index;
}

std::vector<std::int32_t> OutlineTree::Children(std::int32_t node) const
{
    std::vector<std::int32_t> children;
    // Follows firstChild, then each nextSibling, until -1; at() throws for a node index out of
    // range.
    for (auto child = m_nodes.at(static_cast<std::size_t>(node)).firstChild; child >= 0;
         child = m_nodes[static_cast<std::size_t>(child)].nextSibling)
        children.push_back(child);
    return children;
}

void CopyExpandedState(const OutlineTree& from, OutlineTree& to)
{
    if (from.Empty() || to.Empty()) return;
    const auto& source = from.Nodes();
    // An explicit stack of (old index, new index) pairs, starting with both roots at node 0, so a
    // deep tree is matched without recursion. Each pair is independent, so popping from the back
    // does not change the result.
    std::vector<std::pair<std::int32_t, std::int32_t>> pending { { 0, 0 } };
    while (!pending.empty()) {
        const auto [a, b] = pending.back();
        pending.pop_back();
        auto& target = to.At(b);
        if (target.kind != kHiddenRootKind) target.expanded = source[static_cast<std::size_t>(a)].expanded;
        auto childA = source[static_cast<std::size_t>(a)].firstChild;
        auto childB = target.firstChild;
        // Children pair by position and the loop stops when either list ends. With old children A,
        // B, C and new X, Y, the pairs are A-X and B-Y; C is ignored, and extra new children keep
        // the expanded state they were built with.
        for (; childA >= 0 && childB >= 0; childA = source[static_cast<std::size_t>(childA)].nextSibling,
                                           childB = to.Nodes()[static_cast<std::size_t>(childB)].nextSibling)
            pending.emplace_back(childA, childB);
    }
}

bool OutlineXmlOption(std::u16string_view languageName) noexcept
{
    return languageName.size() == 3;
}

DocumentOutline::Plan DocumentOutline::Begin(bool hasParser, bool forced, bool shownInPane)
{
    if (!hasParser) {
        m_tree.reset();
        return { Step::Clear, false };
    }
    // With no tree yet, even an unforced request goes on to parse.
    if (m_tree && !forced) return { Step::Keep, false };
    // The pane records its state only for a forced rebuild of the shown document, and only when
    // there is an old tree to record into.
    return { Step::Parse, forced && shownInPane && m_tree };
}

DocumentOutline::Result DocumentOutline::Finish(OutlineTree fresh, bool stateRecorded)
{
    // Finish reports Rebuilt even when the fresh tree is empty and the tree was dropped.
    if (stateRecorded && m_tree) CopyExpandedState(*m_tree, fresh);
    // An empty result is no tree, so the next unforced request tries again.
    if (fresh.Empty())
        m_tree.reset();
    else
        m_tree = std::move(fresh);
    return { Outcome::Rebuilt, stateRecorded };
}

DocumentOutline::Result DocumentOutline::Update(const Request& request,
    const std::function<std::u16string()>& text, const std::function<void(OutlineTree&)>& recordPaneState)
{
    // A parser counts only when the pointer is set and the std::function it points to is not
    // empty.
    const auto plan = Begin(request.parser && *request.parser, request.forced, request.shownInPane);
    if (plan.step == Step::Clear) return { Outcome::Cleared, false };
    if (plan.step == Step::Keep) return { Outcome::Unchanged, false };
    // recordState already implies that m_tree holds a tree, so dereferencing it below is only
    // reached with one; a missing callback means nothing is recorded.
    const bool recorded = plan.recordState && recordPaneState;
    if (recorded) recordPaneState(*m_tree);
    OutlineTree fresh;
    // With no text callback or an empty text, the parser is not called; the empty tree then makes
    // Finish drop the current one.
    if (const auto whole = text ? text() : std::u16string {}; !whole.empty())
        fresh = (*request.parser)(
            whole, request.fileName, OutlineXmlOption(request.languageName), request.paneFlags);
    return Finish(std::move(fresh), recorded);
}

} // namespace nw::documents
