// The file-pairs table: the add rule, defaults, the stored archive, the use counter and Open Pair File.
#include "documents/core/FilePairs.h"

#include "documents/DocumentTestSupport.h"
#include "documents/core/LifecycleCommands.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace
{

using namespace nw;
using namespace nw::documents;
namespace fs = std::filesystem;
using Exts = std::vector<std::u16string>;

Bytes FromHex(std::string_view hex)
{
    Bytes bytes;
    int high = -1;
    for (const char c : hex) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) continue;
        const int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
        if (high < 0) {
            high = v;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high * 16 + v));
            high = -1;
        }
    }
    return bytes;
}

Bytes Ascii(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// {cs -> aspx, h -> cpp;c;cxx}: the first object brings its class record, the second refers to it.
const Bytes kGoldenTable = Concat({
    FromHex("02 00  FF FE FF 02 63 00 73 00  FF FF 01 00 0E 00"),
    Ascii("CFilePairEntry"),
    FromHex("01 00 FF FE FF 04 61 00 73 00 70 00 78 00  00 00 00 00"),
    FromHex("FF FE FF 01 68 00  01 80  03 00 FF FE FF 03 63 00 70 00 70 00  FF FE FF 01 63 00"
            "  FF FE FF 03 63 00 78 00 78 00  00 00 00 00"),
});

struct AddCase {
    const char* name;
    std::u16string_view key, text;
    bool single;
    bool stored;
    std::u16string_view storedKey;
    Exts extensions;
};

const AddCase kAddCases[] = {
    // The key loses leading blanks, control characters and dots and is made lower case; pieces lose
    // leading blanks and tabs, empty pieces and duplicates (without regard to case) are left out.
    { "NormalisesKeyAndSplits", u" ..CPP", u"h, hpp;.hxx;H", false, true, u"cpp", { u"h", u"hpp", u"hxx" } },
    { "ControlCharactersLeaveTheKey", u"\t\x01.Txt", u"\tmd", false, true, u"txt", { u"md" } },
    { "SingleValueKeepsTheWholeText", u"x", u"a;b", true, true, u"x", { u"a;b" } },
    // "h ;cpp": only leading blanks go, so the trailing blank stays part of the extension.
    { "TrailingBlanksStay", u"c", u"h ;cpp", false, true, u"c", { u"h ", u"cpp" } },
    { "SeparatorsOnlyGiveAnEmptyEntry", u"k", u";;", false, true, u"k", {} },
    { "EmptyTextAddsNothing", u"txt", u"", false, false, u"", {} },
    // The mapping for files without an extension, which the options page allows once.
    { "EmptyKeyIsKept", u" .", u"bak", false, true, u"", { u"bak" } },
};

class FilePairsAdd : public testing::TestWithParam<AddCase>
{
};

TEST_P(FilePairsAdd, FollowsTheAddRule)
{
    const auto& c = GetParam();
    FilePairsTable table;
    EXPECT_EQ(table.Add(c.key, c.text, c.single), c.stored);
    if (!c.stored) {
        EXPECT_TRUE(table.Empty());
        return;
    }
    ASSERT_EQ(table.AllEntries().size(), 1u);
    const auto* entry = table.Find(c.storedKey);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->extensions, c.extensions);
    EXPECT_EQ(entry->singleValue, c.single ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Rules, FilePairsAdd, testing::ValuesIn(kAddCases),
    [](const auto& p) { return std::string(p.param.name); });

TEST(FilePairsTable, LaterEntryOfTheSameKeyReplacesTheEarlier)
{
    FilePairsTable table;
    table.Add(u"h", u"cpp;c", false);
    table.Add(u" .H", u"cxx", false);
    ASSERT_EQ(table.AllEntries().size(), 1u);
    EXPECT_EQ(table.Find(u"H")->extensions, (Exts { u"cxx" }));
    // Reopening the options page shows the stored order joined with ';'.
    table.Add(u"h", u"h, hpp;.hxx", false);
    EXPECT_EQ(JoinPairExtensions(*table.Find(u"h")), u"h;hpp;hxx");
}

TEST(FilePairsTable, DefaultsAreTheSevenPairs)
{
    const auto table = FilePairsTable::Defaults();
    const std::pair<std::u16string_view, Exts> expected[] = {
        { u"aspx", { u"cs" } },
        { u"cpp", { u"h", u"hpp", u"hxx" } },
        { u"cs", { u"aspx" } },
        { u"cxx", { u"hxx", u"hpp", u"h" } },
        { u"h", { u"cpp", u"c", u"cxx" } },
        { u"hpp", { u"cpp", u"cxx" } },
        { u"hxx", { u"cpp", u"cxx" } },
    };
    ASSERT_EQ(table.AllEntries().size(), std::size(expected));
    for (const auto& [key, extensions] : expected) {
        ASSERT_NE(table.Find(key), nullptr) << std::string(key.begin(), key.end());
        EXPECT_EQ(table.Find(key)->extensions, extensions);
    }
}

TEST(FilePairsArchive, WritesTheGoldenBytesAndReadsThemBack)
{
    FilePairsTable table;
    table.Add(u"cs", u"aspx", false);
    table.Add(u"h", u"cpp;c;cxx", false);
    EXPECT_EQ(table.Store(), kGoldenTable);

    const auto loaded = FilePairsTable::Load(kGoldenTable);
    EXPECT_FALSE(loaded.error);
    EXPECT_EQ(loaded.table, table);

    const auto defaults = FilePairsTable::Defaults();
    const auto bytes = defaults.Store();
    EXPECT_EQ(FilePairsTable::Load(bytes).table, defaults);
}

TEST(FilePairsArchive, ReadsAnySchemaAndLetsARepeatedKeyWin)
{
    // Earlier writers' schema number is unknown; a hand-made image may repeat a key.
    const Bytes image = Concat({
        FromHex("02 00  FF FE FF 01 68 00  FF FF 07 00 0E 00"),
        Ascii("CFilePairEntry"),
        FromHex("01 00 FF FE FF 01 63 00  00 00 00 00"),
        FromHex("FF FE FF 01 68 00  01 80  01 00 FF FE FF 03 63 00 78 00 78 00  01 00 00 00"),
    });
    const auto loaded = FilePairsTable::Load(image);
    ASSERT_FALSE(loaded.error);
    ASSERT_EQ(loaded.table.AllEntries().size(), 1u);
    EXPECT_EQ(loaded.table.Find(u"h")->extensions, (Exts { u"cxx" }));
    EXPECT_EQ(loaded.table.Find(u"h")->singleValue, 1);
}

TEST(FilePairsArchive, DamagedImagesGiveAnEmptyTableAndTheError)
{
    struct Case {
        const char* name;
        Bytes image;
        ArchiveError error;
    };
    auto truncated = kGoldenTable;
    truncated.resize(truncated.size() - 3);
    auto otherClass = kGoldenTable;
    otherClass[16] = 'X'; // the class name's first letter
    auto nullObject = Concat({ FromHex("01 00 FF FE FF 01 68 00 00 00") });
    const Case cases[] = {
        { "truncated", truncated, ArchiveError::EndOfFile },
        { "unknown class", otherClass, ArchiveError::BadClass },
        { "count beyond the data", FromHex("FF FF FF FF FF 7F"), ArchiveError::EndOfFile },
        { "null entry", nullObject, ArchiveError::BadIndex },
    };
    for (const auto& c : cases) {
        const auto loaded = FilePairsTable::Load(c.image);
        EXPECT_EQ(loaded.error, c.error) << c.name;
        EXPECT_TRUE(loaded.table.Empty()) << c.name;
    }
    // No bytes at all is a table never written, not damage.
    EXPECT_FALSE(FilePairsTable::Load({}).error);
}

TEST(FilePairsStore, CountsRequestsAndLoadsOnlyWhenAsked)
{
    MemorySettingsStore settings;
    FilePairsStore store;
    EXPECT_EQ(store.Request(false, settings, false), nullptr);
    EXPECT_EQ(store.UseCount(), 0);
    EXPECT_FALSE(store.Loaded());

    ASSERT_NE(store.Request(true, settings, false), nullptr);
    EXPECT_EQ(store.UseCount(), 1);
    EXPECT_NE(store.Request(false, settings, false), nullptr);
    EXPECT_EQ(store.UseCount(), 2);
    store.WriteAtEnd(settings); // the last request counts too
    EXPECT_EQ(store.UseCount(), 3);
}

TEST(FilePairsStore, FirstRunGetsTheDefaultsAndWritesThem)
{
    MemorySettingsStore settings;
    FilePairsStore store;
    EXPECT_EQ(*store.Request(true, settings, true), FilePairsTable::Defaults());
    store.WriteAtEnd(settings);
    EXPECT_EQ(FilePairsTable::Load(Read(settings, keys::FilePairsEntries)).table, FilePairsTable::Defaults());
}

TEST(FilePairsStore, NothingIsWrittenWhenTheTableWasNeverLoaded)
{
    MemorySettingsStore settings;
    FilePairsStore store;
    store.WriteAtEnd(settings);
    EXPECT_FALSE(settings.GetBinary(u"File Pairs", u"Entries"));
    EXPECT_FALSE(store.Loaded());
}

TEST(FilePairsStore, EditsLastIntoTheNextRun)
{
    MemorySettingsStore settings;
    {
        FilePairsStore run;
        auto* table = run.Request(true, settings, false);
        table->Add(u"php", u"inc", false);
        run.WriteAtEnd(settings);
    }
    FilePairsStore next;
    const auto* table = next.Request(true, settings, false);
    ASSERT_NE(table->Find(u"php"), nullptr);
    EXPECT_EQ(table->Find(u"php")->extensions, (Exts { u"inc" }));
}

TEST(FilePairsStore, EmptiedTableDoesNotComeBack)
{
    MemorySettingsStore settings;
    {
        FilePairsStore firstRun;
        ASSERT_FALSE(firstRun.Request(true, settings, true)->Empty());
        firstRun.WriteAtEnd(settings);
    }
    {
        FilePairsStore secondRun;
        secondRun.Request(true, settings, false)->Clear(); // the user deletes every pair
        secondRun.WriteAtEnd(settings);
    }
    FilePairsStore thirdRun;
    EXPECT_TRUE(thirdRun.Request(true, settings, false)->Empty());
}

TEST(FilePairsStore, ReportsADamagedValueOnce)
{
    MemorySettingsStore settings;
    Write(settings, keys::FilePairsEntries, FromHex("05 00 FF"));
    FilePairsStore store;
    EXPECT_TRUE(store.Request(true, settings, false)->Empty());
    EXPECT_EQ(store.TakeLoadError(), ArchiveError::EndOfFile);
    EXPECT_FALSE(store.TakeLoadError());
    EXPECT_EQ(kFilePairsArchiveName, u"File Pairs\\Entries");
}

class PairFileTest : public test::DocumentFolderTest
{
protected:
    fs::path Touch(const char* name)
    {
        test::Put(m_root / name, "x");
        return m_root / name;
    }
};

TEST_F(PairFileTest, OpensTheFirstExistingPairInListOrder)
{
    const auto table = FilePairsTable::Defaults();
    // A C# file with an ASPX file of the same name beside it opens the ASPX file.
    const auto cs = Touch("x.cs");
    const auto aspx = Touch("x.aspx");
    EXPECT_EQ(FindPairFile(cs, table).kind, PairFileResult::Kind::Open);
    EXPECT_EQ(FindPairFile(cs, table).file, aspx);
    // A .cpp file with both an .hpp and an .h file beside it opens the .h file, the first in the list.
    const auto cpp = Touch("a.cpp");
    Touch("a.hpp");
    const auto h = Touch("a.h");
    EXPECT_EQ(FindPairFile(cpp, table).file, h);
    // The extension is looked up in lower case; the pair keeps the listed case.
    EXPECT_EQ(FindPairFile(m_root / "a.CPP", table).file, h);
    EXPECT_EQ(PairFileCandidates(m_root / "b.v1.cpp", table),
        (std::vector<fs::path> { m_root / "b.v1.h", m_root / "b.v1.hpp", m_root / "b.v1.hxx" }));
}

TEST_F(PairFileTest, ReportsMessage354WhenNothingPairs)
{
    const auto table = FilePairsTable::Defaults();
    const auto txt = Touch("y.txt");
    const auto lonely = Touch("lonely.cpp");
    for (const auto& path : { txt, lonely }) {
        const auto result = FindPairFile(path, table);
        EXPECT_EQ(result.kind, PairFileResult::Kind::NotFound);
        EXPECT_EQ(
            LifecycleText(result.message), u"No matching pair file was found in the current file folder.");
    }
    // The command on an untitled document does nothing.
    EXPECT_EQ(FindPairFile({}, table).kind, PairFileResult::Kind::Nothing);
}

TEST_F(PairFileTest, FilesWithoutExtensionUseTheEmptyKey)
{
    FilePairsTable table;
    table.Add(u"", u"bak", false);
    const auto makefile = Touch("Makefile");
    const auto backup = Touch("Makefile.bak");
    EXPECT_EQ(FindPairFile(makefile, table).file, backup);
}

} // namespace
