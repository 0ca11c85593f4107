// FTP accounts, their list and its stored form.
#include "inet/core/FtpServer.h"

#include "base/core/Utf16.h"
#include "inet/core/InetStrings.h"

#include <algorithm>

namespace nw::inet
{

const ClassInfo CFTPServer::kClass { "CFTPServer", kServerSchema, true };

std::uint32_t ApproxBestBlockSize() noexcept
{
    // Always 32768, the largest block size ParseBlockSize accepts; every new account starts with
    // it.
    return 32768;
}

bool EnsureInternetOnline(std::u16string_view) noexcept
{
    // Always reports online, whatever the argument.
    return true;
}

void ResetConnectionAttempts() noexcept { }

bool EffectivePrompt(std::int32_t setting, bool callerChoice) noexcept
{
    // 0 never prompts, 2 defers to the caller's choice, and any other value, 1 included, prompts.
    if (setting == 0) return false;
    if (setting == 2) return callerChoice;
    return true;
}

CFTPServer::CFTPServer()
    : m_dwBlockSize(ApproxBestBlockSize())
{
}

CFTPServer::CFTPServer(std::u16string_view name, std::u16string_view server, std::u16string_view user,
    std::u16string_view password, std::u16string_view remoteDir)
    : m_strName(name)
    , m_strServer(server)
    , m_strUser(user)
    , m_strPassword(password)
    , m_strRemoteDir(remoteDir)
    , m_dwBlockSize(ApproxBestBlockSize())
{
}

// Default-constructs the base, then copies the settings through the assignment below.
CFTPServer::CFTPServer(const CFTPServer& other)
    : Serializable()
{
    *this = other;
}

CFTPServer& CFTPServer::operator=(const CFTPServer& other)
{
    // Self-assignment returns early; without it, this object's own connection and last error would
    // be reset.
    if (this == &other) return *this;
    m_strName = other.m_strName;
    m_strServer = other.m_strServer;
    m_strUser = other.m_strUser;
    m_strPassword = other.m_strPassword;
    m_strRemoteDir = other.m_strRemoteDir;
    m_strLocalFolder = other.m_strLocalFolder;
    m_nPort = other.m_nPort;
    m_dwBlockSize = other.m_dwBlockSize;
    m_bPassive = other.m_bPassive;
    m_nTransferType = other.m_nTransferType;
    m_bRemoteDirAsRoot = other.m_bRemoteDirAsRoot;
    m_nPromptLocalExists = other.m_nPromptLocalExists;
    m_bSecure = other.m_bSecure;
    // Only settings are copied: the copy starts with no connection and no last error, so it does
    // not share the source's connection.
    m_pConnection.reset();
    m_strLastError.clear();
    return *this;
}

CFTPServer::~CFTPServer() = default;

bool CFTPServer::SameSettings(const CFTPServer& o) const
{
    // Compares every stored setting plus m_bSecure; the connection and last error are left out.
    return m_strName == o.m_strName && m_strServer == o.m_strServer && m_strUser == o.m_strUser
        && m_strPassword == o.m_strPassword && m_strRemoteDir == o.m_strRemoteDir
        && m_strLocalFolder == o.m_strLocalFolder && m_nPort == o.m_nPort && m_dwBlockSize == o.m_dwBlockSize
        && m_bPassive == o.m_bPassive && m_nTransferType == o.m_nTransferType
        && m_bRemoteDirAsRoot == o.m_bRemoteDirAsRoot && m_nPromptLocalExists == o.m_nPromptLocalExists
        && m_bSecure == o.m_bSecure;
}

void CFTPServer::Store(ArchiveWriter& ar) const
{
    // The fields go out in a fixed order that Load reads back in the same order; m_bSecure is not
    // in this record but saved by Save as a separate name list.
    for (const auto* text :
        { &m_strName, &m_strServer, &m_strUser, &m_strPassword, &m_strRemoteDir, &m_strLocalFolder })
        ar.WriteString(*text);
    ar.WriteDWord(m_nPort);
    ar.WriteDWord(m_dwBlockSize);
    ar.WriteInt32(m_bPassive);
    ar.WriteInt32(m_nTransferType);
    ar.WriteInt32(m_bRemoteDirAsRoot);
    ar.WriteInt32(m_nPromptLocalExists);
}

void CFTPServer::Load(ArchiveReader& ar, std::uint16_t schema)
{
    // A newer version may have added fields we would misread: refuse the whole image.
    if (schema > kServerSchema) {
        ar.Fail(ArchiveError::BadSchema);
        return;
    }
    for (auto* text :
        { &m_strName, &m_strServer, &m_strUser, &m_strPassword, &m_strRemoteDir, &m_strLocalFolder })
        *text = ar.ReadString();
    // The port is a 16-bit number stored in 32 bits.
    m_nPort = static_cast<std::uint16_t>(ar.ReadDWord() & 0xFFFF);
    m_dwBlockSize = ar.ReadDWord();
    m_bPassive = ar.ReadInt32();
    m_nTransferType = ar.ReadInt32();
    // Older schemas lack the trailing fields: schema 1 stops after the transfer type, schema 2
    // after the remote-root flag, and the missing ones become 0.
    m_bRemoteDirAsRoot = schema > 1 ? ar.ReadInt32() : 0;
    m_nPromptLocalExists = schema > 2 ? ar.ReadInt32() : 0;
}

CFTPServerColl::CFTPServerColl(const CFTPServerColl& other)
{
    // Copying a collection copies each account object, so edits made through one list do not show
    // in the other.
    ReplaceWithCopies(other.m_accounts);
}

CFTPServerColl& CFTPServerColl::operator=(const CFTPServerColl& other)
{
    if (this != &other) ReplaceWithCopies(other.m_accounts);
    return *this;
}

CFTPServerColl::~CFTPServerColl() = default;

CFTPServerColl::Ptr CFTPServerColl::FindByName(std::u16string_view name) const
{
    for (const auto& account : m_accounts)
        if (EqualsNoCase(account->m_strName, name)) return account;
    return nullptr;
}

std::size_t CFTPServerColl::AddServer(std::u16string_view name, std::u16string_view server,
    std::u16string_view user, std::u16string_view password, std::u16string_view remoteDir)
{
    m_accounts.push_back(std::make_shared<CFTPServer>(name, server, user, password, remoteDir));
    // The new account is always appended, so its index is the last one.
    return m_accounts.size() - 1;
}

void CFTPServerColl::ReplaceWithCopies(std::span<const Ptr> accounts)
{
    // The copies are built before m_accounts is replaced, so an exception while copying leaves the
    // old list in place.
    std::vector<Ptr> copies;
    copies.reserve(accounts.size());
    for (const auto& account : accounts)
        copies.push_back(std::make_shared<CFTPServer>(*account));
    m_accounts = std::move(copies);
}

void CFTPServerColl::CloseAllConnections()
{
    for (const auto& account : m_accounts)
        account->CloseConnections();
}

Bytes EncodeAccountsImage(const CFTPServerColl& accounts)
{
    ArchiveWriter ar;
    // The image is a count followed by one archived object per account.
    ar.WriteCount(accounts.GetSize());
    for (const auto& account : accounts.Accounts())
        ar.WriteObject(account.get());
    return ar.TakeBytes();
}

namespace
{

// Used only to name the stored data in error messages.
constexpr std::u16string_view kArchiveName = u"reg:\\FTP Client\\Accounts";

std::u16string ArchiveMessage(ArchiveError error)
{
    // EndOfFile and BadSchema get their own wording; every other error is reported as an
    // unexpected format.
    switch (error) {
    case ArchiveError::EndOfFile:
        return u"An attempt was made to access " + std::u16string(kArchiveName) + u" past its end.";
    case ArchiveError::BadSchema:
        return std::u16string(kArchiveName) + u" was written by a newer version of the program.";
    default:
        return std::u16string(kArchiveName) + u" has an unexpected format.";
    }
}

const ClassRegistry& Registry()
{
    // Built once on first use; it lets the reader create CFTPServer objects from their class
    // entries in an image.
    static const ClassRegistry registry = [] {
        ClassRegistry r;
        r.Add<CFTPServer>(CFTPServer::kClass);
        return r;
    }();
    return registry;
}

Bytes EncodeNames(const std::vector<std::u16string>& names)
{
    ArchiveWriter ar;
    ar.WriteCount(names.size());
    for (const auto& name : names)
        ar.WriteString(name);
    return ar.TakeBytes();
}

std::vector<std::u16string> DecodeNames(const Bytes& bytes)
{
    std::vector<std::u16string> names;
    if (bytes.empty()) return names;
    ArchiveReader ar(bytes);
    const auto count = ar.ReadCount(4);
    for (std::size_t i = 0; i < count && ar.Ok(); ++i)
        names.push_back(ar.ReadString());
    // A read error anywhere yields an empty list rather than the names read before it; empty bytes
    // also give no names.
    if (!ar.Ok()) names.clear();
    return names;
}

} // namespace

bool DecodeAccountsImage(std::span<const std::uint8_t> image, CFTPServerColl& accounts, std::u16string& error)
{
    // The list is cleared first, so a failed decode leaves it empty, never mixed with its previous
    // contents.
    accounts.RemoveAll();
    ArchiveReader ar(image, &Registry());
    // An account takes at least its two-byte tag and six one-byte strings.
    const auto count = ar.ReadCount(2 + 6 * 4 + 16);
    for (std::size_t i = 0; i < count && ar.Ok(); ++i) {
        auto account = ar.ReadObjectAs<CFTPServer>(NullObject::Rejected);
        // The loop ends at the first read error; a null entry is skipped without ending it.
        if (!ar.Ok() || !account) continue;
        // An entry may refer back to an account read before. The list holds accounts that are edited
        // and stored one by one, so such an entry becomes an account of its own; written again, it is
        // written in full, and the image still reads back.
        if (std::ranges::find(accounts.Accounts(), account) != accounts.Accounts().end())
            account = std::make_shared<CFTPServer>(*account);
        accounts.Append(std::move(account));
    }
    if (ar.Ok()) return true;
    // Accounts read before the error are dropped and the error becomes the message shown to the
    // user.
    accounts.RemoveAll();
    error = ArchiveMessage(*ar.Error());
    return false;
}

std::u16string ReportClassErrorText(
    std::u16string_view className, std::u16string_view operation, std::u16string_view message)
{
    // With className "CFTPServerColl", operation "Load" and message M this gives
    // "CFTPServerColl::Load:\r\nM"; an empty operation drops the "::" part.
    std::u16string text(className);
    if (!operation.empty()) text.append(u"::").append(operation);
    text.append(u":\r\n").append(message);
    return text;
}

void ReportClassError(
    IAsk& ask, std::u16string_view className, std::u16string_view operation, std::u16string_view message)
{
    Tell(ask, ReportClassErrorText(className, operation, message), AskIcon::Error);
}

bool CFTPServerColl::Load(ISettingsStore& settings, ICredentialStore& credentials, IAsk* ask)
{
    const auto stored = settings.GetBinary(kAccountsKey.section, kAccountsKey.name);
    // With nothing stored, the list is left as it was and false is returned.
    if (!stored) return false;
    // Decoding works on a copy; *stored stays in its stored form for the backup below.
    const auto image = XorByOffsetCopy(*stored);
    std::u16string error;
    if (!DecodeAccountsImage(image, *this, error)) {
        // The next Save writes a new entry: keep what we could not read where nothing overwrites it.
        if (!settings.GetBinary(kUnreadableKey.section, kUnreadableKey.name))
            Write(settings, kUnreadableKey, *stored);
        settings.Flush();
        // Set on a failed decode and cleared by a successful Load or Save.
        m_loadFailed = true;
        if (ask)
            ReportClassError(*ask, u"CFTPServerColl", u"Load",
                error + u"\r\n\r\n" + std::u16string(InetStr(str::UnreadableKept)));
        return false;
    }
    m_loadFailed = false;
    const auto secure = DecodeNames(Read(settings, kSecureKey));
    m_keyringEntries.clear();
    for (const auto& account : m_accounts) {
        // An account is secure when its name appears in the stored list, compared with exact case.
        account->m_bSecure = std::any_of(
            secure.begin(), secure.end(), [&](const std::u16string& n) { return n == account->m_strName; });
        // A password still inside the blob (an older version wrote it there) stays in memory and moves
        // to the keyring on the next save.
        if (!account->m_strPassword.empty() || !credentials.Available()) continue;
        // Only accounts with no password in the blob are looked up, and only with a keyring; each
        // hit is recorded in m_keyringEntries so Save knows which keyring entries this list
        // already has.
        if (auto password = credentials.Find(account->m_strName, account->m_strServer)) {
            account->m_strPassword = *password;
            m_keyringEntries.emplace_back(account->m_strName, account->m_strServer);
        }
    }
    return true;
}

bool CFTPServerColl::Save(ISettingsStore& settings, ICredentialStore& credentials, IAsk* ask)
{
    (void)ask;
    CFTPServerColl blob;
    std::vector<std::pair<std::u16string, std::u16string>> stored;
    std::vector<std::u16string> secure;
    for (const auto& account : m_accounts) {
        // The blob gets copies whose passwords are cleared, while the accounts in memory keep
        // theirs.
        auto copy = std::make_shared<CFTPServer>(*account);
        const std::pair key { account->m_strName, account->m_strServer };
        if (!account->m_strPassword.empty()) {
            // A failed keyring write falls back to this run's SessionPasswords, the same as having
            // no keyring at all.
            if (credentials.Available() && credentials.Store(key.first, key.second, account->m_strPassword))
                stored.push_back(key);
            else // no keyring: the password lives for this run only
                SessionPasswords::Instance().Remember(key.first, key.second, account->m_strPassword);
        }
        copy->m_strPassword.clear();
        if (account->m_bSecure) secure.push_back(account->m_strName);
        blob.Append(std::move(copy));
    }
    // Keyring entries known from Load or the last Save but not stored this time are removed:
    // renaming account A to B, or clearing A's password, drops the (A, server) entry.
    for (const auto& old : m_keyringEntries)
        if (std::find(stored.begin(), stored.end(), old) == stored.end())
            credentials.Remove(old.first, old.second);
    m_keyringEntries = std::move(stored);

    auto image = EncodeAccountsImage(blob);
    XorByOffset(image);
    Write(settings, kAccountsKey, image);
    // An empty secure list removes its key instead of writing an empty list.
    if (secure.empty())
        settings.Remove(kSecureKey.section, kSecureKey.name);
    else
        Write(settings, kSecureKey, EncodeNames(secure));
    settings.Flush();
    // The stored image has just been rewritten, so an earlier load failure no longer applies.
    m_loadFailed = false;
    return true;
}

namespace
{

AccountStorage& Storage()
{
    // One storage configuration for the whole program, replaced by SetAccountStorage.
    static AccountStorage storage;
    return storage;
}

std::unique_ptr<CFTPServerColl>& Global()
{
    // Empty until the first ZELInetGetServerCollection call and again after ResetServerCollection.
    static std::unique_ptr<CFTPServerColl> collection;
    return collection;
}

} // namespace

void SetAccountStorage(const AccountStorage& storage)
{
    Storage() = storage;
}

const AccountStorage& GetAccountStorage() noexcept
{
    return Storage();
}

bool CFTPServerColl::Load()
{
    const auto& s = Storage();
    // Without both a settings store and a credential store, nothing is read and false is returned.
    if (!s.settings || !s.credentials) return false;
    return Load(*s.settings, *s.credentials, s.ask);
}

bool CFTPServerColl::Save()
{
    const auto& s = Storage();
    if (!s.settings || !s.credentials) return false;
    return Save(*s.settings, *s.credentials, s.ask);
}

CFTPServerColl& ZELInetGetServerCollection()
{
    auto& collection = Global();
    // Created and loaded on first use; a failed or empty load still hands back the collection,
    // then with no accounts.
    if (!collection) {
        collection = std::make_unique<CFTPServerColl>();
        (void)collection->Load();
    }
    return *collection;
}

void ResetServerCollection()
{
    // The next ZELInetGetServerCollection call creates and loads a new collection.
    Global().reset();
}

std::optional<std::u16string> KnownPassword(const CFTPServer& account, ICredentialStore* credentials)
{
    // Looks in order at the account's own field, the keyring when available, then this run's
    // session passwords; nothing when all three miss.
    if (!account.m_strPassword.empty()) return account.m_strPassword;
    if (credentials && credentials->Available())
        if (auto password = credentials->Find(account.m_strName, account.m_strServer)) return password;
    return SessionPasswords::Instance().Find(account.m_strName, account.m_strServer);
}

void RememberPassword(CFTPServer& account, std::u16string_view password)
{
    account.m_strPassword = std::u16string(password);
    // Kept in both places, so a password typed this run is still found through SessionPasswords
    // after the collection is reset and reloaded.
    SessionPasswords::Instance().Remember(account.m_strName, account.m_strServer, password);
}

} // namespace nw::inet
