// Encoding, decoding, reading and safely writing workspace files.
#include "workspace/core/WorkspaceFile.h"

#include "documents/core/DocumentPath.h"

#include <cerrno>
#include <cstdio>
#include <memory>

namespace nw::workspace
{

namespace docs = nw::documents;

// Store and Load must keep the same field order: the layout string first, then the reserved DWord
// written as 0. Fields of a later schema can only go after that DWord.
void CNbFrameState::Store(ArchiveWriter& ar) const
{
    ar.WriteString(state.layout);
    ar.WriteDWord(0);
}

void CNbFrameState::Load(ArchiveReader& ar, std::uint16_t schema)
{
    // Schema 0 was never written; a later schema starts with the fields of this one.
    if (schema < 1) return ar.Fail(ArchiveError::BadSchema);
    // The reserved DWord is read and discarded so that the reader ends past every field of this
    // schema. The next object in the archive then starts where it should.
    state.layout = ar.ReadString();
    (void)ar.ReadDWord();
}

const ClassRegistry& WorkspaceClasses()
{
    // A function-local static is built once, on the first call, and the language makes that first
    // construction thread-safe. The registry holds the record classes and CNbFrameState, so a
    // reader can resolve the frame-state object by its class.
    static const ClassRegistry registry = [] {
        ClassRegistry r;
        AddRecordClasses(r);
        r.Add<CNbFrameState>(kFrameStateClass);
        return r;
    }();
    return registry;
}

Bytes EncodeWorkspaceFile(const CWorkspaceFile& record, const FrameState& frame)
{
    // The bytes are the record in its own form, then the frame state as a tagged object. Decode
    // reads them back in this order.
    ArchiveWriter ar;
    record.Store(ar);
    CNbFrameState state;
    state.state = frame;
    ar.WriteObject(&state);
    return ar.TakeBytes();
}

namespace
{

WorkspaceFileContent Decode(std::span<const std::uint8_t> bytes, bool withFrame)
{
    WorkspaceFileContent content;
    ArchiveReader ar(bytes, &WorkspaceClasses());
    // The record is read first. If it fails, the frame state is never looked at and `record` stays
    // default.
    auto record = ReadWorkspaceRecord(ar);
    if (!record) {
        content.status = WorkspaceFileStatus::RecordDamaged;
        // The archive may not name an error, so Generic stands in; the same holds for the
        // frame-state branch below.
        content.archiveError = ar.Error().value_or(ArchiveError::Generic);
        return content;
    }
    content.record = std::move(*record);
    if (!withFrame) return content;
    // A null frame counts as damage just as an archive error does. In that case content.record
    // still holds the record already read.
    const auto frame = ar.ReadObjectAs<CNbFrameState>(NullObject::Rejected);
    if (!ar.Ok() || !frame) {
        content.status = WorkspaceFileStatus::FrameStateDamaged;
        content.archiveError = ar.Error().value_or(ArchiveError::Generic);
        return content;
    }
    content.frame = frame->state;
    return content;
}

// The whole file, or nothing with the reason in `error`.
std::optional<Bytes> ReadBounded(const fs::path& path, std::error_code& error)
{
    const auto status = fs::status(path, error);
    if (error) return std::nullopt;
    if (fs::is_directory(status)) {
        error = std::make_error_code(std::errc::is_a_directory);
        return std::nullopt;
    }
    // The custom deleter closes the file on every return path below.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        error = std::error_code(errno, std::generic_category());
        return std::nullopt;
    }
    Bytes bytes;
    std::uint8_t block[65536];
    for (;;) {
        const std::size_t got = std::fread(block, 1, sizeof block, file.get());
        // The size is checked before appending, so `bytes` never exceeds kMaxWorkspaceFileBytes
        // (64 MiB). Example: a file of exactly 64 MiB fills 1024 full blocks, then reads 0 and
        // passes. One extra byte gives got=1, and 64 MiB + 1 is refused.
        if (bytes.size() + got > kMaxWorkspaceFileBytes) {
            error = std::make_error_code(std::errc::file_too_large);
            return std::nullopt;
        }
        bytes.insert(bytes.end(), block, block + got);
        // A short read means end of file or an error; ferror below tells the two apart.
        if (got < sizeof block) break;
    }
    if (std::ferror(file.get())) {
        error = std::make_error_code(std::errc::io_error);
        return std::nullopt;
    }
    return bytes;
}

WorkspaceFileContent ReadAndDecode(const fs::path& path, bool withFrame)
{
    std::error_code error;
    const auto bytes = ReadBounded(path, error);
    if (!bytes) {
        WorkspaceFileContent content;
        content.status = WorkspaceFileStatus::FileError;
        content.errorCode = error;
        return content;
    }
    auto content = Decode(*bytes, withFrame);
    // The source path is set whether or not decoding succeeded.
    content.record.sourcePath = docs::PathToText(path);
    return content;
}

} // namespace

WorkspaceFileContent DecodeWorkspaceFile(std::span<const std::uint8_t> bytes)
{
    return Decode(bytes, true);
}

WorkspaceFileContent DecodeWorkspaceRecordOnly(std::span<const std::uint8_t> bytes)
{
    return Decode(bytes, false);
}

WorkspaceFileContent ReadWorkspaceFile(const fs::path& path)
{
    return ReadAndDecode(path, true);
}

WorkspaceFileContent ReadWorkspaceFileRecord(const fs::path& path)
{
    return ReadAndDecode(path, false);
}

nw::SaveResult SaveWorkspaceFile(
    const fs::path& path, const CWorkspaceFile& record, const FrameState& frame)
{
    const Bytes bytes = EncodeWorkspaceFile(record, frame);
    // The encoded bytes are viewed as chars without copying; `bytes` outlives the call.
    return nw::WriteFileSafely(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace nw::workspace
