// The printed page: header and footer texts with their codes, and the margins.
#pragma once

#include "base/core/Settings.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace nw::documents
{

namespace keys
{
inline constexpr SettingKey<std::u16string_view> PrintHeader { u"Print", u"Header", u"&F" };
inline constexpr SettingKey<std::u16string_view> PrintFooter { u"Print", u"Footer", u"&CPage &P" };
// Hundredths of a millimetre.
inline constexpr SettingKey<std::int32_t> PrintMarginTop { u"Print", u"MarginTop", 2000 };
inline constexpr SettingKey<std::int32_t> PrintMarginLeft { u"Print", u"MarginLeft", 2000 };
inline constexpr SettingKey<std::int32_t> PrintMarginRight { u"Print", u"MarginRight", 2000 };
inline constexpr SettingKey<std::int32_t> PrintMarginBottom { u"Print", u"MarginBottom", 2000 };
} // namespace keys

struct PageSetup {
    std::u16string header;
    std::u16string footer;
    std::int32_t top = 2000, left = 2000, right = 2000, bottom = 2000; // hundredths of a millimetre
    friend bool operator==(const PageSetup&, const PageSetup&) = default;
};

[[nodiscard]] PageSetup ReadPageSetup(const ISettingsStore& store);
void WritePageSetup(ISettingsStore& store, const PageSetup& setup);

// The codes a header or footer may hold, as the Page Setup's pop-up inserts them.
struct PrintCode {
    std::u16string_view text; // menu text
    std::u16string_view code;
};
inline constexpr PrintCode kPrintCodes[] = {
    { u"Current date", u"&D" },
    { u"Current time", u"&T" },
    { u"Page number", u"&P" },
    { u"File name", u"&F" },
    { u"Align left", u"&L" },
    { u"Align right", u"&R" },
    { u"Align cenrally", u"&C" },
};

// A header or footer line in its three places. Text goes to the left until &C or &R moves on (&L
// back to the left); &D, &T, &P and &F insert the date, time, page number and file name; && is one
// "&"; an "&" before anything else stays as written.
struct PrintLine {
    std::u16string left, centre, right;
    friend bool operator==(const PrintLine&, const PrintLine&) = default;
};
struct PrintFacts {
    std::u16string fileName;
    std::u16string date;
    std::u16string time;
    std::int32_t page = 1;
};
[[nodiscard]] PrintLine ExpandPrintCodes(std::u16string_view text, const PrintFacts& facts);

// Millimetres as the dialog shows them (hundredths divided by 100) and back; entries are 0..100.
[[nodiscard]] std::int32_t MarginToMillimetres(std::int32_t hundredths) noexcept;
[[nodiscard]] bool IsValidMarginMillimetres(std::int64_t millimetres) noexcept;

} // namespace nw::documents
