// The settings of the list, table and table-of-contents commands, declared once with their defaults.
#pragma once

#include "base/core/Settings.h"

#include <cstdint>

namespace nw::html::keys
{
// List dialog.
inline constexpr SettingKey<std::int32_t> ListAskAgain { u"AskAgain", u"ListAskAgain", 1 };
// The UL and OL keys keep separate style and start values, all starting at 0, while ListCompact is
// a single value shared by both.
inline constexpr SettingKey<std::int32_t> ListULStyle { u"Settings", u"ListULStyle", 0 };
inline constexpr SettingKey<std::int32_t> ListOLStyle { u"Settings", u"ListOLStyle", 0 };
inline constexpr SettingKey<std::int32_t> ListULStart { u"Settings", u"ListULStart", 0 };
inline constexpr SettingKey<std::int32_t> ListOLStart { u"Settings", u"ListOLStart", 0 };
inline constexpr SettingKey<std::int32_t> ListCompact { u"Settings", u"ListCompact", 0 };

// Table conversion dialog. Colours are stored as the 32-bit colour values of TableStyles.h.
inline constexpr SettingKey<std::int32_t> TableAskAgain { u"AskAgain", u"TableAskAgain", 1 };
// Index into the style list; ReadTableOptions passes it on as stored and BuildTableText clamps it,
// so an index beyond a shorter style list still picks the last style.
inline constexpr SettingKey<std::int32_t> TableStyle { u"Settings", u"TableStyle", 0 };
// Holds the TableSeparator value 0-5; ReadTableOptions reads any other number as Space, so the
// enum's numbering (Pattern 3, OtherSymbol 4) must stay as it is.
inline constexpr SettingKey<std::int32_t> TableSeparatorIdx { u"Settings", u"TableSeparatorIdx", 0 };
// CellSplitter uses only the first character of this text; an empty value, or one starting with a
// control character other than tab, leaves rows uncut.
inline constexpr SettingKey<std::u16string_view> TableFormatChar { u"Settings", u"TableFormatChar", u"," };
// With the empty default, a Pattern separator has nothing to compile and every row stays one cell.
inline constexpr SettingKey<std::u16string_view> TableFormatRegExp { u"Settings", u"TableFormatRegExp", u"" };
// Holds the RowAlign value 0-3; any other stored number reads as None.
inline constexpr SettingKey<std::int32_t> TableCellAlign { u"Settings", u"TableCellAlign", 0 };
// The five colour keys keep a ColourValue through the casts in ReadColour and WriteColour.
inline constexpr SettingKey<std::int32_t> TableHeadColour { u"Settings", u"TableHeadColour", 0 };
inline constexpr SettingKey<std::int32_t> TableHeadTextColour { u"Settings", u"TableHeadTextColour", 0 };
inline constexpr SettingKey<std::int32_t> TableEvCellColour { u"Settings", u"TableEvCellColour", 0 };
inline constexpr SettingKey<std::int32_t> TableOddCellColour { u"Settings", u"TableOddCellColour", 0 };
inline constexpr SettingKey<std::int32_t> TableTextColour { u"Settings", u"TableTextColour", 0 };

// Table of contents dialog.
inline constexpr SettingKey<std::u16string_view> CreateTOCSettings { u"Settings", u"CreateTOCSettings",
    u"1:1:1:0:0:0:0:1:1" };
// Indexed 0-5 for template1 .. template6; each default puts one more &nbsp; before the link than
// the one before, from none in the first to five in the sixth.
inline constexpr SettingKey<std::u16string_view> CreateTOCTemplate[6] = {
    { u"Settings", u"CreateTOCTemplate1", u"<a href=\"#%bmk%\">%title%</a>" },
    { u"Settings", u"CreateTOCTemplate2", u"&nbsp;<a href=\"#%bmk%\">%title%</a>" },
    { u"Settings", u"CreateTOCTemplate3", u"&nbsp;&nbsp;<a href=\"#%bmk%\">%title%</a>" },
    { u"Settings", u"CreateTOCTemplate4", u"&nbsp;&nbsp;&nbsp;<a href=\"#%bmk%\">%title%</a>" },
    { u"Settings", u"CreateTOCTemplate5", u"&nbsp;&nbsp;&nbsp;&nbsp;<a href=\"#%bmk%\">%title%</a>" },
    { u"Settings", u"CreateTOCTemplate6", u"&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;<a href=\"#%bmk%\">%title%</a>" },
};
// The default is the literal text "(none)".
inline constexpr SettingKey<std::u16string_view> CreateTOCTocTag { u"Settings", u"CreateTOCTocTag",
    u"(none)" };
} // namespace nw::html::keys
