// Workspace files: the record then our frame state, damaged and foreign frame states, safe writing.
#include "workspace/core/WorkspaceFile.h"

#include "WorkspaceTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nw::workspace::test
{
namespace
{

// Returns a new record on each call, so a test can compare a decoded result against a second call.
// It holds one entry with two bookmarks and wrap -1, and one with wrap 1.
CWorkspaceFile TwoEntries()
{
    CWorkspaceFile record;
    record.entries = { Entry(u"/w/a.htm", 0, 5, -1, { 3, 10 }), Entry(u"/w/b.css", 7, 7, 1) };
    record.activeFile = u"/w/a.htm";
    return record;
}

// The frame check below casts this layout's length to a single byte, so a layout of 256 or more
// units would wrap and no longer match.
const FrameState kLayout { u"layout2|name=Output;caption=Output;state=2099196;dir=3|" };

TEST(WorkspaceFileFormat, RecordFirstThenOurFrameStateObject)
{
    const ByteVec bytes = EncodeWorkspaceFile(TwoEntries(), kLayout);
    const ByteVec record = WorkspaceRecordBytes(TwoEntries());
    // The file must be longer than its record, because the frame state always follows it.
    ASSERT_GT(bytes.size(), record.size());
    // The file must start with exactly the bytes the record encodes to alone, so a reader that
    // needs only the record can stop at its end.
    EXPECT_TRUE(std::equal(record.begin(), record.end(), bytes.begin()));
    // A new class record (schema 1), the layout string, a reserved number.
    const ByteVec frame = Cat({ Hex("FF FF 01 00 0D 00"), Ascii("CNbFrameState"), Hex("FF FE FF"),
        ByteVec { static_cast<std::uint8_t>(kLayout.layout.size()) } });
    // The frame state's class header and layout length must come straight after the record, with
    // nothing between them.
    EXPECT_TRUE(
        std::equal(frame.begin(), frame.end(), bytes.begin() + static_cast<std::ptrdiff_t>(record.size())));
    // The file must end in the reserved number, written as a zero DWord.
    EXPECT_EQ(ByteVec(bytes.end() - 4, bytes.end()), DWord(0));

    // Decoding the whole file must give back the record and the frame state together.
    const auto content = DecodeWorkspaceFile(bytes);
    ASSERT_EQ(content.status, WorkspaceFileStatus::Ok);
    EXPECT_EQ(content.record.entries, TwoEntries().entries);
    EXPECT_EQ(content.record.activeFile, u"/w/a.htm");
    EXPECT_EQ(content.frame, kLayout);
}

TEST(WorkspaceFileFormat, GoldenFileOfOneEntry)
{
    CWorkspaceFile record;
    record.entries = { Entry(u"/a", 1, 2, -1, { 4 }) };
    record.activeFile = u"/a";
    const ByteVec expected = Cat({ Hex("FF FF 9A 01 0E 00"), Ascii("CWorkspaceFile"), Hex("01 00"),
        Hex("FF FF 9A 01 10 00"), Ascii("CPersistFileInfo"), Hex("02 80"), Str(u"/a"), DWord(1), DWord(2),
        DWord(0xFFFFFFFF), Str(u""), DWord(0), Hex("01 00"), DWord(4), Str(u"/a"), Hex("FF FF 01 00 0D 00"),
        Ascii("CNbFrameState"), Str(u"L"), DWord(0) });
    // Every field is spelled out, so any change to field order, width or string form makes this
    // test fail.
    EXPECT_EQ(EncodeWorkspaceFile(record, FrameState { u"L" }), expected);
}

TEST(WorkspaceFileFormat, EveryTruncationIsRecordOrFrameStateDamage)
{
    const ByteVec bytes = EncodeWorkspaceFile(TwoEntries(), kLayout);
    const std::size_t recordSize = WorkspaceRecordBytes(TwoEntries()).size();
    // Each prefix length is tried, from 0 bytes up to one byte short of the whole file.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        const ByteVec cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        const auto content = DecodeWorkspaceFile(cut);
        // A cut inside the record is record damage. A cut at exactly recordSize leaves a whole
        // record with no frame state, and that still counts as frame-state damage.
        if (n < recordSize) {
            EXPECT_EQ(content.status, WorkspaceFileStatus::RecordDamaged) << n;
        } else {
            EXPECT_EQ(content.status, WorkspaceFileStatus::FrameStateDamaged) << n;
            // The record did read: only the frame state is missing.
            EXPECT_EQ(content.record.entries.size(), 2u) << n;
            EXPECT_EQ(content.archiveError, ArchiveError::EndOfFile) << n;
        }
    }
}

// Files written by another program end in a frame state we can't read; only the record matters to
// Pick Files.
TEST(WorkspaceFileFormat, ForeignFrameStateFailsTheFileButNotTheRecord)
{
    // The record is followed by a class header whose name the reader does not know.
    const ByteVec foreign = Cat({ WorkspaceRecordBytes(TwoEntries()), Hex("FF FF 01 00 0E 00"),
        Ascii("CDockStateFake"), Hex("03 00 11 22 33 44 55") });
    const auto whole = DecodeWorkspaceFile(foreign);
    // The whole-file decode reads the record, then fails on the unknown class.
    EXPECT_EQ(whole.status, WorkspaceFileStatus::FrameStateDamaged);
    EXPECT_EQ(whole.archiveError, ArchiveError::BadClass);

    // The record-only decode stops after the record and never looks at the trailing bytes.
    const auto recordOnly = DecodeWorkspaceRecordOnly(foreign);
    ASSERT_EQ(recordOnly.status, WorkspaceFileStatus::Ok);
    EXPECT_EQ(recordOnly.record.entries, TwoEntries().entries);
}

TEST(WorkspaceFileFormat, FrameStateSchemaZeroIsRefusedANewerOneReads)
{
    const ByteVec record = WorkspaceRecordBytes(TwoEntries());
    // The lambda builds the record, then a frame-state header with the given schema, the layout
    // "L", the reserved zero and one extra DWord.
    const auto withSchema = [&](std::uint8_t schema) {
        return Cat({ record, Hex("FF FF"), ByteVec { schema, 0 }, Hex("0D 00"), Ascii("CNbFrameState"),
            Str(u"L"), DWord(0), DWord(77) });
    };
    // Schema 0 is refused.
    EXPECT_EQ(DecodeWorkspaceFile(withSchema(0)).status, WorkspaceFileStatus::FrameStateDamaged);
    // Schema 2 is still read, and the extra DWord(77) after the reserved number does not fail the
    // decode.
    const auto newer = DecodeWorkspaceFile(withSchema(2));
    ASSERT_EQ(newer.status, WorkspaceFileStatus::Ok);
    EXPECT_EQ(newer.frame.layout, u"L");
}

// Tests in this fixture write into m_root, which the base fixture provides.
class WorkspaceFileDiskTest : public WorkspaceFolderTest
{
};

TEST_F(WorkspaceFileDiskTest, SavedFileReadsBackWithItsPathAsSource)
{
    const fs::path file = m_root / "work.nbw";
    ASSERT_TRUE(SaveWorkspaceFile(file, TwoEntries(), kLayout).Ok());
    const auto content = ReadWorkspaceFile(file);
    ASSERT_TRUE(content.Ok());
    // Reading from disk records the file's own path as the record's source.
    EXPECT_EQ(content.record.sourcePath, Text(file));
    EXPECT_EQ(content.frame, kLayout);
    // The record-only reader gives the same entries as the full read.
    EXPECT_EQ(ReadWorkspaceFileRecord(file).record.entries, TwoEntries().entries);
}

TEST_F(WorkspaceFileDiskTest, UnreadableFilesAreFileErrors)
{
    // A directory with a workspace-file name shows that the reader reports the open error and does
    // not try to parse it.
    fs::create_directory(m_root / "folder.nbw");
    const struct {
        fs::path path;
        std::errc error;
    } cases[] = {
        { m_root / "missing.nbw", std::errc::no_such_file_or_directory },
        { m_root / "folder.nbw", std::errc::is_a_directory },
    };
    for (const auto& c : cases) {
        const auto content = ReadWorkspaceFile(c.path);
        EXPECT_EQ(content.status, WorkspaceFileStatus::FileError) << c.path;
        EXPECT_EQ(content.errorCode, c.error) << c.path;
    }
}

TEST_F(WorkspaceFileDiskTest, FailedWriteLeavesTheOldFileWhole)
{
    const fs::path file = m_root / "keep.nbw";
    ASSERT_TRUE(SaveWorkspaceFile(file, TwoEntries(), kLayout).Ok());
    const std::string before = ReadAll(file);
    CWorkspaceFile bigger;
    for (int i = 0; i < 200; ++i)
        bigger.entries.push_back(Entry(u"/w/another/longer/name.htm"));
    // A child whose file-size limit stands in for a full disk.
    const pid_t child = ::fork();
    // This branch runs in the child process. SIGXFSZ is ignored there, so a write past the limit
    // returns an error and does not kill the process.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // A 64-byte limit is far smaller than 200 long entries, so the save must fail partway
        // through.
        rlimit limit { 64, 64 };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The child exits with 0 only when the save reports failure, and it uses _exit so that no
        // test-framework cleanup runs in the child.
        const auto result = SaveWorkspaceFile(file, bigger, kLayout);
        ::_exit(result.Ok() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child must have exited normally with status 0, that is, the save saw its failure.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The old file must be unchanged byte for byte.
    EXPECT_EQ(ReadAll(file), before);
    // The folder must still hold only the one file, so no partial or temporary file is left
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_root), fs::directory_iterator()), 1);
}

} // namespace
} // namespace nw::workspace::test
