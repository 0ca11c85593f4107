// The colour themes pane as a real window: the themes file is made from the shipped default when
// missing, clicks pick swatches, the swatch place carries over to another tile, the drag texts, the
// notifications, and the stored view state (a stored -1 selects nothing).
#include "workspace/ui/ColourThemesPane.h"

#include "base/core/Settings.h"
#include "support/WxTestEnvironment.h"

#include <wx/frame.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{

namespace fs = std::filesystem;
namespace ws = nw::workspace;
using nw::workspace::ui::ColourThemesPane;

constexpr const char* kThemes
    = "[ColourThemes]\n1=[Red & Blue]#F00;#00F;0-0-0;1-1-1;2-2-2;3-3-3;#123456;#FF0000\n"
      "2=[Sea]#003366;#369;0-102-153;4-4-4;5-5-5;6-6-6;#ABCDEF;#00FF00\n3=[Third]#FFF\n";

class ColourThemesPaneTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_root = fs::temp_directory_path() / ("nw-themes-" + std::to_string(::getpid()));
        fs::create_directories(m_root);
        m_shipped = m_root / "shipped.cfg";
        std::ofstream(m_shipped, std::ios::binary) << kThemes;
        m_user = m_root / "user" / "ColourThemes.cfg";
        ws::ui::SetColourThemeFiles(m_user, m_shipped);
        m_frame = new wxFrame(nullptr, wxID_ANY, "Themes", wxDefaultPosition, wxSize(300, 500));
        m_frame->Bind(ws::ui::EVT_NW_THEME_COLOUR, [this](wxCommandEvent& event) {
            m_notes.push_back({ event.GetInt(), static_cast<ws::ColourValue>(event.GetExtraLong()) });
        });
        m_frame->Show();
    }
    void TearDown() override
    {
        m_frame->Destroy();
        wxTheApp->ProcessIdle();
        fs::remove_all(m_root);
    }
    ColourThemesPane* Make()
    {
        m_pane = new ColourThemesPane(m_frame, m_settings);
        m_frame->SendSizeEvent();
        return m_pane;
    }
    // The point of a swatch place inside a tile, in window coordinates.
    [[nodiscard]] wxPoint SwatchPoint(int tile, int place) const
    {
        return m_pane->TileRect(tile).GetTopLeft()
            + wxPoint(ws::tile::kGridLeft + ws::tile::kSwatch * (place % 6) + 3,
                ws::tile::kGridTop + ws::tile::kSwatch * (place / 6) + 3);
    }

    struct Note {
        int code;
        ws::ColourValue colour;
        bool operator==(const Note&) const = default;
    };
    fs::path m_root, m_shipped, m_user;
    nw::MemorySettingsStore m_settings;
    wxFrame* m_frame = nullptr;
    ColourThemesPane* m_pane = nullptr;
    std::vector<Note> m_notes;
};

TEST_F(ColourThemesPaneTest, MissingFileIsMadeFromTheShippedDefault)
{
    Make();
    EXPECT_TRUE(fs::exists(m_user));
    ASSERT_EQ(m_pane->Themes().size(), 3u);
    EXPECT_EQ(m_pane->Themes()[0].Name, u"Red & Blue");
    // Without a shipped file an empty one is made, and the pane is empty.
    m_pane->Destroy();
    fs::remove(m_user);
    ws::ui::SetColourThemeFiles(m_user, {});
    Make();
    EXPECT_TRUE(fs::exists(m_user));
    EXPECT_EQ(fs::file_size(m_user), 0u);
    EXPECT_TRUE(m_pane->Themes().empty());
    // A file that cannot be made (its folder is a file) leaves the pane empty; the program goes on.
    m_pane->Destroy();
    const auto blocked = m_root / "blocked";
    std::ofstream(blocked) << "x";
    ws::ui::SetColourThemeFiles(blocked / "ColourThemes.cfg", m_shipped);
    Make();
    EXPECT_TRUE(m_pane->Themes().empty());
}

TEST_F(ColourThemesPaneTest, ShippedDefaultFileHasFullThemes)
{
    std::ifstream in(
        fs::path(NW_TEST_DATA_DIR) / ".." / ".." / "resources" / "ColourThemes.cfg", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const auto themes = ws::ReadColourThemes(bytes.str());
    ASSERT_GE(themes.size(), 5u);
    for (const auto& theme : themes) {
        EXPECT_FALSE(theme.Name.empty());
        // Every place has its own colour: a full line of 36.
        EXPECT_NE(theme.Colours[35], theme.Colours[34]);
    }
}

TEST_F(ColourThemesPaneTest, PickedPlaceCarriesOverToTheNextSelectedTile)
{
    Make();
    m_settings.Remove(u"ColourThemeView", u"SelectedItem");
    m_notes.clear();
    ASSERT_TRUE(m_pane->ClickAt(SwatchPoint(0, 7)));
    EXPECT_EQ(m_pane->Selected(), 0);
    EXPECT_EQ(m_pane->SwatchIndex(), 7);
    EXPECT_EQ(m_pane->CurrentColour(), ws::MakeColour(255, 0, 0));
    EXPECT_EQ(m_pane->DragText(false), "#FF0000");
    EXPECT_EQ(m_pane->DragText(true), "RGB(255,0,0)");
    // Selecting another tile keeps the place: its colour there is the current one now.
    m_notes.clear();
    m_pane->SelectTile(1);
    EXPECT_EQ(m_pane->SwatchIndex(), 7);
    EXPECT_EQ(m_pane->CurrentColour(), ws::MakeColour(0, 255, 0));
    EXPECT_EQ(m_notes, (std::vector<Note> { { ws::ui::kThemeColourPicked, ws::MakeColour(0, 255, 0) } }));
    // A double click on a swatch tells 101 with that swatch's colour.
    m_notes.clear();
    EXPECT_TRUE(m_pane->ClickAt(SwatchPoint(1, 6), true));
    EXPECT_EQ(m_notes,
        (std::vector<Note> { { ws::ui::kThemeColourDoubleClicked, ws::MakeColour(0xAB, 0xCD, 0xEF) } }));
    // A click beside the swatches picks nothing and keeps the place.
    EXPECT_FALSE(m_pane->ClickAt(m_pane->TileRect(1).GetTopLeft() + wxPoint(2, 5)));
    EXPECT_EQ(m_pane->SwatchIndex(), 6);
}

TEST_F(ColourThemesPaneTest, SelectionBeforeAnyPickTellsNoColour)
{
    nw::Write(m_settings, ws::keys::ThemesSelectedItem, -1);
    Make();
    EXPECT_EQ(m_pane->Selected(), -1);
    m_pane->SelectTile(2);
    ASSERT_EQ(m_notes.size(), 1u);
    EXPECT_EQ(m_notes[0].colour, ws::kNoColour);
    EXPECT_EQ(m_pane->DragText(false), "");
}

TEST_F(ColourThemesPaneTest, ViewStateIsStoredAndRestored)
{
    Make();
    EXPECT_EQ(m_pane->Selected(), 0); // the default stored selection
    m_pane->SelectTile(2);
    m_pane->Destroy();
    EXPECT_EQ(nw::Read(m_settings, ws::keys::ThemesSelectedItem), 2);
    Make();
    EXPECT_EQ(m_pane->Selected(), 2);
    // Closing with no tile selected stores -1, which restores to no selection.
    m_pane->SelectTile(-1);
    m_pane->Destroy();
    EXPECT_EQ(nw::Read(m_settings, ws::keys::ThemesSelectedItem), -1);
    Make();
    EXPECT_EQ(m_pane->Selected(), -1);
}

} // namespace
