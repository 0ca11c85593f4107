// File bytes <-> editor text: what a file holds, its BOM and line ends, and the ANSI, UTF-8 and UTF-16LE
// codecs.
#pragma once

#include "base/core/CodePages.h"
#include "base/core/TextTypes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nw
{

// What a file holds, as the numbers the editor component reports to its callers: never renumber.
// Every value other than the three text natures means "not text".
enum class FileNature : std::int32_t {
    NotText = 0,
    AnsiText = 1,
    Utf16LeText = 5,
    Utf8Text = 6,
};

struct FileClass {
    FileNature nature = FileNature::AnsiText;
    bool bom = false; // the file starts with the byte-order mark of its encoding
    friend constexpr bool operator==(const FileClass&, const FileClass&) = default;
};

// Classifies a file's bytes, in this order:
//  - EF BB BF: UTF-8 with BOM; FF FE: UTF-16LE with BOM;
//  - FE FF (UTF-16 big-endian): not text. We cannot save big-endian, and opening it as little-endian
//    would silently rewrite every byte on the next save; refusing keeps the file intact;
//  - a NUL byte in the first 64 KiB: UTF-16LE without BOM when the bytes pair up as UTF-16LE text
//    (even length, many units below U+0100, almost no control characters);
//  - in the first 64 KiB, more than one byte in ten a control character (NUL included) other than
//    tab, line breaks, VT, FF, ESC and the DOS end-of-file mark: not text;
//  - well-formed UTF-8 with at least one multi-byte sequence: UTF-8 without BOM;
//  - anything else, the empty file included: ANSI text.
[[nodiscard]] FileClass PreFilterFile(std::string_view bytes) noexcept;

// The same classification for a file read in pieces. PreFilterHead takes the first 64 KiB (or the whole
// file when shorter) and the file's size; it decides every case but the last two. When it gives nothing,
// feed the whole file to a Utf8Classifier in order and take its result.
[[nodiscard]] std::optional<FileClass> PreFilterHead(std::string_view head, std::uint64_t fileSize) noexcept;
class Utf8Classifier
{
public:
    // Pieces may cut a character anywhere; its first part waits for the next piece.
    void Feed(std::string_view piece) noexcept;
    // UTF-8 text when all was well-formed with a multi-byte sequence, else ANSI text.
    [[nodiscard]] FileClass Result() const noexcept;
    // All of it well-formed UTF-8 (plain ASCII included).
    [[nodiscard]] bool WellFormed() const noexcept { return m_wellFormed && m_carried == 0; }

private:
    char m_carry[4] = {};
    std::size_t m_carried = 0;
    bool m_wellFormed = true;
    bool m_multibyte = false;
};

// The encoding a text nature is decoded and saved with; nullopt for "not text".
[[nodiscard]] std::optional<EncodingKind> EncodingKindOf(FileNature nature) noexcept;

// The mode of the first line break (CR LF, lone CR or lone LF) in the file; `fallback` when it has
// none, so the document layer decides what a one-line file gets. For UTF-16LE the bytes are read as
// units, so a 0x0D or 0x0A byte inside another character is no line break.
[[nodiscard]] LineEndMode DetectLineEnd(
    std::string_view bytes, FileNature nature, LineEndMode fallback = LineEndMode::CrLf) noexcept;
[[nodiscard]] LineEndMode DetectLineEnd(
    std::u16string_view text, LineEndMode fallback = LineEndMode::CrLf) noexcept;

// Problems met during a conversion. Offsets count the input's code units: file bytes when decoding,
// UTF-8 bytes or UTF-16 units of the text when encoding.
struct CodecIssues {
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    std::size_t count = 0;
    std::size_t firstOffset = npos;
};

// Decoding keeps every line break as the file has it (the document layer normalises) and skips the
// BOM of `kind` when the bytes start with one. Ill-formed input (bad UTF-8, an odd trailing byte of
// UTF-16, and for the UTF-8 result a lone surrogate) becomes U+FFFD and is counted in `invalid`, so the
// caller can warn that saving would not give the file back.
template <class Text> struct Decoded {
    Text text;
    CodecIssues invalid;
};
[[nodiscard]] Decoded<std::u16string> DecodeToUtf16(
    std::string_view bytes, EncodingKind kind, CodePage ansiPage = kDefaultAnsiCodePage);
// The same text as UTF-8, for the editor's buffer.
[[nodiscard]] Decoded<std::string> DecodeToUtf8(
    std::string_view bytes, EncodingKind kind, CodePage ansiPage = kDefaultAnsiCodePage);

struct EncodeOptions {
    EncodingState state; // kind, BOM (never written for ANSI) and line ends
    CodePage ansiPage = kDefaultAnsiCodePage; // for kind ANSI
    bool lossy = false; // write '?' for what the target cannot hold
};

struct EncodeResult {
    std::string bytes;
    // Characters the target cannot hold: outside the code page for ANSI, lone surrogates and ill-formed
    // UTF-8 of the text for every kind but UTF-16 (which writes a lone surrogate as it is). Without
    // `lossy` any such character leaves `bytes` empty; with it each one is written as one '?'.
    CodecIssues unrepresentable;
    TextPos firstPos; // (line, UTF-16 column) of the first unrepresentable character
    [[nodiscard]] bool Ok() const noexcept { return unrepresentable.count == 0; }
};

// Every line break of the text (CR LF, lone CR, lone LF) becomes the target mode's line break.
[[nodiscard]] EncodeResult EncodeFromUtf16(std::u16string_view text, const EncodeOptions& options);
[[nodiscard]] EncodeResult EncodeFromUtf8(std::string_view utf8Text, const EncodeOptions& options);

// The (line, UTF-16 column) of a code-unit offset; CR LF counts as one line break.
[[nodiscard]] TextPos PositionOfOffset(std::u16string_view text, std::size_t offset) noexcept;
[[nodiscard]] TextPos PositionOfOffset(std::string_view utf8Text, std::size_t offset) noexcept;

} // namespace nw
