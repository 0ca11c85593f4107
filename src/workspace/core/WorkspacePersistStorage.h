// IWorkspacePersistStorage: how the application and the project component read, capture, apply and
// write workspace records.
#pragma once

#include "base/core/Archive.h"
#include "workspace/core/WorkspaceRecord.h"

#include <cstddef>
#include <memory>

namespace nw::workspace
{

// The six operations, in their order. The archive kinds are told apart by type: a reader is always a
// loading archive and a writer a storing one.
class IWorkspacePersistStorage
{
public:
    virtual ~IWorkspacePersistStorage() = default;
    // 1. A record read from the archive (whose registry must hold AddRecordClasses); null on an
    //    archive error.
    [[nodiscard]] virtual std::unique_ptr<CWorkspaceFile> ReadRecord(ArchiveReader& ar) = 0;
    // 2. A record of the open documents in document-selector order, its entries already filled.
    [[nodiscard]] virtual std::unique_ptr<CWorkspaceFile> CaptureRecord() = 0;
    // 3. Opens the record's files.
    virtual void ApplyRecord(CWorkspaceFile& record) = 0;
    // 4. Fills the record when it is empty, then writes it; false on an archive error.
    [[nodiscard]] virtual bool WriteRecord(ArchiveWriter& ar, CWorkspaceFile& record) = 0;
    // 5.
    virtual void DeleteRecord(std::unique_ptr<CWorkspaceFile> record) = 0;
    // 6. The number of entries.
    [[nodiscard]] virtual std::size_t Count(const CWorkspaceFile& record) const = 0;
};

} // namespace nw::workspace
