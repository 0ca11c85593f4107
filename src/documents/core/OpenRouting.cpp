// Extension routing and the replace-the-blank-document rule of the document-open routine.
#include "documents/core/OpenRouting.h"

#include "base/core/Utf16.h"
#include "documents/core/DocumentPath.h"

namespace nw::documents
{

PathRole RoleOfPath(const fs::path& path)
{
    // Only the last dot of the file name counts, so "a.tar.nbw" is a workspace; fewer than two
    // characters after the dot means no extension.
    const std::u16string name = PathToText(path.filename());
    const auto dot = name.rfind(u'.');
    if (dot == name.npos || name.size() - dot < 3) return PathRole::Document;
    const std::u16string_view ext = std::u16string_view(name).substr(dot);
    if (EqualsNoCase(ext, u".nbpt")) return PathRole::Project;
    if (EqualsNoCase(ext, u".nbw")) return PathRole::Workspace;
    return PathRole::Document;
}

bool IsReplaceableDocument(const ActiveDocumentFacts& active) noexcept
{
    // All five facts must hold, so a modified document, or one whose single line has text, is
    // never replaced.
    return active.editView && active.untitled && !active.modified && active.lineCount == 1
        && active.firstLineEmpty;
}

OpenPlan PlanOpenDocument(
    const fs::path& path, bool batchLoading, const std::optional<ActiveDocumentFacts>& active)
{
    OpenPlan plan;
    switch (RoleOfPath(path)) {
    case PathRole::Project:
        // Projects and workspaces never replace the active document, and while a batch loads they
        // are skipped entirely.
        plan.action = batchLoading ? OpenAction::Nothing : OpenAction::OpenProject;
        return plan;
    case PathRole::Workspace:
        plan.action = batchLoading ? OpenAction::Nothing : OpenAction::OpenWorkspace;
        return plan;
    case PathRole::Document:
        break;
    }
    // With no active view there is nothing to replace; files opened during a batch load stay out
    // of the recent pool.
    plan.replaceActive = active && IsReplaceableDocument(*active);
    plan.addToRecentPool = !batchLoading;
    return plan;
}

bool ShouldCloseReplaced(const OpenPlan& plan, bool opened, bool openedIsTheReplaced) noexcept
{
    return plan.action == OpenAction::OpenDocument && plan.replaceActive && opened && !openedIsTheReplaced;
}

} // namespace nw::documents
