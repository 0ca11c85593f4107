// The workspace commands' decisions over the host and ask ports.
#include "workspace/core/WorkspaceController.h"

#include "base/core/Paths.h"
#include "base/core/Utf16.h"
#include "documents/core/DocumentErrors.h"
#include "documents/core/DocumentPath.h"
#include "documents/core/DocumentState.h"
#include "documents/core/RemoteDocuments.h"
#include "workspace/core/WorkspaceFile.h"
#include "workspace/core/WorkspaceStrings.h"

#include <system_error>

namespace nw::workspace
{

namespace docs = nw::documents;

namespace
{

// FormatString1 fills %1 with the workspace's file name or the not-saved text.
constexpr std::u16string_view kPickFilesCaption = u"Pick Files From Workspace \"%1\"";

// A workspace file holds at least the record's class; shorter files are leftovers, not workspaces.
constexpr std::uintmax_t kMinReloadBytes = 4;

std::u16string FileNameText(const fs::path& path)
{
    // Only the last path component is shown, not the folder.
    return docs::PathToText(path.filename());
}

// The same workspace file, however the two names were written.
bool SameWorkspaceFile(const fs::path& a, const fs::path& b)
{
    std::error_code ignored;
    const auto canonicalA = fs::weakly_canonical(a, ignored);
    const auto canonicalB = fs::weakly_canonical(b, ignored);
    // A path that cannot be resolved comes back empty, and the name as given is then compared
    // instead, so an unresolvable path still matches one written the same way.
    return PathsEqual(canonicalA.empty() ? a : canonicalA, canonicalB.empty() ? b : canonicalB);
}

fs::path Absolute(const fs::path& path)
{
    std::error_code ignored;
    auto absolute = fs::absolute(path, ignored);
    // Falls back to the given path when it cannot be made absolute.
    return absolute.empty() ? path : absolute;
}

std::u16string ErrorText(const std::error_code& code)
{
    // No error gives an empty text, so messages add nothing for success.
    return code ? Utf8ToUtf16(code.message()) : std::u16string();
}

// The remote files of a workspace through the remote-documents port, when the internet library has
// registered it; without it remote entries become placeholders.
class PortWorkspaceFiles final : public IRemoteWorkspaceFiles
{
public:
    // The port's batch calls stand in for resetting and closing connections.
    void ResetConnectionAttempts() override { docs::RemoteDocuments().BeginBatch(); }
    void CloseAllConnections() override { docs::RemoteDocuments().EndBatch(); }
    std::optional<RemoteMirror> Resolve(std::u16string_view url) override
    {
        // No local copy from the port means the remote entry cannot be resolved.
        const auto place = docs::RemoteDocuments().LocalCopyOf(url);
        if (!place) return std::nullopt;
        return RemoteMirror { place->localCopy, place->accountHasLocalFolder, place->inTempFolder };
    }
    std::optional<std::u16string> Download(std::u16string_view url, const fs::path& localPath) override
    {
        return docs::RemoteDocuments().Fetch(url, localPath);
    }
};

IRemoteWorkspaceFiles* RegisteredRemoteFiles()
{
    // A single instance serves every call, but it is handed out only while the port reports itself
    // available, and that is checked on each call.
    static PortWorkspaceFiles port;
    return docs::RemoteDocuments().Available() ? &port : nullptr;
}

} // namespace

std::u16string PickFilesCaption(std::u16string_view sourcePath)
{
    // For the source path "work/site.nbw" the caption uses "site.nbw"; the not-saved text is used
    // exactly as it is.
    const bool fromFile = sourcePath != WorkspaceText(str::NotSaved);
    return FormatString1(kPickFilesCaption,
        fromFile ? FileNameText(docs::PathFromText(sourcePath)) : std::u16string(sourcePath));
}

bool IsSavedBySaveAll(bool modified, std::uint32_t documentFlags) noexcept
{
    // A modified document flagged as not loaded is skipped, whatever its other flags.
    return modified && !docs::HasFlag(documentFlags, docs::DF_NOT_LOADED);
}

WorkspaceController::WorkspaceController(
    ISettingsStore& settings, IWorkspaceHost& host, IWorkspaceAsk& ask, IRemoteWorkspaceFiles* remote)
    : m_settings(settings)
    , m_host(host)
    , m_ask(ask)
    , m_remote(remote)
    , m_recent(settings)
{
}

// ---- save

SaveOutcome WorkspaceController::SaveWorkspace()
{
    fs::path target = m_strWorkspacePath;
    if (target.empty()) {
        const auto chosen = m_ask.ChooseWorkspaceFile(FileDialogMode::Save);
        if (!chosen) return SaveOutcome::Cancelled;
        // Only a path chosen in the dialog is made absolute; an existing workspace path is used as
        // stored.
        target = Absolute(*chosen);
    }
    // The record is filled as it is captured, so an empty one really means no documents.
    const auto record = CaptureRecord();
    // Asking happens only for a named workspace; the first save of an unnamed one writes an empty
    // record without asking.
    if (record->entries.empty() && IsNamed()) {
        const WorkspaceQuestion question { str::OverwriteWithEmpty,
            std::u16string(WorkspaceText(str::OverwriteWithEmpty)), AskButtons::YesNo, AskIcon::Question };
        if (m_ask.Ask(question) != Answer::Yes) return SaveOutcome::Cancelled;
    }
    // The frame state is taken from the host at save time, next to the captured record.
    const auto result = SaveWorkspaceFile(target, *record, m_host.CaptureFrameState());
    if (!result.Ok()) {
        const auto error = docs::ErrorFromSaveError(result.error);
        m_ask.ReportError(docs::MessageFor(error, target, true, ErrorText(result.code)));
        return SaveOutcome::Failed;
    }
    // A named workspace keeps its path; only the first save adopts the chosen file.
    if (m_strWorkspacePath.empty()) m_strWorkspacePath = target;
    SetChanged(false);
    AddToRecent(target);
    return SaveOutcome::Saved;
}

WorkspaceController::AskToSave WorkspaceController::SaveIfChanged()
{
    if (!IsNamed() || !m_bWorkspaceChanged) return AskToSave::NotNeeded;
    // A nonzero AutoSaveProject saves without the question.
    if (Read(m_settings, keys::AutoSaveProject) == 0) {
        const WorkspaceQuestion question { str::SaveChangedWorkspace,
            FormatString1(WorkspaceText(str::SaveChangedWorkspace), FileNameText(m_strWorkspacePath)),
            AskButtons::YesNo, AskIcon::Question };
        if (m_ask.Ask(question) != Answer::Yes) return AskToSave::Declined;
    }
    return SaveWorkspace() == SaveOutcome::Saved ? AskToSave::Saved : AskToSave::Failed;
}

bool WorkspaceController::SaveWorkspaceIfNeeded()
{
    // Its outcome is ignored: a file that already existed counts as present even when this save
    // failed or was declined.
    SaveIfChanged();
    std::error_code ignored;
    return IsNamed() && fs::exists(m_strWorkspacePath, ignored);
}

// ---- open, load, close

Answer WorkspaceController::AskCloseDocuments()
{
    // Without documents there is nothing to ask, and No means they stay as they are.
    if (!m_host.HasDocuments()) return Answer::No;
    const WorkspaceQuestion question { str::CloseAllDocuments,
        std::u16string(WorkspaceText(str::CloseAllDocuments)), AskButtons::YesNoCancel, AskIcon::Question };
    return m_ask.Ask(question);
}

std::optional<bool> WorkspaceController::AskToCloseDocuments()
{
    const Answer answer = AskCloseDocuments();
    if (answer == Answer::Cancel) return std::nullopt;
    // A Yes followed by a refused save question aborts just like Cancel.
    if (answer == Answer::Yes && !m_host.RunSaveQuestions()) return std::nullopt;
    return answer == Answer::Yes;
}

bool WorkspaceController::AskToRevert(const fs::path& path)
{
    const WorkspaceQuestion question { str::RevertWorkspace,
        FormatString1(WorkspaceText(str::RevertWorkspace), FileNameText(path)), AskButtons::YesNo,
        AskIcon::Question };
    return m_ask.Ask(question) == Answer::Yes;
}

void WorkspaceController::OpenWorkspace(const std::optional<fs::path>& path)
{
    bool reverting = false;
    // Opening the current workspace's own file is a revert and must be confirmed first.
    if (path && IsNamed() && SameWorkspaceFile(*path, m_strWorkspacePath)) {
        if (!AskToRevert(*path)) return;
        reverting = true;
    }
    const auto closeDocuments = AskToCloseDocuments();
    if (!closeDocuments) return;
    bool declined = false;
    // A revert skips the save question, since saving would overwrite the state being reverted to.
    if (!reverting) declined = SaveIfChanged() == AskToSave::Declined;

    fs::path target;
    if (path) {
        target = *path;
    } else {
        const auto chosen = m_ask.ChooseWorkspaceFile(FileDialogMode::Open);
        if (!chosen) return;
        target = *chosen;
        if (IsNamed()) {
            if (SameWorkspaceFile(target, m_strWorkspacePath)) {
                if (!AskToRevert(target)) return;
                reverting = true;
            }
            // Saved once more so that the layout and selections of the workspace being left are kept,
            // but never when the user just said not to save it, nor over the state being reverted to.
            if (!reverting && !declined) SaveWorkspace();
        }
    }
    // Documents are closed only after every question and the file dialog, so cancelling any of
    // them leaves them open.
    if (*closeDocuments) m_host.CloseAllDocuments();
    // Only a successful load ends noprojectreload, so the session is remembered at exit again.
    if (LoadWorkspaceFile(Absolute(target)) == LoadOutcome::Loaded) m_noProjectReload = false;
}

void WorkspaceController::ReportFileError(const fs::path& path, const WorkspaceFileContent& content)
{
    // Damaged records and frame states are reported as invalid format without a system text.
    docs::DocumentError error = docs::DocumentError::InvalidFormat;
    std::u16string systemText;
    if (content.status == WorkspaceFileStatus::FileError) {
        // A too-large file gets its own message instead of the system's.
        if (content.errorCode == std::errc::file_too_large) {
            error = docs::DocumentError::TooLarge;
        } else {
            error = docs::ErrorFromErrno(content.errorCode.value());
            systemText = ErrorText(content.errorCode);
        }
    }
    m_ask.ReportError(docs::MessageFor(error, path, false, systemText));
}

LoadOutcome WorkspaceController::LoadWorkspaceFile(const fs::path& path)
{
    // Everything is read before anything changes: a damaged frame state then leaves the layout and
    // the documents exactly as they were.
    const auto content = ReadWorkspaceFile(path);
    switch (content.status) {
    case WorkspaceFileStatus::Ok:
        break;
    case WorkspaceFileStatus::FileError:
        ReportFileError(path, content);
        return LoadOutcome::FileError;
    case WorkspaceFileStatus::RecordDamaged:
        ReportFileError(path, content);
        return LoadOutcome::RecordDamaged;
    case WorkspaceFileStatus::FrameStateDamaged:
        ReportFileError(path, content);
        return LoadOutcome::FrameStateDamaged;
    }
    // The frame state is applied before the record, both inside one host batch.
    m_host.BeginBatch();
    m_host.ApplyFrameState(content.frame);
    Apply(content.record);
    m_host.EndBatch();
    // The path changes only after everything is applied, so failure leaves the current workspace
    // named as before.
    m_strWorkspacePath = path;
    SetChanged(false);
    AddToRecent(path);
    return LoadOutcome::Loaded;
}

void WorkspaceController::CloseWorkspace()
{
    if (!IsNamed()) return;
    const auto closeDocuments = AskToCloseDocuments();
    if (!closeDocuments) return;
    // Saved before the documents close, because capturing the record afterwards would find none
    // open.
    SaveWorkspaceIfNeeded();
    if (*closeDocuments) m_host.CloseAllDocuments();
    m_strWorkspacePath.clear();
    SetChanged(false);
}

// ---- recent workspaces

void WorkspaceController::OpenRecentWorkspace(CmdId id)
{
    // Recent workspaces are not opened while a batch is loading.
    if (m_host.IsBatchLoading()) return;
    if (const auto path = RecentWorkspaceFor(m_recent.Workspaces(), id)) OpenWorkspace(*path);
}

void WorkspaceController::PickFiles(CmdId id)
{
    const auto path = RecentWorkspaceFor(m_recent.Workspaces(), id);
    if (!path) return;
    // Only the record is read; the frame state and the current workspace stay as they are.
    auto content = ReadWorkspaceFileRecord(*path);
    if (content.status != WorkspaceFileStatus::Ok) return;
    auto& record = content.record;
    std::vector<std::u16string> items;
    items.reserve(record.entries.size());
    for (const auto& entry : record.entries)
        items.push_back(entry.IsRemote() ? entry.remoteUrl : entry.path);
    const auto chosen = m_ask.PickFiles(PickFilesCaption(record.sourcePath), items);
    if (!chosen) return;
    std::vector<CPersistFileInfo> kept;
    // Indices beyond the record's entries are dropped, and the chosen files keep the dialog's
    // order.
    for (const std::size_t index : *chosen)
        if (index < record.entries.size()) kept.push_back(record.entries[index]);
    record.entries = std::move(kept);
    Apply(record);
}

std::vector<RecentWorkspaceItem> WorkspaceController::RecentWorkspaceMenu(CmdId first)
{
    // The current path is passed along with the recent list.
    return BuildRecentWorkspaceMenu(m_recent.Workspaces(), first, m_strWorkspacePath);
}

void WorkspaceController::AddToRecent(const fs::path& path)
{
    // The recent-file routine's rule: nothing while a batch is loading.
    if (!m_host.IsBatchLoading()) m_recent.AddRecentWorkspace(path);
}

// ---- session

void WorkspaceController::StoreSessionWorkspace()
{
    const bool namedExists = SaveWorkspaceIfNeeded();
    // Under noprojectreload the stored workspace name is left untouched.
    if (!m_noProjectReload) {
        const auto named = namedExists ? docs::PathToText(m_strWorkspacePath) : std::u16string();
        Write(m_settings, keys::WorkspaceFile, named);
    }
    // The open documents are stored only when no named workspace file exists, so the default
    // workspace is restored from them.
    if (!namedExists) Write(m_settings, keys::WspFiles, WorkspaceRecordBytes(*CaptureRecord()));
}

void WorkspaceController::ReloadAtStart()
{
    m_host.SetWaitCursor(true);
    const fs::path named = docs::PathFromText(Read(m_settings, keys::WorkspaceFile));
    std::error_code error;
    // The file size is checked for an error because a failing file_size returns a value larger
    // than 4.
    const bool useNamed = !named.empty() && fs::is_regular_file(named, error)
        && fs::file_size(named, error) > kMinReloadBytes && !error;
    // A named file that exists but fails to load is reported, and the stored documents are not
    // used instead.
    if (useNamed) {
        LoadWorkspaceFile(named);
    } else if (const auto record = WorkspaceRecordFromBytes(Read(m_settings, keys::WspFiles))) {
        Apply(*record);
    }
    m_host.SetWaitCursor(false);
}

ApplyOutcome WorkspaceController::Apply(const CWorkspaceFile& record)
{
    // The remote files given to the controller come first; otherwise the registered port is used,
    // which may be null.
    return ApplyWorkspaceRecord(record, m_host, m_ask, m_remote ? m_remote : RegisteredRemoteFiles());
}

// ---- changed flag and title

void WorkspaceController::SetChanged(bool changed)
{
    m_bWorkspaceChanged = changed;
    // Each change of the flag retitles the window, even when the flag keeps its value.
    RetitleMainWindow();
}

void WorkspaceController::OnDocumentOpened()
{
    // Documents opened by a loading batch belong to the workspace being loaded and do not mark it
    // changed.
    if (!m_host.IsBatchLoading()) SetChanged(true);
}

void WorkspaceController::OnDocumentClosed(bool titled)
{
    // Closing an untitled document leaves the set of open files unchanged.
    if (titled) SetChanged(true);
}

void WorkspaceController::OnUntitledDocumentSavedLocally()
{
    SetChanged(true);
}

void WorkspaceController::RetitleMainWindow()
{
    const fs::path project = m_host.OpenProjectPath();
    m_host.SetMainTitle(project.empty() ? m_strWorkspacePath : project, m_bWorkspaceChanged);
}

// ---- IWorkspacePersistStorage

std::unique_ptr<CWorkspaceFile> WorkspaceController::ReadRecord(ArchiveReader& ar)
{
    auto record = ReadWorkspaceRecord(ar);
    // A record that cannot be read gives null.
    if (!record) return nullptr;
    return std::make_unique<CWorkspaceFile>(std::move(*record));
}

std::unique_ptr<CWorkspaceFile> WorkspaceController::CaptureRecord()
{
    auto record = std::make_unique<CWorkspaceFile>();
    // The document list comes in the selector's order before FillForWrite fills the rest of the
    // record from the host.
    record->documentList = m_host.DocumentsInSelectorOrder();
    FillForWrite(*record, m_host);
    return record;
}

void WorkspaceController::ApplyRecord(CWorkspaceFile& record)
{
    // The apply outcome is dropped; this interface returns nothing.
    Apply(record);
}

bool WorkspaceController::WriteRecord(ArchiveWriter& ar, CWorkspaceFile& record)
{
    // The record is filled from the host before storing, the same way CaptureRecord fills it.
    FillForWrite(record, m_host);
    record.Store(ar);
    return ar.Ok();
}

void WorkspaceController::DeleteRecord(std::unique_ptr<CWorkspaceFile> record)
{
    // Resetting the pointer destroys the record here.
    record.reset();
}

std::size_t WorkspaceController::Count(const CWorkspaceFile& record) const
{
    // The count is the number of file entries, remote ones included.
    return record.entries.size();
}

} // namespace nw::workspace
