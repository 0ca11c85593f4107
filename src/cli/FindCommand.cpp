// `nimbra-cli find`: Find in Files without a window, printing the lines the output pane would get.
#include "base/core/CodePages.h"
#include "base/core/Utf16.h"
#include "cli/CliCommands.h"
#include "search/core/FileMask.h"
#include "search/core/FileSearchJob.h"
#include "search/core/FindDialogModel.h"
#include "search/core/SearchStrings.h"

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace nw::cli
{
namespace
{

using namespace nw::search;

// Runs a Find in Files search from the command line and writes each result line to standard
// output. RunFind parses the arguments into a FindRequest and a CliScope, which answers for the
// editor's open documents, active document and project. It then checks the fields the way the find
// dialog does before anything is searched. RunFindInFiles takes documents from the CliScope,
// pushes result text through StdoutSink, and watches a SearchActivity that SIGINT or SIGTERM can
// cancel through the global g_activity. The exit status depends first on whether all output was
// written, then on how the search ended.
constexpr std::string_view kUsage
    = "usage: nimbra-cli find --what TEXT [--filter MASKS] [--folder FOLDERS] [--subfolders] [--case] "
      "[--word]\n"
      "                       [--regex] [--threads N] [--codepage 1252|1251]\n"
      "                       [--all-open-files] [--active-file] [--project-files] [--active-file-folder]\n"
      "                       [--open PATH]... [--unsaved TITLE]... [--active PATH | --active-unsaved "
      "TITLE]\n"
      "                       [--project-file PATH]... [--empty-project]\n"
      "Masks and folders are separated by ';' or ','; --filter defaults to \"*.*\". The scope switches "
      "search\n"
      "the documents named by --open, --unsaved (open, never saved), --active and --project-file as if the\n"
      "editor had them open. Output lines end in CR LF, as in the output pane. Exit status: 0 when the\n"
      "search ran to its end, 1 when it could not (an invalid pattern, no mask, an interruption).\n";

// Prints the problem and then the whole usage text to standard error; kUsage is a string_view, so
// its length is passed through %.*s instead of relying on a terminator.
int Usage(const std::string& problem)
{
    std::fprintf(
        stderr, "nimbra-cli find: %s\n%.*s", problem.c_str(), static_cast<int>(kUsage.size()), kUsage.data());
    return kExitUsage;
}

// The editor's open documents, active document and project, as the command line describes them.
class CliScope final : public IFindScopeSource
{
public:
    std::vector<OpenDocumentInfo> documents;
    std::optional<OpenDocumentInfo> active;
    // An empty optional means no project is open, and ProjectFiles then answers nullopt; an
    // engaged but empty vector, from --empty-project, is an open project with no files.
    std::optional<std::vector<std::u16string>> project;

    std::vector<OpenDocumentInfo> OpenDocuments() const override { return documents; }
    std::optional<OpenDocumentInfo> ActiveDocument() const override { return active; }
    // Keeps, in project order, each project path whose last '/'-separated component matches any of
    // the masks. The mask loop stops at the first match, so a path is added at most once; for
    // example 'src/a.cpp' is tested by the name 'a.cpp' alone.
    std::optional<std::vector<std::u16string>> ProjectFiles(
        std::span<const std::u16string> masks) const override
    {
        if (!project) return std::nullopt;
        std::vector<std::u16string> matching;
        for (const auto& path : *project) {
            // Only '/' splits a path here; a path with no '/' is matched whole.
            const auto slash = path.find_last_of(u'/');
            const std::u16string_view name = slash == std::u16string::npos
                ? std::u16string_view(path)
                : std::u16string_view(path).substr(slash + 1);
            for (const auto& mask : masks)
                if (MatchFileMask(mask, name)) {
                    matching.push_back(path);
                    break;
                }
        }
        return matching;
    }
};

// Converts each appended UTF-16 piece to UTF-8 and writes it to stdout at once, reusing one
// conversion buffer; a short write sets a flag that stays set, and RunFind checks it after the
// search instead of stopping it.
class StdoutSink final : public IFindOutputSink
{
public:
    void Append(std::u16string_view text) override
    {
        m_utf8.clear();
        AppendUtf16AsUtf8(text, m_utf8);
        if (std::fwrite(m_utf8.data(), 1, m_utf8.size(), stdout) != m_utf8.size()) m_failed = true;
    }
    bool Failed() const { return m_failed; }

private:
    std::string m_utf8;
    bool m_failed = false;
};

// Set only while RunFindInFiles runs, so a signal that arrives before or after the search finds
// null and does nothing.
SearchActivity* g_activity = nullptr;

// Installed for SIGINT and SIGTERM; it asks the running search to cancel instead of ending the
// process, so RunFind still flushes the output and picks the exit status from how the search
// ended.
extern "C" void OnInterrupt(int)
{
    if (g_activity) g_activity->RequestCancel();
}

// Builds an open document from a command-line value: a saved one gets the part after the last '/'
// as its first member and the full text as its second, an unsaved one gets the text as its first
// member and an empty second. For example, saved 'docs/a.txt' gives {'a.txt', 'docs/a.txt'}.
OpenDocumentInfo Document(std::string_view pathOrTitle, bool saved)
{
    const std::u16string text = Utf8ToUtf16(pathOrTitle);
    if (!saved) return { text, u"" };
    const auto slash = text.find_last_of(u'/');
    return { slash == std::u16string::npos ? text : text.substr(slash + 1), text };
}

} // namespace

// Arguments are processed left to right, so --help returns success only if no earlier argument
// already failed; a later --what, --filter, --folder, --threads or --codepage replaces an earlier
// one, while the scope switches accumulate.
int RunFind(Args args)
{
    RegisterSearchStrings();
    FindRequest request;
    CliScope scope;
    unsigned threads = 0;
    bool sawWhat = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if (IsHelp(a)) {
            std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
            return kExitOk;
        }
        // Each option listed here consumes the next argument as its value, even one that starts
        // with '--'.
        static constexpr std::string_view kValued[] = { "--what", "--filter", "--folder", "--threads",
            "--codepage", "--open", "--unsaved", "--active", "--active-unsaved", "--project-file" };
        const bool takesValue = std::find(std::begin(kValued), std::end(kValued), a) != std::end(kValued);
        if (takesValue && i + 1 >= args.size()) return Usage(std::string(a) + " needs a value");
        const std::string_view v = takesValue ? args[++i] : std::string_view {};
        if (a == "--what") {
            request.findText = Utf8ToUtf16(v);
            sawWhat = true;
        } else if (a == "--filter") {
            request.fileTypes = Utf8ToUtf16(v);
        } else if (a == "--folder") {
            request.folders = Utf8ToUtf16(v);
        } else if (a == "--threads" || a == "--codepage") {
            long long n = 0;
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (ec != std::errc {} || end != v.data() + v.size())
                return Usage(std::string(v).insert(0, "not a number: "));
            if (a == "--threads") {
                // For example '--threads 0' and '--threads 300' are refused here, while '--threads
                // 8x' already failed above because from_chars must consume the whole value.
                if (n < 1 || n > 256) return Usage("--threads takes 1 to 256");
                threads = static_cast<unsigned>(n);
            } else {
                const auto page = CodePageFromNumber(n);
                if (!page) return Usage("unsupported code page '" + std::string(v) + "'");
                request.ansiPage = *page;
            }
        } else if (a == "--subfolders") {
            request.scope |= kScopeSubfolders;
        } else if (a == "--all-open-files") {
            request.scope |= kScopeAllOpenFiles;
        } else if (a == "--active-file") {
            request.scope |= kScopeActiveFile;
        } else if (a == "--project-files") {
            request.scope |= kScopeProjectFiles;
        } else if (a == "--active-file-folder") {
            request.scope |= kScopeActiveFileFolder;
        } else if (a == "--case") {
            request.matchCase = true;
        } else if (a == "--word") {
            request.wholeWords = true;
        } else if (a == "--regex") {
            request.regularExpression = true;
        } else if (a == "--open" || a == "--unsaved") {
            scope.documents.push_back(Document(v, a == "--open"));
        } else if (a == "--active" || a == "--active-unsaved") {
            // The active document is one of the open documents.
            scope.active = Document(v, a == "--active");
            scope.documents.push_back(*scope.active);
        } else if (a == "--project-file") {
            // Either project option turns the project on; --empty-project alone leaves it open
            // with no files, which ProjectFiles reports as an empty list instead of nullopt.
            if (!scope.project) scope.project.emplace();
            scope.project->push_back(Utf8ToUtf16(v));
        } else if (a == "--empty-project") {
            if (!scope.project) scope.project.emplace();
        } else {
            return Usage("unexpected argument '" + std::string(a) + "'");
        }
    }
    // Only the presence of --what is checked here; whether its text is acceptable is left to
    // ValidateFindDialog below.
    if (!sawWhat) return Usage("--what is required");

    // The dialog's checks of its fields; an invalid pattern is left to the run, which reports it in
    // the output as the pane would show it.
    FindInFilesSettings fields;
    fields.findText = request.findText;
    fields.fileTypes = request.fileTypes;
    fields.folders = request.folders;
    FindDialogState boxes;
    // Only the four document-scope switches map to dialog boxes; --subfolders plays no part in
    // this check.
    boxes.allOpenFiles.checked = (request.scope & kScopeAllOpenFiles) != 0;
    boxes.activeFile.checked = (request.scope & kScopeActiveFile) != 0;
    boxes.projectFiles.checked = (request.scope & kScopeProjectFiles) != 0;
    boxes.activeFileFolder.checked = (request.scope & kScopeActiveFileFolder) != 0;
    // A dialog problem counts as a command-line error and returns kExitUsage with the usage text.
    if (const auto problem = ValidateFindDialog(fields, boxes)) return Usage(Utf16ToUtf8(*problem));

    // The buffer is static because stdout keeps using it after RunFind returns, until the stream
    // is closed; full buffering gathers the many short result lines into writes of up to 65536
    // bytes.
    static char outBuffer[1 << 16];
    std::setvbuf(stdout, outBuffer, _IOFBF, sizeof outBuffer);
    SearchActivity activity;
    // The activity pointer is set before the handlers are installed, so a signal during the search
    // always has a target.
    g_activity = &activity;
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    StdoutSink sink;
    FindOptions options;
    options.threads = threads;
    const FindTotals totals = RunFindInFiles(request, scope, sink, activity, std::move(options));
    // Cleared before the local activity goes out of scope; the handlers stay installed but do
    // nothing afterwards.
    g_activity = nullptr;
    const bool flushed = std::fflush(stdout) == 0;
    // A write failure outranks the search result: even a completed search exits with failure when
    // any output was lost.
    if (sink.Failed() || !flushed) {
        std::fputs("nimbra-cli find: cannot write the output\n", stderr);
        return kExitFailure;
    }
    // NoFiles is a normal end, so a search that found no files to look in still exits with
    // success.
    switch (totals.end) {
    case FindEnd::Completed:
    case FindEnd::NoFiles:
        return kExitOk;
    default:
        return kExitFailure;
    }
}

} // namespace nw::cli
