// The memory forms of the password stores.
#include "inet/core/Credentials.h"

namespace nw::inet
{

// Builds owned strings for the (account, server) key to search the map, and returns a copy of the
// stored password or nothing.
std::optional<std::u16string> MemoryCredentialStore::Find(
    std::u16string_view account, std::u16string_view server)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_secrets.find({ std::u16string(account), std::u16string(server) });
    if (it == m_secrets.end()) return std::nullopt;
    return it->second;
}

bool MemoryCredentialStore::Store(
    std::u16string_view account, std::u16string_view server, std::u16string_view password)
{
    // With no keyring the store refuses every write, so Find keeps reporting nothing.
    if (!m_available) return false;
    std::lock_guard lock(m_mutex);
    // An existing entry for the same account and server is overwritten.
    m_secrets[{ std::u16string(account), std::u16string(server) }] = std::u16string(password);
    return true;
}

void MemoryCredentialStore::Remove(std::u16string_view account, std::u16string_view server)
{
    std::lock_guard lock(m_mutex);
    // Erasing a key that is absent does nothing.
    m_secrets.erase({ std::u16string(account), std::u16string(server) });
}

std::size_t MemoryCredentialStore::Size() const
{
    std::lock_guard lock(m_mutex);
    return m_secrets.size();
}

SessionPasswords& SessionPasswords::Instance()
{
    // A function-local static, created on first use; C++ makes that creation happen once even
    // across threads.
    static SessionPasswords instance;
    return instance;
}

std::optional<std::u16string> SessionPasswords::Find(
    std::u16string_view account, std::u16string_view server) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_passwords.find({ std::u16string(account), std::u16string(server) });
    if (it == m_passwords.end()) return std::nullopt;
    return it->second;
}

void SessionPasswords::Remember(
    std::u16string_view account, std::u16string_view server, std::u16string_view password)
{
    std::lock_guard lock(m_mutex);
    // Overwrites any password remembered before for the same pair.
    m_passwords[{ std::u16string(account), std::u16string(server) }] = std::u16string(password);
}

void SessionPasswords::Forget(std::u16string_view account, std::u16string_view server)
{
    std::lock_guard lock(m_mutex);
    m_passwords.erase({ std::u16string(account), std::u16string(server) });
}

void SessionPasswords::Clear()
{
    std::lock_guard lock(m_mutex);
    // Drops every remembered password for the rest of the run.
    m_passwords.clear();
}

} // namespace nw::inet
