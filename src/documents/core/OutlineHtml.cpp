// The HTML outline: block elements nested as a browser would roughly nest them, headings, forms, tables,
// lists and anchors, with scripts and style sheets outlined inside their elements; for PHP, the code of
// the <?php ?> blocks too.
#include "documents/core/OutlineParsers.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace nw::documents::outline
{

namespace
{

// What a start tag of one family does to the elements still open.
enum class TagClass : std::uint8_t {
    Other,
    P,
    Li,
    List,
    DtDd,
    Dl,
    Tr,
    Cell,
    TableSection,
    Table,
    Option,
    Select,
    Heading,
    Barrier
};

// Bits combined in TagInfo::flags.
enum TagFlag : std::uint16_t {
    kEntry = 1, // an outline entry
    kVoid = 2, // never has content
    kRawText = 4, // content up to its end tag is not markup (script, style)
    kRcData = 8, // content up to its end tag is text only (title, textarea)
    kBreaks = 16, // separates the words of the inner text around it
    kClosesP = 32, // starting it closes an open paragraph
    kGather = 64, // its entry shows its inner text
};

// The defaults describe an unknown tag: no flags and TagClass::Other, so it makes no entry and
// does not split inner text, though it still gets an open-element frame.
struct TagInfo {
    std::int32_t kind = kMarkup;
    std::int32_t variant = 0;
    std::uint16_t flags = 0;
    TagClass tagClass = TagClass::Other;
};

struct TagRow {
    std::u16string_view name;
    TagInfo info;
};

// The usual block element: an entry that splits words, closes an open paragraph and shows its
// inner text.
constexpr std::uint16_t kBlock = kEntry | kBreaks | kClosesP | kGather;
// Names are lowercase because LookUp hashes them as written while tags are hashed with case
// folded.
constexpr TagRow kTags[] = {
    { u"html", { kMarkup, 0, kEntry | kBreaks, TagClass::Barrier } },
    { u"head", { kMarkup, 0, kEntry | kBreaks } },
    { u"body", { kMarkup, 0, kEntry | kBreaks | kGather } },
    { u"div", { kMarkup, 0, kBlock } },
    { u"section", { kMarkup, 0, kBlock } },
    { u"article", { kMarkup, 0, kBlock } },
    { u"nav", { kMarkup, 0, kBlock } },
    { u"header", { kMarkup, 0, kBlock } },
    { u"footer", { kMarkup, 0, kBlock } },
    { u"aside", { kMarkup, 0, kBlock } },
    { u"main", { kMarkup, 0, kBlock } },
    { u"p", { kMarkup, 0, kBlock, TagClass::P } },
    { u"pre", { kMarkup, 0, kBlock } },
    { u"blockquote", { kMarkup, 0, kBlock } },
    { u"figure", { kMarkup, 0, kBlock } },
    { u"details", { kMarkup, 0, kBlock } },
    { u"dialog", { kMarkup, 0, kBlock } },
    { u"address", { kMarkup, 0, kBlock } },
    { u"center", { kMarkup, 0, kBlock } },
    { u"fieldset", { kMarkup, 1, kBlock } },
    { u"iframe", { kMarkup, 3, kEntry | kBreaks } },
    { u"template", { kMarkup, 3, kEntry | kBreaks, TagClass::Barrier } },
    { u"noscript", { kMarkup, 3, kEntry | kBreaks | kGather } },
    { u"title", { kMarkup, 3, kEntry | kBreaks | kGather | kRcData } },
    { u"h1", { kHeading1 + 0, 0, kBlock, TagClass::Heading } },
    { u"h2", { kHeading1 + 1, 0, kBlock, TagClass::Heading } },
    { u"h3", { kHeading1 + 2, 0, kBlock, TagClass::Heading } },
    { u"h4", { kHeading1 + 3, 0, kBlock, TagClass::Heading } },
    { u"h5", { kHeading1 + 4, 0, kBlock, TagClass::Heading } },
    { u"h6", { kHeading1 + 5, 0, kBlock, TagClass::Heading } },
    { u"script", { kScript, 0, kEntry | kBreaks | kRawText } },
    { u"style", { kStyle, 0, kEntry | kBreaks | kRawText } },
    { u"form", { kForm, 0, kBlock } },
    { u"table", { kTable, 0, kBlock, TagClass::Table } },
    { u"ul", { kList, 0, kBlock, TagClass::List } },
    { u"ol", { kList, 0, kBlock, TagClass::List } },
    { u"menu", { kList, 0, kBlock, TagClass::List } },
    { u"dl", { kList, 0, kBlock, TagClass::Dl } },
    // Not entries, but they shape the tree or the inner text.
    { u"li", { kMarkup, 0, kBreaks | kClosesP, TagClass::Li } },
    { u"dt", { kMarkup, 0, kBreaks | kClosesP, TagClass::DtDd } },
    { u"dd", { kMarkup, 0, kBreaks | kClosesP, TagClass::DtDd } },
    { u"tr", { kMarkup, 0, kBreaks, TagClass::Tr } },
    { u"td", { kMarkup, 0, kBreaks, TagClass::Cell } },
    { u"th", { kMarkup, 0, kBreaks, TagClass::Cell } },
    { u"thead", { kMarkup, 0, kBreaks, TagClass::TableSection } },
    { u"tbody", { kMarkup, 0, kBreaks, TagClass::TableSection } },
    { u"tfoot", { kMarkup, 0, kBreaks, TagClass::TableSection } },
    { u"caption", { kMarkup, 0, kBreaks, TagClass::Barrier } },
    { u"button", { kMarkup, 0, 0, TagClass::Barrier } },
    { u"option", { kMarkup, 0, kBreaks, TagClass::Option } },
    { u"select", { kMarkup, 0, kBreaks, TagClass::Select } },
    { u"textarea", { kMarkup, 0, kRcData } },
    { u"hr", { kMarkup, 0, kVoid | kBreaks | kClosesP } },
    { u"br", { kMarkup, 0, kVoid | kBreaks } },
    { u"area", { kMarkup, 0, kVoid } },
    { u"base", { kMarkup, 0, kVoid } },
    { u"col", { kMarkup, 0, kVoid } },
    { u"embed", { kMarkup, 0, kVoid } },
    { u"img", { kMarkup, 0, kVoid } },
    { u"input", { kMarkup, 0, kVoid } },
    { u"link", { kMarkup, 0, kVoid } },
    { u"meta", { kMarkup, 0, kVoid } },
    { u"param", { kMarkup, 0, kVoid } },
    { u"source", { kMarkup, 0, kVoid } },
    { u"track", { kMarkup, 0, kVoid } },
    { u"wbr", { kMarkup, 0, kVoid } },
    { u"keygen", { kMarkup, 0, kVoid } },
};

// Builds the name-hash map once, on the first call. An unknown hash returns the static default, so
// the returned reference stays valid. Because HashName(…, false) lowercases, "DIV" in a page finds
// the row for "div".
const TagInfo& LookUp(std::uint64_t hash)
{
    static const auto table = [] {
        std::unordered_map<std::uint64_t, TagInfo> map;
        for (const auto& row : kTags)
            map.emplace(HashName(row.name, true), row.info);
        return map;
    }();
    static const TagInfo other;
    const auto it = table.find(hash);
    return it == table.end() ? other : it->second;
}

// How far down the open elements an implied end tag looks; a browser looks further, but an outline
// does not need to, and the bound keeps hostile nesting linear.
constexpr std::size_t kImpliedEndReach = 16;
// Past this depth, start tags get no frame and are finished at once, as if void.
constexpr std::size_t kMaxOpenElements = 1 << 16;
// Entries waiting for inner text at once: every tag and text run visits them all.
constexpr std::size_t kMaxGatherers = 128;
constexpr std::size_t kMaxOpenNames = 4096; // names with no open element are swept out past this many
// The part of an entry name taken from the tag, id and classes stops here. This leaves
// kExtraInfoLength plus 8 more characters of kMaxNameLength for the gathered text or a script's
// src.
constexpr std::size_t kMaxBaseName = kMaxNameLength - kExtraInfoLength - 8;

// ASCII letters only, so a '<' followed by any other character is read as text.
bool IsLetter(char16_t c) noexcept
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// `lower` must already be lowercase; only `a` is folded.
bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view lower) noexcept
{
    if (a.size() != lower.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        auto c = a[k];
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != lower[k]) return false;
    }
    return true;
}

// Position of the "</name" that ends a raw-text element, or the text's end.
std::size_t FindEndTag(std::u16string_view text, std::size_t from, std::u16string_view lowerName) noexcept
{
    // "</name" must be followed by the end of the text, white space, '>' or '/', so "</scripts"
    // does not end a script. The result is the index of the '<'.
    for (auto i = text.find(u"</", from); i != std::u16string_view::npos; i = text.find(u"</", i + 2)) {
        const auto after = i + 2 + lowerName.size();
        if (after <= text.size() && EqualsIgnoringCase(text.substr(i + 2, lowerName.size()), lowerName)
            && (after == text.size() || IsSpace(text[after]) || text[after] == u'>' || text[after] == u'/'))
            return i;
    }
    return text.size();
}

// Whether a script's type attribute names something a JavaScript scanner should read.
bool IsScriptType(std::u16string_view type)
{
    // An absent or empty type means JavaScript. Otherwise the first 64 characters are lowercased
    // and searched for a known word, so "text/javascript" or "module" is scanned and
    // "text/template" is not.
    if (type.empty()) return true;
    std::u16string lower;
    for (auto c : type.substr(0, 64))
        lower.push_back(c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c);
    for (std::u16string_view word : { u"javascript", u"ecmascript", u"module", u"jsx", u"babel" })
        if (lower.find(word) != std::u16string::npos) return true;
    return false;
}

// One pass over the page. m_frames is the stack of open elements and m_open counts the open frames
// per name hash. Together they let an end tag reject a name that is not open without walking the
// stack. Gatherers copy inner text into the names of entries that are still open.
class HtmlScanner
{
public:
    // The PHP scanner is made once and used again for each <? block.
    HtmlScanner(OutlineBuilder& builder, bool php)
        : m_b(builder)
        , m_text(builder.Text())
    {
        if (php) m_php.emplace(builder, CodeLanguage::Php, false);
        m_frames.reserve(64);
    }

    void Run();

private:
    // `hash` folds case. `childParent` is the element's own entry when that entry can nest,
    // otherwise the parent it inherited.
    struct Frame {
        std::uint64_t hash;
        std::int32_t node; // its entry, or -1
        std::int32_t childParent; // where entries inside it go
        TagClass tagClass;
    };
    // `count` is the number of characters of inner text added to the entry name so far.
    // `pendingSpace` is set when a word break is owed before the next text.
    struct Gatherer {
        std::int32_t node;
        std::size_t count;
        bool pendingSpace;
    };

    [[nodiscard]] std::int32_t Parent() const noexcept
    {
        return m_frames.empty() ? OutlineBuilder::Root() : m_frames.back().childParent;
    }
    std::size_t Text(std::size_t i, std::size_t from);
    std::size_t ServerBlock(std::size_t i);
    std::size_t StartTag(std::size_t i);
    std::size_t EndTag(std::size_t i);
    std::size_t RawContent(std::size_t contentBegin, const TagInfo& info, std::int32_t node,
        std::int32_t childParent, std::u16string_view lowerName);
    void ImplyEnds(TagClass tagClass, bool closesP);
    void PopTo(std::size_t index);
    void Break();
    void Gather(std::size_t begin, std::size_t end);
    void Finish(std::int32_t node);
    std::u16string EntryName(std::u16string_view tagName);
    [[nodiscard]] std::u16string_view Attribute(std::u16string_view lowerName) const;

    OutlineBuilder& m_b;
    std::u16string_view m_text;
    std::optional<BraceScanner> m_php;
    std::vector<Frame> m_frames;
    std::unordered_map<std::uint64_t, std::int32_t> m_open; // open elements by name hash
    // Size of m_open above which names with no open element are erased, checked when a new name is
    // counted.
    std::size_t m_sweepAt = kMaxOpenNames;
    std::vector<Gatherer> m_gatherers; // open entries still gathering inner text
    TextGatherer m_chunk;
    // The last tag read. Attribute() reads from it, so the attributes are valid only until the
    // next ReadTag.
    MarkupTag m_tag;
};

void HtmlScanner::Run()
{
    const auto n = m_text.size();
    for (std::size_t i = 0; i < n;) {
        if (m_b.Cancelled(i)) return;
        if (m_text[i] != u'<') {
            i = Text(i, i);
            continue;
        }
        const auto next = i + 1 < n ? m_text[i + 1] : u'\0';
        // Comments, CDATA and DOCTYPE-like declarations are skipped.
        if (next == u'!')
            i = SkipMarkupDeclaration(m_text, i);
        else if (next == u'?' || next == u'%')
            i = ServerBlock(i);
        else if (next == u'/' && i + 2 < n && IsLetter(m_text[i + 2]))
            i = EndTag(i);
        else if (IsLetter(next))
            i = StartTag(i);
        else
            i = Text(i + 1, i); // a '<' that starts no tag is text
    }
    // Entries still gathering at the end get their closing bracket. Open frames are not popped.
    while (!m_gatherers.empty())
        Finish(m_gatherers.back().node);
}

// Text from `from` up to the next '<' at or after `i`; read only while some entry still gathers its inner
// text.
std::size_t HtmlScanner::Text(std::size_t i, std::size_t from)
{
    auto end = m_text.find(u'<', i);
    if (end == std::u16string_view::npos) end = m_text.size();
    // `from` can sit before `i`, so a lone '<' at `from` is gathered as text while the search for
    // the next '<' starts after it.
    if (!m_gatherers.empty()) Gather(from, end);
    return end;
}

// With PHP enabled, "<?" blocks other than "<?xml" are handed to the PHP scanner. The scanner
// starts after "<?php" (5 characters), "<?=" (3) or "<?" (2), and its result is where HTML reading
// resumes. Its entries go under the current parent. "<%" blocks, "<?xml" and all blocks without
// PHP are skipped.
std::size_t HtmlScanner::ServerBlock(std::size_t i)
{
    const auto rest = m_text.substr(i);
    if (m_php && rest.size() > 1 && rest[1] == u'?'
        && !(rest.size() >= 5 && EqualsIgnoringCase(rest.substr(2, 3), u"xml"))) {
        auto start = i + 2;
        if (rest.size() >= 5 && EqualsIgnoringCase(rest.substr(2, 3), u"php"))
            start = i + 5;
        else if (rest.size() >= 3 && rest[2] == u'=')
            start = i + 3;
        return m_php->Scan(start, m_text.size(), Parent());
    }
    return SkipMarkupDeclaration(m_text, i);
}

// Returns the first attribute whose name matches without regard to case. An absent attribute and
// an empty value both give an empty view.
std::u16string_view HtmlScanner::Attribute(std::u16string_view lowerName) const
{
    for (const auto& a : m_tag.attributes)
        if (EqualsIgnoringCase(m_text.substr(a.nameBegin, a.nameEnd - a.nameBegin), lowerName))
            return m_text.substr(a.valueBegin, a.valueEnd - a.valueBegin);
    return {};
}

// Builds a name like a CSS selector. For example, <DIV id="main" class="a  b"> gives
// "div#main.a.b". An <a> without an id uses its name attribute. Classes stop once the name reaches
// kMaxBaseName.
std::u16string HtmlScanner::EntryName(std::u16string_view tagName)
{
    std::u16string name;
    for (auto c : tagName.substr(0, kMaxBaseName))
        name.push_back(c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c);
    auto id = Attribute(u"id");
    if (id.empty() && EqualsIgnoringCase(tagName, u"a")) id = Attribute(u"name");
    if (!id.empty()) {
        name.push_back(u'#');
        AppendCollapsed(name, id, 0, id.size(), kMaxBaseName);
    }
    const auto classes = Attribute(u"class");
    for (std::size_t k = 0; k < classes.size() && name.size() < kMaxBaseName;) {
        while (k < classes.size() && IsSpace(classes[k]))
            ++k;
        if (k >= classes.size()) break;
        name.push_back(u'.');
        while (k < classes.size() && !IsSpace(classes[k]) && name.size() < kMaxBaseName)
            name.push_back(classes[k++]);
    }
    return name;
}

std::size_t HtmlScanner::StartTag(std::size_t i)
{
    ReadTag(m_text, i, m_tag);
    const auto tagName = m_text.substr(m_tag.nameBegin, m_tag.nameEnd - m_tag.nameBegin);
    // The hash folds case so it matches both kTags and m_open.
    const auto hash = HashName(tagName, false);
    const auto& info = LookUp(hash);
    // Implied ends must come before Parent() is read. With "<p>a<p>b", the second p closes the
    // first and becomes its sibling, not its child.
    ImplyEnds(info.tagClass, (info.flags & kClosesP) != 0);
    if (info.flags & kBreaks) Break();

    // An <a> becomes an entry only when it has an id or a name.
    const bool anchor
        = EqualsIgnoringCase(tagName, u"a") && (!Attribute(u"id").empty() || !Attribute(u"name").empty());
    std::int32_t node = -1;
    if ((info.flags & kEntry) || anchor) {
        auto name = EntryName(tagName);
        const auto src = info.kind == kScript ? Attribute(u"src") : std::u16string_view {};
        // A script's src is shown as extra information after the name, between kExtraBegin and
        // kExtraEnd.
        if (!src.empty()) {
            name.push_back(kExtraBegin);
            name.push_back(u' ');
            AppendCollapsed(name, src, 0, src.size(), name.size() + kExtraInfoLength);
            name.push_back(kExtraEnd);
        }
        node = m_b.Add(Parent(), anchor ? kAnchor : info.kind, info.variant, std::move(name), i);
        // Past kMaxGatherers open gatherers, new entries get no inner text.
        if (((info.flags & kGather) || anchor) && m_gatherers.size() < kMaxGatherers)
            m_gatherers.push_back({ node, 0, false });
    }
    // Elements whose entry cannot nest, and elements with no entry, pass their children up to the
    // current parent.
    const auto childParent = node >= 0 && m_b.CanNest(node) ? node : Parent();

    // Script, style, title and textarea content is read here up to the end tag, and no frame is
    // pushed for them.
    if (info.flags & (kRawText | kRcData)) {
        std::u16string lower(tagName);
        for (auto& c : lower)
            if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
        return RawContent(m_tag.end, info, node, childParent, lower);
    }
    // Void tags, "<x/>" and tags past the depth limit get no frame, so their entry is finished
    // here.
    if ((info.flags & kVoid) || m_tag.selfClosing || m_frames.size() >= kMaxOpenElements) {
        if (node >= 0) Finish(node);
        return m_tag.end;
    }
    m_frames.push_back({ hash, node, childParent, info.tagClass });
    // A sweep runs only when a name goes from 0 to 1 open and the map has grown past m_sweepAt.
    // The next threshold is twice the names left, and at least kMaxOpenNames. For example, 4097
    // names with 10 still open sweep down to 10, and the threshold stays 4096.
    if (++m_open[hash] == 1 && m_open.size() > m_sweepAt) {
        std::erase_if(m_open, [](const auto& e) { return e.second <= 0; });
        m_sweepAt = std::max(kMaxOpenNames, 2 * m_open.size());
    }
    return m_tag.end;
}

// Handles content up to the matching end tag, or up to the end of the text when there is none.
// Title and textarea text goes to the open gatherers. Script content is scanned as JavaScript and
// style content as CSS, with their entries under `childParent`.
std::size_t HtmlScanner::RawContent(std::size_t contentBegin, const TagInfo& info, std::int32_t node,
    std::int32_t childParent, std::u16string_view lowerName)
{
    const auto contentEnd = FindEndTag(m_text, contentBegin, lowerName);
    if (info.flags & kRcData) {
        Gather(contentBegin, contentEnd);
    } else if (info.kind == kScript) {
        // The type is read here, while m_tag still holds the start tag; the ReadTag below replaces
        // it.
        if (IsScriptType(Attribute(u"type")) && contentEnd > contentBegin) {
            BraceScanner script(m_b, CodeLanguage::JavaScript, true);
            script.Scan(contentBegin, contentEnd, childParent);
        }
    } else if (info.kind == kStyle) {
        ScanCss(m_b, contentBegin, contentEnd, childParent, true);
    }
    if (node >= 0) Finish(node);
    if (contentEnd >= m_text.size()) return m_text.size();
    // Reads the end tag only to step past it.
    ReadTag(m_text, contentEnd, m_tag);
    Break();
    return m_tag.end;
}

// The m_open check spares a walk down the stack for a name that is not open. This covers any tag
// that was pushed as a frame, such as </b>, not just entries.
std::size_t HtmlScanner::EndTag(std::size_t i)
{
    ReadTag(m_text, i, m_tag);
    const auto tagName = m_text.substr(m_tag.nameBegin, m_tag.nameEnd - m_tag.nameBegin);
    const auto hash = HashName(tagName, false);
    if (LookUp(hash).flags & kBreaks) Break();
    // An end tag closes everything opened after its element; one whose element is not open is dropped.
    if (const auto it = m_open.find(hash); it != m_open.end() && it->second > 0) {
        auto index = m_frames.size();
        while (index > 0 && m_frames[index - 1].hash != hash)
            --index;
        if (index > 0) PopTo(index - 1);
    }
    return m_tag.end;
}

// `closeNearest` looks through at most kImpliedEndReach innermost frames. A target pops that frame
// and everything above it; a barrier stops the search. For example, with "<ul><li>a<ul><li>", the
// inner <li> meets the inner ul first and closes nothing.
void HtmlScanner::ImplyEnds(TagClass tagClass, bool closesP)
{
    const auto closeNearest
        = [&](std::initializer_list<TagClass> targets, std::initializer_list<TagClass> barriers) {
              // Measured at each call: an implied </p> before it may have closed frames.
              const auto reach = std::min(m_frames.size(), kImpliedEndReach);
              for (std::size_t k = 1; k <= reach; ++k) {
                  const auto c = m_frames[m_frames.size() - k].tagClass;
                  if (std::find(targets.begin(), targets.end(), c) != targets.end()) {
                      PopTo(m_frames.size() - k);
                      return;
                  }
                  if (std::find(barriers.begin(), barriers.end(), c) != barriers.end()) return;
              }
          };
    // A block start closes an open paragraph unless a cell, table or Barrier element lies between
    // them.
    if (closesP) closeNearest({ TagClass::P }, { TagClass::Cell, TagClass::Table, TagClass::Barrier });
    switch (tagClass) {
    case TagClass::Li:
        closeNearest({ TagClass::Li }, { TagClass::List, TagClass::Table, TagClass::Cell });
        break;
    case TagClass::DtDd:
        closeNearest({ TagClass::DtDd }, { TagClass::Dl, TagClass::Table, TagClass::Cell });
        break;
    case TagClass::Tr:
        closeNearest({ TagClass::Tr }, { TagClass::TableSection, TagClass::Table });
        break;
    case TagClass::Cell:
        closeNearest({ TagClass::Cell }, { TagClass::Tr, TagClass::Table });
        break;
    case TagClass::TableSection:
        closeNearest({ TagClass::TableSection }, { TagClass::Table });
        break;
    case TagClass::Option:
        closeNearest({ TagClass::Option }, { TagClass::Select });
        break;
    case TagClass::Heading:
        // A heading closes another heading only when that heading is the innermost open element.
        if (!m_frames.empty() && m_frames.back().tagClass == TagClass::Heading) PopTo(m_frames.size() - 1);
        break;
    default:
        break;
    }
}

// Closes the open element at `index` and everything opened after it.
void HtmlScanner::PopTo(std::size_t index)
{
    while (m_frames.size() > index) {
        const auto& frame = m_frames.back();
        // Keeps m_open's count for this name in step with the stack.
        if (const auto it = m_open.find(frame.hash); it != m_open.end()) --it->second;
        if (frame.node >= 0) Finish(frame.node);
        m_frames.pop_back();
    }
}

void HtmlScanner::Break()
{
    for (auto& g : m_gatherers)
        g.pendingSpace = true;
}

// The text is read once into m_chunk and appended to every gatherer. A gatherer whose name is full
// is closed and removed, and `k` stays put because the erase shifts the next gatherer into its
// place.
void HtmlScanner::Gather(std::size_t begin, std::size_t end)
{
    if (m_gatherers.empty() || begin >= end) return;
    m_chunk.Read(m_text, begin, end);
    for (std::size_t k = 0; k < m_gatherers.size();) {
        auto& g = m_gatherers[k];
        if (m_chunk.AppendTo(m_b.Name(g.node), g.count, g.pendingSpace)) {
            ++k;
        } else {
            TextGatherer::Close(m_b.Name(g.node), g.count);
            m_gatherers.erase(m_gatherers.begin() + static_cast<std::ptrdiff_t>(k));
        }
    }
}

// Searches from the newest gatherer. A node that is not gathering is ignored.
void HtmlScanner::Finish(std::int32_t node)
{
    for (auto k = m_gatherers.size(); k > 0; --k)
        if (m_gatherers[k - 1].node == node) {
            TextGatherer::Close(m_b.Name(node), m_gatherers[k - 1].count);
            m_gatherers.erase(m_gatherers.begin() + static_cast<std::ptrdiff_t>(k - 1));
            return;
        }
}

} // namespace

void ScanHtml(OutlineBuilder& builder, bool php)
{
    HtmlScanner scanner(builder, php);
    scanner.Run();
}

} // namespace nw::documents::outline
