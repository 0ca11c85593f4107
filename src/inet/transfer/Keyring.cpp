// The Secret Service form of the password store. Entries carry the schema below with the account
// name and the server as attributes, and a label a user recognises in a keyring manager.
#include "inet/transfer/Keyring.h"

#include "base/core/Utf16.h"

#include <cstdlib>
#include <mutex>

#ifdef _WIN32
namespace nw::inet
{

// The Windows build has no Secret Service; until the Credential Manager form exists, passwords are
// asked once per run there.
std::unique_ptr<ICredentialStore> MakeDesktopKeyring()
{
    return std::make_unique<MemoryCredentialStore>(false);
}

} // namespace nw::inet
#else
#include <libsecret/secret.h>

namespace nw::inet
{
namespace
{

const SecretSchema* Schema()
{
    static const SecretSchema schema = {
        "org.brunvale.NimbraWriter.FtpAccount",
        SECRET_SCHEMA_NONE,
        {
            { "account", SECRET_SCHEMA_ATTRIBUTE_STRING },
            { "server", SECRET_SCHEMA_ATTRIBUTE_STRING },
            { nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING },
        },
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
    return &schema;
}

class DesktopKeyring final : public ICredentialStore
{
public:
    [[nodiscard]] bool Available() const override
    {
        std::call_once(m_probe, [this] {
            // Without a session bus libsecret would try to start one: don't, there is no keyring then.
            const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
            if (!bus || !*bus) return;
            GError* error = nullptr;
            SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
            if (service) {
                m_available = true;
                g_object_unref(service);
            }
            if (error) g_error_free(error);
        });
        return m_available;
    }

    std::optional<std::u16string> Find(std::u16string_view account, std::u16string_view server) override
    {
        if (!Available()) return std::nullopt;
        const auto a = Utf16ToUtf8(account);
        const auto s = Utf16ToUtf8(server);
        GError* error = nullptr;
        gchar* password = secret_password_lookup_sync(
            Schema(), nullptr, &error, "account", a.c_str(), "server", s.c_str(), nullptr);
        if (error) g_error_free(error);
        if (!password) return std::nullopt;
        auto text = Utf8ToUtf16(password);
        secret_password_free(password);
        return text;
    }

    bool Store(std::u16string_view account, std::u16string_view server, std::u16string_view password) override
    {
        if (!Available()) return false;
        const auto a = Utf16ToUtf8(account);
        const auto s = Utf16ToUtf8(server);
        const auto p = Utf16ToUtf8(password);
        const auto label = "Nimbra Writer FTP account " + a + " (" + s + ")";
        GError* error = nullptr;
        const gboolean ok = secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
            p.c_str(), nullptr, &error, "account", a.c_str(), "server", s.c_str(), nullptr);
        if (error) g_error_free(error);
        return ok != FALSE;
    }

    void Remove(std::u16string_view account, std::u16string_view server) override
    {
        if (!Available()) return;
        const auto a = Utf16ToUtf8(account);
        const auto s = Utf16ToUtf8(server);
        GError* error = nullptr;
        (void)secret_password_clear_sync(
            Schema(), nullptr, &error, "account", a.c_str(), "server", s.c_str(), nullptr);
        if (error) g_error_free(error);
    }

private:
    mutable std::once_flag m_probe;
    mutable bool m_available = false;
};

} // namespace

std::unique_ptr<ICredentialStore> MakeDesktopKeyring()
{
    return std::make_unique<DesktopKeyring>();
}

} // namespace nw::inet
#endif
