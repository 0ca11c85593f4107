// The XML outline: every element an entry, shown with its first attribute or else its first text.
#include "documents/core/OutlineParsers.h"

#include <unordered_map>

namespace nw::documents::outline
{

namespace
{

// Past this depth a start tag still gets its entry but opens no frame, so its text and children go
// to the nearest open element instead.
constexpr std::size_t kMaxOpenElements = 1 << 16;
// The tag name is cut to this length, so that the name plus the attribute part (bounded by
// kExtraInfoLength) stays within kMaxNameLength with 8 characters to spare.
constexpr std::size_t kMaxBaseName = kMaxNameLength - kExtraInfoLength - 8;

class XmlScanner
{
public:
    explicit XmlScanner(OutlineBuilder& builder)
        : m_b(builder)
        , m_text(builder.Text())
    {
    }
    void Run();

private:
    // One open element. `hash` matches it with its end tag, `node` is its entry, and `childParent`
    // is where child entries go: the node itself when the builder lets it nest, otherwise the
    // element's own parent. The remaining fields carry the state of text being appended to its
    // name.
    struct Frame {
        std::uint64_t hash;
        std::int32_t node;
        std::int32_t childParent;
        bool gathering; // no attribute: the entry shows its first text
        bool pendingSpace;
        std::size_t count;
    };

    // Children go under the innermost open frame's childParent, or under the root when nothing is
    // open.
    [[nodiscard]] std::int32_t Parent() const noexcept
    {
        return m_frames.empty() ? OutlineBuilder::Root() : m_frames.back().childParent;
    }
    std::size_t StartTag(std::size_t i);
    std::size_t EndTag(std::size_t i);
    void Gather(std::size_t begin, std::size_t end);
    void Pop();

    OutlineBuilder& m_b;
    std::u16string_view m_text;
    std::vector<Frame> m_frames;
    // Counts open frames per name hash, so that EndTag can ignore an end tag whose name has no
    // open element instead of popping every frame.
    std::unordered_map<std::uint64_t, std::int32_t> m_open;
    TextGatherer m_chunk;
    MarkupTag m_tag;
};

// This decides, after "<" or "</", whether a tag begins at all; any other character leaves the "<"
// to be gathered as text.
bool StartsName(char16_t c) noexcept
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u':' || c >= 0x80;
}

// Text up to the next "<" and the contents of a CDATA section are gathered into the innermost
// element's name. Comments, declarations and processing instructions are skipped. Frames still
// open at the end are popped so that their gathered names get closed.
void XmlScanner::Run()
{
    const auto n = m_text.size();
    for (std::size_t i = 0; i < n;) {
        if (m_b.Cancelled(i)) return;
        if (m_text[i] != u'<') {
            auto end = m_text.find(u'<', i);
            if (end == std::u16string_view::npos) end = n;
            Gather(i, end);
            i = end;
            continue;
        }
        const auto next = i + 1 < n ? m_text[i + 1] : u'\0';
        if (next == u'!' && m_text.substr(i, 9) == u"<![CDATA[") {
            const auto end = FindFrom(m_text, i + 9, u"]]>");
            Gather(i + 9, end);
            // std::min keeps i within the text when the section ends too close to the end of the
            // text for the "]]>" to fit.
            i = std::min(end + 3, n);
        } else if (next == u'!' || next == u'?') {
            i = SkipMarkupDeclaration(m_text, i);
        } else if (next == u'/' && i + 2 < n && StartsName(m_text[i + 2])) {
            i = EndTag(i);
        } else if (StartsName(next)) {
            i = StartTag(i);
        } else {
            // A lone "<", as in "a < b", is taken as text, one character at a time.
            Gather(i, i + 1);
            ++i;
        }
    }
    while (!m_frames.empty())
        Pop();
}

// The entry's name is the tag name followed by its first valued attribute inside
// kExtraBegin/kExtraEnd; for example, <item id="7"> shows as item plus ' id="7"'.
std::size_t XmlScanner::StartTag(std::size_t i)
{
    ReadTag(m_text, i, m_tag);
    const auto tagName = m_text.substr(m_tag.nameBegin, m_tag.nameEnd - m_tag.nameBegin);
    std::u16string name(tagName.substr(0, kMaxBaseName));
    bool gathering = true;
    for (const auto& a : m_tag.attributes) {
        if (a.nameEnd == a.valueBegin) continue; // a name without a value is no XML attribute
        name.push_back(kExtraBegin);
        name.push_back(u' ');
        // The limit counts from after the marker and its space, so the attribute name and value
        // share kExtraInfoLength between them; once the limit is reached the closing quote is left
        // out.
        const auto limit = name.size() + kExtraInfoLength;
        AppendCollapsed(name, m_text, a.nameBegin, a.nameEnd, limit);
        name += u"=\"";
        AppendCollapsed(name, m_text, a.valueBegin, a.valueEnd, limit);
        if (name.size() < limit) name.push_back(u'"');
        name.push_back(kExtraEnd);
        gathering = false;
        break;
    }
    const auto node = m_b.Add(Parent(), kMarkup, 0, std::move(name), i);
    // Self-closing elements and those past the depth cap keep their entry but get no frame, so
    // they take no text and no children.
    if (m_tag.selfClosing || m_frames.size() >= kMaxOpenElements) return m_tag.end;
    const auto hash = HashName(tagName, true);
    m_frames.push_back({ hash, node, m_b.CanNest(node) ? node : Parent(), gathering, false, 0 });
    ++m_open[hash];
    return m_tag.end;
}

// Pops frames down to and including the innermost one with the same name hash, closing any
// unclosed inner elements on the way: <a><b></a> pops b, then a. An end tag with no open element
// of that name changes nothing.
std::size_t XmlScanner::EndTag(std::size_t i)
{
    ReadTag(m_text, i, m_tag);
    const auto hash = HashName(m_text.substr(m_tag.nameBegin, m_tag.nameEnd - m_tag.nameBegin), true);
    if (const auto it = m_open.find(hash); it != m_open.end() && it->second > 0) {
        while (!m_frames.empty()) {
            const bool match = m_frames.back().hash == hash;
            Pop();
            if (match) break;
        }
    }
    return m_tag.end;
}

// Only the innermost open element takes text: its children show their own.
void XmlScanner::Gather(std::size_t begin, std::size_t end)
{
    if (m_frames.empty() || !m_frames.back().gathering) return;
    auto& frame = m_frames.back();
    m_chunk.Read(m_text, begin, end);
    // When AppendTo reports false, the name is closed and the frame stops gathering, so the rest
    // of this element's text is ignored.
    if (!m_chunk.AppendTo(m_b.Name(frame.node), frame.count, frame.pendingSpace)) {
        TextGatherer::Close(m_b.Name(frame.node), frame.count);
        frame.gathering = false;
        frame.count = 0;
    }
}

void XmlScanner::Pop()
{
    auto& frame = m_frames.back();
    if (frame.gathering) TextGatherer::Close(m_b.Name(frame.node), frame.count);
    // The count is erased at zero, so m_open holds only names that still have open frames.
    if (const auto it = m_open.find(frame.hash); it != m_open.end() && --it->second <= 0) m_open.erase(it);
    m_frames.pop_back();
}

} // namespace

// Each call builds a fresh scanner, so no frames or counts carry over from one scan to the next.
void ScanXml(OutlineBuilder& builder)
{
    XmlScanner scanner(builder);
    scanner.Run();
}

} // namespace nw::documents::outline
