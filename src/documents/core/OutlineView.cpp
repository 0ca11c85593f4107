// The outline pane's decisions.
#include "documents/core/OutlineView.h"

#include "documents/core/OutlineParsers.h"

#include <algorithm>

namespace nw::documents
{

OutlineOptions ReadOutlineOptions(const ISettingsStore& settings)
{
    const auto positive = [&](const SettingKey<std::int32_t>& key) {
        // Negative settings become 0 before the unsigned cast, so they do not wrap to huge values;
        // CheckOutlineOptions then rejects the 0.
        return static_cast<std::uint32_t>(std::max(0, Read(settings, key)));
    };
    OutlineOptions o;
    o.singleClick = Read(settings, keys::OutlineSingleClick) != 0;
    o.boldCurrent = Read(settings, keys::OutlineBoldCurrent) != 0;
    o.background = static_cast<std::uint32_t>(Read(settings, keys::OutlineBackground));
    o.showExtraInfo = Read(settings, keys::OutlineShowExtraInfo) != 0;
    o.extraInfoText = static_cast<std::uint32_t>(Read(settings, keys::OutlineExtraInfoText));
    o.interval1 = positive(keys::OutlineInterval1);
    o.interval2 = positive(keys::OutlineInterval2);
    o.threshold1 = positive(keys::OutlineThresholdSize1);
    o.threshold2 = positive(keys::OutlineThresholdSize2);
    o.threshold3 = positive(keys::OutlineThresholdSize3);
    o.manualUpdate = Read(settings, keys::OutlineManualUpdate) != 0;
    return o;
}

void WriteOutlineOptions(ISettingsStore& settings, const OutlineOptions& o)
{
    // The unsigned values go back as int32 with the same bits, so a colour read with a plain cast
    // round-trips.
    const auto asInt = [](std::uint32_t value) { return static_cast<std::int32_t>(value); };
    Write(settings, keys::OutlineSingleClick, o.singleClick ? 1 : 0);
    Write(settings, keys::OutlineBoldCurrent, o.boldCurrent ? 1 : 0);
    Write(settings, keys::OutlineBackground, asInt(o.background));
    Write(settings, keys::OutlineShowExtraInfo, o.showExtraInfo ? 1 : 0);
    Write(settings, keys::OutlineExtraInfoText, asInt(o.extraInfoText));
    Write(settings, keys::OutlineInterval1, asInt(o.interval1));
    Write(settings, keys::OutlineInterval2, asInt(o.interval2));
    Write(settings, keys::OutlineThresholdSize1, asInt(o.threshold1));
    Write(settings, keys::OutlineThresholdSize2, asInt(o.threshold2));
    Write(settings, keys::OutlineThresholdSize3, asInt(o.threshold3));
    Write(settings, keys::OutlineManualUpdate, o.manualUpdate ? 1 : 0);
}

std::optional<int> CheckOutlineOptions(const OutlineOptions& o) noexcept
{
    // The checks run in the dialog's order and the first failure wins. With thresholds 250, 500,
    // 200, the third below the first focuses Threshold2. With 250, 500, 300, it focuses
    // Threshold3.
    if (o.interval1 == 0 || o.interval2 == 0 || o.interval2 < o.interval1) return outline_control::Interval1;
    if (o.threshold1 == 0 || o.threshold2 < o.threshold1) return outline_control::Threshold1;
    if (o.threshold2 == 0 || o.threshold3 < o.threshold1) return outline_control::Threshold2;
    if (o.threshold3 == 0 || o.threshold3 < o.threshold2) return outline_control::Threshold3;
    return std::nullopt;
}

std::optional<int> OutlineImage(std::int32_t kind, std::int32_t variant) noexcept
{
    // Kinds 106 to 121 have one image each, from 36 to 51. For example, h1 (106) maps to 36 and
    // kAnchor (117) to 47.
    if (kind >= 106 && kind <= 121) return kind - 70;
    // Markup kinds 0 to 3 share images 32 to 35, chosen by variant. Kinds 4 and 5 use images 0 to
    // 3. Kinds 6 to 11 each own four images from 8, so kClass gets 8 to 11 and kInclude gets 28 to
    // 31.
    int first = -1;
    if (kind >= 0 && kind <= 3)
        first = 32;
    else if (kind == 4 || kind == 5)
        first = 0;
    else if (kind >= 6 && kind <= 11)
        first = 8 + 4 * (kind - 6);
    if (first < 0) return std::nullopt;
    // An out-of-range variant is clamped to the nearest of the four images.
    return first + std::clamp(variant, 0, 3);
}

std::optional<std::uint32_t> OutlineUpdateDelay(
    bool paneVisible, std::uint64_t documentLength, const OutlineOptions& o) noexcept
{
    if (!paneVisible || documentLength == 0 || o.manualUpdate) return std::nullopt;
    // With the default thresholds, a length of 100000 is below 256000 and waits 2000 ms; 300000
    // waits 4000 ms; 600000 gets no automatic rebuild.
    if (documentLength < std::uint64_t { o.threshold1 } * 1024) return o.interval1;
    if (documentLength < std::uint64_t { o.threshold2 } * 1024) return o.interval2;
    return std::nullopt;
}

std::optional<std::uint64_t> OutlineLengthFromBytes(std::uint64_t bytes, const OutlineOptions& o) noexcept
{
    // Only the first two thresholds matter here. With the defaults, fewer than 256000 bytes, or
    // 2048000 bytes and more, return the byte count as the length; sizes between return nothing,
    // and the caller must count characters.
    const std::uint64_t highest = std::max(o.threshold1, o.threshold2);
    if (bytes < std::uint64_t { o.threshold1 } * 1024 || bytes >= highest * 1024 * 4) return bytes;
    return std::nullopt;
}

std::u16string OutlineDisplayText(std::u16string_view text)
{
    std::u16string shown;
    for (const char16_t c : text) {
        if (shown.size() >= 1024) break;
        if (c != outline::kExtraBegin && c != outline::kExtraEnd) shown.push_back(c);
    }
    return shown;
}

std::vector<OutlineTextRun> OutlineTextRuns(std::u16string_view text)
{
    std::vector<OutlineTextRun> runs;
    bool extra = false;
    std::u16string current;
    const auto flush = [&] {
        if (!current.empty()) runs.push_back({ std::move(current), extra });
        current.clear();
    };
    // Up to 1024 + 2 characters are read: the name cap plus the two marks. Each mark closes the
    // current run; kExtraBegin opens an extra run and kExtraEnd returns to plain text. Empty runs
    // are never emitted.
    for (const char16_t c : text.substr(0, std::min<std::size_t>(text.size(), 1024 + 2))) {
        if (c == outline::kExtraBegin || c == outline::kExtraEnd) {
            flush();
            extra = c == outline::kExtraBegin;
        } else {
            current.push_back(c);
        }
    }
    flush();
    return runs;
}

std::vector<std::int32_t> OutlineTopEntries(const OutlineTree& tree)
{
    if (tree.Empty()) return {};
    // A tree whose root is not hidden shows that root as its only top entry.
    if (tree.Nodes().front().kind == kHiddenRootKind) return tree.Children(0);
    return { 0 };
}

void OutlineLineMap::Build(const OutlineTree& tree, std::int32_t lineCount)
{
    // The map always has at least one line, so EntryAt and LinesAdded have a last element after
    // Build.
    m_entries.assign(static_cast<std::size_t>(std::max(1, lineCount)), -1);
    const auto& nodes = tree.Nodes();
    // Depth first in the order the pane inserts, so a later entry on the same line wins.
    const std::vector<std::int32_t> top = OutlineTopEntries(tree);
    // The top entries are pushed in reverse, so the first one is popped first and the walk is a
    // preorder.
    std::vector<std::int32_t> stack(top.rbegin(), top.rend());
    while (!stack.empty()) {
        const std::int32_t node = stack.back();
        stack.pop_back();
        const auto& entry = nodes[static_cast<std::size_t>(node)];
        // Entry lines are 1-based. A line past the document goes to the last map line, and 0 or
        // below goes to the first.
        const auto line = std::clamp<std::int64_t>(
            std::int64_t { entry.line } - 1, 0, static_cast<std::int64_t>(m_entries.size()) - 1);
        m_entries[static_cast<std::size_t>(line)] = node;
        std::vector<std::int32_t> children;
        for (std::int32_t child = entry.firstChild; child >= 0;
             child = nodes[static_cast<std::size_t>(child)].nextSibling)
            children.push_back(child);
        // Children are gathered through the sibling chain, then pushed in reverse so the first
        // child is visited next.
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    // Lines with no entry inherit the previous line's entry; lines before the first entry stay -1.
    for (std::size_t line = 1; line < m_entries.size(); ++line)
        if (m_entries[line] < 0) m_entries[line] = m_entries[line - 1];
}

std::int32_t OutlineLineMap::EntryAt(std::int32_t line) const noexcept
{
    if (m_entries.empty() || line < 0) return -1;
    // Lines past the map give its last entry.
    return m_entries[std::min(static_cast<std::size_t>(line), m_entries.size() - 1)];
}

void OutlineLineMap::LinesAdded(std::int32_t line, std::int32_t count)
{
    if (m_entries.empty() || count <= 0 || line < 0) return;
    // Copies of the entry of line `at` go right after it. For example, [-1, 3, 3, 5] with
    // LinesAdded(1, 2) becomes [-1, 3, 3, 3, 3, 5].
    const auto at = std::min(static_cast<std::size_t>(line), m_entries.size() - 1);
    m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(at) + 1, static_cast<std::size_t>(count),
        m_entries[at]);
}

void OutlineLineMap::LinesRemoved(std::int32_t line, std::int32_t count)
{
    if (m_entries.empty() || count <= 0 || line < 0) return;
    // Line `line` itself is kept, and the range is clamped to the map. For example, [a, b, c, d]
    // with LinesRemoved(0, 2) becomes [a, d].
    const auto first = std::min(static_cast<std::size_t>(line) + 1, m_entries.size());
    const auto last = std::min(first + static_cast<std::size_t>(count), m_entries.size());
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(first),
        m_entries.begin() + static_cast<std::ptrdiff_t>(last));
}

OutlinePlace OutlineGotoPlace(const OutlineNode& entry, std::int32_t lineCount) noexcept
{
    const std::int32_t lastLine = std::max(0, lineCount - 1);
    // The 1-based line and column become 0-based. The line is held to the current last line; the
    // column is only kept from going negative.
    return { std::clamp(entry.line - 1, 0, lastLine), std::max(0, entry.column - 1) };
}

std::optional<OutlineLineRange> OutlineEntryLines(
    const OutlineTree& tree, std::int32_t node, std::int32_t lineCount) noexcept
{
    const auto& nodes = tree.Nodes();
    if (node < 0 || static_cast<std::size_t>(node) >= nodes.size()) return std::nullopt;
    const auto& entry = nodes[static_cast<std::size_t>(node)];
    // The last child of a parent has no next sibling to end its range.
    if (entry.nextSibling < 0) return std::nullopt;
    const std::int32_t lastLine = std::max(0, lineCount - 1);
    const std::int32_t first = std::clamp(entry.line - 1, 0, lastLine);
    const std::int32_t last
        = std::clamp(nodes[static_cast<std::size_t>(entry.nextSibling)].line - 2, first, lastLine);
    return OutlineLineRange { first, last };
}

} // namespace nw::documents
