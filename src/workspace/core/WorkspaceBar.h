// The workspace bar's tabs: which panes have a tab, in what order, which is selected, and the tab
// orientation and style with their context menu.
#pragma once

#include "base/core/Settings.h"
#include "base/core/StringTable.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace nw::workspace
{

// Panes by their index in the pane table; the numbers are stored nowhere but fixed by the table.
namespace pane
{
inline constexpr std::int32_t Files = 0;
inline constexpr std::int32_t Library = 1;
inline constexpr std::int32_t Project = 2;
inline constexpr std::int32_t Themes = 3;
inline constexpr std::int32_t Outline = 4;
inline constexpr std::int32_t Count = 5;
} // namespace pane

struct PaneInfo {
    std::int32_t index = 0;
    StrId text;
    std::int32_t windowId = 0; // the pane window's id; 0 for the explorer pane
    const SettingKey<std::int32_t>* show = nullptr; // null: always shown
};

// Files, Library, Project, Themes, Outline.
[[nodiscard]] std::span<const PaneInfo> PaneTable();

enum class TabOrientation : std::int32_t { Left = 0, Top = 1, Right = 2, Bottom = 3 };
// Workspace/TabOrientation; a value outside 0..3 counts as the default, bottom.
[[nodiscard]] TabOrientation ReadTabOrientation(const ISettingsStore& settings);

// The tab control's drawing modes.
inline constexpr std::int32_t kClassicTabs = 0;
inline constexpr std::int32_t kModernTabs = 2;

class PaneTabs
{
public:
    // Files, then each pane whose setting shows it, in table order; the first tab is selected. The
    // orientation comes from the settings too.
    void Fill(const ISettingsStore& settings);
    // Workspace/ActiveWspPane held to the tabs there are: too large a value selects the last tab.
    void SelectAtStart(std::int32_t storedPosition);

    // The pane's tab position, adding a tab at the end when it has none. -1 for an unknown pane.
    std::int32_t ShowPane(std::int32_t paneIndex);
    // Removes the pane's tab. When it was selected the tab now at its position is selected, or the
    // last one when it was the last; otherwise the selected pane stays selected.
    bool HidePane(std::int32_t paneIndex);
    void SelectTab(std::int32_t position);
    // After the options changed: each pane with a setting is shown or hidden as it says.
    void ApplyOptionChange(const ISettingsStore& settings);
    // Brings the project pane forward and remembers that it is shown (Workspace/ShowProject = 1).
    std::int32_t ShowProjectPane(ISettingsStore& settings);
    // Brings the explorer pane forward.
    std::int32_t ShowFilesPane();

    [[nodiscard]] const std::vector<std::int32_t>& Tabs() const noexcept { return m_tabs; }
    [[nodiscard]] std::int32_t Selected() const noexcept { return m_selected; }
    [[nodiscard]] std::optional<std::int32_t> SelectedPane() const;
    [[nodiscard]] std::optional<std::int32_t> PositionOf(std::int32_t paneIndex) const;
    // Each tab's text comes from its own pane, also after a language change.
    [[nodiscard]] std::u16string_view TabText(std::int32_t position) const;

    [[nodiscard]] TabOrientation Orientation() const noexcept { return m_orientation; }
    void SetOrientation(TabOrientation orientation) noexcept { m_orientation = orientation; }
    [[nodiscard]] std::int32_t DrawingMode() const noexcept { return m_drawingMode; }
    // "Classic Tabs" switches between the classic and the modern drawing.
    void ToggleClassicTabs() noexcept;

    // When the bar is destroyed: Workspace/ActiveWspPane and Workspace/TabOrientation.
    void Store(ISettingsStore& settings) const;

private:
    std::vector<std::int32_t> m_tabs; // pane index per tab position
    std::int32_t m_selected = -1;
    TabOrientation m_orientation = TabOrientation::Bottom;
    std::int32_t m_drawingMode = kModernTabs;
};

// Every tab has one size: the largest text extent of the "Library", "Files", "Project" and "Outline"
// texts plus 34 across and 8 down, so that the tabs fit a bar of the default width.
struct TabExtent {
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const TabExtent&, const TabExtent&) = default;
};
[[nodiscard]] std::span<const StrId> TabSizeTexts() noexcept;
[[nodiscard]] TabExtent FixedTabSize(std::span<const TabExtent> textExtents) noexcept;

// The tab control's context menu: items 1 to 4 choose the orientation (left, top, right, bottom),
// then a separator, then item 5 "Classic Tabs".
inline constexpr std::int32_t kTabMenuClassic = 5;
struct TabMenuItem {
    std::int32_t id = 0; // 0 for the separator
    StrId text;
    bool checked = false;
};
[[nodiscard]] std::vector<TabMenuItem> TabContextMenu(const PaneTabs& tabs);
// False for an id the menu does not have.
bool ApplyTabMenuChoice(PaneTabs& tabs, std::int32_t id);

} // namespace nw::workspace
