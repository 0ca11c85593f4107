// Test helpers for the workspace core: byte images, a private folder, a scripted ask port and a host
// that keeps its documents in a list.
#pragma once

#include "documents/core/DocumentPath.h"
#include "workspace/core/WorkspaceController.h"
#include "workspace/core/WorkspaceHost.h"
#include "workspace/core/WorkspaceStrings.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace nw::workspace::test
{

namespace fs = std::filesystem;
using ByteVec = std::vector<std::uint8_t>;

// Reads the text two hex digits at a time and skips every other character, so "FF FE" and "fffe"
// give the same two bytes; a lone last digit is dropped because it stays in high and is never
// pushed.
inline ByteVec Hex(std::string_view hex)
{
    ByteVec bytes;
    int high = -1;
    for (const char c : hex) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) continue;
        // Digits count from '0'; letters are lowered first, so 'B' and 'b' both give 11.
        const int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
        if (high < 0) {
            high = v;
        } else {
            // High digit times 16 plus low digit: "7F" gives 7 * 16 + 15 = 127.
            bytes.push_back(static_cast<std::uint8_t>(high * 16 + v));
            high = -1;
        }
    }
    return bytes;
}

// Joins the parts in the order given; an empty list gives an empty vector.
inline ByteVec Cat(std::initializer_list<ByteVec> parts)
{
    ByteVec all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Copies each character as one byte, with no terminator.
inline ByteVec Ascii(std::string_view text)
{
    return ByteVec(text.begin(), text.end());
}

// A short Unicode archive string: marker, one length byte, the units.
inline ByteVec Str(std::u16string_view text)
{
    // Builds the marker, then the length, then each unit; u"ab" gives the marker, 02, 61 00, 62
    // 00.
    ByteVec bytes = Hex("FF FE FF");
    // The unit count is cut to one byte, so this form only holds strings shorter than 256 units;
    // 256 would be written as 0.
    bytes.push_back(static_cast<std::uint8_t>(text.size()));
    for (const char16_t u : text) {
        bytes.push_back(static_cast<std::uint8_t>(u));
        bytes.push_back(static_cast<std::uint8_t>(u >> 8));
    }
    return bytes;
}

// Little-endian: 0x12345678 gives 78 56 34 12.
inline ByteVec DWord(std::uint32_t v)
{
    return { static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
        static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24) };
}

// Reads the whole file in binary mode; a file that cannot be opened yields an empty string.
inline std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Truncates any earlier content and writes the bytes unchanged, with no newline translation.
inline void Put(const fs::path& p, std::string_view bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void PutBytes(const fs::path& p, const ByteVec& bytes)
{
    // Views the byte buffer as chars so the same writer serves both text and byte images.
    Put(p, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// A local workspace entry; the view is filled in the order selection start, selection end, wrap,
// bookmarks, and by default it has an empty selection at 0, kKeepWordWrap and no bookmarks.
inline CPersistFileInfo Entry(std::u16string path, std::int32_t selStart = 0, std::int32_t selEnd = 0,
    std::int32_t wrap = kKeepWordWrap, std::vector<std::uint32_t> bookmarks = {})
{
    CPersistFileInfo entry;
    entry.path = std::move(path);
    entry.view = { selStart, selEnd, wrap, std::move(bookmarks) };
    return entry;
}

// A remote entry keeps the local copy in path and the address in remoteUrl, and is marked with
// kRemoteEntry.
inline CPersistFileInfo RemoteEntry(std::u16string url, std::u16string local)
{
    CPersistFileInfo entry;
    entry.path = std::move(local);
    entry.remoteUrl = std::move(url);
    entry.remote = kRemoteEntry;
    return entry;
}

// Converts a path the way the documents code does, so expected texts match what the controller
// writes.
inline std::u16string Text(const fs::path& p)
{
    return documents::PathToText(p);
}

// Answers questions from a script by question number; a question without a scripted answer fails the
// test. Every question, error and dialog is logged.
class ScriptedAsk final : public IWorkspaceAsk
{
public:
    // Answers are appended per question id, so a question asked twice gets its scripted answers in
    // order, and repeated calls lengthen the queue.
    void Script(StrId id, std::initializer_list<Answer> answers)
    {
        for (const auto a : answers)
            m_answers[id.value].push_back(a);
    }
    // Queues one result per file dialog, nullopt included; results are handed out first in, first
    // out.
    void ScriptFile(std::optional<fs::path> file) { m_files.push_back(std::move(file)); }
    void ScriptPick(std::optional<std::vector<std::size_t>> pick) { m_picks.push_back(std::move(pick)); }
    // The check box's state after the next check-box question.
    void ScriptCheckBox(bool keepAsking) { m_checkBoxes.push_back(keepAsking); }

    // The question is logged before the script is checked, so asked also lists unscripted
    // questions, which fail the test and get Cancel.
    Answer Ask(const WorkspaceQuestion& question) override
    {
        asked.push_back(question);
        // operator[] makes an empty queue for an id never scripted; ExpectAllUsed then finds it
        // empty.
        auto& queue = m_answers[question.id.value];
        if (queue.empty()) {
            ADD_FAILURE() << "unscripted question " << question.id.value;
            return Answer::Cancel;
        }
        const Answer a = queue.front();
        queue.pop_front();
        return a;
    }
    // Takes its answer from the same queue as Ask; checked is only written when a check-box state
    // was scripted, so otherwise the caller's value stays.
    Answer AskWithCheckBox(
        const WorkspaceQuestion& question, std::u16string_view checkBoxText, bool& checked) override
    {
        checkBoxTexts.emplace_back(checkBoxText);
        const Answer a = Ask(question);
        if (!m_checkBoxes.empty()) {
            checked = m_checkBoxes.front();
            m_checkBoxes.pop_front();
        }
        return a;
    }
    // The mode is logged even when no answer is scripted; then the test fails and nullopt comes
    // back.
    std::optional<fs::path> ChooseWorkspaceFile(FileDialogMode mode) override
    {
        dialogs.push_back(mode);
        if (m_files.empty()) {
            ADD_FAILURE() << "unscripted file dialog";
            return std::nullopt;
        }
        auto f = m_files.front();
        m_files.pop_front();
        return f;
    }
    void ReportError(std::u16string_view text) override { errors.emplace_back(text); }
    // pickItems holds only the list of the latest pick dialog, while every caption is kept.
    std::optional<std::vector<std::size_t>> PickFiles(
        std::u16string_view caption, std::span<const std::u16string> items) override
    {
        pickCaptions.emplace_back(caption);
        pickItems.assign(items.begin(), items.end());
        if (m_picks.empty()) {
            ADD_FAILURE() << "unscripted pick dialog";
            return std::nullopt;
        }
        auto p = m_picks.front();
        m_picks.pop_front();
        return p;
    }

    // The ids of all questions in the order they were asked.
    [[nodiscard]] std::vector<std::int32_t> AskedIds() const
    {
        std::vector<std::int32_t> ids;
        for (const auto& q : asked)
            ids.push_back(q.id.value);
        return ids;
    }
    // Checks that every scripted answer, file result and pick was used; check-box states are not
    // checked.
    void ExpectAllUsed() const
    {
        for (const auto& [id, queue] : m_answers)
            EXPECT_TRUE(queue.empty()) << "answer left for " << id;
        EXPECT_TRUE(m_files.empty()) << "file dialog answer left";
        EXPECT_TRUE(m_picks.empty()) << "pick answer left";
    }

    // Public logs the tests read after the code under test has run.
    std::vector<WorkspaceQuestion> asked;
    std::vector<std::u16string> checkBoxTexts;
    std::vector<FileDialogMode> dialogs;
    std::vector<std::u16string> errors;
    std::vector<std::u16string> pickCaptions;
    std::vector<std::u16string> pickItems;

private:
    // Queues of answers keyed by the question id's value.
    std::map<std::int32_t, std::deque<Answer>> m_answers;
    std::deque<std::optional<fs::path>> m_files;
    std::deque<std::optional<std::vector<std::size_t>>> m_picks;
    std::deque<bool> m_checkBoxes;
};

// A document of the fake host.
struct FakeDocument {
    // Unique within one host: handles count up from 1.
    DocumentHandle handle;
    fs::path pathName;
    ViewState view; // what its view shows
    std::optional<ViewState> pending; // handed over, waiting for the first activation
    bool placeholder = false; // marked DF_NOT_LOADED
    bool modified = false;
    std::string loadedFrom; // remote documents: the local file loaded
};

// Documents in a list; a local file "opens" when it exists on disk. Events go to the controller as
// the application sends them, and every call is logged.
class FakeHost final : public IWorkspaceHost
{
public:
    // The controller that receives the host's events; while it is null, events are dropped.
    WorkspaceController* events = nullptr;
    std::vector<FakeDocument> documents;
    // Index into documents; Active() gives null when it is past the end.
    std::size_t activeIndex = 0;
    std::vector<std::string> log;
    FrameState layout { u"layout-initial" };
    // What RunSaveQuestions reports; false makes the save questions look refused.
    bool saveQuestionsAccepted = true;
    bool batch = false;
    int batchBegun = 0;
    fs::path projectPath;
    fs::path titlePath;
    bool titleChanged = false;
    int titles = 0;
    bool createFails = false;
    std::vector<std::u16string> output;
    int outputClears = 0;

    // An open document, as if the user had opened it.
    FakeDocument& Add(const fs::path& path, ViewState view = {})
    {
        // Handles count up from 1, so each added document gets its own.
        FakeDocument document;
        document.handle = DocumentHandle { ++m_next };
        document.pathName = path;
        document.view = std::move(view);
        documents.push_back(std::move(document));
        // The new document becomes the active one.
        activeIndex = documents.size() - 1;
        // The returned reference is only good until the next document is added to the vector.
        return documents.back();
    }
    [[nodiscard]] std::vector<std::string> Paths() const
    {
        std::vector<std::string> paths;
        for (const auto& d : documents)
            paths.push_back(d.pathName.string());
        return paths;
    }
    // Linear search; null for a handle that is not, or no longer, in the list.
    FakeDocument* Find(DocumentHandle h)
    {
        for (auto& d : documents)
            if (d.handle == h) return &d;
        return nullptr;
    }
    [[nodiscard]] const FakeDocument* Active() const
    {
        return activeIndex < documents.size() ? &documents[activeIndex] : nullptr;
    }

    bool HasDocuments() const override { return !documents.empty(); }
    bool RunSaveQuestions() override
    {
        log.push_back("save-questions");
        return saveQuestionsAccepted;
    }
    // The list is moved out first, so while the controller handles each close it already sees no
    // documents; each close reports whether the document had a path.
    void CloseAllDocuments() override
    {
        log.push_back("close-all");
        auto closing = std::move(documents);
        // A moved-from vector is only valid, not surely empty, so it is cleared.
        documents.clear();
        for (const auto& d : closing)
            if (events) events->OnDocumentClosed(!d.pathName.empty());
    }
    // Both orders are the list order, and each document reports its pending state when it has one,
    // so a document not yet activated shows the state handed to it.
    std::vector<OpenDocumentInfo> DocumentsInSelectorOrder() const override { return Infos(); }
    std::vector<OpenDocumentInfo> AllEditDocuments() const override { return Infos(); }
    fs::path TopViewDocumentPath() const override
    {
        const auto* active = Active();
        return active ? active->pathName : fs::path();
    }

    // A path already open gives its handle again, with no event; a path that is not a regular file
    // gives an empty handle; otherwise the document is added, made active and announced to the
    // controller.
    DocumentHandle OpenDocument(const fs::path& path) override
    {
        log.push_back("open " + path.string());
        for (auto& d : documents)
            if (d.pathName == path) return d.handle;
        std::error_code ignored;
        if (!fs::is_regular_file(path, ignored)) return {};
        Add(path);
        if (events) events->OnDocumentOpened();
        return documents.back().handle;
    }
    // A handle that is not found is ignored.
    void SetFirstActivationState(DocumentHandle document, const ViewState& state) override
    {
        if (auto* d = Find(document)) d->pending = state;
    }
    // The log line carries " +recent" when asked to add to the recent list; the entry's view waits
    // as the pending state.
    DocumentHandle CreatePlaceholder(
        const fs::path& pathName, bool addToRecent, const CPersistFileInfo& entry) override
    {
        log.push_back(std::string("placeholder ") + pathName.string() + (addToRecent ? " +recent" : ""));
        auto& d = Add(pathName);
        d.placeholder = true;
        d.pending = entry.view;
        return d.handle;
    }
    // Makes an unnamed document; the name only goes to the log, and createFails gives an empty
    // handle.
    DocumentHandle CreateDocumentFor(const fs::path& name) override
    {
        log.push_back("create " + name.string());
        if (createFails) return {};
        return Add(fs::path()).handle;
    }
    // Fails when the file is not a regular file; otherwise the document keeps the file's whole
    // content, so tests can see which local copy was loaded.
    bool LoadDocumentFrom(DocumentHandle document, const fs::path& file) override
    {
        log.push_back("load " + file.string());
        std::error_code ignored;
        if (!fs::is_regular_file(file, ignored)) return false;
        if (auto* d = Find(document)) d->loadedFrom = ReadAll(file);
        return true;
    }
    // Gives the document its final name; it stays a placeholder only when loading failed.
    void FinishRemoteDocument(
        DocumentHandle document, const fs::path& pathName, bool loaded, const CPersistFileInfo&) override
    {
        log.push_back("finish " + pathName.string() + (loaded ? "" : " not-loaded"));
        if (auto* d = Find(document)) {
            d->pathName = pathName;
            d->placeholder = !loaded;
        }
    }
    // Logged only when the handle is found; an unknown handle leaves the active document as it
    // was.
    void ActivateDocument(DocumentHandle document) override
    {
        for (std::size_t i = 0; i < documents.size(); ++i)
            if (documents[i].handle == document) {
                activeIndex = i;
                log.push_back("activate " + documents[i].pathName.string());
            }
    }
    // Logs one "close" for each handle asked for, found or not, and sends no event to the
    // controller.
    void CloseDocuments(std::span<const DocumentHandle> closing) override
    {
        for (const auto h : closing) {
            std::erase_if(documents, [h](const FakeDocument& d) { return d.handle == h; });
            log.push_back("close");
        }
    }
    // Logged so tests can check that lock and unlock pair up around the work.
    void LockWindowUpdates(bool locked) override { log.push_back(locked ? "lock" : "unlock"); }
    // Counts clears so tests can see the output was reset before new lines came.
    void ClearOutput() override
    {
        ++outputClears;
        output.clear();
    }
    void AppendOutputLine(std::u16string_view line) override { output.emplace_back(line); }
    // What Capture returns and what Apply replaces is the same field, so a saved layout can be
    // seen coming back.
    FrameState CaptureFrameState() override { return layout; }
    void ApplyFrameState(const FrameState& state) override
    {
        log.push_back("layout");
        layout = state;
    }
    // Counts how often a batch began; EndBatch only lowers the flag that IsBatchLoading reports.
    void BeginBatch() override
    {
        batch = true;
        ++batchBegun;
    }
    void EndBatch() override { batch = false; }
    bool IsBatchLoading() const override { return batch; }
    void SetWaitCursor(bool on) override { log.push_back(on ? "wait" : "unwait"); }
    fs::path OpenProjectPath() const override { return projectPath; }
    // Keeps the last title and counts how many times it was set.
    void SetMainTitle(const fs::path& shownPath, bool changed) override
    {
        titlePath = shownPath;
        titleChanged = changed;
        ++titles;
    }

private:
    // The pending state wins over the shown view, as in the selector order above.
    std::vector<OpenDocumentInfo> Infos() const
    {
        std::vector<OpenDocumentInfo> infos;
        for (const auto& d : documents)
            infos.push_back({ d.pathName, d.pending.value_or(d.view) });
        return infos;
    }
    // Last handle value given out; 0 is never used for a document.
    std::uintptr_t m_next = 0;
};

// A fresh folder per test.
class WorkspaceFolderTest : public testing::Test
{
protected:
    // mkdtemp replaces the X's to make a new, unique folder in place; writing through data() is
    // allowed since C++17, and a null result stops the test in setup.
    void SetUp() override
    {
        std::string templ = (fs::temp_directory_path() / "nw-wsp-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        m_root = templ;
    }
    // Uses the error_code form so tearing down never throws, even when the folder is already gone.
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    // A file with some text, as a document on disk.
    fs::path File(const std::string& name, std::string_view text = "text")
    {
        // Parent folders are made, so a name such as "a/b.txt" works; an existing file is
        // overwritten.
        const fs::path p = m_root / name;
        fs::create_directories(p.parent_path());
        Put(p, text);
        return p;
    }
    fs::path m_root;
};

} // namespace nw::workspace::test
