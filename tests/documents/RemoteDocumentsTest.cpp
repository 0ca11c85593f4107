// The remote-documents port: the empty implementation refuses every operation with one message until
// the internet library registers itself, and unregistering brings the empty one back.
#include "documents/core/RemoteDocuments.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using namespace nw::documents;

// Implementation that accepts every operation and counts the calls, to show that the registered
// object is the one receiving them.
class Counting final : public IRemoteDocuments
{
public:
    int calls = 0;
    bool Available() const override { return true; }
    RemoteResult Open(std::u16string_view) override { return Done(); }
    RemoteResult Save(std::u16string_view, const std::filesystem::path&) override { return Done(); }
    RemoteResult SaveAs(const std::filesystem::path&) override { return Done(); }
    RemoteResult Reload(std::u16string_view, const std::filesystem::path&) override { return Done(); }
    RemoteResult Upload(const std::filesystem::path&) override { return Done(); }

private:
    RemoteResult Done()
    {
        ++calls;
        // A Done status with the remaining three result fields left empty.
        return { RemoteStatus::Done, {}, {}, {} };
    }
};

// One call of each of the five operations, so both tests walk the same list.
const std::function<RemoteResult(IRemoteDocuments&)> kOperations[] = {
    [](IRemoteDocuments& r) { return r.Open(u"ftp://h/a.html"); },
    [](IRemoteDocuments& r) { return r.Save(u"ftp://h/a.html", "/tmp/a.html"); },
    [](IRemoteDocuments& r) { return r.SaveAs("/tmp/a.html"); },
    [](IRemoteDocuments& r) { return r.Reload(u"ftp://h/a.html", "/tmp/a.html"); },
    [](IRemoteDocuments& r) { return r.Upload("/tmp/a.html"); },
};

TEST(RemoteDocuments, EmptyPortRefusesEveryOperationWithOneMessage)
{
    // Nothing is registered here, so RemoteDocuments() hands back the empty implementation.
    auto& none = RemoteDocuments();
    EXPECT_FALSE(none.Available());
    for (const auto& operation : kOperations) {
        const auto result = operation(none);
        EXPECT_FALSE(result.Ok());
        EXPECT_EQ(result.status, RemoteStatus::NotAvailable);
        EXPECT_EQ(result.message, RemoteNotAvailableText());
    }
}

TEST(RemoteDocuments, RegisteredImplementationTakesEveryOperationUntilUnregistered)
{
    Counting counting;
    // The test passes nullptr again before counting leaves scope, so nothing stays registered for
    // later tests.
    SetRemoteDocuments(&counting);
    EXPECT_TRUE(RemoteDocuments().Available());
    for (const auto& operation : kOperations)
        EXPECT_TRUE(operation(RemoteDocuments()).Ok());
    // Five calls, one per operation, show that each reached counting.
    EXPECT_EQ(counting.calls, 5);
    SetRemoteDocuments(nullptr);
    EXPECT_FALSE(RemoteDocuments().Available());
}

} // namespace
