// Workspace records: the golden image, older schemas, string forms, damaged blocks and the fill rules.
#include "workspace/core/WorkspaceRecord.h"

#include "WorkspaceTestSupport.h"
#include "base/core/Archive.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>

namespace nw::workspace::test
{
namespace
{

// ("/w/a.htm", 0-5, wrap -1, bookmarks 3 and 10) and ("/w/b.css", 7-7, wrap 1), active "/w/a.htm".
// The first entry's object brings its class record (class 2, object 3) and its body names the class
// again (02 80); the second object is a class reference followed by the body's own reference.
const ByteVec kGolden = Hex("FF FF 9A 01 0E 00 43 57 6F 72 6B 73 70 61 63 65"
                            "46 69 6C 65 02 00 FF FF 9A 01 10 00 43 50 65 72"
                            "73 69 73 74 46 69 6C 65 49 6E 66 6F 02 80 FF FE"
                            "FF 08 2F 00 77 00 2F 00 61 00 2E 00 68 00 74 00"
                            "6D 00 00 00 00 00 05 00 00 00 FF FF FF FF FF FE"
                            "FF 00 00 00 00 00 02 00 03 00 00 00 0A 00 00 00"
                            "02 80 02 80 FF FE FF 08 2F 00 77 00 2F 00 62 00"
                            "2E 00 63 00 73 00 73 00 07 00 00 00 07 00 00 00"
                            "01 00 00 00 FF FE FF 00 00 00 00 00 00 00 FF FE"
                            "FF 08 2F 00 77 00 2F 00 61 00 2E 00 68 00 74 00"
                            "6D 00");

// Builds the record that kGolden encodes, field for field.
CWorkspaceFile GoldenRecord()
{
    CWorkspaceFile record;
    record.entries = { Entry(u"/w/a.htm", 0, 5, -1, { 3, 10 }), Entry(u"/w/b.css", 7, 7, 1) };
    record.activeFile = u"/w/a.htm";
    return record;
}

TEST(WorkspaceRecord, GoldenImageOfTheRealClasses)
{
    // Pinning the length catches an accidental edit to the hex constant before the byte comparison
    // runs.
    ASSERT_EQ(kGolden.size(), 162u);
    EXPECT_EQ(WorkspaceRecordBytes(GoldenRecord()), kGolden);
}

TEST(WorkspaceRecord, GoldenImageReadsBackEveryField)
{
    // The result tests false when reading fails, and otherwise gives access to the record through
    // ->.
    const auto record = WorkspaceRecordFromBytes(kGolden);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->entries, GoldenRecord().entries);
    EXPECT_EQ(record->activeFile, u"/w/a.htm");
    // A record from memory names no file.
    EXPECT_EQ(record->sourcePath, u"<not saved>");
}

TEST(WorkspaceRecord, EmptyRecord)
{
    // Even with no entries, the record writes its class header and its trailing fields, and it
    // reads back with an empty list.
    const ByteVec expected
        = Cat({ Hex("FF FF 9A 01 0E 00"), Ascii("CWorkspaceFile"), Hex("00 00 FF FE FF 00") });
    EXPECT_EQ(WorkspaceRecordBytes(CWorkspaceFile {}), expected);
    const auto read = WorkspaceRecordFromBytes(expected);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->entries.empty());
}

TEST(WorkspaceRecord, RemoteEntriesLongAndNonAsciiPathsRoundTrip)
{
    CWorkspaceFile record;
    // The entries cover a remote entry, a path with non-ASCII characters and bookmarks at both
    // ends of the 32-bit range, and a 303-unit path.
    record.entries = { RemoteEntry(u"ftp://host/site/index.html", u"/home/u/mirror/index.html"),
        Entry(u"/w/\u00e9t\u00e9/\u4e2d\u6587.htm", 1, 2, 0, { 0, 4294967295u }),
        Entry(u"/w/" + std::u16string(300, u'x'), 0, 0) };
    record.activeFile = u"/w/\u00e9t\u00e9/\u4e2d\u6587.htm";
    const ByteVec bytes = WorkspaceRecordBytes(record);
    // 303 units take the long length form: FF, then FF FF is not needed below 0xFFFE.
    const ByteVec longForm = Cat({ Hex("FF FE FF FF"), ByteVec { 0x2F, 0x01 } });
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), longForm.begin(), longForm.end()), bytes.end());
    const auto read = WorkspaceRecordFromBytes(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->entries, record.entries);
    EXPECT_EQ(read->activeFile, record.activeFile);
    // The remote flag survives the round trip, not only the address.
    EXPECT_TRUE(read->entries[0].IsRemote());
}

// Records of older schemas: the workspace below 400 has no active file, the entry below 410 no remote
// address and flag. A newer schema is read with the fields this one knows.
struct SchemaCase {
    const char* name;
    // The schema number written in the workspace class header.
    std::uint16_t workspaceSchema;
    // The schema number written in the entry class header.
    std::uint16_t entrySchema;
};
// Prints the case by its name, so gtest does not dump the raw struct.
void PrintTo(const SchemaCase& c, std::ostream* os)
{
    *os << c.name;
}
// The cases sit on both sides of the 400 and 410 limits: 399 is just below the active-file limit,
// 409 is just below the remote-field limit, 410 is exactly on it and 411 is newer.
constexpr SchemaCase kSchemaCases[] = {
    { "workspace_399_entry_400", 399, 400 },
    { "workspace_400_entry_409", 400, 409 },
    { "workspace_410_entry_410", 410, 410 },
    { "workspace_411_entry_411", 411, 411 },
};

// Builds a one-entry record field by field. It adds the remote address and flag only for entry
// schema 410 or higher, and the active file only for workspace schema 400 or higher.
ByteVec HandMadeRecord(const SchemaCase& c)
{
    // Writes a 16-bit schema number low byte first.
    auto word = [](std::uint16_t v) {
        return ByteVec { static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8) };
    };
    ByteVec entryBody = Cat({ Hex("02 80"), Str(u"/w/old.htm"), DWord(4), DWord(9), DWord(1) });
    if (c.entrySchema >= 410) entryBody = Cat({ entryBody, Str(u"ftp://h/old.htm"), DWord(2) });
    // Appends the single bookmark 12 that the expected view state holds.
    entryBody = Cat({ entryBody, Hex("01 00"), DWord(12) });
    ByteVec bytes
        = Cat({ Hex("FF FF"), word(c.workspaceSchema), Hex("0E 00"), Ascii("CWorkspaceFile"), Hex("01 00"),
            Hex("FF FF"), word(c.entrySchema), Hex("10 00"), Ascii("CPersistFileInfo"), entryBody });
    if (c.workspaceSchema >= 400) bytes = Cat({ bytes, Str(u"/w/old.htm") });
    return bytes;
}

class OlderSchemaTest : public testing::TestWithParam<SchemaCase>
{
};

TEST_P(OlderSchemaTest, ReadsTheFieldsItsSchemaHas)
{
    const auto& c = GetParam();
    const auto record = WorkspaceRecordFromBytes(HandMadeRecord(c));
    ASSERT_TRUE(record);
    ASSERT_EQ(record->entries.size(), 1u);
    const auto& entry = record->entries[0];
    EXPECT_EQ(entry.path, u"/w/old.htm");
    EXPECT_EQ(entry.view, (ViewState { 4, 9, 1, { 12 } }));
    // Below entry schema 410 there is no remote data, so the entry reads as local with an empty
    // address.
    EXPECT_EQ(entry.IsRemote(), c.entrySchema >= 410);
    EXPECT_EQ(entry.remoteUrl, c.entrySchema >= 410 ? u"ftp://h/old.htm" : u"");
    // Below workspace schema 400 the active file is left empty.
    EXPECT_EQ(record->activeFile, c.workspaceSchema >= 400 ? u"/w/old.htm" : u"");
}

// The name generator makes each instance's test name the case name, for example
// workspace_399_entry_400.
INSTANTIATE_TEST_SUITE_P(Schemas, OlderSchemaTest, testing::ValuesIn(kSchemaCases),
    [](const auto& p) { return std::string(p.param.name); });

TEST(WorkspaceRecord, EveryTruncationFailsCleanly)
{
    // Each prefix is tried, from 0 to 161 bytes. None of them may read as a record, not even one
    // that stops between two whole entries.
    for (std::size_t n = 0; n < kGolden.size(); ++n) {
        const ByteVec cut(kGolden.begin(), kGolden.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(WorkspaceRecordFromBytes(cut)) << n << " bytes";
    }
}

// Each case pairs a damaged block with the archive error its reader must report.
struct DamageCase {
    const char* name;
    ByteVec bytes;
    ArchiveError error;
};

// The workspace class header alone, without the entry count and entries that the cases append.
ByteVec Header()
{
    return Cat({ Hex("FF FF 9A 01 0E 00"), Ascii("CWorkspaceFile") });
}

// Each case damages a different step of the read: the record class, an entry object, a class
// reference, a count or a reference index.
std::vector<DamageCase> DamageCases()
{
    ByteVec bodyNamesWorkspace = kGolden;
    // Offset 0x2C is the byte changed, and the rest of the golden image is left whole.
    bodyNamesWorkspace[0x2C] = 0x01; // the first body's class reference names CWorkspaceFile
    return {
        { "other_record_class",
            Cat({ Hex("FF FF 9A 01 0E 00"), Ascii("CWorkspaceFilX"), Hex("00 00 FF FE FF 00") }),
            ArchiveError::BadClass },
        { "null_entry", Cat({ Header(), Hex("01 00 00 00") }), ArchiveError::BadIndex },
        { "entry_of_an_unknown_class", Cat({ Header(), Hex("01 00 FF FF 01 00 06 00"), Ascii("COther") }),
            ArchiveError::BadClass },
        { "body_names_another_class", bodyNamesWorkspace, ArchiveError::BadClass },
        { "huge_entry_count", Cat({ Header(), Hex("FF FF 00 00 00 10") }), ArchiveError::EndOfFile },
        { "huge_bookmark_count",
            Cat({ Header(), Hex("01 00 FF FF 9A 01 10 00"), Ascii("CPersistFileInfo"), Hex("02 80"),
                Str(u"/a"), DWord(0), DWord(0), DWord(0), Str(u""), DWord(0), Hex("FF FF FF FF FF 7F") }),
            ArchiveError::EndOfFile },
        { "reference_beyond_the_map", Cat({ Header(), Hex("01 00 07 80") }), ArchiveError::BadIndex },
    };
}

TEST(WorkspaceRecord, DamagedBlocksFailWithTheirError)
{
    // The registry is built once on first use and shared by every case.
    static const ClassRegistry registry = [] {
        ClassRegistry r;
        AddRecordClasses(r);
        return r;
    }();
    for (const auto& c : DamageCases()) {
        // The reader is given the registry, so class headers are matched only against the
        // registered record classes.
        ArchiveReader ar(c.bytes, &registry);
        EXPECT_FALSE(ReadWorkspaceRecord(ar)) << c.name;
        // The reader's error must be the specific one for the case, not only a failure.
        EXPECT_EQ(ar.Error(), c.error) << c.name;
        // The byte-level entry point must reject the same bytes.
        EXPECT_FALSE(WorkspaceRecordFromBytes(c.bytes)) << c.name;
    }
}

// ---- filling a record for writing

class FixedSource final : public IWorkspaceDocumentSource
{
public:
    // The documents returned as every editor document.
    std::vector<OpenDocumentInfo> all;
    // The path returned as the top view's document.
    fs::path top;
    std::vector<OpenDocumentInfo> AllEditDocuments() const override { return all; }
    fs::path TopViewDocumentPath() const override { return top; }
};

TEST(FillForWrite, FromTheDocumentListEveryDocumentWithAPath)
{
    FixedSource source;
    // "/w/never.htm" must not appear in the result, because a document list on the record takes
    // priority over the source.
    source.all = { { "/w/never.htm", {} } };
    source.top = "ftp://h/r.htm?/m/r.htm";
    CWorkspaceFile record;
    record.documentList = std::vector<OpenDocumentInfo> {
        { "/w/a.htm", { 1, 2, 0, { 5 } } },
        { "", { 3, 3, 1, {} } }, // untitled: no entry
        { "ftp://h/r.htm?/m/r.htm", { 4, 4, -1, {} } },
    };
    // A document whose name has the form "address?local path" becomes a remote entry, split at the
    // '?'.
    FillForWrite(record, source);
    CPersistFileInfo remote = RemoteEntry(u"ftp://h/r.htm", u"/m/r.htm");
    remote.view = { 4, 4, -1, {} };
    EXPECT_EQ(record.entries, (std::vector<CPersistFileInfo> { Entry(u"/w/a.htm", 1, 2, 0, { 5 }), remote }));
    // The top document's local copy, the name its entry has.
    EXPECT_EQ(record.activeFile, u"/m/r.htm");
}

TEST(FillForWrite, FromThePathListWithDefaultViewStates)
{
    FixedSource source;
    source.all = { { "/w/never.htm", {} } };
    CWorkspaceFile record;
    // The empty path in the middle is skipped, as the untitled document is.
    record.pathList = std::vector<fs::path> { "/w/1.htm", "", "/w/2.css" };
    FillForWrite(record, source);
    EXPECT_EQ(record.entries, (std::vector<CPersistFileInfo> { Entry(u"/w/1.htm"), Entry(u"/w/2.css") }));
    // Path-list entries get default view states, with word wrap set to kKeepWordWrap.
    EXPECT_EQ(record.entries[0].view.wordWrap, kKeepWordWrap);
    EXPECT_EQ(record.activeFile, u"");
}

TEST(FillForWrite, WithoutListsFromEveryEditorDocument)
{
    FixedSource source;
    // The untitled second document is skipped, so only one entry is made.
    source.all = { { "/w/x.htm", { 2, 5, 1, {} } }, { "", {} } };
    source.top = "/w/x.htm";
    CWorkspaceFile record;
    FillForWrite(record, source);
    EXPECT_EQ(record.entries, (std::vector<CPersistFileInfo> { Entry(u"/w/x.htm", 2, 5, 1) }));
    EXPECT_EQ(record.activeFile, u"/w/x.htm");
}

TEST(FillForWrite, AnEmptyDocumentListDoesNotFallBackAndFilledRecordsStay)
{
    FixedSource source;
    source.all = { { "/w/x.htm", {} } };
    CWorkspaceFile noDocuments;
    // The list is set but empty, and that is different from having no list: FillForWrite makes no
    // entries and does not fall back to the source's documents.
    noDocuments.documentList = std::vector<OpenDocumentInfo> {};
    FillForWrite(noDocuments, source);
    EXPECT_TRUE(noDocuments.entries.empty());

    CWorkspaceFile filled = GoldenRecord();
    // A record that already has entries is left as it is, including its active file.
    FillForWrite(filled, source);
    EXPECT_EQ(filled.entries, GoldenRecord().entries);
    EXPECT_EQ(filled.activeFile, u"/w/a.htm");
}

} // namespace
} // namespace nw::workspace::test
