// The Themes tab: the colour themes as tiles of 6 x 6 swatches. A click picks a swatch, and a drag from
// it carries the colour into a document as "#RRGGBB" (with Alt held, "RGB(r,g,b)").
#pragma once

#include "base/core/Settings.h"
#include "base/ui/HelpContexts.h"
#include "workspace/core/ColourThemes.h"

#include <wx/scrolwin.h>

#include <filesystem>
#include <optional>
#include <vector>

namespace nw::workspace::ui
{

// Sent to the pane's parent: the event's int is the code (100 a swatch was picked or a tile selected,
// 101 a swatch was double-clicked), its extra long the colour (kNoColour when none).
wxDECLARE_EVENT(EVT_NW_THEME_COLOUR, wxCommandEvent);
inline constexpr int kThemeColourPicked = 100;
inline constexpr int kThemeColourDoubleClicked = 101;

// Where the pane reads its themes: the user's file, and the file it is made from when missing (the
// shipped default; empty: an empty file is made).
void SetColourThemeFiles(std::filesystem::path userFile, std::filesystem::path shippedDefault);

class ColourThemesPane final : public wxScrolledCanvas, public nw::ui::IHelpContextSource
{
public:
    static constexpr int kPaneId = 22003;
    [[nodiscard]] std::int32_t HelpContext() const override { return nw::ui::kWindowHelpBase + kPaneId; }

    // Loads the themes file (made first when missing) and restores the stored view.
    ColourThemesPane(wxWindow* parent, ISettingsStore& settings);
    // Writes TopIndex and SelectedItem.
    ~ColourThemesPane() override;

    // Appends the themes of a file; true when at least one was read. A missing file is made first; when
    // that fails the user is told and the pane stays as it is.
    bool LoadThemes(const std::filesystem::path& path);
    void RestoreView();
    void StoreView() const;

    [[nodiscard]] const std::vector<ColourTheme>& Themes() const noexcept { return m_themes; }
    [[nodiscard]] const std::filesystem::path& ThemesFile() const noexcept { return m_path; }
    // The selected (and focused) tile; -1 for none.
    [[nodiscard]] int Selected() const noexcept { return m_selected; }
    // The pane's swatch place (0-35), -1 before the first pick; it belongs to no tile.
    [[nodiscard]] int SwatchIndex() const noexcept { return m_swatch; }
    // The colour at the swatch place of the selected tile, or kNoColour.
    [[nodiscard]] ColourValue CurrentColour() const noexcept;
    // What a drag of the current colour carries; empty when there is no colour.
    [[nodiscard]] wxString DragText(bool altDown) const;
    // The first tile in view.
    [[nodiscard]] int TopIndex() const;

    void SelectTile(int tile);
    // A click (or double click) at a point of the window; returns whether it hit a swatch.
    bool ClickAt(wxPoint point, bool doubleClick = false);
    // Where a tile's rectangle lies in the window (scrolled), for tests and drawing.
    [[nodiscard]] wxRect TileRect(int tile) const;

private:
    [[nodiscard]] int Columns() const;
    [[nodiscard]] int TileAt(wxPoint logical, wxPoint* inTile = nullptr) const;
    void UpdateVirtualSize();
    void ScrollIntoView(int tile);
    void Notify(int code, ColourValue colour);
    void DrawTile(wxDC& dc, int tile);
    void StartDrag();

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftDouble(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnKey(wxKeyEvent& event);

    ISettingsStore& m_settings;
    std::filesystem::path m_path;
    std::vector<ColourTheme> m_themes;
    int m_selected = -1;
    int m_swatch = -1;
    std::optional<wxPoint> m_dragFrom; // a left press on a swatch that may become a drag
};

} // namespace nw::workspace::ui
