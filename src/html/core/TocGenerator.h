// The table of contents: its settings, heading and anchor collection, anchors put before the headings,
// and the contents text.
#pragma once

#include "base/core/Settings.h"
#include "base/core/TextBuffer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace nw::html
{

struct TocSettings {
    bool includeHeadings = true;
    std::array<bool, 6> levels { true, true, false, false, false, false };
    bool addAnchors = true; // read and written; every listed heading gets an anchor anyway
    bool includeAnchors = true;
    std::array<std::u16string, 6> templates;
    std::u16string listTag = u"(none)";
};

[[nodiscard]] TocSettings ReadTocSettings(const ISettingsStore& settings);
void StoreTocSettings(ISettingsStore& settings, const TocSettings& toc);
// The nine numbers as stored ("1:1:1:0:0:0:0:1:1"), and back; numbers missing or unreadable at the
// end keep their defaults.
[[nodiscard]] std::u16string TocFlagsText(const TocSettings& toc);
void ParseTocFlags(std::u16string_view text, TocSettings& toc);

struct TocEntry {
    std::int32_t level = 0; // 0..5 for h1..h6; -1 for a named anchor (the level of the entry before it)
    std::int32_t sortLine = 0; // the line on which the element ends
    std::u16string name;
    std::u16string title;
};

// Every tag becomes one space (a "<" without a later ">" stays), then the ends are trimmed.
[[nodiscard]] std::u16string CleanTocTitle(std::u16string_view text);

// The random numbers of anchor names; the program draws them from the clock-seeded C library
// generator, tests and scripts give their own.
using TocRandom = std::function<std::uint32_t()>;
[[nodiscard]] TocRandom ClockSeededTocRandom();
[[nodiscard]] TocRandom SeededTocRandom(std::uint32_t seed);

struct TocAnchor {
    std::u16string name;
    std::u16string element; // <a name="..."></a>
};
// The name is the title with everything but ASCII letters and digits as "_" (cut at such a character
// after the 32nd), "_" when not empty, then "bmk" and eight upper-case hexadecimal digits.
[[nodiscard]] TocAnchor MakeTocAnchor(std::u16string_view title, std::uint32_t number);
// The same with a number from `random`; a name in `taken` is never given again (the number is
// stepped on instead), and the new name is added to it.
[[nodiscard]] TocAnchor MakeTocAnchor(
    std::u16string_view title, const TocRandom& random, std::set<std::u16string>& taken);

// The lines of the contents from sorted entries.
[[nodiscard]] std::u16string TocText(const std::vector<TocEntry>& entries, const TocSettings& toc);

// Collects the entries, inserts an anchor before each listed heading and returns the contents text;
// the caller inserts it in place of the selection, whose ends move with the inserted anchors.
[[nodiscard]] std::u16string GenerateToc(
    ITextBuffer& buffer, const TocSettings& toc, const TocRandom& random);

} // namespace nw::html
