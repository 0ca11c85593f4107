// The current workspace and the decisions of the workspace commands: save, open, revert, close, pick
// files, the default workspace at exit and at start, the changed flag and the main window's title.
#pragma once

#include "base/core/CommandTable.h"
#include "base/core/Settings.h"
#include "workspace/core/RecentWorkspaces.h"
#include "workspace/core/WorkspaceApply.h"
#include "workspace/core/WorkspaceHost.h"
#include "workspace/core/WorkspacePersistStorage.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace nw::workspace
{

// Stable numbers: callers and tests tell outcomes apart by them.
enum class SaveOutcome : std::int32_t { Saved = 0, Cancelled = 1, Failed = 2 };
enum class LoadOutcome : std::int32_t { Loaded = 0, FileError = 1, RecordDamaged = 2, FrameStateDamaged = 3 };

// The caption of the Pick Files dialog for a record read from `sourcePath`: its file name, or the
// text "<not saved>" as it is.
[[nodiscard]] std::u16string PickFilesCaption(std::u16string_view sourcePath);

// Save All saves a modified document unless it is a placeholder of a workspace file that did not load:
// its empty text must never replace the real file.
[[nodiscard]] bool IsSavedBySaveAll(bool modified, std::uint32_t documentFlags) noexcept;

// The application's workspace: a named workspace file or the default one (empty path), and whether the
// set of open files changed since it was loaded or saved. It is also the application's
// IWorkspacePersistStorage, which the project component uses.
class WorkspaceController final : public IWorkspacePersistStorage
{
public:
    // Everything passed in must outlive the controller. `remote` may be null (no FTP library).
    WorkspaceController(ISettingsStore& settings, IWorkspaceHost& host, IWorkspaceAsk& ask,
        IRemoteWorkspaceFiles* remote = nullptr);

    [[nodiscard]] const fs::path& WorkspacePath() const noexcept { return m_strWorkspacePath; }
    [[nodiscard]] bool IsNamed() const noexcept { return !m_strWorkspacePath.empty(); }
    [[nodiscard]] bool IsChanged() const noexcept { return m_bWorkspaceChanged; }
    // The command line's "noprojectreload": the session is not remembered at exit until a workspace is
    // opened.
    void SetNoProjectReload(bool on) noexcept { m_noProjectReload = on; }
    [[nodiscard]] bool NoProjectReload() const noexcept { return m_noProjectReload; }
    void SetRemoteFiles(IRemoteWorkspaceFiles* remote) noexcept { m_remote = remote; }
    // The lists the application's recent-file routine sends workspaces and projects to.
    [[nodiscard]] RecentProjectLists& RecentLists() noexcept { return m_recent; }

    // ---- commands
    // 27028. Asks for a file when the workspace has no name yet.
    SaveOutcome SaveWorkspace();
    // 27027 without a path; the document-open routine with the path of a .nbw file.
    void OpenWorkspace(const std::optional<fs::path>& path = std::nullopt);
    // 27029; nothing without a named workspace.
    void CloseWorkspace();
    [[nodiscard]] bool IsCloseWorkspaceEnabled() const noexcept { return IsNamed(); }
    // 30600-30609: the n-th recent workspace, through the document-open routine's rule (nothing while
    // a batch is loading).
    void OpenRecentWorkspace(CmdId id);
    // 30610-30619: some files of the n-th recent workspace.
    void PickFiles(CmdId id);
    // The items of pop-up 27035 (first = 30600) or 27034 (first = 30610), built when it opens.
    [[nodiscard]] std::vector<RecentWorkspaceItem> RecentWorkspaceMenu(CmdId first);

    // ---- steps the commands share, and the application's moments
    // Opens a workspace file. Nothing changes on failure, which is reported.
    LoadOutcome LoadWorkspaceFile(const fs::path& path);
    // For a changed named workspace: save it without asking (Workspace/AutoSaveProject) or ask. True
    // when the workspace file exists afterwards.
    bool SaveWorkspaceIfNeeded();
    // "Do you want to close all the open documents?"; No when there are none.
    [[nodiscard]] Answer AskCloseDocuments();
    // At exit and after Save All: ask to save a named workspace, then remember which workspace to
    // reopen, and the open documents when it is the default one.
    void StoreSessionWorkspace();
    // At start, once the caller decided to reload (Workspace/ReloadWsp, no project open).
    void ReloadAtStart();
    ApplyOutcome Apply(const CWorkspaceFile& record);
    // Writes the recent lists back; at the end of the run.
    void SaveRecentLists() { m_recent.Save(); }

    // ---- what changes the set of open files
    // Not while a batch is loading.
    void OnDocumentOpened();
    void OnDocumentClosed(bool titled);
    void OnUntitledDocumentSavedLocally();
    // The title shows the open project's name when a project is open, else the workspace's.
    void RetitleMainWindow();

    // ---- IWorkspacePersistStorage
    [[nodiscard]] std::unique_ptr<CWorkspaceFile> ReadRecord(ArchiveReader& ar) override;
    [[nodiscard]] std::unique_ptr<CWorkspaceFile> CaptureRecord() override;
    void ApplyRecord(CWorkspaceFile& record) override;
    [[nodiscard]] bool WriteRecord(ArchiveWriter& ar, CWorkspaceFile& record) override;
    void DeleteRecord(std::unique_ptr<CWorkspaceFile> record) override;
    [[nodiscard]] std::size_t Count(const CWorkspaceFile& record) const override;

private:
    enum class AskToSave { NotNeeded, Saved, Declined, Failed };
    AskToSave SaveIfChanged();
    // The close-documents question with the save questions after a Yes: nothing when the user
    // cancelled or refused, else whether the documents are to be closed.
    std::optional<bool> AskToCloseDocuments();
    bool AskToRevert(const fs::path& path);
    void SetChanged(bool changed);
    void AddToRecent(const fs::path& path);
    void ReportFileError(const fs::path& path, const WorkspaceFileContent& content);

    ISettingsStore& m_settings;
    IWorkspaceHost& m_host;
    IWorkspaceAsk& m_ask;
    IRemoteWorkspaceFiles* m_remote;
    RecentProjectLists m_recent;
    fs::path m_strWorkspacePath;
    bool m_bWorkspaceChanged = false;
    bool m_noProjectReload = false;
};

} // namespace nw::workspace
