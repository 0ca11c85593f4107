// The CSS outline: rules by selector, at-rule blocks with the rules inside them, and imports.
#include "documents/core/OutlineParsers.h"

#include <vector>

namespace nw::documents::outline
{

namespace
{

// Sentinel for "no segment being read". It is the largest size_t, which no index below `end` can
// equal.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Matches `word` at `pos` without regard to ASCII case, so `word` must be lowercase, and the whole
// word must fit before `end`. For example, "@IMPORT" matches u"@import", but a match that would
// run past `end` fails.
bool StartsWithAt(
    std::u16string_view text, std::size_t pos, std::size_t end, std::u16string_view word) noexcept
{
    if (pos + word.size() > end) return false;
    for (std::size_t k = 0; k < word.size(); ++k) {
        auto c = text[pos + k];
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != word[k]) return false;
    }
    return true;
}

} // namespace

// Scans text[begin, end) and hangs entries under `base`. `embedded` is set when the sheet sits
// inside a page, and then <? ?> and <% %> blocks are skipped whole.
void ScanCss(OutlineBuilder& builder, std::size_t begin, std::size_t end, std::int32_t base, bool embedded)
{
    const auto text = builder.Text();
    end = std::min(end, text.size());
    // One scope per entry whose '{' was opened and which can nest. Rules inside an at-rule block
    // such as @media then go under that entry.
    struct Scope {
        std::int32_t node;
        std::uint32_t plain; // braces opened inside this scope that made no entry
    };
    std::vector<Scope> scopes;
    // Counts the unnamed braces at the top level, like Scope::plain does inside a scope.
    std::uint32_t basePlain = 0;
    const auto openPlain = [&] {
        if (scopes.empty())
            ++basePlain;
        else
            ++scopes.back().plain;
    };
    std::size_t segment = kNone; // first character of the selector or statement being read

    for (auto i = begin; i < end;) {
        if (builder.Cancelled(i)) return;
        const auto c = text[i];
        if (c == u'/' && i + 1 < end && text[i + 1] == u'*') {
            // Skips the comment. Searching only up to `end`, and the min, keep `i` inside the
            // range when the comment is unterminated.
            i = std::min(FindFrom(text.substr(0, end), i + 2, u"*/") + 2, end);
            continue;
        }
        // A quoted string starts a segment and is skipped, so braces or ';' inside it are text. It
        // ends at its quote or at a line break, and a backslash skips the character after it.
        if (c == u'"' || c == u'\'') {
            if (segment == kNone) segment = i;
            for (++i; i < end && text[i] != c && text[i] != u'\n'; ++i)
                if (text[i] == u'\\') ++i;
            ++i;
            continue;
        }
        // The closer is built from the opener's second character: "<?" ends at "?>" and "<%" ends
        // at "%>".
        if (embedded && c == u'<' && i + 1 < end && (text[i + 1] == u'?' || text[i + 1] == u'%')) {
            const char16_t close[] = { text[i + 1], u'>', 0 };
            i = std::min(FindFrom(text.substr(0, end), i + 2, close) + 2, end);
            continue;
        }
        // The markup comment brackets old pages put around a style sheet are white space here.
        if (c == u'<' && StartsWithAt(text, i, end, u"<!--")) {
            i += 4;
            continue;
        }
        // "-->" counts as white space only between statements. Inside a selector it stays part of
        // the selector text.
        if (c == u'-' && segment == kNone && StartsWithAt(text, i, end, u"-->")) {
            i += 3;
            continue;
        }
        // The text read since `segment` becomes the entry name. A segment starting with '@' is an
        // at-rule and gets kNamespace; any other segment is a rule.
        if (c == u'{') {
            if (segment != kNone) {
                std::u16string name;
                AppendCollapsed(name, text, segment, i, kMaxNameLength, true);
                const auto kind = text[segment] == u'@' ? kNamespace : kCssRule;
                const auto node = builder.Add(
                    scopes.empty() ? base : scopes.back().node, kind, 0, std::move(name), segment);
                // A brace whose entry cannot nest is counted as plain, so its '}' does not pop the
                // enclosing scope.
                if (builder.CanNest(node))
                    scopes.push_back({ node, 0 });
                else
                    openPlain();
            } else {
                openPlain();
            }
            segment = kNone;
            ++i;
            continue;
        }
        // A '}' first closes plain braces, then the scope itself. A stray '}' at the top level
        // with no plain brace open is ignored.
        if (c == u'}') {
            if (!scopes.empty()) {
                if (scopes.back().plain > 0)
                    --scopes.back().plain;
                else
                    scopes.pop_back();
            } else if (basePlain > 0) {
                --basePlain;
            }
            segment = kNone;
            ++i;
            continue;
        }
        // Only "@import" statements make entries. The name skips the 7 characters of "@import", so
        // "@import url(a.css);" gives "url(a.css)". Declarations such as "color: red;" just end
        // the segment.
        if (c == u';') {
            if (segment != kNone && StartsWithAt(text, segment, i, u"@import")) {
                std::u16string name;
                AppendCollapsed(name, text, segment + 7, i, kMaxNameLength, true);
                builder.Add(
                    scopes.empty() ? base : scopes.back().node, kInclude, 0, std::move(name), segment);
            }
            segment = kNone;
            ++i;
            continue;
        }
        // An escape skips the escaped character too, so "\{" does not open a block.
        if (c == u'\\') {
            if (segment == kNone) segment = i;
            i += 2;
            continue;
        }
        if (segment == kNone && !IsSpace(c)) segment = i;
        ++i;
    }
}

} // namespace nw::documents::outline
