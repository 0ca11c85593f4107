// The INI reader and writer: private-profile reading rules, budgets, encodings, edits that keep other lines.
#include "html/core/IniFile.h"

#include "HtmlTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace nw::html
{
namespace
{

using test::Show;

struct ReadCase {
    const char* name;
    std::string_view file;
    std::u16string_view section, key;
    std::optional<std::u16string_view> expected;
};
// These rows cover case-insensitive names, trimmed blanks, matched quote pairs, the first
// occurrence winning, lines that are not keys, and "\r" or "\r\n" as line ends. A section that
// appears twice is searched only in its first copy.
const ReadCase kReadCases[] = {
    { "SectionAndKeyIgnoreCase", "[Tags]\nOpenTag=<b>\n", u"TAGS", u"opentag", u"<b>" },
    { "BlanksAroundNamesAndValue", "[ Tags ]\n  OpenTag \t=  <b> x \t\n", u"Tags", u"OpenTag", u"<b> x" },
    { "DoubleQuotesRemoved", "[s]\nk=\"  padded \"\n", u"s", u"k", u"  padded " },
    { "SingleQuotesRemoved", "[s]\nk='v'\n", u"s", u"k", u"v" },
    { "UnmatchedQuotesKept", "[s]\nk=\"v'\n", u"s", u"k", u"\"v'" },
    { "LoneQuoteKept", "[s]\nk=\"\n", u"s", u"k", u"\"" },
    { "FirstOfTwoKeysWins", "[s]\nk=1\nK=2\n", u"s", u"k", u"1" },
    { "FirstOfTwoSectionsWins", "[s]\nk=1\n[S]\nk=2\n", u"s", u"k", u"1" },
    { "KeyOnlyInSecondCopyOfSectionIsNotSeen", "[s]\na=1\n[s]\nk=2\n", u"s", u"k", std::nullopt },
    { "LineWithoutEqualsIsAnEmptyKey", "[s]\nflag\n", u"s", u"flag", u"" },
    { "CommentLineIsNoKey", "[s]\n;k=1\n", u"s", u";k", std::nullopt },
    { "KeysBeforeFirstSectionBelongNowhere", "k=1\n[s]\n", u"s", u"k", std::nullopt },
    { "ValueKeepsLaterEquals", "[s]\nk=a=b\n", u"s", u"k", u"a=b" },
    { "SectionNameRunsToLastBracket", "[a]b]\nk=1\n", u"a]b", u"k", u"1" },
    { "OpenBracketWithoutCloseIsNoSection", "[s]\n[broken\nk=1\n", u"s", u"k", u"1" },
    { "CrLfAndCrLineEnds", "[s]\r\nk=1\r[t]\rk=2\r", u"t", u"k", u"2" },
    { "MissingSection", "[s]\nk=1\n", u"t", u"k", std::nullopt },
};

class IniReadTest : public testing::TestWithParam<ReadCase>
{
};
TEST_P(IniReadTest, Reads)
{
    const auto& c = GetParam();
    // Find returns an empty optional for a key it cannot see. A key that is present but has no
    // value gives an empty string, as the "flag" row shows.
    const auto ini = IniFile::FromBytes(c.file);
    const auto value = ini.Find(c.section, c.key);
    // Presence is compared first, so a mismatch stops here before an empty optional is
    // dereferenced.
    ASSERT_EQ(value.has_value(), c.expected.has_value());
    if (value) {
        EXPECT_EQ(*value, *c.expected) << Show(*value);
    }
}
// The generator turns each row's name into the test name, so every name must be unique and a valid
// identifier.
INSTANTIATE_TEST_SUITE_P(PrivateProfileRules, IniReadTest, testing::ValuesIn(kReadCases),
    [](const auto& p) { return std::string(p.param.name); });

// Each value is cut to its buffer size less one. The default buffer gives 511 of the 600 "x"s, and
// a buffer of 4 gives three. Quotes are stripped from the 522-character quoted value before the
// cut, so all 511 characters kept are "y". A default value that comes back for a missing key is
// cut the same way.
TEST(IniFileTest, ValuesAreCutToTheBufferLessOne)
{
    const std::string file = "[s]\nk=" + std::string(600, 'x') + "\nq=\"" + std::string(520, 'y') + "\"\n";
    const auto ini = IniFile::FromBytes(file);
    EXPECT_EQ(ini.GetString(u"s", u"k", u"").size(), 511u);
    EXPECT_EQ(ini.GetString(u"s", u"k", u"", 4), u"xxx");
    // The quotes go first, then the cut.
    EXPECT_EQ(ini.GetString(u"s", u"q", u""), std::u16string(511, u'y'));
    // The default value is cut too: 600 "d"s come back as 511.
    EXPECT_EQ(ini.GetString(u"s", u"missing", std::u16string(600, u'd')).size(), 511u);
}

TEST(IniFileTest, SectionNamesStopAtTheFirstNameThatDoesNotFit)
{
    // Each name costs its length plus one, and the list one more: "ab" and "cd" need 7 characters.
    const auto ini = IniFile::FromBytes("[ab]\n[cd]\n[efgh]\n[i]\n");
    // "ab" and "cd" cost 3 each, and the list costs 1 more, which is exactly 7.
    EXPECT_EQ(ini.SectionNames(7), (std::vector<std::u16string> { u"ab", u"cd" }));
    // Adding "cd" would bring the total to 7, over the budget of 6, so only "ab" is listed.
    EXPECT_EQ(ini.SectionNames(6), (std::vector<std::u16string> { u"ab" }));
    // "i" would still fit after "efgh" is refused, but the list is cut there, as in the platform.
    EXPECT_EQ(ini.SectionNames(9), (std::vector<std::u16string> { u"ab", u"cd" }));
    // With no argument, the default budget takes all four names.
    EXPECT_EQ(ini.SectionNames().size(), 4u);
}

TEST(IniFileTest, SectionNamesKeepTheDefaultBudgetOf2048)
{
    std::string file;
    for (int i = 0; i < 300; ++i)
        file += "[section" + std::to_string(1000 + i) + "]\n"; // 12 characters each
    // Each "sectionNNNN" name costs 12. The budget of 2048 less one for the list leaves 2047, and
    // 2047 / 12 gives 170 names. A 171st name would need 2052.
    const auto names = IniFile::FromBytes(file).SectionNames();
    EXPECT_EQ(names.size(), 2047u / 12u);
    EXPECT_EQ(names.front(), u"section1000");
}

// The leading number is read, so "-7x" gives -7. A value with no digits, or an empty value, gives
// 0 rather than the default. The default of 5 is used only when the key is missing.
TEST(IniFileTest, GetIntTakesTheLeadingNumber)
{
    const auto ini = IniFile::FromBytes("[s]\na=42\nb=-7x\nc=abc\nd=\n");
    EXPECT_EQ(ini.GetInt(u"s", u"a", 5), 42);
    EXPECT_EQ(ini.GetInt(u"s", u"b", 5), -7);
    EXPECT_EQ(ini.GetInt(u"s", u"c", 5), 0);
    EXPECT_EQ(ini.GetInt(u"s", u"d", 5), 0);
    EXPECT_EQ(ini.GetInt(u"s", u"missing", 5), 5);
}

TEST(IniFileTest, KeyNamesInFileOrderAsWritten)
{
    const auto ini = IniFile::FromBytes("[s]\nOne=1\n; note\ntwo=2\n\n[t]\nx=1\n");
    // The section is matched without regard to case ("S"). Comment and blank lines are skipped,
    // and keys keep the spelling they have in the file.
    EXPECT_EQ(ini.KeyNames(u"S"), (std::vector<std::u16string> { u"One", u"two" }));
    EXPECT_TRUE(ini.KeyNames(u"none").empty());
}

struct EncodingCase {
    const char* name;
    std::string_view bytes;
    std::u16string_view value;
};
// The UTF-16 row gives its length, 18 bytes, explicitly: the 2-byte mark plus 8 two-byte
// characters. Its embedded NULs would otherwise end the literal early.
const EncodingCase kEncodingCases[] = {
    { "Utf8WithoutMark", "[s]\nk=caf\xC3\xA9\n", u"café" },
    { "Utf8WithMark", "\xEF\xBB\xBF[s]\nk=caf\xC3\xA9\n", u"café" },
    { "Windows1252", "[s]\nk=caf\xE9\n", u"café" },
    { "Utf16LeWithMark", std::string_view("\xFF\xFE[\0s\0]\0\n\0k\0=\0\xE9\0\n\0", 18), u"é" },
};
class IniEncodingTest : public testing::TestWithParam<EncodingCase>
{
};
TEST_P(IniEncodingTest, ReadsAndWritesBackTheSameBytes)
{
    const auto& c = GetParam();
    auto ini = IniFile::FromBytes(c.bytes);
    EXPECT_EQ(ini.GetString(u"s", u"k", u""), c.value);
    // Writing back must reproduce the input exactly, mark included. So the encoding found on
    // reading has to be kept with the file.
    EXPECT_EQ(ini.ToBytes(), c.bytes);
}
INSTANTIATE_TEST_SUITE_P(Encodings, IniEncodingTest, testing::ValuesIn(kEncodingCases),
    [](const auto& p) { return std::string(p.param.name); });

TEST(IniFileTest, UnchangedFileWritesBackByteForByte)
{
    // A comment, a blank line, a line without "=", a broken header, a spaced key with a quoted
    // value, and a last line with no line end must all survive unchanged.
    const std::string file = "; user notes\r\n\r\n[B]\r\nOpenTag=<strong>\r\n  odd line without equals\r\n"
                             "[broken\r\n\r\n[Other]\r\nx = \"q\" \r\nlast";
    EXPECT_EQ(IniFile::FromBytes(file).ToBytes(), file);
}

TEST(IniFileTest, ChangingAValueKeepsEveryOtherLine)
{
    auto ini = IniFile::FromBytes(
        "; notes\r\n[b]\r\nopentag = <b>\r\n; inside\r\nclosetag=</b>\r\n[x]\r\ny=1\r\n");
    // The section and key are given in another case than the file's. The match is made without
    // regard to case.
    ASSERT_TRUE(ini.SetString(u"B", u"OpenTag", u"<strong>"));
    // Only the changed line is rewritten, as "key=value" without blanks. It keeps the file's
    // spelling "opentag" and its CRLF ending. The comment inside the section stays where it was.
    EXPECT_EQ(
        ini.ToBytes(), "; notes\r\n[b]\r\nopentag=<strong>\r\n; inside\r\nclosetag=</b>\r\n[x]\r\ny=1\r\n");
}

TEST(IniFileTest, NewKeyGoesAfterTheLastLineOfItsSection)
{
    auto ini = IniFile::FromBytes("[a]\nk=1\n; trailing comment\n\n\n[b]\nz=1\n");
    ASSERT_TRUE(ini.SetString(u"A", u"new", u"2"));
    // The new key goes after the section's last nonblank line, here the comment, and ahead of the
    // blank lines before "[b]". It uses the file's LF line ending.
    EXPECT_EQ(ini.ToBytes(), "[a]\nk=1\n; trailing comment\nnew=2\n\n\n[b]\nz=1\n");
    EXPECT_EQ(ini.GetString(u"a", u"new", u""), u"2");
}

TEST(IniFileTest, NewSectionGoesToTheEnd)
{
    // This file's last line has no line end. The writer adds one before appending the new section.
    auto ini = IniFile::FromBytes("[a]\nk=1");
    ASSERT_TRUE(ini.SetString(u"XhtmlTags", u"OpenTag", u"br,hr"));
    EXPECT_EQ(ini.ToBytes(), "[a]\nk=1\n[XhtmlTags]\nOpenTag=br,hr\n");
    // A default-constructed IniFile accepts writes and then lists the section it gained.
    IniFile fresh;
    ASSERT_TRUE(fresh.SetString(u"s", u"k", u"v"));
    EXPECT_EQ(fresh.GetString(u"s", u"k", u""), u"v");
    EXPECT_EQ(fresh.SectionNames(), (std::vector<std::u16string> { u"s" }));
}

TEST(IniFileTest, RefusesWhatAnIniLineCannotHold)
{
    auto ini = IniFile::FromBytes("[s]\nk=1\n");
    const std::string before = ini.ToBytes();
    // Each refused edit returns false: a value with a line break, a key holding "=" or starting
    // with "[", an empty key or section, and a section name with a line break. The final check
    // proves that no refused edit changed any bytes.
    EXPECT_FALSE(ini.SetString(u"s", u"k", u"two\r\nlines"));
    EXPECT_FALSE(ini.SetString(u"s", u"a=b", u"v"));
    EXPECT_FALSE(ini.SetString(u"s", u"", u"v"));
    EXPECT_FALSE(ini.SetString(u"", u"k", u"v"));
    EXPECT_FALSE(ini.SetString(u"s\n[t]", u"k", u"v"));
    EXPECT_FALSE(ini.SetString(u"s", u"[t]", u"v"));
    EXPECT_EQ(ini.ToBytes(), before);
}

TEST(IniFileTest, DeletesKeysAndSections)
{
    auto ini = IniFile::FromBytes("[a]\nk=1\nj=2\n[b]\nz=1\n[c]\n");
    // Keys are deleted without regard to case. Deleting the same key again returns false.
    EXPECT_TRUE(ini.DeleteKey(u"A", u"K"));
    EXPECT_FALSE(ini.DeleteKey(u"a", u"k"));
    EXPECT_TRUE(ini.DeleteSection(u"b"));
    // Deleting "b" removes its header and its key. The empty section "[c]" stays.
    EXPECT_EQ(ini.ToBytes(), "[a]\nj=2\n[c]\n");
}

TEST(IniFileTest, AnsiFileThatCanNoLongerBeAnsiBecomesUtf8WithMark)
{
    // The single byte E9 reads as "é" in Windows-1252. Omega has no such byte, so the whole file
    // is rewritten as UTF-8 with a mark, and "é" becomes C3 A9.
    auto ini = IniFile::FromBytes("[s]\nk=caf\xE9\n");
    ASSERT_TRUE(ini.SetString(u"s", u"j", u"Ωmega"));
    const auto bytes = ini.ToBytes();
    EXPECT_EQ(bytes, "\xEF\xBB\xBF[s]\nk=caf\xC3\xA9\nj=\xCE\xA9mega\n");
    EXPECT_EQ(IniFile::FromBytes(bytes).GetString(u"s", u"k", u""), u"café");
}

TEST(IniFileTest, AnAnsiFileReadsBackTheSameAfterAnEdit)
{
    // "Ã©" in Windows-1252 is C3 A9, valid UTF-8 once the only other high byte (E9) is gone.
    auto ini = IniFile::FromBytes("[s]\na=\xC3\xA9\nb=caf\xE9\n");
    ASSERT_EQ(ini.GetString(u"s", u"a", u""), u"\u00C3\u00A9");
    ASSERT_TRUE(ini.DeleteKey(u"s", u"b"));
    // After "b" and its E9 are gone, the bytes written must still read back as the two characters
    // "Ã©", not as "é".
    EXPECT_EQ(IniFile::FromBytes(ini.ToBytes()).GetString(u"s", u"a", u""), u"\u00C3\u00A9");
    // An edit that leaves a byte no UTF-8 reader takes keeps the file ANSI.
    auto kept = IniFile::FromBytes("[s]\na=\xC3\xA9\nb=caf\xE9\n");
    ASSERT_TRUE(kept.SetString(u"s", u"c", u"1"));
    // E9 remains in the file, so the existing bytes are written unchanged and only "c=1" is
    // appended.
    EXPECT_EQ(kept.ToBytes(), "[s]\na=\xC3\xA9\nb=caf\xE9\nc=1\n");
}

TEST(IniFileTest, DamagedBytesReadWithoutFailing)
{
    // NULs, stray control bytes and a broken header: what can be read is read.
    const std::string damaged("[s]\nk=a\0b\n\x01\x02[\n[t]\nv=1\n\xFF\xFE\n", 25);
    const auto ini = IniFile::FromBytes(damaged);
    EXPECT_EQ(ini.GetString(u"t", u"v", u""), u"1");
    // The NUL stays inside the value as a character.
    EXPECT_EQ(ini.GetString(u"s", u"k", u""), std::u16string(u"a\0b", 3));
}

// Read gives Missing for an absent path, TooLarge for an oversized file, and Unreadable for a
// folder.
TEST(IniFileTest, ReadReportsMissingAndTooLargeFiles)
{
    test::TempFolder dir;
    EXPECT_EQ(IniFile::Read(dir.Path() / "none.ini").status, IniFile::ReadStatus::Missing);

    const auto big = dir.Path() / "big.ini";
    {
        std::ofstream out(big, std::ios::binary);
        out << "[s]\nk=1\n";
        // Seeking to kMaxFileBytes and writing one byte makes the file one byte over the limit
        // without writing every byte.
        out.seekp(static_cast<std::streamoff>(IniFile::kMaxFileBytes));
        out.put('x');
    }
    const auto read = IniFile::Read(big);
    EXPECT_EQ(read.status, IniFile::ReadStatus::TooLarge);
    // A file that is too large yields an empty IniFile rather than a partial one.
    EXPECT_TRUE(read.file.SectionNames().empty());

    EXPECT_EQ(IniFile::Read(dir.Path()).status, IniFile::ReadStatus::Unreadable);
}

TEST(IniFileTest, WriteReplacesTheFileAndKeepsItsPermissions)
{
    test::TempFolder dir;
    const auto file = dir.Path() / "Tables.ini";
    test::WriteFile(file, "[s]\nk=1\n");
    std::filesystem::permissions(file,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write
            | std::filesystem::perms::group_read);
    auto read = IniFile::Read(file);
    ASSERT_EQ(read.status, IniFile::ReadStatus::Ok);
    ASSERT_TRUE(read.file.SetString(u"s", u"k", u"2"));
    std::error_code error;
    ASSERT_TRUE(read.file.Write(file, error)) << error.message();
    EXPECT_EQ(test::ReadFile(file), "[s]\nk=2\n");
    // The mask with perms::all compares only the permission bits. rw-r----- must survive the
    // replacement.
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write
            | std::filesystem::perms::group_read);
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()),
        1);
}

TEST(IniFileTest, WriteThroughALinkKeepsTheLink)
{
    test::TempFolder dir;
    std::filesystem::create_directory(dir.Path() / "shared");
    test::WriteFile(dir.Path() / "shared" / "Tables.ini", "[s]\nk=1\n");
    // The link target is relative to the link's folder.
    std::filesystem::create_symlink("shared/Tables.ini", dir.Path() / "Tables.ini");
    auto read = IniFile::Read(dir.Path() / "Tables.ini");
    ASSERT_TRUE(read.file.SetString(u"s", u"k", u"2"));
    std::error_code error;
    ASSERT_TRUE(read.file.Write(dir.Path() / "Tables.ini", error)) << error.message();
    // After the write the path is still a link, and the new bytes reach the shared target.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / "Tables.ini"));
    EXPECT_EQ(test::ReadFile(dir.Path() / "shared" / "Tables.ini"), "[s]\nk=2\n");
}

TEST(IniFileTest, WriteIntoAMissingFolderFailsCleanly)
{
    test::TempFolder dir;
    std::error_code error;
    // Write returns false and sets the error code when the target folder does not exist.
    EXPECT_FALSE(IniFile().Write(dir.Path() / "no" / "such.ini", error));
    EXPECT_TRUE(error);
}

} // namespace
} // namespace nw::html
