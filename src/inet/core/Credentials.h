// Where FTP passwords live: the desktop keyring when there is one, else only this run's memory.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace nw::inet
{

// A secret store keyed by account name and server. The program's form talks to the desktop keyring;
// tests use the memory form.
class ICredentialStore
{
public:
    virtual ~ICredentialStore() = default;
    // False when there is no keyring to talk to: passwords are then asked once per run.
    [[nodiscard]] virtual bool Available() const = 0;
    [[nodiscard]] virtual std::optional<std::u16string> Find(
        std::u16string_view account, std::u16string_view server)
        = 0;
    virtual bool Store(std::u16string_view account, std::u16string_view server, std::u16string_view password)
        = 0;
    virtual void Remove(std::u16string_view account, std::u16string_view server) = 0;
};

// A store held in memory; with `available` false it stands for "no keyring" and keeps nothing.
class MemoryCredentialStore final : public ICredentialStore
{
public:
    explicit MemoryCredentialStore(bool available = true)
        : m_available(available)
    {
    }
    [[nodiscard]] bool Available() const override { return m_available; }
    [[nodiscard]] std::optional<std::u16string> Find(
        std::u16string_view account, std::u16string_view server) override;
    bool Store(
        std::u16string_view account, std::u16string_view server, std::u16string_view password) override;
    void Remove(std::u16string_view account, std::u16string_view server) override;
    [[nodiscard]] std::size_t Size() const;

private:
    bool m_available;
    mutable std::mutex m_mutex;
    std::map<std::pair<std::u16string, std::u16string>, std::u16string> m_secrets;
};

// Passwords the user typed during this run, when no keyring keeps them. Never written anywhere.
class SessionPasswords
{
public:
    static SessionPasswords& Instance();
    [[nodiscard]] std::optional<std::u16string> Find(
        std::u16string_view account, std::u16string_view server) const;
    void Remember(std::u16string_view account, std::u16string_view server, std::u16string_view password);
    void Forget(std::u16string_view account, std::u16string_view server);
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::map<std::pair<std::u16string, std::u16string>, std::u16string> m_passwords;
};

} // namespace nw::inet
