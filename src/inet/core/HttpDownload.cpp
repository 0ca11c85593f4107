// The HTTP download decisions: accepted addresses, suggested local names, display names, statuses.
#include "inet/core/HttpDownload.h"

#include "base/core/Utf16.h"
#include "inet/core/UrlAddress.h"

#include <algorithm>
#include <cctype>

namespace nw::inet
{
namespace
{

// The characters no suggested name keeps; each becomes a dot.
constexpr std::u16string_view kUnsafeNameChars = u":*?\\\"/<>=|&^ ";

// Compares the ASCII ranges directly, so the result does not depend on the C locale as
// std::isalnum's would.
bool IsAsciiAlnum(char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The only bytes an unbracketed host may hold; a '%', a space or any byte of a non-ASCII character
// makes ParseHttpAddress refuse the address.
bool IsHostChar(char c) noexcept
{
    return IsAsciiAlnum(c) || c == '-' || c == '.' || c == '_';
}

// Changes only A to Z and leaves every other character as it is; used both for the scheme
// comparison and for lowering extensions.
char16_t LowerAscii(char16_t c) noexcept
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// Characters outside printable ASCII are sent as %XX of their UTF-8 bytes.
std::string EscapeForRequest(std::string_view utf8)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes below 0x80 pass unchanged, because blanks and control characters were refused
        // before; each byte of a multi-byte UTF-8 character is escaped, e.g. "é" (C3 A9) becomes
        // "%C3%A9".
        if (c >= 0x80) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

} // namespace

std::string HttpAddress::Url() const
{
    std::string url("http://");
    url.append(host);
    if (port != 80) url.append(1, ':').append(std::to_string(port));
    return url.append(object);
}

std::optional<HttpAddress> ParseHttpAddress(std::u16string_view address)
{
    constexpr std::u16string_view kScheme = u"http://";
    if (address.size() <= kScheme.size()) return std::nullopt;
    for (std::size_t i = 0; i < kScheme.size(); ++i)
        if (LowerAscii(address[i]) != kScheme[i]) return std::nullopt;
    for (const char16_t c : address)
        if (c <= 0x20 || c == 0x7f) return std::nullopt;
    const std::string rest = Utf16ToUtf8(address.substr(kScheme.size()));
    const auto authorityEnd = rest.find_first_of("/?#");
    std::string authority = rest.substr(0, authorityEnd);
    std::string object = authorityEnd == std::string::npos ? std::string() : rest.substr(authorityEnd);
    // Everything up to the last '@' is dropped, so a typed "user:pw@h" leaves host "h" and Url()
    // never carries the credentials.
    if (const auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    if (const auto hash = object.find('#'); hash != std::string::npos) object.erase(hash);
    // The fragment is gone by now; an address with no path gets "/" as its object.
    if (object.empty() || object[0] != '/') object.insert(object.begin(), '/');

    HttpAddress parsed;
    std::string portText;
    if (!authority.empty() && authority[0] == '[') {
        const auto close = authority.find(']');
        // The close < 2 test refuses "[]"; the brackets stay part of the host, and the characters
        // between them may only be hex digits, ':' and '.'.
        if (close == std::string::npos || close < 2) return std::nullopt;
        parsed.host = authority.substr(0, close + 1);
        for (std::size_t i = 1; i < close; ++i)
            if (!(std::isxdigit(static_cast<unsigned char>(authority[i])) || authority[i] == ':'
                    || authority[i] == '.'))
                return std::nullopt;
        const auto after = authority.substr(close + 1);
        if (!after.empty()) {
            // Only ":port" may follow the closing bracket; any other text refuses the address.
            if (after[0] != ':') return std::nullopt;
            portText = after.substr(1);
        }
    } else {
        // The first colon splits off the port, so a second colon ends up in the port text and
        // fails the digit test there.
        const auto colon = authority.find(':');
        parsed.host = authority.substr(0, colon);
        if (colon != std::string::npos) portText = authority.substr(colon + 1);
        if (parsed.host.empty() || !std::all_of(parsed.host.begin(), parsed.host.end(), IsHostChar))
            return std::nullopt;
    }
    if (!portText.empty()) {
        // The five-digit limit keeps std::stoi from overflowing before the range check; "0" and
        // "70000" are refused, while "h:" keeps port 80.
        if (portText.size() > 5
            || !std::all_of(portText.begin(), portText.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        const int port = std::stoi(portText);
        if (port < 1 || port > 65535) return std::nullopt;
        parsed.port = static_cast<std::uint16_t>(port);
    }
    parsed.object = EscapeForRequest(object);
    return parsed;
}

std::u16string SuggestDownloadName(std::string_view object)
{
    // Example: "/dir/Pic.JPG?x=1" is cut to "/dir/Pic.JPG", leaving "Pic.JPG", which becomes
    // "Pic.jpg". The loop starts at 1, so a '?' in the first position is kept.
    std::string_view part = object;
    // A '?' right after a slash belongs to the name ("/?q=1"); elsewhere it starts the query.
    for (std::size_t i = 1; i < part.size(); ++i) {
        if (part[i] == '?' && part[i - 1] != '/') {
            part = part.substr(0, i);
            break;
        }
    }
    if (const auto slash = part.rfind('/'); slash != std::string_view::npos) part.remove_prefix(slash + 1);
    // An object ending in '/' leaves an empty part, which gives "index" and then "index.txt".
    std::u16string decoded = part.empty() ? u"index" : Utf8ToUtf16(PercentDecodeOnce(part));

    std::u16string name;
    for (char16_t c : decoded) {
        if (c < 0x20 || c == 0x7f || kUnsafeNameChars.find(c) != std::u16string_view::npos) c = u'.';
        // Each unsafe character becomes a dot, and runs of dots collapse to one, so "a  b" gives
        // "a.b".
        if (c == u'.' && !name.empty() && name.back() == u'.') continue;
        name += c;
    }
    const auto first = name.find_first_not_of(u'.');
    // A name made only of dots becomes "index"; otherwise leading and trailing dots are trimmed.
    // For example "/?q=1" gives ".q.1", which is trimmed to "q.1".
    if (first == std::u16string::npos) {
        name = u"index";
    } else {
        name = name.substr(first, name.find_last_not_of(u'.') - first + 1);
    }

    const auto dot = name.rfind(u'.');
    if (dot == std::u16string::npos) return name + u".txt";
    const auto extension = std::u16string_view(name).substr(dot + 1);
    // An extension of one or two characters that starts with a digit keeps its case, so "q.1" and
    // "x.7Z" stay as they are, while "A.TXT" becomes "A.txt".
    const bool digitExtension
        = extension.size() <= 2 && !extension.empty() && extension[0] >= u'0' && extension[0] <= u'9';
    if (!digitExtension)
        std::transform(name.begin() + static_cast<std::ptrdiff_t>(dot) + 1, name.end(),
            name.begin() + static_cast<std::ptrdiff_t>(dot) + 1, LowerAscii);
    return name;
}

// Returns path.size(), an empty selection at the end, when the last dot lies in a folder name; for
// example "/tmp/a.b/c" gives 10.
std::size_t ExtensionSelectionStart(std::u16string_view path) noexcept
{
    const auto slash = path.find_last_of(u"/\\");
    const auto dot = path.rfind(u'.');
    if (dot == std::u16string_view::npos || (slash != std::u16string_view::npos && dot < slash))
        return path.size();
    return dot + 1;
}

std::u16string DownloadDisplayName(std::string_view object)
{
    // The backslash is looked for only when the object has no forward slash at all; an object
    // ending in '/' gives an empty name.
    auto cut = object.rfind('/');
    if (cut == std::string_view::npos) cut = object.rfind('\\');
    // One-character objects such as "/" come back whole instead of empty.
    if (cut == std::string_view::npos || object.size() < 2) return Utf8ToUtf16(object);
    return Utf8ToUtf16(object.substr(cut + 1));
}

HttpAnswer ClassifyHttpStatus(long status) noexcept
{
    switch (status) {
    // 206 (a partial answer) is accepted along with 200.
    case 200:
    case 206:
        return HttpAnswer::Accept;
    case 401:
        return HttpAnswer::Credentials;
    case 407:
        return HttpAnswer::ProxyCredentials;
    default:
        return HttpAnswer::Refuse;
    }
}

std::u16string HttpKeyringAccount(std::u16string_view user)
{
    // For example user "guest" gives "HTTP Downloader:guest"; the server is not part of this text.
    return u"HTTP Downloader:" + std::u16string(user);
}

} // namespace nw::inet
