// FTP accounts (`CFTPServer`) and the process-wide account list (`CFTPServerColl`), with the stored form
// under "FTP Client"/"Accounts" that every earlier version of the program reads and writes.
#pragma once

#include "base/core/Archive.h"
#include "base/core/Ask.h"
#include "base/core/Settings.h"
#include "inet/core/Credentials.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nw::inet
{

inline constexpr std::uint16_t kServerSchema = 0x4209;
inline constexpr std::u16string_view kSection = u"FTP Client";
inline const SettingKey<Bytes> kAccountsKey { kSection, u"Accounts", {} };
// The raw bytes of an accounts entry that could not be read, kept so that no later save loses them.
inline const SettingKey<Bytes> kUnreadableKey { kSection, u"AccountsUnreadable", {} };
// The names of the accounts that connect with TLS. Kept apart from "Accounts", whose layout older
// versions read and whose schema they would refuse if it grew.
inline const SettingKey<Bytes> kSecureKey { kSection, u"SecureAccounts", {} };

// A connection an account keeps open between operations; the transfer layer knows what is inside.
class IKeptConnection
{
public:
    virtual ~IKeptConnection() = default;
};

// 8192 on a dial-up modem, else 32768. Desktop Linux has no modem connection state to ask.
[[nodiscard]] std::uint32_t ApproxBestBlockSize() noexcept;

// Whether the machine can reach `server`. Desktop Linux has no dial-up connection to start, so this is
// true; a network that is down shows as a failed connect, with its reason.
[[nodiscard]] bool EnsureInternetOnline(std::u16string_view server) noexcept;
// Forgets that a dial-up was tried (nothing to forget where there is no dial-up).
void ResetConnectionAttempts() noexcept;

// 0 never ask, 1 always ask, 2 the caller of the download decides.
[[nodiscard]] bool EffectivePrompt(std::int32_t setting, bool callerChoice) noexcept;

class CFTPServer final : public Serializable
{
public:
    static const ClassInfo kClass;

    CFTPServer();
    CFTPServer(std::u16string_view name, std::u16string_view server, std::u16string_view user,
        std::u16string_view password, std::u16string_view remoteDir);
    // Copies the six texts, the six numbers and the TLS choice; the copy has no connection of its own.
    CFTPServer(const CFTPServer& other);
    CFTPServer& operator=(const CFTPServer& other);
    ~CFTPServer() override;

    [[nodiscard]] const ClassInfo& Class() const noexcept override { return kClass; }
    void Store(ArchiveWriter& ar) const override;
    void Load(ArchiveReader& ar, std::uint16_t schema) override;

    [[nodiscard]] bool IsBinary() const noexcept { return m_nTransferType == 1; }
    [[nodiscard]] const std::u16string& GetLastErrorDescription() const noexcept { return m_strLastError; }
    void CloseConnections() { m_pConnection.reset(); }
    // True when the fields that the stored form holds are the same (the connection is not compared).
    [[nodiscard]] bool SameSettings(const CFTPServer& other) const;
    // The local copy of `remotePath` below the local folder (its environment references expanded now;
    // empty: the temporary folder), with the folders it needs made. Nothing for a remote path that
    // would leave the folder ("..") or holds a control character.
    // A folder that cannot be made goes to `ask` ("Cannot create directory ..."); the download then
    // fails on its own when the file cannot be written.
    [[nodiscard]] std::optional<std::u16string> GetLocalFilePath(
        std::u16string_view remotePath, IAsk* ask = nullptr) const;

    std::u16string m_strName;
    std::u16string m_strServer;
    std::u16string m_strUser;
    std::u16string m_strPassword;
    std::u16string m_strRemoteDir;
    std::u16string m_strLocalFolder;
    std::uint16_t m_nPort = 21;
    std::uint32_t m_dwBlockSize = 32768;
    std::int32_t m_bPassive = 0;
    std::int32_t m_nTransferType = 1;
    std::int32_t m_bRemoteDirAsRoot = 0;
    std::int32_t m_nPromptLocalExists = 0;
    bool m_bSecure = false; // explicit TLS; stored under "SecureAccounts", never in the accounts blob

    std::unique_ptr<IKeptConnection> m_pConnection;
    std::u16string m_strLastError;
};

class CFTPServerColl
{
public:
    using Ptr = std::shared_ptr<CFTPServer>;

    CFTPServerColl() = default;
    // Copies of the source's accounts; accounts handed out before stay alive while anyone holds them.
    CFTPServerColl(const CFTPServerColl& other);
    CFTPServerColl& operator=(const CFTPServerColl& other);
    ~CFTPServerColl();

    [[nodiscard]] std::size_t GetSize() const noexcept { return m_accounts.size(); }
    [[nodiscard]] bool IsEmpty() const noexcept { return m_accounts.empty(); }
    [[nodiscard]] const Ptr& At(std::size_t index) const { return m_accounts.at(index); }
    [[nodiscard]] const std::vector<Ptr>& Accounts() const noexcept { return m_accounts; }

    // The first account whose name equals `name` without regard to case.
    [[nodiscard]] Ptr FindByName(std::u16string_view name) const;
    [[nodiscard]] Ptr FindByNameWorker(std::u16string_view name) const { return FindByName(name); }
    // Appends a new account made of the five texts; returns its position.
    std::size_t AddServer(std::u16string_view name, std::u16string_view server, std::u16string_view user,
        std::u16string_view password, std::u16string_view remoteDir);
    void Append(Ptr account) { m_accounts.push_back(std::move(account)); }
    // Replaces the contents with copies of `accounts`.
    void ReplaceWithCopies(std::span<const Ptr> accounts);
    void RemoveAll() noexcept { m_accounts.clear(); }

    // The profile entry with the registered storage (see SetAccountStorage).
    bool Load();
    bool Save();
    // The same with explicit stores. A failed Load reports through `ask` (when given) and returns false
    // with the list empty.
    bool Load(ISettingsStore& settings, ICredentialStore& credentials, IAsk* ask);
    bool Save(ISettingsStore& settings, ICredentialStore& credentials, IAsk* ask);

    void CloseAllConnections();

private:
    std::vector<Ptr> m_accounts;
    // The (account, server) pairs whose passwords this list put into the keyring, so that a renamed or
    // deleted account's password does not stay behind.
    std::vector<std::pair<std::u16string, std::u16string>> m_keyringEntries;
    // A load failed: the unreadable entry has been copied aside and Save must not lose it.
    bool m_loadFailed = false;
};

// The image before XorByOffset: account count, then each account as a tagged object.
[[nodiscard]] Bytes EncodeAccountsImage(const CFTPServerColl& accounts);
// Parses an image into `accounts` (emptied first). On failure `accounts` is empty and `error` holds
// the text the user sees.
bool DecodeAccountsImage(
    std::span<const std::uint8_t> image, CFTPServerColl& accounts, std::u16string& error);

// "CFTPServerColl::Load:\r\n<message>"; without an operation "CFTPServer:\r\n<message>".
[[nodiscard]] std::u16string ReportClassErrorText(
    std::u16string_view className, std::u16string_view operation, std::u16string_view message);
// Shows that text in an error box through the ask port.
void ReportClassError(
    IAsk& ask, std::u16string_view className, std::u16string_view operation, std::u16string_view message);

// Where the process-wide collection is stored and how the library asks. The program registers its
// settings store, the keyring and the ask port once at start; until then the collection stays empty.
struct AccountStorage {
    ISettingsStore* settings = nullptr;
    ICredentialStore* credentials = nullptr;
    IAsk* ask = nullptr;
};
void SetAccountStorage(const AccountStorage& storage);
[[nodiscard]] const AccountStorage& GetAccountStorage() noexcept;

// The process-wide collection, loaded on the first call (a failed load is not retried during the run).
[[nodiscard]] CFTPServerColl& ZELInetGetServerCollection();
// Test aid and library unload: forgets the collection so that the next call loads it again.
void ResetServerCollection();

// The password an account connects with: the one in memory, else the keyring's, else the one typed
// during this run. Nothing when none is known (the caller asks, then calls RememberPassword).
[[nodiscard]] std::optional<std::u16string> KnownPassword(
    const CFTPServer& account, ICredentialStore* credentials);
// Keeps a typed password for this run (and in the account object, which is never saved with it unless
// a keyring takes it).
void RememberPassword(CFTPServer& account, std::u16string_view password);

} // namespace nw::inet
