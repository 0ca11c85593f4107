// Searching one file's contents as Find in Files tests lines: the file's encoding decides how lines
// are read and measured; at most one hit per line.
#pragma once

#include "base/core/CodePages.h"
#include "base/core/FileCodec.h"
#include "base/core/Pattern.h"
#include "search/core/TextScan.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace nw::search
{

struct SearchOptions {
    std::u16string findText;
    bool matchCase = false;
    bool wholeWords = false; // plain text only: a pattern ignores it
    bool regularExpression = false;
    CodePage ansiPage = kDefaultAnsiCodePage;
    // Patterns with a literal that every match holds, and text without case in UTF-8 files, look
    // for the literal first and test only the lines holding it. The output is the same either way.
    bool literalPrefilter = true;
};

// The hit of one line. `column` counts from 1 in the line's own units (bytes of the code page for ANSI
// files, UTF-16 units otherwise) and ignores the trimming; `text` is the line without leading spaces
// and tabs, cut to 251 units and "..." when 256 or more remain.
using HitCallback = std::function<void(std::size_t line, std::size_t column, std::u16string_view text)>;
// Asked between stretches of a file; true ends the file early.
using CancelCheck = std::function<bool()>;

// What searching one file found out about it.
enum class FileVerdict {
    NotText, // skipped and not counted
    Searched, // counted as processed (an ANSI file without ANSI find text is counted but not searched)
};

// Prepared once per run: the find text in each encoding, the case tables and the compiled patterns.
// Read-only afterwards, so any number of threads may search with one object.
class FileSearcher
{
public:
    explicit FileSearcher(SearchOptions options);
    ~FileSearcher();
    FileSearcher(const FileSearcher&) = delete;
    FileSearcher& operator=(const FileSearcher&) = delete;

    // False when the find text has a character outside the ANSI code page, or converts to nothing.
    [[nodiscard]] bool HasAnsiText() const noexcept { return m_ansiText.has_value(); }
    // With the regular-expression option: whether each pattern compiled (the ANSI one only exists
    // when there is ANSI text).
    [[nodiscard]] bool UnicodePatternFailed() const noexcept { return m_unicodePatternFailed; }
    [[nodiscard]] bool AnsiPatternFailed() const noexcept { return m_ansiPatternFailed; }

    // Classifies a file's bytes and tests every line of it; `onHit` gets the hits in line order.
    FileVerdict SearchFile(
        std::string_view bytes, const HitCallback& onHit, const CancelCheck& cancelled = {}) const;
    // The same over text already classified as `kind` (bytes after any byte-order mark).
    void SearchText(std::string_view body, FileNature nature, const HitCallback& onHit,
        const CancelCheck& cancelled = {}) const;

private:
    struct Impl;
    void BuildPatternPrefilters(Impl& im, bool matchCase);
    SearchOptions m_options;
    std::optional<std::string> m_ansiText;
    bool m_unicodePatternFailed = false;
    bool m_ansiPatternFailed = false;
    std::unique_ptr<Impl> m_impl;
};

// The line text as a hit shows it: leading spaces and tabs removed, then 251 units and "..." when
// 256 or more remain. A cut never splits a surrogate pair: it keeps 250 units instead.
[[nodiscard]] std::u16string_view TrimHitText(std::u16string_view line, bool& cut) noexcept;
void AppendHitText(std::u16string& out, std::u16string_view line);

} // namespace nw::search
