// The web-server map: keys, the address lookup and the stored form.
#include "html/core/WebServerMap.h"

#include "base/core/Archive.h"
#include "base/core/ArchiveCollections.h"
#include "base/core/Utf16.h"

#include <algorithm>

namespace nw::html
{
namespace
{

bool IsSeparator(char16_t c, PathStyle style) noexcept
{
    // Windows accepts "\" and "/" alike; POSIX accepts only "/".
    return c == u'/' || (style == PathStyle::Windows && c == u'\\');
}

// A key that names only a drive ("C:", "C:\") or the POSIX root: a mapping there would serve every
// file of the disk, which the lookup refuses.
bool IsRootOnly(std::u16string_view key, PathStyle style) noexcept
{
    // On Windows any key of three units or fewer counts, which covers "C:" and "C:\".
    if (style == PathStyle::Posix) return key == u"/";
    return key.size() <= 3;
}

} // namespace

PathStyle NativePathStyle() noexcept
{
#ifdef _WIN32
    return PathStyle::Windows;
#else
    return PathStyle::Posix;
#endif
}

bool IsDisabledAddress(std::u16string_view stored) noexcept
{
    // Only a leading "*" disables an address; an empty address counts as enabled.
    return !stored.empty() && stored.front() == u'*';
}

std::u16string_view ShownAddress(std::u16string_view stored) noexcept
{
    return IsDisabledAddress(stored) ? stored.substr(1) : stored;
}

std::u16string StoredAddress(std::u16string_view address, bool enabled)
{
    // An existing "*" is stripped first, so StoredAddress("*x", false) gives "*x", not "**x".
    const auto shown = ShownAddress(address);
    std::u16string stored;
    if (!enabled) stored += u'*';
    stored += shown;
    return stored;
}

std::u16string TrimAddress(std::u16string_view address)
{
    std::size_t end = address.size();
    while (end > 0) {
        const char16_t c = address[end - 1];
        if (c != u' ' && c != u'\t' && c != u'\\' && c != u'/') break;
        --end;
    }
    return std::u16string(address.substr(0, end));
}

std::u16string FolderKey(std::u16string_view folder, PathStyle style)
{
    std::size_t end = folder.size();
    // "C:\" and "/" keep their separator: without it they would name something else.
    const std::size_t keep = style == PathStyle::Windows && folder.size() >= 2 && folder[1] == u':' ? 3 : 1;
    while (end > keep && IsSeparator(folder[end - 1], style))
        --end;
    const auto trimmed = folder.substr(0, end);
    if (style == PathStyle::Posix) return std::u16string(trimmed);
    // Windows takes either separator: keys use its own.
    auto key = ToUpper(trimmed);
    std::replace(key.begin(), key.end(), u'/', u'\\');
    return key;
}

void WebServerMap::Set(std::u16string_view folder, std::u16string_view address)
{
    auto key = FolderKey(folder, m_style);
    if (key.empty()) return;
    // An existing key gets the new address in place, so Entries keeps the order of first setting.
    for (auto& entry : m_entries)
        if (entry.folder == key) {
            entry.address = std::u16string(address);
            return;
        }
    m_entries.push_back({ std::move(key), std::u16string(address) });
}

bool WebServerMap::Remove(std::u16string_view folder)
{
    // Keyed the same way as Set, so "c:/web/" removes "C:\WEB".
    const auto key = FolderKey(folder, m_style);
    const auto it = std::find_if(
        m_entries.begin(), m_entries.end(), [&](const ServerMapping& e) { return e.folder == key; });
    if (it == m_entries.end()) return false;
    m_entries.erase(it);
    return true;
}

const std::u16string* WebServerMap::Find(std::u16string_view folder) const
{
    const auto key = FolderKey(folder, m_style);
    for (const auto& entry : m_entries)
        if (entry.folder == key) return &entry.address;
    return nullptr;
}

bool MapToServerAddress(std::u16string_view filePath, const WebServerMap& map, std::u16string& address)
{
    const PathStyle style = map.Style();
    std::size_t slash = filePath.size();
    // slash ends just past the last separator. For "C:\WEB\SITE\a.htm" the name is "a.htm" and the
    // folder key is "C:\WEB\SITE".
    while (slash > 0 && !IsSeparator(filePath[slash - 1], style))
        --slash;
    if (slash == 0) return false; // a bare name lies in no folder
    const auto name = filePath.substr(slash);
    const auto folder = FolderKey(filePath.substr(0, slash), style);

    // A mapping of the file's own folder decides alone. When it is disabled, no ancestor is tried.
    if (const auto* exact = map.Find(folder)) {
        if (IsDisabledAddress(*exact)) return false;
        address = TrimAddress(*exact) + u"/" + std::u16string(name);
        return true;
    }

    const ServerMapping* best = nullptr;
    for (const auto& entry : map.Entries()) {
        const auto& key = entry.folder;
        // A key of equal length could only be the exact match handled above. Shorter keys are the
        // candidate ancestors.
        if (IsDisabledAddress(entry.address) || IsRootOnly(key, style) || key.size() >= folder.size())
            continue;
        // A whole-component ancestor: the key, then a separator in the folder.
        if (folder.compare(0, key.size(), key) != 0 || !IsSeparator(folder[key.size()], style)) continue;
        // The longest ancestor wins; of keys of equal length the first one set is kept.
        if (!best || key.size() > best->folder.size()) best = &entry;
    }
    if (!best) return false;
    std::u16string rest = folder.substr(best->folder.size());
    std::replace(rest.begin(), rest.end(), u'\\', u'/');
    address = TrimAddress(best->address) + rest + u"/" + std::u16string(name);
    return true;
}

Bytes SerializeServerMap(const WebServerMap& map)
{
    StringPairs pairs;
    for (const auto& entry : map.Entries())
        pairs.emplace_back(entry.folder, entry.address);
    ArchiveWriter ar;
    WriteStringMap(ar, pairs);
    return ar.TakeBytes();
}

std::optional<WebServerMap> DeserializeServerMap(std::span<const std::uint8_t> bytes, PathStyle style)
{
    WebServerMap map(style);
    // No bytes at all is an empty map. Bytes the archive cannot read give nullopt.
    if (bytes.empty()) return map;
    ArchiveReader ar(bytes);
    const auto pairs = ReadStringMap(ar);
    if (!ar.Ok()) return std::nullopt;
    // A later duplicate wins, as it does in the platform's map.
    for (const auto& [folder, address] : pairs)
        map.Set(folder, address);
    return map;
}

WebServerMap LoadServerMap(const ISettingsStore& settings, PathStyle style)
{
    const auto bytes = Read(settings, keys::WebServerMap);
    auto map = DeserializeServerMap(bytes, style);
    // Missing or damaged settings both fall back to an empty map of the requested style.
    return map ? std::move(*map) : WebServerMap(style);
}

void SaveServerMap(ISettingsStore& settings, const WebServerMap& map)
{
    Write(settings, keys::WebServerMap, SerializeServerMap(map));
}

} // namespace nw::html
