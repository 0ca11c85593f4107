// Decisions of the document-open routine: which files are projects or workspaces, and when an empty
// untitled document gives way to the file being opened.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace nw::documents
{

namespace fs = std::filesystem;

enum class PathRole { Document, Project, Workspace };

// ".nbpt" is a project, ".nbw" a workspace, without regard to case; everything else a document. The
// extension is the file name from its last dot on and counts only with at least two characters after
// the dot (so a file named ".nbw" is a workspace, as the routine always read it).
[[nodiscard]] PathRole RoleOfPath(const fs::path& path);

// What the active view shows when a file is about to be opened.
struct ActiveDocumentFacts {
    bool editView = false; // an editor view (not some other kind of view)
    bool untitled = false;
    bool modified = false;
    std::int32_t lineCount = 0;
    bool firstLineEmpty = false;
};

// An unmodified untitled editor document of exactly one empty line: the blank document of a fresh start.
[[nodiscard]] bool IsReplaceableDocument(const ActiveDocumentFacts& active) noexcept;

enum class OpenAction {
    OpenDocument,
    OpenProject, // no document: the project code takes the file
    OpenWorkspace, // no document: the workspace code takes the file
    Nothing, // a project or workspace met while a batch is loading: left alone
};

struct OpenPlan {
    OpenAction action = OpenAction::OpenDocument;
    bool replaceActive = false; // close the active blank document once the file has opened
    bool addToRecentPool = false; // offer the file in other file dialogs' recent pool
};

[[nodiscard]] OpenPlan PlanOpenDocument(
    const fs::path& path, bool batchLoading, const std::optional<ActiveDocumentFacts>& active);

// The blank document is closed only after the new file opened, and never when the open gave back
// that same document (so a failed open leaves the user's window as it was).
[[nodiscard]] bool ShouldCloseReplaced(const OpenPlan& plan, bool opened, bool openedIsTheReplaced) noexcept;

} // namespace nw::documents
