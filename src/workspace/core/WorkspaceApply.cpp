// Applying a workspace record: opening its files, placeholders for failures, the failure question.
#include "workspace/core/WorkspaceApply.h"

#include "base/core/Paths.h"
#include "documents/core/DocumentPath.h"
#include "documents/core/OpenRouting.h"
#include "workspace/core/WorkspaceStrings.h"

#include <algorithm>
#include <system_error>

namespace nw::workspace
{

namespace docs = nw::documents;

namespace
{

// Not numbered texts: the FTP library, which will bring its own messages, is not there yet.
constexpr std::u16string_view kNoRemoteSupport
    = u"%1: remote files cannot be opened in this version; the file stays in the workspace as a read-only "
      u"placeholder.";
constexpr std::u16string_view kUnsafeLocalCopy
    = u"%1: the local copy \"%2\" is not a plain absolute path; the file was not downloaded.";

// A local copy is deleted and written over, so its path must say plainly where it is: absolute and
// without ".." steps that could lead out of the account's folder.
bool IsPlainLocalCopy(const fs::path& path)
{
    // Components are compared whole. Example: "/a/../b" is refused, while "/a/x..y" passes.
    if (!path.is_absolute()) return false;
    return std::none_of(path.begin(), path.end(), [](const fs::path& part) { return part == ".."; });
}

class Applier
{
public:
    Applier(
        const CWorkspaceFile& record, IWorkspaceHost& host, IWorkspaceAsk& ask, IRemoteWorkspaceFiles* remote)
        : m_record(record)
        , m_host(host)
        , m_ask(ask)
        , m_remote(remote)
    {
    }

    ApplyOutcome Run()
    {
        // Updates stay locked over every entry and the activation, and are released before any
        // question is asked.
        m_host.LockWindowUpdates(true);
        // Attempts are reset once per apply, before the first remote entry.
        if (m_remote) m_remote->ResetConnectionAttempts();
        for (const auto& entry : m_record.entries) {
            if (entry.IsRemote()) {
                ApplyRemote(entry);
            } else {
                ApplyLocal(entry);
            }
        }
        // Connections are closed after the last entry, before activation.
        if (m_remote) m_remote->CloseAllConnections();
        // Only a local entry matching the record's active file sets this. When several match, the
        // last one wins.
        if (m_outcome.active) m_host.ActivateDocument(m_outcome.active);
        m_host.LockWindowUpdates(false);
        AskAboutFailures();
        // The outcome is moved out, so `Run` is meant for one call per `Applier`.
        return std::move(m_outcome);
    }

private:
    void ApplyLocal(const CPersistFileInfo& entry)
    {
        // Entries with no path, and below those whose role is not a plain document, are skipped
        // silently: no failure, no placeholder.
        if (entry.path.empty()) return;
        const fs::path path = docs::PathFromText(entry.path);
        if (docs::RoleOfPath(path) != docs::PathRole::Document) return;
        if (const auto document = m_host.OpenDocument(path)) {
            m_host.SetFirstActivationState(document, entry.view);
            if (!m_record.activeFile.empty() && PathsEqual(path, docs::PathFromText(m_record.activeFile)))
                m_outcome.active = document;
            return;
        }
        // A failed open is always reported, even when no placeholder could be created.
        Failed(entry.path, m_host.CreatePlaceholder(path, true, entry));
    }

    void ApplyRemote(const CPersistFileInfo& entry)
    {
        const fs::path local = docs::PathFromText(entry.path);
        // Without the library the placeholder is named by the address joined with the local path.
        // The `false` flag is passed where a local failure passes `true`.
        if (!m_remote) {
            Output(FormatString1(kNoRemoteSupport, entry.remoteUrl));
            const auto pathName = docs::JoinDocumentPath(entry.remoteUrl, local);
            Failed(entry.remoteUrl, m_host.CreatePlaceholder(pathName, false, entry));
            return;
        }
        const auto document
            = m_host.CreateDocumentFor(local.empty() ? docs::PathFromText(entry.remoteUrl) : local);
        if (!document) {
            // No document means no placeholder, only the address in the failure list.
            m_outcome.failures.push_back(entry.remoteUrl);
            return;
        }
        fs::path copy = local;
        bool loaded = false;
        // An address that does not resolve leaves `loaded` false. The entry's own local path is
        // then the one joined into the document's name.
        if (const auto mirror = m_remote->Resolve(entry.remoteUrl)) {
            copy = mirror->localPath;
            loaded = LoadRemote(entry.remoteUrl, *mirror, document);
        }
        if (!loaded) Failed(entry.remoteUrl, document);
        // Called whether or not the load worked, with the same document that `Failed` just
        // recorded as a placeholder.
        m_host.FinishRemoteDocument(document, docs::JoinDocumentPath(entry.remoteUrl, copy), loaded, entry);
    }

    bool LoadRemote(const std::u16string& url, const RemoteMirror& mirror, DocumentHandle document)
    {
        const fs::path& copy = mirror.localPath;
        // Refused before anything below can delete or write over it.
        if (!IsPlainLocalCopy(copy)) {
            Output(FormatString(kUnsafeLocalCopy, { url, docs::PathToText(copy) }));
            return false;
        }
        std::error_code ignored;
        // Without a folder of its own the account keeps copies in the temporary folder, where an old
        // copy is never worth keeping.
        if (!mirror.accountHasLocalFolder) fs::remove(copy, ignored);
        // `ShouldReplace` is consulted only for an existing copy outside the temporary folder.
        // Declining it loads the old copy; every other case downloads over it.
        if (fs::exists(copy, ignored) && !mirror.inTempFolder && !ShouldReplace(copy))
            return m_host.LoadDocumentFrom(document, copy);
        // A returned message means the download failed; it goes to the output pane.
        if (const auto error = m_remote->Download(url, copy)) {
            Output(*error);
            return false;
        }
        return m_host.LoadDocumentFrom(document, copy);
    }

    // Asked while the user wants to be asked; a cleared check box repeats the last answer for the rest
    // of this workspace.
    bool ShouldReplace(const fs::path& copy)
    {
        // The first call always asks, since both flags start true. Example: answering No with the
        // box cleared keeps every later copy in this apply without asking.
        if (m_askBeforeReplacing) {
            WorkspaceQuestion question { str::ReplaceMirror,
                FormatString1(WorkspaceText(str::ReplaceMirror), docs::PathToText(copy)), AskButtons::YesNo,
                AskIcon::Question };
            bool askAgain = true;
            m_replace = m_ask.AskWithCheckBox(question, WorkspaceText(str::ReplaceMirrorAskAgain), askAgain)
                == Answer::Yes;
            m_askBeforeReplacing = askAgain;
        }
        return m_replace;
    }

    void Failed(const std::u16string& name, DocumentHandle placeholder)
    {
        m_outcome.failures.push_back(name);
        if (placeholder) m_outcome.placeholders.push_back(placeholder);
    }

    void Output(std::u16string_view line)
    {
        // The output pane is cleared once, before the first line of this apply, so earlier lines
        // of the same apply stay.
        if (!m_outputCleared) m_host.ClearOutput();
        m_outputCleared = true;
        m_host.AppendOutputLine(line);
    }

    void AskAboutFailures()
    {
        if (m_outcome.failures.empty()) return;
        const WorkspaceQuestion question { str::FilesNotLoaded, FailedFilesMessage(m_outcome.failures),
            AskButtons::YesNo, AskIcon::Warning };
        // Any answer but Yes keeps the placeholders open.
        if (m_ask.Ask(question) != Answer::Yes) return;
        m_host.CloseDocuments(m_outcome.placeholders);
        m_outcome.placeholdersClosed = true;
    }

    const CWorkspaceFile& m_record;
    IWorkspaceHost& m_host;
    IWorkspaceAsk& m_ask;
    IRemoteWorkspaceFiles* m_remote;
    ApplyOutcome m_outcome;
    bool m_outputCleared = false;
    bool m_askBeforeReplacing = true;
    bool m_replace = true;
};

} // namespace

ApplyOutcome ApplyWorkspaceRecord(
    const CWorkspaceFile& record, IWorkspaceHost& host, IWorkspaceAsk& ask, IRemoteWorkspaceFiles* remote)
{
    // A fresh `Applier` per call: the ask-again state and the cleared-output flag never carry over
    // between applies.
    return Applier(record, host, ask, remote).Run();
}

std::u16string FailedFilesMessage(std::span<const std::u16string> failures)
{
    std::u16string list;
    for (const auto& failure : failures) {
        // Separators go only between names. Example: {"a", "b"} gives "a\nb" with no trailing line
        // end.
        if (!list.empty()) list += u'\n';
        list += failure;
    }
    return FormatString1(WorkspaceText(str::FilesNotLoaded), list);
}

ViewState ClampViewState(ViewState state, std::int32_t textLength, std::uint32_t lineCount)
{
    // A negative length counts as 0, which also keeps `clamp`'s lower bound at or below its upper
    // one.
    const std::int32_t length = std::max(textLength, 0);
    state.selStart = std::clamp(state.selStart, 0, length);
    state.selEnd = std::clamp(state.selEnd, 0, length);
    // Example: with `lineCount` 10, a bookmark on 9 stays and one on 10 goes.
    std::erase_if(state.bookmarks, [lineCount](std::uint32_t line) { return line >= lineCount; });
    return state;
}

} // namespace nw::workspace
