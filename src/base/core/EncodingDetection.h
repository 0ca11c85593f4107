// Which encoding a file is read in: the one decision that opening, reloading, Find in Files and
// nimbra-cli share.
#pragma once

#include "base/core/CodePages.h"
#include "base/core/FileCodec.h"
#include "base/core/TextTypes.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace nw
{

// The detector and the charset declarations look at most at this much of the file's start.
inline constexpr std::size_t kDetectionBytes = 64 * 1024;

enum class DetectionReason {
    ByteOrderMark, // the file starts with one
    Utf16Pattern, // UTF-16LE without a byte-order mark, from the pattern of its NUL bytes
    ValidUtf8, // well-formed UTF-8 with characters beyond ASCII
    PlainAscii, // only ASCII: read as UTF-8, which it is as well
    Declaration, // a charset declaration near the start names a single-byte code page
    Detector, // not UTF-8; the detector named the code page
    Setting, // not UTF-8 and the detector had no answer (or ASCII read as ANSI by choice): the system page
    Chosen, // the user chose the encoding
    NotText,
};

// "byte-order mark", "valid UTF-8", ...: for nimbra-cli and messages.
[[nodiscard]] std::string_view DetectionReasonText(DetectionReason reason) noexcept;

struct DetectionOptions {
    CodePage systemPage = kDefaultAnsiCodePage; // System/AnsiCodePage
    bool plainAsciiIsAnsi = false; // the old rule: a file of only ASCII is ANSI
};

struct DetectedEncoding {
    FileNature nature = FileNature::AnsiText;
    EncodingKind kind = EncodingKind::Utf8;
    bool bom = false;
    std::optional<CodePage> page; // for ANSI: the page the file is read and saved in
    DetectionReason reason = DetectionReason::PlainAscii;
};

// Decides from the classification of the whole file (`fileClass`, and whether all of it is
// well-formed UTF-8) and its first bytes (`head`, up to kDetectionBytes: declarations and the
// detector look there only).
[[nodiscard]] DetectedEncoding DecideEncoding(
    const FileClass& fileClass, bool wellFormedUtf8, std::string_view head, const DetectionOptions& options);

// The single-byte code page a charset declaration at the start of `head` names: HTML's
// `<meta charset=...>` or `http-equiv` content type (first 1024 bytes), the XML declaration's
// encoding, or CSS's `@charset`. Nothing for a declaration of UTF-8 (or any other multi-byte
// encoding) and for none at all.
[[nodiscard]] std::optional<CodePage> DeclaredCodePage(std::string_view head);

// What the statistical detector makes of bytes that are not UTF-8: a supported page, or nothing.
[[nodiscard]] std::optional<CodePage> GuessCodePage(std::string_view head);

} // namespace nw
