// The decisions of the HTTP download dialogs: which addresses are taken, the local name suggested for
// an address, the name shown while the file comes, what an answer's status code means, and the
// remembered settings.
#pragma once

#include "base/core/Settings.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nw::inet
{

inline constexpr std::u16string_view kHttpSection = u"HTTP Downloader";
namespace http_keys
{
inline constexpr SettingKey<std::u16string_view> Url { kHttpSection, u"URL", u"" };
inline constexpr SettingKey<std::u16string_view> File { kHttpSection, u"File", u"" };
inline constexpr SettingKey<std::u16string_view> Username { kHttpSection, u"Username", u"" };
// Always written empty: the password lives in the keyring. A value left by an older version is read
// once and moves to the keyring with the next download.
inline constexpr SettingKey<std::u16string_view> Password { kHttpSection, u"Password", u"" };
inline constexpr SettingKey<std::u16string_view> UserAgent { kHttpSection, u"UserAgent", u"Mozilla" };
inline constexpr SettingKey<std::int32_t> PromptForFileOverwrite { kHttpSection, u"PromptForFileOverwrite",
    0 };
inline constexpr SettingKey<std::int32_t> OpenFile { kHttpSection, u"OpenFile", 1 };
} // namespace http_keys

// The parts of a plain "http://" address. `object` is the path with its query, still escaped, "/"
// when the address has none.
struct HttpAddress {
    std::string host;
    std::uint16_t port = 80;
    std::string object;
    // The address to fetch: scheme, host, port and object, without any user name or password that
    // the typed address held (credentials go in the dialog's own fields).
    [[nodiscard]] std::string Url() const;
};

// Nothing for an empty text, another scheme (https, ftp, none), an empty or malformed host, a port
// out of range, or characters that cannot go on a request line (blanks, control characters).
[[nodiscard]] std::optional<HttpAddress> ParseHttpAddress(std::u16string_view address);

// The local file name suggested for an object path: up to a '?' that is neither first nor right after
// a '/', the last part, decoded, cleaned of characters a file name must not hold, with ".txt" when it
// has no extension and a lower-case extension unless it is a digit and at most one more character.
[[nodiscard]] std::u16string SuggestDownloadName(std::string_view object);
// Where the selection starts in `path` so that it covers the extension after its dot.
[[nodiscard]] std::size_t ExtensionSelectionStart(std::u16string_view path) noexcept;

// The object path's part after its last slash (else after its last backslash); the whole object path
// when it has neither or is shorter than two characters.
[[nodiscard]] std::u16string DownloadDisplayName(std::string_view object);

enum class HttpAnswer { Accept, Credentials, ProxyCredentials, Refuse };
// 200 and 206 are taken; 401 and 407 ask for credentials; everything else is refused.
[[nodiscard]] HttpAnswer ClassifyHttpStatus(long status) noexcept;

// How the keyring knows the HTTP password: by user name and server.
[[nodiscard]] std::u16string HttpKeyringAccount(std::u16string_view user);

} // namespace nw::inet
