// HTML Tidy (30245) over libtidy: the seven option values, the run on a document's file, its messages,
// and the output-pane lines that lead back into the file.
#pragma once

#include "base/core/CodePages.h"
#include "base/core/OutputTool.h"
#include "documents/core/DocumentErrors.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace nw::documents
{

// The seven values the command hands to Tidy, in order. What each one sets in libtidy:
//   0 output-xhtml           0 HTML, else XHTML
//   1 indent                 0 no, 1 yes, anything else auto (block content only where it helps)
//   2 wrap                   the right margin; 0 or less does not wrap
//   3 indent-spaces          spaces per indent level (0..255)
//   4 tab-size               columns of a tab (1..255); also how message columns are counted
//   5 uppercase-tags         0 lower case, else upper case
//   6 uppercase-attributes   0 lower case, else upper case
using TidyOptionValues = std::array<std::int32_t, 7>;

// 0, 2, -1, the editor's tab width twice, 0, 0: HTML, auto indent, no wrapping, indent by the tab
// width, lower-case tags and attributes.
[[nodiscard]] TidyOptionValues StandardTidyOptions(std::int32_t tabWidth) noexcept;

// libtidy's report levels; the numbers are ours and only order them.
enum class TidyLevel : std::int32_t {
    Info = 0,
    Warning = 1,
    Config = 2,
    Access = 3,
    Error = 4,
    BadDocument = 5,
    Fatal = 6
};

struct TidyDiagnostic {
    std::int32_t line = 0; // from 1; 0 for a message about the whole document
    std::int32_t column = 0; // from 1, in UTF-16 units of the line (tabs count one)
    TidyLevel level = TidyLevel::Info;
    std::u16string text; // "line L column C - Warning: text", or "Info: text" without a position
    friend bool operator==(const TidyDiagnostic&, const TidyDiagnostic&) = default;
};

enum class TidyStatus {
    Cleaned, // `cleanedText` holds the result
    Failed, // the markup has errors Tidy won't repair, or the file can't be read
    CannotCreate, // libtidy could not be set up: string 30546
};

struct TidyResult {
    TidyStatus status = TidyStatus::Failed;
    std::string cleanedText; // UTF-8, LF line ends
    // The counts ("Tidy found 2 warnings and 0 errors!") and Tidy's explanations, line ends included.
    std::u16string summary;
    // The first list: warnings, errors and everything graver, in the order Tidy found them.
    std::vector<TidyDiagnostic> messages;
    // The second list: information about the markup.
    std::vector<TidyDiagnostic> infos;
};

// Runs Tidy on a document's text. Tidy counts a tab up to the next tab stop; message columns are
// turned back into positions of the line, so that they lead to the character the message is about.
[[nodiscard]] TidyResult RunTidy(std::string_view utf8Text, const TidyOptionValues& options);

// Reads the file as the document loader does (encoding, BOM, ANSI code page) and tidies its text. A
// file that can't be read fails with one message naming the reason.
[[nodiscard]] TidyResult RunTidyOnFile(
    const std::filesystem::path& file, const TidyOptionValues& options, CodePage ansiPage);

// The output pane's producer for Tidy's lines: "<path>: line L column C - ...". The name carries a fixed
// tag; the groups count from 0 (file 0, line 1, column 2).
inline constexpr std::u16string_view kTidyToolName = u"tidy{A93E5D10-7C42-4B8F-B1D6-5E20C8F39A74}";
inline constexpr std::u16string_view kTidyToolPattern = u"(.#)\\: line (\\d+) column (\\d+) \\- ";
inline constexpr std::int32_t kTidyFileGroup = 0;
inline constexpr std::int32_t kTidyLineGroup = 1;
inline constexpr std::int32_t kTidyColumnGroup = 2;
// The output pane's producer for these lines.
[[nodiscard]] inline OutputTool TidyOutputTool()
{
    return { std::u16string(kTidyToolName), std::u16string(kTidyToolPattern), kTidyFileGroup, kTidyLineGroup,
        kTidyColumnGroup, {} };
}

// What the output pane shows, one entry per line. Cleaned: the summary's lines, then both lists; failed:
// the first list only. Each list entry is "<path>: <message>".
[[nodiscard]] std::vector<std::u16string> TidyOutputLines(
    const std::filesystem::path& documentPath, const TidyResult& result);

// String 317 with the file name: the title of the document that receives the cleaned text.
[[nodiscard]] std::u16string TidyOutputTitle(const std::filesystem::path& documentPath);

} // namespace nw::documents
