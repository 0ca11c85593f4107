// Applying a record: local files and placeholders, the failure question, remote entries with and
// without the FTP library, and fitting stored view states to the text.
#include "workspace/core/WorkspaceApply.h"

#include "WorkspaceTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace nw::workspace::test
{
namespace
{

// The FTP library as the apply sees it: addresses map to local copies; a download writes the
// address's remote text there unless an error is scripted.
class FakeRemote final : public IRemoteWorkspaceFiles
{
public:
    // Maps each address to where its local copy lives and the two flags passed on to the apply. An
    // address missing from this map cannot be resolved.
    std::map<std::u16string, RemoteMirror> mirrors;
    // The text a successful download writes into the copy. An address with no entry here gets an
    // empty string through operator[].
    std::map<std::u16string, std::string> remoteText;
    // A scripted error text for an address. When one is present, Download returns it and writes
    // nothing.
    std::map<std::u16string, std::u16string> downloadErrors;
    // Records the order of calls, so tests can check that reset comes before any download and
    // close comes after the last one.
    std::vector<std::string> log;

    void ResetConnectionAttempts() override { log.push_back("reset"); }
    void CloseAllConnections() override { log.push_back("close"); }
    // Returning nullopt stands for an address that no account serves; the apply must turn that
    // entry into a failure.
    std::optional<RemoteMirror> Resolve(std::u16string_view url) override
    {
        const auto it = mirrors.find(std::u16string(url));
        if (it == mirrors.end()) return std::nullopt;
        return it->second;
    }
    // The attempt is logged before the scripted error is checked, so failed downloads are counted
    // too. Success returns nullopt after writing the copy; failure returns the error text.
    std::optional<std::u16string> Download(std::u16string_view url, const fs::path& localPath) override
    {
        log.push_back("download " + localPath.string());
        const std::u16string key(url);
        if (downloadErrors.count(key)) return downloadErrors[key];
        Put(localPath, remoteText[key]);
        return std::nullopt;
    }
};

class ApplyTest : public WorkspaceFolderTest
{
protected:
    // Leaving remote null runs the apply as if the FTP library were not present.
    ApplyOutcome Apply(const CWorkspaceFile& record, IRemoteWorkspaceFiles* remote = nullptr)
    {
        return ApplyWorkspaceRecord(record, host, ask, remote);
    }
    FakeHost host;
    ScriptedAsk ask;
};

TEST_F(ApplyTest, LocalFilesOpenInOrderTheirStateWaitsAndTheActiveOneComesLast)
{
    const fs::path a = File("a.htm"), b = File("b.htm");
    CWorkspaceFile record;
    record.entries = { Entry(Text(a), 0, 5, -1, { 3, 10 }), Entry(Text(b), 7, 7, 1) };
    record.activeFile = Text(a);
    const auto outcome = Apply(record);
    EXPECT_EQ(host.Paths(), (std::vector<std::string> { a.string(), b.string() }));
    EXPECT_EQ(host.documents[0].pending, (ViewState { 0, 5, -1, { 3, 10 } }));
    EXPECT_EQ(host.documents[1].pending, (ViewState { 7, 7, 1, {} }));
    // All opens happen between lock and unlock, in record order. The active file is activated only
    // after every document is open, so later opens cannot take focus from it.
    EXPECT_EQ(host.log,
        (std::vector<std::string> {
            "lock", "open " + a.string(), "open " + b.string(), "activate " + a.string(), "unlock" }));
    EXPECT_EQ(outcome.active, host.documents[0].handle);
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_TRUE(ask.asked.empty());
}

// "A workspace entry for a deleted local file yields a placeholder document and message 370; answering
// Yes closes it."
TEST_F(ApplyTest, DeletedFileBecomesAPlaceholderAndYesClosesIt)
{
    const fs::path a = File("a.htm");
    const fs::path gone = m_root / "gone.htm";
    CWorkspaceFile record;
    record.entries = { Entry(Text(gone), 2, 3), Entry(Text(a)) };
    // The same record is applied once for each answer. Host, log and questions are reset at the
    // top of each pass so both answers start from the same state.
    for (const Answer answer : { Answer::No, Answer::Yes }) {
        host.documents.clear();
        host.log.clear();
        ask.asked.clear();
        ask.Script(str::FilesNotLoaded, { answer });
        const auto outcome = Apply(record);
        EXPECT_EQ(outcome.failures, (std::vector<std::u16string> { Text(gone) }));
        ASSERT_EQ(ask.asked.size(), 1u);
        EXPECT_EQ(ask.asked[0].icon, AskIcon::Warning);
        EXPECT_NE(
            ask.asked[0].text.find(u"could not be loaded:\n\n" + Text(gone) + u"\n\nRemove these files"),
            std::u16string::npos);
        EXPECT_NE(std::find(host.log.begin(), host.log.end(), "placeholder " + gone.string() + " +recent"),
            host.log.end());
        EXPECT_EQ(outcome.placeholdersClosed, answer == Answer::Yes);
        if (answer == Answer::Yes) {
            EXPECT_EQ(host.Paths(), (std::vector<std::string> { a.string() }));
        } else {
            // Kept, read-only, and saved back into the workspace with the state it came with.
            ASSERT_EQ(host.documents.size(), 2u);
            EXPECT_TRUE(host.documents[0].placeholder);
            // A kept placeholder holds the entry's stored state {2, 3, -1, {}}, so saving the
            // workspace writes the entry back unchanged.
            EXPECT_EQ(host.DocumentsInSelectorOrder()[0].view, (ViewState { 2, 3, -1, {} }));
        }
    }
}

TEST_F(ApplyTest, FailuresAreListedOnePerLine)
{
    const std::u16string failures[] = { u"/w/gone.htm", u"ftp://h/x.htm" };
    // The message is a fixed header, a blank line, one failed path per line, another blank line,
    // and then the question.
    const auto text = FailedFilesMessage(failures);
    EXPECT_TRUE(text.starts_with(u"The following workspace file(s) could not be "
                                 u"loaded:\n\n/w/gone.htm\nftp://h/x.htm\n\nRemove these"));
}

// ".nbw" and ".nbpt" entries and an empty path are skipped without being counted as failures. The
// two files are created first, so they are skipped for what they are, not because they are
// missing.
TEST_F(ApplyTest, ProjectWorkspaceAndEmptyEntriesAreSkipped)
{
    const fs::path a = File("a.htm");
    File("inner.nbw");
    File("site.nbpt");
    CWorkspaceFile record;
    record.entries = { Entry(Text(m_root / "inner.nbw")), Entry(u""), Entry(Text(m_root / "site.nbpt")),
        Entry(Text(a)) };
    const auto outcome = Apply(record);
    EXPECT_EQ(host.Paths(), (std::vector<std::string> { a.string() }));
    EXPECT_TRUE(outcome.failures.empty());
}

// Without the remote interface, each remote entry becomes a placeholder whose path name is the
// address and the mirror path joined by "?".
TEST_F(ApplyTest, WithoutTheFtpLibraryRemoteEntriesArePlaceholdersWithAReason)
{
    CWorkspaceFile record;
    record.entries
        = { RemoteEntry(u"ftp://h/a.htm", u"/m/a.htm"), RemoteEntry(u"ftp://h/b.htm", u"/m/b.htm") };
    ask.Script(str::FilesNotLoaded, { Answer::No });
    const auto outcome = Apply(record);
    EXPECT_EQ(outcome.failures, (std::vector<std::u16string> { u"ftp://h/a.htm", u"ftp://h/b.htm" }));
    EXPECT_EQ(
        host.Paths(), (std::vector<std::string> { "ftp://h/a.htm?/m/a.htm", "ftp://h/b.htm?/m/b.htm" }));
    // Not added to the recent-file list; the output pane is cleared once, then one line each.
    EXPECT_NE(
        std::find(host.log.begin(), host.log.end(), "placeholder ftp://h/a.htm?/m/a.htm"), host.log.end());
    // The output pane is cleared once for the whole apply, not once per failed entry.
    EXPECT_EQ(host.outputClears, 1);
    ASSERT_EQ(host.output.size(), 2u);
    EXPECT_EQ(host.output[0].substr(0, 15), u"ftp://h/a.htm: ");
}

class RemoteApplyTest : public ApplyTest
{
protected:
    void SetUp() override
    {
        // The base setup runs first so that m_root exists before the two subfolders are made;
        // copies placed by Serve then have existing parent folders.
        ApplyTest::SetUp();
        fs::create_directories(m_root / "mirror");
        fs::create_directories(m_root / "tmp");
    }
    // An address served by an account with a local folder, its copy at mirror/<name>.
    fs::path Serve(
        const std::u16string& url, const std::string& name, bool localFolder = true, bool inTemp = false)
    {
        // inTemp chooses the tmp folder instead of mirror. localFolder and inTemp are stored with
        // the copy as the mirror's second and third fields.
        const fs::path copy = m_root / (inTemp ? "tmp" : "mirror") / name;
        remote.mirrors[url] = { copy, localFolder, inTemp };
        // The remote text differs from the "local <name>" written by some tests, so loadedFrom
        // shows whether a document came from a download or from an existing copy.
        remote.remoteText[url] = "remote " + name;
        return copy;
    }
    CWorkspaceFile Record(std::initializer_list<std::u16string> urls)
    {
        // Every entry has an empty mirror path, so the apply must get each copy's place from
        // Resolve.
        CWorkspaceFile record;
        for (const auto& url : urls)
            record.entries.push_back(RemoteEntry(url, u""));
        return record;
    }
    FakeRemote remote;
};

TEST_F(RemoteApplyTest, NoLocalCopyDownloadsWithoutAsking)
{
    const fs::path copy = Serve(u"ftp://h/a.htm", "a.htm");
    const auto outcome = Apply(Record({ u"ftp://h/a.htm" }), &remote);
    EXPECT_TRUE(outcome.failures.empty());
    // With no existing copy there is exactly one download between reset and close, and no question
    // is asked.
    EXPECT_EQ(remote.log, (std::vector<std::string> { "reset", "download " + copy.string(), "close" }));
    ASSERT_EQ(host.documents.size(), 1u);
    EXPECT_EQ(host.documents[0].loadedFrom, "remote a.htm");
    // The document's path name joins the address and the local copy's path with "?".
    EXPECT_EQ(host.documents[0].pathName, "ftp://h/a.htm?" + copy.string());
    EXPECT_FALSE(host.documents[0].placeholder);
}

// An existing copy outside the temporary folder is replaced only when the user says so; clearing the
// check box repeats that answer for the rest of the workspace.
TEST_F(RemoteApplyTest, ExistingCopyAsks371AndTheCheckBoxRepeatsTheAnswer)
{
    const fs::path a = Serve(u"ftp://h/a.htm", "a.htm"), b = Serve(u"ftp://h/b.htm", "b.htm"),
                   c = Serve(u"ftp://h/c.htm", "c.htm");
    for (const auto& p : { a, b, c })
        Put(p, "local " + p.filename().string());
    // The first question is answered No with the box left ticked, so a is kept and the question
    // comes again for b. That answer is Yes with the box cleared, so b is replaced and c is
    // replaced without asking. Three files therefore give only two questions.
    ask.Script(str::ReplaceMirror, { Answer::No, Answer::Yes });
    ask.ScriptCheckBox(true);
    ask.ScriptCheckBox(false);

    Apply(Record({ u"ftp://h/a.htm", u"ftp://h/b.htm", u"ftp://h/c.htm" }), &remote);
    ASSERT_EQ(ask.asked.size(), 2u);
    EXPECT_EQ(ask.asked[0].text,
        u"The file\n\"" + Text(a)
            + u"\"\nalready exists. Do you want to replace it with a copy existing at the remote "
              u"location?");
    EXPECT_EQ(ask.checkBoxTexts[0],
        u"Ask me every time an existing file is about to be overwritten while opening this workspace");
    EXPECT_EQ(host.documents[0].loadedFrom, "local a.htm");
    EXPECT_EQ(host.documents[1].loadedFrom, "remote b.htm");
    EXPECT_EQ(host.documents[2].loadedFrom, "remote c.htm");
    ask.ExpectAllUsed();
}

// Both copies sit in tmp. One has the localFolder flag set and one does not, and neither raises a
// question, so the temporary folder alone decides.
TEST_F(RemoteApplyTest, CopiesInTheTemporaryFolderAreReplacedWithoutAsking)
{
    const fs::path kept = Serve(u"ftp://h/a.htm", "a.htm", true, true);
    const fs::path stale = Serve(u"ftp://h/b.htm", "b.htm", false, true);
    Put(kept, "old a");
    Put(stale, "old b");
    Apply(Record({ u"ftp://h/a.htm", u"ftp://h/b.htm" }), &remote);
    EXPECT_TRUE(ask.asked.empty());
    EXPECT_EQ(host.documents[0].loadedFrom, "remote a.htm");
    EXPECT_EQ(host.documents[1].loadedFrom, "remote b.htm");
}

TEST_F(RemoteApplyTest, FailuresBecomeNotLoadedDocumentsWithTheirReasonsInTheOutput)
{
    Serve(u"ftp://h/down.htm", "down.htm");
    remote.downloadErrors[u"ftp://h/down.htm"] = u"550 No such file";
    Serve(u"ftp://h/other.htm", "other.htm");
    remote.downloadErrors[u"ftp://h/other.htm"] = u"421 Too many users";
    // The copy path climbs two levels out of the mirror folder, ending beside m_root. The test
    // expects no file there and only two downloads, so this entry fails before any download
    // starts.
    remote.mirrors[u"ftp://h/escape.htm"] = { m_root / "mirror" / ".." / ".." / "victim", true, false };
    const fs::path victim = m_root.parent_path() / "victim";
    ask.Script(str::FilesNotLoaded, { Answer::No });

    const auto outcome = Apply(
        Record({ u"ftp://h/down.htm", u"ftp://h/unknown.htm", u"ftp://h/other.htm", u"ftp://h/escape.htm" }),
        &remote);
    EXPECT_EQ(outcome.failures,
        (std::vector<std::u16string> {
            u"ftp://h/down.htm", u"ftp://h/unknown.htm", u"ftp://h/other.htm", u"ftp://h/escape.htm" }));
    // Every kind of failure still leaves a placeholder document, one for each of the four entries.
    EXPECT_EQ(outcome.placeholders.size(), 4u);
    EXPECT_TRUE(std::all_of(
        host.documents.begin(), host.documents.end(), [](const auto& d) { return d.placeholder; }));
    EXPECT_EQ(host.outputClears, 1);
    ASSERT_EQ(host.output.size(), 3u);
    EXPECT_EQ(host.output[0], u"550 No such file");
    EXPECT_EQ(host.output[1], u"421 Too many users");
    EXPECT_FALSE(fs::exists(victim));
    // Only the two addresses that resolve inside the mirror folder reach Download. The unknown
    // address and the one that leaves the folder never do.
    EXPECT_EQ(std::count_if(remote.log.begin(), remote.log.end(),
                  [](const std::string& l) { return l.starts_with("download"); }),
        2);
}

TEST_F(RemoteApplyTest, NoDocumentForTheEntryStillCountsAsAFailure)
{
    Serve(u"ftp://h/a.htm", "a.htm");
    // The host cannot create any document, so the entry cannot even become a placeholder. It is
    // still reported so the user hears about it.
    host.createFails = true;
    ask.Script(str::FilesNotLoaded, { Answer::Yes });
    const auto outcome = Apply(Record({ u"ftp://h/a.htm" }), &remote);
    EXPECT_EQ(outcome.failures, (std::vector<std::u16string> { u"ftp://h/a.htm" }));
    EXPECT_TRUE(outcome.placeholders.empty());
    EXPECT_TRUE(host.documents.empty());
}

// A file may have changed since the record was taken.
TEST(ClampViewState, HoldsTheSelectionToTheTextAndDropsLostBookmarks)
{
    // Second case: selection 90 to 120 on a text of 50 becomes 50 to 50, and with 10 lines only
    // bookmark 9 is kept. Third case: a negative start becomes 0. Fourth case: a text of length 0
    // with 0 lines keeps no bookmark, not even 0.
    const struct {
        ViewState stored;
        std::int32_t length;
        std::uint32_t lines;
        ViewState expected;
    } cases[] = {
        { { 2, 6, 1, { 0, 3 } }, 100, 10, { 2, 6, 1, { 0, 3 } } },
        { { 90, 120, -1, { 9, 10, 400 } }, 50, 10, { 50, 50, -1, { 9 } } },
        { { -5, 3, 0, {} }, 10, 1, { 0, 3, 0, {} } },
        { { 4, 4, 0, { 0 } }, 0, 0, { 0, 0, 0, {} } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClampViewState(c.stored, c.length, c.lines), c.expected);
}

} // namespace
} // namespace nw::workspace::test
