// HTML Tidy over libtidy: options, the message callback, message columns, the pane's lines.
#include "documents/core/TidyRunner.h"

#include "base/core/StringTable.h"
#include "base/core/Utf16.h"
#include "documents/core/DocumentFile.h"
#include "documents/core/DocumentPath.h"
#include "documents/core/LifecycleCommands.h"

#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

#include <algorithm>
#include <memory>

namespace nw::documents
{
namespace
{

// A null handle is skipped, so a failed tidyCreate still destroys cleanly.
struct DocDeleter {
    void operator()(TidyDoc doc) const noexcept
    {
        if (doc) tidyRelease(doc);
    }
};
using DocPtr = std::unique_ptr<std::remove_pointer_t<TidyDoc>, DocDeleter>;

// The output buffer is freed on every return path; copying is removed so it is freed only once.
struct BufferGuard {
    TidyBuffer buffer;
    BufferGuard() { tidyBufInit(&buffer); }
    ~BufferGuard() { tidyBufFree(&buffer); }
    BufferGuard(const BufferGuard&) = delete;
    BufferGuard& operator=(const BufferGuard&) = delete;
};

// Tidy's messages as they arrive; columns are fixed once the run is over.
struct Collector {
    std::u16string counts;
    std::u16string notes;
    // Tidy's own level words and message texts, without the position, which is put together later.
    struct Pending {
        TidyLevel level;
        std::int32_t line, column;
        std::u16string prefixedText;
    };
    std::vector<Pending> pending;
};

// Dialogue levels map to nothing here; OnMessage handles the summary and footnote ones itself.
std::optional<TidyLevel> ReportLevel(TidyReportLevel level) noexcept
{
    switch (level) {
    case TidyInfo:
        return TidyLevel::Info;
    case TidyWarning:
        return TidyLevel::Warning;
    case TidyConfig:
        return TidyLevel::Config;
    case TidyAccess:
        return TidyLevel::Access;
    case TidyError:
        return TidyLevel::Error;
    case TidyBadDocument:
        return TidyLevel::BadDocument;
    case TidyFatal:
        return TidyLevel::Fatal;
    default:
        return std::nullopt;
    }
}

std::u16string Text(ctmbstr text)
{
    return text ? Utf8ToUtf16(text) : std::u16string {};
}

// One list entry is one line of the pane.
std::u16string OneLine(std::u16string text)
{
    // Example: "a\r\nb\r\n" becomes "a  b".
    std::replace_if(
        text.begin(), text.end(), [](char16_t c) { return c == u'\n' || c == u'\r'; }, u' ');
    while (!text.empty() && text.back() == u' ')
        text.pop_back();
    return text;
}

Bool TIDY_CALL OnMessage(TidyMessage message)
{
    auto* collector = static_cast<Collector*>(tidyGetAppData(tidyGetMessageDoc(message)));
    // Null once RunTidy has cleared the app data, so late messages are dropped.
    if (!collector) return no;
    try {
        // The untranslated texts: the pane's pattern reads the English position words.
        const auto level = tidyGetMessageLevel(message);
        const auto text = Text(tidyGetMessageDefault(message));
        if (const auto report = ReportLevel(level)) {
            // The raw line and column are kept; FinishMessages turns them into editor columns once
            // the whole text is known.
            collector->pending.push_back({ *report, tidyGetMessageLine(message),
                tidyGetMessageColumn(message), OneLine(Text(tidyGetMessagePrefixDefault(message)) + text) });
        } else if (level == TidyDialogueSummary) {
            // Summary texts are joined with no separator.
            collector->counts += text;
        } else if (level == TidyDialogueFootnote) {
            collector->notes += u"\n" + text;
            // notes is non-empty after the append, so back() is always valid.
            if (collector->notes.back() != u'\n') collector->notes += u'\n';
        }
    } catch (...) {
        // Out of memory inside a C callback: the message is lost, the run goes on.
    }
    return no; // never let libtidy print on its own
}

// Start offsets of the text's lines; CR LF, CR and LF each end a line, as Tidy counts them.
std::vector<std::size_t> LineStarts(std::string_view text)
{
    // Example: "a\r\nb\rc" gives {0, 3, 5}. A final line break adds a start equal to the text's
    // size.
    std::vector<std::size_t> starts { 0 };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        if (text[i] == '\r' || text[i] == '\n') starts.push_back(i + 1);
    }
    return starts;
}

// Tidy's column counts code points and takes a tab to the next tab stop; the editor's counts UTF-16
// units and a tab as one.
std::int32_t EditorColumn(std::string_view text, const std::vector<std::size_t>& starts, std::int32_t line,
    std::int32_t tidyColumn, std::int32_t tabSize)
{
    // A position Tidy gives outside the text is returned unchanged.
    if (line < 1 || static_cast<std::size_t>(line) > starts.size() || tidyColumn < 1) return tidyColumn;
    std::size_t pos = starts[static_cast<std::size_t>(line) - 1];
    std::int32_t column = 1, units = 0;
    // Example: tab size 4, line "\tx", Tidy column 5: the tab moves the column from 1 to 5 and
    // counts 1 unit, so 'x' is editor column 2.
    while (column < tidyColumn && pos < text.size() && text[pos] != '\r' && text[pos] != '\n') {
        const auto lead = static_cast<unsigned char>(text[pos]);
        // A stray continuation byte as lead counts as one byte. A 4-byte sequence is one surrogate
        // pair, so 2 units.
        const std::size_t length = lead < 0x80 ? 1
            : lead >= 0xF0                     ? 4
            : lead >= 0xE0                     ? 3
            : lead >= 0xC0                     ? 2
                                               : 1;
        // From column c the next stop is c + tabSize - (c-1) % tabSize; c=3 with tab 4 gives 5.
        column = lead == '\t' && tabSize > 0 ? column + tabSize - (column - 1) % tabSize : column + 1;
        units += length == 4 ? 2 : 1;
        pos += length;
    }
    return units + 1;
}

void SetOptions(TidyDoc doc, const TidyOptionValues& v)
{
    tidySetCharEncoding(doc, "utf8");
    tidyOptSetInt(doc, TidyNewline, TidyLF);
    // Tidy's mark option off: no generator meta tag is added to the output.
    tidyOptSetBool(doc, TidyMark, no);
    tidyOptSetBool(doc, TidyXhtmlOut, v[0] != 0 ? yes : no);
    // The indexes are 0 XHTML, 1 indent (0 no, 1 yes, else auto), 2 wrap, 3 indent spaces, 4 tab
    // size, 5 upper-case tags, 6 upper-case attributes.
    tidyOptSetInt(doc, TidyIndentContent, v[1] == 0 ? TidyNoState : v[1] == 1 ? TidyYesState : TidyAutoState);
    // A negative wrap becomes 0, which Tidy treats as no wrapping.
    tidyOptSetInt(doc, TidyWrapLen, static_cast<ulong>(std::max(v[2], 0)));
    tidyOptSetInt(doc, TidyIndentSpaces, static_cast<ulong>(std::clamp(v[3], 0, 255)));
    tidyOptSetInt(doc, TidyTabSize, static_cast<ulong>(std::clamp(v[4], 1, 255)));
    tidyOptSetBool(doc, TidyUpperCaseTags, v[5] != 0 ? yes : no);
    tidyOptSetInt(doc, TidyUpperCaseAttrs, v[6] != 0 ? TidyUppercaseYes : TidyUppercaseNo);
}

void FinishMessages(Collector& collector, std::string_view text, std::int32_t tabSize, TidyResult& result)
{
    const auto starts = LineStarts(text);
    for (auto& p : collector.pending) {
        TidyDiagnostic m { p.line, 0, p.level, {} };
        if (p.line > 0) {
            m.column = EditorColumn(text, starts, p.line, p.column, tabSize);
            m.text = u"line " + ToU16(m.line) + u" column " + ToU16(m.column) + u" - ";
        }
        m.text += p.prefixedText;
        (p.level == TidyLevel::Info ? result.infos : result.messages).push_back(std::move(m));
    }
    // Counts come first, then the footnotes, each footnote opened by a line break.
    result.summary = collector.counts + collector.notes;
}

} // namespace

TidyOptionValues StandardTidyOptions(std::int32_t tabWidth) noexcept
{
    // XHTML off, indent auto, no wrapping, indent and tabs at tabWidth, lower-case tags and
    // attributes.
    return { 0, 2, -1, tabWidth, tabWidth, 0, 0 };
}

TidyResult RunTidy(std::string_view utf8Text, const TidyOptionValues& options)
{
    TidyResult result;
    DocPtr doc(tidyCreate());
    if (!doc) {
        result.status = TidyStatus::CannotCreate;
        return result;
    }
    Collector collector;
    // Set before parsing so every message, including parse errors, reaches the collector.
    tidySetAppData(doc.get(), &collector);
    tidySetMessageCallback(doc.get(), OnMessage);
    SetOptions(doc.get(), options);

    TidyBuffer input;
    tidyBufInit(&input);
    // libtidy only reads an attached buffer; it wants a non-const pointer all the same.
    tidyBufAttach(&input, reinterpret_cast<byte*>(const_cast<char*>(utf8Text.data())),
        static_cast<uint>(utf8Text.size()));
    int status = tidyParseBuffer(doc.get(), &input);
    tidyBufDetach(&input);

    BufferGuard output;
    // libtidy returns a negative status for a severe failure; each later stage runs only while the
    // status is not negative.
    if (status >= 0) status = tidyCleanAndRepair(doc.get());
    if (status >= 0) status = tidyRunDiagnostics(doc.get());
    // Produces the summary and footnote messages the collector gathers as counts and notes.
    if (status >= 0) tidyErrorSummary(doc.get());
    // With errors Tidy writes nothing (force-output stays off): the markup needs the user's hand first.
    if (status >= 0 && tidyErrorCount(doc.get()) == 0 && tidySaveBuffer(doc.get(), &output.buffer) >= 0) {
        result.status = TidyStatus::Cleaned;
        // An empty output leaves bp null and cleanedText empty.
        if (output.buffer.bp)
            result.cleanedText.assign(reinterpret_cast<const char*>(output.buffer.bp), output.buffer.size);
    }
    // The document is declared before the collector and so outlives it; with the pointer cleared,
    // callbacks during release find nothing.
    tidySetAppData(doc.get(), nullptr);
    // Columns are measured on the input text, with the same tab clamp SetOptions applied.
    FinishMessages(collector, utf8Text, std::clamp(options[4], 1, 255), result);
    return result;
}

TidyResult RunTidyOnFile(
    const std::filesystem::path& file, const TidyOptionValues& options, CodePage ansiPage)
{
    LoadOptions load;
    load.ansiPage = ansiPage;
    const auto loaded = LoadDocumentFile(file, load);
    if (loaded.Ok()) return RunTidy(loaded.text, options);
    TidyResult result;
    const auto reason = MessageFor(loaded.error, file, false, SystemErrorText(loaded.errorNumber));
    // A load failure becomes one line-0 message, so the pane shows it without a position.
    result.messages.push_back({ 0, 0, TidyLevel::BadDocument, OneLine(reason) });
    return result;
}

std::vector<std::u16string> TidyOutputLines(
    const std::filesystem::path& documentPath, const TidyResult& result)
{
    std::vector<std::u16string> lines;
    const auto prefix = PathToText(documentPath) + u": ";
    if (result.status == TidyStatus::Cleaned) {
        // The summary is shown only after a clean run. Trailing line breaks are trimmed; blank
        // lines inside are kept.
        std::u16string_view summary = result.summary;
        while (!summary.empty() && summary.back() == u'\n')
            summary.remove_suffix(1);
        std::size_t start = 0;
        // After the last piece, start is past the end, which ends the loop.
        while (start <= summary.size() && !summary.empty()) {
            const auto end = std::min(summary.find(u'\n', start), summary.size());
            lines.emplace_back(summary.substr(start, end - start));
            start = end + 1;
        }
    }
    for (const auto& m : result.messages)
        lines.push_back(prefix + m.text);
    // Info messages are listed only when Tidy produced output; warnings and errors always.
    if (result.status == TidyStatus::Cleaned)
        for (const auto& m : result.infos)
            lines.push_back(prefix + m.text);
    return lines;
}

std::u16string TidyOutputTitle(const std::filesystem::path& documentPath)
{
    // Only the file name goes into the title, not the folder.
    return FormatString1(LifecycleText(str::TidyOutputTitle), PathToText(documentPath.filename()));
}

} // namespace nw::documents
