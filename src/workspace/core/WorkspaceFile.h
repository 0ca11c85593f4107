// The workspace file (.nbw): the record first, then the main frame's layout as an object of our own.
#pragma once

#include "base/core/Archive.h"
#include "base/core/SafeSave.h"
#include "workspace/core/WorkspaceRecord.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>

namespace nw::workspace
{

// Our frame state. Version 1 holds the docking layout as the toolkit writes it (a wxAUI perspective)
// and a number kept for later use, written 0. A later version may only append fields.
inline constexpr ClassInfo kFrameStateClass { "CNbFrameState", 1, true };

struct FrameState {
    std::u16string layout;
    friend bool operator==(const FrameState&, const FrameState&) = default;
};

class CNbFrameState final : public Serializable
{
public:
    FrameState state;

    [[nodiscard]] const ClassInfo& Class() const noexcept override { return kFrameStateClass; }
    void Store(ArchiveWriter& ar) const override;
    void Load(ArchiveReader& ar, std::uint16_t schema) override;
};

// The classes a reader of a whole workspace file needs.
[[nodiscard]] const ClassRegistry& WorkspaceClasses();

// Workspace files are small; a larger file is not one of ours and is refused before it is read.
inline constexpr std::uintmax_t kMaxWorkspaceFileBytes = 64u << 20;

// Stable numbers: callers choose messages by them.
enum class WorkspaceFileStatus : std::int32_t {
    Ok = 0,
    FileError = 1, // the file cannot be read (`errorCode` says why) or is too large
    RecordDamaged = 2, // the record part is not a workspace record (`archiveError` says how)
    FrameStateDamaged = 3, // the record reads but the frame state does not: open nothing, keep the layout
};

struct WorkspaceFileContent {
    WorkspaceFileStatus status = WorkspaceFileStatus::Ok;
    CWorkspaceFile record; // its source path is the file's path
    FrameState frame;
    ArchiveError archiveError = ArchiveError::Generic;
    std::error_code errorCode;
    [[nodiscard]] bool Ok() const noexcept { return status == WorkspaceFileStatus::Ok; }
};

[[nodiscard]] Bytes EncodeWorkspaceFile(const CWorkspaceFile& record, const FrameState& frame);
// Reads the record and then the frame state. A frame state that is missing, of another class (a file
// from another program) or damaged gives FrameStateDamaged with the record read.
[[nodiscard]] WorkspaceFileContent DecodeWorkspaceFile(std::span<const std::uint8_t> bytes);
// Only the record: what follows it is not looked at, so records written by other programs read too.
[[nodiscard]] WorkspaceFileContent DecodeWorkspaceRecordOnly(std::span<const std::uint8_t> bytes);

[[nodiscard]] WorkspaceFileContent ReadWorkspaceFile(const fs::path& path);
[[nodiscard]] WorkspaceFileContent ReadWorkspaceFileRecord(const fs::path& path);

// Written the safe way: a failure at any moment leaves the old file as it was.
[[nodiscard]] nw::SaveResult SaveWorkspaceFile(
    const fs::path& path, const CWorkspaceFile& record, const FrameState& frame);

} // namespace nw::workspace
