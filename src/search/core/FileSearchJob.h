// One Find in Files run: collecting the files of the five scopes, searching them on worker threads,
// and writing the output in list order through a sink, exactly as a search of one file after
// another would.
#pragma once

#include "base/core/CodePages.h"
#include "base/core/OutputTool.h"
#include "search/core/FindInFilesSettings.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nw::search
{

// The process-wide state behind the "search-idle" flag, with cancelling kept apart from idling so
// a run that is still winding down is never mistaken for none: while it is not idle, choosing Find
// in Files only asks the run to stop.
class SearchActivity
{
public:
    // Idle -> running; false (and nothing changes) when a run is already active.
    [[nodiscard]] bool TryStart() noexcept;
    // Running -> cancel requested; nothing when idle. Safe from any thread and from a signal handler.
    void RequestCancel() noexcept;
    void Finish() noexcept;
    [[nodiscard]] bool IsIdle() const noexcept { return m_state.load() == kIdle; }
    [[nodiscard]] bool CancelRequested() const noexcept
    {
        return m_state.load(std::memory_order_relaxed) == kCancel;
    }

private:
    static constexpr int kIdle = 0, kRunning = 1, kCancel = 2;
    std::atomic<int> m_state { kIdle };
};

// What one run looks for and where: the record's fields, the ANSI code page of the system.
struct FindRequest {
    std::u16string findText;
    std::u16string fileTypes = u"*.*";
    std::u16string folders;
    std::uint32_t scope = 0;
    bool matchCase = false;
    bool wholeWords = false;
    bool regularExpression = false;
    CodePage ansiPage = kDefaultAnsiCodePage;

    [[nodiscard]] static FindRequest From(const FindInFilesSettings& settings, CodePage ansiPage);
};

struct OpenDocumentInfo {
    std::u16string title;
    std::u16string pathName; // empty for a document that was never saved
};

// What the rest of the editor contributes to a run. The job asks once, on the thread that calls
// Start, before any worker runs, so an implementation may touch the window's models freely.
class IFindScopeSource
{
public:
    virtual ~IFindScopeSource() = default;
    // Saves the modified open documents and the open project (the Save All command, modified only).
    virtual void SaveModifiedDocuments() { }
    // Every open document of every document template, in the templates' order.
    [[nodiscard]] virtual std::vector<OpenDocumentInfo> OpenDocuments() const { return {}; }
    [[nodiscard]] virtual std::optional<OpenDocumentInfo> ActiveDocument() const { return std::nullopt; }
    // The open project's files whose names match one of the masks; nothing when no project is open.
    [[nodiscard]] virtual std::optional<std::vector<std::u16string>> ProjectFiles(
        std::span<const std::u16string> masks) const
    {
        (void)masks;
        return std::nullopt;
    }
};

// Where the output goes: the output pane in the program, standard output in nimbra-cli. Append
// gets the text in batches of up to eight pieces (a piece is one message or one hit line). Calls
// come from the job's threads (or from the caller of Start for a run that ends at once), one at a
// time, never concurrently.
class IFindOutputSink
{
public:
    virtual ~IFindOutputSink() = default;
    virtual void Append(std::u16string_view text) = 0;
};

// How a run ended.
enum class FindEnd : std::int32_t {
    Completed = 0,
    Cancelled = 1,
    PatternInvalid = 2, // 337 or 336; nothing was searched
    NoMask = 3, // 327
    NoFiles = 4, // 332
    Busy = 5, // another run was active; nothing happened
};

struct FindTotals {
    FindEnd end = FindEnd::Completed;
    std::uint32_t filesInList = 0;
    std::uint32_t filesProcessed = 0;
    std::uint32_t occurrences = 0;
    double seconds = 0;
};

// Reported after the output of each file, in list order, from the thread that wrote it.
struct FindProgress {
    std::u16string_view path;
    std::size_t filesDone = 0; // files whose output is written
    std::size_t filesListed = 0; // the list so far (it may still grow while folders are scanned)
};

struct FindOptions {
    unsigned threads = 0; // searcher threads; 0 takes the machine's core count
    bool literalPrefilter = true; // see SearchOptions; off only to compare outputs
    std::function<void(const FindProgress&)> progress;
    // Called once when the run has ended and all output is written, from the thread that ended it.
    std::function<void(const FindTotals&)> finished;
};

class FileSearchJob
{
public:
    FileSearchJob(FindRequest request, IFindScopeSource& scope, IFindOutputSink& sink,
        SearchActivity& activity, FindOptions options = {});
    // Asks a running search to stop and waits for it.
    ~FileSearchJob();
    FileSearchJob(const FileSearchJob&) = delete;
    FileSearchJob& operator=(const FileSearchJob&) = delete;

    // Marks the activity running, converts and compiles the find text, saves modified documents and
    // takes what the scope source knows, then returns while worker threads collect and search.
    // False when another run is active. A run that ends before searching (invalid pattern, no mask)
    // has written its output and called `finished` before this returns.
    bool Start();
    // Blocks until the run has ended.
    void Wait();
    [[nodiscard]] bool Done() const noexcept;
    // Valid once the run has ended.
    [[nodiscard]] FindTotals Totals() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Start and Wait in one call.
FindTotals RunFindInFiles(const FindRequest& request, IFindScopeSource& scope, IFindOutputSink& sink,
    SearchActivity& activity, FindOptions options = {});

// How the output pane's navigation recognises a hit line: registered with the user tools as a
// virtual tool, the pattern (in the editor's dialect) with the groups of file name, line and column.
inline constexpr std::u16string_view kSearchToolName = u"search{6B1D4C2E-93A0-4F57-B8E1-2C7D5A90F314}";
inline constexpr std::u16string_view kSearchLinePattern = u"(.+)\\((\\d+)\\,(\\d+)\\)\\:";
inline constexpr int kSearchFileGroup = 0, kSearchLineGroup = 1, kSearchColumnGroup = 2;
// The output pane's producer for these lines.
[[nodiscard]] inline OutputTool SearchOutputTool()
{
    return { std::u16string(kSearchToolName), std::u16string(kSearchLinePattern), kSearchFileGroup,
        kSearchLineGroup, kSearchColumnGroup, {} };
}

// One hit line: "%s(%u,%u): %s\r\n" with the path, line, column and line text.
inline constexpr std::u16string_view kHitLineFormat = u"%s(%u,%u): %s\r\n";
void AppendHitLine(std::u16string& out, std::u16string_view path, std::size_t line, std::size_t column,
    std::u16string_view text);

// Message 333 with its counters and the seconds printed with five decimals.
[[nodiscard]] std::u16string FormatSummary(const FindTotals& totals);

// Folder entries as the run takes them from the folders field: split at ';' and ',', leading blanks
// removed, trailing '/' and '\' removed (the root folder keeps its '/'), blank entries dropped, and
// entries naming the same folder kept once.
[[nodiscard]] std::vector<std::u16string> SplitFolderList(std::u16string_view folders);
// The masks of the file-types field.
[[nodiscard]] std::vector<std::u16string> SplitMaskList(std::u16string_view fileTypes);

} // namespace nw::search
