// The workspace record: one entry per open document, how a record is filled from the open documents,
// and its archive form.
#pragma once

#include "base/core/Archive.h"
#include "base/core/Settings.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace nw::workspace
{

namespace fs = std::filesystem;

// Both classes are versionable: a reader takes any schema and reads the fields that schema has.
inline constexpr ClassInfo kWorkspaceFileClass { "CWorkspaceFile", 410, true };
inline constexpr ClassInfo kPersistFileInfoClass { "CPersistFileInfo", 410, true };
// Records of older schemas lack the fields named.
inline constexpr std::uint16_t kSchemaWithActiveFile = 400;
inline constexpr std::uint16_t kSchemaWithRemote = 410;

inline constexpr std::int32_t kKeepWordWrap = -1; // the view keeps its own word-wrap mode
inline constexpr std::int32_t kRemoteEntry = 2; // the value written for a remote document

// What a document's view shows: the caret selection as the view reports it, its word-wrap mode and
// its bookmark lines.
struct ViewState {
    std::int32_t selStart = 0;
    std::int32_t selEnd = 0;
    std::int32_t wordWrap = kKeepWordWrap;
    std::vector<std::uint32_t> bookmarks;
    friend bool operator==(const ViewState&, const ViewState&) = default;
};

// One open document of a workspace.
class CPersistFileInfo final : public Serializable
{
public:
    std::u16string path; // the local path; for a remote document its local working copy
    ViewState view;
    std::u16string remoteUrl; // empty for a local document
    std::int32_t remote = 0; // kRemoteEntry for a remote document; any non-zero value counts

    [[nodiscard]] bool IsRemote() const noexcept { return remote != 0; }

    [[nodiscard]] const ClassInfo& Class() const noexcept override { return kPersistFileInfoClass; }
    // The body names its own class again; that reference carries the schema the fields follow.
    void Store(ArchiveWriter& ar) const override;
    void Load(ArchiveReader& ar, std::uint16_t schema) override;

    friend bool operator==(const CPersistFileInfo& a, const CPersistFileInfo& b)
    {
        return a.path == b.path && a.view == b.view && a.remoteUrl == b.remoteUrl && a.remote == b.remote;
    }
};

// An open document as a capture sees it.
struct OpenDocumentInfo {
    fs::path pathName; // the path name: "address?local copy" for a remote document; empty when untitled
    // Of its first editor view. A document whose view has not been shown since a workspace opened it
    // reports the state still waiting to be applied, so saving again loses nothing of it.
    ViewState view;
};

// A workspace: its entries in document-selector order and the document on top. The last three
// members are never stored.
class CWorkspaceFile final : public Serializable
{
public:
    std::vector<CPersistFileInfo> entries;
    std::u16string activeFile;
    // The file the record was read from, or "<not saved>" when it came from memory.
    std::u16string sourcePath;
    // Where the entries of an empty record are taken from when it is filled for writing.
    std::optional<std::vector<OpenDocumentInfo>> documentList;
    std::optional<std::vector<fs::path>> pathList;

    [[nodiscard]] const ClassInfo& Class() const noexcept override { return kWorkspaceFileClass; }
    // Its own form, not a tagged object: its class, the entries as tagged objects, the active file.
    void Store(ArchiveWriter& ar) const override;
    void Load(ArchiveReader& ar, std::uint16_t schema) override;
};

// The documents a record is filled from when it has neither a document list nor a path list.
class IWorkspaceDocumentSource
{
public:
    virtual ~IWorkspaceDocumentSource() = default;
    // Every editor document of every document template.
    [[nodiscard]] virtual std::vector<OpenDocumentInfo> AllEditDocuments() const = 0;
    // The path name of the document in the top view; empty when there is none.
    [[nodiscard]] virtual fs::path TopViewDocumentPath() const = 0;
};

// The entry of one document with a path.
[[nodiscard]] CPersistFileInfo EntryFromDocument(const OpenDocumentInfo& document);

// A record about to be written whose entries are empty is filled: from the document list when one is
// set (every document with a path), else from the path list (every non-empty path, selection 0-0, the
// view's own word wrap, local), else from every editor document with a path. Then the active file is
// the top view's document (its local copy for a remote one). A record with entries stays as it is.
void FillForWrite(CWorkspaceFile& record, const IWorkspaceDocumentSource& source);

// A reader of workspace records needs these classes in its registry.
void AddRecordClasses(ClassRegistry& registry);

// Nothing on an archive error, which stays in `ar`. The source path is left empty.
[[nodiscard]] std::optional<CWorkspaceFile> ReadWorkspaceRecord(ArchiveReader& ar);

// The record alone, as the default workspace keeps it in the settings.
[[nodiscard]] Bytes WorkspaceRecordBytes(const CWorkspaceFile& record);
// Nothing for an empty or damaged block; the source path of what comes back is "<not saved>".
[[nodiscard]] std::optional<CWorkspaceFile> WorkspaceRecordFromBytes(std::span<const std::uint8_t> bytes);

} // namespace nw::workspace
