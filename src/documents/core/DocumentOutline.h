// The outline tree a document keeps, and when and how it is rebuilt from the document's text.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nw::documents
{

// A root of this kind is not shown: its children are the pane's top-level entries.
inline constexpr std::int32_t kHiddenRootKind = 13;

// One entry of the tree. Kinds, variants and names are the parser's; the pane maps kinds to images.
struct OutlineNode {
    std::int32_t kind = 0;
    std::int32_t variant = 0; // 0..3, added to the kind's first image
    std::u16string name;
    std::int32_t line = 0; // from 1
    std::int32_t column = 0; // from 1
    std::uint16_t expanded = 0; // the pane's expanded state
    std::uint16_t prevExpanded = 0; // its previous value
    std::int32_t firstChild = -1; // indexes into the tree's nodes; -1 for none
    std::int32_t nextSibling = -1;
};

// Nodes live in one vector and link by index, so a tree of a million entries is freed, copied and walked
// without recursion. Node 0 is the root when the tree is not empty.
class OutlineTree
{
public:
    [[nodiscard]] bool Empty() const noexcept { return m_nodes.empty(); }
    [[nodiscard]] const std::vector<OutlineNode>& Nodes() const noexcept { return m_nodes; }
    // For the pane to store its expanded states; the links are the tree's own.
    [[nodiscard]] OutlineNode& At(std::int32_t index) { return m_nodes.at(static_cast<std::size_t>(index)); }

    // Appends a node as the last child of `parent` (-1: the root, only for the first node); its index.
    std::int32_t Add(std::int32_t parent, OutlineNode node);

    // The children of a node in order.
    [[nodiscard]] std::vector<std::int32_t> Children(std::int32_t node) const;

private:
    std::vector<OutlineNode> m_nodes;
    std::vector<std::int32_t> m_lastChild; // per node, for appending in constant time
};

// Copies the pane's expanded state from the old tree to the new one node by node, children matched by
// their position under matched parents. Nodes of the hidden-root kind keep their own state (the pane
// never shows them) but their children are matched all the same.
void CopyExpandedState(const OutlineTree& from, OutlineTree& to);

// The parser's "xml" option: "1" when the type's NAME has exactly three characters ("XML", but also
// "CSS" and "PHP": the parser must treat its xml mode as harmless for them), else "0".
[[nodiscard]] bool OutlineXmlOption(std::u16string_view languageName) noexcept;

// The language's outline parser: the whole text, the file name, the xml option and the pane's option
// flag in; a new tree out.
using OutlineParser = std::function<OutlineTree(
    std::u16string_view text, std::u16string_view fileName, bool xml, std::uint32_t flags)>;

// The document's side of the outline: it keeps the tree and rebuilds it by the rules of 27020.
class DocumentOutline
{
public:
    struct Request {
        bool forced = false; // 27020; unforced on activation and before completion lookups
        bool shownInPane = false; // this document is the one the outline pane shows
        const OutlineParser* parser = nullptr; // the language's, or nullptr when it has none
        std::u16string_view languageName;
        std::u16string_view fileName;
        std::uint32_t paneFlags = 0;
    };
    enum class Outcome {
        Cleared, // no parser: the tree is freed; clear the pane
        Unchanged, // there is a tree and nothing forced a rebuild
        Rebuilt, // a new tree: hand it, the text length and `stateRecorded` to the pane
    };
    struct Result {
        Outcome outcome = Outcome::Unchanged;
        bool stateRecorded = false;
    };

    // `text` is read only when a rebuild is due. `recordPaneState` is called with the old tree when the
    // pane is to store its expansion state in it (forced, and this document is the one shown).
    Result Update(const Request& request, const std::function<std::u16string()>& text,
        const std::function<void(OutlineTree&)>& recordPaneState);

    // The same rules in two steps, for a parse that runs elsewhere: Begin decides (and frees the tree when
    // there is no parser), the caller parses when told to, and Finish takes the new tree.
    enum class Step { Clear, Keep, Parse };
    struct Plan {
        Step step = Step::Keep;
        bool recordState = false; // let the pane store its expanded states into the current tree first
    };
    Plan Begin(bool hasParser, bool forced, bool shownInPane);
    Result Finish(OutlineTree fresh, bool stateRecorded);
    // The current tree for the pane to record its states in; nullptr when there is none.
    [[nodiscard]] OutlineTree* MutableTree() noexcept { return m_tree ? &*m_tree : nullptr; }

    [[nodiscard]] const std::optional<OutlineTree>& Tree() const noexcept { return m_tree; }
    void Free() noexcept { m_tree.reset(); }

private:
    std::optional<OutlineTree> m_tree;
};

} // namespace nw::documents
