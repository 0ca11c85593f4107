// The map from local folders to the web-server addresses that serve them, its stored form, and the
// lookup that turns a file path into an address.
#pragma once

#include "base/core/Settings.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nw::html
{

// How paths are spelled: Windows (drive letters, "\" or "/", case-insensitive, so keys are kept in
// upper case) or POSIX ("/" only, case-sensitive, keys kept as written).
enum class PathStyle { Windows, Posix };
[[nodiscard]] PathStyle NativePathStyle() noexcept;

namespace keys
{
inline const SettingKey<Bytes> WebServerMap { u"System", u"WebServerMap", {} };
}

// One mapping: the folder (as a key) and its address; an address beginning with "*" is disabled.
struct ServerMapping {
    std::u16string folder;
    std::u16string address;
    friend bool operator==(const ServerMapping&, const ServerMapping&) = default;
};

[[nodiscard]] bool IsDisabledAddress(std::u16string_view stored) noexcept;
// The address without the disabling "*".
[[nodiscard]] std::u16string_view ShownAddress(std::u16string_view stored) noexcept;
// The stored form of an address that is enabled or not.
[[nodiscard]] std::u16string StoredAddress(std::u16string_view address, bool enabled);
// The address without trailing blanks, tabs, "\" and "/".
[[nodiscard]] std::u16string TrimAddress(std::u16string_view address);
// The key a folder is kept under: trailing separators removed (a root keeps its own); where paths
// ignore case, in upper case and with "\" for "/".
[[nodiscard]] std::u16string FolderKey(std::u16string_view folder, PathStyle style);

class WebServerMap
{
public:
    explicit WebServerMap(PathStyle style = NativePathStyle())
        : m_style(style)
    {
    }

    // Adds or replaces the mapping of `folder` (SetServerMapping); an empty folder is ignored.
    void Set(std::u16string_view folder, std::u16string_view address);
    // Removes the mapping of `folder` (RemoveServerMapping); false when there was none.
    bool Remove(std::u16string_view folder);
    [[nodiscard]] const std::u16string* Find(std::u16string_view folder) const;
    // The mappings in the order they were first set.
    [[nodiscard]] const std::vector<ServerMapping>& Entries() const noexcept { return m_entries; }
    [[nodiscard]] PathStyle Style() const noexcept { return m_style; }
    friend bool operator==(const WebServerMap&, const WebServerMap&) = default;

private:
    PathStyle m_style;
    std::vector<ServerMapping> m_entries;
};

// The address that serves `filePath`, or false. The mapping of the file's own folder decides when
// there is one (a disabled one means no address); otherwise the longest enabled mapping of a folder
// that contains the file's folder, whole path components only, so "C:\WEB\SITE" never serves
// "C:\WEB\SITEX" or "C:\WEB\OTHER". A mapping of a bare drive or of "/" serves nothing. The folders
// between the mapped folder and the file come after the address as written in the key's case rule.
[[nodiscard]] bool MapToServerAddress(
    std::u16string_view filePath, const WebServerMap& map, std::u16string& address);

// The stored form: the platform archive of a string-to-string map (count, then key and value).
[[nodiscard]] Bytes SerializeServerMap(const WebServerMap& map);
// Nothing for damaged bytes; no bytes at all is an empty map.
[[nodiscard]] std::optional<WebServerMap> DeserializeServerMap(
    std::span<const std::uint8_t> bytes, PathStyle style);

// The map in the settings (an empty one when missing or damaged), and SaveServerMap.
[[nodiscard]] WebServerMap LoadServerMap(const ISettingsStore& settings, PathStyle style = NativePathStyle());
void SaveServerMap(ISettingsStore& settings, const WebServerMap& map);

} // namespace nw::html
