// The remote-documents port: documents whose home is an address on a server (open, save, reload,
// revert to the local copy, upload). The internet library registers the real implementation; until
// it does, the empty one answers "not available" and the commands that need it are disabled.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace nw::documents
{

enum class RemoteStatus : std::int32_t {
    Done = 0,
    NotAvailable = 1, // no internet library registered
    Failed = 2, // `message` says why
    Cancelled = 3,
};

struct RemoteResult {
    RemoteStatus status = RemoteStatus::NotAvailable;
    std::u16string message;
    // Where the document lives now: the address after Save As, the local copy after a download.
    std::u16string address;
    std::filesystem::path localCopy;
    [[nodiscard]] bool Ok() const noexcept { return status == RemoteStatus::Done; }
};

class IRemoteDocuments
{
public:
    virtual ~IRemoteDocuments() = default;
    // False for the empty implementation: commands that need a server are disabled then.
    [[nodiscard]] virtual bool Available() const = 0;
    // Downloads `address` into a local working copy.
    virtual RemoteResult Open(std::u16string_view address) = 0;
    // Uploads the local copy to the document's address.
    virtual RemoteResult Save(std::u16string_view address, const std::filesystem::path& localCopy) = 0;
    // Asks for an address (the server dialog) and uploads the file there.
    virtual RemoteResult SaveAs(const std::filesystem::path& localFile) = 0;
    // Downloads the address again over the local copy.
    virtual RemoteResult Reload(std::u16string_view address, const std::filesystem::path& localCopy) = 0;
    // Uploads a local file to a server of the user's choice (the upload dialog).
    virtual RemoteResult Upload(const std::filesystem::path& localFile) = 0;
    // Uploads several local files and folders ("folder/*" for a folder's contents) in one go; the
    // plain form uploads them one by one and stops at the first failure or cancel.
    virtual RemoteResult UploadFiles(const std::vector<std::filesystem::path>& files);
};

// What every refusal of the empty implementation says.
[[nodiscard]] std::u16string RemoteNotAvailableText();

// The registered implementation, or the empty one.
[[nodiscard]] IRemoteDocuments& RemoteDocuments();
void SetRemoteDocuments(IRemoteDocuments* implementation);

} // namespace nw::documents
