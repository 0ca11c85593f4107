// The parser registry, the tree builder the parsers share, and their small text helpers.
#include "documents/core/OutlineParsers.h"

#include <algorithm>
#include <array>
#include <limits>
#include <new>
#include <utility>

namespace nw::documents
{
namespace outline
{

namespace
{

// The cancel flag is read at most once per this many characters of progress; Poll moves the next
// read point 64 Ki past the position it was given.
constexpr std::size_t kPollInterval = 64 * 1024;

// A line ends at LF, at CR not followed by LF, and at the end of a CR LF pair.
bool EndsLine(std::u16string_view text, std::size_t i) noexcept
{
    // A CR directly followed by LF does not end the line, so a CR LF pair counts once, at its LF.
    // A CR as the last character ends a line.
    return text[i] == u'\n' || (text[i] == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n'));
}

} // namespace

OutlineBuilder::OutlineBuilder(std::u16string_view text, const std::atomic<bool>* cancel)
    : m_text(text)
    , m_cancel(cancel)
{
    // The hidden root gets index 0, which is what Root() returns. It starts expanded and has depth
    // 0 in m_depth, so top-level entries have depth 1.
    OutlineNode root;
    root.kind = kHiddenRootKind;
    root.line = 1;
    root.column = 1;
    root.expanded = 1;
    m_tree.Add(-1, std::move(root));
    m_depth.push_back(0);
}

void OutlineBuilder::Poll(std::size_t pos) noexcept
{
    m_nextPoll = pos + kPollInterval;
    // A relaxed load is enough here because the flag is only a request to stop; once seen set,
    // m_cancelled stays true.
    if (m_cancel && m_cancel->load(std::memory_order_relaxed)) m_cancelled = true;
}

// Locate works from the previous cursor rather than from the start of the text. Going forward, it
// counts only the breaks between the cursor and pos. Going back, it subtracts the breaks in [pos,
// cursor) and walks back to the start of pos's line. For example, with "ab\ncd" and the cursor at
// 0, Locate(4) finds the break at index 2, so the line is 2, the line start is 3 and the column is
// 4 - 3 + 1 = 2.
void OutlineBuilder::Locate(std::size_t pos, std::int32_t& line, std::int32_t& column) noexcept
{
    pos = std::min(pos, m_text.size());
    if (pos >= m_cursor) {
        for (auto i = m_cursor; i < pos; ++i)
            if (EndsLine(m_text, i)) {
                ++m_cursorLine;
                m_cursorLineStart = i + 1;
            }
    } else {
        for (auto i = pos; i < m_cursor; ++i)
            if (EndsLine(m_text, i)) --m_cursorLine;
        auto start = pos;
        while (start > 0 && !EndsLine(m_text, start - 1))
            --start;
        m_cursorLineStart = start;
    }
    m_cursor = pos;
    line = m_cursorLine;
    // The offset is capped one below the int32 maximum so that the +1 for a 1-based column cannot
    // overflow.
    column = static_cast<std::int32_t>(
                 std::min<std::size_t>(pos - m_cursorLineStart, std::numeric_limits<std::int32_t>::max() - 1))
        + 1;
}

std::int32_t OutlineBuilder::Add(
    std::int32_t parent, std::int32_t kind, std::int32_t variant, std::u16string name, std::size_t pos)
{
    // `parent` must be an index already added, since m_depth is read at that index.
    const auto parentDepth = m_depth[static_cast<std::size_t>(parent)];
    OutlineNode node;
    node.kind = kind;
    node.variant = variant;
    if (name.size() > kMaxNameLength) name.resize(kMaxNameLength);
    node.name = std::move(name);
    Locate(pos, node.line, node.column);
    // Entries whose parent has depth 0 or 1 start expanded, so the first two levels below the
    // hidden root open by default; deeper entries start collapsed.
    node.expanded = parentDepth < 2 ? 1 : 0;
    const auto index = m_tree.Add(parent, std::move(node));
    // m_depth gains one value per Add, in the order of adding; CanNest and later Adds read it by
    // node index.
    m_depth.push_back(parentDepth + 1);
    return index;
}

bool OutlineBuilder::CanNest(std::int32_t node) const noexcept
{
    // The root has depth 0, so a node at depth 255 may still take children at depth 256, and one
    // at 256 may not.
    return m_depth[static_cast<std::size_t>(node)] < kMaxDepth;
}

std::int32_t OutlineBuilder::Kind(std::int32_t node) const noexcept
{
    return m_tree.Nodes()[static_cast<std::size_t>(node)].kind;
}

OutlineTree OutlineBuilder::Finish()
{
    // The flag is read once more here, so a cancel that comes after the last poll still yields an
    // empty tree. The tree is moved out, so the builder holds no tree afterwards.
    if (m_cancelled || (m_cancel && m_cancel->load())) return {};
    return std::move(m_tree);
}

void AppendCollapsed(std::u16string& out, std::u16string_view text, std::size_t begin, std::size_t end,
    std::size_t limit, bool dropComments)
{
    end = std::min(end, text.size());
    bool space = false;
    for (auto i = begin; i < end && out.size() < limit; ++i) {
        const auto c = text[i];
        // Only a slash followed by * or / inside [begin, end) starts a comment; a lone slash is
        // copied.
        if (dropComments && c == u'/' && i + 1 < end && (text[i + 1] == u'*' || text[i + 1] == u'/')) {
            const bool block = text[i + 1] == u'*';
            i += 2;
            while (i < end
                && !(block ? (text[i] == u'*' && i + 1 < end && text[i + 1] == u'/') : text[i] == u'\n'))
                ++i;
            if (block) ++i;
            space = true;
            continue;
        }
        if (IsSpace(c)) {
            space = true;
            continue;
        }
        // A space is written only before the next visible character, never first and never twice.
        // Trailing white space therefore never reaches `out`.
        if (space && !out.empty() && out.back() != u' ') out.push_back(u' ');
        space = false;
        // This limit is checked again because the space just pushed may have filled `out`.
        if (out.size() < limit) out.push_back(c);
    }
}

void AppendWithoutSpace(
    std::u16string& out, std::u16string_view text, std::size_t begin, std::size_t end, std::size_t limit)
{
    end = std::min(end, text.size());
    for (auto i = begin; i < end && out.size() < limit; ++i)
        if (!IsSpace(text[i])) out.push_back(text[i]);
}

std::size_t FindFrom(std::u16string_view text, std::size_t from, std::u16string_view what) noexcept
{
    // A start at or past the end gives text.size() rather than npos, the same "not found" value as
    // a failed search.
    if (from >= text.size()) return text.size();
    const auto at = text.find(what, from);
    return at == std::u16string_view::npos ? text.size() : at;
}

} // namespace outline

namespace
{

using namespace outline;

enum class ParserId { Html, Xml, Css, C, Cpp, CSharp, Java, JavaScript, Php };

struct RegistryRow {
    std::string_view name;
    ParserId id;
};

// The row order also fixes the order of FindOutlineParser's array: parsers[i] belongs to
// kRegistry[i].
constexpr RegistryRow kRegistry[] = {
    { "html", ParserId::Html },
    { "xml", ParserId::Xml },
    { "css", ParserId::Css },
    { "c", ParserId::C },
    { "cpp", ParserId::Cpp },
    { "csharp", ParserId::CSharp },
    { "java", ParserId::Java },
    { "javascript", ParserId::JavaScript },
    { "php", ParserId::Php },
};

// Names match exactly and with case, by a linear scan of the nine rows.
const RegistryRow* FindRow(std::string_view name)
{
    for (const auto& row : kRegistry)
        if (row.name == name) return &row;
    return nullptr;
}

void RunCode(OutlineBuilder& builder, CodeLanguage language)
{
    // `embedded` is false: the whole text is one code file, scanned under the root.
    BraceScanner scanner(builder, language, false);
    scanner.Scan(0, builder.Text().size(), OutlineBuilder::Root());
}

} // namespace

OutlineTree RunOutlineParser(std::string_view parserName, std::u16string_view text, std::u16string_view, bool,
    std::uint32_t, const std::atomic<bool>* cancel)
{
    const auto* row = FindRow(parserName);
    if (!row) return {};
    // The builder and the scan both sit inside the try, so an allocation failure anywhere while
    // building yields the empty tree.
    try {
        OutlineBuilder builder(text, cancel);
        switch (row->id) {
        case ParserId::Html:
            ScanHtml(builder, false);
            break;
        case ParserId::Php:
            // PHP goes through the HTML scanner with its php flag set.
            ScanHtml(builder, true);
            break;
        case ParserId::Xml:
            ScanXml(builder);
            break;
        case ParserId::Css:
            ScanCss(builder, 0, text.size(), OutlineBuilder::Root(), false);
            break;
        case ParserId::C:
            RunCode(builder, CodeLanguage::C);
            break;
        case ParserId::Cpp:
            RunCode(builder, CodeLanguage::Cpp);
            break;
        case ParserId::CSharp:
            RunCode(builder, CodeLanguage::CSharp);
            break;
        case ParserId::Java:
            RunCode(builder, CodeLanguage::Java);
            break;
        case ParserId::JavaScript:
            RunCode(builder, CodeLanguage::JavaScript);
            break;
        }
        return builder.Finish();
    } catch (const std::bad_alloc&) {
        // A text too large for memory gets no outline rather than taking the editor down.
        return {};
    }
}

const OutlineParser* FindOutlineParser(std::string_view name)
{
    // The array is built once, on the first call, as a function-local static. Each entry captures
    // its registry name and parses without a cancel flag.
    static const auto parsers = [] {
        std::array<OutlineParser, std::size(kRegistry)> all;
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = [parserName = kRegistry[i].name](std::u16string_view text, std::u16string_view fileName,
                         bool xml, std::uint32_t flags) {
                return RunOutlineParser(parserName, text, fileName, xml, flags, nullptr);
            };
        return all;
    }();
    const auto* row = FindRow(name);
    // The row's offset in kRegistry is the index of its parser.
    return row ? &parsers[static_cast<std::size_t>(row - kRegistry)] : nullptr;
}

} // namespace nw::documents
