// Whole runs of Find in Files over temporary trees: message order, batches, scopes, cancel, and the
// threaded output against a one-thread run.
#include "search/core/FileSearchJob.h"

#include "base/core/StringTable.h"
#include "base/core/Utf16.h"
#include "search/core/FolderScan.h"
#include "support/EncodingFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

using namespace nw;
using namespace nw::search;
namespace fs = std::filesystem;

// Gives each test its own folder under /tmp and removes the whole tree when the test ends.
class TempTree
{
public:
    TempTree()
    {
        char name[] = "/tmp/nw-find-XXXXXX";
        // mkdtemp fills in the Xs inside the buffer itself, which is why the name is a writable
        // array.
        m_root = mkdtemp(name);
    }
    ~TempTree() { fs::remove_all(m_root); }
    const fs::path& Root() const { return m_root; }
    std::u16string Root16() const { return Utf8ToUtf16(m_root.string()); }
    // Creates any missing parent folders, then writes the bytes in binary mode.
    void Write(const std::string& relative, std::string_view bytes) const
    {
        const fs::path p = m_root / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

private:
    fs::path m_root;
};

// Keeps each Append call separately, so batching can be counted, and also keeps their
// concatenation for whole-output comparisons.
class RecordingSink final : public IFindOutputSink
{
public:
    void Append(std::u16string_view text) override
    {
        calls.emplace_back(text);
        all += text;
    }
    std::vector<std::u16string> calls;
    std::u16string all;
};

// Each answer is a public field set by the test, and `saves` counts the calls to
// SaveModifiedDocuments.
class FakeScope final : public IFindScopeSource
{
public:
    std::vector<OpenDocumentInfo> documents;
    std::optional<OpenDocumentInfo> active;
    std::optional<std::vector<std::u16string>> project;
    int saves = 0;
    void SaveModifiedDocuments() override { ++saves; }
    std::vector<OpenDocumentInfo> OpenDocuments() const override { return documents; }
    std::optional<OpenDocumentInfo> ActiveDocument() const override { return active; }
    // Ignores the masks it is given and returns `project` exactly as set.
    std::optional<std::vector<std::u16string>> ProjectFiles(std::span<const std::u16string>) const override
    {
        return project;
    }
};

// The summary's seconds differ between runs.
std::string Masked(std::u16string_view output)
{
    // Replaces the five-decimal timing, so "consumed 0.12346 sec" becomes "consumed T sec" and
    // runs compare exactly.
    static const std::regex seconds("consumed [0-9]+\\.[0-9]{5} sec");
    return std::regex_replace(Utf16ToUtf8(output), seconds, "consumed T sec");
}

// Runs one whole search with the given thread count and literal prefilter. It checks that the
// activity is idle afterwards, copies the totals out if asked, and returns the masked output.
std::string RunSearch(const FindRequest& request, IFindScopeSource& scope, unsigned threads = 2,
    FindTotals* totals = nullptr, bool prefilter = true)
{
    RecordingSink sink;
    SearchActivity activity;
    FindOptions options;
    options.threads = threads;
    options.literalPrefilter = prefilter;
    const FindTotals t = RunFindInFiles(request, scope, sink, activity, options);
    EXPECT_TRUE(activity.IsIdle());
    if (totals) *totals = t;
    return Masked(sink.all);
}

// Defaults to all files, "*.*", and to scope 0, which sets no scope flags.
FindRequest Request(
    std::u16string what, std::u16string folders, std::u16string types = u"*.*", std::uint32_t scope = 0)
{
    FindRequest r;
    r.findText = std::move(what);
    r.folders = std::move(folders);
    r.fileTypes = std::move(types);
    r.scope = scope;
    return r;
}

TEST(FileSearchJob, FolderRunWritesHitsInListOrderAndTheSummary)
{
    TempTree t;
    t.Write("a.txt", "hello\n   say Hello world\nnothing\n");
    t.Write("c.bin", std::string("\0\1hello", 7));
    t.Write("d.css", "hello");
    t.Write("sub/b.htm", "<p>hello</p>\r\n");
    FakeScope scope;
    const std::string root = t.Root().string();
    FindTotals totals;
    // Only a.txt, c.bin and sub/b.htm match the types, so the list holds 3 files. c.bin starts
    // with "\0\1" and is not searched, which gives "2 of 3".
    const std::string out = RunSearch(
        Request(u"hello", t.Root16() + u"/", u"*.txt; *.htm; *.bin", kScopeSubfolders), scope, 2, &totals);
    // "   say Hello" puts the hit at column 8, because there are 3 blanks plus 4 characters of
    // "say " before it. The shown line drops the leading blanks and the trailing "\r\n".
    EXPECT_EQ(out,
        "Seaching for hello...\r\n\r\n" + root + "/a.txt(1,1): hello\r\n" + root
            + "/a.txt(2,8): say Hello world\r\n" + root + "/sub/b.htm(1,4): <p>hello</p>\r\n"
            + "\r\n2 of 3 files processed, 3 occurrences have been found, output consumed T sec.\r\n");
    EXPECT_EQ(totals.end, FindEnd::Completed);
    EXPECT_EQ(totals.filesInList, 3u);
    EXPECT_EQ(totals.filesProcessed, 2u);
    EXPECT_EQ(totals.occurrences, 3u);
    // Modified documents are saved once per run.
    EXPECT_EQ(scope.saves, 1);
}

TEST(FileSearchJob, ScopeMessagesComeBeforeTheHitsInTheirOrder)
{
    TempTree t;
    t.Write("doc.txt", "needle\n");
    t.Write("p/proj.txt", "a needle\n");
    FakeScope scope;
    const std::u16string doc = t.Root16() + u"/doc.txt";
    // Documents with an empty path are unsaved, and each one gets its own message before any hit.
    scope.documents = { { u"Untitled1", u"" }, { u"doc.txt", doc }, { u"Untitled2", u"" } };
    scope.active = OpenDocumentInfo { u"Untitled2", u"" };
    scope.project = std::vector<std::u16string> { t.Root16() + u"/p/proj.txt" };
    const std::uint32_t all
        = kScopeAllOpenFiles | kScopeActiveFile | kScopeProjectFiles | kScopeActiveFileFolder;
    // The folders field is ignored with "Look In All Open Files".
    const std::string out = RunSearch(Request(u"needle", t.Root16() + u"/p", u"*.*", all), scope);
    const std::string root = t.Root().string();
    EXPECT_EQ(out,
        "Seaching for needle...\r\n\r\n"
        "Cannot search file \"Untitled1\" because it is not saved.\r\n"
        "Cannot search file \"Untitled2\" because it is not saved.\r\n"
        "Cannot search active file because it is not saved.\r\n"
        "Cannot search the active file folder because the file was not saved once and has no path name.\r\n"
            + root + "/doc.txt(1,1): needle\r\n" + root + "/p/proj.txt(1,3): a needle\r\n"
            + "\r\n2 of 2 files processed, 2 occurrences have been found, output consumed T sec.\r\n");

    // Without an active document and with an empty project.
    scope.active.reset();
    // An empty project, as opposed to nullopt, produces the warning. With nothing to search, the
    // run ends on the no-files line and prints no summary.
    scope.project = std::vector<std::u16string> {};
    const std::string none = RunSearch(
        Request(u"needle", u"", u"*.*", kScopeActiveFile | kScopeProjectFiles | kScopeActiveFileFolder),
        scope);
    EXPECT_EQ(none,
        "Seaching for needle...\r\n\r\n"
        "Cannot search active file because no file is open.\r\n"
        "Warning: the project is empty or contains no files matching the specified file types.\r\n"
        "Cannot search the active file folder because no file is open.\r\n"
        "No files matching the mask was found in the selected locations.\r\n");
}

TEST(FileSearchJob, AFileReachedThroughTwoScopesIsSearchedTwice)
{
    TempTree t;
    t.Write("a.txt", "x needle\n");
    FakeScope scope;
    const std::u16string a = t.Root16() + u"/a.txt";
    scope.documents = { { u"a.txt", a } };
    scope.active = OpenDocumentInfo { u"a.txt", a };
    FindTotals totals;
    const std::string out = RunSearch(
        Request(u"needle", u"", u"*.txt", kScopeAllOpenFiles | kScopeActiveFileFolder), scope, 2, &totals);
    const std::string hit = t.Root().string() + "/a.txt(1,3): x needle\r\n";
    EXPECT_EQ(out,
        "Seaching for needle...\r\n\r\n" + hit + hit
            + "\r\n2 of 2 files processed, 2 occurrences have been found, output consumed T sec.\r\n");

    // The active file's folder is not scanned again when the folder scan already did.
    const std::string once
        = RunSearch(Request(u"needle", t.Root16(), u"*.txt", kScopeActiveFileFolder), scope);
    EXPECT_EQ(once,
        "Seaching for needle...\r\n\r\n" + hit
            + "\r\n1 of 1 files processed, 1 occurrences have been found, output consumed T sec.\r\n");
}

TEST(FileSearchJob, RunsThatEndBeforeSearching)
{
    TempTree t;
    t.Write("a.txt", "x\n");
    FakeScope scope;
    struct Case {
        const char* name;
        FindRequest request;
        std::string expected;
        FindEnd end;
    };
    // The unbalanced parenthesis fails to compile, and each failure message follows the previous
    // one with no line break between them.
    FindRequest badPattern = Request(u"(a", t.Root16());
    badPattern.regularExpression = true;
    // Ω has no ANSI form, so only the Unicode pattern is compiled. The warning comes first.
    FindRequest notAnsiBadPattern = Request(u"\u03a9(", t.Root16());
    notAnsiBadPattern.regularExpression = true;
    const Case cases[] = {
        { "NoMask", Request(u"x", t.Root16(), u";;"),
            "Seaching for x...\r\n\r\nError: rhe file types string resolved to no mask.\r\n",
            FindEnd::NoMask },
        { "NothingFound", Request(u"x", t.Root16(), u"*.none"),
            "Seaching for x...\r\n\r\nNo files matching the mask was found in the selected locations.\r\n",
            FindEnd::NoFiles },
        { "MissingFolder", Request(u"x", t.Root16() + u"/absent"),
            "Seaching for x...\r\n\r\nNo files matching the mask was found in the selected locations.\r\n",
            FindEnd::NoFiles },
        { "BadPattern", badPattern,
            "Unicode version of the regular expression could not be compiled because it is invalid. Search "
            "canceled."
            "ANSI version of the regular expression could not be compiled because it is invalid. Search "
            "canceled.",
            FindEnd::PatternInvalid },
        { "BadPatternWithoutAnsiText", notAnsiBadPattern,
            "The \"Find What\" text cannot be converted to ANSI text using the system code page. ANSI files "
            "will not be "
            "searched.\r\nUnicode version of the regular expression could not be compiled because it is "
            "invalid. Search "
            "canceled.",
            FindEnd::PatternInvalid },
    };
    for (const auto& c : cases) {
        FindTotals totals;
        EXPECT_EQ(RunSearch(c.request, scope, 2, &totals), c.expected) << c.name;
        EXPECT_EQ(totals.end, c.end) << c.name;
    }
}

TEST(FileSearchJob, TextOutsideTheCodePageIsAnnouncedAndAnsiFilesAreCountedWithoutHits)
{
    TempTree t;
    // The bytes are not well-formed UTF-8, so the file is read as ANSI. The search text cannot be
    // converted, so the file counts as processed but yields no hits.
    t.Write("ansi.txt", "\xa9mega \xce\xa9mega\xff\n"); // not well-formed UTF-8: ANSI
    t.Write("utf8.txt", "x \xce\xa9mega\n");
    FakeScope scope;
    // The warning comes before the "Seaching" line. The hit in utf8.txt is at column 3.
    const std::string out = RunSearch(Request(u"\u03a9mega", t.Root16()), scope);
    EXPECT_EQ(out,
        "The \"Find What\" text cannot be converted to ANSI text using the system code page. ANSI files will "
        "not be searched.\r\nSeaching for \u03a9mega...\r\n\r\n"
            + t.Root().string() + "/utf8.txt(1,3): x \u03a9mega\r\n"
            + "\r\n2 of 2 files processed, 1 occurrences have been found, output consumed T sec.\r\n");
}

TEST(FileSearchJob, OutputGoesOutEightPiecesAtATime)
{
    TempTree t;
    std::string lines;
    for (int i = 0; i < 20; ++i)
        lines += "hit\n";
    t.Write("a.txt", lines);
    RecordingSink sink;
    SearchActivity activity;
    FakeScope scope;
    // Uses the default options.
    RunFindInFiles(Request(u"hit", t.Root16()), scope, sink, activity);
    // 325, twenty hits and 333: 22 pieces, sent as 8, 8 and the final 6.
    ASSERT_EQ(sink.calls.size(), 3u);
    EXPECT_TRUE(Utf16ToUtf8(sink.calls[0]).starts_with("Seaching for hit...\r\n\r\n"));
    const auto countHits = [](const std::u16string& s) {
        std::size_t n = 0;
        for (std::size_t p = 0; (p = s.find(u"): hit\r\n", p)) != std::u16string::npos; ++p)
            ++n;
        return n;
    };
    // The first call holds the opening piece plus 7 hits, which makes 8 pieces. The second holds 8
    // hits. The third holds the last 5 hits plus the summary.
    EXPECT_EQ(countHits(sink.calls[0]), 7u);
    EXPECT_EQ(countHits(sink.calls[1]), 8u);
    EXPECT_EQ(countHits(sink.calls[2]), 5u);
}

TEST(FileSearchJob, CancelEndsWithTheTerminationMessageAndTheSummary)
{
    TempTree t;
    // The files are named f100 to f149, so f100 sorts first.
    for (int i = 0; i < 50; ++i)
        t.Write(std::string("f") + std::to_string(100 + i) + ".txt", "needle\n");
    RecordingSink sink;
    SearchActivity activity;
    FakeScope scope;
    FindOptions options;
    options.threads = 1;
    bool idleWhileRunning = true;
    // The window's Find in Files command during a run: not idle, so it only asks the run to stop.
    options.progress = [&](const FindProgress&) {
        // The callback runs during the run, and its first call requests the cancel. With one
        // thread, only f100 gets searched.
        idleWhileRunning = activity.IsIdle();
        if (!activity.IsIdle()) activity.RequestCancel();
    };
    const FindTotals totals = RunFindInFiles(Request(u"needle", t.Root16()), scope, sink, activity, options);
    EXPECT_FALSE(idleWhileRunning);
    EXPECT_TRUE(activity.IsIdle());
    EXPECT_EQ(totals.end, FindEnd::Cancelled);
    EXPECT_EQ(totals.filesProcessed, 1u);
    const std::string out = Masked(sink.all);
    EXPECT_TRUE(std::regex_search(out,
        std::regex("f100\\.txt\\(1,1\\): needle\r\n\r\nTerminated at user request\\.\r\n"
                   "1 of [0-9]+ files processed, 1 occurrences have been found, output "
                   "consumed T sec\\.\r\n$")))
        << out;
}

TEST(SearchActivity, OneRunAtATime)
{
    SearchActivity a;
    // Requesting a cancel while idle changes nothing.
    a.RequestCancel(); // nothing to cancel
    EXPECT_TRUE(a.IsIdle());
    EXPECT_TRUE(a.TryStart());
    EXPECT_FALSE(a.TryStart());
    EXPECT_FALSE(a.CancelRequested());
    a.RequestCancel();
    EXPECT_TRUE(a.CancelRequested());
    EXPECT_FALSE(a.IsIdle()); // still winding down: a new run must wait
    EXPECT_FALSE(a.TryStart());
    // Only Finish makes the activity idle again, whether or not a cancel was requested.
    a.Finish();
    EXPECT_TRUE(a.TryStart());

    // A job refuses to start while another run holds the activity.
    RecordingSink sink;
    FakeScope scope;
    // `a` still holds the run started just above, so the job finds the activity busy.
    FileSearchJob job(Request(u"x", u"/nonexistent"), scope, sink, a);
    EXPECT_FALSE(job.Start());
    EXPECT_EQ(job.Totals().end, FindEnd::Busy);
    EXPECT_TRUE(sink.all.empty());
}

TEST(FileSearchJob, ThreadsGiveTheOutputOfOneThread)
{
    TempTree t;
    // A fixed seed gives the same tree every time.
    std::mt19937 rng(99);
    const char* words[]
        = { "alpha", "beta", "Gamma", "delta", "needle", "Needles", "x_needle", "caf\xc3\xa9", "  " };
    // There are 3000 files. Those with i a multiple of 5 are .c files, which leaves 2400 .txt
    // files, the lower bound checked below. The files are spread over d0 to d6, each with s0 to
    // s12.
    for (int i = 0; i < 3000; ++i) {
        std::string text;
        const int lines = static_cast<int>(rng() % 40);
        for (int l = 0; l < lines; ++l) {
            for (int w = rng() % 8; w > 0; --w)
                text += std::string(words[rng() % std::size(words)]) + " ";
            text += rng() % 4 ? "\n" : "\r\n";
        }
        // Every 97th file gets a binary start. The UTF-16 case applies to every 89th file. No i
        // below 3000 is a multiple of both, since 97 × 89 = 8633.
        if (i % 97 == 0) text = std::string("\0\1binary", 8) + text;
        if (i % 89 == 0) { // UTF-16 with BOM
            std::string u = "\xFF\xFE";
            // Each code unit is written low byte first, matching the little-endian BOM FF FE.
            for (const char16_t c : Utf8ToUtf16(text))
                u += { static_cast<char>(c & 0xFF), static_cast<char>(c >> 8) };
            text = u;
        }
        t.Write(std::string("d") + std::to_string(i % 7) + "/s" + std::to_string(i % 13) + "/f"
                + std::to_string(i) + (i % 5 ? ".txt" : ".c"),
            text);
    }
    FakeScope scope;
    FindRequest requests[] = { Request(u"needle", t.Root16(), u"*.txt; *.c", kScopeSubfolders),
        Request(u"NEEDLE", t.Root16(), u"*.txt", kScopeSubfolders),
        Request(u"needle", t.Root16(), u"*.*", kScopeSubfolders),
        Request(u"e{ta|lta}", t.Root16(), u"*.*", kScopeSubfolders) };
    requests[1].matchCase = true;
    requests[2].wholeWords = true;
    requests[3].regularExpression = true;
    for (const auto& r : requests) {
        FindTotals one, many;
        // A one-thread run is the reference for the four-thread run of the same request.
        const std::string sequential = RunSearch(r, scope, 1, &one);
        const std::string parallel = RunSearch(r, scope, 4, &many);
        EXPECT_EQ(parallel, sequential) << Utf16ToUtf8(r.findText);
        EXPECT_EQ(many.filesInList, one.filesInList);
        EXPECT_GE(one.filesInList, 2400u);
        EXPECT_EQ(many.filesProcessed, one.filesProcessed);
        EXPECT_EQ(many.occurrences, one.occurrences);
    }
}

// Looking for a literal first must not change a single byte of the output: every kind of file the
// fixtures hold, and a generated tree with the cases that could tell (hits at stretch ends of a long
// file, line ends of every kind, text split by a line break, letters beyond ASCII that fold onto
// ASCII ones, code pages), searched by the one-thread run without the literal scan and with it.
TEST(FileSearchJob, LiteralScanGivesTheOutputOfTheFullSearch)
{
    TempTree t;
    // Places the fixture files under fixtures/, next to the generated tree.
    fs::copy(nw::testsupport::EncodingFixturePath(""), t.Root() / "fixtures");
    const std::string lines[] = { "\tpm_suspend(dev); PM_SUSPEND", "#define X_SUSPEND 1\r",
        "A_SUS\rPEND B_SUSPEND", "x_SUSPEND", "_SUS", "PEND", "nothing here at all", "  caf\xc3\xa9 au lait",
        "\xe2\x84\xaa"
        "elvin alone",
        "m\xc5\xbf"
        "tard alone",
        "KELVIN Mustard", "Kelvin kelvin", "mutex_lock_nested(a);", "Mutex_Lock_Nested(b)",
        "  err = mutex_lock(&x); eta elta", "abc and xyz", "_SUSPEND\t", "x_SUSPEND  xyz", "M\xc3\x9cSTARD",
        "" };
    // Builds n lines chosen at random. Four in five lines end with `end`, and the rest end with
    // "\r\n".
    const auto text = [&](std::mt19937& rng, int n, const char* end) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += lines[rng() % std::size(lines)] + std::string(rng() % 5 ? end : "\r\n");
        return out;
    };
    std::mt19937 rng(2718);
    // There are 120 files, with file i holding 1 + 3i lines, spread over d0 to d4.
    for (int i = 0; i < 120; ++i)
        t.Write(
            "gen/d" + std::to_string(i % 5) + "/f" + std::to_string(i) + ".c", text(rng, 1 + i * 3, "\n"));
    // Longer than one stretch of the scan, with hits on both sides of where it ends.
    t.Write("gen/long.c", text(rng, 70000, "\n"));
    // The last line has no line end.
    t.Write("gen/no-final-end.c", "A_SUSPEND\nB_SUSPEND");
    t.Write("gen/ansi.txt", "caf\xe9 M\xfcSTARD_SUSPEND\r\nKelvin \xe9_suspend\n"); // Windows-1252
    std::string utf16 = "\xFF\xFE";
    // 300 random lines are converted to UTF-16 and stored little-endian after the BOM.
    for (const char16_t c : Utf8ToUtf16(text(rng, 300, "\r\n")))
        utf16 += { static_cast<char>(c & 0xFF), static_cast<char>(c >> 8) };
    t.Write("gen/utf16.txt", utf16);
    // An 11-byte file that starts with "\0\1".
    t.Write("gen/binary.bin", std::string("\0\1_SUSPEND\n", 11));

    struct Case {
        const char16_t* what;
        bool regex, matchCase;
    };
    const Case cases[] = {
        { u"[A-Z]+_SUSPEND", true, true },
        { u"[a-z]+_suspend", true, false },
        { u"_SUSPEND\\s*x", true, true }, // a match may run past its line
        { u"SUS.PEND", true, false }, // "." takes the line break
        { u"kelvin", true, false }, // "k" matches the Kelvin sign ...
        { u"mustard", true, false }, // ... and "s" the long s
        { u"caf\u00e9.", true, false }, // no case, beyond ASCII: only "caf" steers
        { u"caf\u00e9 ", true, true },
        { u"e{{ta}|{lta}}", true, true }, // one of two literals
        { u"^abc.*xyz$", true, true },
        { u"\\w+_lock\\(", true, false },
        { u"M\u00fcstard", true, false },
        { u"KELVIN", false, false }, // text without case in UTF-8 files
        { u"mutex_lock", false, false },
        { u"caf\u00e9", false, false },
    };
    FakeScope scope;
    for (const auto& c : cases) {
        // Each case runs under two ANSI code pages, because ANSI files can read differently under
        // each one.
        for (const auto page : { CodePage::Windows1252, CodePage::Windows1251 }) {
            FindRequest r = Request(c.what, t.Root16(), u"*.*", kScopeSubfolders);
            r.regularExpression = c.regex;
            r.matchCase = c.matchCase;
            r.ansiPage = page;
            FindTotals full, scanned;
            // The reference run uses one thread and no prefilter. The compared run uses two
            // threads with the prefilter.
            const std::string expected = RunSearch(r, scope, 1, &full, false);
            EXPECT_EQ(RunSearch(r, scope, 2, &scanned, true), expected) << Utf16ToUtf8(c.what);
            EXPECT_GT(full.occurrences, 0u) << Utf16ToUtf8(c.what) << ": nothing found proves nothing";
        }
    }
}

TEST(FileSearchJob, NonRegularFilesAndLoopsDoNotHangTheRun)
{
    TempTree t;
    t.Write("sub/a.txt", "needle\n");
    // A named pipe matches *.txt and is listed.
    ASSERT_EQ(mkfifo((t.Root() / "sub/pipe.txt").c_str(), 0600), 0);
    fs::create_symlink(t.Root() / "nowhere", t.Root() / "sub/gone.txt");
    // The link points back at the root. Following it would find sub/a.txt again and add hits.
    fs::create_directory_symlink("..", t.Root() / "sub/loop");
    FakeScope scope;
    FindTotals totals;
    const std::string out
        = RunSearch(Request(u"needle", t.Root16(), u"*.txt", kScopeSubfolders), scope, 2, &totals);
    // Only a.txt, pipe.txt and gone.txt are listed, so the loop was not followed. Only a.txt is
    // searched, which gives "1 of 3".
    EXPECT_EQ(out,
        "Seaching for needle...\r\n\r\n" + t.Root().string() + "/sub/a.txt(1,1): needle\r\n"
            + "\r\n1 of 3 files processed, 1 occurrences have been found, output consumed T sec.\r\n");
}

struct FolderCase {
    std::u16string_view field;
    std::vector<std::u16string> expected;
};
TEST(SplitFolderList, TrailingSeparatorsGoBeforeDuplicatesAreDropped)
{
    // "/a/./b" and "/a/b" count as the same folder, and the spelling that comes first is kept.
    // "//" reduces to "/", and empty tokens are dropped.
    const FolderCase cases[] = {
        { u"/web/; /web", { u"/web" } }, { u"C:\\web\\; C:\\web", { u"C:\\web" } }, { u"/", { u"/" } },
        { u"//", { u"/" } }, { u" / ", { u"/" } }, { u"a; ;b,", { u"a", u"b" } },
        { u"./x/", { u"./x" } }, // a relative folder is not a mask: no "*" in front
        { u"/a/./b; /a/b", { u"/a/./b" } },
        { u"/Web; /web", { u"/Web", u"/web" } }, // folder names keep their case on this platform
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitFolderList(c.field), c.expected) << Utf16ToUtf8(c.field);
    // The blank before ";" stays with its token, while the blanks at both ends of the field go.
    EXPECT_EQ(SplitMaskList(u"  *.htm ;*.css  "), (std::vector<std::u16string> { u"*.htm ", u"*.css" }));
    EXPECT_TRUE(SplitMaskList(u";, ;").size() == 1); // a blank token trims to an empty mask
}

TEST(Output, HitLinesAndTheSummaryUseTheMessageFormats)
{
    std::u16string line;
    AppendHitLine(line, u"/w/a.htm", 12, 3, u"<p>");
    EXPECT_EQ(line, FormatPrintf(kHitLineFormat, { u"/w/a.htm", 12, 3, u"<p>" }));
    line.clear();
    // The largest 32-bit line number is passed to the format as a long long, so it prints as
    // 4294967295.
    AppendHitLine(line, u"", 4294967295u, 0, u"");
    EXPECT_EQ(line, FormatPrintf(kHitLineFormat, { u"", 4294967295ll, 0, u"" }));

    FindTotals totals;
    totals.filesProcessed = 2;
    totals.filesInList = 3;
    totals.occurrences = 3;
    // Five decimals round 0.1234567 to 0.12346.
    totals.seconds = 0.1234567;
    EXPECT_EQ(FormatSummary(totals),
        u"\r\n2 of 3 files processed, 3 occurrences have been found, output consumed 0.12346 sec.\r\n");
}

TEST(ScanFolder, EntriesComeInUpperCaseNameOrderWithSubfoldersInPlace)
{
    TempTree t;
    for (const char* f :
        { "b.txt", "A.txt", "_x.txt", "c/z.txt", "c/a.txt", "C.txt", "d.htm", ".hidden.txt" })
        t.Write(f, "");
    std::vector<std::string> seen;
    // Receives files in batches. Cutting off the root's length leaves paths such as "/c/a.txt".
    const auto found = [&](std::vector<ListedFile>&& files) {
        for (auto& f : files)
            seen.push_back(Utf16ToUtf8(f.displayPath).substr(t.Root().string().size()));
    };
    EXPECT_TRUE(ScanFolder(t.Root16(), { u"*.txt" }, true, {}, found));
    // Upper-cased names: ".HIDDEN.TXT" < "A.TXT" < "B.TXT" < "C" (folder) < "C.TXT" < "_X.TXT".
    EXPECT_EQ(seen,
        (std::vector<std::string> {
            "/.hidden.txt", "/A.txt", "/b.txt", "/c/a.txt", "/c/z.txt", "/C.txt", "/_x.txt" }));
    seen.clear();
    // Without subfolders, c/a.txt and c/z.txt are left out and d.htm fails the mask, which leaves
    // 5 files.
    EXPECT_TRUE(ScanFolder(t.Root16(), { u"*.txt" }, false, {}, found));
    EXPECT_EQ(seen.size(), 5u);
    // A cancel request stops the scan and says so.
    EXPECT_FALSE(ScanFolder(
        t.Root16(), { u"*" }, true, [] { return true; }, found));
}

TEST(ScanFolder, TheRootFolderIsScannedAsRoot)
{
    std::vector<std::string> seen;
    EXPECT_TRUE(ScanFolder(u"/", { u"*" }, false, {}, [&](std::vector<ListedFile>&& files) {
        for (auto& f : files)
            seen.push_back(f.path);
    }));
    // Counts the entries of "/" that are not directories. A link to a folder is treated as a
    // folder here.
    std::size_t expected = 0;
    for (const auto& e : fs::directory_iterator("/"))
        expected += !fs::is_directory(e.path());
    EXPECT_EQ(seen.size(), expected);
    for (const auto& p : seen) {
        EXPECT_TRUE(p.starts_with("/")) << p;
        // The root's own slash is not doubled when names are joined to it.
        EXPECT_FALSE(p.starts_with("//")) << p;
    }
}

} // namespace
