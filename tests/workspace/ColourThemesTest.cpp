// ColourThemes.cfg: which lines become themes, how each colour token reads, the dragged colour texts,
// the swatch hit test and the restored selection.
#include "workspace/core/ColourThemes.h"

#include "base/core/Utf16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nw::workspace
{
namespace
{

// Reads the themes from the given file text and keeps only their names, so the file cases compare
// just which themes loaded and in what order.
std::vector<std::u16string> Names(std::string_view file)
{
    std::vector<std::u16string> names;
    for (const auto& theme : ReadColourThemes(file))
        names.push_back(theme.Name);
    return names;
}

// A whole file as raw bytes, stored as UTF-16 with a leading mark; it holds zero bytes, so it must
// be kept as an array with a known length.
constexpr char kUtf16Bytes[] = "\xFF\xFE[\0C\0o\0l\0o\0u\0r\0T\0h\0e\0m\0e\0s\0]\0\n\0001\0=\0[\0W\0]\0";
// The length is sizeof minus the array's own terminating zero, because a string_view built from
// the pointer alone would stop at the first zero byte.
constexpr std::string_view kUtf16File(kUtf16Bytes, sizeof kUtf16Bytes - 1);

struct FileCase {
    const char* name;
    std::string_view file;
    std::vector<std::u16string> themes;
};

// Rules these rows pin down: keys are read from 1 upward and reading stops at the first missing or
// empty key, so 4 is never reached after 1 and 2. A value without a name is skipped but reading
// goes on. The section name matches without regard to case. Blanks, quotes and CR line ends around
// a value are dropped. The first of two equal keys wins. Bytes that are not valid UTF-8 are read
// as Latin-1.
const FileCase kFileCases[] = {
    { "KeysOneTwoAndFour", "[ColourThemes]\n1=[A]#F00\n2=[B]#0F0\n4=[D]#00F\n", { u"A", u"B" } },
    { "EmptyFirstValueStops", "[ColourThemes]\n1=\n2=[A]#FFF\n", {} },
    { "ValueWithoutNameIsSkipped", "[ColourThemes]\n1=[]\n2=[B]#000\n", { u"B" } },
    { "OtherSectionsAndKeysIgnored", "[Other]\n1=[X]\n[colourthemes]\nname=[Y]\n1=[Z]#123\n", { u"Z" } },
    { "CommentsAndBlanksAroundValues", "; themes\r\n[ColourThemes]\r\n 1 =  [Sea] \r\n", { u"Sea" } },
    { "QuotedValue", "[ColourThemes]\n1=\"[Q]#FFF\"\n", { u"Q" } },
    { "FirstOfTwoEqualKeysWins", "[ColourThemes]\n1=[First]\n1=[Second]\n", { u"First" } },
    { "NoSection", "1=[A]\n", {} },
    { "EmptyFile", "", {} },
    { "Utf8WithMark", "\xEF\xBB\xBF[ColourThemes]\n1=[Gr\xC3\xBCn]#0F0\n", { u"Gr\u00FCn" } },
    { "LatinOneFallback", "[ColourThemes]\n1=[Gr\xFCn]\n", { u"Gr\u00FCn" } },
    { "Utf16WithMark", kUtf16File, { u"W" } },
};

class ColourThemesFileTest : public testing::TestWithParam<FileCase>
{
};
// Each row runs as its own test, named after the row by the name generator in the instantiation
// below.
TEST_P(ColourThemesFileTest, LoadsTheThemesItShould)
{
    EXPECT_EQ(Names(GetParam().file), GetParam().themes);
}
INSTANTIATE_TEST_SUITE_P(Files, ColourThemesFileTest, testing::ValuesIn(kFileCases),
    [](const auto& row) { return std::string(row.param.name); });

struct ValueCase {
    const char* name;
    std::u16string_view value;
    std::u16string themeName;
    std::vector<ColourValue> colours; // the places given; the rest must be black
};

// Worked values from these rows: a three-digit hex like #369 doubles each digit, so 3 becomes 0x33
// (3 × 17 = 51), while two or five hex characters are read in pairs from the left with no
// doubling. Decimal parts keep their low eight bits, so 300 gives 44 (300 − 256). A colour missing
// its blue part ends the list. A blank before # makes the token decimal, which reads #FF0000 as a
// red of zero.
const ValueCase kValueCases[] = {
    { "ShortAndLongHexBothWhite", u"[W]#fff;#FFFFFF", u"W",
        { MakeColour(255, 255, 255), MakeColour(255, 255, 255) } },
    { "ThreeDigitsTimesSeventeen", u"[S]#369", u"S", { MakeColour(0x33, 0x66, 0x99) } },
    { "TwoDigitsNotMultiplied", u"[S]#12", u"S", { MakeColour(1, 2, 0) } },
    { "FiveCharactersReadInPairs", u"[S]#12345", u"S", { MakeColour(0x12, 0x34, 0x05) } },
    { "StopsAtNonHex", u"[S]#12G456", u"S", { MakeColour(0x12, 0, 0) } },
    { "DecimalLowEightBits", u"[D]300-20-10", u"D", { MakeColour(44, 20, 10) } },
    { "DecimalMissingBlueEndsList", u"[D]10-20", u"D", {} },
    { "DecimalMissingPartEndsLaterColours", u"[D]#FFF;1-2", u"D", { MakeColour(255, 255, 255) } },
    { "BlankBeforeHashIsDecimalRed", u"[A] #FF0000;1;2", u"A", { MakeColour(0, 1, 2) } },
    { "SemicolonsAndHyphensCollapse", u"[A];;#000;;1--2;;3;", u"A",
        { MakeColour(0, 0, 0), MakeColour(1, 2, 3) } },
    { "NonNumberReadsZero", u"[A]x-7-y", u"A", { MakeColour(0, 7, 0) } },
    { "NoBracketsIsAllName", u"Sea#003366", u"Sea#003366", {} },
    { "LeadingBracketsSkipped", u"[[Sea]]#003366", u"Sea", { MakeColour(0, 0x33, 0x66) } },
    { "NameWithAmpersand", u"[Red & Blue]", u"Red & Blue", {} },
};

class ThemeValueTest : public testing::TestWithParam<ValueCase>
{
};
TEST_P(ThemeValueTest, ReadsNameAndColours)
{
    const auto& param = GetParam();
    const auto theme = ParseThemeValue(param.value);
    ASSERT_TRUE(theme);
    EXPECT_EQ(theme->Name, param.themeName);
    // Every one of the kSwatchCount places is checked, so a stray colour past the expected ones
    // fails the test too.
    for (std::size_t place = 0; place < kSwatchCount; ++place) {
        const ColourValue expected = place < param.colours.size() ? param.colours[place] : 0;
        EXPECT_EQ(theme->Colours[place], expected) << "place " << place;
    }
}
INSTANTIATE_TEST_SUITE_P(Values, ThemeValueTest, testing::ValuesIn(kValueCases),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ThemeValue, KeepsTheFirstThirtySixColoursOfALongerLine)
{
    std::u16string value = u"[Many]";
    // Forty colours written as decimal "i-0-0;", so the red of each equals its place and a wrong
    // cut-off shows as a wrong red.
    for (int i = 0; i < 40; ++i)
        value += ToU16(i) + u"-0-0;";
    const auto theme = ParseThemeValue(value);
    ASSERT_TRUE(theme);
    // Place 35 holding red 35 shows the thirty-sixth colour was kept; colours 36 to 39 have no
    // place to go.
    EXPECT_EQ(theme->Colours[35], MakeColour(35, 0, 0));
    EXPECT_EQ(theme->Colours[0], MakeColour(0, 0, 0));
}

TEST(ThemeValue, OnlyTheFirst511CharactersCount)
{
    // The decimal colour after the white one loses its blue to the limit.
    std::u16string value = u"[L]" + std::u16string(500, u';') + u"#FFF;1-2-3";
    ASSERT_GT(value.size(), kThemeValueLimit);
    const auto theme = ParseThemeValue(value);
    ASSERT_TRUE(theme);
    EXPECT_EQ(theme->Colours[0], MakeColour(255, 255, 255));
    EXPECT_EQ(theme->Colours[1], 0u);
}

TEST(ThemeValue, WithoutANameGivesNoTheme)
{
    // Empty brackets, two empty pairs and a lone closing bracket all leave no name, so no theme is
    // made.
    for (const std::u16string_view value : { u"[]", u"[][]", u"]" })
        EXPECT_FALSE(ParseThemeValue(value)) << std::string(value.begin(), value.end());
}

// Hex text uses two uppercase digits per channel with leading zeros; the RGB form writes decimals
// with no blanks.
TEST(ColourText, HexAndRgbForms)
{
    EXPECT_EQ(FormatColour(MakeColour(255, 0, 0), false), u"#FF0000");
    EXPECT_EQ(FormatColour(MakeColour(255, 0, 0), true), u"RGB(255,0,0)");
    EXPECT_EQ(FormatColour(MakeColour(0x0A, 0xBC, 0x01), false), u"#0ABC01");
    EXPECT_EQ(FormatColour(MakeColour(0x0A, 0xBC, 0x01), true), u"RGB(10,188,1)");
}

struct HitCase {
    int x, y;
    std::optional<int> place;
};
// The expected places fit swatches 17 pixels square in six columns and six rows starting at
// (8,19): x = 25 is 8 + 17, the first pixel of column 1, and y = 36 is 19 + 17, the start of row 1
// and so place 6; 110 and 121 are the last pixels that still count.
const HitCase kHitCases[] = {
    { 8, 19, 0 },
    { 24, 19, 0 },
    { 25, 19, 1 },
    { 109, 19, 5 },
    { 8, 36, 6 },
    { 109, 120, 35 },
    { 110, 19, 5 }, // the grid's right edge stays in the sixth column, not the next row
    { 110, 121, 35 },
    { 111, 50, std::nullopt },
    { 7, 19, std::nullopt },
    { 8, 18, std::nullopt },
    { 112, 50, std::nullopt },
    { 50, 123, std::nullopt },
};
TEST(SwatchHitTest, PlacesOfPoints)
{
    for (const auto& hit : kHitCases)
        EXPECT_EQ(SwatchAt(hit.x, hit.y), hit.place) << hit.x << "," << hit.y;
}

TEST(ThemeViewState, StoredSelectionOutsideTheTilesSelectsNothing)
{
    // A stored index counts only from 0 to count − 1; with no tiles at all even 0 selects nothing.
    EXPECT_EQ(RestoredSelection(-1, 3), std::nullopt);
    EXPECT_EQ(RestoredSelection(3, 3), std::nullopt);
    EXPECT_EQ(RestoredSelection(2, 3), 2);
    EXPECT_EQ(RestoredSelection(0, 0), std::nullopt);
}

TEST(ThemeColour, CurrentSwatchOfATile)
{
    ColourTheme theme;
    theme.Colours[7] = MakeColour(1, 2, 3);
    EXPECT_EQ(ColourAt(theme, 7), MakeColour(1, 2, 3));
    // Indices below 0, or at 36 and above, give kNoColour.
    EXPECT_EQ(ColourAt(theme, -1), kNoColour);
    EXPECT_EQ(ColourAt(theme, 36), kNoColour);
}

} // namespace
} // namespace nw::workspace
