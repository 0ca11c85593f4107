// Characters and HTML entity names: the conversion table, its two look-ups, both conversions, and the
// entries of the Insert Entity tool.
#include "html/core/Entities.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace nw::html
{
namespace
{

// clang-format off
constexpr EntityRow kEntityTable[] = {
    {0x0022, u"&quot;"}, {0x0026, u"&amp;"}, {0x0027, u"&apos;"}, {0x003C, u"&lt;"},
    {0x003E, u"&gt;"}, {0x00A0, u"&nbsp;"}, {0x00A1, u"&iexcl;"}, {0x00A2, u"&cent;"},
    {0x00A3, u"&pound;"}, {0x00A4, u"&curren;"}, {0x00A5, u"&yen;"}, {0x00A6, u"&brvbar;"},
    {0x00A7, u"&sect;"}, {0x00A8, u"&uml;"}, {0x00A8, u"&die;"}, {0x00A9, u"&copy;"},
    {0x00AA, u"&ordf;"}, {0x00AB, u"&laquo;"}, {0x00AC, u"&not;"}, {0x00AD, u"&shy;"},
    {0x00AE, u"&reg;"}, {0x00AF, u"&macr;"}, {0x00AF, u"&hibar;"}, {0x00B0, u"&deg;"},
    {0x00B1, u"&plusmn;"}, {0x00B2, u"&sup2;"}, {0x00B3, u"&sup3;"}, {0x00B4, u"&acute;"},
    {0x00B5, u"&micro;"}, {0x00B6, u"&para;"}, {0x00B7, u"&middot;"}, {0x00B8, u"&cedil;"},
    {0x00B9, u"&sup1;"}, {0x00BA, u"&ordm;"}, {0x00BB, u"&raquo;"}, {0x00BC, u"&frac14;"},
    {0x00BD, u"&frac12;"}, {0x00BE, u"&frac34;"}, {0x00BF, u"&iquest;"}, {0x00C0, u"&Agrave;"},
    {0x00C1, u"&Aacute;"}, {0x00C2, u"&Acirc;"}, {0x00C3, u"&Atilde;"}, {0x00C4, u"&Auml;"},
    {0x00C5, u"&Aring;"}, {0x00C6, u"&AElig;"}, {0x00C7, u"&Ccedil;"}, {0x00C8, u"&Egrave;"},
    {0x00C9, u"&Eacute;"}, {0x00CA, u"&Ecirc;"}, {0x00CB, u"&Euml;"}, {0x00CC, u"&Igrave;"},
    {0x00CD, u"&Iacute;"}, {0x00CE, u"&Icirc;"}, {0x00CF, u"&Iuml;"}, {0x00D0, u"&ETH;"},
    {0x00D1, u"&Ntilde;"}, {0x00D2, u"&Ograve;"}, {0x00D3, u"&Oacute;"}, {0x00D4, u"&Ocirc;"},
    {0x00D5, u"&Otilde;"}, {0x00D6, u"&Ouml;"}, {0x00D7, u"&times;"}, {0x00D8, u"&Oslash;"},
    {0x00D9, u"&Ugrave;"}, {0x00DA, u"&Uacute;"}, {0x00DB, u"&Ucirc;"}, {0x00DC, u"&Uuml;"},
    {0x00DD, u"&Yacute;"}, {0x00DE, u"&THORN;"}, {0x00DF, u"&szlig;"}, {0x00E0, u"&agrave;"},
    {0x00E1, u"&aacute;"}, {0x00E2, u"&acirc;"}, {0x00E3, u"&atilde;"}, {0x00E4, u"&auml;"},
    {0x00E5, u"&aring;"}, {0x00E6, u"&aelig;"}, {0x00E7, u"&ccedil;"}, {0x00E8, u"&egrave;"},
    {0x00E9, u"&eacute;"}, {0x00EA, u"&ecirc;"}, {0x00EB, u"&euml;"}, {0x00EC, u"&igrave;"},
    {0x00ED, u"&iacute;"}, {0x00EE, u"&icirc;"}, {0x00EF, u"&iuml;"}, {0x00F0, u"&eth;"},
    {0x00F1, u"&ntilde;"}, {0x00F2, u"&ograve;"}, {0x00F3, u"&oacute;"}, {0x00F4, u"&ocirc;"},
    {0x00F5, u"&otilde;"}, {0x00F6, u"&ouml;"}, {0x00F7, u"&divide;"}, {0x00F8, u"&oslash;"},
    {0x00F9, u"&ugrave;"}, {0x00FA, u"&uacute;"}, {0x00FB, u"&ucirc;"}, {0x00FC, u"&uuml;"},
    {0x00FD, u"&yacute;"}, {0x00FE, u"&thorn;"}, {0x00FF, u"&yuml;"},
};

// Entries of the Insert Entity tool, as shown text and entity. Some entities here, such as &euro;
// and &ldquo;, are not in kEntityTable, so the two conversions do not know them.
constexpr EntityListEntry kEntityList[] = {
    {u"\"", u"&quot;"}, {u"&", u"&amp;"}, {u"<", u"&lt;"}, {u">", u"&gt;"},
    {u"\u00AB", u"&laquo;"}, {u"\u00BB", u"&raquo;"}, {u"\u201C", u"&ldquo;"}, {u"\u201D", u"&rdquo;"},
    {u"\u2039", u"&lsaquo;"}, {u"\u203A", u"&rsaquo;"}, {u"SPACE", u"&nbsp;"}, {u"\u00A1", u"&iexcl;"},
    {u"\u00A4", u"&curren;"}, {u"\u00A3", u"&pound;"}, {u"\u00A2", u"&cent;"}, {u"\u00A5", u"&yen;"},
    {u"\u20AC", u"&euro;"}, {u"\u00A6", u"&brvbar;"}, {u"\u00A7", u"&sect;"}, {u"\u00D7", u"&times;"},
    {u"\u00A8", u"&uml;"}, {u"\u00A9", u"&copy;"}, {u"\u00AE", u"&reg;"}, {u"\u00AA", u"&ordf;"},
    {u"\u00AC", u"&not;"}, {u"\u00AD", u"&shy;"}, {u"\u00AF", u"&macr;"}, {u"\u00B0", u"&deg;"},
    {u"\u00B1", u"&plusmn;"}, {u"\u221E", u"&infin;"}, {u"\u00B2", u"&sup2;"}, {u"\u00B3", u"&sup3;"},
    {u"\u00B4", u"&acute;"}, {u"\u00B5", u"&micro;"}, {u"\u00B6", u"&para;"}, {u"\u00B7", u"&middot;"},
    {u"\u00B8", u"&cedil;"}, {u"\u00B9", u"&sup1;"}, {u"\u00BA", u"&ordm;"}, {u"\u00BC", u"&frac14;"},
    {u"\u00BD", u"&frac12;"}, {u"\u00BE", u"&frac34;"}, {u"\u2030", u"&permil;"}, {u"\u00BF", u"&iquest;"},
    {u"\u00C0", u"&Agrave;"}, {u"\u00C1", u"&Aacute;"}, {u"\u00C2", u"&Acirc;"}, {u"\u00C3", u"&Atilde;"},
    {u"\u00C4", u"&Auml;"}, {u"\u00C5", u"&Aring;"}, {u"\u00C6", u"&AElig;"}, {u"\u00C7", u"&Ccedil;"},
    {u"\u00C8", u"&Egrave;"}, {u"\u00C9", u"&Eacute;"}, {u"\u00CA", u"&Ecirc;"}, {u"\u00CB", u"&Euml;"},
    {u"\u00CC", u"&Igrave;"}, {u"\u00CD", u"&Iacute;"}, {u"\u00CE", u"&Icirc;"}, {u"\u00CF", u"&Iuml;"},
    {u"\u00D0", u"&ETH;"}, {u"\u00D1", u"&Ntilde;"}, {u"\u00D2", u"&Ograve;"}, {u"\u00D3", u"&Oacute;"},
    {u"\u00D4", u"&Ocirc;"}, {u"\u00D5", u"&Otilde;"}, {u"\u00D6", u"&Ouml;"}, {u"\u00D8", u"&Oslash;"},
    {u"\u00D9", u"&Ugrave;"}, {u"\u00DA", u"&Uacute;"}, {u"\u00DB", u"&Ucirc;"}, {u"\u00DC", u"&Uuml;"},
    {u"\u00DD", u"&Yacute;"}, {u"\u00DE", u"&THORN;"}, {u"\u00DF", u"&szlig;"}, {u"\u00E0", u"&agrave;"},
    {u"\u00E1", u"&aacute;"}, {u"\u00E2", u"&acirc;"}, {u"\u00E3", u"&atilde;"}, {u"\u00E4", u"&auml;"},
    {u"\u00E5", u"&aring;"}, {u"\u00E6", u"&aelig;"}, {u"\u00E7", u"&ccedil;"}, {u"\u00E8", u"&egrave;"},
    {u"\u00E9", u"&eacute;"}, {u"\u00EA", u"&ecirc;"}, {u"\u00EB", u"&euml;"}, {u"\u00EC", u"&igrave;"},
    {u"\u00ED", u"&iacute;"}, {u"\u00EE", u"&icirc;"}, {u"\u00EF", u"&iuml;"}, {u"\u00F0", u"&eth;"},
    {u"\u00F1", u"&ntilde;"}, {u"\u00F2", u"&ograve;"}, {u"\u00F3", u"&oacute;"}, {u"\u00F4", u"&ocirc;"},
    {u"\u00F5", u"&otilde;"}, {u"\u00F6", u"&ouml;"}, {u"\u00F7", u"&divide;"}, {u"\u00F8", u"&oslash;"},
    {u"\u00F9", u"&ugrave;"}, {u"\u00FA", u"&uacute;"}, {u"\u00FB", u"&ucirc;"}, {u"\u00FC", u"&uuml;"},
    {u"\u00FD", u"&yacute;"}, {u"\u00FE", u"&thorn;"}, {u"\u00FF", u"&yuml;"}, {u"\u0152", u"&OElig;"},
    {u"\u0153", u"&oelig;"}, {u"\u0160", u"&Scaron;"}, {u"\u0161", u"&scaron;"}, {u"\u0178", u"&Yuml;"},
    {u"\u02C6", u"&circ;"}, {u"\u02DC", u"&tilde;"}, {u"\u2013", u"&ndash;"}, {u"\u2014", u"&mdash;"},
    {u"\u2018", u"&lsquo;"}, {u"\u2019", u"&rsquo;"}, {u"\u201A", u"&sbquo;"}, {u"\u201E", u"&bdquo;"},
    {u"\u2020", u"&dagger;"}, {u"\u2021", u"&Dagger;"},
};
// clang-format on

static_assert(std::size(kEntityTable) == 103);
// The counts are fixed at compile time, so adding or removing a row fails the build until these
// are updated.
static_assert(std::size(kEntityList) == 122);

// Every code of the table is below 256, so the character look-up is a plain array.
using CharacterMap = std::array<std::u16string_view, 256>;

// The break depends on the table being in ascending code order: with the Cyrillic code page, every
// code from 192 on gets no entity. Where a code appears twice, the later row wins, so 0xA8 maps to
// "&die;" and 0xAF to "&hibar;".
CharacterMap BuildCharacterMap(bool cyrillicCodePage)
{
    CharacterMap map {};
    for (const auto& row : kEntityTable) {
        if (cyrillicCodePage && row.code >= 192) break;
        map[row.code] = row.entity;
    }
    return map;
}

const CharacterMap& CharacterMapFor(bool cyrillicCodePage)
{
    // Function-local statics are built once, on first use, and the language makes that
    // initialization thread-safe.
    static const CharacterMap latin = BuildCharacterMap(false);
    static const CharacterMap cyrillic = BuildCharacterMap(true);
    return cyrillicCodePage ? cyrillic : latin;
}

// The reverse map keeps both names of a doubled code, so "&uml;" and "&die;" both decode to 0xA8.
const std::unordered_map<std::u16string_view, char16_t>& EntityMap()
{
    static const auto map = [] {
        std::unordered_map<std::u16string_view, char16_t> m;
        for (const auto& row : kEntityTable)
            m[row.entity] = row.code;
        return m;
    }();
    return map;
}

// No entity of the table is longer: longer candidates are rejected without building a key.
constexpr std::size_t kLongestEntity = [] {
    std::size_t longest = 0;
    for (const auto& row : kEntityTable)
        longest = std::max(longest, row.entity.size());
    return longest;
}();

} // namespace

bool UsesCyrillicCodePage(const ISettingsStore& settings)
{
    // Only a stored value of exactly 1251 selects the shorter character map.
    return Read(settings, keys::AnsiCodePage) == 1251;
}

std::span<const EntityRow> EntityTable() noexcept
{
    return kEntityTable;
}

std::u16string_view EntityForCharacter(char16_t c, bool cyrillicCodePage) noexcept
{
    // Codes from 256 upward have no entry, and neither do codes from 192 to 255 in the Cyrillic
    // map; an empty view means there is no entity.
    return c < 256 ? CharacterMapFor(cyrillicCodePage)[c] : std::u16string_view {};
}

std::optional<char16_t> CharacterForEntity(std::u16string_view entity) noexcept
{
    // A candidate longer than every name in the table cannot match, so it is rejected before any
    // hashing.
    if (entity.size() > kLongestEntity) return std::nullopt;
    const auto& map = EntityMap();
    const auto it = map.find(entity);
    if (it == map.end()) return std::nullopt;
    return it->second;
}

std::u16string CharactersToEntities(std::u16string_view text, bool cyrillicCodePage)
{
    const auto& map = CharacterMapFor(cyrillicCodePage);
    std::u16string out;
    out.reserve(text.size());
    for (const char16_t c : text) {
        // Example: "a<b" becomes "a&lt;b"; with the Cyrillic code page, the character 0xE9 is
        // copied unchanged.
        if (c < 256 && !map[c].empty())
            out += map[c];
        else
            out += c;
    }
    return out;
}

std::u16string EntitiesToCharacters(std::u16string_view text)
{
    constexpr char16_t kSoftHyphen = 0x00AD;
    std::u16string out;
    out.reserve(text.size());
    // The next ";" at or after the scan position. The scan only moves forward, so remembering it keeps
    // a text with many "&" and a distant ";" linear.
    std::size_t semicolon = text.find(u';');
    std::size_t i = 0;
    while (i < text.size()) {
        const char16_t c = text[i];
        if (c != u'&') {
            out += c;
            ++i;
            continue;
        }
        // When the remembered ";" lies before this "&", the search starts again from here; once no
        // ";" is left, npos stays and is never searched again.
        if (semicolon != std::u16string_view::npos && semicolon < i) semicolon = text.find(u';', i);
        // With no ";" anywhere after this point, each "&" that remains is copied as a literal
        // character.
        if (semicolon == std::u16string_view::npos) {
            out += c;
            ++i;
            continue;
        }
        // The candidate runs from "&" through the next ";" inclusive. In "&x &amp;" the first
        // candidate "&x &amp;" fails, so only "&" is copied and the scan moves on one character;
        // the later "&amp;" then decodes.
        const auto found = CharacterForEntity(text.substr(i, semicolon - i + 1));
        if (!found) {
            out += c;
            ++i;
            continue;
        }
        // "&shy;" is consumed but puts no character into the output.
        if (*found != kSoftHyphen) out += *found;
        i = semicolon + 1;
    }
    return out;
}

std::span<const EntityListEntry> EntityListEntries() noexcept
{
    return kEntityList;
}

} // namespace nw::html
