// `nimbra-cli codec`: what a file holds (info) and conversion between encodings and line ends (convert).
#include "base/core/EncodingDetection.h"
#include "base/core/FileCodec.h"
#include "base/core/Utf16.h"
#include "cli/CliCommands.h"
#include "documents/core/DocumentFile.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace nw::cli
{
namespace
{

constexpr std::string_view kUsage
    = "usage: nimbra-cli codec info FILE|- [--codepage PAGE] [--from ENCODING]\n"
      "       nimbra-cli codec convert FILE|- [--encoding ansi|unicode|utf8|utf8-nobom] [--eol crlf|cr|lf]\n"
      "                                 [--codepage PAGE] [--from ENCODING] [--output F] [--lossy]\n"
      "The file's encoding is detected as the editor does: a byte-order mark, then valid UTF-8 (plain ASCII\n"
      "included), a charset declaration naming a code page, the detector, then --codepage (the system's\n"
      "ANSI code page, 1252 when not given). --from reads the file in ENCODING instead: utf8, unicode, or a\n"
      "code page (1251, windows-1250, koi8-r, cp866, iso-8859-2...). convert keeps the file's own encoding,\n"
      "code page or line ends when --encoding or --eol is left out (--encoding ansi writes the file's own\n"
      "page, or --codepage when given), and writes to standard output without --output. Without --lossy,\n"
      "text the target cannot hold is an error.\n";

// A usage error names the problem and then repeats the whole usage text on stderr, with exit code
// 2.
int Usage(const std::string& problem)
{
    std::fprintf(stderr, "nimbra-cli codec: %s\n%.*s", problem.c_str(), static_cast<int>(kUsage.size()),
        kUsage.data());
    return kExitUsage;
}

// Help goes to stdout with exit 0; Fail below prints only the message, with exit 1.
int Help()
{
    std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
    return kExitOk;
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "nimbra-cli codec: %s\n", message.c_str());
    return kExitFailure;
}

// Filled by ParseOptions: a file of "-" means standard input, and an empty output means standard
// output.
struct Options {
    std::string file;
    std::optional<EncodingState> encoding; // kind and BOM; the line end comes from `eol`
    std::optional<LineEndMode> eol;
    CodePage page = kDefaultAnsiCodePage;
    // Tells an explicit --codepage apart from the default page; RunConvert chooses the ANSI target
    // page by it.
    bool pageGiven = false;
    std::optional<EncodingState> from; // read in this encoding instead of detecting it
    std::string output;
    bool lossy = false;
    bool help = false;
};

std::optional<EncodingState> ParseEncoding(std::string_view s)
{
    // Encodings for writing: each carries a BOM except utf8-nobom.
    if (s == "ansi") return EncodingState { EncodingKind::Ansi, true };
    if (s == "unicode") return EncodingState { EncodingKind::Unicode, true };
    if (s == "utf8") return EncodingState { EncodingKind::Utf8, true };
    if (s == "utf8-nobom") return EncodingState { EncodingKind::Utf8, false };
    return std::nullopt;
}

// --from: a Unicode form, or any supported code page by name or number.
std::optional<EncodingState> ParseFrom(std::string_view s)
{
    // Encodings for reading carry no BOM flag; a code page given by name or number, through
    // CodePageFromName, gives ANSI with that page.
    if (s == "utf8" || s == "utf-8") return EncodingState { EncodingKind::Utf8, false };
    if (s == "unicode" || s == "utf16" || s == "utf-16" || s == "utf-16le")
        return EncodingState { EncodingKind::Unicode, false };
    if (const auto page = CodePageFromName(s))
        return EncodingState { EncodingKind::Ansi, false, LineEndMode::CrLf, page };
    return std::nullopt;
}

std::optional<LineEndMode> ParseEol(std::string_view s)
{
    if (s == "crlf") return LineEndMode::CrLf;
    if (s == "cr") return LineEndMode::Cr;
    if (s == "lf") return LineEndMode::Lf;
    return std::nullopt;
}

// Returns the problem with the command line, or an empty string.
std::string ParseOptions(Args args, bool convert, Options& o)
{
    // Parsing stops at the first --help. --codepage and --from take the next word as their value
    // for both subcommands; --encoding, --eol and --output do so only for convert, and --lossy
    // counts only there. The value is the next word whatever it looks like: under convert,
    // --output --lossy writes to a file named --lossy. A later repeat of an option replaces the
    // earlier one, and a lone '-' is taken as FILE.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if (IsHelp(a)) {
            o.help = true;
            return "";
        }
        const bool takesValue = a == "--codepage" || a == "--from"
            || (convert && (a == "--encoding" || a == "--eol" || a == "--output"));
        if (takesValue && i + 1 >= args.size()) return std::string(a) + " needs a value";
        const std::string_view v = takesValue ? args[++i] : std::string_view {};
        if (a == "--codepage") {
            const auto page = CodePageFromName(v);
            if (!page) return "unsupported code page '" + std::string(v) + "'";
            o.page = *page;
            o.pageGiven = true;
        } else if (a == "--from") {
            if (!(o.from = ParseFrom(v))) return "unknown encoding '" + std::string(v) + "'";
        } else if (a == "--encoding") {
            if (!(o.encoding = ParseEncoding(v))) return "unknown encoding '" + std::string(v) + "'";
        } else if (a == "--eol") {
            if (!(o.eol = ParseEol(v))) return "unknown line end '" + std::string(v) + "'";
        } else if (a == "--output") {
            o.output = v;
        } else if (convert && a == "--lossy") {
            o.lossy = true;
        } else if (a.starts_with("--") || !o.file.empty()) {
            return "unexpected argument '" + std::string(a) + "'";
        } else {
            o.file = a;
        }
    }
    // Without --help, a FILE is required.
    return o.file.empty() ? "no FILE given" : "";
}

// Standard input has no size, so its bytes are read in blocks; files go through the document loader.
std::optional<std::string> ReadStandardInput()
{
    std::string bytes;
    // The static block lives outside the stack. The input is gathered with no size limit, and a
    // read error gives nullopt with errno left for the caller.
    static char block[1 << 16];
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, stdin)) > 0)
        bytes.append(block, got);
    if (std::ferror(stdin) != 0) return std::nullopt;
    return bytes;
}

std::string_view NatureName(FileNature nature)
{
    switch (nature) {
    case FileNature::AnsiText:
        return "ANSI text";
    case FileNature::Utf16LeText:
        return "UTF-16LE text";
    case FileNature::Utf8Text:
        return "UTF-8 text";
    // Any other nature prints as "not text".
    default:
        return "not text";
    }
}

// The names the encoding menu shows, with the BOM-less UTF-16 a file may have.
std::string_view EncodingLabel(const EncodingState& s)
{
    switch (s.kind) {
    case EncodingKind::Ansi:
        return "ANSI";
    case EncodingKind::Unicode:
        return s.bom ? "Unicode" : "Unicode (without BOM)";
    case EncodingKind::Utf8:
        return s.bom ? "UTF-8" : "UTF-8 (without BOM)";
    }
    // Reached only for a value outside the three kinds.
    return "?";
}

std::string_view EolLabel(LineEndMode mode)
{
    // Anything other than CRLF or CR is shown as LF.
    return mode == LineEndMode::CrLf ? "CRLF" : mode == LineEndMode::Cr ? "CR" : "LF";
}

// Lines as the editor counts them: line breaks plus one.
std::size_t CountLines(std::string_view text)
{
    // A CRLF pair skips its LF and so counts once; a lone CR or LF counts as well. E.g.
    // "a\r\nb\rc\n" gives 4, and empty text gives 1.
    std::size_t lines = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        if (text[i] == '\r' || text[i] == '\n') ++lines;
    }
    return lines;
}

// Reads FILE the way the editor opens it; an error message when it cannot be opened (as text, when
// `requireText`).
std::string Open(const Options& o, documents::LoadResult& opened, bool requireText)
{
    // The load options take --codepage as the ANSI page and --from as the chosen encoding.
    // Standard input is decoded from memory, a named file through the loader.
    documents::LoadOptions options;
    options.ansiPage = o.page;
    options.chosen = o.from;
    if (o.file == "-") {
        const auto bytes = ReadStandardInput();
        if (!bytes) return "cannot read standard input: " + std::string(std::strerror(errno));
        opened = documents::DecodeDocumentBytes(*bytes, options);
    } else {
        opened = documents::LoadDocumentFile(o.file, options);
    }
    switch (opened.error) {
    case documents::DocumentError::None:
        return "";
    // NotText is an error only when text is required, so info can still report a binary file's
    // nature.
    case documents::DocumentError::NotText:
        return requireText ? "'" + o.file + "' is not a text file" : "";
    case documents::DocumentError::TooLarge:
        return "'" + o.file + "' is too large: a document holds at most 2 GiB";
    case documents::DocumentError::NotAFile:
        return NotAFileText(o.file);
    // Other errors show the loader's errno, or EIO when it gave none.
    default:
        return "cannot read '" + o.file
            + "': " + std::strerror(opened.errorNumber != 0 ? opened.errorNumber : EIO);
    }
}

int RunInfo(const Options& o)
{
    documents::LoadResult f;
    if (auto problem = Open(o, f, false); !problem.empty()) return Fail(problem);
    // The nature prints as its number and name first; a file that did not load as text stops here
    // with success.
    std::printf("nature: %d (%.*s)\n", static_cast<int>(f.fileClass.nature),
        static_cast<int>(NatureName(f.fileClass.nature).size()), NatureName(f.fileClass.nature).data());
    if (!f.Ok()) return kExitOk;
    const auto label = EncodingLabel(f.state);
    const auto eol = EolLabel(f.state.lineEnd);
    const std::size_t lines = CountLines(f.text);
    std::printf("encoding: %.*s\n", static_cast<int>(label.size()), label.data());
    if (f.state.kind == EncodingKind::Ansi) {
        // An ANSI file with no detected page reports the --codepage page or the default.
        const CodePage page = f.state.page.value_or(o.page);
        const auto name = CodePageName(page);
        std::printf(
            "code page: %d (%.*s)\n", static_cast<int>(page), static_cast<int>(name.size()), name.data());
    }
    std::printf("bom: %s\n", f.fileClass.bom ? "yes" : "no");
    // A single line has no break to detect from, so its line end is marked as the default.
    std::printf("line end: %.*s%s\n", static_cast<int>(eol.size()), eol.data(),
        lines == 1 ? " (no line break, default)" : "");
    std::printf("lines: %zu\n", lines);
    if (f.invalid.count != 0)
        std::printf("ill-formed: %zu (first at byte %zu)\n", f.invalid.count, f.invalid.firstOffset);
    const auto why = DetectionReasonText(f.reason);
    std::printf("detected by: %.*s\n", static_cast<int>(why.size()), why.data());
    return kExitOk;
}

// Decodes the character that starts at a byte offset in the UTF-8 text by converting at most four
// bytes and joining a surrogate pair. E.g. F0 9F 98 80 gives D83D DE00, which joins to U+1F600; no
// bytes give U+0000.
std::string CharacterAt(std::string_view utf8, std::size_t offset)
{
    const std::u16string unit = Utf8ToUtf16(utf8.substr(offset, 4));
    char32_t cp = unit.empty() ? 0 : unit[0];
    if (unit.size() > 1 && unit[0] >= 0xD800 && unit[0] <= 0xDBFF)
        cp = 0x10000 + ((cp - 0xD800) << 10) + (unit[1] - 0xDC00);
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
    return name;
}

int Unrepresentable(const Options& o, const EncodingState& target, std::string_view text, std::size_t count,
    std::size_t offset, TextPos first)
{
    // For ANSI the label names the target's page, falling back to --codepage or the default.
    const auto label = std::string(EncodingLabel(target))
        + (target.kind == EncodingKind::Ansi
                ? " (" + std::string(CodePageName(target.page.value_or(o.page))) + ")"
                : "");
    // TextPos is zero-based; the message counts line and column from 1.
    return Fail(std::to_string(count) + " character(s) cannot be written in " + label + "; the first, "
        + CharacterAt(text, offset) + ", is at " + std::to_string(first.line + 1) + ":"
        + std::to_string(first.col + 1) + " (line:column); --lossy writes '?' instead");
}

// Converts through the same encode and safe save as the editor's Save, so both write the same bytes.
int RunConvert(const Options& o)
{
    documents::LoadResult f;
    if (auto problem = Open(o, f, true); !problem.empty()) return Fail(problem);
    const auto& invalid = f.invalid;
    // Ill-formed input stops the conversion before anything is written unless --lossy is given.
    if (invalid.count != 0 && !o.lossy)
        return Fail("'" + o.file + "' has " + std::to_string(invalid.count)
            + " ill-formed sequence(s), the first at byte " + std::to_string(invalid.firstOffset)
            + "; --lossy converts them to U+FFFD");
    // Without --encoding the file's own kind and BOM are kept, and without --eol its own line end.
    // E.g. a code page 1251 file converted with --encoding ansi stays in 1251, while a UTF-8 file
    // gets --codepage or the default.
    EncodingState target = o.encoding.value_or(f.state);
    target.lineEnd = o.eol.value_or(f.state.lineEnd);
    // An ANSI target keeps the file's own page unless --codepage names one.
    if (target.kind == EncodingKind::Ansi)
        target.page = o.pageGiven ? o.page : (f.state.kind == EncodingKind::Ansi ? f.state.page : o.page);

    if (o.output.empty()) {
        // With --lossy the encoded bytes are written even when some characters could not be held.
        const auto result = documents::EncodeDocumentText(f.text, target, o.page, o.lossy);
        if (!result.Ok() && !o.lossy)
            return Unrepresentable(o, target, f.text, result.unrepresentable.count,
                result.unrepresentable.firstOffset, result.firstPos);
        // A short write or a failed flush, for example to a closed pipe, is a failure.
        if (std::fwrite(result.bytes.data(), 1, result.bytes.size(), stdout) != result.bytes.size()
            || std::fflush(stdout) != 0)
            return Fail("cannot write standard output: " + std::string(std::strerror(errno)));
        return kExitOk;
    }
    // The file is written through the document saver; its report of characters it could not hold
    // becomes the same message as on the standard-output path.
    const auto saved = documents::SaveDocumentFile(o.output, f.text, target, o.page, { 0, false, o.lossy });
    if (saved.error == documents::DocumentError::Unrepresentable)
        return Unrepresentable(o, target, f.text, saved.unrepresentable, saved.firstUnrepresentableOffset,
            saved.firstUnrepresentable);
    // Other save errors show the saver's errno, or EIO when it gave none.
    if (!saved.Ok())
        return Fail("cannot write '" + o.output
            + "': " + std::strerror(saved.errorNumber != 0 ? saved.errorNumber : EIO));
    return kExitOk;
}

} // namespace

// The subcommand must come first; help there, or anywhere among the options, prints the usage and
// succeeds.
int RunCodec(Args args)
{
    if (args.empty()) return Usage("no subcommand given");
    if (IsHelp(args[0])) return Help();
    const bool convert = args[0] == "convert";
    if (!convert && args[0] != "info") return Usage("unknown subcommand '" + std::string(args[0]) + "'");
    Options o;
    if (auto problem = ParseOptions(args.subspan(1), convert, o); !problem.empty()) return Usage(problem);
    if (o.help) return Help();
    return convert ? RunConvert(o) : RunInfo(o);
}

} // namespace nw::cli
