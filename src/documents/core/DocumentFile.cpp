// Loading in pieces (progress, cancel, limits) and saving as encode, backup, safe replace.
#include "documents/core/DocumentFile.h"

#include "base/core/Utf8.h"

#include "base/core/OsLayer.h"
#include "documents/core/DocumentPath.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <system_error>

namespace nw::documents
{
namespace
{

// The codec tells "not text" from the first 64 KiB alone; a file refused there is not read further.
constexpr std::size_t kSniffBytes = 64 * 1024;
constexpr std::size_t kMinPiece = 16;
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool Cancelled(const LoadOptions& options) noexcept
{
    return options.cancel && options.cancel->load(std::memory_order_relaxed);
}

unsigned UnitAt(std::string_view bytes, std::size_t at) noexcept
{
    return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// Where the piece that starts at `from` ends, so that decoding the pieces one by one gives exactly the
// text of decoding the whole: never inside a character or a surrogate pair, and never right before a
// byte-order mark (the decoder would take a U+FEFF at the start of a piece for a BOM and drop it).
std::size_t PieceEnd(std::string_view bytes, std::size_t from, std::size_t want, EncodingKind kind) noexcept
{
    const std::size_t n = bytes.size();
    std::size_t cut = from + std::max(want, kMinPiece);
    if (cut >= n) return n;
    switch (kind) {
    case EncodingKind::Ansi:
        return cut;
    case EncodingKind::Utf8:
        for (;;) {
            // Past the continuation bytes of the character cut into; after four of them in a row the
            // next one belongs to no character, so the cut may fall before it.
            for (int moved = 0;
                 cut < n && moved < 4 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80; ++moved)
                ++cut;
            if (cut >= n) return n;
            if (!bytes.substr(cut).starts_with(kUtf8Bom)) return cut;
            cut += kUtf8Bom.size();
        }
    case EncodingKind::Unicode:
        cut &= ~std::size_t { 1 }; // units start at even offsets, the BOM included
        for (;;) {
            if (cut + 2 > n) return n; // an odd last byte stays with the last piece
            const unsigned before = UnitAt(bytes, cut - 2);
            if ((before >= 0xD800 && before <= 0xDBFF) || UnitAt(bytes, cut) == 0xFEFF) {
                cut += 2;
                continue;
            }
            return cut;
        }
    }
    return n;
}

void Report(const LoadOptions& options, LoadPhase phase, std::uint64_t done, std::uint64_t total)
{
    if (options.progress) options.progress(phase, done, total);
}

// Classifies and decodes bytes that are all in memory.
// The encoding the file is read in: the one the user chose, else the detection's.
DetectedEncoding Decide(
    const FileClass& fileClass, bool wellFormedUtf8, std::string_view head, const LoadOptions& options)
{
    if (!options.chosen)
        return DecideEncoding(
            fileClass, wellFormedUtf8, head, { options.ansiPage, options.plainAsciiIsAnsi });
    DetectedEncoding chosen;
    chosen.kind = options.chosen->kind;
    chosen.reason = DetectionReason::Chosen;
    switch (chosen.kind) {
    case EncodingKind::Ansi:
        chosen.nature = FileNature::AnsiText;
        chosen.page = options.chosen->page.value_or(options.ansiPage);
        break;
    case EncodingKind::Unicode:
        chosen.nature = FileNature::Utf16LeText;
        chosen.bom = head.starts_with("\xFF\xFE");
        break;
    case EncodingKind::Utf8:
        chosen.nature = FileNature::Utf8Text;
        chosen.bom = head.starts_with(kUtf8Bom);
        break;
    }
    return chosen;
}

LoadResult DecodeInto(std::string_view bytes, const LoadOptions& options, const TextSink& sink)
{
    LoadResult result;
    result.fileSize = bytes.size();
    result.fileClass = PreFilterFile(bytes);
    if (result.fileClass.nature == FileNature::NotText && !options.chosen) {
        result.error = DocumentError::NotText;
        result.reason = DetectionReason::NotText;
        return result;
    }
    const bool wellFormed = result.fileClass.nature == FileNature::AnsiText && utf8::IsWellFormed(bytes);
    const DetectedEncoding detected
        = Decide(result.fileClass, wellFormed, bytes.substr(0, kDetectionBytes), options);
    const auto kind = std::optional<EncodingKind>(detected.kind);
    const CodePage page = detected.page.value_or(options.ansiPage);
    result.fileClass = { detected.nature, detected.bom };
    result.reason = detected.reason;
    result.state = { *kind, detected.bom, DetectLineEnd(bytes, detected.nature, options.lineEndFallback),
        detected.page };

    std::uint64_t textBytes = 0;
    for (std::size_t from = 0; from < bytes.size();) {
        if (Cancelled(options)) {
            result.error = DocumentError::Cancelled;
            return result;
        }
        const std::size_t to = PieceEnd(bytes, from, options.pieceBytes, *kind);
        const auto piece = DecodeToUtf8(bytes.substr(from, to - from), *kind, page);
        if (piece.invalid.count != 0) {
            if (result.invalid.count == 0) result.invalid.firstOffset = from + piece.invalid.firstOffset;
            result.invalid.count += piece.invalid.count;
        }
        textBytes += piece.text.size();
        if (textBytes > options.maxBytes) {
            result.error = DocumentError::TooLarge;
            return result;
        }
        sink(piece.text);
        from = to;
        Report(options, LoadPhase::Decoding, from, bytes.size());
    }
    return result;
}

struct FileCloser {
    void operator()(std::FILE* f) const noexcept { std::fclose(f); }
};

std::FILE* OpenForReading(const fs::path& path)
{
#ifdef _WIN32
    return _wfopen(path.c_str(), L"rb");
#else
    return std::fopen(path.c_str(), "rbe"); // 'e': close on exec
#endif
}

LoadResult FileError(int errnum)
{
    LoadResult result;
    result.errorNumber = errnum != 0 ? errnum : EIO;
    result.error = ErrorFromErrno(result.errorNumber);
    return result;
}

// The mode of the text's first line break, found in the decoded pieces as they pass (a line break has the
// same code in every encoding the loader reads, and decoding never swallows one).
class LineEndFinder
{
public:
    void Feed(std::string_view text) noexcept
    {
        if (m_found || text.empty()) return;
        if (m_pendingCr) {
            m_found = text.front() == '\n' ? LineEndMode::CrLf : LineEndMode::Cr;
            return;
        }
        const auto at = text.find_first_of("\r\n");
        if (at == std::string_view::npos) return;
        if (text[at] == '\n')
            m_found = LineEndMode::Lf;
        else if (at + 1 == text.size())
            m_pendingCr = true;
        else
            m_found = text[at + 1] == '\n' ? LineEndMode::CrLf : LineEndMode::Cr;
    }
    [[nodiscard]] LineEndMode Result(LineEndMode fallback) const noexcept
    {
        return m_found ? *m_found : m_pendingCr ? LineEndMode::Cr : fallback;
    }

private:
    std::optional<LineEndMode> m_found;
    bool m_pendingCr = false;
};

// Appends up to `n` bytes read from the file; how many came, 0 at its end. `error` is set on a failure.
std::size_t ReadMore(std::FILE* file, std::string& buffer, std::size_t n, int& error)
{
    const std::size_t have = buffer.size();
    buffer.resize(have + n);
    errno = 0;
    const std::size_t got = std::fread(buffer.data() + have, 1, n, file);
    buffer.resize(have + got);
    if (got < n && std::ferror(file)) error = errno != 0 ? errno : EIO;
    return got;
}

LoadResult Refused(const FileClass& fileClass, std::uint64_t size)
{
    LoadResult result;
    result.error = DocumentError::NotText;
    result.fileClass = fileClass;
    result.fileSize = size;
    return result;
}

LoadResult TooLarge(std::uint64_t size)
{
    LoadResult result;
    result.error = DocumentError::TooLarge;
    result.fileSize = size;
    return result;
}

LoadResult CancelledLoad()
{
    LoadResult result;
    result.error = DocumentError::Cancelled;
    return result;
}

// A regular file is read twice and never held whole: the first pass classifies it (the first 64 KiB
// decide most files; telling UTF-8 from ANSI takes every byte), the second reads it again, from the
// system's cache by then, and decodes it piece by piece into the sink.
LoadResult LoadRegularFile(
    std::FILE* file, std::uint64_t size, const LoadOptions& options, const TextSink& sink)
{
    const std::size_t step = std::max(options.pieceBytes, kMinPiece);
    int error = 0;
    std::string head;
    while (head.size() < kSniffBytes) {
        if (Cancelled(options)) return CancelledLoad();
        const std::size_t got = ReadMore(file, head, std::min(step, kSniffBytes - head.size()), error);
        if (error != 0) return FileError(error);
        if (got == 0) break;
    }
    if (const FileClass sniffed = PreFilterFile(head);
        sniffed.nature == FileNature::NotText && !options.chosen)
        return Refused(sniffed, std::max<std::uint64_t>(size, head.size()));

    // The file's size only matters to a choice the head settles, so whether a scan is needed is known now.
    // A file the head alone decides (a byte-order mark) needs no first pass at all.
    const auto early = PreFilterHead(head, 0);
    const bool scanUtf8 = !early.has_value();
    const bool needsSize = early && early != PreFilterHead(head, 1);
    Utf8Classifier classifier;
    if (scanUtf8) classifier.Feed(head);
    std::uint64_t total = head.size();
    std::string chunk;
    while (scanUtf8 || needsSize) {
        if (Cancelled(options)) return CancelledLoad();
        chunk.clear();
        const std::size_t got = ReadMore(file, chunk, step, error);
        if (error != 0) return FileError(error);
        if (got == 0) break;
        total += got;
        if (total > options.maxBytes) return TooLarge(total);
        if (scanUtf8) classifier.Feed(chunk);
        Report(options, LoadPhase::Reading, total, std::max<std::uint64_t>(size, total));
    }
    if (!scanUtf8 && !needsSize) total = std::max<std::uint64_t>(size, head.size());
    const auto decided = PreFilterHead(head, total);
    const FileClass fileClass = decided ? *decided : classifier.Result();
    if (fileClass.nature == FileNature::NotText && !options.chosen) return Refused(fileClass, total);
    const DetectedEncoding detected = Decide(fileClass, scanUtf8 && classifier.WellFormed(), head, options);
    head = std::string();
    const auto kind = std::optional<EncodingKind>(detected.kind);
    const CodePage page = detected.page.value_or(options.ansiPage);

    LoadResult result;
    result.fileClass = { detected.nature, detected.bom };
    result.reason = detected.reason;
    if (std::fseek(file, 0, SEEK_SET) != 0) return FileError(errno);
    // Well-formed UTF-8 (plain ASCII too) read as UTF-8 is its own text.
    const bool verbatim = scanUtf8 && classifier.WellFormed() && detected.kind == EncodingKind::Utf8;
    // A piece ends where PieceEnd says, looking no further than this many bytes past the wanted length;
    // a piece that would need more waits for the next read.
    constexpr std::size_t kLookAhead = 16;
    LineEndFinder lineEnd;
    std::string buffer;
    std::uint64_t base = 0; // file offset of buffer[0]
    std::uint64_t textBytes = 0;
    bool atEnd = false;
    while (!atEnd || !buffer.empty()) {
        if (Cancelled(options)) return CancelledLoad();
        if (!atEnd && buffer.size() < step + kLookAhead) {
            if (ReadMore(file, buffer, step, error) == 0) atEnd = true;
            if (error != 0) return FileError(error);
            continue;
        }
        std::size_t cut = buffer.size();
        if (!atEnd) {
            cut = PieceEnd(buffer, 0, buffer.size() - kLookAhead, *kind);
            if (cut >= buffer.size()) { // a run of byte-order marks up to the end: read on
                if (ReadMore(file, buffer, step, error) == 0) atEnd = true;
                if (error != 0) return FileError(error);
                continue;
            }
        }
        const std::string_view bytes = std::string_view(buffer).substr(0, cut);
        // UTF-8 that the first pass found well-formed, without a BOM, is its own text.
        const bool asIs = verbatim && !(base == 0 && bytes.starts_with(kUtf8Bom));
        Decoded<std::string> piece;
        if (!asIs) piece = DecodeToUtf8(bytes, *kind, page);
        const std::string_view text = asIs ? bytes : std::string_view(piece.text);
        if (piece.invalid.count != 0) {
            if (result.invalid.count == 0)
                result.invalid.firstOffset = static_cast<std::size_t>(base) + piece.invalid.firstOffset;
            result.invalid.count += piece.invalid.count;
        }
        textBytes += text.size();
        if (textBytes > options.maxBytes) return TooLarge(total);
        lineEnd.Feed(text);
        sink(text);
        buffer.erase(0, cut);
        base += cut;
        if (base > options.maxBytes) return TooLarge(base);
        Report(options, LoadPhase::Decoding, base, std::max(total, base));
    }
    result.fileSize = base; // what was decoded, should the file have changed since the first look
    result.state = { *kind, detected.bom, lineEnd.Result(options.lineEndFallback), detected.page };
    return result;
}

LoadResult Load(const fs::path& path, const LoadOptions& options, const TextSink& sink)
{
    const FileCheck check = CheckDocumentFile(path);
    if (check.error == DocumentError::NotAFile) {
        LoadResult result;
        result.error = check.error;
        return result;
    }
    if (!check.Ok()) return FileError(check.errorNumber);
    if (check.size > options.maxBytes) return TooLarge(check.size);

    errno = 0;
    const std::unique_ptr<std::FILE, FileCloser> file(OpenForReading(path));
    if (!file) return FileError(errno);
    return LoadRegularFile(file.get(), check.size, options, sink);
}

LoadResult IntoText(const std::function<LoadResult(const TextSink&)>& run)
{
    std::string text;
    LoadResult result = run([&](std::string_view piece) { text.append(piece); });
    if (result.Ok()) result.text = std::move(text);
    return result;
}

} // namespace

void LongestLineMeter::Feed(std::string_view piece) noexcept
{
    // memchr is many times faster than testing each byte for both characters.
    const char* at = piece.data();
    const char* const end = at + piece.size();
    const auto next = [end](const char* from, char c) {
        const void* found = std::memchr(from, c, static_cast<std::size_t>(end - from));
        return found ? static_cast<const char*>(found) : end;
    };
    const char* lf = next(at, '\n');
    const char* cr = next(at, '\r');
    for (;;) {
        const char* brk = std::min(lf, cr);
        m_current += static_cast<std::size_t>(brk - at);
        m_longest = std::max(m_longest, m_current);
        if (brk == end) return;
        m_current = 0;
        at = brk + 1;
        if (brk == lf)
            lf = next(at, '\n');
        else
            cr = next(at, '\r');
    }
}

FileCheck CheckDocumentFile(const fs::path& path)
{
    FileCheck check;
    std::error_code ec;
    const auto info = os::Stat(path, os::Links::Follow, ec);
    if (!info) {
        // On Windows the error comes in the system's own numbers: its portable condition is the errno.
        const int errnum = ec.default_error_condition().value();
        check.errorNumber = errnum != 0 ? errnum : EIO;
        check.error = ErrorFromErrno(check.errorNumber);
        return check;
    }
    if (info->kind != os::FileKind::Regular) {
        check.error = DocumentError::NotAFile;
        return check;
    }
    check.size = info->size;
    return check;
}

LoadResult LoadDocumentFile(const fs::path& path, const LoadOptions& options, const TextSink& sink)
{
    return Load(path, options, sink);
}

LoadResult LoadDocumentFile(const fs::path& path, const LoadOptions& options)
{
    return IntoText([&](const TextSink& sink) { return Load(path, options, sink); });
}

LoadResult DecodeDocumentBytes(std::string_view bytes, const LoadOptions& options, const TextSink& sink)
{
    if (bytes.size() > options.maxBytes) {
        LoadResult result;
        result.error = DocumentError::TooLarge;
        result.fileSize = bytes.size();
        return result;
    }
    return DecodeInto(bytes, options, sink);
}

LoadResult DecodeDocumentBytes(std::string_view bytes, const LoadOptions& options)
{
    return IntoText([&](const TextSink& sink) { return DecodeDocumentBytes(bytes, options, sink); });
}

SaveResult WriteBackup(const fs::path& target, std::string_view newBytes)
{
    const fs::path backup = BackupPathFor(target);
    std::error_code ec;
    // A dangling link counts as no file: there is no previous content to keep.
    if (!fs::exists(target, ec) && !ec) return WriteFileSafely(backup, newBytes, LinkPolicy::Replace);
    return CopyFileSafely(target, backup);
}

EncodeResult EncodeDocumentText(
    std::string_view utf8, const EncodingState& state, CodePage ansiPage, bool lossy)
{
    return EncodeFromUtf8(utf8, { state, ansiPage, lossy });
}

SaveOutcome SaveDocumentFile(const fs::path& path, std::string_view utf8, const EncodingState& state,
    CodePage ansiPage, const SaveOptions& options)
{
    SaveOutcome outcome;
    const EncodeResult encoded = EncodeDocumentText(utf8, state, ansiPage, options.lossy);
    outcome.unrepresentable = encoded.unrepresentable.count;
    outcome.firstUnrepresentableOffset = encoded.unrepresentable.firstOffset;
    outcome.firstUnrepresentable = encoded.firstPos;
    if (!encoded.Ok() && !options.lossy) {
        outcome.error = DocumentError::Unrepresentable;
        return outcome;
    }
    if (ShouldWriteBackup(options.backupMode, options.savedOnce)) {
        const SaveResult backup = WriteBackup(path, encoded.bytes);
        outcome.backupWritten = backup.Ok();
        outcome.backupError = ErrorFromSaveError(backup.error);
        outcome.backupErrorNumber = backup.code.value();
    }
    const SaveResult saved = WriteFileSafely(path, encoded.bytes);
    outcome.error = ErrorFromSaveError(saved.error);
    outcome.errorNumber = saved.code.value();
    return outcome;
}

} // namespace nw::documents
