// Workspace records in the archive, and filling a record from the open documents.
#include "workspace/core/WorkspaceRecord.h"

#include "base/core/ArchiveCollections.h"
#include "documents/core/DocumentPath.h"
#include "workspace/core/WorkspaceStrings.h"

namespace nw::workspace
{

namespace docs = nw::documents;

void CPersistFileInfo::Store(ArchiveWriter& ar) const
{
    // The body repeats its class reference, and Load takes the schema from it. The remote fields
    // sit between the word wrap and the bookmarks, which Load mirrors.
    ar.WriteClass(kPersistFileInfoClass);
    ar.WriteString(path);
    ar.WriteInt32(view.selStart);
    ar.WriteInt32(view.selEnd);
    ar.WriteInt32(view.wordWrap);
    ar.WriteString(remoteUrl);
    ar.WriteInt32(remote);
    WriteDWordArray(ar, view.bookmarks);
}

void CPersistFileInfo::Load(ArchiveReader& ar, std::uint16_t)
{
    // The schema parameter is ignored; this reference decides which fields follow. Example: an
    // entry of schema 400 reads path, selection and wrap, then bookmarks. remoteUrl stays empty
    // and remote 0, so IsRemote is false.
    const std::uint16_t schema = ar.ReadClass(kPersistFileInfoClass);
    path = ar.ReadString();
    view.selStart = ar.ReadInt32();
    view.selEnd = ar.ReadInt32();
    view.wordWrap = ar.ReadInt32();
    if (schema >= kSchemaWithRemote) {
        remoteUrl = ar.ReadString();
        remote = ar.ReadInt32();
    }
    view.bookmarks = ReadDWordArray(ar);
}

void CWorkspaceFile::Store(ArchiveWriter& ar) const
{
    ar.WriteClass(kWorkspaceFileClass);
    // These pointers point into `entries`, which is not changed while the array is written.
    std::vector<const Serializable*> objects;
    objects.reserve(entries.size());
    for (const auto& entry : entries)
        objects.push_back(&entry);
    WriteObjectArray(ar, objects);
    ar.WriteString(activeFile);
}

void CWorkspaceFile::Load(ArchiveReader& ar, std::uint16_t)
{
    const std::uint16_t schema = ar.ReadClass(kWorkspaceFileClass);
    // A null entry is refused: no writer stores one, and every entry stands for a document to open.
    const auto objects = ReadObjectArray<CPersistFileInfo>(ar, NullObject::Rejected);
    entries.clear();
    entries.reserve(objects.size());
    for (const auto& object : objects)
        entries.push_back(*object);
    // A record of a schema below 400 has no active file, so it reads as empty.
    activeFile = schema >= kSchemaWithActiveFile ? ar.ReadString() : std::u16string();
    // On any archive error the record is emptied, so no partly read entries are kept.
    if (!ar.Ok()) {
        entries.clear();
        activeFile.clear();
    }
}

CPersistFileInfo EntryFromDocument(const OpenDocumentInfo& document)
{
    // For a remote document the path name is split: the entry keeps the local copy as its path and
    // the address separately.
    const auto split = docs::SplitDocumentPath(document.pathName);
    CPersistFileInfo entry;
    entry.path = docs::PathToText(split.localPath);
    entry.view = document.view;
    if (split.remote) {
        entry.remoteUrl = split.remoteUrl;
        entry.remote = kRemoteEntry;
    }
    return entry;
}

namespace
{

void AddDocuments(CWorkspaceFile& record, const std::vector<OpenDocumentInfo>& documents)
{
    for (const auto& document : documents)
        if (!document.pathName.empty()) record.entries.push_back(EntryFromDocument(document));
}

} // namespace

void FillForWrite(CWorkspaceFile& record, const IWorkspaceDocumentSource& source)
{
    // Only an empty record is filled. The document list wins over the path list, and both win over
    // the source.
    if (!record.entries.empty()) return;
    if (record.documentList) {
        AddDocuments(record, *record.documentList);
    } else if (record.pathList) {
        for (const auto& path : *record.pathList) {
            if (path.empty()) continue;
            CPersistFileInfo entry;
            entry.path = docs::PathToText(path);
            record.entries.push_back(std::move(entry));
        }
    } else {
        AddDocuments(record, source.AllEditDocuments());
    }
    // The active file always comes from the source's top view, even when the entries came from a
    // list.
    const auto top = source.TopViewDocumentPath();
    record.activeFile
        = top.empty() ? std::u16string() : docs::PathToText(docs::SplitDocumentPath(top).localPath);
}

void AddRecordClasses(ClassRegistry& registry)
{
    registry.Add<CPersistFileInfo>(kPersistFileInfoClass);
}

std::optional<CWorkspaceFile> ReadWorkspaceRecord(ArchiveReader& ar)
{
    CWorkspaceFile record;
    // Load ignores the schema passed here and reads it from the archive itself.
    record.Load(ar, kWorkspaceFileClass.schema);
    if (!ar.Ok()) return std::nullopt;
    return record;
}

Bytes WorkspaceRecordBytes(const CWorkspaceFile& record)
{
    ArchiveWriter ar;
    record.Store(ar);
    return ar.TakeBytes();
}

std::optional<CWorkspaceFile> WorkspaceRecordFromBytes(std::span<const std::uint8_t> bytes)
{
    // Only the record classes are registered, so this reader never resolves a frame-state object.
    static const ClassRegistry registry = [] {
        ClassRegistry r;
        AddRecordClasses(r);
        return r;
    }();
    // Empty input returns nothing before any reader is made.
    if (bytes.empty()) return std::nullopt;
    ArchiveReader ar(bytes, &registry);
    auto record = ReadWorkspaceRecord(ar);
    if (record) record->sourcePath = std::u16string(WorkspaceText(str::NotSaved));
    return record;
}

} // namespace nw::workspace
