// Loading and saving documents on real files: round trips of every encoding, BOM and line end, pieces
// that decode like the whole, progress, cancel, limits, refusals, backups and failed saves.
#include "documents/core/DocumentFile.h"

#include "DocumentTestSupport.h"
#include "base/core/Utf16.h"
#include "documents/core/DocumentCommands.h"
#include "documents/core/DocumentPath.h"

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using namespace nw;
using namespace nw::documents;
using nw::documents::test::DocumentFolderTest;
using nw::documents::test::Put;
using nw::documents::test::ReadAll;

// Rewrites each '\n' into the break of the given mode, any mode other than CrLf or Cr meaning
// '\n', and leaves every other byte as it is; "a\nb" in CrLf gives "a\r\nb".
std::string WithBreaks(std::string_view text, LineEndMode mode)
{
    const std::string_view brk = mode == LineEndMode::CrLf ? "\r\n" : mode == LineEndMode::Cr ? "\r" : "\n";
    std::string out;
    for (const char c : text) {
        if (c == '\n')
            out += brk;
        else
            out += c;
    }
    return out;
}

// A text and the byte length of its longest line, breaks not counted.
struct LongestLineCase {
    std::string_view name, text;
    std::size_t longest;
};
// A CR LF pair, a lone CR and a lone LF each end a line; the last line counts without a break, and
// a text of breaks only gives 0.
constexpr LongestLineCase kLongestLineCases[] = {
    { "empty", "", 0 },
    { "no break", "abcdef", 6 },
    { "lf", "ab\nabcd\nabc", 4 },
    { "crlf", "abc\r\nab\r\n", 3 },
    { "lone cr", "a\rabcde\rab", 5 },
    { "mixed, longest last", "ab\r\nabc\rabcd\nabcdefg", 7 },
    { "only breaks", "\r\n\n\r\r", 0 },
};

// Every way of cutting the text into two or three pieces gives the length of the text in one piece.
TEST(LongestLineMeterTest, LinesSpanPiecesAndEveryBreakEndsALine)
{
    // i and j run over every pair of cut points, empty pieces included, so a CR LF pair is also
    // split across two Feed calls.
    for (const auto& c : kLongestLineCases) {
        for (std::size_t i = 0; i <= c.text.size(); ++i) {
            for (std::size_t j = i; j <= c.text.size(); ++j) {
                // A fresh meter for each cut, so no state carries from one split to the next.
                LongestLineMeter meter;
                meter.Feed(c.text.substr(0, i));
                meter.Feed(c.text.substr(i, j - i));
                meter.Feed(c.text.substr(j));
                EXPECT_EQ(meter.Longest(), c.longest) << c.name << " cut at " << i << "," << j;
            }
        }
    }
}

// Adds a folder w inside the root that DocumentFolderTest provides.
class DocumentFileTest : public DocumentFolderTest
{
protected:
    void SetUp() override
    {
        DocumentFolderTest::SetUp();
        m_work = m_root / "w";
        fs::create_directory(m_work);
    }
    fs::path m_work;
};

TEST_F(DocumentFileTest, EveryEncodingBomAndLineEndRoundTrips)
{
    struct Encoding {
        EncodingKind kind;
        bool bom;
        CodePage page;
        std::string_view text;
        std::string_view bomBytes;
    };
    // Texts are UTF-8 and converted to the file's encoding on save; bomBytes is the prefix the
    // saved file must start with, empty for no BOM.
    const Encoding encodings[] = {
        { EncodingKind::Ansi, false, CodePage::Windows1252,
            "caf\xC3\xA9 \xE2\x82\xAC"
            "5 is the price\nsecond line\nend",
            "" },
        { EncodingKind::Ansi, false, CodePage::Windows1251, "\xD0\x96\xD1\x83\xD0\xBA on a leaf\nend", "" },
        { EncodingKind::Unicode, true, CodePage::Windows1252,
            "caf\xC3\xA9 is the word\n\xD0\x96\xD1\x83\xD0\xBA \xF0\x9F\x98\x80 and more\nend", "\xFF\xFE" },
        { EncodingKind::Unicode, false, CodePage::Windows1252,
            "caf\xC3\xA9 is the word\n\xD0\x96\xD1\x83\xD0\xBA \xF0\x9F\x98\x80 and more\nend", "" },
        { EncodingKind::Utf8, true, CodePage::Windows1252,
            "caf\xC3\xA9\n\xD0\x96\xD1\x83\xD0\xBA \xF0\x9F\x98\x80\nend", "\xEF\xBB\xBF" },
        { EncodingKind::Utf8, false, CodePage::Windows1252,
            "caf\xC3\xA9\n\xD0\x96\xD1\x83\xD0\xBA \xF0\x9F\x98\x80\nend", "" },
    };
    for (const auto& e : encodings) {
        for (const auto mode : { LineEndMode::CrLf, LineEndMode::Cr, LineEndMode::Lf }) {
            SCOPED_TRACE(testing::Message()
                << "kind " << static_cast<int>(e.kind) << " bom " << e.bom << " page "
                << static_cast<int>(e.page) << " mode " << static_cast<int>(mode));
            const fs::path file = m_work / "doc.txt";
            // Only the ANSI states carry the page, because the loaded state is compared with this
            // one field by field.
            const EncodingState state { e.kind, e.bom, mode,
                e.kind == EncodingKind::Ansi ? std::optional<CodePage>(e.page) : std::nullopt };
            // The editor hands over its text with its own line breaks; the save writes the chosen ones.
            const auto saved = SaveDocumentFile(file, WithBreaks(e.text, LineEndMode::Lf), state, e.page);
            // On failure the error kind is printed as its number.
            ASSERT_TRUE(saved.Ok()) << static_cast<int>(saved.error);
            const std::string bytes = ReadAll(file);
            EXPECT_TRUE(bytes.starts_with(e.bomBytes));
            // With no BOM expected, neither BOM may start the file.
            if (e.bomBytes.empty()) {
                EXPECT_FALSE(bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE"));
            }

            LoadOptions options;
            // The load is given the same ANSI page, since the bytes alone do not tell one ANSI
            // page from another.
            options.ansiPage = e.page;
            const auto loaded = LoadDocumentFile(file, options);
            ASSERT_TRUE(loaded.Ok()) << static_cast<int>(loaded.error);
            EXPECT_EQ(loaded.state, state);
            // The loaded text has the file's breaks, not the '\n' that was handed to the save, and
            // no byte counts as invalid.
            EXPECT_EQ(loaded.text, WithBreaks(e.text, mode));
            EXPECT_EQ(loaded.invalid.count, 0u);

            // Saving what was loaded, as it was loaded, gives back the same bytes.
            ASSERT_TRUE(SaveDocumentFile(file, loaded.text, loaded.state, e.page).Ok());
            EXPECT_EQ(ReadAll(file), bytes);
        }
    }
}

TEST_F(DocumentFileTest, Utf8WithoutBomChosenAsUtf8SavesWithBom)
{
    // A document in UTF-8 without BOM has item 30623 marked; choosing "UTF-8" makes the next save
    // start with the byte-order mark.
    const fs::path file = m_work / "page.html";
    Put(file, "<p>caf\xC3\xA9</p>\n");
    const auto loaded = LoadDocumentFile(file);
    ASSERT_TRUE(loaded.Ok());
    // Loaded with default options, the file is found to be UTF-8 without a BOM.
    EXPECT_TRUE(IsEncodingCommandChecked(cmd::EncodingUtf8NoBom, loaded.state));
    const auto chosen = EncodingAfterCommand(cmd::EncodingUtf8, loaded.state);
    ASSERT_TRUE(chosen);
    // The save with the chosen state puts the BOM in front and leaves the rest byte for byte.
    ASSERT_TRUE(SaveDocumentFile(file, loaded.text, *chosen, CodePage::Windows1252).Ok());
    EXPECT_EQ(ReadAll(file), "\xEF\xBB\xBF<p>caf\xC3\xA9</p>\n");
}

TEST_F(DocumentFileTest, PiecesDecodeExactlyLikeTheWhole)
{
    // Joins times copies of unit.
    const auto repeat = [](std::string_view unit, int times) {
        std::string s;
        for (int i = 0; i < times; ++i)
            s += unit;
        return s;
    };
    // Each file is cut at many places: inside characters and surrogate pairs, before a U+FEFF in the
    // text (which a decoder would take for a BOM at the start of a piece), in ill-formed stretches.
    const std::string files[] = {
        "\xEF\xBB\xBF"
            + repeat("a\xE2\x82\xAC\xF0\x9F\x98\x80"
                     "b\xEF\xBB\xBF"
                     "c\xC3\xA9",
                12),
        "\xEF\xBB\xBF"
            + repeat("x\xE2\x82"
                     "A\x80\x80\x80\x80\x80\x80\xF0\x9F\x98"
                     "\xED\xA0\x80z",
                10),
        "\xEF\xBB\xBF\xEF\xBB\xBF"
            + repeat("\xEF\xBB\xBF"
                     "d",
                30),
        repeat("plain \xC3\xA9t\xC3\xA9 \xE2\x80\x94 text\r\n", 10),
        "\xFF\xFE"
            + repeat(std::string("a\0\x3D\xD8\x00\xDE\xFF\xFE\x3D\xD8"
                                 "b\0",
                         12),
                12)
            + "\x3D",
        "\xFF\xFE"
            + repeat(std::string("\x3D\xD8\x3D\xD8\x00\xDE\x00\xDC"
                                 "c\0",
                         10),
                10),
        repeat("caf\xE9 \x80 \x81 \x9D\r\n", 20),
        // UTF-8 is told from ANSI only by the last bytes; the first line break sits across pieces.
        repeat("a", 40) + "\r\n" + repeat("\xC3\xA9", 30),
        repeat("b", 40) + "\r" + repeat("\xC3\xA9", 30) + "\xC3",
        std::string("\xFF\xFE") + repeat(std::string("x\0", 2), 100) + std::string("\r\0\n\0y\0", 6),
    };
    const auto file = m_work / "pieces.txt";
    for (const auto& bytes : files) {
        // The expected results come from the whole-buffer functions: PreFilterFile classifies the
        // bytes, EncodingKindOf turns the class into an encoding, and DecodeToUtf8 and
        // DetectLineEnd give text, invalid count and line end in one go.
        const FileClass cls = PreFilterFile(bytes);
        const auto kind = EncodingKindOf(cls.nature);
        ASSERT_TRUE(kind);
        const auto whole = DecodeToUtf8(bytes, *kind);
        const auto lineEnd = DetectLineEnd(bytes, cls.nature);
        Put(file, bytes);
        // Piece sizes 16..48 move the cuts to many offsets within the multibyte characters and the
        // repeated units.
        for (std::size_t piece = 16; piece <= 48; ++piece) {
            SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(*kind) << " piece " << piece);
            LoadOptions options;
            options.pieceBytes = piece;
            // From memory, and from the file read piece by piece (never whole).
            for (const bool fromFile : { false, true }) {
                std::size_t calls = 0;
                std::string text;
                // The sink collects the text as it is handed over; counting its calls shows the
                // text came in more than one piece.
                const auto sink = [&](std::string_view p) {
                    ++calls;
                    text += p;
                };
                // The same options drive both paths, so only the source of the bytes differs.
                const auto result = fromFile ? LoadDocumentFile(file, options, sink)
                                             : DecodeDocumentBytes(bytes, options, sink);
                ASSERT_TRUE(result.Ok()) << fromFile;
                EXPECT_GT(calls, 1u);
                EXPECT_EQ(text, whole.text) << fromFile;
                EXPECT_EQ(result.fileClass, cls) << fromFile;
                EXPECT_EQ(result.state.lineEnd, lineEnd) << fromFile;
                // fileSize is the byte count of the input, BOM included.
                EXPECT_EQ(result.fileSize, bytes.size());
                // Invalid bytes are counted and the first one placed as in the whole decode, so no
                // cut hides or adds one.
                EXPECT_EQ(result.invalid.count, whole.invalid.count);
                EXPECT_EQ(result.invalid.firstOffset, whole.invalid.firstOffset);
            }
        }
    }
}

TEST_F(DocumentFileTest, ReportsProgressAndStopsOnCancel)
{
    const fs::path file = m_work / "big.txt";
    // 1 MiB of 'a', read as sixteen pieces of 64 KiB.
    Put(file, std::string(1 << 20, 'a'));
    LoadOptions options;
    options.pieceBytes = 64 * 1024;
    std::uint64_t lastRead = 0, lastDecoded = 0;
    // Each phase reports a rising done count against the full size, and both phases must reach 1
    // MiB.
    options.progress = [&](LoadPhase phase, std::uint64_t done, std::uint64_t total) {
        EXPECT_EQ(total, 1u << 20);
        auto& last = phase == LoadPhase::Reading ? lastRead : lastDecoded;
        EXPECT_GT(done, last);
        last = done;
    };
    const auto loaded = LoadDocumentFile(file, options);
    ASSERT_TRUE(loaded.Ok());
    EXPECT_EQ(lastRead, 1u << 20);
    EXPECT_EQ(lastDecoded, 1u << 20);
    EXPECT_EQ(loaded.text.size(), 1u << 20);

    // For each phase, its first progress report sets the cancel flag; the load then ends as
    // Cancelled with no text.
    for (const auto phase : { LoadPhase::Reading, LoadPhase::Decoding }) {
        std::atomic<bool> cancel { false };
        options.cancel = &cancel;
        options.progress = [&](LoadPhase p, std::uint64_t, std::uint64_t) {
            if (p == phase) cancel = true;
        };
        const auto stopped = LoadDocumentFile(file, options);
        EXPECT_EQ(stopped.error, DocumentError::Cancelled);
        EXPECT_TRUE(stopped.text.empty());
    }
}

TEST_F(DocumentFileTest, RefusesFilesAndTextsAboveTheLimit)
{
    LoadOptions options;
    // maxBytes limits both the file size and the size of the decoded text.
    options.maxBytes = 150;
    Put(m_work / "long.txt", std::string(200, 'a'));
    EXPECT_EQ(LoadDocumentFile(m_work / "long.txt", options).error, DocumentError::TooLarge);
    // 100 bytes of ANSI are 200 bytes of text.
    Put(m_work / "wide.txt", std::string(100, '\xE9'));
    EXPECT_EQ(LoadDocumentFile(m_work / "wide.txt", options).error, DocumentError::TooLarge);
    // Exactly at the limit still loads: 150 bytes against a limit of 150.
    Put(m_work / "fits.txt", std::string(150, 'a'));
    EXPECT_TRUE(LoadDocumentFile(m_work / "fits.txt", options).Ok());
    // 151 bytes from memory fail the same check without any file.
    EXPECT_EQ(DecodeDocumentBytes(std::string(151, 'a'), options).error, DocumentError::TooLarge);
}

TEST_F(DocumentFileTest, ReportsFileErrorsAndRefusesWhatIsNotText)
{
    struct Case {
        fs::path path;
        DocumentError error;
    };
    fs::create_directory(m_work / "folder");
    // The length 12 is passed because the header holds NUL bytes that would end a C string.
    Put(m_work / "elf",
        std::string("\x7F"
                    "ELF\x02\x01\x01\0\0\0\0\0",
            12));
    // A file starting with this byte order mark is refused as not text.
    Put(m_work / "be.txt", "\xFE\xFF\0a");
    const Case cases[] = {
        { m_work / "missing.txt", DocumentError::NotFound },
        { m_work / "missing" / "x.txt", DocumentError::NotFound },
        { m_work / "folder", DocumentError::NotAFile },
        { m_work / "elf", DocumentError::NotText },
        { m_work / "be.txt", DocumentError::NotText },
    };
    // Every refusal leaves the text empty.
    for (const auto& c : cases) {
        const auto result = LoadDocumentFile(c.path);
        EXPECT_EQ(result.error, c.error) << c.path;
        EXPECT_TRUE(result.text.empty());
    }
    // The errno behind NotFound is kept in errorNumber.
    EXPECT_EQ(LoadDocumentFile(m_work / "missing.txt").errorNumber, ENOENT);
    // The refusal also reports the class it found.
    EXPECT_EQ(LoadDocumentFile(m_work / "elf").fileClass.nature, FileNature::NotText);
}

// Opening a FIFO for reading waits for a writer, so a load of one never returned: only regular files,
// or links to them, are read, and everything else is refused from its metadata before any open.
TEST_F(DocumentFileTest, ReadingAPipeHangsNoMoreOnlyRegularFilesAreRead)
{
    fs::create_directory(m_work / "folder");
    // A FIFO with a .txt name, to show the name does not decide.
    ASSERT_EQ(::mkfifo((m_work / "pipe.txt").c_str(), 0600), 0);
    // Binding a Unix socket leaves a socket file at sock.
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (m_work / "sock").string();
    // The path and its terminating NUL must fit in sun_path.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    Put(m_work / "page.txt", "text\n");
    // Links to the pipe and to the folder must be refused like their targets; a link to a regular
    // file is read.
    fs::create_symlink(m_work / "pipe.txt", m_work / "link-to-pipe");
    fs::create_symlink(m_work / "folder", m_work / "link-to-folder");
    fs::create_symlink(m_work / "page.txt", m_work / "link-to-page");

    struct Case {
        fs::path path;
        DocumentError error;
    };
    const Case cases[] = {
        { m_work / "pipe.txt", DocumentError::NotAFile },
        { m_work / "folder", DocumentError::NotAFile },
        { m_work / "sock", DocumentError::NotAFile },
        { "/dev/null", DocumentError::NotAFile },
        { m_work / "link-to-pipe", DocumentError::NotAFile },
        { m_work / "link-to-folder", DocumentError::NotAFile },
        { m_work / "page.txt", DocumentError::None },
        { m_work / "link-to-page", DocumentError::None },
        { m_work / "missing", DocumentError::NotFound },
    };
    for (const auto& c : cases) {
        // CheckDocumentFile must give the same verdict as a full load.
        const auto check = CheckDocumentFile(c.path);
        EXPECT_EQ(check.error, c.error) << c.path;
        const auto loaded = LoadDocumentFile(c.path);
        EXPECT_EQ(loaded.error, c.error) << c.path;
        // A refusal from metadata carries no errno, and its message leads with the path as given.
        if (c.error == DocumentError::NotAFile) {
            EXPECT_EQ(check.errorNumber, 0) << c.path;
            EXPECT_EQ(loaded.errorNumber, 0) << c.path;
            EXPECT_EQ(MessageFor(loaded.error, c.path, false),
                u"" + PathToText(c.path)
                    + u"\nThis is not a regular file (it is a folder, a pipe, a device or a socket), so "
                      u"it cannot be opened as a document.");
        }
    }
    // Through the link, the target's content is read.
    EXPECT_EQ(LoadDocumentFile(m_work / "link-to-page").text, "text\n");
    ::close(sock);
}

TEST_F(DocumentFileTest, BinaryFileIsRefusedWithoutReadingItAll)
{
    // 4 MiB of NUL bytes with a 1 at every seventh byte.
    std::string binary(4 << 20, '\0');
    for (std::size_t i = 0; i < binary.size(); i += 7)
        binary[i] = '\x01';
    Put(m_work / "blob.bin", binary);
    LoadOptions options;
    options.pieceBytes = 64 * 1024;
    std::uint64_t furthest = 0;
    options.progress
        = [&](LoadPhase, std::uint64_t done, std::uint64_t) { furthest = std::max(furthest, done); };
    EXPECT_EQ(LoadDocumentFile(m_work / "blob.bin", options).error, DocumentError::NotText);
    // Progress never passes the first 64 KiB piece, so the refusal comes after at most one piece.
    EXPECT_LE(furthest, 64u * 1024);
}

TEST_F(DocumentFileTest, ReadsFilesThatReportNoSize)
{
    // Files of /proc say they are empty; the text is read to its end all the same.
    if (!fs::exists("/proc/self/status")) GTEST_SKIP() << "no /proc";
    const auto loaded = LoadDocumentFile("/proc/self/status");
    ASSERT_TRUE(loaded.Ok());
    // The text must include the Name: line even though the file reports no size.
    EXPECT_NE(loaded.text.find("Name:"), std::string::npos);
}

TEST_F(DocumentFileTest, UnrepresentableTextWritesNothingUnlessLossy)
{
    const fs::path file = m_work / "a.txt";
    Put(file, "old");
    // Two characters that Windows-1252 cannot hold, the first right after "ok\n".
    const std::string text = "ok\n\xD0\x96 and \xD0\x96";
    const EncodingState ansi { EncodingKind::Ansi, false, LineEndMode::Lf };
    // The options are the backup mode, whether the document was saved before, and whether to
    // replace unrepresentable characters; without the last, the save is refused.
    const auto refused = SaveDocumentFile(file, text, ansi, CodePage::Windows1252, { 2, false, false });
    EXPECT_EQ(refused.error, DocumentError::Unrepresentable);
    EXPECT_EQ(refused.unrepresentable, 2u);
    EXPECT_EQ(refused.firstUnrepresentable, (TextPos { 1, 0 }));
    EXPECT_EQ(refused.firstUnrepresentableOffset, 3u);
    EXPECT_EQ(ReadAll(file), "old");
    EXPECT_FALSE(fs::exists(m_work / "a.txt.bak")) << "no backup for a save that did not happen";

    // With the lossy flag the same text is written, each unrepresentable character becoming one
    // '?', and the count is still reported.
    const auto lossy = SaveDocumentFile(file, text, ansi, CodePage::Windows1252, { 0, false, true });
    EXPECT_TRUE(lossy.Ok());
    EXPECT_EQ(lossy.unrepresentable, 2u);
    EXPECT_EQ(ReadAll(file), "ok\n? and ?");
}

TEST_F(DocumentFileTest, BackupHoldsThePreviousContentInEachMode)
{
    // BackupMode 1: the first save of a document writes the backup file, later saves of the same
    // document do not; BackupMode 2 writes it on every save. The backup keeps what the file held
    // before the save.
    struct Case {
        std::int32_t mode;
        std::optional<std::string> afterFirst, afterSecond;
    };
    // Mode 0 writes no backup; mode 1 writes it only while savedOnce is false, so it keeps v0;
    // mode 2 writes it on each save, so after the second it holds v1.
    const Case cases[] = {
        { 0, std::nullopt, std::nullopt },
        { 1, "v0", "v0" },
        { 2, "v0", "v1" },
    };
    const EncodingState utf8 { EncodingKind::Utf8, false, LineEndMode::Lf };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // The .tar.gz name shows the backup name is the whole file name with .bak appended.
        const fs::path file = m_work / ("m" + std::to_string(c.mode) + ".tar.gz");
        const fs::path bak = m_work / ("m" + std::to_string(c.mode) + ".tar.gz.bak");
        Put(file, "v0");
        bool savedOnce = false;
        for (const auto& [content, expected] :
            { std::pair { "v1", c.afterFirst }, std::pair { "v2", c.afterSecond } }) {
            const auto outcome
                = SaveDocumentFile(file, content, utf8, CodePage::Windows1252, { c.mode, savedOnce, false });
            ASSERT_TRUE(outcome.Ok());
            // savedOnce turns true after the first save, so the second save runs as a later save
            // of the same document.
            savedOnce = true;
            EXPECT_EQ(ReadAll(file), content);
            // The backup exists exactly when the case expects a content for it.
            EXPECT_EQ(fs::exists(bak), expected.has_value());
            if (expected) {
                EXPECT_EQ(ReadAll(bak), *expected);
            }
        }
    }
}

TEST_F(DocumentFileTest, BackupOfANewFileHoldsWhatIsSaved)
{
    const fs::path file = m_work / "new.html";
    // No file existed before, so the backup holds the bytes just saved, BOM included.
    const auto outcome = SaveDocumentFile(file, "<p>", { EncodingKind::Utf8, true, LineEndMode::Lf },
        CodePage::Windows1252, { 1, false, false });
    ASSERT_TRUE(outcome.Ok());
    EXPECT_TRUE(outcome.backupWritten);
    EXPECT_EQ(ReadAll(m_work / "new.html.bak"), "\xEF\xBB\xBF<p>");
}

TEST_F(DocumentFileTest, BackupKeepsPermissionsAndReplacesALinkAtItsName)
{
    const fs::path file = m_work / "secret.txt";
    Put(file, "private");
    ::chmod(file.c_str(), 0600);
    const fs::path elsewhere = m_work / "elsewhere.txt";
    Put(elsewhere, "untouched");
    // A link already sits at the backup's name, pointing to another file.
    fs::create_symlink(elsewhere, m_work / "secret.txt.bak");

    // WriteBackup copies the file's current content, not the text passed; the link is replaced by
    // a regular file and its target keeps its content.
    ASSERT_TRUE(WriteBackup(file, "new").Ok());
    EXPECT_FALSE(fs::is_symlink(m_work / "secret.txt.bak"));
    EXPECT_EQ(ReadAll(m_work / "secret.txt.bak"), "private");
    EXPECT_EQ(ReadAll(elsewhere), "untouched");
    struct stat st {
    };
    ::stat((m_work / "secret.txt.bak").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(DocumentFileTest, LinkedTargetsAreBackedUpThenWrittenInPlace)
{
    const fs::path real = m_work / "real.txt";
    Put(real, "before");
    fs::create_symlink(real, m_work / "sym.txt");
    const EncodingState utf8 { EncodingKind::Utf8, false, LineEndMode::Lf };
    // Saving through a symlink keeps the link and writes into its target; the backup is a regular
    // file beside the link.
    const auto outcome
        = SaveDocumentFile(m_work / "sym.txt", "after", utf8, CodePage::Windows1252, { 2, true, false });
    ASSERT_TRUE(outcome.Ok());
    EXPECT_TRUE(outcome.backupWritten);
    EXPECT_TRUE(fs::is_symlink(m_work / "sym.txt"));
    EXPECT_EQ(ReadAll(real), "after");
    EXPECT_EQ(ReadAll(m_work / "sym.txt.bak"), "before");
    EXPECT_FALSE(fs::is_symlink(m_work / "sym.txt.bak"));

    // A hard link shares the file: the save writes through it, and the backup is a separate file
    // with one link that holds the previous content.
    fs::create_hard_link(real, m_work / "hard.txt");
    ASSERT_TRUE(
        SaveDocumentFile(m_work / "hard.txt", "third", utf8, CodePage::Windows1252, { 2, true, false }).Ok());
    EXPECT_EQ(ReadAll(real), "third");
    EXPECT_EQ(ReadAll(m_work / "hard.txt.bak"), "after");
    EXPECT_EQ(fs::hard_link_count(m_work / "hard.txt.bak"), 1u);
}

TEST_F(DocumentFileTest, FailedBackupDoesNotStopTheSave)
{
    const fs::path file = m_work / "page.html";
    Put(file, "old");
    // A folder at the backup's name makes the backup fail with BadPath.
    fs::create_directory(m_work / "page.html.bak");
    const auto outcome = SaveDocumentFile(file, "new", { EncodingKind::Utf8, false, LineEndMode::Lf },
        CodePage::Windows1252, { 2, true, false });
    // The save itself succeeds and reports the backup failure on its own.
    EXPECT_TRUE(outcome.Ok());
    EXPECT_FALSE(outcome.backupWritten);
    EXPECT_EQ(outcome.backupError, DocumentError::BadPath);
    EXPECT_EQ(ReadAll(file), "new");
}

TEST_F(DocumentFileTest, SaveThatFailsMidwayLeavesTheFileAsItWas)
{
    const fs::path file = m_work / "keep.txt";
    Put(file, "precious");
    // The child's file-size limit stands in for a disk that fills up while the new content is written.
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // 4096 bytes, both soft and hard, far below the 1 MiB written but enough for the backup of
        // the 8-byte file.
        rlimit limit { 4096, 4096 };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const auto outcome = SaveDocumentFile(file, std::string(1 << 20, 'x'),
            { EncodingKind::Utf8, false, LineEndMode::Lf }, CodePage::Windows1252, { 2, true, false });
        // The child reports through its exit status alone; the parent checks that status and the
        // files afterwards.
        const bool expected = outcome.error == DocumentError::DiskFull && outcome.backupWritten;
        ::_exit(expected ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The original keeps its content and the backup holds the same.
    EXPECT_EQ(ReadAll(file), "precious");
    EXPECT_EQ(ReadAll(m_work / "keep.txt.bak"), "precious");
    // Only keep.txt and its backup may remain in the folder.
    EXPECT_EQ(EntryCount(m_work), 2u) << "no temporary file may stay behind";
}

} // namespace
