// The remote-documents port: documents whose home is an address on a server (open, save, reload,
// revert to the local copy, upload). The internet library registers the real implementation; until
// it does, the empty one answers "not available" and the commands that need it are disabled.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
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

// What every refusal of the empty implementation says.
[[nodiscard]] std::u16string RemoteNotAvailableText();

// The status text after a save that wrote only the local copy of a remote document.
[[nodiscard]] std::u16string SavedLocallyOnlyText(const std::filesystem::path& localCopy);

// Where the local copy of an address lives, as the internet library resolves it.
struct RemoteCopyPlace {
    std::filesystem::path localCopy;
    bool accountHasLocalFolder = false; // without one the copy lives in the temporary folder
    bool inTempFolder = false; // the copy lies in the system's temporary folder
};

// What to do with a save when the server's copy changed since it was downloaded.
enum class ServerCopyChoice : std::int32_t {
    Upload = 0, // unchanged, unknown, or the user chose to overwrite it
    LocalOnly = 1, // write the local copy, leave the server's file alone
    Cancel = 2, // save nothing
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

    // Before a save overwrites the file on the server: compares it with what the server showed when
    // the local copy was made and, when it changed, asks the user.
    virtual ServerCopyChoice CheckServerCopy(std::u16string_view /*address*/)
    {
        return ServerCopyChoice::Upload;
    }

    // For opening many remote documents at once (a workspace): the local copy an address maps to
    // (nothing when no account serves it), a download over it without message boxes (nothing on
    // success, else what went wrong), and a batch that keeps one connection per account until it ends.
    [[nodiscard]] virtual std::optional<RemoteCopyPlace> LocalCopyOf(std::u16string_view /*address*/)
    {
        return std::nullopt;
    }
    [[nodiscard]] virtual std::optional<std::u16string> Fetch(
        std::u16string_view /*address*/, const std::filesystem::path& /*localCopy*/)
    {
        return RemoteNotAvailableText();
    }
    virtual void BeginBatch() { }
    virtual void EndBatch() { }
};

// The registered implementation, or the empty one.
[[nodiscard]] IRemoteDocuments& RemoteDocuments();
void SetRemoteDocuments(IRemoteDocuments* implementation);

} // namespace nw::documents
