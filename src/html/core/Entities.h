// Characters and HTML entity names: the conversion table, its two look-ups, both conversions, and the
// entries of the Insert Entity tool.
#pragma once

#include "base/core/Settings.h"
#include "base/core/SharedSettings.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace nw::html
{

namespace keys
{
inline constexpr const auto& AnsiCodePage = nw::sharedkeys::AnsiCodePage;
} // namespace keys

// True when the ANSI code page is Cyrillic (1251): its letters sit where Latin-1 has its accented ones.
[[nodiscard]] bool UsesCyrillicCodePage(const ISettingsStore& settings);

struct EntityRow {
    char16_t code;
    std::u16string_view entity; // with "&" and ";"
};

// The 103 rows in their fixed order: the five markup characters, then U+00A0..U+00FF with their
// HTML 4.01 names, with the aliases "&die;" after "&uml;" and "&hibar;" after "&macr;".
[[nodiscard]] std::span<const EntityRow> EntityTable() noexcept;

// The entity a character converts to; empty when it stays a character. A later row of the same code
// wins, so U+00A8 gives "&die;" and U+00AF "&hibar;". With the Cyrillic code page nothing from
// U+00C0 up is converted, since those codes are the page's own letters to the user.
[[nodiscard]] std::u16string_view EntityForCharacter(char16_t c, bool cyrillicCodePage) noexcept;
// The character of an entity text ("&copy;"), compared exactly; nothing when it is not in the table.
[[nodiscard]] std::optional<char16_t> CharacterForEntity(std::u16string_view entity) noexcept;

// Every character that has an entity becomes that entity, markup characters included.
[[nodiscard]] std::u16string CharactersToEntities(std::u16string_view text, bool cyrillicCodePage);
// Every entity of the table becomes its character, except "&shy;", which is dropped. Unknown names,
// a lone "&" and numeric references ("&#169;") stay as they are. Linear in the text's length.
[[nodiscard]] std::u16string EntitiesToCharacters(std::u16string_view text);

// One entry of the Insert Entity tool: the glyph the entity stands for ("SPACE" for "&nbsp;") and
// the entity text it inserts.
struct EntityListEntry {
    std::u16string_view glyph;
    std::u16string_view entity;
};
// The tool's 122 entries in their list order.
[[nodiscard]] std::span<const EntityListEntry> EntityListEntries() noexcept;

} // namespace nw::html
