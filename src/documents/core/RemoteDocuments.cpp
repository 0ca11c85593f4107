// The empty remote-documents implementation and the registration point.
#include "documents/core/RemoteDocuments.h"

namespace nw::documents
{
namespace
{

// Every operation is refused with NotAvailable and RemoteNotAvailableText; the batch and lookup
// members keep the base class behaviour.
class NoRemoteDocuments final : public IRemoteDocuments
{
public:
    bool Available() const override { return false; }
    RemoteResult Open(std::u16string_view) override { return Refused(); }
    RemoteResult Save(std::u16string_view, const std::filesystem::path&) override { return Refused(); }
    RemoteResult SaveAs(const std::filesystem::path&) override { return Refused(); }
    RemoteResult Reload(std::u16string_view, const std::filesystem::path&) override { return Refused(); }
    RemoteResult Upload(const std::filesystem::path&) override { return Refused(); }

private:
    static RemoteResult Refused() { return { RemoteStatus::NotAvailable, RemoteNotAvailableText(), {}, {} }; }
};

IRemoteDocuments* g_remote = nullptr;

} // namespace

RemoteResult IRemoteDocuments::UploadFiles(const std::vector<std::filesystem::path>& files)
{
    // Starting at Done makes an empty list a success; otherwise the result is the last upload's,
    // or the first one that failed or was cancelled.
    RemoteResult result { RemoteStatus::Done, {}, {}, {} };
    for (const auto& file : files) {
        result = Upload(file);
        if (!result.Ok()) break;
    }
    return result;
}

std::u16string RemoteNotAvailableText()
{
    return u"Documents on FTP servers are not available in this version.";
}

std::u16string SavedLocallyOnlyText(const std::filesystem::path& localCopy)
{
    return u"Saved to the local copy \"" + localCopy.u16string()
        + u"\" only; the file on the server was not replaced.";
}

IRemoteDocuments& RemoteDocuments()
{
    // The function-local static exists for the rest of the program, so the returned reference
    // stays valid whenever nothing is registered.
    static NoRemoteDocuments none;
    return g_remote ? *g_remote : none;
}

void SetRemoteDocuments(IRemoteDocuments* implementation)
{
    // Only the pointer is stored, so the object must outlive its use; passing nullptr returns to
    // the empty implementation.
    g_remote = implementation;
}

} // namespace nw::documents
