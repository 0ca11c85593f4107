// Reading a file into a document's text and writing the text back: the one path that the editor and
// nimbra-cli share, so both give the same bytes.
#pragma once

#include "base/core/CodePages.h"
#include "base/core/EncodingDetection.h"
#include "base/core/FileCodec.h"
#include "base/core/SafeSave.h"
#include "base/core/TextTypes.h"
#include "documents/core/DocumentErrors.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nw::documents
{

namespace fs = std::filesystem;

// The editor's positions are 32-bit: neither a file nor its text may be larger than this.
inline constexpr std::uint64_t kMaxDocumentBytes = 0x7FFFFFFF;

enum class LoadPhase { Reading, Decoding };
// Called from the loading thread after each piece: `done` of `total` bytes of the file.
using LoadProgress = std::function<void(LoadPhase phase, std::uint64_t done, std::uint64_t total)>;
// Receives the text in pieces, in order; the pieces joined are the whole text.
using TextSink = std::function<void(std::string_view utf8)>;

// The length in bytes of the longest line of a text fed piece by piece; CR, LF and CR LF end lines.
class LongestLineMeter
{
public:
    void Feed(std::string_view piece) noexcept;
    [[nodiscard]] std::size_t Longest() const noexcept { return m_longest; }

private:
    std::size_t m_current = 0;
    std::size_t m_longest = 0;
};

struct LoadOptions {
    CodePage ansiPage = kDefaultAnsiCodePage; // System/AnsiCodePage: when nothing tells the page
    bool plainAsciiIsAnsi = false; // the old rule: a file of only ASCII opens as ANSI
    // Reads the file in this encoding (kind and, for ANSI, page) instead of detecting it: "Reopen
    // With Encoding". Its byte-order mark is taken when the file has one.
    std::optional<EncodingState> chosen;
    LineEndMode lineEndFallback = LineEndMode::CrLf; // the mode of a file without line breaks
    std::uint64_t maxBytes = kMaxDocumentBytes; // for the file and for its text
    std::size_t pieceBytes = 1 << 20; // the cancel flag is polled once per piece
    LoadProgress progress;
    const std::atomic<bool>* cancel = nullptr; // set from another thread to stop: error Cancelled
};

struct LoadResult {
    DocumentError error = DocumentError::None;
    int errorNumber = 0; // the system's error number for a file error, else 0
    std::string text; // UTF-8; empty when a sink took the text
    FileClass fileClass; // what the file holds; set for a file refused as "not text" too
    EncodingState state; // kind, BOM, code page and line ends as found: what the next save writes
    DetectionReason reason = DetectionReason::PlainAscii; // why the file was read in that encoding
    CodecIssues invalid; // ill-formed sequences read as U+FFFD (offsets in file bytes): saving changes them
    std::uint64_t fileSize = 0;
    [[nodiscard]] bool Ok() const noexcept { return error == DocumentError::None; }
};

struct FileCheck {
    DocumentError error = DocumentError::None;
    int errorNumber = 0; // the system's error number when the file could not be looked at, else 0
    std::uint64_t size = 0; // the file's size when it may be read
    [[nodiscard]] bool Ok() const noexcept { return error == DocumentError::None; }
};

// Whether `path` is something a document may be read from: a regular file, or a link to one. A folder,
// pipe, device or socket is refused (NotAFile) from its metadata alone, before anything opens it:
// opening a pipe waits for a writer, and opening a device can have effects of its own.
[[nodiscard]] FileCheck CheckDocumentFile(const fs::path& path);

// Checks the path as CheckDocumentFile does, then reads the whole file, refuses what is not text (a file
// the codec can't keep intact) and decodes it.
// The file is read and decoded in pieces so that progress can be shown and a cancel takes effect
// soon; the text is the same as decoding the file in one go. With a sink the text goes there piece by
// piece instead of into `text` (the editor fills its buffer without a second copy of the document);
// on a failure the sink may have received part of the text, which the caller drops.
[[nodiscard]] LoadResult LoadDocumentFile(const fs::path& path, const LoadOptions& options = {});
[[nodiscard]] LoadResult LoadDocumentFile(
    const fs::path& path, const LoadOptions& options, const TextSink& sink);
// The same for bytes already in memory (standard input of nimbra-cli, the clipboard).
[[nodiscard]] LoadResult DecodeDocumentBytes(std::string_view bytes, const LoadOptions& options = {});
[[nodiscard]] LoadResult DecodeDocumentBytes(
    std::string_view bytes, const LoadOptions& options, const TextSink& sink);

// Backup modes of Settings/BackupMode: 0 none, 1 when a document is first saved, 2 on every save.
[[nodiscard]] constexpr bool ShouldWriteBackup(std::int32_t mode, bool savedOnce) noexcept
{
    return mode != 0 && (!savedOnce || mode == 2);
}

// Writes "<target>.bak" with the content `target` has now (copied safely, following a link at the
// target; a link at the backup's name is replaced). When there is no file at `target` yet the backup
// holds `newBytes`, what is about to be saved.
[[nodiscard]] SaveResult WriteBackup(const fs::path& target, std::string_view newBytes);

// The text as the file's bytes: BOM, encoding and line ends of `state`.
[[nodiscard]] EncodeResult EncodeDocumentText(
    std::string_view utf8, const EncodingState& state, CodePage ansiPage, bool lossy);

struct SaveOptions {
    std::int32_t backupMode = 0; // Settings/BackupMode as the document holds it
    bool savedOnce = false; // DF_SAVED_ONCE
    bool lossy = false; // write '?' for characters the encoding can't hold
};

struct SaveOutcome {
    DocumentError error = DocumentError::None;
    int errorNumber = 0;
    // Characters the encoding can't hold. Without `lossy` any of them stops the save before anything is
    // written (error Unrepresentable: ask the user, then save again with `lossy`).
    std::size_t unrepresentable = 0;
    std::size_t firstUnrepresentableOffset = CodecIssues::npos; // UTF-8 offset in the text
    TextPos firstUnrepresentable;
    bool backupWritten = false;
    DocumentError backupError = DocumentError::None; // a failed backup does not stop the save
    int backupErrorNumber = 0;
    [[nodiscard]] bool Ok() const noexcept { return error == DocumentError::None; }
};

// Encodes the text first, then writes the backup when one is due (before the file changes, so it
// holds the previous content), then replaces the file safely. On failure the file is as it was.
[[nodiscard]] SaveOutcome SaveDocumentFile(const fs::path& path, std::string_view utf8,
    const EncodingState& state, CodePage ansiPage, const SaveOptions& options = {});

} // namespace nw::documents
