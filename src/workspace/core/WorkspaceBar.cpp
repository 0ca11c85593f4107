// The workspace bar's tab model, its stored settings and its tab context menu.
#include "workspace/core/WorkspaceBar.h"

#include "workspace/core/WorkspaceStrings.h"

#include <algorithm>
#include <iterator>

namespace nw::workspace
{

namespace
{

// Each row's index must equal its position here, because TabText looks a tab's text up in this
// table by its pane index. Files has no setting key, so it is always shown and option changes
// never remove its tab.
constexpr PaneInfo kPanes[] = {
    // index          text              window id  shown by
    { pane::Files, str::FilesTab, 0, nullptr },
    { pane::Library, str::LibraryTab, 22001, &keys::ShowTags },
    { pane::Project, str::ProjectTab, 22002, &keys::ShowProject },
    { pane::Themes, str::ThemesTab, 22003, &keys::ShowThemes },
    { pane::Outline, str::OutlineTab, 22005, &keys::ShowOutline },
};

constexpr StrId kOrientationTexts[]
    = { str::TabsOnLeft, str::TabsOnTop, str::TabsOnRight, str::TabsOnBottom };

// A pane without a key is shown; otherwise any nonzero stored value shows it and zero hides it.
bool IsShown(const PaneInfo& info, const ISettingsStore& settings)
{
    return info.show == nullptr || Read(settings, *info.show) != 0;
}

} // namespace

std::span<const PaneInfo> PaneTable()
{
    return kPanes;
}

TabOrientation ReadTabOrientation(const ISettingsStore& settings)
{
    const std::int32_t value = Read(settings, keys::TabOrientation);
    // Stored values outside the four orientations give the key's own default rather than being
    // cast, so 7 and -1 both read as that default.
    if (value < 0 || value > 3) return static_cast<TabOrientation>(keys::TabOrientation.defaultValue);
    return static_cast<TabOrientation>(value);
}

void PaneTabs::Fill(const ISettingsStore& settings)
{
    // Refilling starts from no tabs, so earlier order and selection are dropped.
    m_tabs.clear();
    m_orientation = ReadTabOrientation(settings);
    // Tabs are appended in table order, so right after Fill the positions follow the table among
    // the shown panes.
    for (const auto& info : kPanes)
        if (IsShown(info, settings)) ShowPane(info.index);
    m_selected = m_tabs.empty() ? -1 : 0;
}

void PaneTabs::SelectAtStart(std::int32_t storedPosition)
{
    if (m_tabs.empty()) return;
    // The stored position is held to the existing tabs: with 3 tabs, 7 selects position 2 and -4
    // selects position 0.
    SelectTab(std::clamp(storedPosition, 0, static_cast<std::int32_t>(m_tabs.size()) - 1));
}

std::int32_t PaneTabs::ShowPane(std::int32_t paneIndex)
{
    if (paneIndex < 0 || paneIndex >= pane::Count) return -1;
    // A pane that already has a tab keeps it and reports its position, so showing a pane twice
    // never adds a second tab.
    if (const auto position = PositionOf(paneIndex)) return *position;
    // New tabs always go at the end, and the selection does not move.
    m_tabs.push_back(paneIndex);
    return static_cast<std::int32_t>(m_tabs.size()) - 1;
}

bool PaneTabs::HidePane(std::int32_t paneIndex)
{
    const auto position = PositionOf(paneIndex);
    if (!position) return false;
    // Read before the erase, because every tab after the removed one shifts down one position.
    const auto selectedPane = SelectedPane();
    m_tabs.erase(m_tabs.begin() + *position);
    if (m_tabs.empty()) {
        m_selected = -1;
    } else if (*position == m_selected) {
        // Tabs [Files, Project, Outline] with Project selected: hiding Project leaves position 1
        // selected, now Outline; hiding Outline while it is selected at position 2 selects min(2,
        // 1) = 1.
        m_selected = std::min(*position, static_cast<std::int32_t>(m_tabs.size()) - 1);
    } else if (selectedPane) {
        // With Project selected at position 1, hiding Files moves Project to position 0, and the
        // selection follows it there.
        m_selected = PositionOf(*selectedPane).value_or(0);
    }
    return true;
}

void PaneTabs::SelectTab(std::int32_t position)
{
    // Out-of-range positions, such as -1 from an unknown pane, leave the selection unchanged.
    if (position >= 0 && position < static_cast<std::int32_t>(m_tabs.size())) m_selected = position;
}

void PaneTabs::ApplyOptionChange(const ISettingsStore& settings)
{
    for (const auto& info : kPanes) {
        // Panes without a key are skipped, so the Files tab is never added or removed here.
        if (info.show == nullptr) continue;
        if (IsShown(info, settings)) {
            ShowPane(info.index);
        } else {
            HidePane(info.index);
        }
    }
}

std::int32_t PaneTabs::ShowProjectPane(ISettingsStore& settings)
{
    const std::int32_t position = ShowPane(pane::Project);
    SelectTab(position);
    // Stored as shown, so a later ApplyOptionChange keeps the tab instead of hiding it again.
    Write(settings, keys::ShowProject, 1);
    return position;
}

std::int32_t PaneTabs::ShowFilesPane()
{
    const std::int32_t position = ShowPane(pane::Files);
    SelectTab(position);
    return position;
}

std::optional<std::int32_t> PaneTabs::SelectedPane() const
{
    if (m_selected < 0 || m_selected >= static_cast<std::int32_t>(m_tabs.size())) return std::nullopt;
    return m_tabs[static_cast<std::size_t>(m_selected)];
}

std::optional<std::int32_t> PaneTabs::PositionOf(std::int32_t paneIndex) const
{
    const auto it = std::find(m_tabs.begin(), m_tabs.end(), paneIndex);
    if (it == m_tabs.end()) return std::nullopt;
    return static_cast<std::int32_t>(it - m_tabs.begin());
}

std::u16string_view PaneTabs::TabText(std::int32_t position) const
{
    if (position < 0 || position >= static_cast<std::int32_t>(m_tabs.size())) return {};
    // Indexes the pane table by pane index, which works only while each table row sits at its own
    // index.
    return WorkspaceText(kPanes[m_tabs[static_cast<std::size_t>(position)]].text);
}

void PaneTabs::ToggleClassicTabs() noexcept
{
    // Any mode other than classic, not only modern, switches to classic.
    m_drawingMode = m_drawingMode == kClassicTabs ? kModernTabs : kClassicTabs;
}

void PaneTabs::Store(ISettingsStore& settings) const
{
    // With no tabs the selection is -1, which is stored as 0.
    Write(settings, keys::ActiveWspPane, std::max(m_selected, 0));
    Write(settings, keys::TabOrientation, static_cast<std::int32_t>(m_orientation));
}

std::span<const StrId> TabSizeTexts() noexcept
{
    static constexpr StrId kTexts[] = { str::LibraryTab, str::FilesTab, str::ProjectTab, str::OutlineTab };
    return kTexts;
}

TabExtent FixedTabSize(std::span<const TabExtent> textExtents) noexcept
{
    TabExtent largest;
    for (const auto& extent : textExtents) {
        largest.width = std::max(largest.width, extent.width);
        largest.height = std::max(largest.height, extent.height);
    }
    // Extents {60, 15} and {80, 13} give {80, 15}, and the tab size is {114, 23}; an empty span
    // gives {34, 8}.
    return { largest.width + 34, largest.height + 8 };
}

std::vector<TabMenuItem> TabContextMenu(const PaneTabs& tabs)
{
    std::vector<TabMenuItem> items;
    // Ids 1 to 4 map to orientation values 0 to 3, and only the current orientation's item is
    // checked.
    for (std::int32_t i = 0; i < 4; ++i)
        items.push_back({ i + 1, kOrientationTexts[i], static_cast<std::int32_t>(tabs.Orientation()) == i });
    // Id 0 with an empty text marks the separator.
    items.push_back({ 0, StrId {}, false });
    items.push_back({ kTabMenuClassic, str::ClassicTabs, tabs.DrawingMode() == kClassicTabs });
    return items;
}

bool ApplyTabMenuChoice(PaneTabs& tabs, std::int32_t id)
{
    if (id >= 1 && id <= 4) {
        // The inverse of the menu's mapping: id 3 sets orientation value 2, Right.
        tabs.SetOrientation(static_cast<TabOrientation>(id - 1));
        return true;
    }
    if (id == kTabMenuClassic) {
        tabs.ToggleClassicTabs();
        return true;
    }
    return false;
}

} // namespace nw::workspace
