// Text tools of the editor: pure transforms over UTF-16 text.
#include "documents/core/LineTools.h"

#include "base/core/Utf16.h"

#include <algorithm>
#include <array>

namespace nw::documents
{
namespace
{

// Only space and tab count as blanks; line breaks do not, since the callers here work on single
// lines or on vectors of lines.
bool IsBlank(char16_t c) noexcept
{
    return c == u' ' || c == u'\t';
}

bool IsCyrillic(char16_t c) noexcept
{
    // The basic Cyrillic block only; Transliterate counts these against Latin letters to choose
    // its direction.
    return c >= 0x0400 && c <= 0x04FF;
}

bool IsLatinLetter(char16_t c) noexcept
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Keys of the US layout and what the same key gives in the Russian one, position by position.
constexpr std::u16string_view kEnglishKeys = u"`qwertyuiop[]asdfghjkl;'zxcvbnm,./"
                                             u"~QWERTYUIOP{}ASDFGHJKL:\"ZXCVBNM<>?@#$^&";
// Transliterate maps a character by its index in one string to the same index in the other, so
// both strings must keep equal length, which the static_assert below holds; 'q' at index 1 pairs
// with 'й' at index 1.
constexpr std::u16string_view kRussianKeys = u"ёйцукенгшщзхъфывапролджэячсмитьбю."
                                             u"ЁЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮ,\"№;:?";
static_assert(kEnglishKeys.size() == kRussianKeys.size());

// The upper halves (0x80..0xFF) of the two DOS code pages.
constexpr std::u16string_view kBoxDrawing = u"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀";

// Fills the 128 upper entries so that entry k stands for byte 0x80 + k: 0..47 from low, 48..95 the
// shared box-drawing run, 96..127 from high; the static_assert keeps the three pieces filling
// exactly 128 slots.
std::array<char16_t, 128> Cp437()
{
    std::array<char16_t, 128> t {};
    constexpr std::u16string_view low = u"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»";
    constexpr std::u16string_view high = u"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
    static_assert(low.size() == 48 && kBoxDrawing.size() == 48 && high.size() == 32);
    std::copy(low.begin(), low.end(), t.begin());
    std::copy(kBoxDrawing.begin(), kBoxDrawing.end(), t.begin() + 48);
    std::copy(high.begin(), high.end(), t.begin() + 96);
    return t;
}

// Same layout as Cp437 in four runs: 48 letters from consecutive code points, the shared
// box-drawing block at 48..95, 16 more consecutive letters at 96..111, and the last 16 at
// 112..127.
std::array<char16_t, 128> Cp866()
{
    std::array<char16_t, 128> t {};
    for (int i = 0; i < 48; ++i)
        t[static_cast<std::size_t>(i)] = static_cast<char16_t>(0x0410 + i); // А..Я, а..п
    std::copy(kBoxDrawing.begin(), kBoxDrawing.end(), t.begin() + 48);
    for (int i = 0; i < 16; ++i)
        t[static_cast<std::size_t>(96 + i)] = static_cast<char16_t>(0x0440 + i); // р..я
    constexpr std::u16string_view rest = u"ЁёЄєЇїЎў°∙·√№¤■\u00A0";
    static_assert(rest.size() == 16);
    std::copy(rest.begin(), rest.end(), t.begin() + 112);
    return t;
}

// Each table is built once, on first use; any page other than 866 gets the 437 table, matching the
// two results of OemCodePageFor.
const std::array<char16_t, 128>& OemTable(std::int32_t page)
{
    static const auto cp437 = Cp437();
    static const auto cp866 = Cp866();
    return page == 866 ? cp866 : cp437;
}

// The inverse of a table lookup: ASCII maps to itself, a character found at index k gives byte
// 0x80 + k, and -1 means the OEM page has no byte for it.
int OemEncode(const std::array<char16_t, 128>& table, char16_t c) noexcept
{
    if (c < 0x80) return c;
    const auto it = std::find(table.begin(), table.end(), c);
    return it == table.end() ? -1 : static_cast<int>(0x80 + (it - table.begin()));
}

// Words of a run of lines, split at blanks.
void AppendWords(std::u16string_view line, std::vector<std::u16string_view>& words)
{
    // The pushed views point into `line`, so the caller's lines must outlive `words`.
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i]))
            ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
}

void WrapWords(std::u16string_view indent, const std::vector<std::u16string_view>& words, std::int32_t margin,
    std::vector<std::u16string>& out)
{
    // The width is at least 1. The first word of each output line goes after the indent whatever
    // its length, which is why an overlong word stands alone; later words join only while the
    // line, indent included, fits. With no indent and margin 10, aaa, bbbb, cc give 'aaa bbbb' (8
    // characters) and then 'cc', since 8 + 1 + 2 = 11.
    const auto width = static_cast<std::size_t>(std::max(margin, 1));
    std::u16string current;
    for (const auto word : words) {
        if (current.empty()) {
            current.assign(indent).append(word);
        } else if (current.size() + 1 + word.size() <= width) {
            current.append(1, u' ').append(word);
        } else {
            out.push_back(std::move(current));
            current.assign(indent).append(word);
        }
    }
    // With no words, the indent alone is emitted. FormatLongLinesToMargin reaches this for an
    // over-long line of only blanks; that line's indent is the whole line, so it comes out
    // unchanged.
    if (!current.empty() || words.empty()) out.push_back(current.empty() ? std::u16string(indent) : current);
}

bool IsBlankLine(std::u16string_view line) noexcept
{
    return std::all_of(line.begin(), line.end(), IsBlank);
}

} // namespace

std::u16string ChangeCase(std::u16string_view text, CaseChange change)
{
    std::u16string out(text);
    switch (change) {
    case CaseChange::Lower:
        return ToLower(text);
    case CaseChange::Upper:
        return ToUpper(text);
    // Per character: if lowering changes it, it becomes lower case; otherwise it is upper-cased,
    // which leaves characters without case as they are.
    case CaseChange::Invert:
        for (auto& c : out) {
            const char16_t lower = ToLower(c);
            c = lower != c ? lower : ToUpper(c);
        }
        return out;
    case CaseChange::Capitalize: {
        bool inWord = false;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const char16_t c = out[i];
            // An apostrophe continues a word only when a word is open and a letter follows, so
            // "DON'T stop" becomes "Don't Stop". A leading digit opens the word, so "3RD" becomes
            // "3rd".
            const bool apostropheInside = c == u'\'' && inWord && i + 1 < out.size() && IsLetter(out[i + 1]);
            if (IsAlnum(c) || apostropheInside) {
                out[i] = inWord ? ToLower(c) : ToUpper(c);
                inWord = true;
            } else {
                inWord = false;
            }
        }
        return out;
    }
    }
    return out;
}

std::u16string TabsToSpaces(std::u16string_view line, std::int32_t tabWidth)
{
    const std::size_t width = static_cast<std::size_t>(std::max(tabWidth, 1));
    std::u16string out;
    out.reserve(line.size());
    for (const char16_t c : line) {
        // out.size() is the display column, since every character written so far is one column
        // wide; with width 4, "ab\tc" gets 4 - 2 = 2 spaces.
        if (c == u'\t')
            out.append(width - out.size() % width, u' ');
        else
            out.push_back(c);
    }
    return out;
}

std::u16string SpacesToTabs(std::u16string_view line, std::int32_t tabWidth)
{
    const std::size_t width = static_cast<std::size_t>(std::max(tabWidth, 1));
    std::u16string out;
    std::size_t column = 0; // the display column of the input so far
    std::size_t i = 0;
    while (i < line.size()) {
        if (!IsBlank(line[i])) {
            out.push_back(line[i++]);
            ++column;
            continue;
        }
        // A run of blanks: from `column` to the column after it.
        const std::size_t runStart = column;
        std::size_t runEnd = column;
        std::size_t j = i;
        for (; j < line.size() && IsBlank(line[j]); ++j)
            runEnd = line[j] == u'\t' ? (runEnd / width + 1) * width : runEnd + 1;
        std::size_t at = runStart;
        // Each tab stop the run reaches becomes a tab when the step to it is two or more columns
        // or the run held a tab; what lies past the last stop stays spaces. With width 4, "a   b"
        // (columns 1 to 4) gives "a\tb", while "abc b" keeps its space because the step from 3 to
        // 4 is one column.
        while ((at / width + 1) * width <= runEnd) {
            const std::size_t stop = (at / width + 1) * width;
            const bool hadTab = std::find(line.begin() + static_cast<std::ptrdiff_t>(i),
                                    line.begin() + static_cast<std::ptrdiff_t>(j), u'\t')
                != line.begin() + static_cast<std::ptrdiff_t>(j);
            if (stop - at >= 2 || hadTab)
                out.push_back(u'\t');
            else
                out.push_back(u' ');
            at = stop;
        }
        out.append(runEnd - at, u' ');
        column = runEnd;
        i = j;
    }
    return out;
}

std::u16string IndentLine(std::u16string_view line)
{
    // An empty line stays empty, so indenting a block leaves no lone tabs on its empty lines.
    if (line.empty()) return {};
    return u"\t" + std::u16string(line);
}

std::u16string UnindentLine(std::u16string_view line, std::int32_t tabWidth)
{
    // A leading tab alone is one step; otherwise up to tabWidth spaces (at least one) are removed.
    if (!line.empty() && line.front() == u'\t') return std::u16string(line.substr(1));
    std::size_t n = 0;
    while (n < line.size() && n < static_cast<std::size_t>(std::max(tabWidth, 1)) && line[n] == u' ')
        ++n;
    // Spaces up to a tab: the tab goes with them, as one indentation step.
    if (n < line.size() && line[n] == u'\t' && n < static_cast<std::size_t>(tabWidth)) ++n;
    return std::u16string(line.substr(n));
}

std::u16string_view LeadingIndent(std::u16string_view line) noexcept
{
    std::size_t n = 0;
    while (n < line.size() && IsBlank(line[n]))
        ++n;
    return line.substr(0, n);
}

std::u16string JoinLines(const std::vector<std::u16string>& lines)
{
    std::u16string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::u16string_view piece = lines[i];
        // The first line keeps its own indent. Each later line loses its indent, and the text so
        // far loses its trailing blanks, so {"  a  ", "   b"} gives "  a b". A later line of only
        // blanks adds nothing, and the last line keeps its trailing blanks.
        if (i > 0) {
            piece = piece.substr(LeadingIndent(piece).size());
            while (!out.empty() && IsBlank(out.back()))
                out.pop_back();
            if (piece.empty()) continue;
            if (!out.empty()) out.push_back(u' ');
        }
        out.append(piece);
    }
    return out;
}

std::vector<std::u16string> FormatLinesToMargin(const std::vector<std::u16string>& lines, std::int32_t margin)
{
    std::vector<std::u16string> out;
    std::size_t i = 0;
    while (i < lines.size()) {
        // Lines that are empty or only blanks pass through unchanged and separate paragraphs; a
        // paragraph runs up to the next such line and takes its first line's indent.
        if (IsBlankLine(lines[i])) {
            out.push_back(lines[i++]);
            continue;
        }
        const std::u16string_view indent = LeadingIndent(lines[i]);
        std::vector<std::u16string_view> words;
        for (; i < lines.size() && !IsBlankLine(lines[i]); ++i)
            AppendWords(lines[i], words);
        WrapWords(indent, words, margin, out);
    }
    return out;
}

std::vector<std::u16string> FormatLongLinesToMargin(
    const std::vector<std::u16string>& lines, std::int32_t margin)
{
    std::vector<std::u16string> out;
    for (const auto& line : lines) {
        // The comparison is signed, so a negative margin counts every line as long; WrapWords then
        // clamps the width to 1 and puts each word on its own line.
        if (static_cast<std::int64_t>(line.size()) <= margin) {
            out.push_back(line);
            continue;
        }
        std::vector<std::u16string_view> words;
        AppendWords(line, words);
        WrapWords(LeadingIndent(line), words, margin, out);
    }
    return out;
}

std::u16string Transliterate(std::u16string_view text)
{
    std::size_t cyrillic = 0, latin = 0;
    for (const char16_t c : text) {
        if (IsCyrillic(c)) ++cyrillic;
        if (IsLatinLetter(c)) ++latin;
    }
    // A tie, including text with no letters at all, goes to Russian; a character is mapped by its
    // first position in the source string.
    const bool toEnglish = cyrillic > latin;
    const std::u16string_view from = toEnglish ? kRussianKeys : kEnglishKeys;
    const std::u16string_view to = toEnglish ? kEnglishKeys : kRussianKeys;
    std::u16string out(text);
    for (auto& c : out)
        if (const auto at = from.find(c); at != std::u16string_view::npos) c = to[at];
    return out;
}

std::int32_t OemCodePageFor(CodePage ansi) noexcept
{
    return ansi == CodePage::Windows1251 ? 866 : 437;
}

std::u16string OemToAnsi(std::u16string_view text, CodePage ansi)
{
    const auto& page = TableFor(ansi);
    const auto& oem = OemTable(OemCodePageFor(ansi));
    std::u16string out(text);
    for (auto& c : out) {
        // The character's byte in the ANSI page is read as the OEM byte of the same value; results
        // below 0x80 leave the character as it is.
        const int byte = page.Encode(c);
        if (byte >= 0x80) c = oem[static_cast<std::size_t>(byte - 0x80)];
    }
    return out;
}

std::u16string AnsiToOem(std::u16string_view text, CodePage ansi)
{
    const auto& page = TableFor(ansi);
    const auto& oem = OemTable(OemCodePageFor(ansi));
    std::u16string out(text);
    for (auto& c : out) {
        // The character's OEM byte is decoded through the ANSI page's table; ASCII characters and
        // characters with no OEM byte are skipped.
        const int byte = OemEncode(oem, c);
        if (byte < 0x80) continue;
        const char16_t decoded = page.toUnicode[static_cast<std::size_t>(byte)];
        // Bytes the ANSI page leaves undefined decode to C1 controls: such a character stays.
        if (decoded >= 0x80 && decoded < 0xA0) continue;
        c = decoded;
    }
    return out;
}

} // namespace nw::documents
