// The program's icon: drawn from the shipped SVG, shown by the main window and the About box.
#include "app/ui/ProgramIcon.h"

#include "app/core/AppCommands.h"
#include "app/ui/MainFrame.h"
#include "base/ui/AppServices.h"
#include "support/WxTestEnvironment.h"

#include <wx/artprov.h>
#include <wx/docview.h>

namespace
{

using namespace nw;
using nw::app::ui::ProgramIcon;

// Edge length in pixels for every bitmap compared here: 48 by 48 is 2304 pixels, so the
// missing-image check below needs more than 576 of them to differ.
constexpr int kSize = 48;

// Gives the image an alpha channel when the bitmap had none, so GetAlpha can be read and compared
// on both images.
wxImage ImageOf(const wxBitmap& bitmap)
{
    auto image = bitmap.ConvertToImage();
    if (!image.HasAlpha()) image.InitAlpha();
    return image;
}

// How many pixels of two images of one size differ in colour or opacity.
int DifferingPixels(const wxImage& a, const wxImage& b)
{
    // Reads b at a's width and height, so callers must pass two images of the same size.
    int count = 0;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            if (a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y)
                || a.GetBlue(x, y) != b.GetBlue(x, y) || a.GetAlpha(x, y) != b.GetAlpha(x, y))
                ++count;
    return count;
}

TEST(ProgramIcon, IsDrawnFromTheShippedFileAndIsNotTheMissingImage)
{
    const auto file = nw::app::ui::ProgramIconFile();
    ASSERT_TRUE(std::filesystem::is_regular_file(file)) << file;
    const auto bundle = ProgramIcon();
    ASSERT_TRUE(bundle.IsOk());
    const auto bitmap = bundle.GetBitmap(wxSize(kSize, kSize));
    ASSERT_TRUE(bitmap.IsOk());
    EXPECT_EQ(bitmap.GetSize(), wxSize(kSize, kSize));

    const auto icon = ImageOf(bitmap);
    // A page on a clear background: the corner shows through, the middle is painted.
    EXPECT_EQ(icon.GetAlpha(0, 0), 0);
    // kSize / 2 is 24, the centre pixel; above 200 of 255 means it is nearly opaque.
    EXPECT_GT(icon.GetAlpha(kSize / 2, kSize / 2), 200);

    const auto missing = wxArtProvider::GetBitmap(wxART_MISSING_IMAGE, wxART_OTHER, wxSize(kSize, kSize));
    // The art provider may give no bitmap or one of another size; the pixel comparison needs equal
    // sizes, so it is skipped then.
    if (missing.IsOk() && missing.GetSize() == bitmap.GetSize()) {
        EXPECT_GT(DifferingPixels(icon, ImageOf(missing)), kSize * kSize / 4);
    }
}

TEST(ProgramIcon, MissingFileGivesNoIcon)
{
    EXPECT_FALSE(ProgramIcon("/no/such/folder/nimbra-writer.svg").IsOk());
}

TEST(ProgramIcon, MainWindowShowsTheProgramIcon)
{
    // The main frame reads strings and settings while it is built, so both are set up first; the
    // settings live in memory.
    StringTable::Instance().Register(app::AppStrings());
    MemorySettingsStore settings;
    ui::SetAppSettings(&settings);
    auto* manager = new wxDocManager;
    auto* frame = new CMainFrame(manager, "Nimbra Writer");
    frame->Show();
    wxTheApp->ProcessIdle();

    const auto icons = frame->GetIcons();
    ASSERT_FALSE(icons.IsEmpty());
    // FALLBACK_NEAREST_LARGER takes the next larger icon when the bundle has none of exactly 48
    // pixels.
    const auto shown = icons.GetIcon(wxSize(kSize, kSize), wxIconBundle::FALLBACK_NEAREST_LARGER);
    ASSERT_TRUE(shown.IsOk());
    wxBitmap shownBitmap;
    shownBitmap.CopyFromIcon(shown);
    EXPECT_EQ(
        DifferingPixels(ImageOf(shownBitmap), ImageOf(ProgramIcon().GetBitmap(wxSize(kSize, kSize)))), 0);

    // Destroy only schedules the frame's deletion; the idle pass deletes it before its document
    // manager goes, and the settings pointer is cleared after that.
    frame->Destroy();
    wxTheApp->ProcessIdle();
    delete manager;
    ui::SetAppSettings(nullptr);
}

} // namespace
