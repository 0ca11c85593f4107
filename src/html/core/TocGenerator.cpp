// The table of contents: its settings, heading and anchor collection, anchors put before the headings,
// and the contents text.
#include "html/core/TocGenerator.h"

#include "base/core/Pattern.h"
#include "base/core/Utf16.h"
#include "html/core/StructureSettings.h"

#include <algorithm>
#include <chrono>
#include <random>

namespace nw::html
{
namespace
{

// Builds a table of contents. GenerateToc reads the document once and puts existing named anchors
// in a taken set, listing them as entries when asked. It matches h1 to h6 for the enabled levels
// and inserts a new anchor before each heading. It then returns TocText of the entries sorted by
// line. MakeTocAnchor names each anchor from the cleaned title and a TocRandom number, stepping
// past taken names. The "(none)" list tag, also the settings default, means plain lines ending in
// <br>.
constexpr std::u16string_view kNoListTag = u"(none)";
// Group 1 is read as the anchor's name and group 2 as its label text.
constexpr std::u16string_view kAnchorPattern
    = u"\\<a\\s+name\\=\\\"?([^\\\"\\>]+)\\\"?[^\\>]*\\>([^\\<]*)\\<\\/a\\>";

std::u16string HeadingPattern(int level)
{
    const auto n = ToU16(level);
    // Group 1 is what stands between <hN ...> and </hN>, where N is the level written as digits.
    return u"\\<h" + n + u"[^\\>]*\\>(.#)\\<\\/h" + n + u"\\>";
}

std::u16string_view Group(std::u16string_view text, const PatternMatch& m, int g)
{
    if (!m.HasGroup(g)) return {};
    return text.substr(m.start[g], m.end[g] - m.start[g]);
}

// Line numbers of offsets in a text with "\n" line breaks.
class LineIndex
{
public:
    explicit LineIndex(std::u16string_view text)
    {
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == u'\n') m_breaks.push_back(i);
    }
    [[nodiscard]] std::int32_t LineOf(std::size_t offset) const
    {
        return static_cast<std::int32_t>(
            std::lower_bound(m_breaks.begin(), m_breaks.end(), offset) - m_breaks.begin());
    }

private:
    std::vector<std::size_t> m_breaks;
};

// Calls `found` for every match of the pattern over the whole text, left to right.
template <typename F>
void ForEachMatch(const std::optional<Pattern>& pattern, std::u16string_view text, F&& found)
{
    if (!pattern) return;
    PatternMatch m;
    std::size_t from = 0;
    while (from <= text.size() && pattern->FindFirst(text, from, PatternMatch::npos, false, m)) {
        found(m);
        // After an empty match the search moves on one character, so the same empty match is not
        // found again.
        from = m.end[0] > m.start[0] ? m.end[0] : m.start[0] + 1;
    }
}

std::u16string ExpandTemplate(std::u16string_view tmpl, std::u16string_view name, std::u16string_view title)
{
    std::u16string out;
    for (std::size_t i = 0; i < tmpl.size();) {
        // Each placeholder is replaced once and the inserted text is not scanned again: "%title%
        // (%bmk%)" with title "Intro" gives "Intro (Intro_bmk0000002A)".
        if (tmpl.substr(i).starts_with(u"%bmk%")) {
            out += name;
            i += 5;
        } else if (tmpl.substr(i).starts_with(u"%title%")) {
            out += title;
            i += 7;
        } else {
            out += tmpl[i++];
        }
    }
    return out;
}

bool HasListTag(std::u16string_view tag)
{
    return !TrimView(tag).empty() && tag != kNoListTag;
}

} // namespace

TocSettings ReadTocSettings(const ISettingsStore& settings)
{
    TocSettings toc;
    ParseTocFlags(Read(settings, keys::CreateTOCSettings), toc);
    for (std::size_t i = 0; i < 6; ++i)
        toc.templates[i] = Read(settings, keys::CreateTOCTemplate[i]);
    toc.listTag = Read(settings, keys::CreateTOCTocTag);
    return toc;
}

void StoreTocSettings(ISettingsStore& settings, const TocSettings& toc)
{
    Write(settings, keys::CreateTOCSettings, TocFlagsText(toc));
    for (std::size_t i = 0; i < 6; ++i)
        Write(settings, keys::CreateTOCTemplate[i], toc.templates[i]);
    Write(settings, keys::CreateTOCTocTag, toc.listTag);
}

std::u16string TocFlagsText(const TocSettings& toc)
{
    std::u16string text = toc.includeHeadings ? u"1" : u"0";
    for (const bool level : toc.levels)
        text += level ? u":1" : u":0";
    text += toc.addAnchors ? u":1" : u":0";
    text += toc.includeAnchors ? u":1" : u":0";
    return text;
}

void ParseTocFlags(std::u16string_view text, TocSettings& toc)
{
    // Defaults first; the stored numbers then replace them one by one, as far as they can be read.
    TocSettings defaults;
    // Only the nine flags are reset; templates and listTag stay as the caller had them.
    toc.includeHeadings = defaults.includeHeadings;
    toc.levels = defaults.levels;
    toc.addAnchors = defaults.addAnchors;
    toc.includeAnchors = defaults.includeAnchors;
    bool* flags[9] = { &toc.includeHeadings, &toc.levels[0], &toc.levels[1], &toc.levels[2], &toc.levels[3],
        &toc.levels[4], &toc.levels[5], &toc.addAnchors, &toc.includeAnchors };
    std::size_t pos = 0;
    for (bool* flag : flags) {
        const auto colon = text.find(u':', pos);
        const auto piece
            = TrimView(text.substr(pos, colon == std::u16string_view::npos ? text.npos : colon - pos));
        std::int64_t value = 0;
        // Parsing stops at the first empty, unreadable or negative piece, so "0:1:-1:1" sets only
        // the first two flags. Pieces beyond the ninth are ignored.
        if (piece.empty() || !ParseInt(piece, value) || value < 0) return;
        *flag = value != 0;
        if (colon == std::u16string_view::npos) return;
        pos = colon + 1;
    }
}

std::u16string CleanTocTitle(std::u16string_view text)
{
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'<') {
            const auto close = text.find(u'>', i + 1);
            if (close != std::u16string_view::npos) {
                // A complete tag becomes one space: "<b>Intro</b> text" becomes " Intro  text",
                // trimmed to "Intro  text". Inner runs of spaces stay.
                out += u' ';
                i = close;
                continue;
            }
        }
        out += text[i];
    }
    const auto first = out.find_first_not_of(u" \t\r\n");
    if (first == std::u16string::npos) return {};
    const auto last = out.find_last_not_of(u" \t\r\n");
    return out.substr(first, last - first + 1);
}

TocRandom ClockSeededTocRandom()
{
    const auto seed = static_cast<std::uint32_t>(std::random_device {}())
        ^ static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // The engine sits behind a shared_ptr, so every copy of the returned function draws from one
    // sequence.
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine] { return static_cast<std::uint32_t>((*engine)()); };
}

TocRandom SeededTocRandom(std::uint32_t seed)
{
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine] { return static_cast<std::uint32_t>((*engine)()); };
}

TocAnchor MakeTocAnchor(std::u16string_view title, std::uint32_t number)
{
    TocAnchor a;
    for (std::size_t i = 0; i < title.size(); ++i) {
        const char16_t c = title[i];
        // Characters that pass both tests are kept. Any other character becomes "_" up to index
        // 32, and the first one at a higher index ends the name.
        if (IsAlnum(c) && (c & 0xFF) < 0x80) {
            a.name += c;
            continue;
        }
        if (i > 32) break;
        a.name += u'_';
    }
    if (!a.name.empty()) a.name += u'_';
    constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    a.name += u"bmk";
    // These are eight hex digits, most significant first: title "Intro 1" with number 0x2A gives
    // "Intro_1_bmk0000002A", and an empty title gives "bmk0000002A".
    for (int shift = 28; shift >= 0; shift -= 4)
        a.name += kDigits[(number >> shift) & 0xF];
    a.element = u"<a name=\"" + a.name + u"\"></a>";
    return a;
}

TocAnchor MakeTocAnchor(std::u16string_view title, const TocRandom& random, std::set<std::u16string>& taken)
{
    // With no source every name starts from 0 and steps 1, 2 and so on past taken ones.
    std::uint32_t number = random ? random() : 0;
    auto anchor = MakeTocAnchor(title, number);
    // A repeated draw (or a source that always gives the same number) steps to the next free number;
    // there are fewer names taken than numbers, so this ends.
    while (taken.contains(anchor.name))
        anchor = MakeTocAnchor(title, ++number);
    taken.insert(anchor.name);
    return anchor;
}

std::u16string TocText(const std::vector<TocEntry>& entries, const TocSettings& toc)
{
    const bool list = HasListTag(toc.listTag);
    std::u16string t;
    if (list) t = u"<" + toc.listTag + u">\r\n";
    std::int32_t level = 0;
    for (const auto& e : entries) {
        // A named anchor (level -1) reuses the level of the entry before it, or 0 when it comes
        // first; levels above 5 use the h6 template.
        if (e.level >= 0) level = std::min(e.level, 5);
        const auto line = ExpandTemplate(toc.templates[static_cast<std::size_t>(level)], e.name, e.title);
        t += list ? u"\t<li>" + line + u"</li>\r\n" : line + u"<br>\r\n";
    }
    if (list) {
        const auto end = toc.listTag.find_first_of(u" \t\r\n");
        // Only the tag name closes the list: a list tag "ul class=x" opens with "<ul class=x>" and
        // closes with "</ul>".
        t += u"</" + toc.listTag.substr(0, end) + u">\r\n";
    }
    return t;
}

std::u16string GenerateToc(ITextBuffer& buffer, const TocSettings& toc, const TocRandom& random)
{
    // Lines are joined with "\n", which is the break LineIndex counts; match offsets in this text
    // are later passed to FromOffset for the insertions.
    const std::u16string text = buffer.GetTextRange(TEXTBAND::WholeDocument(), u"\n");
    const LineIndex lines(text);
    std::vector<TocEntry> entries;
    std::set<std::u16string> taken;

    // Anchors that were there before this run: listed when asked for, and never named again.
    ForEachMatch(Pattern::Compile(kAnchorPattern), text, [&](const PatternMatch& m) {
        const auto name = Group(text, m, 1);
        // A name lands in taken even when includeAnchors is off; an anchor with empty label text
        // is listed under its name.
        taken.emplace(name);
        if (!toc.includeAnchors) return;
        const auto label = Group(text, m, 2);
        entries.push_back({ -1, lines.LineOf(m.end[0]), std::u16string(name),
            label.empty() ? std::u16string(name) : CleanTocTitle(label) });
    });

    struct Insertion {
        std::size_t offset;
        std::u16string element;
    };
    std::vector<Insertion> insertions;
    if (toc.includeHeadings) {
        // Each level scans the whole text, so entries come out grouped by level until the sort by
        // line below.
        for (int level = 1; level <= 6; ++level) {
            if (!toc.levels[static_cast<std::size_t>(level - 1)]) continue;
            ForEachMatch(Pattern::Compile(HeadingPattern(level)), text, [&](const PatternMatch& m) {
                const auto title = CleanTocTitle(Group(text, m, 1));
                auto anchor = MakeTocAnchor(title, random, taken);
                insertions.push_back({ m.start[0], anchor.element });
                entries.push_back({ level - 1, lines.LineOf(m.end[0]), std::move(anchor.name), title });
            });
        }
    }

    // The anchors go in from the end of the document backwards, so every offset found stays right;
    // the selection's ends move on past the anchors inserted before them.
    const auto sel = buffer.GetSel();
    auto anchorAt = static_cast<std::size_t>(buffer.ToOffset(sel.anchor));
    auto caretAt = static_cast<std::size_t>(buffer.ToOffset(sel.caret));
    const auto anchorBefore = anchorAt, caretBefore = caretAt;
    std::stable_sort(insertions.begin(), insertions.end(),
        [](const Insertion& a, const Insertion& b) { return a.offset > b.offset; });
    for (const auto& ins : insertions) {
        buffer.InsertAtPosition(buffer.FromOffset(static_cast<std::int64_t>(ins.offset)), ins.element);
        // Offsets are compared with the selection as it was before any insertion, so an anchor at
        // exactly a selection end lands after that end. With 30-character elements at 50 and 200
        // and the caret at 120, the caret moves to 150.
        if (ins.offset < anchorBefore) anchorAt += ins.element.size();
        if (ins.offset < caretBefore) caretAt += ins.element.size();
    }
    buffer.SetSel(buffer.FromOffset(static_cast<std::int64_t>(anchorAt)),
        buffer.FromOffset(static_cast<std::int64_t>(caretAt)));

    // stable_sort keeps entries on one line in collection order: existing anchors first, then
    // headings by level.
    std::stable_sort(entries.begin(), entries.end(),
        [](const TocEntry& a, const TocEntry& b) { return a.sortLine < b.sortLine; });
    return TocText(entries, toc);
}

} // namespace nw::html
