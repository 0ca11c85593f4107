// The pool of recently edited files (local file addresses and "ftp://<account>/path" addresses), most
// recent first, kept in the settings under "FTP Client\RecentFileList" as an obfuscated archive image.
#pragma once

#include "base/core/Ask.h"
#include "base/core/Settings.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nw::inet
{

inline const SettingKey<Bytes> kRecentListKey { u"FTP Client\\RecentFileList", u"ListDump", {} };

// One address of the pool, and the helpers that take it apart.
class CRecentFile
{
public:
    explicit CRecentFile(std::u16string address)
        : m_strAddress(std::move(address))
    {
    }
    // Splits the address: "file" with an empty host and the local path, or "ftp" with the account as
    // host ("<name>") and the remote path. The path keeps its escapes (decode it with UrlUnescapeW).
    // False for any other address and for parts longer than the limits (host 256, path 2048).
    bool Parse(std::u16string& scheme, std::u16string& host, std::u16string& path) const;

    // Decodes %XX escapes once, in place.
    static void UrlUnescapeW(std::u16string& text);
    // The folder of a path, with its trailing separator.
    [[nodiscard]] static std::u16string RemoveFileSpec(std::u16string_view path);
    // The file name of a path.
    [[nodiscard]] static std::u16string RemovePath(std::u16string_view path);

    std::u16string m_strAddress;
};

class CRecentFilePool
{
public:
    static constexpr std::size_t kMaxEntries = 65;
    // Position of an entry (its index); none past the end.
    using Position = std::optional<std::size_t>;

    // Puts the address at the head, dropping the oldest entry when the pool is full. Callers add only
    // addresses that FindNoCase does not find.
    void AddFile(std::u16string_view address);
    // Adds the address unless an entry equal to it (ignoring case) is there already. True when added.
    bool AddIfMissing(std::u16string_view address);
    [[nodiscard]] Position FindNoCase(std::u16string_view address, Position start = std::nullopt) const;
    // The entry at `position` and the position after it.
    const std::u16string& GetNext(Position& position) const;
    [[nodiscard]] const std::u16string& GetAt(std::size_t position) const { return m_entries.at(position); }
    [[nodiscard]] Position GetHeadPosition() const noexcept
    {
        return m_entries.empty() ? Position {} : Position { 0 };
    }
    [[nodiscard]] std::size_t GetCount() const noexcept { return m_entries.size(); }
    [[nodiscard]] const std::vector<std::u16string>& Entries() const noexcept { return m_entries; }
    void RemoveAt(std::size_t position);
    void RemoveAll() noexcept { m_entries.clear(); }

    // Reads the stored list; false (list unchanged) when nothing is stored. A damaged image empties the
    // pool, is reported through `ask` and gives false. Local entries whose file is gone are dropped
    // (`exists` answers for a local path) and the pool is written back then; FTP entries stay.
    bool Load(ISettingsStore& settings, IAsk* ask, const std::function<bool(const std::u16string&)>& exists);
    bool Save(ISettingsStore& settings) const;

private:
    std::vector<std::u16string> m_entries;
};

// The archive image (before XorByOffset): a count, then each address as a string.
[[nodiscard]] Bytes EncodeRecentImage(const std::vector<std::u16string>& entries);
// False on a damaged image (`error` says why; `entries` is empty then).
bool DecodeRecentImage(
    std::span<const std::uint8_t> image, std::vector<std::u16string>& entries, std::u16string& error);

// The address a local file enters the pool with.
[[nodiscard]] std::u16string RecentAddressOfLocalFile(std::u16string_view path);

// Where the process-wide pool is stored; the program sets it once at start. Until it is set the pool
// stays empty and is never saved.
struct RecentPoolStorage {
    ISettingsStore* settings = nullptr;
    IAsk* ask = nullptr;
};
void SetRecentPoolStorage(const RecentPoolStorage& storage);
// The process-wide pool; each call tries to load it until a load has succeeded.
[[nodiscard]] CRecentFilePool& ZELGetRecentFilePool();
// Saves the process-wide pool where it is stored; false when there is no storage.
bool SaveRecentFilePool();
// Test aid: forgets the pool so that the next call loads it again.
void ResetRecentFilePool();

} // namespace nw::inet
