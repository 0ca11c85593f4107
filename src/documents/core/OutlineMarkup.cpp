// Tags, declarations, name hashes and inner-text gathering shared by the HTML and XML outlines.
#include "documents/core/OutlineParsers.h"

#include <algorithm>

namespace nw::documents::outline
{

namespace
{

// Attributes past this many are parsed but not kept.
constexpr std::size_t kMaxAttributes = 64;

bool StartsWith(std::u16string_view text, std::size_t pos, std::u16string_view word) noexcept
{
    // The subtraction with min avoids a wrap when `pos` is past the end. The comparison is
    // case-sensitive.
    return text.size() - std::min(pos, text.size()) >= word.size() && text.substr(pos, word.size()) == word;
}

// `pos` must be at a '<' that has a character after it. The result is just past the matching "?>"
// or "%>", clamped to the text size.
std::size_t SkipServerBlock(std::u16string_view text, std::size_t pos) noexcept
{
    const char16_t close[] = { text[pos + 1], u'>', 0 };
    return std::min(FindFrom(text, pos + 2, close) + 2, text.size());
}

struct NamedEntity {
    std::u16string_view name;
    char16_t value;
};
// Names outside this short table are left as a literal '&'.
constexpr NamedEntity kEntities[] = {
    { u"amp", u'&' },
    { u"lt", u'<' },
    { u"gt", u'>' },
    { u"quot", u'"' },
    { u"apos", u'\'' },
    { u"nbsp", u' ' },
    { u"copy", u'\u00A9' },
    { u"reg", u'\u00AE' },
    { u"mdash", u'\u2014' },
    { u"ndash", u'\u2013' },
    { u"hellip", u'\u2026' },
    { u"laquo", u'\u00AB' },
    { u"raquo", u'\u00BB' },
};

// Decodes the entity at text[pos] == '&' into `out`; the position after it, or pos + 1 when it is none.
std::size_t DecodeEntity(std::u16string_view text, std::size_t pos, std::size_t end, std::u16string& out)
{
    // The ';' must come within 11 characters after '&' and before `end`. "&;" or a missing ';'
    // leaves a literal '&'. The window limits the body to 10 characters, so the number fits
    // char32_t: at most 9 decimal or 8 hex digits.
    const auto semicolon = text.substr(0, std::min(end, pos + 12)).find(u';', pos + 1);
    if (semicolon == std::u16string_view::npos || semicolon == pos + 1) {
        out.push_back(u'&');
        return pos + 1;
    }
    const auto body = text.substr(pos + 1, semicolon - pos - 1);
    if (body[0] == u'#') {
        char32_t value = 0;
        const bool hex = body.size() > 1 && (body[1] == u'x' || body[1] == u'X');
        bool digits = false;
        for (std::size_t k = hex ? 2 : 1; k < body.size(); ++k) {
            const auto c = body[k];
            int digit = -1;
            if (c >= u'0' && c <= u'9')
                digit = c - u'0';
            else if (hex && c >= u'a' && c <= u'f')
                digit = c - u'a' + 10;
            else if (hex && c >= u'A' && c <= u'F')
                digit = c - u'A' + 10;
            // A non-digit makes the whole entity literal, so "&#12a;" stays as written.
            if (digit < 0) {
                digits = false;
                break;
            }
            value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
            digits = true;
        }
        // Zero, values above 0x10FFFF and surrogate values are rejected.
        if (digits && value > 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF)) {
            // Written as a surrogate pair. For example, 0x1F600 minus 0x10000 is 0xF600, which
            // gives 0xD800 + 0x3D and 0xDC00 + 0x200.
            if (value >= 0x10000) {
                value -= 0x10000;
                out.push_back(static_cast<char16_t>(0xD800 + (value >> 10)));
                out.push_back(static_cast<char16_t>(0xDC00 + (value & 0x3FF)));
            } else {
                // Control characters become spaces.
                out.push_back(value < 0x20 ? u' ' : static_cast<char16_t>(value));
            }
            return semicolon + 1;
        }
    } else {
        for (const auto& entity : kEntities)
            if (entity.name == body) {
                out.push_back(entity.value);
                return semicolon + 1;
            }
    }
    out.push_back(u'&');
    return pos + 1;
}

} // namespace

// `pos` is at '<'. `tag.end` is just past '>' or "/>", or the text size when the tag is
// unterminated. Quoted values run to the matching quote or the end of the text; unquoted values
// run to white space or '>'. An attribute without '=' gets an empty value at its name's end. A
// server block where an attribute would start is skipped.
void ReadTag(std::u16string_view text, std::size_t pos, MarkupTag& tag)
{
    const auto n = text.size();
    auto i = pos + 1;
    tag.closing = i < n && text[i] == u'/';
    if (tag.closing) ++i;
    tag.selfClosing = false;
    tag.attributes.clear();
    tag.nameBegin = i;
    while (i < n && !IsSpace(text[i]) && text[i] != u'>' && text[i] != u'/')
        ++i;
    tag.nameEnd = i;
    while (true) {
        while (i < n && IsSpace(text[i]))
            ++i;
        if (i >= n) {
            tag.end = n;
            return;
        }
        const auto c = text[i];
        if (c == u'>') {
            tag.end = i + 1;
            return;
        }
        if (c == u'/') {
            if (i + 1 < n && text[i + 1] == u'>') {
                tag.selfClosing = true;
                tag.end = i + 2;
                return;
            }
            // A lone '/' is skipped, so "<a / href=x>" keeps its attribute.
            ++i;
            continue;
        }
        if (c == u'<' && i + 1 < n && (text[i + 1] == u'?' || text[i + 1] == u'%')) {
            i = SkipServerBlock(text, i);
            continue;
        }
        MarkupAttribute attribute {};
        attribute.nameBegin = i;
        while (i < n && !IsSpace(text[i]) && text[i] != u'>' && text[i] != u'/' && text[i] != u'=')
            ++i;
        // A stray '=' is taken as a one-character name so the loop moves on. The check below keeps
        // it from taking a value.
        if (i == attribute.nameBegin) ++i; // a stray '='
        attribute.nameEnd = i;
        auto j = i;
        while (j < n && IsSpace(text[j]))
            ++j;
        if (j < n && text[j] == u'=' && i > attribute.nameBegin && text[attribute.nameBegin] != u'=') {
            ++j;
            while (j < n && IsSpace(text[j]))
                ++j;
            if (j < n && (text[j] == u'"' || text[j] == u'\'')) {
                attribute.valueBegin = j + 1;
                const auto close = text.find(text[j], j + 1);
                attribute.valueEnd = close == std::u16string_view::npos ? n : close;
                i = std::min(attribute.valueEnd + 1, n);
            } else {
                attribute.valueBegin = j;
                while (j < n && !IsSpace(text[j]) && text[j] != u'>')
                    ++j;
                attribute.valueEnd = j;
                i = j;
            }
        } else {
            attribute.valueBegin = attribute.valueEnd = attribute.nameEnd;
        }
        if (tag.attributes.size() < kMaxAttributes) tag.attributes.push_back(attribute);
    }
}

std::size_t SkipMarkupDeclaration(std::u16string_view text, std::size_t pos) noexcept
{
    const auto n = text.size();
    // Unterminated comments, CDATA and declarations run to the end of the text.
    if (StartsWith(text, pos, u"<!--")) return std::min(FindFrom(text, pos + 4, u"-->") + 3, n);
    if (StartsWith(text, pos, u"<![CDATA[")) return std::min(FindFrom(text, pos + 9, u"]]>") + 3, n);
    if (StartsWith(text, pos, u"<?") || StartsWith(text, pos, u"<%")) return SkipServerBlock(text, pos);
    // <!DOCTYPE ...> and the like; an internal subset in brackets may hold '>'.
    auto i = pos + 2;
    int brackets = 0;
    for (; i < n; ++i) {
        const auto c = text[i];
        if (c == u'[')
            ++brackets;
        else if (c == u']' && brackets > 0)
            --brackets;
        else if (c == u'>' && brackets == 0)
            return i + 1;
        else if ((c == u'"' || c == u'\'') && brackets > 0) {
            const auto close = text.find(c, i + 1);
            if (close == std::u16string_view::npos) return n;
            i = close;
        }
    }
    return n;
}

// The 64-bit FNV-1a scheme over UTF-16 units. Without `exactCase`, ASCII capitals are folded
// first, so "Div" and "div" hash alike.
std::uint64_t HashName(std::u16string_view name, bool exactCase) noexcept
{
    std::uint64_t hash = 14695981039346656037ull;
    for (auto c : name) {
        if (!exactCase && c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

// Collapses white-space runs to single spaces and decodes entities. It stops once the chunk holds
// more than kExtraInfoLength characters, since AppendTo takes no more. It records leading and
// trailing space so neighbouring runs join with one space.
void TextGatherer::Read(std::u16string_view text, std::size_t begin, std::size_t end)
{
    m_chunk.clear();
    m_leadingSpace = begin < end && IsSpace(text[begin]);
    bool space = false;
    for (auto i = begin; i < end && m_chunk.size() <= kExtraInfoLength;) {
        const auto c = text[i];
        if (IsSpace(c)) {
            space = true;
            ++i;
            continue;
        }
        if (space && !m_chunk.empty()) m_chunk.push_back(u' ');
        space = false;
        if (c == u'&') {
            i = DecodeEntity(text, i, end, m_chunk);
            // Drops a doubled space, as when "a &#9;" decodes a tab to a space right after the
            // separator space.
            if (!m_chunk.empty() && m_chunk.back() == u' ' && m_chunk.size() > 1
                && m_chunk[m_chunk.size() - 2] == u' ')
                m_chunk.pop_back();
            continue;
        }
        m_chunk.push_back(c < 0x20 ? u' ' : c);
        ++i;
    }
    // A run that ends in white space owes a space before whatever text follows.
    m_trailingSpace = space || (begin < end && IsSpace(text[end - 1]));
}

// The first text opens the extra part with kExtraBegin and a space, which are not counted. Later
// chunks are separated by one counted space when one is owed. A chunk of only white space just
// owes a space. Returns false once `count` reaches kExtraInfoLength.
bool TextGatherer::AppendTo(std::u16string& name, std::size_t& count, bool& pendingSpace) const
{
    if (!m_chunk.empty()) {
        if (count == 0) {
            name.push_back(kExtraBegin);
            name.push_back(u' ');
        } else if (pendingSpace || m_leadingSpace) {
            name.push_back(u' ');
            ++count;
        }
        for (std::size_t k = 0; k < m_chunk.size() && count < kExtraInfoLength; ++k, ++count)
            name.push_back(m_chunk[k]);
        pendingSpace = m_trailingSpace;
    } else if (m_leadingSpace || m_trailingSpace) {
        pendingSpace = true;
    }
    return count < kExtraInfoLength;
}

void TextGatherer::Close(std::u16string& name, std::size_t count)
{
    // Nothing was opened, so no kExtraEnd is added.
    if (count == 0) return;
    // Never end on half of a surrogate pair, nor on a space.
    if (!name.empty() && name.back() >= 0xD800 && name.back() <= 0xDBFF) name.pop_back();
    while (!name.empty() && name.back() == u' ')
        name.pop_back();
    name.push_back(kExtraEnd);
}

} // namespace nw::documents::outline
