// Opening a workspace record's files: local ones through the document-open routine, remote ones
// through the FTP library, placeholders for what fails, and the question about the failures.
#pragma once

#include "workspace/core/WorkspaceHost.h"
#include "workspace/core/WorkspaceRecord.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace nw::workspace
{

struct ApplyOutcome {
    std::vector<std::u16string> failures; // paths and addresses that did not load, in entry order
    std::vector<DocumentHandle> placeholders; // the documents standing for them
    DocumentHandle active; // the document activated as the record's top document
    bool placeholdersClosed = false; // the user chose to remove them from the workspace
};

// Opens every entry in order with window updates locked. A local entry goes through the document-open
// routine and its view state waits for the view's first activation; when nothing opens it becomes a
// placeholder. A remote entry is downloaded (asking before a local copy outside the temporary folder
// is replaced) or becomes a placeholder; without the FTP library (`remote` null) it always does, with
// a line in the output pane saying why. Entries naming a project or workspace file are skipped: the
// open routine would start loading that file in the middle of this one. The document of the active
// file is activated last; then, when something failed, the user is asked whether to close the
// placeholders.
ApplyOutcome ApplyWorkspaceRecord(
    const CWorkspaceFile& record, IWorkspaceHost& host, IWorkspaceAsk& ask, IRemoteWorkspaceFiles* remote);

// Message 370 with the failures one per line.
[[nodiscard]] std::u16string FailedFilesMessage(std::span<const std::u16string> failures);

// A stored state fitted to the text the view shows now: the file may have changed since the record
// was taken. Both selection ends are held to 0..textLength; bookmarks at or past lineCount are dropped.
[[nodiscard]] ViewState ClampViewState(ViewState state, std::int32_t textLength, std::uint32_t lineCount);

} // namespace nw::workspace
