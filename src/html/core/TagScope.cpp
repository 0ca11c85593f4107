// The tag scope finder behind "Select HTML/XML tag": the tag the caret is in, or the element around it.
#include "html/core/TagScope.h"

#include "base/core/Pattern.h"
#include "base/core/TextBufferOps.h"
#include "base/core/Utf16.h"

#include <algorithm>
#include <array>
#include <string>

namespace nw::html
{
namespace
{

// A tag: group 1 is "/" for a closing tag and empty for an opening one, group 2 the name as written.
constexpr std::u16string_view kTagPattern = u"\\<({\\/}?)([\\/\\w\\d\\:]+)[^\\>]@\\>";

TEXTBAND Before(TextPos pos)
{
    return TEXTBAND { 0, 0, pos.line, pos.col };
}
TEXTBAND After(TextPos pos)
{
    return TEXTBAND { pos.line, pos.col, -1, -1 };
}

std::optional<TEXTBAND> FindPlain(
    const ITextBuffer& buffer, const TEXTBAND& range, std::u16string_view what, bool forward)
{
    const auto m = FindTextW(buffer, range, what, forward, false, false, false);
    if (!m) return std::nullopt;
    return m->range;
}

struct FoundTag {
    TEXTBAND range;
    bool closing = false;
    std::u16string name; // as written
};

std::optional<FoundTag> FindTag(
    const ITextBuffer& buffer, const Pattern& pattern, const TEXTBAND& range, bool forward)
{
    const auto m = FindPattern(buffer, range, pattern, forward, false);
    if (!m) return std::nullopt;
    FoundTag tag;
    tag.range = m->range;
    const auto slash = m->Group(1);
    tag.closing = slash && slash->Start() != slash->End();
    if (const auto name = m->Group(2)) tag.name = buffer.GetTextRange(*name);
    return tag;
}

// Step 5: the caret's first following tag closes element X; its opening tag is the nearest "<X"
// before the caret that really opens an X (not "<Xa"), looked for in a window of P's line and the
// next one.
std::optional<TEXTBAND> ScopeOfClosingTag(const ITextBuffer& buffer, TextPos caret, const FoundTag& closing)
{
    const auto opening = Pattern::Compile(u"\\<" + closing.name + u"{\\s+[^\\>]@\\>}|{\\s@\\>}");
    if (!opening) return std::nullopt;
    const std::u16string prefix = u"<" + closing.name;
    const std::int32_t lastLine = buffer.LineCount() - 1;
    TextPos limit = caret;
    for (;;) {
        const auto p = FindPlain(buffer, Before(limit), prefix, false);
        if (!p) return std::nullopt;
        // The window ends where P ends, one line further down. On the last line there is no line
        // further down, and a window ending where P ends would hold "<X" alone and never match: it
        // runs to the end of the document instead.
        const TEXTBAND window = p->endLine < lastLine
            ? TEXTBAND { p->startLine, p->startCol, p->endLine + 1, p->endCol }
            : After(p->Start());
        if (const auto o = FindPattern(buffer, window, *opening, true, false))
            return TEXTBAND::Between(o->range.Start(), closing.range.End());
        limit = p->Start();
    }
}

std::optional<TEXTBAND> ScopeOfOpeningTag(const ITextBuffer& buffer, TextPos caret, const Pattern& tagPattern)
{
    // Step 6: the tag before the caret decides.
    const auto b = FindTag(buffer, tagPattern, Before(caret), false);
    if (!b) return std::nullopt;
    const std::u16string bLower = ToLower(b->name);
    const bool bEmpty = IsScopeEmptyElement(bLower);
    if (!b->closing && !bEmpty) {
        // Step 7: inside an open element; its end is the next tag of the same name, opening or closing.
        const auto same = Pattern::Compile(u"\\<({\\/}?)" + b->name + u"{\\s|[^\\w\\d]}@\\>");
        if (!same) return std::nullopt;
        const auto m = FindTag(buffer, *same, After(caret), true);
        if (!m) return std::nullopt;
        return TEXTBAND::Between(b->range.Start(), m->closing ? m->range.End() : m->range.Start());
    }
    // Step 8: walk back over closed elements to the opening tag of an element still open at the caret.
    std::u16string pending = b->closing && !bEmpty ? bLower : std::u16string();
    std::u16string last;
    TextPos from = b->range.Start();
    for (;;) {
        const auto w = FindTag(buffer, tagPattern, Before(from), false);
        if (!w) return std::nullopt;
        from = w->range.Start();
        const std::u16string wLower = ToLower(w->name);
        if (w->closing) {
            pending = wLower;
            continue;
        }
        if (!last.empty() && last != wLower) {
            const auto z = Pattern::Compile(u"\\<({\\/}?)" + wLower + u"[^\\>]@\\>");
            if (!z) return std::nullopt;
            const auto y = FindTag(buffer, *z, After(w->range.End()), true);
            if (!y || y->range.Start() <= caret) return std::nullopt;
            return TEXTBAND::Between(w->range.Start(), y->closing ? y->range.End() : y->range.Start());
        }
        if (!IsScopeEmptyElement(wLower) && (wLower == pending || last.empty())) last = wLower;
    }
}

} // namespace

bool IsScopeEmptyElement(std::u16string_view name) noexcept
{
    constexpr std::array<std::u16string_view, 12> kEmpty = { u"br", u"hr", u"img", u"area", u"base",
        u"basefont", u"bgsound", u"input", u"link", u"meta", u"param", u"wbr" };
    return std::find(kEmpty.begin(), kEmpty.end(), name) != kEmpty.end();
}

std::optional<TEXTBAND> FindTagScope(const ITextBuffer& buffer, TextPos caret, bool insideTagOnly)
{
    caret = buffer.Clamp(caret);
    // Steps 1 to 3: is the caret inside a tag?
    const auto lt = FindPlain(buffer, Before(caret), u"<", false);
    if (!lt) return std::nullopt;
    const auto gt = FindPlain(buffer, Before(caret), u">", false);
    const bool inText = gt && lt->Start() < gt->Start() && gt->Start() < caret;
    if (!inText) {
        const auto r = FindPlain(buffer, After(caret), u">", true);
        if (!r) return std::nullopt;
        return TEXTBAND::Between(lt->Start(), r->End());
    }
    if (insideTagOnly) return std::nullopt;
    // Step 4: the first tag after the caret.
    const auto tagPattern = Pattern::Compile(kTagPattern);
    if (!tagPattern) return std::nullopt;
    const auto n = FindTag(buffer, *tagPattern, After(caret), true);
    if (!n) return std::nullopt;
    if (n->closing) return ScopeOfClosingTag(buffer, caret, *n);
    return ScopeOfOpeningTag(buffer, caret, *tagPattern);
}

bool SelectTagScope(ITextBuffer& buffer)
{
    const auto scope = FindTagScope(buffer, buffer.Caret(), false);
    if (!scope) return false;
    buffer.SetSel(scope->Start(), scope->End());
    return true;
}

} // namespace nw::html
