// The colour themes pane: tiles drawn by the pane itself on a buffered canvas, in the system's colours.
#include "workspace/ui/ColourThemesPane.h"

#include "base/core/Ask.h"
#include "base/core/Paths.h"
#include "base/ui/Shell.h"
#include "base/ui/WxString.h"

#include <wx/control.h>
#include <wx/dcbuffer.h>
#include <wx/dnd.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace nw::workspace::ui
{

// Defines the event type that Notify sends to the parent; the parent binds to it to learn picked
// and double-clicked colours.
wxDEFINE_EVENT(EVT_NW_THEME_COLOUR, wxCommandEvent);

namespace
{

namespace ws = nw::workspace;

// The user's themes file and the shipped file that LoadThemes copies when the user's file is
// missing; an empty shipped path makes LoadThemes create an empty file instead.
struct ThemeFiles {
    std::filesystem::path user;
    std::filesystem::path shipped;
};

// A function-local static, so the default user path under the user data folder is built on first
// use; SetColourThemeFiles must run before a pane is constructed, because the constructor loads
// from it.
ThemeFiles& Files()
{
    static ThemeFiles files { nw::UserDataFolder() / std::filesystem::path(ws::kColourThemesFileName), {} };
    return files;
}

// Tiles sit in cells of the icon spacing; a tile is drawn centred across its cell.
constexpr int kScrollUnit = 29; // a fifth of a row
// Half the spare width of a cell, so a tile sits centred in its column: with a spacing of 80 and a
// width of 70, each tile starts 5 pixels into its cell.
constexpr int kTileLeft = (ws::tile::kSpacingX - ws::tile::kWidth) / 2;
constexpr int kTileTop = 4;
// Files larger than this are not themes files; only their start is read.
constexpr std::streamsize kMaxFileBytes = 16 << 20;

// Only the red, green and blue parts of the packed value are used; the wxColour is fully opaque.
wxColour ToWxColour(ws::ColourValue c)
{
    return wxColour(ws::RedOf(c), ws::GreenOf(c), ws::BlueOf(c));
}

// Read afresh on every paint, so a change of system colours shows at the next repaint.
wxColour System(wxSystemColour which)
{
    return wxSystemSettings::GetColour(which);
}

} // namespace

// Replaces both paths; panes built afterwards and later LoadThemes calls that must create a
// missing file use the new ones.
void SetColourThemeFiles(std::filesystem::path userFile, std::filesystem::path shippedDefault)
{
    Files() = { std::move(userFile), std::move(shippedDefault) };
}

// wxFULL_REPAINT_ON_RESIZE is needed because the number of columns, and so the place of every
// tile, depends on the width.
ColourThemesPane::ColourThemesPane(wxWindow* parent, ISettingsStore& settings)
    : wxScrolledCanvas(parent, kPaneId, wxDefaultPosition, wxDefaultSize,
        wxVSCROLL | wxSUNKEN_BORDER | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE)
    , m_settings(settings)
{
    // Required by wxAutoBufferedPaintDC; OnPaint clears the whole background itself, so no
    // separate erase step draws first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Vertical scrolling only, in units of kScrollUnit pixels; ScrollIntoView converts pixel
    // distances with the same unit.
    SetScrollRate(0, kScrollUnit);
    Bind(wxEVT_PAINT, &ColourThemesPane::OnPaint, this);
    Bind(wxEVT_SIZE, &ColourThemesPane::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &ColourThemesPane::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &ColourThemesPane::OnLeftDouble, this);
    Bind(wxEVT_MOTION, &ColourThemesPane::OnMotion, this);
    // Releasing the button drops a pending drag start, so later motion without a new press on a
    // swatch starts no drag.
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        m_dragFrom.reset();
        event.Skip();
    });
    Bind(wxEVT_KEY_DOWN, &ColourThemesPane::OnKey, this);
    // The focus rectangle is drawn only while the pane has the focus, so gaining or losing it
    // needs a repaint.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        Refresh();
        event.Skip();
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        Refresh();
        event.Skip();
    });
    (void)LoadThemes(Files().user);
    // Must follow the load, since the stored indices are checked against the number of themes.
    RestoreView();
}

ColourThemesPane::~ColourThemesPane()
{
    StoreView();
}

// The path is stored even when creating the file fails. Themes are appended, so loading the same
// file twice lists each theme twice.
bool ColourThemesPane::LoadThemes(const std::filesystem::path& path)
{
    m_path = path;
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        std::filesystem::create_directories(path.parent_path(), error);
        const auto& shipped = Files().shipped;
        // An error from create_directories is dropped here; if the folder is really missing, the
        // copy or the create below fails and reports it.
        error.clear();
        // The shipped file is used only when it names a regular file; otherwise an empty file is
        // made, and a failed open is reported as permission denied.
        if (!shipped.empty() && std::filesystem::is_regular_file(shipped, error))
            std::filesystem::copy_file(shipped, path, error);
        else if (std::ofstream made(path, std::ios::binary); !made)
            error = std::make_error_code(std::errc::permission_denied);
        // Checked again even without an error code, so a silent failure is still reported.
        if (error || !std::filesystem::exists(path)) {
            const wxString reason = error ? wxString::FromUTF8(error.message()) : _("it could not be made");
            nw::Tell(nw::ui::Shell().Ask(),
                nw::ui::FromWx(wxString::Format(_("The colour themes file \"%s\" could not be created: %s."),
                    wxString(path.native()), reason)),
                nw::AskIcon::Error);
            return false;
        }
    }
    // If the file cannot be opened, gcount is 0, the buffer shrinks to empty and no themes are
    // read.
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(kMaxFileBytes), '\0');
    in.read(bytes.data(), kMaxFileBytes);
    // gcount is the number of bytes actually read; a 3 000-byte file leaves a 3 000-byte buffer
    // out of the 16 MiB allocated.
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
    auto themes = ws::ReadColourThemes(bytes);
    const bool any = !themes.empty();
    std::move(themes.begin(), themes.end(), std::back_inserter(m_themes));
    // The number of rows has changed, so the scrollable height must be recomputed before the
    // repaint.
    UpdateVirtualSize();
    Refresh();
    return any;
}

void ColourThemesPane::RestoreView()
{
    const int top = nw::Read(m_settings, ws::keys::ThemesTopIndex);
    // A stored index outside the loaded themes is ignored. ScrollIntoView only brings the tile
    // into view; it does not force it to the top row.
    if (top >= 0 && top < static_cast<int>(m_themes.size())) ScrollIntoView(top);
    // When a selection is restored, SelectTile also scrolls to it and notifies the parent of its
    // colour.
    if (const auto selected
        = ws::RestoredSelection(nw::Read(m_settings, ws::keys::ThemesSelectedItem), m_themes.size()))
        SelectTile(*selected);
}

void ColourThemesPane::StoreView() const
{
    nw::Write(m_settings, ws::keys::ThemesTopIndex, TopIndex());
    // Stores -1 when no tile is selected.
    nw::Write(m_settings, ws::keys::ThemesSelectedItem, m_selected);
}

ColourValue ColourThemesPane::CurrentColour() const noexcept
{
    if (m_selected < 0 || m_selected >= static_cast<int>(m_themes.size())) return ws::kNoColour;
    return ws::ColourAt(m_themes[static_cast<std::size_t>(m_selected)], m_swatch);
}

wxString ColourThemesPane::DragText(bool altDown) const
{
    const auto colour = CurrentColour();
    // No colour gives empty text, which makes StartDrag do nothing.
    if (colour == ws::kNoColour) return {};
    return nw::ui::ToWx(ws::FormatColour(colour, altDown));
}

int ColourThemesPane::Columns() const
{
    // At least one column, so the divisions and remainders that use it never divide by zero, even
    // before the window has a width; a width of 250 with a spacing of 80 gives 3.
    return std::max(1, GetClientSize().x / ws::tile::kSpacingX);
}

int ColourThemesPane::TopIndex() const
{
    int x = 0;
    int y = 0;
    CalcUnscrolledPosition(0, 0, &x, &y);
    // Rounds to the nearest row: with a row spacing of 100, an offset of 149 gives row 1 and 150
    // gives row 2.
    const int row = (y + ws::tile::kSpacingY / 2) / ws::tile::kSpacingY;
    // Clamped to the last tile, and 0 when there are no themes.
    return std::min(row * Columns(), std::max(0, static_cast<int>(m_themes.size()) - 1));
}

wxRect ColourThemesPane::TileRect(int tile) const
{
    const int columns = Columns();
    // Row-major: with 3 columns, tile 4 is in column 1, row 1. The position is logical, then
    // converted to window coordinates by the scroll offset.
    const wxPoint logical(kTileLeft + (tile % columns) * ws::tile::kSpacingX,
        kTileTop + (tile / columns) * ws::tile::kSpacingY);
    return wxRect(CalcScrolledPosition(logical), wxSize(ws::tile::kWidth, ws::tile::kCellHeight));
}

int ColourThemesPane::TileAt(wxPoint window, wxPoint* inTile) const
{
    // A linear search over every tile; a point in the gap between tiles hits none and gives -1.
    for (int tile = 0; tile < static_cast<int>(m_themes.size()); ++tile) {
        const wxRect rect = TileRect(tile);
        if (!rect.Contains(window)) continue;
        // The offset inside the tile, which SwatchAt turns into a swatch place.
        if (inTile) *inTile = window - rect.GetTopLeft();
        return tile;
    }
    return -1;
}

void ColourThemesPane::UpdateVirtualSize()
{
    const int columns = Columns();
    // Rows are rounded up: 7 themes in 3 columns need 3 rows; no themes give 0 rows.
    const int rows = (static_cast<int>(m_themes.size()) + columns - 1) / columns;
    SetVirtualSize(columns * ws::tile::kSpacingX, rows * ws::tile::kSpacingY + kTileTop);
}

void ColourThemesPane::ScrollIntoView(int tile)
{
    if (tile < 0 || tile >= static_cast<int>(m_themes.size())) return;
    const wxRect rect = TileRect(tile);
    const int height = GetClientSize().y;
    int x = 0;
    int y = 0;
    GetViewStart(&x, &y);
    // Pixel offsets become scroll units by truncating division, plus one unit of margin: a tile 40
    // pixels above the view scrolls up 40/29 + 1 = 2 units. The height check skips scrolling while
    // the window has no height yet.
    if (rect.GetTop() < 0)
        Scroll(-1, std::max(0, y + rect.GetTop() / kScrollUnit - 1));
    else if (rect.GetBottom() > height && height > 0)
        Scroll(-1, y + (rect.GetBottom() - height) / kScrollUnit + 1);
}

void ColourThemesPane::Notify(int code, ColourValue colour)
{
    wxCommandEvent event(EVT_NW_THEME_COLOUR, GetId());
    event.SetEventObject(this);
    event.SetInt(code);
    event.SetExtraLong(static_cast<long>(colour));
    // Processed synchronously by the parent's handler before Notify returns; with no parent the
    // event is dropped.
    if (auto* parent = GetParent()) parent->GetEventHandler()->ProcessEvent(event);
}

void ColourThemesPane::SelectTile(int tile)
{
    if (tile >= static_cast<int>(m_themes.size())) return;
    // Any negative index clears the selection; that repaints but neither scrolls nor notifies.
    // Picking the selected tile again does nothing.
    if (tile < 0) tile = -1;
    if (tile == m_selected) return;
    m_selected = tile;
    Refresh();
    if (tile < 0) return;
    ScrollIntoView(tile);
    // The colour comes from the pane-wide swatch place, so moving to another tile reports the same
    // place in that tile.
    Notify(kThemeColourPicked, CurrentColour());
}

bool ColourThemesPane::ClickAt(wxPoint point, bool doubleClick)
{
    wxPoint inTile;
    const int tile = TileAt(point, &inTile);
    const auto swatch = tile >= 0 ? ws::SwatchAt(inTile.x, inTile.y) : std::nullopt;
    if (swatch) {
        // The swatch place is updated on double clicks too, and even when the click lands on a
        // tile that is not selected.
        m_swatch = *swatch;
        Refresh();
    }
    if (doubleClick) {
        if (swatch)
            Notify(
                kThemeColourDoubleClicked, ws::ColourAt(m_themes[static_cast<std::size_t>(tile)], *swatch));
        return swatch.has_value();
    }
    SetFocus();
    // A click on the selected tile, or beside the tiles, only takes the focus.
    if (tile >= 0 && tile != m_selected) SelectTile(tile);
    // When the click also selected a new tile, SelectTile has already sent one picked event, so
    // the parent gets two with the same colour.
    if (swatch) {
        Notify(kThemeColourPicked, ws::ColourAt(m_themes[static_cast<std::size_t>(tile)], *swatch));
        // Paints the new swatch mark at once, before a drag loop started by the next motion can
        // block painting.
        Update();
    }
    return swatch.has_value();
}

void ColourThemesPane::StartDrag()
{
    // Alt is read when the drag starts, not when the button went down.
    const wxString text = DragText(wxGetKeyState(WXK_ALT));
    if (text.empty()) return;
    wxTextDataObject data(text);
    wxDropSource source(data, this);
    // Blocks until the drop ends; the pane only offers a copy.
    source.DoDragDrop(wxDrag_CopyOnly);
}

void ColourThemesPane::OnLeftDown(wxMouseEvent& event)
{
    m_dragFrom.reset();
    // A drag can start only from a press that hit a swatch.
    if (ClickAt(event.GetPosition())) m_dragFrom = event.GetPosition();
}

void ColourThemesPane::OnLeftDouble(wxMouseEvent& event)
{
    (void)ClickAt(event.GetPosition(), true);
}

void ColourThemesPane::OnMotion(wxMouseEvent& event)
{
    if (!m_dragFrom || !event.LeftIsDown()) {
        event.Skip();
        return;
    }
    const wxPoint moved = event.GetPosition() - *m_dragFrom;
    // The system drag thresholds, at least one pixel each; moving that far on either axis starts
    // the drag.
    const int dx = std::max(1, wxSystemSettings::GetMetric(wxSYS_DRAG_X, this));
    const int dy = std::max(1, wxSystemSettings::GetMetric(wxSYS_DRAG_Y, this));
    if (std::abs(moved.x) < dx && std::abs(moved.y) < dy) return;
    // Cleared before the drag so that one press starts at most one drag.
    m_dragFrom.reset();
    StartDrag();
}

void ColourThemesPane::OnKey(wxKeyEvent& event)
{
    const int count = static_cast<int>(m_themes.size());
    const int columns = Columns();
    int target = m_selected;
    switch (event.GetKeyCode()) {
    case WXK_LEFT:
        // With no selection, Left, Right, Up and Down all pick tile 0; at either end the target
        // equals the selection, so SelectTile does nothing. With 4 columns and tile 6 selected, Up
        // gives 2 and Down gives 10, clamped to the last tile.
        target = std::max(0, m_selected - 1);
        break;
    case WXK_RIGHT:
        target = std::min(count - 1, m_selected + 1);
        break;
    case WXK_UP:
        target = m_selected >= columns ? m_selected - columns : std::max(0, m_selected);
        break;
    case WXK_DOWN:
        target = m_selected < 0 ? 0 : std::min(count - 1, m_selected + columns);
        break;
    case WXK_HOME:
        target = 0;
        break;
    case WXK_END:
        target = count - 1;
        break;
    default:
        event.Skip();
        return;
    }
    // With no themes, End would give -1, so no key changes anything; handled keys are not skipped.
    if (count > 0) SelectTile(target);
}

void ColourThemesPane::OnSize(wxSizeEvent& event)
{
    // A new width can change the number of columns and thus the number of rows.
    UpdateVirtualSize();
    Refresh();
    event.Skip();
}

void ColourThemesPane::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(System(wxSYS_COLOUR_WINDOW)));
    dc.Clear();
    const wxRect client(GetClientSize());
    for (int tile = 0; tile < static_cast<int>(m_themes.size()); ++tile)
        if (TileRect(tile).Intersects(client)) DrawTile(dc, tile);
}

void ColourThemesPane::DrawTile(wxDC& dc, int tile)
{
    namespace t = ws::tile;
    const auto& theme = m_themes[static_cast<std::size_t>(tile)];
    const wxPoint o = TileRect(tile).GetTopLeft();
    const bool current = tile == m_selected;
    dc.SetPen(wxPen(System(wxSYS_COLOUR_BTNSHADOW)));
    // The selected tile uses the active caption colours, and its name uses the caption text
    // colour.
    dc.SetBrush(wxBrush(System(current ? wxSYS_COLOUR_ACTIVECAPTION : wxSYS_COLOUR_BTNFACE)));
    dc.DrawRectangle(o, wxSize(t::kWidth, t::kCellHeight));

    // The name: one line, mnemonic marks hidden ("&&" shows one ampersand), cut with an ellipsis.
    dc.SetFont(GetFont());
    dc.SetTextForeground(System(current ? wxSYS_COLOUR_CAPTIONTEXT : wxSYS_COLOUR_WINDOWTEXT));
    const wxRect band(
        o.x + t::kNameLeft, o.y + t::kNameTop, t::kNameRight - t::kNameLeft, t::kNameBottom - t::kNameTop);
    const wxString name = wxControl::Ellipsize(
        wxControl::RemoveMnemonics(nw::ui::ToWx(theme.Name)), dc, wxELLIPSIZE_END, band.width);
    const wxSize extent = dc.GetTextExtent(name);
    // The name is centred vertically in its band.
    const wxPoint at(band.x, band.y + (band.height - extent.y) / 2);
    {
        // The clipper is scoped to this block so that the swatches drawn later are not clipped to
        // the name band.
        wxDCClipper clip(dc, band);
        dc.DrawText(name, at);
    }
    // The focus rectangle pads the text by 3 pixels at each side and is cut to the tile's name
    // area, so it never runs into the swatch grid.
    if (current && HasFocus())
        wxRendererNative::Get().DrawFocusRect(this, dc,
            wxRect(at.x - 3, at.y + 1, extent.x + 6, extent.y)
                .Intersect(wxRect(o, wxSize(t::kWidth, t::kNameBottom + 1))));

    dc.SetPen(*wxTRANSPARENT_PEN);
    for (int place = 0; place < ws::kSwatchCount; ++place) {
        dc.SetBrush(wxBrush(ToWxColour(theme.Colours[static_cast<std::size_t>(place)])));
        // Swatches are laid out row-major: with 6 columns, place 7 sits in column 1, row 1.
        dc.DrawRectangle(o.x + t::kGridLeft + t::kSwatch * (place % ws::kSwatchColumns),
            o.y + t::kGridTop + t::kSwatch * (place / ws::kSwatchColumns), t::kSwatch, t::kSwatch);
    }
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(System(wxSYS_COLOUR_BTNHIGHLIGHT)));
    // A frame one pixel outside the grid; the column count is used for the height too, so the grid
    // is square.
    dc.DrawRectangle(o.x + t::kGridLeft - 1, o.y + t::kGridTop - 1, t::kSwatch * ws::kSwatchColumns + 2,
        t::kSwatch * ws::kSwatchColumns + 2);

    // Only the selected tile shows the swatch mark: a highlight outline on the swatch, with shadow
    // outlines one pixel outside and one pixel inside.
    if (current && m_swatch >= 0) {
        const wxRect swatch(o.x + t::kGridLeft + t::kSwatch * (m_swatch % ws::kSwatchColumns),
            o.y + t::kGridTop + t::kSwatch * (m_swatch / ws::kSwatchColumns), t::kSwatch, t::kSwatch);
        dc.SetPen(wxPen(System(wxSYS_COLOUR_HIGHLIGHT)));
        dc.DrawRectangle(swatch);
        dc.SetPen(wxPen(System(wxSYS_COLOUR_BTNSHADOW)));
        dc.DrawRectangle(wxRect(swatch).Inflate(1));
        dc.DrawRectangle(wxRect(swatch).Deflate(1));
    }
}

} // namespace nw::workspace::ui
