// What the outline pane decides without a window: its options, the image of an entry, when an
// automatic rebuild is due, the line map from document lines to entries, and where going to an entry
// puts the caret.
#pragma once

#include "base/core/Settings.h"
#include "documents/core/DocumentOutline.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nw::documents
{

// A colour as the settings keep it: red in the low byte. This value means "the default colour".
inline constexpr std::uint32_t kOutlineDefaultColour = 0xFF000000u;

namespace keys
{
inline constexpr std::u16string_view kOutlineSection = u"Workspace\\Outline";
inline constexpr SettingKey<std::int32_t> OutlineSingleClick { kOutlineSection, u"SingleClick", 1 };
inline constexpr SettingKey<std::int32_t> OutlineBoldCurrent { kOutlineSection, u"BoldCurrent", 1 };
inline constexpr SettingKey<std::int32_t> OutlineBackground { kOutlineSection, u"Background", 15461097 };
inline constexpr SettingKey<std::int32_t> OutlineShowExtraInfo { kOutlineSection, u"ShowExtraInfo", 1 };
inline constexpr SettingKey<std::int32_t> OutlineExtraInfoText { kOutlineSection, u"ExtraInfoText", 9211020 };
inline constexpr SettingKey<std::int32_t> OutlineInterval1 { kOutlineSection, u"Interval1", 2000 };
inline constexpr SettingKey<std::int32_t> OutlineInterval2 { kOutlineSection, u"Interval2", 4000 };
inline constexpr SettingKey<std::int32_t> OutlineThresholdSize1 { kOutlineSection, u"ThresholdSize1", 250 };
inline constexpr SettingKey<std::int32_t> OutlineThresholdSize2 { kOutlineSection, u"ThresholdSize2", 500 };
inline constexpr SettingKey<std::int32_t> OutlineThresholdSize3 { kOutlineSection, u"ThresholdSize3", 600 };
inline constexpr SettingKey<std::int32_t> OutlineManualUpdate { kOutlineSection, u"ManualUpdate", 0 };
} // namespace keys

struct OutlineOptions {
    bool singleClick = true;
    bool boldCurrent = true;
    std::uint32_t background = 15461097;
    bool showExtraInfo = true;
    std::uint32_t extraInfoText = 9211020;
    std::uint32_t interval1 = 2000; // milliseconds
    std::uint32_t interval2 = 4000;
    std::uint32_t threshold1 = 250; // units of 1024 characters
    std::uint32_t threshold2 = 500;
    std::uint32_t threshold3 = 600;
    bool manualUpdate = false;
    friend bool operator==(const OutlineOptions&, const OutlineOptions&) = default;
};
[[nodiscard]] OutlineOptions ReadOutlineOptions(const ISettingsStore& settings);
void WriteOutlineOptions(ISettingsStore& settings, const OutlineOptions& options);

// Control ids of the Outline Options dialog that a failed check puts the focus in.
namespace outline_control
{
inline constexpr int Interval1 = 1471;
inline constexpr int Threshold1 = 1472;
inline constexpr int Threshold2 = 1473;
inline constexpr int Threshold3 = 1474;
} // namespace outline_control
// The first check the values fail, as the control to focus, in the dialog's order: both intervals
// non-zero and the second not below the first; the first threshold non-zero and the second not below it;
// the second non-zero and the third not below the first; the third non-zero and not below the second.
[[nodiscard]] std::optional<int> CheckOutlineOptions(const OutlineOptions& options) noexcept;

// The image of an entry in the pane's image list, or nothing.
[[nodiscard]] std::optional<int> OutlineImage(std::int32_t kind, std::int32_t variant) noexcept;
// Images the pane's list holds.
inline constexpr int kOutlineImageCount = 52;

// The delay of the automatic rebuild after a change, or nothing when none is due: the pane is hidden,
// the document is empty, updates are manual, or the document has reached the second threshold.
[[nodiscard]] std::optional<std::uint32_t> OutlineUpdateDelay(
    bool paneVisible, std::uint64_t documentLength, const OutlineOptions& options) noexcept;

// The document length the update delay needs, when its size in bytes tells it without counting characters:
// below the first threshold in bytes it is below it in characters, and at four bytes per character (the
// most a character takes) of the highest threshold it is above every threshold. Between them, nothing.
[[nodiscard]] std::optional<std::uint64_t> OutlineLengthFromBytes(
    std::uint64_t bytes, const OutlineOptions& options) noexcept;

// An entry's text as shown: the extra-information marks removed, at most 1024 characters.
[[nodiscard]] std::u16string OutlineDisplayText(std::u16string_view text);
// The same text in runs: the extra-information part is its own run.
struct OutlineTextRun {
    std::u16string text;
    bool extra = false;
    friend bool operator==(const OutlineTextRun&, const OutlineTextRun&) = default;
};
[[nodiscard]] std::vector<OutlineTextRun> OutlineTextRuns(std::u16string_view text);

// The entries the pane shows at its top level: the children of a hidden root, or the root itself.
[[nodiscard]] std::vector<std::int32_t> OutlineTopEntries(const OutlineTree& tree);

// For each document line, the entry (node index) of the last entry that starts on or before it; -1 for
// lines before the first entry. Kept valid while the text changes between two parses: lines added
// belong to the entry of the line they were added after, and lines beyond the map to its last entry.
class OutlineLineMap
{
public:
    // The map of a new tree over a document of `lineCount` lines (at least 1).
    void Build(const OutlineTree& tree, std::int32_t lineCount);
    void Clear() noexcept { m_entries.clear(); }
    // The entry of a 0-based line; -1 when there is none.
    [[nodiscard]] std::int32_t EntryAt(std::int32_t line) const noexcept;
    // `count` lines were added after line `line` (0-based), or removed after it.
    void LinesAdded(std::int32_t line, std::int32_t count);
    void LinesRemoved(std::int32_t line, std::int32_t count);
    [[nodiscard]] std::size_t Size() const noexcept { return m_entries.size(); }

private:
    std::vector<std::int32_t> m_entries;
};

// Where going to an entry puts the caret: its 0-based line and column, not below 0 and held to the
// document as it is now (it may have shrunk since the parse).
struct OutlinePlace {
    std::int32_t line = 0;
    std::int32_t column = 0;
    friend bool operator==(const OutlinePlace&, const OutlinePlace&) = default;
};
[[nodiscard]] OutlinePlace OutlineGotoPlace(const OutlineNode& entry, std::int32_t lineCount) noexcept;
// The lines a double click selects in single-click mode: from the entry's line to the line just above
// its next sibling's (0-based, inclusive); nothing without a next sibling.
struct OutlineLineRange {
    std::int32_t first = 0;
    std::int32_t last = 0;
    friend bool operator==(const OutlineLineRange&, const OutlineLineRange&) = default;
};
[[nodiscard]] std::optional<OutlineLineRange> OutlineEntryLines(
    const OutlineTree& tree, std::int32_t node, std::int32_t lineCount) noexcept;

} // namespace nw::documents
