// `nimbra-cli run`: one view command (or one typed character) applied to a file, as the editor applies it.
#include "base/core/FileCodec.h"
#include "base/core/MemoryTextBuffer.h"
#include "base/core/SafeSave.h"
#include "base/core/Settings.h"
#include "base/core/Utf16.h"
#include "cli/CliCommands.h"
#include "documents/core/EditorCommands.h"
#include "documents/core/LanguageTemplate.h"
#include "html/core/HtmlCommands.h"
#include "html/core/IniFile.h"
#include "html/core/StructureCommands.h"
#include "html/core/TableStyles.h"
#include "html/core/TagDefinitionStore.h"
#include "html/core/TocGenerator.h"
#include "html/core/TypedChars.h"
#include "html/core/ViewCommands.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace nw::cli
{
namespace
{

// Applies one editor command, or one typed character, to a file and writes the resulting text out
// in the file's own encoding and line ends. RunRun parses Options and looks the command up among
// the view commands, then among the editor's text commands. It fills CliServices with settings,
// tag definitions, table styles, the HTML flag, comment markers and a fixed answer for questions.
// The file is then read, classified, decoded into a MemoryTextBuffer with the optional selection,
// changed by the command, and encoded with the EncodingState captured at load. Output is written
// only when the command succeeded and every character still fits the encoding.
constexpr std::string_view kUsage
    = "usage: nimbra-cli run (--command ID|NAME | --type CHAR) [options] FILE\n"
      "       nimbra-cli run --list\n"
      "Applies one command of the editor's view to FILE and prints the resulting text, in the file's own\n"
      "encoding and line ends, to standard output (or to --output F).\n"
      "  --command ID|NAME   a command by number (30157) or name (Bold, AlignLeft, Heading2, SelectTag);\n"
      "                      --list shows them all\n"
      "  --type CHAR         type one character over the selection instead (\" ' / *: quote wrapping and\n"
      "                      comment toggling)\n"
      "  --select L:C[-L:C]  the selection before the command: anchor, then caret (just L:C: a caret).\n"
      "                      Lines and columns count from 1, columns in UTF-16 units; a line break is not\n"
      "                      a column. Default: the caret at 1:1\n"
      "  --set S/N=V         a setting, for example --set View/InsCase=0 (may be repeated; wins over "
      "--settings)\n"
      "  --settings FILE     settings from an INI file: [Section] lines, then Name=value lines\n"
      "  --tags FILE         the tag definitions (Tags.dat); without it the built-in texts are used\n"
      "  --lex-folder DIR    language templates (*.lex): the file's template gives the comment markers\n"
      "                      and decides whether the document is HTML\n"
      "  --language NAME     the template to use instead of the one for FILE's extension\n"
      "  --param K=V         a command parameter (may be repeated). The editor's own text commands are\n"
      "                      here too: ToUpper, SortText (Settings/SortText), JoinAndFormat (View/FormatMargin),\n"
      "                      GoToLine (line=N), FindNext and Replace (find=F replace=R, and pattern=1 case=1\n"
      "                      word=1 selection=1 backward=1 wrap=0)\n"
      "  --tables FILE       the table styles (Tables.ini) for ConvertToTable; without it the built-in\n"
      "                      styles are used\n"
      "  --answer A          the answer to any question a command asks: yes, no, ok or cancel (default:\n"
      "                      ok for notices, cancel for questions)\n"
      "  --show-selection    print the final selection to standard error as \"selection L:C-L:C\" (anchor,\n"
      "                      then caret, counted from 1 as in --select)\n"
      "  --output F          write the result to F instead of standard output\n"
      "Messages go to standard error. Exit codes: 0 done, 1 the command failed or the file could not be\n"
      "read or written (nothing is written then), 2 the command line is wrong.\n";

// Prints the problem and the full usage text to standard error; used for mistakes in the command
// line, including an unknown command or a command that lacks a --param.
int Usage(const std::string& problem)
{
    std::fprintf(
        stderr, "nimbra-cli run: %s\n%.*s", problem.c_str(), static_cast<int>(kUsage.size()), kUsage.data());
    return kExitUsage;
}

// Reports a failure of the run itself, as opposed to a mistake in the command line.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "nimbra-cli run: %s\n", message.c_str());
    return kExitFailure;
}

struct Options {
    std::string file;
    std::string command;
    std::optional<char16_t> typed;
    std::optional<TextSelection> select;
    std::vector<std::pair<std::string, std::string>> sets; // "Section/Name", value
    std::string settingsFile;
    std::string tagsFile;
    std::string tablesFile;
    std::string lexFolder;
    std::string language;
    html::CommandParams params;
    std::optional<html::AskAnswer> answer;
    bool showSelection = false;
    bool list = false;
    bool help = false;
    std::string output;
};

// Accepts only a whole decimal number of at least 1 that fits in int32; '0', '-3', '' and '5x' all
// give nullopt.
std::optional<std::int32_t> ParsePositive(std::string_view s)
{
    std::int32_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc {} || end != s.data() + s.size() || v < 1) return std::nullopt;
    return v;
}

// "L:C" counted from 1 -> a position counted from 0.
std::optional<TextPos> ParsePosition(std::string_view s)
{
    const auto colon = s.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const auto line = ParsePositive(s.substr(0, colon));
    const auto col = ParsePositive(s.substr(colon + 1));
    if (!line || !col) return std::nullopt;
    return TextPos { *line - 1, *col - 1 };
}

// Splits at the first '-': '2:1-2:5' is anchor 2:1 and caret 2:5, while '4:3' is a bare caret
// whose anchor equals it. With no '-' the whole text is parsed as the anchor.
std::optional<TextSelection> ParseSelection(std::string_view s)
{
    const auto dash = s.find('-');
    const auto anchor = ParsePosition(s.substr(0, dash));
    if (!anchor) return std::nullopt;
    if (dash == std::string_view::npos) return TextSelection { *anchor, *anchor };
    const auto caret = ParsePosition(s.substr(dash + 1));
    if (!caret) return std::nullopt;
    return TextSelection { *anchor, *caret };
}

std::optional<html::AskAnswer> ParseAnswer(std::string_view s)
{
    if (s == "yes") return html::AskAnswer::Yes;
    if (s == "no") return html::AskAnswer::No;
    if (s == "ok") return html::AskAnswer::Ok;
    if (s == "cancel") return html::AskAnswer::Cancel;
    return std::nullopt;
}

// Walks the arguments once. A help flag stops parsing and returns success, options that take a
// value consume the next argument, and the one non-option argument is FILE, a second one being an
// error. Returns an empty string on success.
std::string ParseOptions(Args args, Options& o)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if (IsHelp(a)) {
            o.help = true;
            return "";
        }
        if (a == "--show-selection") {
            o.showSelection = true;
            continue;
        }
        if (a == "--list") {
            o.list = true;
            continue;
        }
        const bool takesValue = a == "--command" || a == "--type" || a == "--select" || a == "--set"
            || a == "--settings" || a == "--tags" || a == "--tables" || a == "--lex-folder"
            || a == "--language" || a == "--param" || a == "--answer" || a == "--output";
        if (takesValue && i + 1 >= args.size()) return std::string(a) + " needs a value";
        if (takesValue) {
            const std::string_view v = args[++i];
            if (a == "--command") {
                o.command = v;
            } else if (a == "--type") {
                const auto typed = Utf8ToUtf16(v);
                if (typed.size() != 1) return "--type takes one character";
                o.typed = typed[0];
            } else if (a == "--select") {
                if (!(o.select = ParseSelection(v))) return "--select wants L:C or L:C-L:C, counted from 1";
            } else if (a == "--set") {
                const auto slash = v.find('/');
                const auto eq = v.find('=');
                // Requires a non-empty section before the first '/' and at least one character
                // between it and the first '='. 'View/InsCase=0' passes with slash 4 and eq 12;
                // 'View/=0' fails because eq 5 is below 6; 'a=b/c' fails because '=' comes before
                // '/'.
                if (slash == std::string_view::npos || eq == std::string_view::npos || slash == 0
                    || eq < slash + 2)
                    return "--set wants Section/Name=value";
                // The stored key keeps 'Section/Name'; LoadSettings splits it again at the first
                // '/', which the check above guarantees is there.
                o.sets.emplace_back(std::string(v.substr(0, eq)), std::string(v.substr(eq + 1)));
            } else if (a == "--param") {
                const auto eq = v.find('=');
                if (eq == std::string_view::npos || eq == 0) return "--param wants name=value";
                // A repeated parameter name keeps its last value.
                o.params[std::string(v.substr(0, eq))] = Utf8ToUtf16(v.substr(eq + 1));
            } else if (a == "--answer") {
                if (!(o.answer = ParseAnswer(v))) return "--answer wants yes, no, ok or cancel";
            } else if (a == "--settings") {
                o.settingsFile = v;
            } else if (a == "--tags") {
                o.tagsFile = v;
            } else if (a == "--tables") {
                o.tablesFile = v;
            } else if (a == "--lex-folder") {
                o.lexFolder = v;
            } else if (a == "--language") {
                o.language = v;
            } else {
                o.output = v;
            }
            continue;
        }
        if (a.starts_with("--") || !o.file.empty()) return "unexpected argument '" + std::string(a) + "'";
        o.file = a;
    }
    // --list needs neither a command nor a FILE.
    if (o.list) return "";
    // True when both are missing or both are present, so exactly one of --command and --type must
    // be given.
    if (o.command.empty() == !o.typed) return "give either --command or --type";
    return o.file.empty() ? "no FILE given" : "";
}

// A value that reads as a whole number is stored as one, as the settings file would give it.
void SetSetting(
    ISettingsStore& store, std::u16string_view section, std::u16string_view name, std::u16string_view value)
{
    // Only text made of signs and digits is tried as a number, and only values within int32 are
    // stored as integers: '0' and ' 42 ' become numbers, while '3000000000' and '1.5' stay
    // strings. A string keeps the untrimmed text.
    std::int64_t number = 0;
    const auto trimmed = TrimView(value);
    const bool whole = !trimmed.empty()
        && trimmed.find_first_not_of(u"+-0123456789") == std::u16string_view::npos
        && ParseInt(trimmed, number) && number >= INT32_MIN && number <= INT32_MAX;
    if (whole)
        store.Set(section, name, static_cast<std::int32_t>(number));
    else
        store.Set(section, name, std::u16string(value));
}

// The --settings file is loaded first and the --set values after it, so a --set for the same
// Section/Name replaces the file's value. Every value goes through SetSetting, so numbers from
// both sources are stored the same way.
std::string LoadSettings(const Options& o, MemorySettingsStore& store)
{
    if (!o.settingsFile.empty()) {
        const auto read = html::IniFile::Read(o.settingsFile);
        if (read.status != html::IniFile::ReadStatus::Ok)
            return "cannot read settings '" + o.settingsFile + "'"
                + (read.error ? ": " + read.error.message() : std::string());
        for (const auto& section : read.file.SectionNames(SIZE_MAX))
            for (const auto& name : read.file.KeyNames(section))
                SetSetting(store, section, name, read.file.GetString(section, name, u""));
    }
    for (const auto& [path, value] : o.sets) {
        const auto slash = path.find('/');
        SetSetting(store, Utf8ToUtf16(std::string_view(path).substr(0, slash)),
            Utf8ToUtf16(std::string_view(path).substr(slash + 1)), Utf8ToUtf16(value));
    }
    return "";
}

// Answers the commands' questions about the document and its surroundings from values RunRun fills
// before the command runs; tableStyles starts as the built-in styles and is replaced when --tables
// is given.
class CliServices final : public html::ViewServices, public html::IStructureResources
{
public:
    std::vector<html::TableStyleRecord> tableStyles = html::BuiltInTableStyles();
    html::TocRandom random = html::ClockSeededTocRandom();

    html::TagDefinitionStore tags;
    MemorySettingsStore settings;
    bool isHtml = false;
    std::optional<html::CommentMarkers> comments;
    std::optional<html::AskAnswer> answer;

    html::TagDefinitionStore& Tags() override { return tags; }
    ISettingsStore& Settings() override { return settings; }
    bool IsHtml() const override { return isHtml; }
    std::optional<html::CommentMarkers> DocumentComments() const override { return comments; }
    // Scripts name another width with --param tabWidth=N.
    int TabWidth() const override { return 4; }
    const std::vector<html::TableStyleRecord>& TableStyles() override { return tableStyles; }
    std::uint32_t NextRandom() override { return random(); }
    // Echoes every question to standard error; with --answer that answer is returned, otherwise an
    // Ok-only notice gets Ok and every other question gets Cancel.
    html::AskAnswer Ask(const html::Question& q) override
    {
        const auto text = Utf16ToUtf8(q.text);
        std::fprintf(stderr, "nimbra-cli run: %s\n", text.c_str());
        if (answer) return *answer;
        return q.buttons == html::AskButtons::Ok ? html::AskAnswer::Ok : html::AskAnswer::Cancel;
    }
};

// Documents of these types are HTML when no template says otherwise.
bool HasHtmlExtension(const std::filesystem::path& file)
{
    const auto ext = ToLower(file.extension().u16string());
    for (const std::u16string_view e :
        { u".htm", u".html", u".shtml", u".shtm", u".xhtml", u".hta", u".php" })
        if (ext == e) return true;
    return false;
}

// Sets the HTML flag from the extension first; a template found in --lex-folder then overrides it
// and supplies the comment markers. Returns a message for Usage when --language is given without
// --lex-folder or names no template. A file whose extension has no template keeps the
// extension-based flag and gets no markers, and templates that fail to load are reported and
// skipped.
std::string DescribeDocument(const Options& o, CliServices& services)
{
    services.isHtml = HasHtmlExtension(o.file);
    if (o.lexFolder.empty()) {
        if (!o.language.empty()) return "--language needs --lex-folder";
        return "";
    }
    documents::LanguageTemplateSet templates;
    for (const auto& problem : templates.LoadFolder(o.lexFolder))
        std::fprintf(stderr, "nimbra-cli run: skipped template '%s'\n", problem.file.string().c_str());
    const documents::LanguageTemplate* t
        = o.language.empty() ? templates.FindForFile(o.file) : templates.FindByName(Utf8ToUtf16(o.language));
    if (!t) return o.language.empty() ? "" : "no template named '" + o.language + "'";
    services.isHtml = documents::IsHtmlLexer(t->lexer);
    services.comments = html::CommentMarkers { t->blockCommentStart, t->blockCommentEnd, t->lineComment };
    return "";
}

// Reads the file as raw bytes; nullopt when it cannot be opened or a read error occurs.
std::optional<std::string> ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// Writes the result; the reason when that failed.
std::optional<std::string> WriteAll(const std::string& path, const std::string& bytes)
{
    // An empty path means standard output, which is flushed here, so a failed write is reported by
    // this call instead of being lost at exit.
    if (path.empty()) {
        if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0)
            return std::nullopt;
        return std::string(std::strerror(errno));
    }
    // The editor's own save: a file is replaced whole or not at all; a device is written to.
    const auto saved = WriteFileSafely(path, bytes);
    if (saved.Ok()) return std::nullopt;
    return saved.code ? saved.code.message() : std::string("the file could not be written");
}

// Converts the buffer's positions, counted from 0, back to the L:C form --select takes, counted
// from 1, anchor first.
void PrintSelection(const ITextBuffer& buffer)
{
    const auto sel = buffer.GetSel();
    std::fprintf(stderr, "selection %d:%d-%d:%d\n", sel.anchor.line + 1, sel.anchor.col + 1,
        sel.caret.line + 1, sel.caret.col + 1);
}

// Prints one tab-separated line per command: number, name, menu text and key, the last two empty
// when no description is found. View commands come first, then the text commands, whose
// description is the last row of EditorCommands with the same id, since that loop does not stop at
// a match.
int ListCommands()
{
    for (const auto& c : html::ViewCommands()) {
        const auto* info = html::FindViewCommandInfo(c.id);
        const auto name = Utf16ToUtf8(c.name);
        const auto menu = info ? Utf16ToUtf8(info->menuText) : std::string();
        const auto key = info ? Utf16ToUtf8(info->key) : std::string();
        std::printf("%d\t%s\t%s\t%s\n", c.id.value, name.c_str(), menu.c_str(), key.c_str());
    }
    // The editor's own text commands.
    for (const auto& c : documents::TextEditorCommands()) {
        const CommandInfo* info = nullptr;
        for (const auto& row : documents::EditorCommands())
            if (row.id == c.id) info = &row;
        const auto name = Utf16ToUtf8(c.name);
        const auto menu = info ? Utf16ToUtf8(info->menuText) : std::string();
        const auto key = info ? Utf16ToUtf8(info->key) : std::string();
        std::printf("%d\t%s\t%s\t%s\n", c.id.value, name.c_str(), menu.c_str(), key.c_str());
    }
    return kExitOk;
}

std::string CommandLabel(const html::ViewCommand& c)
{
    return Utf16ToUtf8(c.name) + " (" + std::to_string(c.id.value) + ")";
}

} // namespace

int RunRun(Args args)
{
    Options o;
    if (auto problem = ParseOptions(args, o); !problem.empty()) return Usage(problem);
    if (o.help) {
        std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
        return kExitOk;
    }
    if (o.list) return ListCommands();

    const html::ViewCommand* command = nullptr;
    const documents::EditorCommand* editorCommand = nullptr;
    // Names are looked up among view commands first, then among editor text commands, so a name
    // found in both runs the view command; at most one of the two pointers ends up set.
    if (!o.command.empty() && !(command = html::FindViewCommandByName(Utf8ToUtf16(o.command)))
        && !(editorCommand = documents::FindEditorCommandByName(Utf8ToUtf16(o.command))))
        return Usage("unknown command '" + o.command + "' (--list shows the commands)");

    CliServices services;
    services.answer = o.answer;
    // Settings are loaded before the file is read, because the code page below comes from them.
    if (auto problem = LoadSettings(o, services.settings); !problem.empty()) return Fail(problem);
    if (!o.tagsFile.empty()) services.tags = html::TagDefinitionStore(o.tagsFile);
    if (!o.tablesFile.empty()) {
        const auto read = html::IniFile::Read(o.tablesFile);
        if (read.status != html::IniFile::ReadStatus::Ok)
            return Fail("cannot read table styles '" + o.tablesFile + "'"
                + (read.error ? ": " + read.error.message() : std::string()));
        services.tableStyles = html::LoadTableStyles(read.file);
    }
    if (auto problem = DescribeDocument(o, services); !problem.empty()) return Usage(problem);

    if (auto problem = CheckInputFile(o.file); !problem.empty()) return Fail(problem);
    const auto bytes = ReadWholeFile(o.file);
    if (!bytes) return Fail("cannot read '" + o.file + "': " + std::strerror(errno));
    // The bytes are classified first; a file whose nature has no text encoding stops the run
    // before anything is decoded.
    const FileClass cls = PreFilterFile(*bytes);
    const auto kind = EncodingKindOf(cls.nature);
    if (!kind) return Fail("'" + o.file + "' is not a text file");
    // The ANSI code page comes from System/AnsiCodePage, 1252 when that setting is missing; a
    // number CodePageFromNumber does not support falls back to kDefaultAnsiCodePage instead of
    // failing.
    const auto page = CodePageFromNumber(ReadInt(services.settings, u"System", u"AnsiCodePage", 1252))
                          .value_or(kDefaultAnsiCodePage);
    // The encoding kind, BOM and line end are kept from the input so the result can be encoded
    // back the same way.
    const EncodingState state { *kind, cls.bom, DetectLineEnd(*bytes, cls.nature) };
    MemoryTextBuffer buffer(DecodeToUtf16(*bytes, *kind, page).text, state.lineEnd);
    // Without --select the buffer keeps the selection it was created with.
    if (o.select) buffer.SetSel(o.select->anchor, o.select->caret);

    bool failed = false;
    // Editor text commands get only the buffer, the settings and the parameters; view commands
    // also get CliServices for tags, questions, comment markers and table styles.
    if (editorCommand) {
        const auto result = documents::RunEditorCommand(buffer, services.settings, editorCommand->id, o.params);
        const auto label = Utf16ToUtf8(editorCommand->name) + " (" + std::to_string(editorCommand->id.value) + ")";
        if (!result.message.empty())
            std::fprintf(stderr, "nimbra-cli run: %s\n", Utf16ToUtf8(result.message).c_str());
        // A missing parameter returns kExitUsage at once, before --show-selection prints anything.
        if (result.status == documents::EditorStatus::NeedsInput)
            return Usage(label + " needs --param " + result.missingParam + "=...");
        if (result.status == documents::EditorStatus::Disabled)
            std::fprintf(stderr, "nimbra-cli run: %s is not available here\n", label.c_str());
        // Any status other than Done, including Disabled, marks the run failed.
        failed = result.status != documents::EditorStatus::Done;
    } else if (command) {
        const auto result = html::RunViewCommand(buffer, services, command->id, o.params);
        if (!result.message.empty())
            std::fprintf(stderr, "nimbra-cli run: %s\n", Utf16ToUtf8(result.message).c_str());
        switch (result.status) {
        case html::CommandStatus::Done:
            break;
        case html::CommandStatus::NeedsInput:
            return Usage(CommandLabel(*command) + " needs --param " + result.missingParam + "=...");
        // The hint about a selection is added only when the buffer has none.
        case html::CommandStatus::Disabled:
            std::fprintf(stderr, "nimbra-cli run: %s is not available here%s\n",
                CommandLabel(*command).c_str(), buffer.HasSelection() ? "" : " (it needs a selection)");
            failed = true;
            break;
        default:
            failed = true;
            break;
        }
    } else {
        // A character the rules leave alone is typed, as the editor would.
        if (!html::HandleTypedCharacter(buffer, services, *o.typed))
            buffer.ReplaceSelAutoUndo(std::u16string(1, *o.typed), false);
    }
    // The selection is printed even when the command failed, so a script can see where the caret
    // ended up.
    if (o.showSelection) PrintSelection(buffer);
    // A failed command writes nothing, neither to standard output nor to --output.
    if (failed) return kExitFailure;

    EncodeOptions encode;
    encode.state = state;
    encode.ansiPage = page;
    // The whole buffer is encoded at once, and nothing is written unless every character fits.
    const auto out = EncodeFromUtf16(buffer.ToString(), encode);
    if (!out.Ok())
        return Fail("the result holds characters that '" + o.file
            + "' cannot hold in its encoding (the first at " + std::to_string(out.firstPos.line + 1) + ":"
            + std::to_string(out.firstPos.col + 1) + ")");
    // WriteAll returns nullopt on success and the reason otherwise.
    if (const auto failure = WriteAll(o.output, out.bytes))
        return Fail("cannot write '" + (o.output.empty() ? std::string("standard output") : o.output)
            + "': " + *failure);
    return kExitOk;
}

} // namespace nw::cli
