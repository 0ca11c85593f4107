// Loading in pieces (progress, cancel, limits) and saving as encode, backup, safe replace.
#include "documents/core/DocumentFile.h"

#include "documents/core/DocumentPath.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

namespace nw::documents {
namespace {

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
            for (int moved = 0; cut < n && moved < 4 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80; ++moved)
                ++cut;
            if (cut >= n) return n;
            if (!bytes.substr(cut).starts_with(kUtf8Bom)) return cut;
            cut += kUtf8Bom.size();
        }
    case EncodingKind::Unicode:
        cut &= ~std::size_t {1}; // units start at even offsets, the BOM included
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
LoadResult DecodeInto(std::string_view bytes, const LoadOptions& options, const TextSink& sink)
{
    LoadResult result;
    result.fileSize = bytes.size();
    result.fileClass = PreFilterFile(bytes);
    const auto kind = EncodingKindOf(result.fileClass.nature);
    if (!kind) {
        result.error = DocumentError::NotText;
        return result;
    }
    result.state = {*kind, result.fileClass.bom, DetectLineEnd(bytes, result.fileClass.nature, options.lineEndFallback)};

    std::uint64_t textBytes = 0;
    for (std::size_t from = 0; from < bytes.size();) {
        if (Cancelled(options)) {
            result.error = DocumentError::Cancelled;
            return result;
        }
        const std::size_t to = PieceEnd(bytes, from, options.pieceBytes, *kind);
        const auto piece = DecodeToUtf8(bytes.substr(from, to - from), *kind, options.ansiPage);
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

LoadResult Load(const fs::path& path, const LoadOptions& options, const TextSink& sink)
{
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (ec) return FileError(ec.value());
    if (fs::is_directory(status)) return FileError(EISDIR);
    const std::uint64_t size = fs::is_regular_file(status) ? fs::file_size(path, ec) : 0;
    if (ec) return FileError(ec.value());
    if (size > options.maxBytes) {
        LoadResult result;
        result.error = DocumentError::TooLarge;
        result.fileSize = size;
        return result;
    }

    errno = 0;
    const std::unique_ptr<std::FILE, FileCloser> file(OpenForReading(path));
    if (!file) return FileError(errno);

    // Read to the end whatever the size said: files of /proc report 0 and a file may grow meanwhile.
    const std::size_t step = std::max(options.pieceBytes, kMinPiece);
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(size) + step); // room for the last read, which finds the end
    bool sniffed = false;
    for (;;) {
        if (Cancelled(options)) {
            LoadResult result;
            result.error = DocumentError::Cancelled;
            return result;
        }
        const std::size_t have = bytes.size();
        bytes.resize(have + step);
        const std::size_t got = std::fread(bytes.data() + have, 1, step, file.get());
        bytes.resize(have + got);
        if (std::ferror(file.get())) return FileError(errno);
        if (bytes.size() > options.maxBytes) {
            LoadResult result;
            result.error = DocumentError::TooLarge;
            result.fileSize = bytes.size();
            return result;
        }
        if (!sniffed && (bytes.size() >= kSniffBytes || got == 0)) {
            sniffed = true;
            const FileClass head = PreFilterFile(std::string_view(bytes).substr(0, kSniffBytes));
            if (head.nature == FileNature::NotText) {
                LoadResult result;
                result.error = DocumentError::NotText;
                result.fileClass = head;
                result.fileSize = std::max<std::uint64_t>(size, bytes.size());
                return result;
            }
        }
        if (got == 0) break;
        Report(options, LoadPhase::Reading, bytes.size(), std::max<std::uint64_t>(size, bytes.size()));
    }
    return DecodeInto(bytes, options, sink);
}

LoadResult IntoText(const std::function<LoadResult(const TextSink&)>& run)
{
    std::string text;
    LoadResult result = run([&](std::string_view piece) { text.append(piece); });
    if (result.Ok()) result.text = std::move(text);
    return result;
}

} // namespace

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

EncodeResult EncodeDocumentText(std::string_view utf8, const EncodingState& state, CodePage ansiPage, bool lossy)
{
    return EncodeFromUtf8(utf8, {state, ansiPage, lossy});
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
