// The editor-font list.
#include "app/core/ToolbarPopups.h"

#include "base/core/Utf16.h"

#include <algorithm>

namespace nw::app
{

std::vector<UserFontItem> EditorFontMenu(
    std::u16string_view current, std::u16string_view defaultFace, std::vector<std::u16string> installed)
{
    std::vector<std::u16string> faces { std::u16string() };
    std::stable_sort(installed.begin(), installed.end(),
        [](const std::u16string& a, const std::u16string& b) { return CompareNoCase(a, b) < 0; });
    for (auto& face : installed) {
        if (face.empty() || face == defaultFace) continue; // the default entry stands for it
        if (std::find(faces.begin(), faces.end(), face) != faces.end()) continue;
        faces.push_back(std::move(face));
    }
    if (faces.size() > kMaxUserFonts) faces.resize(kMaxUserFonts);
    // A configured face the default stands for is the default entry; one the list leaves out takes the
    // last place, so the checked font is always in view.
    const std::u16string chosen = current == defaultFace ? std::u16string() : std::u16string(current);
    if (std::find(faces.begin(), faces.end(), chosen) == faces.end()) {
        if (faces.size() < kMaxUserFonts)
            faces.push_back(chosen);
        else
            faces.back() = chosen;
    }

    std::vector<UserFontItem> items;
    int id = kFirstUserFontItem;
    for (const auto& face : faces)
        items.push_back({ id++, face, face.empty() ? std::u16string(defaultFace) : face, face == chosen });
    return items;
}

} // namespace nw::app
