// Reading an outline row's drawing back: how many of its pixels are clearly red, for the tests of
// the colours the row's parts are drawn in.
#pragma once

#include "documents/ui/OutlineTreeCtrl.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

namespace nw::testsupport
{

[[nodiscard]] inline int RedPixelsOfRow(const documents::ui::COutlineTreeCtrl& tree, const wxTreeItemId& item)
{
    wxBitmap bitmap(280, tree.RowHeight());
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        tree.DrawRow(dc, wxRect(bitmap.GetSize()), item, false);
    }
    const wxImage image = bitmap.ConvertToImage();
    int red = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 120 && image.GetBlue(x, y) < 120) ++red;
    return red;
}

} // namespace nw::testsupport
