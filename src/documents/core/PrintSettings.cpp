// Page setup values and the header and footer codes.
#include "documents/core/PrintSettings.h"

#include "base/core/Utf16.h"

#include <algorithm>

namespace nw::documents
{

PageSetup ReadPageSetup(const ISettingsStore& store)
{
    PageSetup s;
    s.header = Read(store, keys::PrintHeader);
    s.footer = Read(store, keys::PrintFooter);
    // A hand-edited margin outside 0..10000 hundredths (0..100 mm) is clamped on reading: -5 reads
    // as 0 and 50000 as 10000.
    auto margin = [&](const SettingKey<std::int32_t>& key) { return std::clamp(Read(store, key), 0, 10000); };
    s.top = margin(keys::PrintMarginTop);
    s.left = margin(keys::PrintMarginLeft);
    s.right = margin(keys::PrintMarginRight);
    s.bottom = margin(keys::PrintMarginBottom);
    return s;
}

// Values are written as given; they are clamped only on the next read.
void WritePageSetup(ISettingsStore& store, const PageSetup& s)
{
    Write(store, keys::PrintHeader, s.header);
    Write(store, keys::PrintFooter, s.footer);
    Write(store, keys::PrintMarginTop, s.top);
    Write(store, keys::PrintMarginLeft, s.left);
    Write(store, keys::PrintMarginRight, s.right);
    Write(store, keys::PrintMarginBottom, s.bottom);
}

PrintLine ExpandPrintCodes(std::u16string_view text, const PrintFacts& facts)
{
    PrintLine line;
    // `place` is the part that receives text; for example, "&F&RPage &P" with file a.txt on page 3
    // gives left "a.txt" and right "Page 3".
    std::u16string* place = &line.left;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // An "&" at the very end of the text is kept as written.
        if (c != u'&' || i + 1 >= text.size()) {
            place->push_back(c);
            continue;
        }
        switch (ToUpper(text[i + 1])) {
        case u'L':
            place = &line.left;
            break;
        case u'C':
            place = &line.centre;
            break;
        case u'R':
            place = &line.right;
            break;
        case u'D':
            *place += facts.date;
            break;
        case u'T':
            *place += facts.time;
            break;
        case u'P':
            *place += ToU16(facts.page);
            break;
        case u'F':
            *place += facts.fileName;
            break;
        case u'&':
            place->push_back(u'&');
            break;
        // Only the "&" is kept, and since i is not advanced, the next character is read as
        // ordinary text: "&X" stays "&X".
        default:
            place->push_back(c);
            continue;
        }
        // Skips the code letter that was just handled.
        ++i;
    }
    return line;
}

std::int32_t MarginToMillimetres(std::int32_t hundredths) noexcept
{
    // Integer division truncates: 2050 hundredths show as 20 mm.
    return hundredths / 100;
}

bool IsValidMarginMillimetres(std::int64_t millimetres) noexcept
{
    return millimetres >= 0 && millimetres <= 100;
}

} // namespace nw::documents
