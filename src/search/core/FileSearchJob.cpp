// The Find in Files run: a coordinator thread collects the file list, searcher threads take files
// from it as it grows, and whichever thread completes the next file in list order writes the output
// that is ready, so the output is the same as searching one file after another.
#include "search/core/FileSearchJob.h"

#include "base/core/OsLayer.h"
#include "base/core/Paths.h"
#include "base/core/StringTable.h"
#include "base/core/Utf16.h"
#include "search/core/FileMask.h"
#include "search/core/FileSearcher.h"
#include "search/core/FolderScan.h"
#include "search/core/SearchStrings.h"

#include <charconv>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace nw::search
{

bool SearchActivity::TryStart() noexcept
{
    int expected = kIdle;
    return m_state.compare_exchange_strong(expected, kRunning);
}

void SearchActivity::RequestCancel() noexcept
{
    int expected = kRunning;
    m_state.compare_exchange_strong(expected, kCancel);
}

void SearchActivity::Finish() noexcept
{
    m_state.store(kIdle);
}

FindRequest FindRequest::From(const FindInFilesSettings& s, CodePage ansiPage)
{
    return FindRequest { s.findText, s.fileTypes, s.folders, s.scope, s.matchCase, s.wholeWords,
        s.regularExpression, ansiPage };
}

void AppendHitLine(std::u16string& out, std::u16string_view path, std::size_t line, std::size_t column,
    std::u16string_view text)
{
    // The same text as FormatPrintf(kHitLineFormat, ...) without parsing the format for every hit.
    const auto number = [&out](std::size_t n) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<std::uint32_t>(n)).ptr;
        for (const char* p = digits; p != end; ++p)
            out += static_cast<char16_t>(*p);
    };
    out += path;
    out += u'(';
    number(line);
    out += u',';
    number(column);
    out += u"): ";
    out += text;
    out += u"\r\n";
}

std::u16string FormatSummary(const FindTotals& totals)
{
    RegisterSearchStrings();
    // The string table's printf has no floating-point field: the seconds go in as text, printed
    // with the C locale's point whatever locale the window has set.
    std::u16string format(LoadStr(str::Summary));
    if (const auto at = format.find(u"%.5f"); at != std::u16string::npos) format.replace(at, 4, u"%s");
    char digits[64];
    const auto end
        = std::to_chars(digits, digits + sizeof digits, totals.seconds, std::chars_format::fixed, 5).ptr;
    const std::u16string seconds
        = AsciiToUtf16(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    return FormatPrintf(format,
        { FormatArg { std::int64_t { totals.filesProcessed } },
            FormatArg { std::int64_t { totals.filesInList } },
            FormatArg { std::int64_t { totals.occurrences } }, FormatArg { std::u16string_view(seconds) } });
}

std::vector<std::u16string> SplitFolderList(std::u16string_view folders)
{
    // Not SplitTokenList: its full-stop rule is for masks, and would turn the folder "." into "*.".
    std::vector<std::u16string> list;
    const std::u16string_view text = TrimView(folders);
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find_first_of(u";,", start);
        if (end == std::u16string_view::npos) end = text.size();
        std::u16string_view entry = text.substr(start, end - start);
        start = end + 1;
        while (!entry.empty() && (entry.front() == u' ' || entry.front() == u'\t'))
            entry.remove_prefix(1);
        const bool rooted = entry.starts_with(u'/');
        while (!entry.empty() && (entry.back() == u'/' || entry.back() == u'\\'))
            entry.remove_suffix(1);
        // The root folder is "/", not the empty string (which would name nothing, or the current
        // folder); a blank entry names no folder at all.
        std::u16string folder = entry.empty() && rooted ? u"/" : std::u16string(entry);
        if (folder.empty()) continue;
        const fs::path asPath(Utf16ToUtf8(folder));
        const bool known = std::any_of(list.begin(), list.end(),
            [&](const auto& f) { return PathsEqual(fs::path(Utf16ToUtf8(f)), asPath); });
        if (!known) list.push_back(std::move(folder));
    }
    return list;
}

std::vector<std::u16string> SplitMaskList(std::u16string_view fileTypes)
{
    std::vector<std::u16string> masks;
    SplitTokenList(TrimView(fileTypes), u";,", true, false, masks);
    return masks;
}

namespace
{

// Output goes to the sink eight pieces at a time: seven wait in the buffer, the eighth sends all.
class OutputBatch
{
public:
    explicit OutputBatch(IFindOutputSink& sink)
        : m_sink(sink)
    {
    }
    void Add(std::u16string_view piece)
    {
        m_buffer += piece;
        if (++m_pieces == 8) Flush();
    }
    void Flush()
    {
        if (!m_buffer.empty()) m_sink.Append(m_buffer);
        m_buffer.clear();
        m_pieces = 0;
    }

private:
    IFindOutputSink& m_sink;
    std::u16string m_buffer;
    int m_pieces = 0;
};

// A file's place in the list and, once searched, its output.
struct Slot {
    ListedFile file;
    bool done = false;
    bool processed = false;
    std::uint32_t hits = 0;
    std::u16string output;
    std::vector<std::uint32_t> pieceEnds;
};

// A buffer of UTF-16 units so that a UTF-16 file can be searched in place; byte access through
// `char*` is always allowed.
class ReadBuffer
{
public:
    char* Bytes() noexcept { return reinterpret_cast<char*>(m_units.data()); }
    std::size_t Capacity() const noexcept { return m_units.size() * 2; }
    void Reserve(std::size_t bytes)
    {
        if (bytes > Capacity()) m_units.resize((bytes + 1) / 2);
    }

private:
    std::vector<char16_t> m_units;
};

enum class ReadResult { Ok, Unreadable, Failed };

// Reads a regular file whole. Anything else (a FIFO that would block, a device) is unreadable, as is a
// file that can't be opened. The size stat reports is only a hint: files in /proc say 0 and still
// have content. On a read error `bytes` holds what was read before it and `error` the reason.
ReadResult ReadWholeFile(
    const ListedFile& file, ReadBuffer& buffer, std::size_t& bytes, std::error_code& error)
{
    bytes = 0;
    const std::string& path = file.path;
    // Opening a device can do things (rewind a tape): look before opening what no listing vouched for.
    if (!file.regular) {
        const auto info = os::Stat(path.c_str(), os::Links::Follow, error);
        if (!info || info->kind != os::FileKind::Regular) return ReadResult::Unreadable;
    }
    const os::File in = os::OpenForReading(path.c_str(), error, os::Wait::No);
    if (!in.IsOpen()) return ReadResult::Unreadable;
    const auto info = os::Stat(in, error);
    if (!info || info->kind != os::FileKind::Regular) return ReadResult::Unreadable;
    constexpr std::size_t kFirstGuessLimit = std::size_t { 1 } << 30;
    try {
        buffer.Reserve(std::min<std::size_t>(static_cast<std::size_t>(info->size), kFirstGuessLimit) + 4096);
        for (;;) {
            if (bytes == buffer.Capacity()) buffer.Reserve(2 * buffer.Capacity());
            const std::size_t n = os::Read(in, buffer.Bytes() + bytes, buffer.Capacity() - bytes, error);
            if (error) return ReadResult::Failed;
            if (n == 0) break;
            bytes += n;
            // As long as it said: no second read to meet the end (one call less for every file).
            if (info->size > 0 && bytes == static_cast<std::size_t>(info->size)) break;
        }
    } catch (const std::bad_alloc&) {
        error = std::make_error_code(std::errc::not_enough_memory);
        return ReadResult::Failed;
    }
    return ReadResult::Ok;
}

// The platform's text for a failed read, naming the file, without a final full stop.
std::u16string ReadErrorText(std::u16string_view path, const std::error_code& error)
{
    std::u16string text = u"Cannot read file '";
    text += path;
    text += u"': ";
    text += Utf8ToUtf16(error.message());
    if (text.ends_with(u'.')) text.pop_back();
    return text;
}

std::u16string FolderOf(std::u16string_view path)
{
    const auto slash = path.find_last_of(u'/');
    if (slash == std::u16string_view::npos) return u".";
    return slash == 0 ? u"/" : std::u16string(path.substr(0, slash));
}

} // namespace

struct FileSearchJob::Impl {
    Impl(FindRequest r, IFindScopeSource& sc, IFindOutputSink& sk, SearchActivity& a, FindOptions o)
        : request(std::move(r))
        , scope(sc)
        , activity(a)
        , options(std::move(o))
        , batch(sk)
    {
    }

    FindRequest request;
    IFindScopeSource& scope;
    SearchActivity& activity;
    FindOptions options;
    std::unique_ptr<FileSearcher> searcher;
    std::chrono::steady_clock::time_point started;
    std::vector<std::u16string> masks, folders;
    std::vector<OpenDocumentInfo> openDocuments;
    std::optional<OpenDocumentInfo> activeDocument;
    std::optional<std::vector<std::u16string>> projectFiles;

    // The list and the search's progress through it.
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Slot> slots;
    std::size_t nextToSearch = 0;
    std::size_t nextToEmit = 0;
    bool collectionDone = false;
    bool emitAllowed = false;

    // Output, written by one thread at a time.
    std::mutex emitMutex;
    OutputBatch batch;
    std::uint32_t processed = 0;
    std::uint32_t occurrences = 0;

    std::vector<std::thread> searchers;
    std::thread coordinator;
    std::atomic<bool> done { false };
    FindTotals totals;

    bool Cancelled() const noexcept { return activity.CancelRequested(); }
    bool Has(std::uint32_t bit) const noexcept { return (request.scope & bit) != 0; }

    void Message(StrId id) { batch.Add(LoadStr(id)); }

    void Append(std::vector<ListedFile>&& files)
    {
        {
            std::lock_guard lock(mutex);
            for (auto& f : files)
                slots.emplace_back().file = std::move(f);
        }
        wake.notify_all();
    }
    void AppendPath(const std::u16string& path) { Append({ ListedFile { Utf16ToUtf8(path), path } }); }

    bool Scan(std::u16string_view folder)
    {
        return ScanFolder(
            folder, masks, Has(kScopeSubfolders), [this] { return Cancelled(); },
            [this](std::vector<ListedFile>&& files) { Append(std::move(files)); });
    }

    // Steps 9.1 to 9.5; the messages they give, in order, go to `messages`.
    void Collect(std::vector<std::u16string>& messages)
    {
        const bool folderScan = !Has(kScopeAllOpenFiles) && !Has(kScopeActiveFile);
        if (folderScan)
            for (const auto& folder : folders)
                if (!Scan(folder)) return;
        if (Has(kScopeAllOpenFiles))
            for (const auto& doc : openDocuments) {
                if (doc.pathName.empty())
                    messages.push_back(FormatString1(LoadStr(str::DocumentNotSaved), doc.title));
                else
                    AppendPath(doc.pathName);
            }
        if (Has(kScopeActiveFile)) {
            if (!activeDocument)
                messages.emplace_back(LoadStr(str::NoActiveFile));
            else if (activeDocument->pathName.empty())
                messages.emplace_back(LoadStr(str::ActiveNotSaved));
            else
                AppendPath(activeDocument->pathName);
        }
        if (Has(kScopeProjectFiles) && projectFiles) {
            if (projectFiles->empty()) messages.emplace_back(LoadStr(str::ProjectEmpty));
            for (const auto& path : *projectFiles)
                AppendPath(path);
        }
        if (Has(kScopeActiveFileFolder)) {
            if (!activeDocument) {
                messages.emplace_back(LoadStr(str::ActiveFolderNoFile));
            } else if (activeDocument->pathName.empty()) {
                messages.emplace_back(LoadStr(str::ActiveFolderNoPath));
            } else {
                const std::u16string folder = FolderOf(activeDocument->pathName);
                const fs::path asPath(Utf16ToUtf8(folder));
                const bool scanned = folderScan
                    && std::any_of(folders.begin(), folders.end(),
                        [&](const auto& f) { return PathsEqual(fs::path(Utf16ToUtf8(f)), asPath); });
                if (!scanned) Scan(folder);
            }
        }
    }

    void SearchOne(Slot& slot, ReadBuffer& buffer)
    {
        std::size_t bytes = 0;
        std::error_code error;
        const ReadResult read = ReadWholeFile(slot.file, buffer, bytes, error);
        if (read == ReadResult::Unreadable) return;
        const auto onHit = [&](std::size_t line, std::size_t column, std::u16string_view text) {
            AppendHitLine(slot.output, slot.file.displayPath, line, column, text);
            slot.pieceEnds.push_back(static_cast<std::uint32_t>(slot.output.size()));
            ++slot.hits;
        };
        const FileVerdict verdict = searcher->SearchFile(
            std::string_view(buffer.Bytes(), bytes), onHit, [this] { return Cancelled(); });
        slot.processed = verdict == FileVerdict::Searched;
        if (read == ReadResult::Failed && slot.processed) {
            slot.output += ReadErrorText(slot.file.displayPath, error);
            slot.output += LoadStr(str::BinaryFile);
            slot.pieceEnds.push_back(static_cast<std::uint32_t>(slot.output.size()));
        }
    }

    void SearcherLoop()
    {
        ReadBuffer buffer;
        for (;;) {
            Slot* slot = nullptr;
            {
                std::unique_lock lock(mutex);
                // The cancel flag is not tied to this condition variable: look at it now and then.
                while (!Cancelled() && nextToSearch == slots.size() && !collectionDone)
                    wake.wait_for(lock, std::chrono::milliseconds(50));
                if (Cancelled() || nextToSearch == slots.size()) return;
                slot = &slots[nextToSearch++];
            }
            try {
                SearchOne(*slot, buffer);
            } catch (const std::exception&) {
                // Out of memory on a huge file: report it like a read error rather than end the run.
                slot->output += ReadErrorText(
                    slot->file.displayPath, std::make_error_code(std::errc::not_enough_memory));
                slot->output += LoadStr(str::BinaryFile);
                slot->pieceEnds.push_back(static_cast<std::uint32_t>(slot->output.size()));
            }
            {
                std::lock_guard lock(mutex);
                slot->done = true;
            }
            EmitReady();
        }
    }

    // Writes the output of every searched file that is next in list order.
    void EmitReady()
    {
        std::lock_guard emitLock(emitMutex);
        for (;;) {
            Slot* slot = nullptr;
            std::size_t listed = 0;
            {
                std::lock_guard lock(mutex);
                if (!emitAllowed || nextToEmit == slots.size() || !slots[nextToEmit].done) return;
                slot = &slots[nextToEmit++];
                listed = slots.size();
            }
            std::size_t from = 0;
            for (const auto end : slot->pieceEnds) {
                batch.Add(std::u16string_view(slot->output).substr(from, end - from));
                from = end;
            }
            processed += slot->processed ? 1 : 0;
            occurrences += slot->hits;
            std::u16string().swap(slot->output);
            std::vector<std::uint32_t>().swap(slot->pieceEnds);
            if (options.progress)
                options.progress(FindProgress { slot->file.displayPath, nextToEmit, listed });
        }
    }

    void CoordinatorLoop()
    {
        // Without a scope that writes messages while collecting, output can start with the first file.
        const bool streaming = (request.scope & kScopeFileSources) == 0;
        emitAllowed = streaming;
        const unsigned threads
            = options.threads ? options.threads : std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < threads; ++i)
            searchers.emplace_back([this] { SearcherLoop(); });

        std::vector<std::u16string> messages;
        try {
            Collect(messages);
        } catch (const std::exception&) {
            // Out of memory while listing: search what is listed.
        }
        bool empty = false;
        {
            std::lock_guard lock(mutex);
            collectionDone = true;
            empty = slots.empty();
        }
        wake.notify_all();
        {
            std::lock_guard emitLock(emitMutex);
            for (const auto& m : messages)
                batch.Add(m);
            if (empty) Message(str::NoFilesFound);
        }
        if (empty) {
            for (auto& t : searchers)
                t.join();
            End(FindEnd::NoFiles);
            return;
        }
        {
            std::lock_guard lock(mutex);
            emitAllowed = true;
        }
        EmitReady();
        for (auto& t : searchers)
            t.join();
        EmitReady();
        const bool cancelled = Cancelled();
        std::lock_guard emitLock(emitMutex);
        if (cancelled) Message(str::Terminated);
        End(cancelled ? FindEnd::Cancelled : FindEnd::Completed);
    }

    void End(FindEnd end)
    {
        totals.end = end;
        totals.filesInList = static_cast<std::uint32_t>(slots.size());
        totals.filesProcessed = processed;
        totals.occurrences = occurrences;
        totals.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (end == FindEnd::Completed || end == FindEnd::Cancelled) batch.Add(FormatSummary(totals));
        searcher.reset();
        batch.Flush();
        activity.Finish();
        done = true;
        if (options.finished) options.finished(totals);
    }
};

FileSearchJob::FileSearchJob(FindRequest request, IFindScopeSource& scope, IFindOutputSink& sink,
    SearchActivity& activity, FindOptions options)
    : m_impl(std::make_unique<Impl>(std::move(request), scope, sink, activity, std::move(options)))
{
}

FileSearchJob::~FileSearchJob()
{
    if (m_impl->coordinator.joinable() && !m_impl->done) m_impl->activity.RequestCancel();
    Wait();
}

bool FileSearchJob::Start()
{
    Impl& im = *m_impl;
    if (!im.activity.TryStart()) {
        im.totals.end = FindEnd::Busy;
        return false;
    }
    RegisterSearchStrings();
    im.started = std::chrono::steady_clock::now();
    const FindRequest& r = im.request;
    im.searcher = std::make_unique<FileSearcher>(SearchOptions { r.findText, r.matchCase, r.wholeWords,
        r.regularExpression, r.ansiPage, im.options.literalPrefilter });
    if (!im.searcher->HasAnsiText()) im.Message(str::NotAnsi);
    if (r.regularExpression && (im.searcher->UnicodePatternFailed() || im.searcher->AnsiPatternFailed())) {
        if (im.searcher->UnicodePatternFailed()) im.Message(str::UnicodePatternInvalid);
        if (im.searcher->AnsiPatternFailed()) im.Message(str::AnsiPatternInvalid);
        im.End(FindEnd::PatternInvalid);
        return true;
    }
    im.scope.SaveModifiedDocuments();
    im.batch.Add(FormatString1(LoadStr(str::Searching), r.findText));
    im.masks = SplitMaskList(r.fileTypes);
    if (im.masks.empty()) {
        im.Message(str::NoMask);
        im.End(FindEnd::NoMask);
        return true;
    }
    im.folders = SplitFolderList(r.folders);
    if (im.Has(kScopeAllOpenFiles)) im.openDocuments = im.scope.OpenDocuments();
    if (im.Has(kScopeActiveFile) || im.Has(kScopeActiveFileFolder))
        im.activeDocument = im.scope.ActiveDocument();
    if (im.Has(kScopeProjectFiles)) im.projectFiles = im.scope.ProjectFiles(im.masks);
    im.coordinator = std::thread([&im] { im.CoordinatorLoop(); });
    return true;
}

void FileSearchJob::Wait()
{
    if (m_impl->coordinator.joinable()) m_impl->coordinator.join();
}

bool FileSearchJob::Done() const noexcept
{
    return m_impl->done;
}

FindTotals FileSearchJob::Totals() const
{
    return m_impl->totals;
}

FindTotals RunFindInFiles(const FindRequest& request, IFindScopeSource& scope, IFindOutputSink& sink,
    SearchActivity& activity, FindOptions options)
{
    FileSearchJob job(request, scope, sink, activity, std::move(options));
    job.Start();
    job.Wait();
    return job.Totals();
}

} // namespace nw::search
